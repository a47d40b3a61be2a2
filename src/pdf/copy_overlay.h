// The values of one record drawn over one employee copy.
#pragma once

#include <hpdf.h>

#include <array>
#include <string>
#include <string_view>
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
  std::u16string_view text;  // into the record's field, or into the list's made texts
};

// Every text of the copy for a record, in drawing order, an empty one included, so that a
// check measures exactly what the copy fits. Most texts are the record's fields as they
// stand, and view them; the texts made of them (the grouped SSN and EIN, the city lines, the
// state codes, box 14b's codes) are held here. Valid while the record stands unchanged; a
// list filled record after record keeps its buffers.
struct CopyTextList {
  std::vector<CopyText> texts;
  std::array<std::u16string, 7> made;
};
void CopyTexts(const W2Record& record, bool maskSsn, CopyTextList& list);

void DrawCopyOverlay(HPDF_Doc document, HPDF_Page page, const W2Record& record, double x0,
                     double y0, bool maskSsn);

}  // namespace w2forms::pdf
