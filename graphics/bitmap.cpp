// Bitmap registry: an intrusive doubly linked list of registered image files, newest at the head.
// Depends on: graphics/gfx.h (loading and freeing images), platform/files.h (folder listing, the
// test for a variant's file).
#include "graphics/bitmap.h"

#include <cstdlib>  // malloc, free
#include <cstring>  // strlen, strrchr, strstr, memcpy
#include <string>
#include <unordered_map>

#include "graphics/gfx.h"
#include "platform/files.h"

namespace {

struct RegistryState {
  BitmapEntry* head = nullptr;
  std::string variant;  // a language code, or empty
  // The file each entry's image came from where that is not its own path (a variant).
  std::unordered_map<const BitmapEntry*, std::string> loadedFrom;
};
RegistryState g_bitmaps;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// b has bLength characters. Compared from the end: the paths of one folder differ there.
bool EqualIgnoringCase(const char* a, const char* b, size_t bLength) {
  size_t i = std::strlen(a);
  if (i != bLength) return false;
  while (i > 0) {
    --i;
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

bool VariantCodeValid(const char* code) {
  if (code == nullptr || code[0] == '\0' || std::strlen(code) > 16) return false;
  for (const char* c = code; *c; ++c) {
    const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    if (!letter && !(*c >= '0' && *c <= '9') && *c != '_') return false;
  }
  return true;
}

// The image of a registered path: its variant's when there is one that loads, else its own.
// `source` gets the file it came from.
GfxImage* LoadImageOf(const char* path, std::string* source) {
  *source = BitmapVariantPath(path);
  if (*source != path) {
    if (GfxImage* image = GfxLoadImage(source->c_str())) return image;
    *source = path;
  }
  return GfxLoadImage(path);
}

void NoteSource(const BitmapEntry* entry, const std::string& source) {
  if (source == entry->path) {
    g_bitmaps.loadedFrom.erase(entry);
  } else {
    g_bitmaps.loadedFrom[entry] = source;
  }
}

}  // namespace

BitmapEntry* BitmapListHead() { return g_bitmaps.head; }

std::string BitmapVariantPath(const char* path) {
  if (path == nullptr) return std::string();
  if (g_bitmaps.variant.empty() || std::strlen(path) < 4 ||
      !EqualIgnoringCase("art", path, 3) || (path[3] != '\\' && path[3] != '/')) {
    return path;
  }
  std::string variant = std::string(path, 4) + g_bitmaps.variant + path[3] + (path + 4);
  return FileIsReadable(variant.c_str()) ? variant : std::string(path);
}

void BitmapSetVariant(const char* code) {
  const std::string variant = VariantCodeValid(code) ? code : "";
  if (variant == g_bitmaps.variant) return;
  g_bitmaps.variant = variant;
  for (BitmapEntry* entry = g_bitmaps.head; entry; entry = entry->next) {
    if (entry->image == nullptr) continue;  // no renderer holds it: the next reload picks
    auto from = g_bitmaps.loadedFrom.find(entry);
    const std::string now = from != g_bitmaps.loadedFrom.end() ? from->second : entry->path;
    if (BitmapVariantPath(entry->path) == now) continue;
    std::string source;
    GfxImage* image = LoadImageOf(entry->path, &source);
    if (image == nullptr) continue;  // keeps the picture it has
    GfxFreeImage(entry->image);
    entry->image = image;
    NoteSource(entry, source);
    entry->hasAlpha = GfxImageHasAlpha(image) ? 1 : 0;
  }
}

BitmapEntry* BitmapFind(const char* name) {
  if (name == nullptr) return nullptr;
  const size_t length = std::strlen(name);
  for (BitmapEntry* entry = g_bitmaps.head; entry; entry = entry->next) {
    if (EqualIgnoringCase(entry->path, name, length)) return entry;
  }
  if (std::strchr(name, '\\') != nullptr) return nullptr;
  for (BitmapEntry* entry = g_bitmaps.head; entry; entry = entry->next) {
    const char* slash = std::strrchr(entry->path, '\\');
    if (slash != nullptr && EqualIgnoringCase(slash + 1, name, length)) return entry;
  }
  return nullptr;
}

BitmapEntry* BitmapAdd(const char* path) {
  if (path == nullptr) return nullptr;
  if (BitmapEntry* existing = BitmapFind(path)) {
    ++existing->referenceCount;
    return existing;
  }
  std::string source;
  GfxImage* image = LoadImageOf(path, &source);
  if (image == nullptr) return nullptr;
  BitmapEntry* entry = static_cast<BitmapEntry*>(std::malloc(sizeof(BitmapEntry)));
  char* copy = CopyText(path);
  if (entry == nullptr || copy == nullptr) {
    std::free(entry);
    std::free(copy);
    GfxFreeImage(image);
    return nullptr;
  }
  entry->path = copy;
  entry->image = image;
  entry->previous = nullptr;
  entry->next = g_bitmaps.head;
  entry->referenceCount = 1;
  entry->hasAlpha = GfxImageHasAlpha(image) ? 1 : 0;
  if (g_bitmaps.head != nullptr) g_bitmaps.head->previous = entry;
  g_bitmaps.head = entry;
  NoteSource(entry, source);
  return entry;
}

void BitmapScanFolder(const char* parentPath, const char* folderName) {
  if (parentPath == nullptr || folderName == nullptr) return;
  // Following these two entries would make the recursion revisit the same folders endlessly.
  if (std::strcmp(folderName, ".") == 0 || std::strcmp(folderName, "..") == 0) return;
  std::string folder = std::string(parentPath) + folderName + "\\";
  // NOTE: the folder is listed in name order, so which of two equal bare names wins is the same
  // on every machine (the later one in name order is registered last and found first).
  for (const FolderEntry& item : FolderList(folder.c_str())) {
    if (item.isFolder) {
      BitmapScanFolder(folder.c_str(), item.name.c_str());
      continue;
    }
    std::string name = item.name;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    // Only the extension is folded: "Logo.BMP" becomes "Logo.bmp", which the case-sensitive tests
    // below and in the Direct3D loader recognise.
    for (size_t i = dot; i < name.size(); ++i) name[i] = FoldCase(name[i]);
    // Alpha companions are read by the image loader itself; the test is case-sensitive.
    if (name.find("_a.") != std::string::npos) continue;
    std::string extension = name.substr(dot);
    if (extension != ".bmp" && extension != ".jpg" && extension != ".dds") continue;
    BitmapAdd((folder + name).c_str());
  }
}

void BitmapRelease(BitmapEntry* entry) {
  if (entry == nullptr) return;
  if (--entry->referenceCount >= 1) return;
  if (entry->image != nullptr) GfxFreeImage(entry->image);
  g_bitmaps.loadedFrom.erase(entry);
  std::free(entry->path);
  if (entry == g_bitmaps.head) g_bitmaps.head = entry->next;
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  std::free(entry);
}

// An entry with three references takes three passes before the head moves on.
void BitmapReleaseAll() {
  while (g_bitmaps.head != nullptr) BitmapRelease(g_bitmaps.head);
}

void BitmapUnloadImages() {
  for (BitmapEntry* entry = g_bitmaps.head; entry; entry = entry->next) {
    if (entry->image != nullptr) {
      GfxFreeImage(entry->image);
      entry->image = nullptr;
    }
  }
}

void BitmapReloadImages() {
  for (BitmapEntry* entry = g_bitmaps.head; entry; entry = entry->next) {
    if (entry->image != nullptr) continue;
    std::string source;
    entry->image = LoadImageOf(entry->path, &source);
    if (entry->image != nullptr) NoteSource(entry, source);
  }
}

CBitmapManager::CBitmapManager() { BitmapScanFolder("art\\", "autobitmaps"); }
CBitmapManager::~CBitmapManager() { BitmapReleaseAll(); }
