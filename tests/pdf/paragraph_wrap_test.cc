// Greedy wrapping of a paragraph, read back from the saved content stream.
#include "pdf/paragraph_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/haru_page.h"

namespace w2forms::pdf {
namespace {

using w2test::HaruDocument;
using w2test::PositionTolerance;

// In Times-Bold at 8 pt a digit is 4 pt and a space 2 pt, so "11 11" is exactly 18 pt:
// the width of a 0.25 in column.
constexpr double Size = 8, LineFactor = 1.3, Advance = Size * LineFactor / 72;

struct Wrapped {
  std::vector<std::string> lines;
  double end;
};

Wrapped Wrap(const std::u16string& text, double width, double x = 1, double y = 2) {
  HaruDocument d;
  // Measured without drawing first, on the same page: the same end, and nothing drawn.
  const double measured =
      WrappedTextEnd(d.page(), d.font("Times-Bold"), Size, LineFactor, y, width, text);
  const double end =
      DrawWrappedText(d.page(), d.font("Times-Bold"), Size, LineFactor, x, y, width, text);
  EXPECT_DOUBLE_EQ(measured, end);
  Wrapped out{{}, end};
  const auto runs = d.Saved().textRuns(0);
  for (size_t i = 0; i < runs.size(); ++i) {
    out.lines.push_back(runs[i].bytes);
    EXPECT_DOUBLE_EQ(runs[i].size, Size);
    EXPECT_NEAR(runs[i].x, 72 * x, PositionTolerance) << "line " << i;
    EXPECT_NEAR(runs[i].y, 1008 - 72 * (y + i * Advance) - Size, PositionTolerance)
        << "line " << i;
  }
  return out;
}

const std::u16string Nul(1, u'\0');

TEST(DrawWrappedText, FillsLinesGreedily) {
  const struct {
    const char* name;
    std::u16string text;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {"exactly the column width fits", u"11 11", 18.0 / 72, {"11 11"}},
      {"a little wider does not", u"11 11", 17.99 / 72, {"11", "11"}},
      {"a word wider than the column stands alone", u"1234567890", 0.25, {"1234567890"}},
      {"long word then short word", u"1234567890 12", 0.25, {"1234567890", "12"}},
      {"white space collapses", u"  11 \t \n 22\r\n", 1, {"11 22"}},
      {"classifier's spaces separate words", u"11\u00A022\u300033", 1, {"11 22 33"}},
      {"three lines", u"11 22 33 44 55 66 77", 18.0 / 72, {"11 22", "33 44", "55 66", "77"}},
      // Each word is converted on its own: a character outside the code page (one unit or a
      // surrogate pair) is one byte, '?', and is measured as such.
      {"a surrogate pair is one byte", u"1\U0001F600 11 22", 18.0 / 72, {"1? 11", "22"}},
      // The bytes of a line end at a NUL, as WideToAnsi ends them, and the words after it
      // join the line while its bytes still fit.
      {"a NUL cuts the rest of its line", u"11 2" + Nul + u"2 33 44 55", 18.0 / 72, {"11 2"}},
      {"a NUL in a first word too wide", u"12345" + Nul + u"6 7 8", 0.25, {"12345", "7 8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Wrapped w = Wrap(c.text, c.width);
    EXPECT_EQ(w.lines, c.lines);
    EXPECT_DOUBLE_EQ(w.end, 2 + c.lines.size() * Advance);
  }
}

TEST(DrawWrappedText, FourLinesOfTheInstructionsPageAdvance) {
  HaruDocument d;
  const double end = DrawWrappedText(d.page(), d.font("Helvetica"), 8.25, 1.3, 0.76, 4.44, 0.1,
                                     u"aa bb cc dd");
  EXPECT_EQ(d.Saved().textRuns(0).size(), 4u);
  EXPECT_NEAR(end, 4.44 + 0.5958333, 1e-7);
}

TEST(DrawWrappedText, NoWordsDrawNothingAndKeepY) {
  for (const char16_t* text : {u"", u" \t\n\u2028 "}) {
    SCOPED_TRACE(w2test::Utf8(text));
    const Wrapped w = Wrap(text, 1, 1, 3.3);
    EXPECT_TRUE(w.lines.empty());
    EXPECT_EQ(w.end, 3.3);
  }
}

}  // namespace
}  // namespace w2forms::pdf
