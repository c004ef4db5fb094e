// Image files: the BMP reader, the JPEG reader on libjpeg, the DDS reader, the pixel-format
// converter, the alpha companions and the background picture. Every reader works on bytes in
// memory (the path variants read the whole file first), checks every size against what it has
// and gives none for anything it cannot read, so no input makes it read or write out of bounds
// or allocate more than kMaxImagePixels pixels.
// Depends on: libjpeg (decoding), platform/files.h (reading files), graphics/sdl_present.h (the
// "JPEG Fatal Error" box).
#include "graphics/image.h"

#include <csetjmp>  // setjmp, longjmp: libjpeg's error exit
#include <cstdio>   // FILE for jpeglib.h, snprintf
#include <cstdlib>  // malloc, free
#include <cstring>  // memcpy, strchr, strstr, strrchr
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/stat.h>  // stat

#include "graphics/sdl_present.h"
#include "platform/files.h"

namespace {

// No image the game reads comes near this; it keeps a lying header from asking for gigabytes.
constexpr int64_t kMaxImagePixels = int64_t(16) << 20;
// An image file longer than this is not read: 16 M pixels of four bytes and a header.
constexpr size_t kImageFileLimit = (size_t(64) << 20) + 4096;

// Both readers build the value byte by byte, lowest byte first, so they work at any address and on
// any host byte order: the bytes 42 4D give 0x4D42.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The two BMP headers, checked as the header reader checks them.
struct BmpHeader {
  // Counted from the start of the file, not from the end of the headers.
  uint32_t pixelOffset;
  // Needed only to find the palette, which starts 14 + infoSize bytes into the file.
  uint32_t infoSize;
  int32_t storedWidth;
  // The sign carries the row order: negative means the top row comes first in the file.
  int32_t storedHeight;
  int bitsPerPixel;
  uint32_t compression;
  // Palette entries of an 8-bit file; 0 stands for the full 256.
  uint32_t coloursUsed;
};

// Needs 54 bytes, the 14-byte file header and a 40-byte info header, and takes only uncompressed
// files. Sizes and bit depth are passed on unchecked, so whoever goes on to touch the rows must
// call LayoutBmp first.
bool ParseBmpHeader(const uint8_t* data, size_t size, BmpHeader* header) {
  if (data == nullptr || size < 54) return false;
  if (Read16(data) != 0x4D42) return false;
  header->pixelOffset = Read32(data + 10);
  header->infoSize = Read32(data + 14);
  header->storedWidth = int32_t(Read32(data + 18));
  header->storedHeight = int32_t(Read32(data + 22));
  header->bitsPerPixel = Read16(data + 28);
  header->compression = Read32(data + 30);
  header->coloursUsed = Read32(data + 46);
  return header->compression == 0;
}

// Where the rows of a BMP lie, once its sizes are known to fit the file.
struct BmpLayout {
  int width;
  int height;       // positive
  bool topDown;     // negative stored height
  size_t rowBytes;  // width x bytes per pixel
  size_t stride;    // rowBytes padded to 4
};

// Turns the stored sizes into positive ones and proves that the rows lie in the file. BmpRow does
// no checks of its own and may be used only after this returned true.
bool LayoutBmp(const BmpHeader& header, size_t size, BmpLayout* layout) {
  if (header.bitsPerPixel != 8 && header.bitsPerPixel != 24 && header.bitsPerPixel != 32) {
    return false;
  }
  if (header.storedWidth == INT32_MIN || header.storedHeight == INT32_MIN) return false;
  int64_t width = header.storedWidth < 0 ? -int64_t(header.storedWidth) : header.storedWidth;
  int64_t height = header.storedHeight < 0 ? -int64_t(header.storedHeight) : header.storedHeight;
  // Each side is below 2^31 here, so the 64-bit product cannot overflow before it is compared with
  // the limit.
  if (width == 0 || height == 0 || width * height > kMaxImagePixels) return false;
  uint64_t rowBytes = uint64_t(width) * uint64_t(header.bitsPerPixel / 8);
  // Rounds up to a multiple of 4: a 24-bit row 5 pixels wide has 15 bytes and a stride of 16.
  uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
  // Every row must lie in the file (the last one may lack its padding).
  if (header.pixelOffset > size) return false;
  // The test above keeps this unsigned subtraction from wrapping.
  uint64_t available = size - header.pixelOffset;
  // For that 5-pixel row and a height of 2 this asks for 16 + 15 = 31 bytes, not 32.
  if (stride * uint64_t(height - 1) + rowBytes > available) return false;
  layout->width = int(width);
  layout->height = int(height);
  layout->topDown = header.storedHeight < 0;
  layout->rowBytes = size_t(rowBytes);
  layout->stride = size_t(stride);
  return true;
}

// The row of the file that holds picture row y (rows counted top-down).
const uint8_t* BmpRow(const uint8_t* data, const BmpHeader& header, const BmpLayout& layout, int y) {
  // In a bottom-up file of 600 rows, picture row 0 is file row 599.
  int fileRow = layout.topDown ? y : layout.height - 1 - y;
  return data + header.pixelOffset + size_t(fileRow) * layout.stride;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The game names its files without regard to letter case (the registry lower-cases extensions,
// companions are formed in lower case); here the file system tells cases apart, so a name that
// does not exist as written is looked up folder by folder ignoring case.
std::string ResolveCase(const char* path) {
  // FilePath is applied before anything is looked up, so the search below works on its result and
  // not on the caller's spelling.
  std::string fixed = FilePath(path);
  struct stat info;
  // A name that exists as written wins, and the folder search is skipped for it.
  if (stat(fixed.c_str(), &info) == 0) return fixed;
  // An absolute path starts from "/" and a relative one from nothing; the search then names the
  // current folder as ".".
  std::string resolved = fixed.size() && fixed[0] == '/' ? "/" : "";
  size_t start = resolved.size();
  while (start <= fixed.size()) {
    size_t end = fixed.find('/', start);
    if (end == std::string::npos) end = fixed.size();
    std::string part = fixed.substr(start, end - start);
    // For the last part, end is the length of the path, so start moves one past it and the loop
    // ends.
    start = end + 1;
    // Doubled or trailing slashes give empty parts, which add nothing to the result.
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    if (stat(candidate.c_str(), &info) != 0) {
      std::string name;
      if (!FolderFindIgnoringCase(resolved.empty() ? "." : resolved.c_str(), part, &name)) {
        // When a part matches nothing, the unresolved name goes back and the caller's open fails
        // on it like on any missing file.
        return fixed;
      }
      candidate = resolved + name;
    }
    // The slash goes only after parts that another slash followed, so the file name itself ends
    // without one.
    resolved = candidate + (end < fixed.size() ? "/" : "");
  }
  return resolved;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  return path != nullptr && FileReadAll(ResolveCase(path).c_str(), bytes, kImageFileLimit);
}

// Reads up to `capacity` bytes from the start of a file; how many it got (0 when it cannot open it).
size_t ReadFileStart(const char* path, uint8_t* bytes, size_t capacity) {
  std::vector<uint8_t> start;
  // The caller's array has exactly `capacity` bytes, so the copy below relies on FileReadStart
  // returning no more than that.
  if (!FileReadStart(ResolveCase(path).c_str(), start, capacity)) return 0;
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!start.empty()) std::memcpy(bytes, start.data(), start.size());
  return start.size();
}

// BmpRead and its relatives append ".BMP" to a name without any ".".
std::string BmpPath(const char* path) {
  // A null path counts as an empty name. The dot is searched for in the whole path, folders
  // included.
  std::string name = path ? path : "";
  if (name.find('.') == std::string::npos) name += ".BMP";
  return name;
}

void CopyName(const std::string& name, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  // A name too long for the buffer is cut, and the result is always terminated.
  std::snprintf(out, outSize, "%s", name.c_str());
}

// ---- JPEG ----

struct JpegErrorManager {
  // Must stay the first member: libjpeg hands back a pointer to this part, and JpegFatalError
  // casts it to the whole struct.
  jpeg_error_mgr standard;
  // Set by setjmp in JpegDecode and valid only while that call is running.
  jmp_buf jumpTarget;
  // True suppresses the message box; decoding fails in the same way either way.
  bool quiet;
};

// libjpeg requires its error_exit not to return, so this ends with a jump back into JpegDecode,
// which cleans up and gives null.
void JpegFatalError(j_common_ptr info) {
  JpegErrorManager* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  if (!errors->quiet) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    SdlPresentMessageBox("JPEG Fatal Error", message);
  }
  longjmp(errors->jumpTarget, 1);
}

// Replaces libjpeg's default output, which prints warnings to stderr. Warnings do not stop the
// decoding.
void JpegQuietMessage(j_common_ptr) {}

// NOTE: this function holds no C++ object with a destructor: a fatal error longjmps back into it.
uint8_t* JpegDecode(const uint8_t* data, size_t size, uint8_t* buffer, size_t capacity, int* width,
                    int* height, bool quiet) {
  // The result has four bytes per pixel in the order blue, green, red, unused, rows top-down and
  // unpadded. It is either the caller's buffer or a malloc block that the caller must free.
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  // Volatile because target and allocated change after setjmp; without it their values after a
  // longjmp would be indeterminate and the cleanup could free the wrong thing.
  uint8_t* volatile target = buffer;
  volatile bool allocated = false;
  // This fills in all the default handlers, so the two replacements must come after it.
  info.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = JpegFatalError;
  errors.standard.output_message = JpegQuietMessage;
  errors.quiet = quiet;
  // Must be armed before the first libjpeg call that can fail. Only a block allocated here is
  // freed; a buffer from the caller stays the caller's.
  if (setjmp(errors.jumpTarget)) {
    jpeg_destroy_decompress(&info);
    if (allocated) std::free(target);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  // libjpeg reads straight from these bytes without copying them, so they must stay valid until
  // decoding has finished.
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // TRUE makes a stream that holds only tables and no picture a fatal error.
  jpeg_read_header(&info, TRUE);
  // Checked before decompression starts, which is where libjpeg makes its own large buffers.
  if (int64_t(info.image_width) * int64_t(info.image_height) > kMaxImagePixels) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_start_decompress(&info);
  {
    int64_t w = info.output_width, h = info.output_height;
    int components = info.output_components;
    // The output size is what the writes below use, so it is checked again here. With the pixel
    // limit, w * h * 4 is at most 64 MiB.
    if (w <= 0 || h <= 0 || w * h > kMaxImagePixels ||
        (target != nullptr && uint64_t(w * h * 4) > capacity)) {
      jpeg_destroy_decompress(&info);
      return nullptr;
    }
    *width = int(w);
    *height = int(h);
    if (target == nullptr) {
      target = static_cast<uint8_t*>(std::malloc(size_t(w * h * 4)));
      if (target == nullptr) {
        jpeg_destroy_decompress(&info);
        return nullptr;
      }
      // Set before the next libjpeg call, since alloc_sarray may already jump to the cleanup.
      allocated = true;
      // The loops below write only three bytes of each pixel, so this is what makes the fourth one
      // 255. In a caller's buffer the fourth byte keeps its old value, and BackgroundLoad fills it
      // in itself.
      std::memset(target, 0xFF, size_t(w * h * 4));
    }
    // One row of scratch space from libjpeg's own pool; it goes with the decompressor, also after
    // an error, and must not be freed here.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              JDIMENSION(w * components), 1);
    while (info.output_scanline < info.output_height) {
      // Taken before the read, because jpeg_read_scanlines advances output_scanline.
      JDIMENSION y = info.output_scanline;
      if (jpeg_read_scanlines(&info, row, 1) != 1) break;
      uint8_t* out = target + size_t(y) * size_t(w) * 4;
      const uint8_t* in = row[0];
      if (components == 3) {
        for (int64_t x = 0; x < w; ++x, in += 3, out += 4) {
          // libjpeg delivers red first. Storing blue first makes the four bytes read as 0xAARRGGBB
          // on a little-endian machine.
          out[0] = in[2];
          out[1] = in[1];
          out[2] = in[0];
        }
      } else if (components == 1) {
        // A grey picture has one value per pixel, which goes into all three colours.
        for (int64_t x = 0; x < w; ++x, ++in, out += 4) out[0] = out[1] = out[2] = in[0];
      }
    }
  }
  // This call can still raise a fatal error, in which case the setjmp branch runs and the picture
  // is discarded.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return target;
}

// ---- DDS ----

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
// When this flag is missing, the header's level count is ignored and one level is assumed.
constexpr uint32_t kDdsMipCountFlag = 0x20000;
constexpr uint32_t kPixelAlphaPixels = 0x1;
constexpr uint32_t kPixelFourCc = 0x4;
constexpr uint32_t kPixelRgb = 0x40;

// Packs the text in the byte order of the file, so codes compare as plain numbers: "DXT1" is
// 0x31545844. The text must have at least four characters.
uint32_t FourCc(const char* code) { return Read32(reinterpret_cast<const uint8_t*>(code)); }

// One channel of a masked pixel, scaled to 8 bits.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // An absent channel has no set bit, and the search for the lowest one would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  uint32_t bits = mask >> shift;
  uint32_t value = (pixel & mask) >> shift;
  // Adding half the divisor rounds to nearest: with a 5-bit mask the value 16 gives (4080 + 15) /
  // 31 = 132.
  return uint8_t((value * 255 + bits / 2) / bits);
}

void Rgb565(uint16_t c, uint8_t rgb[3]) {
  // The division cuts instead of rounding, so a 5-bit 16 becomes 131 here, while LoadPixel makes
  // 132 of it.
  rgb[0] = uint8_t(((c >> 11) & 31) * 255 / 31);
  rgb[1] = uint8_t(((c >> 5) & 63) * 255 / 63);
  rgb[2] = uint8_t((c & 31) * 255 / 31);
}

// Colour block of DXT1/3/5: four colours from two end points.
void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint32_t out[16]) {
  // A block is eight bytes for 4 x 4 pixels: two 5-6-5 end points, then sixteen 2-bit palette
  // indices.
  uint16_t c0 = Read16(block), c1 = Read16(block + 2);
  uint8_t palette[4][4];
  Rgb565(c0, palette[0]);
  Rgb565(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  // In DXT1 the order of the end points picks the mode: first greater than second means four
  // opaque colours, otherwise three and a transparent one. DXT3 and DXT5 pass false, as their
  // alpha is stored separately.
  if (c0 > c1 || !allowTransparent) {
    for (int i = 0; i < 3; ++i) {
      // The two extra colours lie at one and two thirds: from 255 and 0 come 170 and 85.
      palette[2][i] = uint8_t((2 * palette[0][i] + palette[1][i]) / 3);
      palette[3][i] = uint8_t((palette[0][i] + 2 * palette[1][i]) / 3);
    }
    palette[2][3] = palette[3][3] = 255;
  } else {
    for (int i = 0; i < 3; ++i) palette[2][i] = uint8_t((palette[0][i] + palette[1][i]) / 2);
    palette[2][3] = 255;
    // Index 3 is black with alpha 0 in this mode.
    palette[3][0] = palette[3][1] = palette[3][2] = 0;
    palette[3][3] = 0;
  }
  uint32_t indices = Read32(block + 4);
  // Pixel 0 is the top left one and uses the lowest two bits; pixel 5, the second of the second
  // row, uses bits 10 and 11.
  for (int i = 0; i < 16; ++i) {
    const uint8_t* p = palette[(indices >> (2 * i)) & 3];
    out[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
}

// Expands the eight alpha bytes of a DXT5 block: two end values, then sixteen 3-bit indices into a
// table of eight.
void DecodeAlphaDxt5(const uint8_t* block, uint8_t alpha[16]) {
  uint8_t a[8];
  a[0] = block[0];
  a[1] = block[1];
  if (a[0] > a[1]) {
    // Six values between the ends: for 255 and 0 they run from 1530 / 7 = 218 down to 255 / 7 =
    // 36.
    for (int i = 1; i < 7; ++i) a[i + 1] = uint8_t(((7 - i) * a[0] + i * a[1]) / 7);
  } else {
    // Only four values between the ends, which leaves room for exact 0 and 255: ends of 0 and 255
    // give 51, 102, 153 and 204.
    for (int i = 1; i < 5; ++i) a[i + 1] = uint8_t(((5 - i) * a[0] + i * a[1]) / 5);
    a[6] = 0;
    a[7] = 255;
  }
  uint64_t bits = 0;
  // The indices fill 48 bits and straddle byte borders, so they are gathered into one number
  // first; pixel 15 then uses bits 45 to 47.
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) alpha[i] = a[(bits >> (3 * i)) & 7];
}

// Sizes of a DDS file's surface, checked against the file.
struct DdsInfo {
  int width;
  int height;
  // At least 1 after ParseDds. It counts the levels proved to be in the file, of which DecodeDds
  // reads the first.
  int mipCount;
  uint32_t format;  // fourCC, or 0 for masked pixels
  // 0 for the block formats.
  int bitsPerPixel;
  // Filled in only for masked pixels; unset when format is not 0.
  uint32_t masks[4];  // r, g, b, a
  bool hasAlpha;
};

// Bytes of one level. The block formats store whole 4 x 4 blocks, so a DXT1 level of 5 x 5 takes 2
// x 2 blocks of 8 bytes, 32 in all. Rows of masked pixels are taken as unpadded.
size_t DdsLevelBytes(const DdsInfo& info, int width, int height) {
  if (info.format != 0) {
    size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    return blocks * (info.format == FourCc("DXT1") ? 8 : 16);
  }
  return size_t(width) * size_t(height) * size_t(info.bitsPerPixel / 8);
}

// Everything DecodeDds relies on is proved here: a known format, sizes within the limits, and
// pixel data that lie in the file. On false, info may be partly filled and must not be used.
bool ParseDds(const uint8_t* data, size_t size, DdsInfo* info) {
  if (data == nullptr || size < 128 || Read32(data) != kDdsMagic) return false;
  // The header follows the 4-byte magic; with its 124 bytes the pixel data start at byte 128.
  const uint8_t* header = data + 4;
  uint32_t flags = Read32(header + 4);
  uint32_t height = Read32(header + 8);
  uint32_t width = Read32(header + 12);
  uint32_t mips = (flags & kDdsMipCountFlag) ? Read32(header + 24) : 1;
  const uint8_t* format = header + 72;
  uint32_t formatFlags = Read32(format + 4);
  if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
      int64_t(width) * height > kMaxImagePixels) {
    return false;
  }
  info->width = int(width);
  info->height = int(height);
  info->format = 0;
  info->bitsPerPixel = 0;
  info->hasAlpha = false;
  if (formatFlags & kPixelFourCc) {
    uint32_t code = Read32(format + 8);
    if (code == FourCc("DXT1")) {
      info->format = code;
    } else if (code == FourCc("DXT2") || code == FourCc("DXT3")) {
      info->format = FourCc("DXT3");
      info->hasAlpha = true;
    } else if (code == FourCc("DXT4") || code == FourCc("DXT5")) {
      info->format = FourCc("DXT5");
      info->hasAlpha = true;
    } else {
      return false;
    }
  } else if (formatFlags & kPixelRgb) {
    info->bitsPerPixel = int(Read32(format + 12));
    if (info->bitsPerPixel != 16 && info->bitsPerPixel != 24 && info->bitsPerPixel != 32) {
      return false;
    }
    for (int i = 0; i < 4; ++i) info->masks[i] = Read32(format + 16 + 4 * i);
    // A mask without its flag is ignored, and the pixels then decode with alpha 255.
    if (!(formatFlags & kPixelAlphaPixels)) info->masks[3] = 0;
    info->hasAlpha = info->masks[3] != 0;
  } else {
    return false;
  }
  // The whole chain of levels the header names must lie in the file.
  int possible = 1;
  // Counts the halvings of the longer side down to 1: a side of 256 allows 9 levels.
  for (uint32_t side = width > height ? width : height; side > 1; side >>= 1) ++possible;
  if (mips == 0) mips = 1;
  // Also bounds the loop below, which a false count from the file could otherwise keep running for
  // billions of rounds.
  if (mips > uint32_t(possible)) return false;
  info->mipCount = int(mips);
  uint64_t total = 0;
  int w = info->width, h = info->height;
  for (uint32_t level = 0; level < mips; ++level) {
    // Each side halves separately and stops at 1: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    total += DdsLevelBytes(*info, w, h);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  // The size was found to be at least 128 at the top, so the subtraction cannot wrap.
  return total <= size - 128;
}

// Reads without bounds checks, so info must come from a ParseDds that accepted these same bytes.
// Gives the largest level as a malloc block that the caller frees, or null when memory runs out.
uint32_t* DecodeDds(const uint8_t* data, const DdsInfo& info) {
  const uint8_t* in = data + 128;
  uint32_t* pixels = static_cast<uint32_t*>(std::malloc(size_t(info.width) * info.height * 4));
  if (pixels == nullptr) return nullptr;
  int w = info.width, h = info.height;
  if (info.format == 0) {
    int bytes = info.bitsPerPixel / 8;
    // NOTE: 32-bit pixels with the masks of 0xAARRGGBB (the glyph-sheet caches) are the pixels
    // as they are, alpha 255 without an alpha mask: the channels need no scaling one by one.
    if (bytes == 4 && info.masks[0] == 0x00FF0000u && info.masks[1] == 0x0000FF00u &&
        info.masks[2] == 0x000000FFu && (info.masks[3] == 0xFF000000u || info.masks[3] == 0)) {
      const uint32_t opaque = info.masks[3] ? 0 : 0xFF000000u;
      for (size_t i = 0; i < size_t(w) * h; ++i, in += 4) pixels[i] = Read32(in) | opaque;
      return pixels;
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x, in += bytes) {
        // The masks apply to the little-endian number, so 2- and 3-byte pixels are put together
        // the same way as 4-byte ones.
        uint32_t p = bytes == 2 ? Read16(in) : bytes == 3 ? (in[0] | (in[1] << 8) | (in[2] << 16))
                                                          : Read32(in);
        uint8_t a = info.masks[3] ? MaskedChannel(p, info.masks[3]) : 255;
        pixels[size_t(y) * w + x] = (uint32_t(a) << 24) |
                                    (uint32_t(MaskedChannel(p, info.masks[0])) << 16) |
                                    (uint32_t(MaskedChannel(p, info.masks[1])) << 8) |
                                    MaskedChannel(p, info.masks[2]);
      }
    }
    return pixels;
  }
  bool dxt1 = info.format == FourCc("DXT1");
  bool dxt3 = info.format == FourCc("DXT3");
  // Blocks lie left to right, then top to bottom. Rounding up takes in the partly used blocks at
  // the right and bottom edges.
  for (int by = 0; by < (h + 3) / 4; ++by) {
    for (int bx = 0; bx < (w + 3) / 4; ++bx) {
      uint32_t block[16];
      uint8_t alpha[16];
      if (dxt1) {
        DecodeColourBlock(in, true, block);
        in += 8;
      } else {
        if (dxt3) {
          // DXT3 stores four bits of alpha per pixel, low half of the byte first; times 17 spreads
          // 0 to 15 over 0 to 255, so 8 becomes 136.
          for (int i = 0; i < 16; ++i) alpha[i] = uint8_t(((in[i / 2] >> (4 * (i & 1))) & 15) * 17);
        } else {
          DecodeAlphaDxt5(in, alpha);
        }
        DecodeColourBlock(in + 8, false, block);
        // The colour decoder set alpha to 255, which the separately stored alpha replaces here.
        for (int i = 0; i < 16; ++i) block[i] = (block[i] & 0x00FFFFFF) | (uint32_t(alpha[i]) << 24);
        in += 16;
      }
      for (int i = 0; i < 16; ++i) {
        int x = bx * 4 + (i & 3), y = by * 4 + i / 4;
        // Drops the block's pixels beyond the picture: at a width of 5 the second block supplies
        // column 4 only. Without the test they would land in the next row or past the buffer.
        if (x < w && y < h) pixels[size_t(y) * w + x] = block[i];
      }
    }
  }
  return pixels;
}

// One pixel of any format code as 0xAARRGGBB.
uint32_t LoadPixel(const uint8_t* p, int code) {
  switch (code) {
    case PIXEL_32:
      return Read32(p);
    case PIXEL_24:
      return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case PIXEL_565: {
      uint32_t c = Read16(p), r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
      // Copying the top bits into the empty low ones makes full scale exact: 5-bit 31 becomes 255
      // and 16 becomes 132, 6-bit 32 becomes 130.
      return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
             ((b << 3) | (b >> 2));
    }
    // Also catches any code not listed, so callers must check the code first, as PixelConvert
    // does.
    default: {  // PIXEL_555
      uint32_t c = Read16(p), r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
      return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
             ((b << 3) | (b >> 2));
    }
  }
}

// Writes 32-bit, 5-6-5 or 5-5-5 pixels. The 16-bit forms drop alpha and cut the low colour bits,
// so a 16-bit pixel widened by LoadPixel comes back unchanged in its colour bits.
void StorePixel(uint8_t* p, int code, uint32_t c) {
  uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  if (code == PIXEL_32) {
    // A byte copy, as p need not be aligned for a 32-bit store.
    std::memcpy(p, &c, 4);
  } else {
    uint16_t v = code == PIXEL_565 ? uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                                   : uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
}

bool DecodeBmpImage(const uint8_t* data, size_t size, DecodedImage* out) {
  BmpHeader header;
  BmpLayout layout;
  if (!ParseBmpHeader(data, size, &header) || !LayoutBmp(header, size, &layout)) return false;
  uint32_t palette[256];
  // Indices without an entry in the file come out as opaque black.
  for (uint32_t& entry : palette) entry = 0xFF000000u;
  if (header.bitsPerPixel == 8) {
    // Done in 64 bits, since infoSize comes unchecked from the file and the sum could wrap in 32.
    uint64_t paletteStart = 14 + uint64_t(header.infoSize);
    uint32_t count = header.coloursUsed == 0 || header.coloursUsed > 256 ? 256 : header.coloursUsed;
    // Stops at the first entry that would reach into the pixels or past the file. With a 40-byte
    // info header the palette starts at 54, and all 256 entries need a pixelOffset of at least
    // 1078.
    for (uint32_t i = 0; i < count && paletteStart + 4 * (i + 1) <= header.pixelOffset &&
                         paletteStart + 4 * (i + 1) <= size;
         ++i) {
      const uint8_t* p = data + paletteStart + 4 * i;
      palette[i] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
  }
  uint32_t* pixels = static_cast<uint32_t*>(std::malloc(size_t(layout.width) * layout.height * 4));
  if (pixels == nullptr) return false;
  for (int y = 0; y < layout.height; ++y) {
    // BmpRow settles the row order, so the result is top-down for either kind of file.
    const uint8_t* row = BmpRow(data, header, layout, y);
    uint32_t* outRow = pixels + size_t(y) * layout.width;
    for (int x = 0; x < layout.width; ++x) {
      if (header.bitsPerPixel == 8) {
        outRow[x] = palette[row[x]];
      } else {
        const uint8_t* p = row + size_t(x) * (header.bitsPerPixel / 8);
        // NOTE: the fourth byte of a 32-bit BMP is not alpha: such files load as opaque.
        outRow[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      }
    }
  }
  // From here the block belongs to out, and ImageFree releases it.
  out->pixels = pixels;
  out->width = layout.width;
  out->height = layout.height;
  out->hasAlpha = false;
  return true;
}

}  // namespace

int PixelBytes(int code) {
  // Indexed by format code; a code outside 0 to 4 gives 0 bytes.
  static const int kBytes[5] = {1, 2, 2, 4, 3};
  return (code >= 0 && code <= 4) ? kBytes[code] : 0;
}

// Reports what the headers say without checking that pixels follow or that the bit depth can be
// read. Any of the result pointers may be null; none is written on failure.
bool BmpReadHeaderMemory(const uint8_t* data, size_t size, int* width, int* height,
                         int* bitsPerPixel) {
  BmpHeader header;
  if (!ParseBmpHeader(data, size, &header)) return false;
  // This value has no positive counterpart in an int, so the negation below would overflow.
  if (header.storedWidth == INT32_MIN) return false;
  if (width) *width = header.storedWidth < 0 ? -header.storedWidth : header.storedWidth;
  // Unlike the width, the height keeps its sign: a top-down file of 800 x 600 reports 800 and
  // -600.
  if (height) *height = header.storedHeight;
  if (bitsPerPixel) *bitsPerPixel = header.bitsPerPixel;
  return true;
}

bool BmpReadHeader(const char* path, int* width, int* height, int* bitsPerPixel) {
  if (path == nullptr) return false;
  // Only the two headers are needed.
  uint8_t bytes[54];
  // The path is used as given, with no ".BMP" added. A file shorter than 54 bytes is refused by
  // the size test in ParseBmpHeader.
  size_t got = ReadFileStart(path, bytes, sizeof bytes);
  return BmpReadHeaderMemory(bytes, got, width, height, bitsPerPixel);
}

// Gives the rows top-down and unpadded in the file's own depth, so an 8-bit file yields palette
// indices, not colours. With a null buffer the result is a malloc block that the caller frees;
// otherwise it is the buffer itself.
uint8_t* BmpReadMemory(const uint8_t* data, size_t size, uint8_t* buffer, size_t capacity,
                       int* width, int* height, int* bitsPerPixel) {
  BmpHeader header;
  BmpLayout layout;
  if (!ParseBmpHeader(data, size, &header) || !LayoutBmp(header, size, &layout)) return nullptr;
  size_t total = layout.rowBytes * size_t(layout.height);
  uint8_t* target = buffer;
  if (target == nullptr) {
    target = static_cast<uint8_t*>(std::malloc(total));
    if (target == nullptr) return nullptr;
  } else if (total > capacity) {
    // The caller's buffer has not been written to at this point.
    return nullptr;
  }
  for (int y = 0; y < layout.height; ++y) {
    std::memcpy(target + size_t(y) * layout.rowBytes, BmpRow(data, header, layout, y),
                layout.rowBytes);
  }
  if (width) *width = layout.width;
  if (height) *height = layout.height;
  if (bitsPerPixel) *bitsPerPixel = header.bitsPerPixel;
  return target;
}

uint8_t* BmpRead(const char* path, uint8_t* buffer, size_t capacity, int* width, int* height,
                 int* bitsPerPixel) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(BmpPath(path).c_str(), bytes)) return nullptr;
  return BmpReadMemory(bytes.data(), bytes.size(), buffer, capacity, width, height, bitsPerPixel);
}

// Lays an 8-bit mask over a surface that already holds a picture: pixels whose mask value is at or
// below the threshold become 0, and the others are kept from being 0. The destination must hold
// height rows of pitch bytes.
bool BmpReadKeyMaskMemory(const uint8_t* data, size_t size, int width, int height, int pitch,
                          bool bottomUp, uint8_t* destination, int threshold, int formatCode) {
  BmpHeader header;
  BmpLayout layout;
  if (destination == nullptr || !ParseBmpHeader(data, size, &header)) return false;
  // Only a positive stored height passes, so file row 0 is known to be the bottom row of the
  // picture.
  if (header.bitsPerPixel != 8 || header.storedHeight != height || header.storedHeight <= 0 ||
      !LayoutBmp(header, size, &layout) || layout.width != width) {
    return false;
  }
  if (formatCode != PIXEL_32 && formatCode != PIXEL_565 && formatCode != PIXEL_555) return false;
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const uint8_t* values = data + header.pixelOffset + size_t(fileRow) * layout.stride;
    // With bottomUp the file's first row goes to the surface's last one, which turns the mask
    // upright; otherwise the rows stay in file order.
    int surfaceRow = bottomUp ? height - 1 - fileRow : fileRow;
    uint8_t* row = destination + int64_t(surfaceRow) * pitch;
    for (int x = 0; x < width; ++x) {
      int v = values[x];
      if (formatCode == PIXEL_32) {
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        if (v > threshold) {
          // A black pixel that is to stay visible becomes 1, as 0 marks the masked-out ones.
          // Others take the mask value as alpha: with threshold 16 and value 200, 0x00102030
          // becomes 0xC8102030.
          p = p == 0 ? 1 : ((p & 0x00FFFFFFu) | (uint32_t(v) << 24));
        } else {
          p = 0;
        }
        std::memcpy(row + 4 * x, &p, 4);
      } else {
        uint16_t p = Read16(row + 2 * x);
        if (v <= threshold) {
          p = 0;
        } else {
          if (p == 0) p = 1;
          // 5-5-5 leaves bit 15 unused by colour, and here it marks a kept pixel: a black one ends
          // as 0x8001.
          if (formatCode == PIXEL_555) p |= 0x8000;
        }
        row[2 * x] = uint8_t(p);
        row[2 * x + 1] = uint8_t(p >> 8);
      }
    }
  }
  return true;
}

