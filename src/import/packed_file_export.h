// The import: one worksheet's employee rows to a packed record file.
#pragma once

#include <cstdint>
#include <string_view>

#include "boundary/message_buffer.h"
#include "import/spreadsheet.h"

namespace w2forms::import {

// True when none of columns A to BH holds a value: no number or boolean, and no text that
// is left non-empty by TrimCellText. Columns past BH are not looked at.
bool IsBlankRow(const Sheet& sheet, int row);

// Writes every non-blank row after the heading row of the sheet to a packed record file
// at outFilePath, which is created or emptied. Returns 1 when at least one record was
// written, else 0 after writing why into the message buffer. outRecordCount and
// outBlankRows (each may be null) receive the counts, or 0 and 0 when the file could not
// be created, written or closed. What the sheet or an allocation throws passes on to the
// export's guard, and the file is closed as it leaves.
int32_t ExportSheetToPackedFile(const Sheet& sheet, std::u16string_view outFilePath,
                                int32_t* outRecordCount, int32_t* outBlankRows,
                                const MessageBuffer& msg);

// W2ExcelImportToPackedFile: checks the output path, opens the workbook and the worksheet,
// and exports it. The book is released on every path, the exceptional one included.
int32_t ImportToPackedFile(const char16_t* workbookPath, int32_t sheetIndex,
                           const char16_t* outFilePath, int32_t* outRecordCount,
                           int32_t* outBlankRows, const MessageBuffer& msg);

}  // namespace w2forms::import
