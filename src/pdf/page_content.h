// Where a page's content stream waits for the save.
#pragma once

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

}  // namespace w2forms::pdf