bool BmpReadKeyMask(const char* path, int width, int height, int pitch, bool bottomUp,
                    uint8_t* destination, int threshold, int formatCode) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(BmpPath(path).c_str(), bytes)) return false;
  return BmpReadKeyMaskMemory(bytes.data(), bytes.size(), width, height, pitch, bottomUp,
                              destination, threshold, formatCode);
}

// A null result is the sign of failure: the sizes may already be set when a later row turns out to
// be broken. Null or empty data give null without a message box.
uint8_t* JpegReadMemory(const uint8_t* data, size_t size, uint8_t* buffer, size_t capacity,
                        int* width, int* height, bool quiet) {
  int w = 0, h = 0;
  uint8_t* result = nullptr;
  if (data != nullptr && size > 0) result = JpegDecode(data, size, buffer, capacity, &w, &h, quiet);
  if (width) *width = w;
  if (height) *height = h;
  return result;
}

uint8_t* JpegRead(const char* path, uint8_t* buffer, size_t capacity, int* width, int* height) {
  // Cleared first, so that a file that cannot be read reports 0 x 0.
  if (width) *width = 0;
  if (height) *height = 0;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  // Not quiet: a file that exists but cannot be decoded brings up the message box.
  return JpegReadMemory(bytes.data(), bytes.size(), buffer, capacity, width, height, false);
}

