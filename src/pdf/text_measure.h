// Measuring Windows-1252 text once per text, and deciding whether it fits as libHaru's own
// figure would decide it.
//
// libHaru's HPDF_Page_TextWidth adds the font's integer glyph widths and scales the sum by
// size / 1000 in single precision (no character or word spacing is ever set here). The sum
// does not depend on the size, so a text is summed once and its width at every size tried
// is one multiplication. Where that estimate lies too close to a limit for the two roundings
// to be told apart, the page itself is asked, so every decision is the one the page's
// figure gives.
#pragma once

#include <hpdf.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace w2forms::pdf {

// libHaru measures and shows at most this many bytes at once, and a longer string fails the
// whole document. At the 6-point floor such a line runs for metres past the page edge, so
// nothing visible is lost by drawing only its first MaxShownBytes.
inline constexpr size_t MaxShownBytes = HPDF_LIMIT_MAX_STRING_LEN;

// Sets the page's font and size unless they are in force already. libHaru writes a Tf for
// every call, and each costs it a cleared scratch buffer and two numbers formatted; the
// page's text state outlives text objects, so it is set only where it changes.
void UseFont(HPDF_Page page, HPDF_Font font, double size);

// The width in points of the bytes at the page's current font and size, measured by the page
// in pieces of at most MaxShownBytes.
double PageTextWidth(HPDF_Page page, std::string_view bytes);

// The sum of the font's glyph widths over the bytes, in thousandths of the size; 0 for more
// than MaxShownBytes, which libHaru refuses to measure (such a text is asked of the page).
uint32_t GlyphUnits(HPDF_Font font, std::string_view bytes);

// The width of units thousandths at size, in points, as a double close to libHaru's float.
double EstimatedWidth(uint64_t units, double size);

// Whether an estimate is too close to the limit to say on which side the page's own figure
// falls.
bool TooCloseToCall(double estimate, double limit);

// A text summed once, then compared with limits at any size.
class MeasuredText {
 public:
  MeasuredText(HPDF_Font font, std::string_view bytes);

  // Whether the text is wider than limit points at size. Where only the page's own figure
  // can tell, the page is set to the font at size and asked.
  bool WiderThan(HPDF_Page page, double size, double limit) const;

 private:
  HPDF_Font font_;
  std::string_view bytes_;
  // The units of each MaxShownBytes piece: the first held here, since nearly every text is
  // one piece and a text is measured for every value drawn; the others, if any, after it.
  uint32_t firstUnits_ = 0;
  std::vector<uint32_t> moreUnits_;
};

}  // namespace w2forms::pdf
