// The ways text reaches a page: at a point, right-aligned in a box, and fitted into a
// box. Positions and widths are inches from the page's top-left corner, y downward; a text's
// y is the top of its first line. Every text becomes Windows-1252 bytes through WideToAnsi.
#pragma once

#include <hpdf.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace w2forms::pdf {

// Texts drawn one after another on a page share a text object where their positions allow
// it, and the last one is left open: CloseText ends it. Call it before anything but text, a
// font or a fill colour is drawn on the page, and before the page is finished.
void CloseText(HPDF_Page page);

// Draws one line per line-feed-separated piece, 1.1 x size points apart. An empty text
// leaves the page untouched.
void DrawTextAt(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                std::u16string_view text);

// DrawTextAt for text already converted by WideToAnsi.
void DrawBytesAt(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 std::string_view bytes);

// Draws the text, untrimmed, with its right end 0.045 in left of x + width, shrinking the
// size by 0.25 pt while it is above 6 pt and the text is too wide. Never cuts: a text still
// too wide at the final size runs out to the left of the box.
void DrawTextRightFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                      double width, std::u16string_view text);

// Draws the text stripped of surrounding white space, left-aligned at (x, y), shrinking it
// as DrawTextRightFit does and then cutting bytes off its end until it fits in width.
void DrawTextFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 double width, std::u16string_view text);

// Draws the text as it is, untrimmed, on one line at (x, y), fitted like DrawTextFit: shrunk,
// then cut at its end until it fits in width. A line feed shows as a space, so a value of
// several lines stays whole on the one line its box has room for.
void DrawLineFit(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                 double width, std::u16string_view text);

// How the fitting primitives place a text, for a caller that must know it without drawing
// (the data check's "too long for its box"): the bytes each primitive shows before fitting,
// and the fitting itself. The drawing functions above are these steps and a draw.
std::string FitTextBytes(std::u16string_view text);   // DrawTextFit's: trimmed, converted
std::string LineFitBytes(std::u16string_view text);   // DrawLineFit's: line feeds as spaces
std::string RightFitBytes(std::u16string_view text);  // DrawTextRightFit's: converted

// The widths in points that the fitting primitives fit a text into, for a cell of width inches.
double LeftFitLimit(double width);
double RightFitLimit(double width);

struct Fitting {
  double size = 0;        // the size the text is drawn at
  size_t shownBytes = 0;  // how many of its bytes are shown (all of them unless cut)
  bool runsOut = false;   // a right-aligned text still too wide at the floor size
};
// DrawTextFit's and DrawLineFit's fitting of the bytes: shrunk, then cut. Sets the page's
// font to every size tried.
Fitting FitLeft(HPDF_Page page, HPDF_Font font, double size, double width, std::string_view bytes);
// DrawTextRightFit's: shrunk, never cut.
Fitting FitRight(HPDF_Page page, HPDF_Font font, double size, double width, std::string_view bytes);

}  // namespace w2forms::pdf
