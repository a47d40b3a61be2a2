// BMP decoding: every header kind, depth and compression, both row orders, and files broken
// in one way each.
#include "formats/bmp/bmp_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace w2forms::formats::bmp {
namespace {

// One colour in stored byte order: blue, green, red. Palettes, 24-bit rows and the decoder's
// output use that order, so the members must keep it: Px{10, 20, 30} means blue 10, green 20, red
// 30.
struct Px {
  uint8_t b = 0, g = 0, r = 0;
  friend bool operator==(const Px&, const Px&) = default;
  // GoogleTest prints a failed comparison through this operator. The int conversions matter
  // because a uint8_t would be streamed as a character instead of a number.
  friend std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(b" << int{p.b} << " g" << int{p.g} << " r" << int{p.r} << ")";
  }
};

constexpr Px Black{0, 0, 0};
constexpr Px White{255, 255, 255};

// biCompression values.
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiJpeg = 4, BiPng = 5,
                   BiAlphaBitFields = 6;

// Little-endian, low byte first: 0x7FFF is written as FF 7F. Bits above the lower 16 are dropped
// by the casts, so a caller with a wider value must split it first, as PutU32 does.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 comes out as 44 33 22 11.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Writes a BMP file field by field, so that a test can break exactly one of them.
class BmpBuilder {
 public:
  // Like the other setters it returns the builder itself, so calls chain, and a named builder
  // keeps each setting until it is set again.
  BmpBuilder& Signature(char a, char b) { sig_ = {a, b}; return *this; }
  // Not limited to real header sizes: Build cuts or zero-fills the header to the size given here,
  // which lets a test state 16 or 64.
  BmpBuilder& Header(uint32_t size) { headerSize_ = size; return *this; }
  // Signed so that a test can ask for a negative width. Build writes the 32-bit pattern, or just
  // the low 16 bits into a core header.
  BmpBuilder& Width(int32_t w) { width_ = w; return *this; }
  // A negative height marks the file as stored top row first. The builder does not reorder
  // anything for it; the caller must pass StoredRows in the matching order.
  BmpBuilder& Height(int32_t h) { height_ = h; return *this; }
  BmpBuilder& BitCount(uint16_t bits) { bitCount_ = bits; return *this; }
  BmpBuilder& Compression(uint32_t c) { compression_ = c; return *this; }
  // Inside a 52-byte or longer header, or after a 40-byte one when the compression is
  // BI_BITFIELDS or BI_ALPHABITFIELDS.
  BmpBuilder& Masks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0) {
    // The order red, green, blue, alpha is also the order in which Build writes them.
    masks_ = {red, green, blue, alpha};
    return *this;
  }
  // Written as RGBTRIPLEs after a core header, as RGBQUADs (reserved byte 0x5A) otherwise.
  BmpBuilder& Palette(std::vector<Px> entries) { palette_ = std::move(entries); return *this; }
  // biClrUsed; by default the number of palette entries written.
  BmpBuilder& ClrUsed(uint32_t n) { clrUsed_ = n; return *this; }
  // Rows in stored order, each padded here to a multiple of 4 bytes.
  BmpBuilder& StoredRows(const std::vector<std::vector<uint8_t>>& rows) {
    // A second call replaces the earlier rows instead of adding to them, so one builder can
    // produce several files.
    pixels_.clear();
    for (const auto& row : rows) {
      pixels_.insert(pixels_.end(), row.begin(), row.end());
      // Bytes needed to reach a multiple of 4: a 9-byte row gets 3. The outer % 4 turns the 4 that
      // an already aligned row would get into 0.
      pixels_.resize(pixels_.size() + (4 - row.size() % 4) % 4, 0);
    }
    return *this;
  }
  // Pixel bytes exactly as stored (a run-length stream).
  BmpBuilder& Pixels(std::vector<uint8_t> bytes) { pixels_ = std::move(bytes); return *this; }
  // Changes just the offset stated in the file header. The pixel bytes stay directly behind the
  // palette wherever this points.
  BmpBuilder& PixelOffset(uint32_t offset) { pixelOffset_ = offset; return *this; }
  // The cut is made last, after the sizes and offsets are written, so the file still claims the
  // length it had before.
  BmpBuilder& DropLastBytes(size_t n) { drop_ = n; return *this; }

  // Builds the info header, masks and palette first, because their combined size decides where the
  // pixels start, then puts the 14-byte file header in front. It leaves the builder unchanged, so
  // it can be called again after further setters.
  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> dib;
    PutU32(dib, headerSize_);
    // The core header is 12 bytes: its size, 16-bit width and height, planes and bit count. It has
    // no place for a compression, masks or a colour count, so those settings have no effect here.
    if (headerSize_ == 12) {
      PutU16(dib, static_cast<uint16_t>(width_));
      PutU16(dib, static_cast<uint16_t>(height_));
      PutU16(dib, 1);
      PutU16(dib, bitCount_);
    } else {
      PutU32(dib, static_cast<uint32_t>(width_));
      PutU32(dib, static_cast<uint32_t>(height_));
      PutU16(dib, 1);
      PutU16(dib, bitCount_);
      PutU32(dib, compression_);
      // The image size is the number of pixel bytes held, row padding included, before any are
      // dropped from the end.
      PutU32(dib, static_cast<uint32_t>(pixels_.size()));
      PutU32(dib, 2835);  // 72 dpi
      PutU32(dib, 2835);
      // An explicit ClrUsed wins even when it is 0, so the stated count can disagree with the
      // entries that really follow.
      PutU32(dib, clrUsed_.value_or(static_cast<uint32_t>(palette_.size())));
      PutU32(dib, 0);
      if (headerSize_ >= 52) {
        // All four masks bring the header to 56 bytes. For a 52-byte header the resize below cuts
        // the alpha mask off again.
        for (uint32_t m : masks_) PutU32(dib, m);
      }
      // Brings the header to exactly the size it states, by cutting as well as by filling: the 40
      // bytes written so far shrink to 16 when a test asks for that size.
      dib.resize(headerSize_, 0);  // the colour space fields of V4 and V5 stay zero
      const bool bitFields = compression_ == BiBitFields || compression_ == BiAlphaBitFields;
      // Only a 40-byte header has its masks behind it, 12 bytes of them or 16 with alpha. Longer
      // headers already hold them, and a second copy would push the palette out of place.
      if (headerSize_ == 40 && bitFields) {
        for (int i = 0; i < (compression_ == BiAlphaBitFields ? 4 : 3); ++i) PutU32(dib, masks_[i]);
      }
    }
    for (const Px& p : palette_) {
      dib.push_back(p.b);
      dib.push_back(p.g);
      dib.push_back(p.r);
      // The reserved byte is not zero, so a decoder that took it for a colour, or stepped through
      // the table by three bytes, would give visibly wrong colours.
      if (headerSize_ != 12) dib.push_back(0x5A);
    }
    std::vector<uint8_t> file = {static_cast<uint8_t>(sig_[0]), static_cast<uint8_t>(sig_[1])};
    // The file header is 14 bytes: the signature and three 32-bit fields. For an 8-bit file with a
    // 40-byte header and three palette entries, the pixels start at 14 + 40 + 12 = 66.
    const uint32_t offset = static_cast<uint32_t>(14 + dib.size());
    PutU32(file, static_cast<uint32_t>(offset + pixels_.size()));
    PutU32(file, 0);
    // Written even if it points into the header or past the end, which is what the offset tests
    // need.
    PutU32(file, pixelOffset_.value_or(offset));
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), pixels_.begin(), pixels_.end());
    // Limiting the cut to the file's size keeps the unsigned subtraction from wrapping; dropping
    // more than there is leaves an empty file.
    file.resize(file.size() - std::min(drop_, file.size()));
    return file;
  }

 private:
  std::array<char, 2> sig_ = {'B', 'M'};
  uint32_t headerSize_ = 40;
  // With the defaults the file is a single uncompressed 24-bit pixel, bottom-up, so a test sets
  // only what it is about. The pixel bytes themselves must still be supplied.
  int32_t width_ = 1, height_ = 1;
  uint16_t bitCount_ = 24;
  uint32_t compression_ = BiRgb;
  std::array<uint32_t, 4> masks_ = {0, 0, 0, 0};
  std::vector<Px> palette_;
  // Optional because 0 is a meaningful value of its own, the full table, and must differ from "not
  // set".
  std::optional<uint32_t> clrUsed_;
  std::vector<uint8_t> pixels_;
  std::optional<uint32_t> pixelOffset_;
  size_t drop_ = 0;
};

