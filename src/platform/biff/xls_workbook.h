// XlsWorkbook: an Excel 97-2003 workbook read from the bytes of its file. The globals are
// read at once; each sheet's cells only when asked for.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/biff/workbook_error.h"
#include "platform/biff/workbook_globals.h"
#include "platform/result.h"
#include "platform/sheet/cell_table.h"

namespace w2forms::platform::biff {

// Four full sheets of 65,536 payroll rows by 60 columns fit below this; a larger file is
// refused before it is read into memory.
inline constexpr uint64_t MaxFileBytes = uint64_t{256} << 20;

class XlsWorkbook {
 public:
  // Returns errors, never throws (except std::bad_alloc when memory runs out).
  static Result<XlsWorkbook, WorkbookError> Open(std::span<const uint8_t> file);

  const std::vector<SheetEntry>& sheets() const { return globals_.sheets; }
  // The cells of the sheet at an index of sheets().
  Result<CellTable, WorkbookError> ReadSheet(size_t index) const;

 private:
  std::vector<uint8_t> stream_;  // the Workbook stream, all the file that is still needed
  WorkbookGlobals globals_;
};

}  // namespace w2forms::platform::biff
