// Loading a background bitmap into the document.
#include "pdf/background_image.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include <hpdf_objects.h>

namespace w2forms::pdf {
namespace {

uint64_t RowBytes(uint32_t width) { return (uint64_t{width} + 7) / 8; }

bool IsWhite(unsigned blue, unsigned green, unsigned red) { return (blue + green + red) / 3 > 128; }

// Each stored byte maps to its raster byte through the two entries' colours: the bits of
// index 1 are white when entry 1 is, those of index 0 when entry 0 is.
std::vector<uint8_t> OneBitToRaster(const platform::BitmapPixels& bitmap) {
  const size_t rowBytes = static_cast<size_t>(RowBytes(bitmap.width));
  std::vector<uint8_t> raster(bitmap.oneBit);
  const auto white = [&](int i) {
    const auto& c = bitmap.palette[static_cast<size_t>(i)];
    return IsWhite(c[0], c[1], c[2]);
  };
  const uint8_t whereOne = white(1) ? 0xFF : 0x00, whereZero = white(0) ? 0xFF : 0x00;
  // The bits past the last pixel of a row stay 0.
  const unsigned tail = bitmap.width % 8;
  const uint8_t lastMask = tail == 0 ? 0xFF : static_cast<uint8_t>(0xFF00u >> tail);
  for (size_t at = 0; at < raster.size(); at += rowBytes) {
    for (size_t i = 0; i < rowBytes; ++i) {
      const uint8_t b = raster[at + i];
      raster[at + i] = static_cast<uint8_t>((b & whereOne) | (~b & whereZero));
    }
    raster[at + rowBytes - 1] &= lastMask;
  }
  return raster;
}

// libHaru stores a 1-bit image CCITT Group 4 encoded, and when one of the allocations of
// that encoding fails it goes on with a null image and crashes (libHaru 2.3.0,
// HPDF_Image_LoadRaw1BitImageFromMem). So the memory the load needs is made sure of first.
// The encoder's own buffers: a 16 KB output buffer, two run arrays of 2 * (width rounded up
// to 32) + 3 entries of 4 bytes each, and one reference line.
uint64_t EncoderBytes(uint32_t width, uint64_t rowBytes) {
  const uint64_t runs = 2 * ((uint64_t{width} + 31) / 32 * 32) + 3;
  return 16 * 1024 + 2 * runs * 4 + rowBytes;
}

// The number of 1 bits of each byte value. A table, since without the POPCNT instruction the
// compiler's popcount is a library call for every byte of every background.
constexpr auto BitsSet = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 1; v < 256; ++v) table[v] = static_cast<uint8_t>(table[v >> 1] + (v & 1));
  return table;
}();

// The encoded image: every changing pixel of a row, and every one of the row above, is coded
// at most once, by a mode code and, in horizontal mode, a run length; neither is longer
// than 26 bits, and each row adds two changing elements at its ends.
uint64_t EncodedBytesBound(const std::vector<uint8_t>& raster, uint64_t rowBytes, uint32_t height) {
  uint64_t changes = 0;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = raster.data() + y * rowBytes;
    unsigned previous = 1;  // a row starts white
    for (uint64_t i = 0; i < rowBytes; ++i) {
      // Bit changes inside the byte and from the last bit of the byte before.
      const unsigned b = row[i];
      const unsigned shifted = (previous << 7) | (b >> 1);
      changes += BitsSet[(b ^ shifted) & 0xFF];
      previous = b & 1;
    }
  }
  return (2 * changes + 4 * uint64_t{height}) * 26 / 8;
}

// Page-sized slack for libHaru's dictionaries and the growth of its stream's chunk list.
constexpr uint64_t HaruSlackBytes = 1 << 20;

// Takes the whole amount at once and gives it back: what a single block of it could have,
// the load's many smaller allocations can then have too. Throws std::bad_alloc when the
// memory is not there, which ends the generation as running out of memory.
// libHaru (2.3 and 2.4) keeps a 1-bit image's CCITT parameters in filterParams and hands them
// to the image's dictionary, which frees them, only when the image is written: a document
// freed without its save (a background or the disk failed) leaked them, some 900 bytes an
// image. So they go into the dictionary now, as the write would put them, and the write,
// finding no filterParams, adds nothing further: the PDF is the same, and HPDF_Free frees
// them on every path.
void HandParametersToTheImage(HPDF_Image image) {
  if (image == nullptr || image->filterParams == nullptr) return;
  HPDF_Array params = HPDF_Array_New(image->mmgr);
  // Short of memory the parameters stay where libHaru left them (and leak as before); the
  // error handler has the failure, so the document is never saved.
  if (params == nullptr || HPDF_Dict_Add(image, "DecodeParms", params) != HPDF_OK) return;
  HPDF_Dict filterParams = image->filterParams;
  image->filterParams = nullptr;
  HPDF_Array_Add(params, filterParams);  // which frees them itself if it fails
}

void EnsureMemoryFor(uint64_t bytes) {
  if (bytes > SIZE_MAX) throw std::bad_alloc();
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  if (!block) throw std::bad_alloc();
}

}  // namespace

std::vector<uint8_t> ThresholdToRaster(const platform::BitmapPixels& bitmap) {
  const uint64_t rowBytes = RowBytes(bitmap.width);
  if (!bitmap.oneBit.empty()) return OneBitToRaster(bitmap);
  std::vector<uint8_t> raster(static_cast<size_t>(rowBytes * bitmap.height), 0);
  const uint8_t* px = bitmap.bgr.data();
  for (uint32_t y = 0; y < bitmap.height; ++y) {
    uint8_t* row = raster.data() + y * rowBytes;
    for (uint32_t x = 0; x < bitmap.width; ++x, px += 3) {
      if (IsWhite(px[0], px[1], px[2])) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  return raster;
}

HPDF_Image LoadBackgroundImage(HPDF_Doc document, std::u16string_view path) {
  const std::optional<platform::BitmapPixels> bitmap = platform::DecodeBitmapFile(path);
  // libHaru cannot take a 1-bit image without rows or columns.
  if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return nullptr;
  if (bitmap->width > INT_MAX || bitmap->height > INT_MAX) return nullptr;
  if (RowBytes(bitmap->width) * bitmap->height > MaxRasterBytes) return nullptr;
  const std::vector<uint8_t> raster = ThresholdToRaster(*bitmap);
  const uint64_t rowBytes = RowBytes(bitmap->width);
  EnsureMemoryFor(EncoderBytes(bitmap->width, rowBytes) +
                  EncodedBytesBound(raster, rowBytes, bitmap->height) + HaruSlackBytes);
  HPDF_Image image = HPDF_LoadRawImageFromMem(document, raster.data(), bitmap->width,
                                              bitmap->height, HPDF_CS_DEVICE_GRAY, 1);
  HandParametersToTheImage(image);
  return image;
}

}  // namespace w2forms::pdf
