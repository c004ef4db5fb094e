// Bitmap registry: every .bmp, .jpg and .dds file below art\autobitmaps\ is loaded at start-up
// and found by name. A bitmap handle (BitmapEntry*) stays valid for the whole run while the image
// behind it is released and reloaded across renderer changes: callers read entry->image each time
// they draw.
//
// Language variants: with a variant set (a language code, "de"), the image of an entry registered
// as art\<rest> is loaded from art\de\<rest> when that file is there, and from its own path
// otherwise; setting another variant reloads the images at once, behind the same handles, so
// every name stays valid and a picture with words speaks the player's language.
//
//   BitmapFind BitmapAdd BitmapScanFolder BitmapRelease BitmapReleaseAll
//   BitmapUnloadImages BitmapReloadImages BitmapListHead; CBitmapManager
//   BitmapSetVariant BitmapVariantPath
#pragma once

#include <cstdint>
#include <string>

struct GfxImage;

struct BitmapEntry {
  char* path;             // e.g. art\autobitmaps\x\Logo.bmp (extension lower-cased)
  GfxImage* image;        // none while no renderer holds it or the renderer cannot load it
  BitmapEntry* previous;  // towards the head (registered later)
  BitmapEntry* next;      // registered earlier
  int32_t referenceCount;
  uint8_t hasAlpha;       // from the image loaded at registration
};

BitmapEntry* BitmapFind(const char* name);    // full path or bare file name, case ignored
BitmapEntry* BitmapAdd(const char* path);     // raises the count of an equal path, or loads
void BitmapScanFolder(const char* parentPath, const char* folderName);
void BitmapRelease(BitmapEntry* entry);
void BitmapReleaseAll();
void BitmapUnloadImages();  // every renderer shutdown
void BitmapReloadImages();  // every renderer start
BitmapEntry* BitmapListHead();  // newest entry (tests, tools)
// "" or null: no variant. A code with anything but letters, digits and '_' is taken as none.
void BitmapSetVariant(const char* code);
// The file a path under art\ (or art/) is read from under the current variant: the variant's
// file when it is there, the path itself otherwise.
std::string BitmapVariantPath(const char* path);

// The registry's lifetime object: the scan of art\autobitmaps\ at construction, everything
// released at destruction.
class CBitmapManager {
 public:
  CBitmapManager();
  ~CBitmapManager();
  CBitmapManager(const CBitmapManager&) = delete;
  CBitmapManager& operator=(const CBitmapManager&) = delete;
};
