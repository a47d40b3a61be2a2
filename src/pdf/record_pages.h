// The page pair of one record: the instructions page, then the copies page with its four
// employee copies.
#pragma once

#include <hpdf.h>

#include "record/w2_record.h"

namespace w2forms::pdf {

// The three backgrounds of one document; each is stored once and drawn on every copies page.
struct BackgroundImages {
  HPDF_Image copyB;
  HPDF_Image copyC;
  HPDF_Image copy2;
};

// One of the four copies on a copies page: where its background goes and the origin, in
// inches from the page's top-left corner, of the values drawn over it.
struct CopySlot {
  HPDF_Image BackgroundImages::*image;
  double bottomBelowTop;  // points from the page top to the background's bottom edge
  double x0, y0;
};

inline constexpr double BackgroundWidth = 597.6;   // 8.3 in
inline constexpr double BackgroundHeight = 244.8;  // 3.4 in

inline constexpr CopySlot CopySlots[4] = {
    {&BackgroundImages::copyB, 244.8, 0.14, 0.09},
    {&BackgroundImages::copyC, 490.32, 0.14, 3.5},
    {&BackgroundImages::copy2, 738.0, 0.14, 6.94},
    {&BackgroundImages::copy2, 990.72, 0.14, 10.46},
};

// Appends the record's two US legal pages. Exceptions of the drawing code pass through.
void AddRecordPages(HPDF_Doc document, const W2Record& record, const BackgroundImages& images,
                    bool maskSsn);

}  // namespace w2forms::pdf
