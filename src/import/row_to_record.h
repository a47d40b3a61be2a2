// One worksheet row to one W2Record: column A feeds field 0, B field 1, up to BH, field 59;
// column BI goes into the first free box 14 line as a 14b line.
#pragma once

#include "import/import_columns.h"
#include "import/spreadsheet.h"
#include "record/w2_record.h"

namespace w2forms::import {

// Reads columns A to BH of the row, each through its column's cell reader, and replaces
// every packed-text separator in the fields by a blank; an unreadable cell gives an empty
// field. Codes in column BI become the 14b line "14b CODES" in the first of the four box 14
// lines that is empty or blank. Every field of `record` is replaced; an import passes the
// same record for each row, so that its fields' buffers serve row after row.
// False when BI holds codes and all four box 14 lines are taken: the record then lacks the
// codes, and the row must not be printed as if it had none.
[[nodiscard]] bool RowToW2Record(const Sheet& sheet, int row, W2Record& record);
// The same for a reader that looks at the fields only; a row that returns false above has
// no codes in it.
W2Record RowToW2Record(const Sheet& sheet, int row);

}  // namespace w2forms::import
