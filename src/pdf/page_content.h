// Where a page's content stream waits for the save.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <hpdf.h>

namespace w2forms::pdf {

// libHaru keeps every page's content until the document is saved, in a memory stream that
// grows in whole 4 KB blocks: a copies page of 9 KB holds 12 KB, an instructions page of
// 6.5 KB holds 8 KB, and that slack is most of what a record costs beyond libHaru's own
// objects. HoldContentCompactly gives a newly added page a stream of ours instead, one block
// that grows while the page is drawn; FinishContent cuts it to the bytes written once the
// page is done. libHaru reads the same bytes back at the save, so the PDF does not change.
//
// FinishContent goes further where the document deflates its page contents (HPDF_COMP_TEXT):
// it deflates the page's content at once, as libHaru would at the save, and holds only the
// deflated bytes, some a quarter of the page's content, so that a document in memory costs
// about what it will take on disk. The content dictionary then writes its Filter entry
// itself, libHaru finds nothing to deflate, and the save writes the same objects. Drawing on
// a finished page inflates its content again first.
//
// HoldContentCompactly leaves a page that has content already (or when its own allocation
// fails) with libHaru's stream, which works as before; FinishContent then does nothing.
void HoldContentCompactly(HPDF_Page page);
void FinishContent(HPDF_Page page);

// A page's content may be several streams that a reader runs as one, and a stream may be
// shown on several pages: what every page of a kind draws alike is drawn once a document.
// StartSharedContent starts a further stream on a page whose own stream is finished; what is
// drawn from then on goes to it, held and deflated as the page's own (FinishContent). Null
// when libHaru refused. The stream starts in whatever graphics state the page's own left,
// and other pages show it after theirs: what is drawn into it must set every state it uses.
HPDF_Dict StartSharedContent(HPDF_Page page);
// Shows a stream started on another page of the same document after this page's own
// content; nothing more may be drawn on the page. False when memory ran out. The stream's
// resource names must mean the same on both pages (SharedResources).
bool ShowSharedContent(HPDF_Page page, HPDF_Dict shared);

// A finished page's content as FinishContent holds it once deflated, and the count of bytes
// before deflating: what it takes to give another page of any document the same content
// without drawing it again.
struct DeflatedContent {
  std::vector<uint8_t> bytes;
  uint32_t plainSize = 0;
};
// A copy of the page's finished content; nothing when it is not held deflated (the document
// does not deflate its pages, or memory ran out) or when memory runs out for the copy.
std::optional<DeflatedContent> CopyDeflatedContent(HPDF_Page page);
// Makes the content of a page on which nothing is drawn yet the given deflated bytes, as
// FinishContent would have left it had they been drawn and deflated there. False, with the
// page as it was, where FinishContent would not have deflated or memory ran out.
bool SetDeflatedContent(HPDF_Page page, std::span<const uint8_t> bytes, uint32_t plainSize);

}  // namespace w2forms::pdf
