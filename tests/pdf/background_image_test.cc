#include "pdf/background_image.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap_file.h"
#include "platform/imaging_session.h"
#include "support/test_support.h"

namespace w2forms::pdf {
namespace {

platform::BitmapPixels Gray(uint32_t w, uint32_t h, uint8_t level) {
  return platform::BitmapPixels{w, h, std::vector<uint8_t>(size_t{w} * h * 3, level), {}, {}};
}

TEST(ThresholdToRaster, RowsPadToWholeBytesWithZeroBits) {
  const auto raster = ThresholdToRaster(Gray(10, 2, 255));
  ASSERT_EQ(raster.size(), 4u);  // two bytes a row
  EXPECT_EQ(raster[0], 0xFF);
  EXPECT_EQ(raster[1], 0xC0);  // the last six bits of each row stay 0
  EXPECT_EQ(raster[3], 0xC0);
}

TEST(ThresholdToRaster, AverageAbove128IsWhite) {
  const struct {
    uint8_t b, g, r;
    bool white;
  } cases[] = {{128, 128, 128, false}, {129, 129, 129, true}, {200, 100, 85, false},
               {200, 100, 87, true}, {0, 0, 0, false}, {255, 255, 255, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.b) << "," << int(c.g) << "," << int(c.r));
    const platform::BitmapPixels one{1, 1, {c.b, c.g, c.r}, {}, {}};
    EXPECT_EQ(ThresholdToRaster(one)[0], c.white ? 0x80 : 0x00);
  }
}

// A 1-bit bitmap handed over as stored bits gives the raster that its pixels' colours give,
// for each way the palette can colour its two entries, at widths that end a row anywhere in a
// byte, whatever the unused bits past a row's end hold.
TEST(ThresholdToRaster, OneBitBitsGiveTheRasterOfTheirColours) {
  using Colour = std::array<uint8_t, 3>;
  const Colour black{0, 0, 0}, white{255, 255, 255}, dark{128, 128, 128}, light{200, 100, 87};
  const std::array<Colour, 2> palettes[] = {{black, white}, {white, black}, {light, white},
                                            {dark, black}, {light, dark}};
  uint32_t seed = 12345;
  for (const auto& palette : palettes) {
    for (uint32_t width = 1; width <= 17; ++width) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", entry 0 "
                                      << int(palette[0][0]));
      const uint32_t height = 3, rowBytes = (width + 7) / 8;
      platform::BitmapPixels bits{width, height, {}, {}, palette};
      platform::BitmapPixels colours{width, height, {}, {}, {}};
      for (uint32_t i = 0; i < rowBytes * height; ++i) {
        seed = seed * 1103515245 + 12345;
        bits.oneBit.push_back(static_cast<uint8_t>(seed >> 16));
      }
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          const bool one = (bits.oneBit[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
          const Colour& c = palette[one ? 1 : 0];
          colours.bgr.insert(colours.bgr.end(), c.begin(), c.end());
        }
      }
      EXPECT_EQ(ThresholdToRaster(bits), ThresholdToRaster(colours));
    }
  }
}

// The file a one-page document saves with the background at path drawn on it. libHaru
// writes no date or identifier, so two documents of the same objects save the same bytes.
std::string SavedWithBackground(const std::filesystem::path& path, const w2test::TempDir& dir) {
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  HPDF_Page page = HPDF_AddPage(doc);
  std::string saved;
  if (HPDF_Image image = LoadBackgroundImage(doc, path.u16string())) {
    HPDF_Page_DrawImage(page, image, 0, 0, 100, 40);
    const std::filesystem::path out = dir / "out.pdf";
    EXPECT_EQ(HPDF_SaveToFile(doc, out.string().c_str()), HPDF_OK);
    saved = w2test::ReadFile(out);
  } else {
    ADD_FAILURE() << "the background did not load";
  }
  HPDF_Free(doc);
  return saved;
}

