// A text file of fields (CSV, or tab-separated) read as a workbook of one sheet: each
// record a row, each field a cell, a number when it is a plain decimal, else text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "formats/byte_source.h"
#include "formats/csv/csv_error.h"
#include "formats/result.h"
#include "formats/sheet/workbook_reader.h"

namespace w2forms::formats::csv {

// The rows of a worksheet since Excel 2007; a longer file is no sheet a clerk keeps.
inline constexpr uint32_t MaxRows = 1'048'576;
inline constexpr uint32_t MaxColumns = 16'384;
// The cells one sheet may hold, as for a zip package: 16 bytes each in memory.
inline constexpr uint64_t MaxCells = 16'000'000;

class CsvReader final : public WorkbookReader {
 public:
  // The file read from source, which the reader keeps; its one sheet is called sheetName.
  // Nothing of it is read but its first 64 KB: CannotOpen when they cannot be, NotText for
  // a NUL byte in them (without a UTF-16 mark), PackedRecords for a packed record file's
  // separators.
  static Result<std::unique_ptr<CsvReader>, CsvError> Open(std::unique_ptr<ByteSource> source,
                                                           std::u16string sheetName);

  size_t sheetCount() const override { return 1; }
  const std::u16string& sheetName(size_t) const override { return sheetName_; }
  bool sheetHidden(size_t) const override { return false; }
  std::optional<std::string> StreamCells(size_t index, CellSink& sink) override;

  // The records handed to the sink as they are read, in the file's order; nothing when the
  // whole file was read. A field in quotes may hold the delimiter, line breaks, and a quote
  // written twice; an empty field is no cell.
  std::optional<CsvError> Stream(CellSink& sink);

 private:
  CsvReader(std::unique_ptr<ByteSource> source, std::u16string sheetName)
      : source_(std::move(source)), sheetName_(std::move(sheetName)) {}

  std::unique_ptr<ByteSource> source_;
  std::u16string sheetName_;
};

}  // namespace w2forms::formats::csv
