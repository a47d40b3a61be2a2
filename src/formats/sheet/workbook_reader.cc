// The whole sheet read through the stream into a table.
#include "formats/sheet/workbook_reader.h"

namespace w2forms::formats {

Result<CellTable, std::string> ReadCells(WorkbookReader& reader, size_t index) {
  CellTableSink sink;
  if (auto failure = reader.StreamCells(index, sink)) return Fail(std::move(*failure));
  sink.cells.Finish();
  return std::move(sink.cells);
}

}  // namespace w2forms::formats