// Fixes the input to a vector holding the whole file. An empty result means the file was refused.
std::optional<Bitmap> Decode(const std::vector<uint8_t>& file) { return DecodeBmp(file); }

// Turns the packed output bytes into Px values, in the order the decoder gives them, so that a
// mismatch prints as colours.
std::vector<Px> Colours(const Bitmap& bitmap) {
  // The output has no row padding: 3 x 2 pixels take 18 bytes. EXPECT is used because GoogleTest's
  // fatal ASSERT macros work only in functions returning void. The size_t makes the product 64
  // bits wide where size_t is.
  EXPECT_EQ(bitmap.bgr.size(), size_t{bitmap.width} * bitmap.height * 3);
  std::vector<Px> out;
  // Written as i + 2 < size so that an empty buffer ends the loop at once; size() - 2 would wrap
  // around. If the size is wrong, a trailing incomplete pixel is left out.
  for (size_t i = 0; i + 2 < bitmap.bgr.size(); i += 3)
    out.push_back({bitmap.bgr[i], bitmap.bgr[i + 1], bitmap.bgr[i + 2]});
  return out;
}

// Decodes and checks the size and the colours, given top row first.
void ExpectImage(const std::vector<uint8_t>& file, uint32_t width, uint32_t height,
                 const std::vector<Px>& expected) {
  const auto bitmap = Decode(file);
  // Must be an ASSERT, since the lines below dereference the optional. It leaves this helper only;
  // the calling test goes on to its next case.
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->width, width);
  EXPECT_EQ(bitmap->height, height);
  EXPECT_EQ(Colours(*bitmap), expected);
}

// A palette of 2^bits entries whose first entries are given and the rest a dim grey, so a
// core header (which always carries the full table) can share the test images.
std::vector<Px> FullPalette(int bits, std::vector<Px> first) {
  // For 8 bits this gives 256 entries. A longer list would be cut to 2^bits by the same call.
  first.resize(size_t{1} << bits, Px{7, 7, 7});
  return first;
}

// 5 and 6 bits widen to 8 by repeating their high bits.
uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// Repeating the high bits maps both ends exactly: 63 becomes 252 | 3 = 255 and 0 stays 0. In
// between, 32 becomes 128 | 2 = 130.
uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The three channels differ within each colour, so swapped blue and red, or a shift by one byte,
// cannot go unnoticed.
constexpr Px C1{10, 20, 30}, C2{200, 100, 50}, C3{1, 2, 3};

