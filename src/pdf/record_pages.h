// The page pair of one record: the instructions page, then the copies page with its four
// employee copies.
#pragma once

#include <cstdint>

#include <hpdf.h>

#include "pdf/shared_resources.h"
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

// A legal sheet of four copies is perforated at 3.5, 7.0 and 10.5 in, so each copy has a
// quarter of the page, and every copy stands in its quarter as every other does: its
// background at the quarter's top edge, its origin 0.14 in right of the page's edge and
// 0.09 in below the background's top. The artwork's ink then keeps at least 0.1 in from each
// perforation, and the lowest copy ends as high above the page's foot as the others do.
inline constexpr double QuarterHeight = 252.0;  // points
inline constexpr double OriginRight = 0.14;     // inches
inline constexpr double OriginDown = 0.09;      // inches below the background's top

constexpr CopySlot SlotInQuarter(HPDF_Image BackgroundImages::*image, int quarter) {
  return {image, quarter * QuarterHeight + BackgroundHeight, OriginRight,
          quarter * QuarterHeight / 72 + OriginDown};
}

inline constexpr CopySlot CopySlots[4] = {
    SlotInQuarter(&BackgroundImages::copyB, 0),
    SlotInQuarter(&BackgroundImages::copyC, 1),
    SlotInQuarter(&BackgroundImages::copy2, 2),
    SlotInQuarter(&BackgroundImages::copy2, 3),
};

// One node of libHaru's page tree holds at most 32,766 pages (its arrays stop at 32,767
// elements), and HPDF_AddPage fails past that.
inline constexpr uint64_t MaxPagesInOneNode = 32'766;
// A longer document hangs its pages in nodes of this many under the root, which holds up to
// 32,766 of them: far more pages than a document's memory allows.
inline constexpr uint32_t PagesPerTreeNode = 8'192;

// Readies the page tree for pageCount pages; call before the first page. A document of up to
// MaxPagesInOneNode pages keeps libHaru's single node, and so the bytes it always had.
// False when libHaru refused the configuration.
bool PreparePageTree(HPDF_Doc document, uint64_t pageCount);

// What the page pairs of one document share, made as the first pair needs it: the resource
// dictionary, and the content stream of the instructions page's fixed part, drawn on the
// first instructions page and shown on every later one. Belongs with its document.
struct SharedPageParts {
  SharedResources resources;
  HPDF_Dict instructionsFixedPart = nullptr;
};

// Appends the record's two US legal pages. False when libHaru could not add a page (its
// error handler has the reason); throws std::bad_alloc when memory ran out. Exceptions of
// the drawing code pass through.
[[nodiscard]] bool AddRecordPages(HPDF_Doc document, const W2Record& record,
                                  const BackgroundImages& images, SharedPageParts& shared,
                                  bool maskSsn);

}  // namespace w2forms::pdf
