// The file header, the bitmap header and the colour table of a BMP file, checked and bounded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/bmp/bit_fields.h"

namespace w2forms::formats::bmp {

// A side longer than this is not form artwork (a 600 dpi copy of the W-2 is about 5100 pixels
// wide), and it keeps every row size far from 32-bit overflow.
constexpr uint32_t MaxSide = 32768;
// Bounds the decoded image at 48 MB (3 bytes a pixel) whatever the file says; an RLE stream of
// a kilobyte can otherwise claim any size. A copy of the W-2 (8.3 x 3.4 in) needs 2.5 million
// pixels at 300 dpi, the resolution it prints at, and 10.2 million at 600 dpi: this is more
// than six times the first and still takes the second.
constexpr uint64_t MaxPixels = uint64_t{1} << 24;

// biCompression values (wingdi.h). BI_JPEG (4) and BI_PNG (5) are not read.
enum class Compression : uint32_t {
  Rgb = 0,
  Rle8 = 1,
  Rle4 = 2,
  BitFields = 3,
  AlphaBitFields = 6,
};

struct Bgr {
  uint8_t blue = 0, green = 0, red = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Everything the pixel decoders need, after every field has been checked against the file.
struct BmpLayout {
  uint32_t width = 0;   // > 0 and <= MaxSide
  uint32_t height = 0;  // > 0 and <= MaxSide, width * height <= MaxPixels
  bool topDown = false;  // rows stored top row first (a negative biHeight)
  uint16_t bitCount = 0;  // 1, 4, 8, 16, 24 or 32
  Compression compression = Compression::Rgb;
  // For 16- and 32-bit pixels: the defaults for BI_RGB, the file's masks for bit fields.
  PixelMasks masks;
  // Every index a 1-, 4- or 8-bit pixel can hold; entries past the file's colour table are
  // black, the colour GDI gives an index the table does not have.
  std::array<Bgr, 256> palette{};
  size_t pixelOffset = 0;  // within the file, past the headers
};

// The layout of a BMP file, or nothing when its headers are malformed, truncated or of a
// kind not read here (an unknown header size, JPEG or PNG contents, an unknown depth).
std::optional<BmpLayout> ReadBmpHeaders(std::span<const uint8_t> file);

}  // namespace w2forms::formats::bmp
