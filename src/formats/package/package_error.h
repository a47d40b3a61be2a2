// What can go wrong while reading a workbook stored as a zip package of XML parts, and the
// sentence for each.
#pragma once

#include <cstdint>
#include <string>

namespace w2forms::formats::package {

enum class PackageErrorCode {
  CannotOpen,      // the file is not there or cannot be read
  NotWorkbook,     // not a zip package, or a package without a SpreadsheetML workbook
  NotOpenDocumentSpreadsheet,  // an OpenDocument package of another kind (a text, a drawing)
  DamagedZip,      // starts as a zip but its central directory cannot be read (truncated)
  Encrypted,       // a password-protected workbook: a compound file wrapping the package
  MissingPart,     // a part the workbook refers to is not in the package
  DamagedPart,     // a part does not inflate, fails its CRC, or is not the XML it must be
  DocumentType,    // a part declares a document type (the door to entity tricks)
  TooLarge,        // over one of the caps on parts, total size, cells or shared strings
  CellTextTooLong, // a cell's text is longer than MaxCellTextChars
  OutOfMemory,     // an allocation failed while reading
  RowTwice,        // a worksheet stores one row in two <row> elements
};

struct PackageError {
  PackageErrorCode code;
  std::string part;  // the part concerned, where the sentence names one
  uint32_t row = 0;  // RowTwice: the row, counted from 0
};

inline PackageError MakePackageError(PackageErrorCode code, std::string part = {}) {
  return PackageError{code, std::move(part)};
}

// A short English sentence ending in a full stop, ASCII only (it reaches the host as text in
// its ANSI code page): a part name's other characters become "?".
std::string PackageErrorMessage(const PackageError& error);

}  // namespace w2forms::formats::package
