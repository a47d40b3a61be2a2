// Greedy word wrapping of one paragraph into a column.
#pragma once

#include <hpdf.h>

#include <string_view>

namespace w2forms::pdf {

// Draws the paragraph's words, white space between them collapsed to one space, in lines
// no wider than width inches, starting with the top of the first line at (x, y); lines are
// size x lineFactor points apart. A word wider than the column stands alone on its line,
// unbroken. Returns the y just below the last line (y itself for a paragraph of no words).
double DrawWrappedText(HPDF_Page page, HPDF_Font font, double size, double lineFactor,
                       double x, double y, double width, std::u16string_view text);

// What DrawWrappedText would return, drawing nothing; it sets the font and size on the page
// as DrawWrappedText does, to measure.
double WrappedTextEnd(HPDF_Page page, HPDF_Font font, double size, double lineFactor, double y,
                      double width, std::u16string_view text);

}  // namespace w2forms::pdf
