// The values of one record drawn over one employee copy.
#pragma once

#include <hpdf.h>

#include "record/w2_record.h"

namespace w2forms::pdf {

// Draws the record's values on the copy whose origin is (x0, y0), in inches from the page's
// top-left corner. maskSsn shows only the SSN's last four digits.
void DrawCopyOverlay(HPDF_Doc document, HPDF_Page page, const W2Record& record, double x0,
                     double y0, bool maskSsn);

// What a state and local row needs from the copy it belongs to.
struct CopyOverlayContext {
  const HPDF_Page& page;
  const double& y0;
  const double& x0;
  const HPDF_Font& font;
  const double& baseSize;
  const W2Record& record;
};

// Boxes 15 to 20 from the seven fields starting at firstIndex, rowOffset inches below the
// copy's origin.
void DrawStateLocalRow(const CopyOverlayContext& context, double rowOffset, int firstIndex);

// A box 13 X, 6.48 pt wide and 4.032 pt high, centred on (x, y) in page inches.
void DrawCheckMark(HPDF_Page page, double x, double y);

}  // namespace w2forms::pdf
