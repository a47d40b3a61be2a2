// The three text primitives, read back from the saved content stream.
#include "pdf/text_primitives.h"

#include <gtest/gtest.h>

#include <hpdf_utils.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdf/haru_page.h"

namespace w2forms::pdf {
namespace {

using w2test::Baseline;
using w2test::HaruDocument;
using w2test::PageHeight;
using w2test::PositionTolerance;
using w2test::TimesBoldWidth;

int CountOps(const std::vector<w2test::ContentOp>& ops, const std::string& op) {
  int n = 0;
  for (const auto& o : ops) n += o.op == op;
  return n;
}

// The sizes set with Tf, in order, each run of equal sizes counted once.
std::vector<double> SizesSet(const std::vector<w2test::ContentOp>& ops) {
  std::vector<double> sizes;
  for (const auto& o : ops) {
    if (o.op != "Tf" || o.numbers.empty()) continue;
    if (sizes.empty() || sizes.back() != o.numbers[0]) sizes.push_back(o.numbers[0]);
  }
  return sizes;
}

TEST(DrawTextAt, TopOfFirstLineIsTheAnchor) {
  const struct {
    double size, x, y, X, Y;
  } cases[] = {{10, 0, 0, 0, 998}, {8, 1.5, 2, 108, 856}, {7.75, 0.14, 10.46, 10.08, 247.13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Y);
    HaruDocument d;
    DrawTextAt(d.page(), d.font("Times-Bold"), c.size, c.x, c.y, u"1");
    const auto runs = d.Saved().textRuns(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font, "Times-Bold");
    EXPECT_DOUBLE_EQ(runs[0].size, c.size);
    EXPECT_NEAR(runs[0].x, c.X, PositionTolerance);
    EXPECT_NEAR(runs[0].y, c.Y, PositionTolerance);
  }
}

// Legal paper is 1008 points high. At 10 pt from the top, the first baseline stands at 998 pt
// and line i's at 998 - 11 i; a line whose glyphs (10 pt above the baseline) all lie below
// the page's bottom edge shows nothing, so lines 0 to 91 are drawn (998 - 11 x 91 = -3 > -10)
// and none after them.
TEST(DrawTextAt, LinesBelowThePageAreNotDrawn) {
  std::u16string text = u"1";
  for (int i = 0; i < 5000; ++i) text += u"\n1";
  HaruDocument d;
  DrawTextAt(d.page(), d.font("Times-Bold"), 10, 0, 0, text);
  const auto runs = d.Saved().textRuns(0);
  EXPECT_EQ(runs.size(), 92u);
  for (const auto& run : runs) EXPECT_GT(run.y, -10);
}

TEST(DrawTextAt, LineFeedsSplitLinesOnePitchApart) {
  const struct {
    const char16_t* text;
    std::vector<std::pair<std::string, int>> lines;  // bytes shown and line number
  } cases[] = {
      {u"a\nb\nc", {{"a", 0}, {"b", 1}, {"c", 2}}},
      {u"a\nb\nc\n", {{"a", 0}, {"b", 1}, {"c", 2}}},
      {u"a\n\nb", {{"a", 0}, {"b", 2}}},
      {u"a\r\nb", {{"a\r", 0}, {"b", 1}}},
      {u"\nb", {{"b", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(w2test::Utf8(c.text));
    HaruDocument d;
    DrawTextAt(d.page(), d.font("Times-Bold"), 10, 1, 2, c.text);
    const auto runs = d.Saved().textRuns(0);
    EXPECT_EQ(CountOps(d.Saved().ops(0), "BT"), 1);  // the lines' pitch is written exactly
    ASSERT_EQ(runs.size(), c.lines.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].bytes, c.lines[i].first);
      EXPECT_NEAR(runs[i].x, 72, PositionTolerance);
      EXPECT_NEAR(runs[i].y, Baseline(2, 10, c.lines[i].second), PositionTolerance);
    }
  }
}

// What libHaru writes for a coordinate, in hundred-thousandths of a point.
int64_t Written(float v) {
  char text[HPDF_REAL_LEN + 2];
  *HPDF_FToA(text, v, text + sizeof text - 1) = 0;
  const std::string written = text;
  const size_t point = written.find('.');
  std::string digits = written.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : written.substr(point + 1);
  decimals.resize(5, '0');
  const bool negative = digits[0] == '-';
  const int64_t units = std::stoll((negative ? digits.substr(1) : digits) + decimals);
  return negative ? -units : units;
}

// Texts share a text object, each placed by a Td relative to the one before; the decimals
// written must add up, exactly, to the ones each text's own text object would have had, and
// so must the doubles a reader takes them for.
TEST(TextPrimitives, SharedTextObjectsPlaceEveryTextOnItsOwnDecimals) {
  HaruDocument d;
  HPDF_Font font = d.font("Times-Bold");
  std::vector<std::pair<int64_t, int64_t>> expected;
  for (int i = 0; i < 60; ++i) {
    const double x = 0.14 + 0.0137 * i, y = 0.09 + 0.2311 * i, size = 6 + 0.25 * (i % 9);
    DrawTextAt(d.page(), font, size, x, y, u"7");
    expected.emplace_back(Written(static_cast<float>(72 * x)),
                          Written(static_cast<float>(PageHeight - 72 * y - size)));
  }
  const auto ops = d.Saved().ops(0);
  std::vector<std::pair<int64_t, int64_t>> placed;
  int64_t x = 0, y = 0;
  double readX = 0, readY = 0;
  for (const auto& o : ops) {
    if (o.op == "BT") x = y = 0, readX = readY = 0;
    if (o.op == "Td") {
      x += std::llround(o.numbers[0] * 100000);
      y += std::llround(o.numbers[1] * 100000);
      readX += o.numbers[0];
      readY += o.numbers[1];
    }
    if (o.op == "Tj") {
      placed.emplace_back(x, y);
      EXPECT_EQ(readX, static_cast<double>(x) / 100000);
      EXPECT_EQ(readY, static_cast<double>(y) / 100000);
    }
  }
  EXPECT_EQ(placed, expected);
  EXPECT_LT(CountOps(ops, "BT"), 60);
}

TEST(TextPrimitives, TextWithoutBytesLeavesThePageUntouched) {
  using namespace std::string_literals;
  const std::u16string texts[] = {u""s, u"\0abc"s};
  for (const auto& text : texts) {
    HaruDocument d;
    HPDF_Font font = d.font("Times-Bold");
    DrawTextAt(d.page(), font, 10, 1, 1, text);
    DrawTextRightFit(d.page(), font, 10, 1, 1, 2, text);
    DrawTextFit(d.page(), font, 10, 1, 1, 2, text);
    EXPECT_TRUE(d.Saved().ops(0).empty());
  }
  HaruDocument d;
  DrawTextFit(d.page(), d.font("Times-Bold"), 10, 1, 1, 2, u" \t\n\u00A0\u3000");
  EXPECT_TRUE(d.Saved().ops(0).empty());
}

TEST(DrawTextRightFit, EndsTheInsetLeftOfTheBoxEdge) {
  HaruDocument d;
  DrawTextRightFit(d.page(), d.font("Times-Bold"), 7.75, 5.02, 0.59, 1.10, u"1234.56");
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].size, 7.75);
  const double right = 72 * (5.02 + 1.10 - 0.045);
  EXPECT_NEAR(runs[0].x, right - TimesBoldWidth("1234.56", 7.75), PositionTolerance);
  EXPECT_NEAR(runs[0].y, Baseline(0.59, 7.75), PositionTolerance);
}

// "1234567890" in Times-Bold is 5 x size points wide. Boxes whose fitting limit is 20 pt
// are too narrow at every size down to the floor; one of 42.6 pt takes the text at 8.5 pt.
constexpr double TenDigitsWidth(double size) { return 5 * size; }

TEST(DrawTextRightFit, ShrinksInQuarterPointsWhileAboveSixPoints) {
  const struct {
    double limit, start, final;
  } cases[] = {{20, 10, 6}, {20, 6.1, 5.85}, {20, 5.5, 5.5}, {20, 6, 6}, {42.6, 10, 8.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " in " << c.limit << " pt");
    HaruDocument d;
    const double x = 1, width = c.limit / 72 + 0.035;
    DrawTextRightFit(d.page(), d.font("Times-Bold"), c.start, x, 3, width, u"1234567890");
    const auto runs = d.Saved().textRuns(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].bytes, "1234567890");  // never cut, even when it overflows
    EXPECT_NEAR(runs[0].size, c.final, 1e-9);
    EXPECT_NEAR(runs[0].x, 72 * (x + width - 0.045) - TenDigitsWidth(c.final),
                PositionTolerance);
    EXPECT_NEAR(runs[0].y, Baseline(3, c.final), PositionTolerance);
  }
}

