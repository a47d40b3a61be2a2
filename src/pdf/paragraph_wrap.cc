// Word wrapping for the instructions page's paragraphs.
#include "pdf/paragraph_wrap.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/text/white_space.h"
#include "pdf/page_units.h"
#include "pdf/text_measure.h"
#include "pdf/text_primitives.h"
#include "platform/text_conversion.h"

namespace w2forms::pdf {

namespace {

// The paragraph's lines as Windows-1252 bytes, wrapped greedily into limit points; the page
// is set to the font at size, which measuring near the limit asks.
std::vector<std::string> WrapLines(HPDF_Page page, HPDF_Font font, double size, double limit,
                                   std::u16string_view text) {
  std::vector<std::string> lines;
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
      lines.push_back(std::move(line));
      startLine(word);
    }
  }
  if (lineStarted) lines.push_back(std::move(line));
  return lines;
}

// The same paragraphs (the instructions page's fourteen sections) are wrapped on every page
// of a document, the same way each time: the lines depend only on the text, the font, the
// size and the column. So the last few wrappings are kept, by their text and font name, on
// each thread.
struct KeptWrap {
  std::u16string text;
  std::string fontName;
  double size = 0, limit = 0;
  std::vector<std::string> lines;
};
constexpr size_t MaxKeptWraps = 32;

const std::vector<std::string>& Wrapped(HPDF_Page page, HPDF_Font font, double size,
                                        double limit, std::u16string_view text) {
  thread_local std::vector<KeptWrap> kept;
  thread_local size_t nextToReplace = 0;
  const char* name = HPDF_Font_GetFontName(font);
  const std::string_view fontName = name != nullptr ? name : "";
  for (const KeptWrap& k : kept) {
    if (k.size == size && k.limit == limit && k.text == text && k.fontName == fontName) {
      return k.lines;
    }
  }
  KeptWrap wrap{std::u16string(text), std::string(fontName), size, limit,
                WrapLines(page, font, size, limit, text)};
  if (kept.size() < MaxKeptWraps) {
    kept.push_back(std::move(wrap));
    return kept.back().lines;
  }
  KeptWrap& slot = kept[nextToReplace];
  nextToReplace = (nextToReplace + 1) % MaxKeptWraps;
  slot = std::move(wrap);
  return slot.lines;
}

}  // namespace

double DrawWrappedText(HPDF_Page page, HPDF_Font font, double size, double lineFactor,
                       double x, double y, double width, std::u16string_view text) {
  // Measuring needs the paragraph's own font and size on the page.
  UseFont(page, font, size);
  const double advance = size * lineFactor / PointsPerInch;
  for (const std::string& line : Wrapped(page, font, size, width * PointsPerInch, text)) {
    DrawBytesAt(page, font, size, x, y, line);
    y += advance;
  }
  return y;
}

}  // namespace w2forms::pdf
