// Placing text in page coordinates: the anchor, the line pitch, shrinking and cutting.
#include "pdf/text_primitives.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <hpdf_utils.h>

#include "formats/text/white_space.h"
#include "pdf/page_units.h"
#include "pdf/text_measure.h"
#include "platform/text_conversion.h"

namespace w2forms::pdf {
namespace {

constexpr double LinePitchFactor = 1.1;
// The smallest size a fitted text is shrunk to.
constexpr double ShrinkFloor = 6.0;
constexpr double ShrinkStep = 0.25;
constexpr double RightFitAllowance = 0.035;
// Keeps right-aligned amounts off the box's right rule.
constexpr double RightInset = 0.045;
constexpr double LeftFitAllowance = 0.04;

// A coordinate as libHaru writes it into the content stream (its own formatting, so the
// rounding is the one the page gets), in hundred-thousandths of a point.
int64_t FormatWritten(HPDF_REAL v) {
  char text[HPDF_REAL_LEN + 2];
  *HPDF_FToA(text, v, text + sizeof text - 1) = 0;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  int64_t units = 0;
  int decimals = -1;
  for (; *p != 0; ++p) {
    if (*p == '.') {
      decimals = 0;
      continue;
    }
    units = units * 10 + (*p - '0');
    if (decimals >= 0) ++decimals;
  }
  for (int d = std::max(decimals, 0); d < 5; ++d) units *= 10;
  return negative ? -units : units;
}

// The layout puts most texts in a few columns and rows, so the same coordinates and moves
// come back record after record; the formatting costs as much as libHaru's own, so the
// figures are kept, by the float's bits, in a small table that later ones may displace.
int64_t Written(HPDF_REAL v) {
  struct Entry {
    uint32_t bits;
    bool filled;
    int64_t units;
  };
  thread_local std::array<Entry, 512> kept{};
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Entry& e = kept[(bits * 2654435761u) >> 23];
  if (!e.filled || e.bits != bits) e = {bits, true, FormatWritten(v)};
  return e.units;
}

// A renderer reads the decimals of a Td and adds them to the line start, each in its own
// arithmetic: as the nearest double (the quotient of two exact doubles rounds so), digit by
// digit into a double (a tenth, a hundredth, ... added in turn), or as floats. A relative
// move is used only where every one of these sums lands on the double or float the
// position's own decimals read as, so that no glyph is rounded to another sub-pixel.
double NearestDouble(int64_t units) { return static_cast<double>(units) / 100000; }

double ReadDigitByDigit(int64_t units) {
  const bool negative = units < 0;
  if (negative) units = -units;
  double value = static_cast<double>(units / 100000);
  int64_t fraction = units % 100000, place = 10000;
  double scale = 0.1;
  while (fraction != 0) {
    value = value + scale * static_cast<double>(fraction / place);
    fraction %= place;
    place /= 10;
    scale *= 0.1;
  }
  return negative ? -value : value;
}

// Kept like Written's figures, and for the same reason.
double DigitByDigit(int64_t units) {
  struct Entry {
    int64_t units;
    bool filled;
    double value;
  };
  thread_local std::array<Entry, 512> kept{};
  Entry& e = kept[(static_cast<uint64_t>(units) * 0x9E3779B97F4A7C15u) >> 55];
  if (!e.filled || e.units != units) e = {units, true, ReadDigitByDigit(units)};
  return e.value;
}

float NearestFloat(int64_t units) { return static_cast<float>(NearestDouble(units)); }

// Whether a line start at the decimals from, moved by the decimals by, lands on the decimals
// to: exactly, and as every renderer's arithmetic above adds them.
bool AddsUpTo(int64_t from, int64_t by, int64_t to) {
  if (from + by != to) return false;
  if (NearestDouble(from) + NearestDouble(by) != NearestDouble(to)) return false;
  if (DigitByDigit(from) + DigitByDigit(by) != DigitByDigit(to)) return false;
  const float sum = NearestFloat(from) + NearestFloat(by);
  return sum == NearestFloat(to);
}

// The text object the last text was drawn in, left open so that the next text on the page
// goes on in it: a text object per text would cost two operators each. The position of a
// text in it is a Td relative to the line before, and a renderer adds the decimals written;
// so a text goes on in the object only where those decimals add up exactly to the ones its
// own position would have been written with (AddsUpTo), and starts an object of its own
// elsewhere.
// Every mark lands where it would in a text object of its own, to the last decimal.
struct OpenText {
  HPDF_Page page = nullptr;
  HPDF_TransMatrix matrix{};  // libHaru's text matrix after the last text's Td
  int64_t x = 0, y = 0;       // the line start, as the decimals written add up
};
thread_local OpenText openText;

// Moves to (x, y) in the open text object or in a new one, and shows the line.
void ShowLineAt(HPDF_Page page, HPDF_REAL x, HPDF_REAL y, const char* line) {
  const int64_t toX = Written(x), toY = Written(y);
  bool moved = false;
  if (HPDF_Page_GetGMode(page) == HPDF_GMODE_TEXT_OBJECT) {
    const HPDF_TransMatrix m = HPDF_Page_GetTextMatrix(page);
    if (openText.page == page && m.x == openText.matrix.x && m.y == openText.matrix.y) {
      const auto dx = static_cast<HPDF_REAL>(static_cast<double>(toX - openText.x) / 100000);
      const auto dy = static_cast<HPDF_REAL>(static_cast<double>(toY - openText.y) / 100000);
      if (AddsUpTo(openText.x, Written(dx), toX) && AddsUpTo(openText.y, Written(dy), toY)) {
        HPDF_Page_MoveTextPos(page, dx, dy);
        moved = true;
      }
    }
    if (!moved) HPDF_Page_EndText(page);
  }
  if (!moved) {
    HPDF_Page_BeginText(page);
    HPDF_Page_MoveTextPos(page, x, y);
  }
  HPDF_Page_ShowText(page, line);
  openText = {page, HPDF_Page_GetTextMatrix(page), toX, toY};
}

// Sets the font and draws the bytes line by line. Line feeds end lines the way reading
// line after line does: a final line feed starts no further line, an empty line between two
// line feeds still takes its pitch, and a carriage return stays in its line.
void DrawLines(HPDF_Page page, HPDF_Font font, double size, double x, double y,
               std::string_view bytes) {
  UseFont(page, font, size);
  const double top = HPDF_Page_GetHeight(page) - PointsPerInch * y - size;
  const double left = PointsPerInch * x;
  const double pitch = size * LinePitchFactor;
  size_t start = 0;
  // A line whose glyphs all lie below the page's bottom edge shows nothing, and a value of
  // thousands of lines would cost a text object for each.
  for (int i = 0; start < bytes.size() && top - i * pitch > -size; ++i) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    // libHaru takes a NUL-terminated line; a short one is terminated in place on the stack
    // rather than copied to the heap.
    const std::string_view piece = bytes.substr(start, std::min(end - start, MaxShownBytes));
    char shortLine[256];
    std::string longLine;
    const char* line = shortLine;
    if (piece.size() < sizeof shortLine) {
      std::memcpy(shortLine, piece.data(), piece.size());
      shortLine[piece.size()] = 0;
    } else {
      longLine.assign(piece);
      line = longLine.c_str();
    }
    ShowLineAt(page, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(top - i * pitch),
               line);
    start = end + 1;
  }
}

// Steps the size down while the text is wider than limit points and the size is above the
// floor, and returns the final size, to which the page's font is then set. The sizes tried
// are measured through the font, so only the size drawn reaches the page.
double ShrinkToFit(HPDF_Page page, HPDF_Font font, double size, const MeasuredText& text,
                   double limit) {
  while (size > ShrinkFloor && text.WiderThan(page, size, limit)) size -= ShrinkStep;
  UseFont(page, font, size);
  return size;
}

// Draws the fitted part of the bytes left-aligned at (x, y). Empty bytes draw nothing.
void FitAndDraw(HPDF_Page page, HPDF_Font font, double size, double x, double y, double width,
                std::string bytes) {
  if (bytes.empty()) return;
  const Fitting fitting = FitLeft(page, font, size, width, bytes);
  if (fitting.shownBytes == 0) return;
  bytes.resize(fitting.shownBytes);
  DrawLines(page, font, fitting.size, x, y, bytes);
}

}  // namespace

