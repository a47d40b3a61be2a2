// The employee instructions page of one record: the two address blocks over fourteen short
// explanations of the form, printed on the back of the four copies.
#pragma once

#include <hpdf.h>

#include <string_view>

#include "record/w2_record.h"

namespace w2forms::pdf {

void DrawInstructionsPage(HPDF_Doc document, HPDF_Page page, const W2Record& record);

// A bold heading over a wrapped paragraph, its top-left corner at (x, y) in a column width
// inches wide. Returns the y at which the column's next section starts.
double DrawInstructionSection(HPDF_Page page, HPDF_Font regular, HPDF_Font bold, double x,
                              double y, double width, std::u16string_view heading,
                              std::u16string_view body);

// A thin grey rule at height y from x1 to x2, all in page inches.
void DrawRule(HPDF_Page page, double y, double x1, double x2);

}  // namespace w2forms::pdf