// The same document with the background loaded by libHaru itself, as it loads any 1-bit raster.
std::string SavedByHaru(const std::filesystem::path& path, const w2test::TempDir& dir) {
  const std::optional<platform::BitmapPixels> bitmap = platform::DecodeBitmapFile(path.u16string());
  if (!bitmap) {
    ADD_FAILURE() << "the bitmap did not decode";
    return {};
  }
  const std::vector<uint8_t> raster = ThresholdToRaster(*bitmap);
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  HPDF_Page page = HPDF_AddPage(doc);
  HPDF_Image image = HPDF_LoadRawImageFromMem(doc, raster.data(), bitmap->width, bitmap->height,
                                              HPDF_CS_DEVICE_GRAY, 1);
  EXPECT_NE(image, nullptr);
  HPDF_Page_DrawImage(page, image, 0, 0, 100, 40);
  const std::filesystem::path out = dir / "haru.pdf";
  EXPECT_EQ(HPDF_SaveToFile(doc, out.string().c_str()), HPDF_OK);
  HPDF_Free(doc);
  return w2test::ReadFile(out);
}

// The bytes of the image's stream in a saved document, or nothing.
std::string ImageStream(const std::string& pdf) {
  const size_t image = pdf.find("/Subtype /Image");
  const size_t start = pdf.find("stream\r\n", image);
  const size_t end = pdf.find("\nendstream", start);
  if (image == std::string::npos || start == std::string::npos || end == std::string::npos) return {};
  return pdf.substr(start + 8, end - start - 8);
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(LoadBackgroundImage, EncodesEachVersionOfAFileOnceAndCopiesItAfterwards) {
  platform::ImagingSession imaging;
  ASSERT_TRUE(imaging.ok());
  w2test::TempDir dir;
  const std::filesystem::path bmp = dir / "W2-CopyB.bmp";
  const auto stripes = [](int x, int) { return x % 7 < 3 ? 0x000000u : 0xFFFFFFu; };
  const auto checks = [](int x, int y) { return (x / 3 + y / 3) % 2 ? 0x000000u : 0xFFFFFFu; };
  const std::string first = w2test::MakeBmp24(61, 23, stripes);
  const std::string second = w2test::MakeBmp24(61, 23, checks);
  ASSERT_EQ(first.size(), second.size());

  ForgetEncodedBackgrounds();
  Write(bmp, first);
  const std::string encoded = SavedWithBackground(bmp, dir);
  // A copy of the image object, read from the one encoded copy, saves the stream libHaru
  // encodes itself (its dictionary puts DecodeParms before Filter, which says the same).
  EXPECT_EQ(ImageStream(encoded), ImageStream(SavedByHaru(bmp, dir)));
  EXPECT_NE(ImageStream(encoded), "");
  EXPECT_EQ(SavedWithBackground(bmp, dir), encoded);

  // The same size and time of writing pass for the same file: the kept image is drawn.
  const auto written = std::filesystem::last_write_time(bmp);
  Write(bmp, second);
  std::filesystem::last_write_time(bmp, written);
  EXPECT_EQ(SavedWithBackground(bmp, dir), encoded);

  // A later time of writing is a new version, read and encoded again.
  std::filesystem::last_write_time(bmp, written + std::chrono::seconds(2));
  const std::string reencoded = SavedWithBackground(bmp, dir);
  EXPECT_NE(reencoded, encoded);
  ForgetEncodedBackgrounds();
  EXPECT_EQ(SavedWithBackground(bmp, dir), reencoded);

  // A file gone is not drawn from memory.
  std::filesystem::remove(bmp);
  HPDF_Doc doc = HPDF_New(nullptr, nullptr);
  EXPECT_EQ(LoadBackgroundImage(doc, bmp.u16string()), nullptr);
  HPDF_Free(doc);
}

}  // namespace
}  // namespace w2forms::pdf
