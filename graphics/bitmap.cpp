// Bitmap registry: an intrusive doubly linked list of registered image files, newest at the head.
// Depends on: graphics/gfx.h (loading and freeing images), platform/files.h (folder listing).
#include "graphics/bitmap.h"

#include <cstdlib>  // malloc, free
#include <cstring>  // strlen, strrchr, strstr, memcpy
#include <string>

#include "graphics/gfx.h"
#include "platform/files.h"

namespace {

struct RegistryState {
  BitmapEntry* head = nullptr;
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

}  // namespace

BitmapEntry* BitmapListHead() { return g_bitmaps.head; }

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
  GfxImage* image = GfxLoadImage(path);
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
  return entry;
}

void BitmapScanFolder(const char* parentPath, const char* folderName) {
  if (parentPath == nullptr || folderName == nullptr) return;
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
  std::free(entry->path);
  if (entry == g_bitmaps.head) g_bitmaps.head = entry->next;
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  std::free(entry);
}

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
    if (entry->image == nullptr) entry->image = GfxLoadImage(entry->path);
  }
}

CBitmapManager::CBitmapManager() { BitmapScanFolder("art\\", "autobitmaps"); }
CBitmapManager::~CBitmapManager() { BitmapReleaseAll(); }