// Gives the header's own count without testing it against the sizes or the file, as ParseDds does.
// Anything that is not a DDS file counts as one level.
int DdsMipCountMemory(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 128 || Read32(data) != kDdsMagic) return 1;
  uint32_t flags = Read32(data + 8);
  // Clearing the top bit keeps the result from turning negative as an int.
  return (flags & kDdsMipCountFlag) ? int(Read32(data + 28) & 0x7FFFFFFF) : 1;
}

int DdsMipCount(const char* path) {
  if (path == nullptr) return 1;
  uint8_t bytes[128];
  size_t got = ReadFileStart(path, bytes, sizeof bytes);
  return DdsMipCountMemory(bytes, got);
}

// The size and alpha results are written only on success, and each may be null. The caller frees
// the pixels.
uint32_t* DdsReadMemory(const uint8_t* data, size_t size, int* width, int* height,
                        bool* hasAlpha) {
  DdsInfo info;
  if (!ParseDds(data, size, &info)) return nullptr;
  uint32_t* pixels = DecodeDds(data, info);
  if (pixels == nullptr) return nullptr;
  if (width) *width = info.width;
  if (height) *height = info.height;
  if (hasAlpha) *hasAlpha = info.hasAlpha;
  return pixels;
}

// Converts row by row; both pitches are in bytes. Bytes between the end of a row and its pitch are
// not touched.
void PixelConvert(const uint8_t* source, int width, int height, int sourcePitch, int sourceCode,
                  int destinationCode, int destinationPitch, uint8_t* destination) {
  if (sourceCode < 1 || sourceCode > 4) return;
  // Code 4, the 3-byte format, can be read but not written: StorePixel has no case for it.
  if (destinationCode < 1 || destinationCode > 3) return;
  if (source == nullptr || destination == nullptr) return;
  int inBytes = PixelBytes(sourceCode), outBytes = PixelBytes(destinationCode);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source + int64_t(y) * sourcePitch;
    uint8_t* out = destination + int64_t(y) * destinationPitch;
    if (sourceCode == destinationCode) {
      // Equal formats are copied bit for bit, so alpha and the spare bit of 5-5-5 survive.
      std::memcpy(out, in, size_t(width) * inBytes);
      continue;
    }
    // Each pixel passes through 0xAARRGGBB: pure red 0xF800 in 5-6-5 becomes 0xFFFF0000 and then
    // 0x7C00 in 5-5-5.
    for (int x = 0; x < width; ++x) StorePixel(out + x * outBytes, destinationCode, LoadPixel(in + x * inBytes, sourceCode));
  }
}

