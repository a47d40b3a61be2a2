// The content part of an OpenDocument spreadsheet (content.xml): its tables, which are the
// sheets, and each table's rows and cells (ODF 1.2 part 1, section 9).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/package/package_error.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"
#include "formats/sheet/cell_sink.h"

namespace w2forms::formats::ods {

using package::PackageError;
using package::ZipArchive;
using package::ZipEntry;

struct OdsSheet {
  std::u16string name;  // table:name
  bool hidden;          // its table style says table:display="false"
};

// The tables of the spreadsheet in document order; no cell is read.
Result<std::vector<OdsSheet>, PackageError> ReadSheetList(ZipArchive& zip, const ZipEntry& content);

// What a reading of one table learnt of the part.
struct TableRead {
  std::vector<OdsSheet> sheets;  // the tables read past, in document order
  bool listed = false;           // the part was read through: sheets are all its tables
  std::optional<PackageError> failure;  // nothing when the table was read whole
  // The failure lies in the table's cells (a damaged value, a cap on cells or text, a sink
  // that stopped) rather than in the part, which a listing would have found too.
  bool cellsFailed = false;
};

// The cells of the table at index handed to the sink in row order, each repeated row and
// cell as many times as it is repeated. A cell without a value (an empty or a covered cell
// that holds nothing) is no cell; a formula without a cached result is NoValue. With
// throughPart the part is read to its end after the table, listing the tables on the way,
// so that one pass both lists the sheets and reads one; else the reading ends with the
// table. A part without that table gives no cell and no failure.
TableRead StreamTable(ZipArchive& zip, const ZipEntry& content, size_t index, CellSink& sink,
                      bool throughPart);

}  // namespace w2forms::formats::ods