double LeftFitLimit(double width) { return (width - LeftFitAllowance) * PointsPerInch; }
double RightFitLimit(double width) { return (width - RightFitAllowance) * PointsPerInch; }

Fitting FitLeft(HPDF_Page page, HPDF_Font font, double size, double width, std::string_view bytes) {
  if (bytes.empty()) return {size, 0, false};
  const double limit = LeftFitLimit(width);
  const MeasuredText measured(font, bytes);
  size = ShrinkToFit(page, font, size, measured, limit);
  // One byte is one character in the single-byte code page, so cutting bytes cuts characters.
  // A prefix is never wider than the text it starts, so the longest prefix that fits is found
  // by bisection rather than by measuring after every byte removed (a 100,000-character name
  // would otherwise take minutes).
  if (!measured.WiderThan(page, size, limit)) return {size, bytes.size(), false};
  size_t fits = 0, tooWide = bytes.size();  // the prefix of length tooWide does not fit
  while (tooWide - fits > 1) {
    const size_t mid = fits + (tooWide - fits) / 2;
    if (PageTextWidth(page, bytes.substr(0, mid)) > limit) {
      tooWide = mid;
    } else {
      fits = mid;
    }
  }
  return {size, fits, false};
}

Fitting FitRight(HPDF_Page page, HPDF_Font font, double size, double width, std::string_view bytes) {
  if (bytes.empty()) return {size, 0, false};
  const double limit = RightFitLimit(width);
  const MeasuredText measured(font, bytes);
  size = ShrinkToFit(page, font, size, measured, limit);
  return {size, bytes.size(), measured.WiderThan(page, size, limit)};
}

