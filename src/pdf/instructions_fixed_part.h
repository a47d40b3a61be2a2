// The instructions page's fixed part, drawn once a process rather than once a document.
#pragma once

#include <hpdf.h>

namespace w2forms::pdf {

// Puts the instructions page's fixed part (DrawInstructionsFixedPart) into the content
// stream just started on the page, finished. Its deflated bytes depend only on the
// resource names its two fonts have in the document, so the first document of a process to
// draw it keeps them, and every later one with the same names (a `--split` run, a host's
// repeated calls) takes them instead of drawing and deflating the part again: the saved
// bytes are the same either way. A few namings are kept, each some 4 KB, behind a mutex, for
// the life of the library. Exceptions of the drawing code pass through.
void PutInstructionsFixedPart(HPDF_Doc document, HPDF_Page page);

}  // namespace w2forms::pdf
