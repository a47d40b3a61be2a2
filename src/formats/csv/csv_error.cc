// The sentences a clerk sees when a text file cannot be imported.
#include "formats/csv/csv_error.h"

namespace w2forms::formats::csv {

std::string CsvErrorSentence(CsvError error) {
  switch (error) {
    case CsvError::CannotOpen: return "The file could not be opened.";
    case CsvError::ReadFailed: return "The file could not be read.";
    case CsvError::NotText: return "The file is not a text file: it holds a NUL character.";
    case CsvError::PackedRecords:
      return "The file is a packed record file of W-2 records, not a worksheet.";
    case CsvError::CellTextTooLong:
      return "The workbook is damaged: a cell holds more than the 32,767 characters Excel "
             "allows.";
    case CsvError::TooManyColumns:
      return "The file is damaged: a row holds more than the 16,384 fields a worksheet has "
             "columns for.";
    case CsvError::TooLarge: return "The workbook is too large to import.";
  }
  return "The file could not be read.";
}

}  // namespace w2forms::formats::csv