// Every size is measured through the font; only the size drawn is set on the page, and a font
// and size already set are not set again, text object after text object.
TEST(TextPrimitives, SetTheFontOnlyWhereItChanges) {
  HaruDocument d;
  HPDF_Font bold = d.font("Times-Bold"), regular = d.font("Helvetica");
  DrawTextRightFit(d.page(), bold, 10, 1, 3, 20.0 / 72 + 0.035, u"1234567890");  // 10 to 6
  DrawTextRightFit(d.page(), bold, 6, 1, 4, 3, u"12");
  DrawTextFit(d.page(), bold, 6, 1, 5, 3, u"34");
  DrawTextAt(d.page(), bold, 8, 1, 6, u"a\nb");
  DrawTextAt(d.page(), regular, 8, 1, 7, u"c");
  DrawTextFit(d.page(), regular, 8, 1, 8, 3, u"d");
  const auto ops = d.Saved().ops(0);
  EXPECT_EQ(SizesSet(ops), (std::vector<double>{6, 8}));
  EXPECT_EQ(CountOps(ops, "Tf"), 3);
  EXPECT_EQ(d.Saved().textRuns(0).size(), 7u);
}

TEST(DrawTextFit, ShrinksThenCutsItsEnd) {
  const struct {
    double limit, start, final;
    const char* shown;
  } cases[] = {
      {20, 10, 6, "123456"},       // 6 digits are 18 pt at 6 pt, 7 would be 21
      {20, 6.1, 5.85, "123456"},   // 17.55 pt; 7 would be 20.475
      {20, 5.5, 5.5, "1234567"},   // 19.25 pt; 8 would be 22
      {42.6, 10, 8.5, "1234567890"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    HaruDocument d;
    DrawTextFit(d.page(), d.font("Times-Bold"), c.start, 1.25, 3, c.limit / 72 + 0.04,
                u"1234567890");
    const auto runs = d.Saved().textRuns(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].bytes, c.shown);
    EXPECT_NEAR(runs[0].size, c.final, 1e-9);
    EXPECT_NEAR(runs[0].x, 90, PositionTolerance);
    EXPECT_NEAR(runs[0].y, Baseline(3, c.final), PositionTolerance);
  }
}

