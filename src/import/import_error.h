// What stops a workbook query or an import, as a value: the boundary gives each its sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace w2forms::import {

enum class ImportErrorCode {
  NoWorkbookPath,    // the path is null or empty
  NotAWorkbookName,  // its extension names no format the import reads
  LoadFailed,        // the file could not be read as a workbook (readerReason says why)
  SheetMissing,      // the worksheet index is out of range
  SheetNotOpened,    // the worksheet is there but could not be read (readerReason says why)
  NoOutputPath,      // the packed file's path is null or empty
  OutputNotCreated,  // the packed file could not be created
  OutputNotWritten,  // a write, the close or the replace of the packed file failed (writeFailure)
  OutputTooLarge,    // the records would pass the packed file's bound
  NoDataRows,        // the sheet holds no row after the heading row that is not blank
  Box14bNoFreeLine,  // a row's box 14b codes (column BI) found its four box 14 lines taken (row)
};

struct ImportError {
  ImportErrorCode code;
  // The reader's own account of a failed load or sheet, ASCII (it reaches the host as text
  // in the ANSI code page); nothing when it gave none.
  std::optional<std::string> readerReason = std::nullopt;
  // Why the system refused the packed file, for OutputNotCreated and OutputNotWritten.
  std::optional<platform::WriteFailure> writeFailure = std::nullopt;
  // The worksheet row as Excel numbers it (from 1), for Box14bNoFreeLine.
  std::optional<int32_t> row = std::nullopt;
};

}  // namespace w2forms::import
