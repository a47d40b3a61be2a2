// WorkbookReader: what every workbook format answers, whatever its container: the sheets in
// the workbook's order, and each sheet's cells handed to a CellSink as they are read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "formats/result.h"
#include "formats/sheet/cell_sink.h"
#include "formats/sheet/cell_table.h"

namespace w2forms::formats {

class WorkbookReader {
 public:
  virtual ~WorkbookReader() = default;

  virtual size_t sheetCount() const = 0;
  // The sheet's name as the workbook lists it (index below sheetCount()); no cell is read.
  virtual const std::u16string& sheetName(size_t index) const = 0;
  // A hidden sheet is still a sheet of the workbook, counted and named like the others.
  virtual bool sheetHidden(size_t index) const = 0;
  // Hands the sheet's cells to the sink in the order the file stores them; nothing when the
  // whole sheet was read, else why not: a short English sentence ending in a full stop, in
  // plain ASCII (the host reads it in its ANSI code page). A sink that stops ends the
  // reading with a failure; the sink knows why. Returns errors; only an allocation throws.
  virtual std::optional<std::string> StreamCells(size_t index, CellSink& sink) = 0;
};

// Every cell of the sheet at index kept in a table, or the reader's sentence.
Result<CellTable, std::string> ReadCells(WorkbookReader& reader, size_t index);

}  // namespace w2forms::formats
