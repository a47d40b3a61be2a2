// Page pairs, the three shared background images and their placements, through W2CreatePdf.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "support/test_support.h"
#include "w2forms.h"

namespace {

namespace fs = std::filesystem;
using w2test::U16;

// Each background has its own size, so an image object tells which file it came from; none
// of the widths is a multiple of 8.
constexpr int BWidth = 83, CWidth = 61, TwoWidth = 45, Height = 21;

// The threshold's boundary cases, one a column: average 128 is black, 129 white, and
// (B 200, G 100, R 85) averages 128 after dropping the remainder.
uint32_t Pattern(int x, int y) {
  if (y == 0) return 0x000000;
  switch (x % 5) {
    case 0: return 0x808080;  // 128: black
    case 1: return 0x818181;  // 129: white
    case 2: return 0x5564C8;  // R 85, G 100, B 200: black
    case 3: return 0xFFFFFF;
    default: return (x + y) % 2 ? 0xFFFFFF : 0x000000;
  }
}
bool PatternIsWhite(int x, int y) {
  if (y == 0) return false;
  switch (x % 5) {
    case 0: return false;
    case 1: return true;
    case 2: return false;
    case 3: return true;
    default: return (x + y) % 2 != 0;
  }
}

class RecordPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    w2test::WriteFile(dir_ / "W2-CopyB.bmp", w2test::MakeBmp24(BWidth, Height, Pattern));
    w2test::WriteFile(dir_ / "W2-CopyC.bmp", w2test::MakeBmp24(CWidth, Height, Pattern));
    w2test::WriteFile(dir_ / "W2-Copy2.bmp", w2test::MakeBmp24(TwoWidth, Height, Pattern));
  }
  fs::path Print(const std::u16string& records) {
    const fs::path pdf = dir_ / "out.pdf";
    w2_char16 msg[200];
    const int32_t status = W2CreatePdf(U16(pdf.string()).c_str(), U16(dir_.path().string()).c_str(),
                                       records.c_str(), 0, msg, 200);
    EXPECT_EQ(status, 0) << w2test::Utf8(msg);
    return pdf;
  }
  w2test::TempDir dir_;
};

TEST_F(RecordPagesTest, APagePairPerPrintableRecord) {
  // Three records, one empty piece between them and one at the end: three pairs.
  const w2test::PdfFile pdf(Print(u"a\x1E\x1E\x1F\x1F\x1E" u"c\x1E"));
  ASSERT_EQ(pdf.pageCount(), 6);
  for (int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    const auto box = pdf.mediaBox(p);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 612);
    EXPECT_EQ(box[3], 1008);
    // Instructions pages (even indices) carry no image; copies pages four.
    EXPECT_EQ(pdf.images(p).size(), p % 2 == 0 ? 0u : 4u);
  }
}

TEST_F(RecordPagesTest, ThreeOneBitImagesStoredOnceAndPlacedInTheFourSlots) {
  const w2test::PdfFile pdf(Print(u"first\x1Esecond"));
  std::map<int, int> widthOfObject;
  const auto objects = pdf.imageObjects();
  ASSERT_EQ(objects.size(), 3u);
  for (const auto& image : objects) {
    EXPECT_EQ(image.colorSpace, "/DeviceGray");
    EXPECT_EQ(image.bitsPerComponent, 1);
    EXPECT_EQ(image.height, Height);
    widthOfObject[image.objectId] = image.width;
  }
  const struct {
    int width;
    double y;
  } slots[] = {{BWidth, 763.2}, {CWidth, 511.2}, {TwoWidth, 259.2}, {TwoWidth, 7.2}};
  for (int page : {1, 3}) {
    const auto placed = pdf.images(page);
    ASSERT_EQ(placed.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "page " << page << " slot " << i + 1);
      EXPECT_EQ(widthOfObject.at(placed[i].objectId), slots[i].width);
      EXPECT_NEAR(placed[i].x, 0, 1e-3);
      EXPECT_NEAR(placed[i].y, slots[i].y, 1e-3);
      EXPECT_NEAR(placed[i].width, 597.6, 1e-3);
      EXPECT_NEAR(placed[i].height, 244.8, 1e-3);
    }
  }
}

// Reads a binary PBM (P4) file as pdfimages writes it: 1 bits are black.
std::vector<std::vector<bool>> ReadPbmWhite(const fs::path& path, int& width, int& height) {
  const std::string s = w2test::ReadFile(path);
  size_t pos = 0;
  auto token = [&] {
    while (pos < s.size() && (isspace(static_cast<unsigned char>(s[pos])) || s[pos] == '#')) {
      if (s[pos] == '#') while (pos < s.size() && s[pos] != '\n') ++pos;
      else ++pos;
    }
    const size_t start = pos;
    while (pos < s.size() && !isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    return s.substr(start, pos - start);
  };
  EXPECT_EQ(token(), "P4");
  width = std::stoi(token());
  height = std::stoi(token());
  ++pos;
  const int rowBytes = (width + 7) / 8;
  std::vector<std::vector<bool>> white(height, std::vector<bool>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      white[y][x] = !(static_cast<unsigned char>(s.at(pos + y * rowBytes + x / 8)) & (0x80 >> (x % 8)));
  return white;
}

TEST_F(RecordPagesTest, DecodedPixelsFollowTheBlackAndWhiteRule) {
  const fs::path pdf = Print(u"x");
  const std::string command = "pdfimages -f 2 -l 2 '" + pdf.string() + "' '" + (dir_ / "img").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const int widths[] = {BWidth, CWidth, TwoWidth, TwoWidth};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    char name[32];
    std::snprintf(name, sizeof name, "img-%03d.pbm", i);
    int w = 0, h = 0;
    const auto white = ReadPbmWhite(dir_ / name, w, h);
    ASSERT_EQ(w, widths[i]);
    ASSERT_EQ(h, Height);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(white[y][x], PatternIsWhite(x, y)) << x << "," << y;
  }
}

}  // namespace
