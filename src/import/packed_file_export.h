// The import: one worksheet's employee rows to a packed record file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "import/import_error.h"
#include "import/spreadsheet.h"
#include "import/workbook.h"
#include "record/packed_file_writer.h"

namespace w2forms::import {

// True when none of columns A to BI holds a value: no number or boolean, and no text that
// is left non-empty by TrimCellText. Columns past BI are not looked at.
bool IsBlankRow(const Sheet& sheet, int row);

struct ImportCounts {
  int32_t records = 0;
  int32_t blankRows = 0;
};

// The end of an import: the counts and no error when at least one record was written.
// Otherwise the error, with counts of 0 and 0, except that NoDataRows comes with the blank
// rows it counted.
struct ImportOutcome {
  ImportCounts counts;
  std::optional<ImportError> error;
};

// Writes every non-blank row after the heading row of the sheet to a packed record file
// that replaces the file at outFilePath only when it is whole; records that would make it
// larger than maxFileBytes fail the import; a path that names one of inputs is refused. What the sheet or an allocation throws passes
// on to the export's guard, and the new file is removed as it leaves.
class RowObserver;
ImportOutcome ExportSheetToPackedFile(const Sheet& sheet, std::u16string_view outFilePath,
                                      uint64_t maxFileBytes = MaxPackedFileBytes,
                                      std::span<const std::u16string_view> inputs = {},
                                      RowObserver* observer = nullptr);

// Reads a sheet's rows alongside the export, in the same pass (the form's check of the same
// sheet): every row, the heading row included, is handed to it before the export takes it.
class RowObserver : public RowConsumer {
 public:
  // The sheet is read again from its first row, whole: forget every row seen so far.
  virtual void Restart() = 0;
  // Asked once every row is read, before the file replaces the one at the path: false leaves
  // that file as it was, and the import ends with its counts and no error.
  virtual bool Commit() = 0;

 protected:
  ~RowObserver() = default;
};

// The import of an open workbook's sheet with an observer beside it; the packed file never
// takes the place of one of `inputs` (the workbook's path).
ImportOutcome ImportToPackedFile(Workbook& book, int32_t sheetIndex, std::u16string_view outFilePath,
                                 std::span<const std::u16string_view> inputs, RowObserver& observer);

// W2ExcelImportToPackedFile's steps: checks the output path, opens the workbook and the
// worksheet, and exports it. The book is released on every path, the exceptional one
// included.
ImportOutcome ImportToPackedFile(const char16_t* workbookPath, int32_t sheetIndex,
                                 const char16_t* outFilePath);

}  // namespace w2forms::import
