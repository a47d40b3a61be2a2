// Where a page's content stream waits for the save.
#pragma once

#include <hpdf.h>

namespace w2forms::pdf {

// libHaru keeps every page's content until the document is saved, in a memory stream that
// grows in whole 4 KB blocks: a copies page of 9 KB holds 12 KB, an instructions page of
// 6.5 KB holds 8 KB, and that slack is most of what a record costs beyond libHaru's own
// objects. HoldContentCompactly gives a newly added page a stream of ours instead, one block
// that grows while the page is drawn; TrimContent cuts it to the bytes written once the page
// is done. libHaru reads the same bytes back at the save, so the PDF does not change.
//
// HoldContentCompactly leaves a page that has content already (or when its own allocation
// fails) with libHaru's stream, which works as before.
void HoldContentCompactly(HPDF_Page page);
void TrimContent(HPDF_Page page);

}  // namespace w2forms::pdf
