// The employee instructions page of one record.
#pragma once

#include <hpdf.h>

#include "record/w2_record.h"

namespace w2forms::pdf {

void DrawInstructionsPage(HPDF_Doc document, HPDF_Page page, const W2Record& record);

}  // namespace w2forms::pdf
