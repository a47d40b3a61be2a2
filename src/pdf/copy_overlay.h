// The values of one record drawn over one employee copy.
#pragma once

#include <hpdf.h>

#include <string>
#include <vector>

#include "pdf/copy_layout.h"
#include "record/w2_record.h"

namespace w2forms::pdf {

// Draws the record's values on the copy whose origin is (x0, y0), in inches from the page's
// top-left corner, in the cells of the copy layout (pdf/copy_layout.inc). maskSsn shows only
// the SSN's last four digits.
// One text of a copy as the overlay draws it: its cell, the record field it shows (each line
// of the employer block its own: name, address lines, city), its line within the cell, and
// the text as it reaches the cell's primitive.
struct CopyText {
  const layout::TextCell* cell;
  int field;
  int line;
  std::u16string text;
};

// Every text of the copy for the record, in drawing order, an empty one included, so that a
// check measures exactly what the copy fits.
std::vector<CopyText> CopyTexts(const W2Record& record, bool maskSsn);
// The same into texts, whose strings' buffers serve record after record.
void CopyTexts(const W2Record& record, bool maskSsn, std::vector<CopyText>& texts);

void DrawCopyOverlay(HPDF_Doc document, HPDF_Page page, const W2Record& record, double x0,
                     double y0, bool maskSsn);

}  // namespace w2forms::pdf
