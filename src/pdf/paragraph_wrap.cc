// Word wrapping for the instructions page's paragraphs.
#include "pdf/paragraph_wrap.h"

#include <cstdint>
#include <memory>
#include <mutex>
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
// size and the column. So the last few wrappings are kept for the process, by their text
// and font name, shared by every thread and let go when the library is unloaded.
using Lines = std::vector<std::string>;

class KeptWraps {
 public:
  std::shared_ptr<const Lines> Find(std::u16string_view text, std::string_view font,
                                    double size, double limit) {
    std::lock_guard lock(mutex_);
    for (const Kept& k : kept_) {
      if (k.size == size && k.limit == limit && k.text == text && k.font == font) return k.lines;
    }
    return nullptr;
  }
  void Keep(std::u16string_view text, std::string_view font, double size, double limit,
            std::shared_ptr<const Lines> lines) {
    std::lock_guard lock(mutex_);
    Kept k{std::u16string(text), std::string(font), size, limit, std::move(lines)};
    if (kept_.size() < MaxKept) {
      kept_.push_back(std::move(k));
    } else {
      kept_[next_] = std::move(k);
      next_ = (next_ + 1) % MaxKept;
    }
  }

 private:
  static constexpr size_t MaxKept = 32;
  struct Kept {
    std::u16string text;
    std::string font;
    double size, limit;
    std::shared_ptr<const Lines> lines;
  };
  std::mutex mutex_;
  std::vector<Kept> kept_;
  size_t next_ = 0;  // the entry replaced next once all are taken
};

std::shared_ptr<const Lines> Wrapped(HPDF_Page page, HPDF_Font font, double size,
                                     double limit, std::u16string_view text) {
  static KeptWraps kept;
  const char* name = HPDF_Font_GetFontName(font);
  const std::string_view fontName = name != nullptr ? name : "";
  if (auto lines = kept.Find(text, fontName, size, limit)) return lines;
  auto lines = std::make_shared<const Lines>(WrapLines(page, font, size, limit, text));
  kept.Keep(text, fontName, size, limit, lines);
  return lines;
}

}  // namespace

double DrawWrappedText(HPDF_Page page, HPDF_Font font, double size, double lineFactor,
                       double x, double y, double width, std::u16string_view text) {
  // Measuring needs the paragraph's own font and size on the page.
  UseFont(page, font, size);
  const double advance = size * lineFactor / PointsPerInch;
  for (const std::string& line : *Wrapped(page, font, size, width * PointsPerInch, text)) {
    DrawBytesAt(page, font, size, x, y, line);
    y += advance;
  }
  return y;
}

double WrappedTextEnd(HPDF_Page page, HPDF_Font font, double size, double lineFactor, double y,
                      double width, std::u16string_view text) {
  UseFont(page, font, size);
  const double advance = size * lineFactor / PointsPerInch;
  for (size_t i = Wrapped(page, font, size, width * PointsPerInch, text)->size(); i > 0; --i) {
    y += advance;
  }
  return y;
}

}  // namespace w2forms::pdf
