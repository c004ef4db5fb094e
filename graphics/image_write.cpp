// Image writers: BMP (24-bit and 8-bit grey), JPEG, ICO. Depends on: libjpeg-turbo (jpeg_mem_dest),
// platform/files.h (FileWriteAtomic, the file write).
#include "graphics/image_write.h"

#include <csetjmp>  // setjmp, longjmp: libjpeg's error exit
#include <cstdlib>  // free
#include <string>

#include <jpeglib.h>

#include "platform/files.h"          // FileWriteAtomic
#include "platform/little_endian.h"  // PutLe16, PutLe32

namespace {

// Turns pixels held in memory into the bytes of a BMP, JPEG or icon file and hands them to the
// atomic file write. The encoders build and return a byte vector, and an empty vector is their one
// failure signal, which ImageWriteFile refuses to write. BMP and icon bytes are assembled here
// field by field, while both JPEG entry points go through one libjpeg routine. The 16384 limit on
// each side keeps the 32-bit size sums from wrapping: the largest 24-bit picture takes 49152 *
// 16384 = 805306368 bytes.
bool SizeOk(int width, int height) {
  return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// The 14-byte file header and the 40-byte info header of an uncompressed bottom-up BMP.
void PutBmpHeaders(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t paletteSize,
                   uint32_t imageSize) {
  // Pixel data starts after both headers and the palette: 54 without a palette, 54 + 1024 = 1078
  // for the grey one.
  uint32_t offset = 14 + 40 + paletteSize;
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, offset + imageSize);
  PutLe32(out, 0);
  PutLe32(out, offset);
  PutLe32(out, 40);
  PutLe32(out, uint32_t(width));
  // A positive height declares the rows bottom-up, so callers must append the last row first.
  PutLe32(out, uint32_t(height));
  PutLe16(out, 1);
  PutLe16(out, uint32_t(bits));
  PutLe32(out, 0);  // uncompressed
  PutLe32(out, imageSize);
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, bits == 8 ? 256 : 0);
  PutLe32(out, 0);
}

// The manager must stay the first member: libjpeg only hands back a pointer to it, and
// JpegErrorExit casts that to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that this handler never returns, and its default one ends the process. The jump
// lands in the setjmp branch of EncodeJpegSamples, which must still be on the stack.
void JpegErrorExit(j_common_ptr info) {
  JpegError* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}

// Encodes `components` samples per pixel from `samples` (rows top-down).
// NOTE: no C++ object with a destructor may live between setjmp and a longjmp out of libjpeg,
// so the buffers here are plain pointers freed on both paths.
std::vector<uint8_t> EncodeJpegSamples(int width, int height, int components,
                                       const uint8_t* samples, int quality) {
  std::vector<uint8_t> result;
  if (!SizeOk(width, height)) return result;
  jpeg_compress_struct info;
  JpegError error;
  unsigned char* memory = nullptr;
  unsigned long memorySize = 0;
  // The error manager is installed before jpeg_create_compress because that call can already
  // report an error. jpeg_std_error fills in every handler, so the override has to follow it.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(memory);
    return result;
  }
  jpeg_create_compress(&info);
  // With a null pointer and size zero, libjpeg allocates the output buffer itself and enlarges it
  // as needed; the caller then owns it and releases it with free.
  jpeg_mem_dest(&info, &memory, &memorySize);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space and reset quality and sampling, so the colour space is
  // set before this call and the adjustments come after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  if (components == 3) {
    // Full-resolution chroma keeps the thin coloured lines of the pictures sharp.
    for (int c = 0; c < 3; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  // Huffman tables are computed for this picture instead of taking the standard ones, which costs
  // an extra pass and gives a smaller file.
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(info.next_scanline) * size_t(width) *
                                                      size_t(components));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // memory and memorySize hold their final values only once jpeg_finish_compress has flushed the
  // output.
  result.assign(memory, memory + memorySize);
  std::free(memory);
  return result;
}

}  // namespace