bool ImageDecodeMemory(const uint8_t* data, size_t size, const char* nameForType,
                       DecodedImage* out) {
  (void)nameForType;  // the contents say what a file is, whatever its name
  *out = DecodedImage();
  // Four bytes are needed for the longest signature tested below.
  if (data == nullptr || size < 4) return false;
  if (Read32(data) == kDdsMagic) {
    out->pixels = DdsReadMemory(data, size, &out->width, &out->height, &out->hasAlpha);
    return out->pixels != nullptr;
  }
  if (Read16(data) == 0x4D42) return DecodeBmpImage(data, size, out);
  if (data[0] == 0xFF && data[1] == 0xD8) {
    int w = 0, h = 0;
    // Quiet, so a broken picture only makes the load fail. With a null buffer JpegDecode allocates
    // the block and leaves every fourth byte 255, which makes the picture opaque.
    uint8_t* pixels = JpegReadMemory(data, size, nullptr, 0, &w, &h, true);
    if (pixels == nullptr) return false;
    out->pixels = reinterpret_cast<uint32_t*>(pixels);
    out->width = w;
    out->height = h;
    return true;
  }
  return false;
}

bool ImageDecodeFile(const char* path, DecodedImage* out) {
  *out = DecodedImage();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return ImageDecodeMemory(bytes.data(), bytes.size(), path, out);
}

