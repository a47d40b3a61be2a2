// XlsWorkbook: an Excel 97-2003 workbook read from the bytes of its file. The globals are
// read at once; each sheet's cells only when asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/biff/workbook_error.h"
#include "formats/biff/workbook_globals.h"
#include "formats/result.h"
#include "formats/sheet/cell_sink.h"
#include "formats/sheet/cell_table.h"
#include "formats/sheet/workbook_reader.h"

namespace w2forms::formats::biff {

// Four full sheets of 65,536 payroll rows by 60 columns fit below this; a larger file is
// refused before it is read into memory.
inline constexpr uint64_t MaxFileBytes = uint64_t{256} << 20;

class XlsWorkbook final : public WorkbookReader {
 public:
  // Takes the file's bytes, which it keeps while the Workbook stream is a view of them.
  // Returns errors, never throws (except std::bad_alloc when memory runs out).
  static Result<XlsWorkbook, WorkbookError> Open(std::vector<uint8_t> file);
  // The same from bytes the caller holds (a mapped file) for as long as the workbook lives.
  static Result<XlsWorkbook, WorkbookError> OpenView(std::span<const uint8_t> file);

  XlsWorkbook(XlsWorkbook&&) = default;
  XlsWorkbook& operator=(XlsWorkbook&&) = default;
  XlsWorkbook(const XlsWorkbook&) = delete;  // stream_ points into this object's buffers

  const std::vector<SheetEntry>& sheets() const { return globals_.sheets; }
  // The cells of the sheet at an index of sheets().
  Result<CellTable, WorkbookError> ReadSheet(size_t index) const;
  // The same cells handed to the sink as they are read, none of them held; nothing when the
  // whole sheet was read.
  std::optional<WorkbookError> StreamSheet(size_t index, CellSink& sink) const;
  // The number of shared strings, for a sink that keeps them (CellTableSink).
  uint32_t sharedStringCount() const { return static_cast<uint32_t>(globals_.sharedStrings.size()); }

  size_t sheetCount() const override { return globals_.sheets.size(); }
  const std::u16string& sheetName(size_t index) const override { return globals_.sheets[index].name; }
  bool sheetHidden(size_t index) const override { return globals_.sheets[index].hidden; }
  std::optional<std::string> StreamCells(size_t index, CellSink& sink) override;

 private:
  XlsWorkbook() = default;
  // Opens the file's bytes, held by `file_` or by the caller.
  static Result<XlsWorkbook, WorkbookError> OpenBytes(std::span<const uint8_t> file,
                                                      std::vector<uint8_t> owned);

  // The Workbook stream is a view of the file where its sectors run on one after another
  // (no copy of a large file is made), else a copy gathered sector by sector. Moving a
  // vector keeps its buffer, so the view survives a move of the workbook. The shared
  // strings view the stream too.
  std::vector<uint8_t> file_;  // empty when the caller holds the file
  std::vector<uint8_t> copiedStream_;
  std::span<const uint8_t> stream_;
  WorkbookGlobals globals_;
};

}  // namespace w2forms::formats::biff
