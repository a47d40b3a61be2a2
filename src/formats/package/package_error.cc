// The sentences a clerk sees when a workbook cannot be imported.
#include "formats/package/package_error.h"

namespace w2forms::formats::package {
namespace {

std::string AsciiPartName(const std::string& part) {
  std::string out;
  for (char c : part) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return out;
}

}  // namespace

std::string PackageErrorMessage(const PackageError& error) {
  switch (error.code) {
    case PackageErrorCode::CannotOpen:
      return "The file could not be opened.";
    case PackageErrorCode::NotWorkbook:
      return "The file is not an Office Open XML workbook.";
    case PackageErrorCode::NotOpenDocumentSpreadsheet:
      return "The file is an OpenDocument file, but not a spreadsheet.";
    case PackageErrorCode::DamagedZip:
      return "The workbook is damaged: its zip directory could not be read.";
    case PackageErrorCode::Encrypted:
      return "The workbook is encrypted.";
    case PackageErrorCode::MissingPart:
      return "The workbook is damaged: its part " + AsciiPartName(error.part) + " is missing.";
    case PackageErrorCode::DamagedPart:
      return "The workbook is damaged: its part " + AsciiPartName(error.part) +
             " could not be read.";
    case PackageErrorCode::DocumentType:
      return "The workbook is damaged: its part " + AsciiPartName(error.part) +
             " holds a document type declaration.";
    case PackageErrorCode::TooLarge:
      return "The workbook is too large to import.";
    case PackageErrorCode::OutOfMemory:
      return "There is not enough memory to read the workbook.";
    case PackageErrorCode::CellTextTooLong:
      return "The workbook is damaged: a cell holds more than the 32,767 characters Excel "
             "allows.";
    case PackageErrorCode::RowTwice:
      return "The workbook is damaged: its part " + AsciiPartName(error.part) + " stores row " +
             std::to_string(error.row + 1) + " twice, so the employee of that row is unclear.";
  }
  return "The workbook could not be read.";
}

}  // namespace w2forms::formats::package
