// What can go wrong while reading a text file of fields (CSV or tab-separated), and the
// sentence for each.
#pragma once

#include <string>

namespace w2forms::formats::csv {

enum class CsvError {
  CannotOpen,       // the file is not there or cannot be read
  ReadFailed,       // a read failed partway through
  NotText,          // a NUL character: no text file holds one
  PackedRecords,    // the record and field separators of a packed record file
  CellTextTooLong,  // a field longer than MaxCellTextChars
  TooManyColumns,   // a record of more fields than a worksheet has columns
  TooLarge,         // more rows than a worksheet has, or more cells than the import holds
};

// A short English sentence ending in a full stop, in plain ASCII. The caps a zip package
// shares with this reader say what they say for the package.
std::string CsvErrorSentence(CsvError error);

}  // namespace w2forms::formats::csv