void ImageFree(DecodedImage* image) {
  if (image == nullptr) return;
  std::free(image->pixels);
  // Cleared so that a second call frees nothing.
  image->pixels = nullptr;
}

// Replaces the alpha of each covered texel with a companion value and leaves its colour alone.
// pitchPixels counts texels, not bytes. On false no texel has been changed.
bool TextureApplyAlphaMemory(uint32_t* texels, int pitchPixels, int textureWidth,
                             int textureHeight, int imageWidth, int imageHeight, bool unscaled,
                             const uint8_t* companion, size_t companionSize) {
  if (texels == nullptr || imageWidth <= 0 || imageHeight <= 0) return false;
  int cw = 0, ch = 0, bits = 0;
  uint8_t* values = BmpReadMemory(companion, companionSize, nullptr, 0, &cw, &ch, &bits);
  if (values == nullptr) return false;
  // The values are taken in rows of the image's width; a companion holding fewer values than
  // the image has pixels is not applied (it would be read past its end).
  size_t have = size_t(cw) * size_t(ch) * size_t(bits / 8);
  if (have < size_t(imageWidth) * size_t(imageHeight)) {
    std::free(values);
    return false;
  }
  if (unscaled) {
    // One value per texel without scaling; texels beyond the image keep the alpha they had.
    int w = imageWidth < textureWidth ? imageWidth : textureWidth;
    int h = imageHeight < textureHeight ? imageHeight : textureHeight;
    for (int y = 0; y < h; ++y) {
      uint32_t* row = texels + size_t(y) * pitchPixels;
      const uint8_t* in = values + size_t(y) * imageWidth;
      for (int x = 0; x < w; ++x) row[x] = (row[x] & 0x00FFFFFFu) | (uint32_t(in[x]) << 24);
    }
  } else {
    for (int ty = 0; ty < textureHeight; ++ty) {
      // Picks the nearest earlier row: for an image 600 high on a texture of 512, texel row 256
      // takes image row 300. The remainder keeps the index in range should float rounding reach
      // imageHeight.
      int sy = int(float(imageHeight) / float(textureHeight) * float(ty)) % imageHeight;
      uint32_t* row = texels + size_t(ty) * pitchPixels;
      for (int tx = 0; tx < textureWidth; ++tx) {
        int sx = int(float(tx) * (float(imageWidth) / float(textureWidth))) % imageWidth;
        row[tx] = (row[tx] & 0x00FFFFFFu) | (uint32_t(values[size_t(sy) * imageWidth + sx]) << 24);
      }
    }
  }
  // The values were a private copy made by BmpReadMemory, so they are released on every way out.
  std::free(values);
  return true;
}

