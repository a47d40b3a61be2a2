// The employee instructions page of one record: the two address blocks over fourteen short
// explanations of the form, printed on the back of the four copies.
#pragma once

#include <hpdf.h>

#include "record/w2_record.h"

namespace w2forms::pdf {

// The part that changes from record to record: the caption, the employer's block and the
// employee's.
void DrawInstructionsRecordPart(HPDF_Doc document, HPDF_Page page, const W2Record& record);

// The part every instructions page draws alike: the title, the introduction, the fourteen
// sections and the footer. It depends on no record and on no state a record's part leaves,
// so it can be drawn once and shown after every page's record part.
void DrawInstructionsFixedPart(HPDF_Doc document, HPDF_Page page);

// The whole page, both parts in the page's own content.
void DrawInstructionsPage(HPDF_Doc document, HPDF_Page page, const W2Record& record);

}  // namespace w2forms::pdf
