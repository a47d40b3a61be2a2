// The form's rules over packed record text, the records W2CreatePdf takes: each record's own
// rules, and the shapes of the values across the records. A packed record has no heading
// row and no worksheet cells, so those rules do not apply.
#pragma once

#include <string_view>

#include "rules/worksheet_check.h"

namespace w2forms::rules {

// Split as W2CreatePdf splits the text (an empty record text is no record). The sink's rows
// are the records' 1-based numbers.
CheckSummary CheckPackedText(std::u16string_view packed, ProblemSink& sink);

}  // namespace w2forms::rules