bool TextureApplyAlpha(uint32_t* texels, int pitchPixels, int textureWidth, int textureHeight,
                       int imageWidth, int imageHeight, bool unscaled, const char* companionPath) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(BmpPath(companionPath).c_str(), bytes)) return false;
  return TextureApplyAlphaMemory(texels, pitchPixels, textureWidth, textureHeight, imageWidth,
                                 imageHeight, unscaled, bytes.data(), bytes.size());
}

// Cuts at the last dot and keeps the letter case: "Pics/Door.jpg" gives "Pics/Door_a.bmp".
void CompanionNameImage(const char* path, char* out, size_t outSize) {
  std::string name = path ? path : "";
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  CopyName(name + "_a.bmp", out, outSize);
}

// The lower-cased path cut at the first `extension`, then "_a" and the extension.
static void CompanionNameLowered(const char* path, const char* extension, char* out,
                                 size_t outSize) {
  // "Back.JPG" with ".jpg" becomes "back_a.jpg"; a name without the extension just gets "_a.jpg"
  // added. The lowered name still finds its file, because ResolveCase ignores case.
  std::string name = path ? path : "";
  for (char& c : name) c = Lower(c);
  size_t cut = name.find(extension);
  if (cut != std::string::npos) name.resize(cut);
  CopyName(name + "_a" + extension, out, outSize);
}

