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

  // A format that keeps its sheet list nowhere but among the cells (OpenDocument) may be
  // opened without reading it, so that reading one sheet reads the file once. While the
  // sheets are pending, sheetCount() counts the sheets read past so far, and StreamCells()
  // takes any index: it reads the list on the way (whole, when it reads to the end) and
  // hands no cell for a sheet the workbook does not have.
  virtual bool sheetsPending() const { return false; }
  // Reads the whole sheet list if it is pending; nothing when it is read, else why not,
  // as StreamCells() says it.
  virtual std::optional<std::string> ListSheets() { return std::nullopt; }
  // Whether the last StreamCells() of a reader whose sheets were pending failed on the
  // workbook itself (a damaged or oversized part, as ListSheets() would have found), rather
  // than on the sheet's cells.
  virtual bool listingFailed() const { return false; }
};

// Every cell of the sheet at index kept in a table, or the reader's sentence.
Result<CellTable, std::string> ReadCells(WorkbookReader& reader, size_t index);

}  // namespace w2forms::formats
