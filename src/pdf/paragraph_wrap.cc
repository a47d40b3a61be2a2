// Word wrapping for the instructions page's paragraphs.
#include "pdf/paragraph_wrap.h"

#include <cstdint>
#include <string>

#include "formats/text/white_space.h"
#include "pdf/page_units.h"
#include "pdf/text_measure.h"
#include "pdf/text_primitives.h"
#include "platform/text_conversion.h"

namespace w2forms::pdf {

double DrawWrappedText(HPDF_Page page, HPDF_Font font, double size, double lineFactor,
                       double x, double y, double width, std::u16string_view text) {
  // Measuring needs the paragraph's own font and size on the page.
  UseFont(page, font, size);
  const double advance = size * lineFactor / PointsPerInch;
  const double limit = width * PointsPerInch;
  const uint32_t spaceUnits = GlyphUnits(font, " ");

  // The line as WideToAnsi gives it: its bytes stop at the first NUL, after which nothing
  // that joins the line adds a byte. Each word is converted and summed once, and a candidate
  // line's width is the sum of its words' and spaces' glyph widths, rather than every
  // candidate line being converted and measured whole.
  bool lineStarted = false;
  bool lineCut = false;
  std::string line;
  uint64_t lineUnits = 0;
  const auto hasNul = [](std::u16string_view w) { return w.find(u'\0') != w.npos; };
  const auto startLine = [&](std::u16string_view word) {
    line = platform::WideToAnsi(word);
    lineUnits = GlyphUnits(font, line);
    lineCut = hasNul(word);
    lineStarted = true;
  };

  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && formats::text::IsWhiteSpace(text[pos])) ++pos;
    if (pos == text.size()) break;
    size_t end = pos;
    while (end < text.size() && !formats::text::IsWhiteSpace(text[end])) ++end;
    const std::u16string_view word = text.substr(pos, end - pos);
    pos = end;

    // The first word of a line is taken unmeasured, so a word wider than the column is
    // never broken: it stands alone and runs past the column's edge.
    if (!lineStarted) {
      startLine(word);
      continue;
    }
    // The candidate line: this line, a space and the word, as far as its bytes go.
    const std::string wordBytes = lineCut ? std::string() : platform::WideToAnsi(word);
    const uint64_t candidateUnits =
        lineCut ? lineUnits : lineUnits + spaceUnits + GlyphUnits(font, wordBytes);
    const size_t candidateBytes = lineCut ? line.size() : line.size() + 1 + wordBytes.size();
    const double estimate = EstimatedWidth(candidateUnits, size);
    bool fits = candidateBytes == 0 || estimate <= limit;
    if (candidateBytes > MaxShownBytes ||
        (candidateBytes > 0 && TooCloseToCall(estimate, limit))) {
      // Asked of the page as one string, which is also how one too long for it fails.
      const std::string candidate = lineCut ? line : line + ' ' + wordBytes;
      fits = HPDF_Page_TextWidth(page, candidate.c_str()) <= limit;
    }
    if (fits) {
      if (!lineCut) {
        line += ' ';
        line += wordBytes;
        lineUnits = candidateUnits;
        lineCut = hasNul(word);
      }
    } else {
      DrawBytesAt(page, font, size, x, y, line);
      y += advance;
      startLine(word);
    }
  }
  if (lineStarted) {
    DrawBytesAt(page, font, size, x, y, line);
    y += advance;
  }
  return y;
}

}  // namespace w2forms::pdf