void CompanionNameSurface(const char* path, char* out, size_t outSize) {
  CompanionNameLowered(path, ".bmp", out, outSize);
}

void CompanionNameBackground(const char* path, char* out, size_t outSize) {
  CompanionNameLowered(path, ".jpg", out, outSize);
}

// Loads the picture into one block of fixed size, kPictureBufferBytes; a picture that needs more
// is refused by the readers. On success the block belongs to out until BackgroundFree.
bool BackgroundLoad(const char* name, BackgroundPicture* out) {
  *out = BackgroundPicture();
  if (name == nullptr || name[0] == 0) return false;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kPictureBufferBytes));
  if (buffer == nullptr) return false;
  int w = 0, h = 0, bits = 0;
  // These two spellings select the BMP reader; every other name goes to the JPEG reader.
  if (std::strstr(name, ".bmp") || std::strstr(name, ".BMP")) {
    // An 8-bit file is refused, since BmpRead would deliver palette indices and no palette goes
    // with them.
    if (!BmpRead(name, buffer, kPictureBufferBytes, &w, &h, &bits) || (bits != 24 && bits != 32)) {
      std::free(buffer);
      return false;
    }
    out->formatCode = bits == 24 ? PIXEL_24 : PIXEL_32;
    if (bits == 32) {
      // The fourth byte of a 32-bit BMP is not alpha, so it is overwritten to make the picture
      // opaque.
      for (size_t i = 0; i < size_t(w) * h; ++i) buffer[4 * i + 3] = 0xFF;
    }
  } else {
    if (!JpegRead(name, buffer, kPictureBufferBytes, &w, &h)) {
      std::free(buffer);
      return false;
    }
    char companionName[512];
    CompanionNameBackground(name, companionName, sizeof companionName);
    int cw = 0, ch = 0;
    std::vector<uint8_t> bytes;
    uint8_t* companion = nullptr;
    // The companion is optional, and a missing one is passed over silently.
    if (ReadWholeFile(companionName, bytes)) {
      companion = JpegReadMemory(bytes.data(), bytes.size(), nullptr, 0, &cw, &ch, false);
    }
    // NOTE: a picture without a usable companion of its own size is shown opaque.
    bool usable = companion != nullptr && cw == w && ch == h;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      // Offset 1 is the green byte of the companion, which serves as alpha; in a grey JPEG all
      // three colours hold the same value.
      uint8_t a = usable ? companion[4 * i + 1] : 0xFF;
      if (a == 0) {
        // A fully transparent pixel loses its colour too and becomes four zero bytes.
        std::memset(buffer + 4 * i, 0, 4);
      } else {
        buffer[4 * i + 3] = a;
      }
    }
    // The pointer may still be null here, which free accepts.
    std::free(companion);
    out->formatCode = PIXEL_32;
  }
  out->pixels = buffer;
  out->width = w;
  out->height = h;
  // Rows are unpadded: a width of 800 gives 2400 bytes in the 3-byte format and 3200 in the 4-byte
  // one.
  out->pitch = w * PixelBytes(out->formatCode);
  return true;
}

void BackgroundFree(BackgroundPicture* picture) {
  if (picture == nullptr) return;
  std::free(picture->pixels);
  picture->pixels = nullptr;
}
