// The sentences of WorkbookError, kept in one place.
#include "formats/biff/workbook_error.h"

namespace w2forms::formats::biff {

const char* WorkbookErrorSentence(WorkbookError error) {
  switch (error) {
    case WorkbookError::CannotOpen: return "The file could not be opened.";
    case WorkbookError::TooLarge:
      return "The file is larger than any workbook that can be imported.";
    case WorkbookError::NotExcel97: return "The file is not an Excel 97-2003 workbook.";
    case WorkbookError::Encrypted: return "The workbook is encrypted.";
    case WorkbookError::OlderVersion:
      return "The workbook was saved in an Excel version older than Excel 97, which is not "
             "supported.";
    case WorkbookError::BadHeader:
      return "The workbook is damaged: its compound file header is invalid.";
    case WorkbookError::BrokenChain: return "The workbook is damaged: a sector chain is broken.";
    case WorkbookError::Truncated: return "The workbook is damaged: the file is cut short.";
    case WorkbookError::BadDirectory:
      return "The workbook is damaged: its directory is invalid.";
    case WorkbookError::BadRecord:
      return "The workbook is damaged: a record is cut short or too long.";
    case WorkbookError::BadSharedStrings:
      return "The workbook is damaged: its shared string table is invalid.";
    case WorkbookError::CellTextTooLong:
      return "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows.";
    case WorkbookError::BadSheetOffset:
      return "The workbook is damaged: a worksheet is missing from it.";
    case WorkbookError::TooManyCells:
      return "The workbook is damaged: a worksheet holds more cells than an Excel 97-2003 "
             "sheet can.";
  }
  return "The workbook could not be read.";
}

std::string RowStoredTwiceSentence(uint32_t row) {
  return "The workbook is damaged: a worksheet stores row " + std::to_string(row + 1) +
         " twice, so the employee of that row is unclear.";
}

}  // namespace w2forms::formats::biff