std::vector<uint8_t> ImageEncodeBmp24(const ImagePixels& image) {
  std::vector<uint8_t> out;
  if (!SizeOk(image.width, image.height) ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    return out;
  }
  // Rounds the row up to a multiple of 4: width 5 needs 15 bytes and gets a stride of 16, so one
  // zero byte is added per row.
  uint32_t stride = (uint32_t(image.width) * 3 + 3) & ~3u;
  uint32_t imageSize = stride * uint32_t(image.height);
  out.reserve(54 + imageSize);
  PutBmpHeaders(out, image.width, image.height, 24, 0, imageSize);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint32_t* row = &image.pixels[size_t(y) * size_t(image.width)];
    for (int x = 0; x < image.width; ++x) {
      // Low byte first gives the B, G, R order of the format: 0xFF102030 is written as 30, 20, 10.
      out.push_back(uint8_t(row[x]));
      out.push_back(uint8_t(row[x] >> 8));
      out.push_back(uint8_t(row[x] >> 16));
    }
    for (uint32_t pad = uint32_t(image.width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> ImageEncodeBmpGrey(int width, int height, const std::vector<uint8_t>& values) {
  std::vector<uint8_t> out;
  if (!SizeOk(width, height) || values.size() != size_t(width) * size_t(height)) return out;
  uint32_t stride = (uint32_t(width) + 3) & ~3u;
  uint32_t imageSize = stride * uint32_t(height);
  out.reserve(54 + 1024 + imageSize);
  PutBmpHeaders(out, width, height, 8, 1024, imageSize);
  for (uint32_t level = 0; level < 256; ++level) {
    out.push_back(uint8_t(level));
    out.push_back(uint8_t(level));
    out.push_back(uint8_t(level));
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = &values[size_t(y) * size_t(width)];
    out.insert(out.end(), row, row + width);
    for (uint32_t pad = uint32_t(width); pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> ImageEncodeAlphaBmp(const ImagePixels& image) {
  // Only the pixel count is checked here, so that the copy stays in bounds; ImageEncodeBmpGrey
  // checks the range of the sides.
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) return {};
  std::vector<uint8_t> alpha(image.pixels.size());
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(image.pixels[i] >> 24);
  return ImageEncodeBmpGrey(image.width, image.height, alpha);
}

std::vector<uint8_t> ImageEncodeJpeg(const ImagePixels& image, int quality) {
  if (!SizeOk(image.width, image.height) ||
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    return {};
  }
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // JCS_RGB wants red first, the reverse of the BMP byte order.
    rgb[i * 3 + 0] = uint8_t(image.pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(image.pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(image.pixels[i]);
  }
  return EncodeJpegSamples(image.width, image.height, 3, rgb.data(), quality);
}

std::vector<uint8_t> ImageEncodeJpegGrey(int width, int height, const std::vector<uint8_t>& values,
                                         int quality) {
  if (values.size() != size_t(width) * size_t(height)) return {};
  return EncodeJpegSamples(width, height, 1, values.data(), quality);
}

std::vector<uint8_t> ImageEncodeIco(const std::vector<ImagePixels>& sizes) {
  std::vector<uint8_t> out;
  if (sizes.empty() || sizes.size() > 255) return out;
  std::vector<std::vector<uint8_t>> bodies;
  for (const ImagePixels& image : sizes) {
    if (image.width != image.height || image.width <= 0 || image.width > 256 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height)) {
      return out;
    }
    // Each entry is a DIB without file header: the info header declares twice the height
    // (colour rows, then the 1-bit AND mask rows), both bottom-up.
    int n = image.width;
    // Mask rows hold one bit per pixel, padded to 32 bits: n = 16 gives 4 bytes, n = 48 gives 8.
    uint32_t maskStride = ((uint32_t(n) + 31) / 32) * 4;
    std::vector<uint8_t> body;
    PutLe32(body, 40);
    PutLe32(body, uint32_t(n));
    PutLe32(body, uint32_t(n * 2));
    PutLe16(body, 1);
    PutLe16(body, 32);
    PutLe32(body, 0);
    PutLe32(body, uint32_t(n * n * 4) + maskStride * uint32_t(n));
    PutLe32(body, 0);
    PutLe32(body, 0);
    PutLe32(body, 0);
    PutLe32(body, 0);
    for (int y = n - 1; y >= 0; --y) {
      for (int x = 0; x < n; ++x) PutLe32(body, image.pixels[size_t(y) * size_t(n) + size_t(x)]);
    }
    for (int y = n - 1; y >= 0; --y) {
      std::vector<uint8_t> row(maskStride, 0);
      for (int x = 0; x < n; ++x) {
        // Only an alpha of exactly 0 sets the mask bit. The leftmost pixel is the highest bit: x =
        // 10 sets 0x20 in byte 1.
        if ((image.pixels[size_t(y) * size_t(n) + size_t(x)] >> 24) == 0) {
          row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
      }
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  PutLe16(out, 0);
  PutLe16(out, 1);  // icon
  PutLe16(out, uint32_t(sizes.size()));
  // Bodies follow the 6-byte header and the 16-byte entries. With two images the first body starts
  // at 38; if it is 16 x 16 it takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1166.
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The field is one byte wide, and the icon format reads 0 as 256.
    out.push_back(uint8_t(sizes[i].width == 256 ? 0 : sizes[i].width));
    out.push_back(uint8_t(sizes[i].height == 256 ? 0 : sizes[i].height));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // planes
    PutLe16(out, 32);  // bits per pixel
    PutLe32(out, uint32_t(bodies[i].size()));
    PutLe32(out, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool ImageWriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  // Refusing empty input means a failed encode never replaces an existing file.
  if (path == nullptr || bytes.empty()) return false;
  return FileWriteAtomic(path, bytes.data(), bytes.size());
}