TEST(BmpDecoder, EveryHeaderKindReadsItsPalette) {
  // 3 x 2 pixels at 8 bits, bottom row stored first.
  const std::vector<std::vector<uint8_t>> rows = {{2, 3, 0}, {1, 0, 3}};
  // The second stored row is the top one: indices 1, 0, 3 give White, Black, C2, and then 2, 3, 0
  // give C1, C2, Black.
  const std::vector<Px> expected = {White, Black, C2, C1, C2, Black};
  const struct { const char* name; uint32_t headerSize; } cases[] = {
      {"BITMAPCOREHEADER", 12}, {"BITMAPINFOHEADER", 40}, {"BITMAPV2INFOHEADER", 52},
      {"BITMAPV3INFOHEADER", 56}, {"BITMAPV4HEADER", 108}, {"BITMAPV5HEADER", 124}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = BmpBuilder{}
                          .Header(c.headerSize)
                          .Width(3)
                          .Height(2)
                          .BitCount(8)
                          .Palette(FullPalette(8, {Black, White, C1, C2}))
                          .StoredRows(rows)
                          .Build();
    ExpectImage(file, 3, 2, expected);
  }
}

// Each row is 6 pixel bytes and 2 of padding, so the decoder has to step by the padded length.
// With no palette, the pixels directly follow headers of six different lengths.
TEST(BmpDecoder, EveryHeaderKindReads24BitPixels) {
  const std::vector<Px> expected = {C1, C2, C3, White};
  for (uint32_t headerSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(headerSize);
    const auto file = BmpBuilder{}
                          .Header(headerSize)
                          .Width(2)
                          .Height(2)
                          .BitCount(24)
                          .StoredRows({{1, 2, 3, 255, 255, 255}, {10, 20, 30, 200, 100, 50}})
                          .Build();
    ExpectImage(file, 2, 2, expected);
  }
}

