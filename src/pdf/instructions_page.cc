#include "pdf/instructions_page.h"

namespace w2forms::pdf {

void DrawInstructionsPage(HPDF_Doc, HPDF_Page, const W2Record&) {}

}  // namespace w2forms::pdf