std::string FitTextBytes(std::u16string_view text) {
  return platform::WideToAnsi(formats::text::WithoutEndWhiteSpace(text));
}

std::string LineFitBytes(std::u16string_view text) {
  std::string bytes = platform::WideToAnsi(text);
  std::replace(bytes.begin(), bytes.end(), '\n', ' ');
  return bytes;
}

std::string RightFitBytes(std::u16string_view text) { return platform::WideToAnsi(text); }

void CloseText(HPDF_Page page) {
  if (HPDF_Page_GetGMode(page) == HPDF_GMODE_TEXT_OBJECT) HPDF_Page_EndText(page);
  if (openText.page == page) openText = {};
}

void DrawTextAt(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                std::u16string_view text) {
  DrawBytesAt(page, font, size, x, y, platform::WideToAnsi(text));
}

void DrawBytesAt(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 std::string_view bytes) {
  if (bytes.empty()) return;
  DrawLines(page, font, size, x, y, bytes);
}

void DrawTextRightFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                      double width, std::u16string_view text) {
  const std::string bytes = RightFitBytes(text);
  if (bytes.empty()) return;
  size = FitRight(page, font, size, width, bytes).size;
  const double textWidth = PageTextWidth(page, bytes) / PointsPerInch;
  DrawLines(page, font, size, x + width - RightInset - textWidth, y, bytes);
}

void DrawTextFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 double width, std::u16string_view text) {
  FitAndDraw(page, font, size, x, y, width, FitTextBytes(text));
}

void DrawLineFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 double width, std::u16string_view text) {
  FitAndDraw(page, font, size, x, y, width, LineFitBytes(text));
}

}  // namespace w2forms::pdf