TEST(DrawTextFit, BoxOfTheAllowanceOrLessDrawsNothing) {
  for (double width : {0.04, 0.03, 0.0}) {
    SCOPED_TRACE(width);
    HaruDocument d;
    DrawTextFit(d.page(), d.font("Times-Bold"), 10, 1, 1, width, u"1");
    EXPECT_TRUE(d.Saved().textRuns(0).empty());
  }
}

TEST(DrawTextFit, SurroundingWhiteSpaceIsStripped) {
  HaruDocument d;
  DrawTextFit(d.page(), d.font("Times-Bold"), 10, 1, 2, 3, u"\u00A0 \t1 2\u3000\u2029 ");
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].bytes, "1 2");
  EXPECT_NEAR(runs[0].x, 72, PositionTolerance);
}

TEST(TextPrimitives, AccentedLettersAreWindows1252Bytes) {
  HaruDocument d;
  HPDF_Font font = d.font("Times-Bold");
  DrawTextAt(d.page(), font, 10, 1, 1, u"Jos\u00E9");
  DrawTextRightFit(d.page(), font, 10, 1, 2, 2, u"\u00E9t\u00E9");
  // Ten e-acutes are 44.4 pt at 10 pt; at the 6 pt floor each is 2.664 pt, so 7 fit in 20.
  DrawTextFit(d.page(), font, 10, 1, 3, 20.0 / 72 + 0.04, std::u16string(10, u'\u00E9'));
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].bytes, "Jos\xE9");
  EXPECT_EQ(runs[1].bytes, "\xE9t\xE9");
  EXPECT_EQ(runs[2].bytes, std::string(7, '\xE9'));
  EXPECT_DOUBLE_EQ(runs[2].size, 6);
}

}  // namespace
}  // namespace w2forms::pdf