TEST(BmpDecoder, EachDepthResolvesToColours) {
  std::vector<Px> palette16;
  // Entry i is {i, 10 * i, 99}, at most 150 in green, so the sixteen colours all differ and a
  // wrong index shows up as a wrong colour.
  for (uint8_t i = 0; i < 16; ++i) palette16.push_back({i, static_cast<uint8_t>(i * 10), 99});
  // The leftmost pixel sits in the highest bits. At 1 bit, 0xA0 0xFF reads 1010 0000 11, which is
  // Black, White, Black, five White, two Black. At 4 bits, 0x01 0x23 0x4F reads 0, 1, 2, 3, 4, and
  // the final F is an unused half byte at width 5.
  const struct {
    const char* name;
    uint16_t bits;
    int32_t width;
    std::vector<Px> palette;
    std::vector<std::vector<uint8_t>> rows;  // bottom row first
    std::vector<Px> expected;                // top row first
  } cases[] = {
      // Index 0 white and 1 black: the colour decides, not the index. Width 10 leaves 6
      // unused bits in each row's second byte, set here to show they are not read.
      {"1 bit, inverted palette, width 10", 1, 10, {White, Black},
       {{0x00, 0x7F}, {0xA0, 0xFF}},
       {Black, White, Black, White, White, White, White, White, Black, Black,
        White, White, White, White, White, White, White, White, White, Black}},
      {"4 bits, width 5", 4, 5, palette16,
       {{0xFE, 0xDC, 0xBF}, {0x01, 0x23, 0x4F}},
       {palette16[0], palette16[1], palette16[2], palette16[3], palette16[4],
        palette16[15], palette16[14], palette16[13], palette16[12], palette16[11]}},
      {"8 bits, width 3", 8, 3, {C1, C2, C3}, {{0, 0, 1}, {2, 1, 0}},
       {C3, C2, C1, C1, C1, C2}},
      {"24 bits, width 3", 24, 3, {},
       {{0, 0, 0, 128, 128, 128, 129, 129, 129}, {10, 20, 30, 200, 100, 50, 1, 2, 3}},
       {C1, C2, C3, Black, Px{128, 128, 128}, Px{129, 129, 129}}},
      // The fourth byte (alpha or nothing) is dropped: alpha 0 does not lighten a pixel.
      {"32 bits, alpha dropped", 32, 2, {},
       {{0, 0, 0, 0, 255, 255, 255, 0}, {10, 20, 30, 255, 200, 100, 50, 77}},
       {C1, C2, Black, White}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = BmpBuilder{}
                          .Width(c.width)
                          .Height(2)
                          .BitCount(c.bits)
                          .Palette(c.palette)
                          .StoredRows(c.rows)
                          .Build();
    ExpectImage(file, static_cast<uint32_t>(c.width), 2, c.expected);
  }
}

// Every 16-bit value once, top-down so pixel v is the v-th pixel: the whole domain of both
// layouts checked against the widening rule.
TEST(BmpDecoder, SixteenBitPixelsWidenAcrossTheWholeDomain) {
  // 65536 pixels make 256 x 256. A row is then 512 bytes, already a multiple of 4, so the values
  // can go in as one block without padding.
  std::vector<uint8_t> stored;
  for (uint32_t v = 0; v < 65536; ++v) PutU16(stored, v);
  std::vector<Px> expected555, expected565;
  for (uint32_t v = 0; v < 65536; ++v) {
    // Blue is in the lowest five bits, then green, then red. The & 31 on red is what discards bit
    // 15.
    expected555.push_back({Widen5(v & 31), Widen5((v >> 5) & 31), Widen5((v >> 10) & 31)});
    // Green has six bits here and moves red up to bit 11. Red needs no mask, because v stays below
    // 65536.
    expected565.push_back({Widen5(v & 31), Widen6((v >> 5) & 63), Widen5(v >> 11)});
  }
  {
    SCOPED_TRACE("BI_RGB is 555, the top bit unused");
    const auto file = BmpBuilder{}.Width(256).Height(-256).BitCount(16).Pixels(stored).Build();
    ExpectImage(file, 256, 256, expected555);
  }
  {
    SCOPED_TRACE("565 through bit fields");
    const auto file = BmpBuilder{}
                          .Width(256)
                          .Height(-256)
                          .BitCount(16)
                          .Compression(BiBitFields)
                          .Masks(0xF800, 0x07E0, 0x001F)
                          .Pixels(stored)
                          .Build();
    ExpectImage(file, 256, 256, expected565);
  }
}

TEST(BmpDecoder, SixteenBitSpotValues) {
  // The expected values are written out instead of computed with Widen5 and Widen6, so a mistake
  // in those helpers would show here. In 555, 0x4000 is red 16, and 128 | 4 = 132. In 565, 0x0400
  // is green 32, and 128 | 2 = 130.
  const struct { const char* name; bool rgb565; uint16_t pixel; Px expected; } cases[] = {
      {"555 white", false, 0x7FFF, White},
      {"555 top bit ignored", false, 0x8000, Black},
      {"555 one step of each", false, 0x0421, Px{8, 8, 8}},
      {"555 red 16", false, 0x4000, Px{0, 0, 132}},
      {"565 white", true, 0xFFFF, White},
      {"565 full green", true, 0x07E0, Px{0, 255, 0}},
      {"565 one step of green", true, 0x0020, Px{0, 4, 0}},
      {"565 green 32", true, 0x0400, Px{0, 130, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmpBuilder b;
    b.Width(1).Height(1).BitCount(16).StoredRows(
        {{static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8)}});
    // Without this the compression stays BI_RGB, which the decoder reads as 555.
    if (c.rgb565) b.Compression(BiBitFields).Masks(0xF800, 0x07E0, 0x001F);
    ExpectImage(b.Build(), 1, 1, {c.expected});
  }
}

// With a 40-byte header the masks lie behind it, and with the longer ones inside it. The same
// pixel must decode alike in both cases.
TEST(BmpDecoder, BitFieldMasksFromEveryPlace) {
  // One 565 pixel of red 31, green 32, blue 1.
  const std::vector<uint8_t> pixel = {0x01, 0xFC};
  // The bytes 01 FC are the value 0xFC01, and the widened colour is blue 8, green 130, red 255.
  const Px expected{Widen5(1), Widen6(32), 255};
  for (uint32_t headerSize : {40u, 52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(headerSize);
    const auto file = BmpBuilder{}
                          .Header(headerSize)
                          .BitCount(16)
                          .Compression(BiBitFields)
                          .Masks(0xF800, 0x07E0, 0x001F)
                          .StoredRows({pixel})
                          .Build();
    ExpectImage(file, 1, 1, {expected});
  }
  {
    // Writers fill the masks of a V4 or V5 header even for BI_RGB; they do not apply.
    SCOPED_TRACE("V5 header, BI_RGB with 565 masks present");
    const auto file = BmpBuilder{}
                          .Header(124)
                          .BitCount(16)
                          .Masks(0xF800, 0x07E0, 0x001F)
                          .StoredRows({pixel})
                          .Build();
    // Read as 555, the same 0xFC01 has blue 1, green 0 and red 31, so green separates the two
    // readings: 0 here against 130 with the masks applied.
    ExpectImage(file, 1, 1, {Px{Widen5(1), Widen5(0), Widen5(31)}});
  }
}

TEST(BmpDecoder, ThirtyTwoBitMasksOfAnyWidth) {
  // In the 10-bit case green is 0x200, whose top eight bits are 0x80, and blue is 3, which
  // disappears when its low two bits are dropped. In the first case the pixel's lowest byte, 0x44,
  // belongs to no mask and must not appear in the result.
  const struct {
    const char* name;
    uint32_t compression;
    uint32_t red, green, blue;
    uint32_t pixel;
    Px expected;
  } cases[] = {
      {"red in the top byte", BiBitFields, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x11223344,
       Px{0x33, 0x22, 0x11}},
      {"10 bits keep their top 8", BiBitFields, 0x3FF00000, 0x000FFC00, 0x000003FF,
       (0x3FFu << 20) | (0x200u << 10) | 0x003u, Px{0x00, 0x80, 0xFF}},
      // 3 bits 101 -> 10110110, 2 bits 10 -> 10101010, 1 bit 1 -> 11111111.
      {"narrow channels repeat their bits", BiBitFields, 0x7, 0x18, 0x20,
       0x5 | (0x2 << 3) | (1 << 5),
       Px{0xFF, 0xAA, 0xB6}},
      {"a channel without a mask is 0", BiBitFields, 0x00FF0000, 0, 0x000000FF, 0x00FFFFFF,
       Px{0xFF, 0x00, 0xFF}},
      {"BI_ALPHABITFIELDS drops alpha", BiAlphaBitFields, 0x00FF0000, 0x0000FF00, 0x000000FF,
       0x00102030, Px{0x30, 0x20, 0x10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> row;
    PutU32(row, c.pixel);
    // The header is 40 bytes long, so the alpha mask is written only in the BI_ALPHABITFIELDS
    // case. That keeps it from overlapping the red mask of the first case.
    const auto file = BmpBuilder{}
                          .BitCount(32)
                          .Compression(c.compression)
                          .Masks(c.red, c.green, c.blue, 0xFF000000)
                          .StoredRows({row})
                          .Build();
    ExpectImage(file, 1, 1, {c.expected});
  }
}

TEST(BmpDecoder, TopDownAndBottomUpGiveTheSameImage) {
  const struct {
    const char* name;
    uint16_t bits;
    std::vector<Px> palette;
    std::vector<std::vector<uint8_t>> topRowFirst;
    std::vector<Px> expected;
  } cases[] = {
      {"24 bits", 24, {}, {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}}, {C1, C2, C3}},
      {"1 bit", 1, {C1, C2}, {{0x80}, {0x00}, {0x80}}, {C2, C1, C2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reversing the stored rows and flipping the sign of the height cancel out, so both files
    // describe the same picture and share one expected result.
    auto bottomFirst = c.topRowFirst;
    std::reverse(bottomFirst.begin(), bottomFirst.end());
    BmpBuilder b;
    b.Width(1).BitCount(c.bits).Palette(c.palette);
    // The same builder serves both files, so Height and StoredRows must be set together each time;
    // everything else carries over.
    ExpectImage(b.Height(-3).StoredRows(c.topRowFirst).Build(), 1, 3, c.expected);
    ExpectImage(b.Height(3).StoredRows(bottomFirst).Build(), 1, 3, c.expected);
  }
}

// ReadOneBitBmp hands over a 1-bit file's rows as stored, top row first whichever order the
// file keeps, with entries 0 and 1 of its palette; every other kind of file is left to
// DecodeBmp.
TEST(BmpDecoder, OneBitFilesReadAsStoredBits) {
  const std::vector<std::vector<uint8_t>> topRowFirst = {{0xA5, 0x7F}, {0x00, 0xC0}};
  auto bottomFirst = topRowFirst;
  std::reverse(bottomFirst.begin(), bottomFirst.end());
  BmpBuilder b;
  b.Width(10).BitCount(1).Palette({C1, C2});
  // The two files are built from left to right, each as its own vector, so changing the builder
  // for the second does not touch the first. Afterwards the builder holds the bottom-up version,
  // which the checks after the loop start from.
  for (const auto& file : {b.Height(-2).StoredRows(topRowFirst).Build(),
                           b.Height(2).StoredRows(bottomFirst).Build()}) {
    const auto oneBit = ReadOneBitBmp(file);
    ASSERT_TRUE(oneBit.has_value());
    EXPECT_EQ(oneBit->width, 10u);
    EXPECT_EQ(oneBit->height, 2u);
    // Each row is 2 bytes, (10 + 7) / 8, without the 2 padding bytes the file stores. The unused
    // low bits of a row's last byte come through unchanged: 0x7F stays 0x7F.
    EXPECT_EQ(oneBit->bits, (std::vector<uint8_t>{0xA5, 0x7F, 0x00, 0xC0}));
    EXPECT_EQ(oneBit->palette[0], (std::array<uint8_t, 3>{C1.b, C1.g, C1.r}));
    EXPECT_EQ(oneBit->palette[1], (std::array<uint8_t, 3>{C2.b, C2.g, C2.r}));
  }
  // A colour table of one entry: index 1 is black, as DecodeBmp colours it.
  const auto shortTable = ReadOneBitBmp(b.Palette({White}).ClrUsed(1).Build());
  ASSERT_TRUE(shortTable.has_value());
  // The table holds just entry 0, so the second entry is filled in and not read from the pixel
  // bytes that follow the table.
  EXPECT_EQ(shortTable->palette[1], (std::array<uint8_t, 3>{0, 0, 0}));

  EXPECT_FALSE(ReadOneBitBmp(BmpBuilder{}.Width(1).Height(1).BitCount(8).Palette({C1})
                                 .StoredRows({{0}}).Build()));
  EXPECT_FALSE(ReadOneBitBmp(BmpBuilder{}.Width(1).Height(1).BitCount(24)
                                 .StoredRows({{1, 2, 3}}).Build()));
  // The palette and count must be set again, since the builder still has the one-entry table. The
  // dropped byte is only padding of the last stored row, yet a file without it is refused.
  EXPECT_FALSE(ReadOneBitBmp(b.Palette({C1, C2}).ClrUsed(2).DropLastBytes(1).Build()));
}

TEST(BmpDecoder, PaletteSizeFromClrUsed) {
  {
    // Two entries for an 8-bit image: an index past them is black.
    SCOPED_TRACE("index beyond the palette");
    // ClrUsed is not set, so the file states the two entries it holds. Index 1 is C2, while 2 and
    // 255 lie past the table.
    const auto file = BmpBuilder{}
                          .Width(3)
                          .BitCount(8)
                          .Palette({C1, C2})
                          .StoredRows({{1, 2, 255}})
                          .Build();
    ExpectImage(file, 3, 1, {C2, Black, Black});
  }
  {
    SCOPED_TRACE("biClrUsed 0 means all 16");
    // 0x1F holds index 1 and then index 15. The second reaches the grey filler at the end of the
    // table, which is read only if 0 is taken as sixteen entries.
    const auto file = BmpBuilder{}
                          .Width(2)
                          .BitCount(4)
                          .Palette(FullPalette(4, {C1, C2}))
                          .ClrUsed(0)
                          .StoredRows({{0x1F}})
                          .Build();
    ExpectImage(file, 2, 1, {C2, Px{7, 7, 7}});
  }
  {
    // More entries than a 1-bit pixel can reach: only the two reachable ones are read, so
    // the file need not hold the rest.
    SCOPED_TRACE("biClrUsed above 2^bits");
    // The stated pixel offset still follows the two entries written, at 14 + 40 + 8 = 62. 0x40
    // starts with bits 0 and 1, so the pixels are C1 and C3.
    const auto file = BmpBuilder{}
                          .Width(2)
                          .BitCount(1)
                          .Palette({C1, C3})
                          .ClrUsed(100000)
                          .StoredRows({{0x40}})
                          .Build();
    ExpectImage(file, 2, 1, {C1, C3});
  }
}

// Palette for the run-length images: entry 0 is not black, so skipped pixels show.
const std::vector<Px> RlePalette = {Px{9, 9, 9}, C1, C2, C3, Px{40, 0, 0}, Px{50, 0, 0},
                                    Px{60, 0, 0}, Px{70, 0, 0}, Px{80, 0, 0}};

TEST(BmpDecoder, Rle8RunsLiteralsDeltaAndLineEnds) {
  // The first two commands fill the bottom row's six pixels. Filling a row does not move up by
  // itself: the end of line does, to x 0 of the middle row, and the delta then leads to x 2 of the
  // top row. If a full row also advanced, the delta would go past the top.
  const std::vector<uint8_t> stream = {
      3, 1,              // bottom row: three of index 1
      0, 3, 2, 3, 2, 0,  // three literal pixels, padded to a 16-bit boundary
      0, 0,              // end of line
      0, 2, 2, 1,        // delta: 2 right, 1 up; the middle row is skipped entirely
      2, 3,              // top row, x 2 and 3
      0, 1};             // end of bitmap: the rest of the top row is skipped
  const auto file = BmpBuilder{}
                        .Width(6)
                        .Height(3)
                        .BitCount(8)
                        .Compression(BiRle8)
                        .Palette(RlePalette)
                        .Pixels(stream)
                        .Build();
  // Skipped pixels take palette entry 0.
  const Px s = RlePalette[0];
  ExpectImage(file, 6, 3, {s, s, C3, C3, s, s,  //
                           s, s, s, s, s, s,    //
                           C1, C1, C1, C2, C3, C2});
}

TEST(BmpDecoder, Rle4RunsAlternateNibbles) {
  // A run alternates the two halves of its byte, high half first, so 4, 0x81 gives 8, 1, 8, 1. A
  // literal of n pixels takes (n + 1) / 2 bytes, rounded up to an even count: five pixels take 3
  // and one padding byte, three take exactly 2. Both rows come to 7 pixels.
  const std::vector<uint8_t> stream = {
      2, 0x12,                    // bottom row: 1 2
      0, 5, 0x34, 0x56, 0x70, 0,  // five literal pixels in three bytes, padded
      0, 0,                       // end of line
      0, 3, 0x56, 0x70,           // three literal pixels in two bytes, no padding needed
      4, 0x81,                    // 8 1 8 1
      0, 1};
  const auto file = BmpBuilder{}
                        .Width(7)
                        .Height(2)
                        .BitCount(4)
                        .Compression(BiRle4)
                        .Palette(RlePalette)
                        .Pixels(stream)
                        .Build();
  const auto& p = RlePalette;
  ExpectImage(file, 7, 2, {p[5], p[6], p[7], p[8], p[1], p[8], p[1],  //
                           p[1], p[2], p[3], p[4], p[5], p[6], p[7]});
}

// The two bytes of the end marker are a complete stream, however few pixels were set. An
// uncompressed image of this size would need 8 bytes.
TEST(BmpDecoder, RleEndOfBitmapAtOnceLeavesPaletteEntryZero) {
  const auto file = BmpBuilder{}
                        .Width(2)
                        .Height(2)
                        .BitCount(8)
                        .Compression(BiRle8)
                        .Palette(RlePalette)
                        .Pixels({0, 1})
                        .Build();
  ExpectImage(file, 2, 2, std::vector<Px>(4, RlePalette[0]));
}

// Returned by value, so each case alters its own copy. The rows are 4 bytes and need no padding,
// so dropping one byte removes a real pixel. The whole file is 14 + 40 + 12 + 8 = 74 bytes.
BmpBuilder Valid8Bit() {
  return BmpBuilder{}.Width(4).Height(2).BitCount(8).Palette({C1, C2, C3}).StoredRows(
      {{0, 1, 2, 0}, {2, 1, 0, 1}});
}
// Two pixels fill a 4-byte row exactly. The compression is BI_RGB until a test sets it together
// with masks.
BmpBuilder Valid16Bit() {
  return BmpBuilder{}.Width(2).Height(1).BitCount(16).StoredRows({{1, 2, 3, 4}});
}
// The image is 4 x 2, so a run of 4 just fits a row and a run of 5 does not. The stream must bring
// its own end marker.
BmpBuilder ValidRle8(std::vector<uint8_t> stream) {
  return BmpBuilder{}.Width(4).Height(2).BitCount(8).Compression(BiRle8).Palette(
      {C1, C2}).Pixels(std::move(stream));
}
// The width is odd: three pixels take two bytes, and the last half byte is unused. A run or
// literal of 4 is already too long.
BmpBuilder ValidRle4(std::vector<uint8_t> stream) {
  return BmpBuilder{}.Width(3).Height(2).BitCount(4).Compression(BiRle4).Palette(
      {C1, C2}).Pixels(std::move(stream));
}

// A refusal in the fault table says something about the fault only if the file decodes without it,
// which is checked here.
TEST(BmpDecoder, TheBaseFilesOfTheFaultTableDecode) {
  EXPECT_TRUE(Decode(Valid8Bit().Build()));
  EXPECT_TRUE(Decode(Valid16Bit().Compression(BiBitFields).Masks(0xF800, 0x07E0, 0x1F).Build()));
  EXPECT_TRUE(Decode(ValidRle8({4, 1, 0, 0, 4, 0, 0, 1}).Build()));
  EXPECT_TRUE(Decode(ValidRle4({3, 0x11, 0, 1}).Build()));
}

TEST(BmpDecoder, RefusesFilesWithOneFault) {
  // Some cases depend on sizes. 256 entries need 1024 bytes in a 74-byte file. With a core header
  // the table is always 256 entries of 3 bytes, 768 in all, against a file of 43. Dropping 10
  // bytes from the 70-byte bit field file leaves 6 of the 12 mask bytes. In the streams, two ends
  // of line lead past the top of a two-row image, and 1 pixel plus a delta of 4 reaches x 5 in a
  // row of 4.
  const struct { const char* name; std::vector<uint8_t> file; } cases[] = {
      {"signature BA", Valid8Bit().Signature('B', 'A').Build()},
      {"unknown header size 64", Valid8Bit().Header(64).Build()},
      {"header size 16", Valid8Bit().Header(16).Build()},
      {"width 0", Valid8Bit().Width(0).Build()},
      {"negative width", Valid8Bit().Width(-4).Build()},
      {"height 0", Valid8Bit().Height(0).Build()},
      {"height INT32_MIN", Valid8Bit().Height(INT32_MIN).Build()},
      {"core header width 0", BmpBuilder{}.Header(12).Width(0).StoredRows({{1, 2, 3}}).Build()},
      {"bit count 0", Valid8Bit().BitCount(0).Build()},
      {"bit count 2", Valid8Bit().BitCount(2).Build()},
      {"bit count 64", Valid8Bit().BitCount(64).Build()},
      {"core header at 16 bits", Valid16Bit().Header(12).Build()},
      {"core header at 32 bits",
       Valid16Bit().Header(12).BitCount(32).StoredRows({{1, 2, 3, 4, 5, 6, 7, 8}}).Build()},
      {"BI_JPEG", Valid8Bit().Compression(BiJpeg).Build()},
      {"BI_PNG", Valid8Bit().Compression(BiPng).Build()},
      {"compression 7", Valid8Bit().Compression(7).Build()},
      {"RLE4 on an 8-bit image", Valid8Bit().Compression(BiRle4).Build()},
      {"RLE8 on a 4-bit image", ValidRle4({0, 1}).Compression(BiRle8).Build()},
      {"bit fields on an 8-bit image",
       Valid8Bit().Compression(BiBitFields).Masks(0xE0, 0x1C, 3).Build()},
      {"bit fields on a 24-bit image",
       BmpBuilder{}
           .Compression(BiBitFields)
           .Masks(0xFF0000, 0xFF00, 0xFF)
           .StoredRows({{1, 2, 3}})
           .Build()},
      {"RLE stored top-down", ValidRle8({0, 1}).Height(-2).Build()},
      {"palette past the end", Valid8Bit().ClrUsed(256).Build()},
      {"core palette past the end", Valid8Bit().Header(12).Build()},
      {"pixels start past the end", Valid8Bit().PixelOffset(4096).Build()},
      {"pixels start inside the header", Valid8Bit().PixelOffset(20).Build()},
      {"pixel array one byte short", Valid8Bit().DropLastBytes(1).Build()},
      {"mask with a gap",
       Valid16Bit().Compression(BiBitFields).Masks(0xF00F, 0x0F00, 0x00F0).Build()},
      {"mask past 16 bits",
       Valid16Bit().Compression(BiBitFields).Masks(0x1F0000, 0x07E0, 0x1F).Build()},
      {"all masks zero", Valid16Bit().Compression(BiBitFields).Masks(0, 0, 0).Build()},
      {"masks missing after the header",
       Valid16Bit().Compression(BiBitFields).Masks(0xF800, 0x07E0, 0x1F).DropLastBytes(10).Build()},
      {"RLE8 run past the row", ValidRle8({5, 1, 0, 1}).Build()},
      {"RLE8 run past the row after pixels", ValidRle8({3, 1, 2, 1, 0, 1}).Build()},
      {"RLE8 literal past the row", ValidRle8({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}).Build()},
      {"RLE8 pixels above the top row", ValidRle8({0, 0, 0, 0, 1, 1, 0, 1}).Build()},
      {"RLE8 end of line above the top row", ValidRle8({0, 0, 0, 0, 0, 0, 0, 1}).Build()},
      {"RLE8 delta past the right edge", ValidRle8({1, 1, 0, 2, 4, 0, 0, 1}).Build()},
      {"RLE8 delta past the top row", ValidRle8({0, 2, 0, 2, 0, 1}).Build()},
      {"RLE8 delta cut short", ValidRle8({0, 2, 1}).Build()},
      {"RLE8 stream ends without end of bitmap", ValidRle8({4, 1, 0, 0, 4, 0, 0, 0}).Build()},
      {"RLE8 empty stream", ValidRle8({}).Build()},
      {"RLE8 literal cut short", ValidRle8({0, 4, 1, 1}).Build()},
      {"RLE4 run past the row", ValidRle4({4, 0x11, 0, 1}).Build()},
      {"RLE4 literal past the row", ValidRle4({0, 4, 0x11, 0x11, 0, 1}).Build()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This checks only that the file is refused, not for which reason, so a new case should differ
    // from a decodable file in a single point. EXPECT lets the remaining cases run after a
    // failure.
    EXPECT_FALSE(Decode(c.file).has_value());
  }
}

TEST(BmpDecoder, SideAndPixelCountAreCapped) {
  // 1-bit rows with all their bytes present, so only the size decides.
  const auto wide = [](int32_t width) {
    // Rounded up to whole bytes: 32768 pixels take 4096 bytes, and 32769 take 4097, which
    // StoredRows pads to 4100.
    const std::vector<uint8_t> row((static_cast<size_t>(width) + 7) / 8, 0);
    return BmpBuilder{}
        .Width(width)
        .Height(1)
        .BitCount(1)
        .Palette({C1, C2})
        .StoredRows({row})
        .Build();
  };
  // 32768 is the largest side accepted; one pixel more is refused although its data is present.
  const auto wideOk = Decode(wide(32768));
  ASSERT_TRUE(wideOk);
  EXPECT_EQ(wideOk->width, 32768u);
  EXPECT_FALSE(Decode(wide(32769)));

  // Expects a negative height, because the number of rows is its negation. Each row is one byte,
  // padded to 4.
  const auto tall = [](int32_t height) {
    return BmpBuilder{}
        .Width(1)
        .Height(height)
        .BitCount(1)
        .Palette({C1, C2})
        .StoredRows(std::vector<std::vector<uint8_t>>(static_cast<size_t>(-height), {0}))
        .Build();
  };
  // The limit applies to the height without its sign, so a top-down file is held to the same 32768
  // rows.
  EXPECT_TRUE(Decode(tall(-32768)));
  EXPECT_FALSE(Decode(tall(-32769)));

  // Run-length data of four bytes can claim any size; past 2^24 pixels (more than six times a
  // copy at 300 dpi) it is refused before anything is allocated.
  EXPECT_FALSE(Decode(ValidRle8({0, 1}).Width(32768).Height(513).Build()));
  // 4097 x 4096 is 16,781,312, just 4096 more than 2^24, and both sides are well below 32768, so
  // it is the pixel count that refuses it.
  EXPECT_FALSE(Decode(ValidRle8({0, 1}).Width(4097).Height(4096).Build()));
  // A copy at 600 dpi (8.3 x 3.4 in) still decodes.
  const auto copyAt600 = Decode(ValidRle8({0, 1}).Width(4980).Height(2040).Build());
  // 4980 x 2040 is 10,159,200 pixels, below the 16,777,216 allowed.
  ASSERT_TRUE(copyAt600);
  EXPECT_EQ(copyAt600->width, 4980u);
}

// Every prefix of small valid files, each in a buffer of exactly its size so that the
// address sanitizer sees any read past the end.
TEST(BmpDecoder, EveryTruncationIsRefused) {
  // Each file ends with something the decoder requires, so that even the longest prefix is
  // refused: the last row's full 4-byte multiple, padding included, or the 0, 1 that closes a
  // run-length stream. Bytes added behind that point could make a prefix decodable.
  const struct { const char* name; std::vector<uint8_t> file; } cases[] = {
      {"core, 1 bit",
       BmpBuilder{}
           .Header(12)
           .Width(9)
           .Height(2)
           .BitCount(1)
           .Palette({C1, C2})
           .StoredRows({{0xFF, 0x80}, {0x00, 0x00}})
           .Build()},
      {"info, 8 bits", Valid8Bit().Build()},
      {"info, 24 bits",
       BmpBuilder{}
           .Width(3)
           .Height(-2)
           .StoredRows({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}})
           .Build()},
      {"info and masks, 32 bits",
       BmpBuilder{}
           .BitCount(32)
           .Compression(BiBitFields)
           .Masks(0xFF0000, 0xFF00, 0xFF)
           .StoredRows({{1, 2, 3, 4}})
           .Build()},
      {"V5, 16 bits",
       Valid16Bit().Header(124).Compression(BiBitFields).Masks(0xF800, 0x07E0, 0x1F).Build()},
      {"RLE8", ValidRle8({2, 1, 0, 2, 1, 0, 0, 0, 0, 4, 1, 2, 1, 2, 0, 1}).Build()},
      {"RLE4", ValidRle4({0, 3, 0x12, 0x10, 0, 0, 2, 0x11, 0, 1}).Build()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test if the complete file does not decode, because its prefixes would then be
    // refused for some other reason and prove nothing.
    ASSERT_TRUE(Decode(c.file).has_value());
    // Starts with the empty file and stops one byte short of the complete one.
    for (size_t n = 0; n < c.file.size(); ++n) {
      SCOPED_TRACE(n);
      // A new vector is built from the range instead of shortening a copy with resize, which would
      // keep the larger allocation and hide a read past the end.
      const std::vector<uint8_t> prefix(c.file.begin(), c.file.begin() + static_cast<ptrdiff_t>(n));
      EXPECT_FALSE(Decode(prefix).has_value());
    }
  }
}

}  // namespace
}  // namespace w2forms::formats::bmp
