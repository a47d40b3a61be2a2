#include "pdf/copy_overlay.h"

namespace w2forms::pdf {

void DrawCopyOverlay(HPDF_Doc, HPDF_Page, const W2Record&, double, double, bool) {}

}  // namespace w2forms::pdf
