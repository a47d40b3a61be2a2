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

// The cells of the table at index handed to the sink in row order, each repeated row and
// cell as many times as it is repeated. A cell without a value (an empty or a covered cell
// that holds nothing) is no cell; a formula without a cached result is NoValue. Nothing
// when the table was read whole.
std::optional<PackageError> StreamTable(ZipArchive& zip, const ZipEntry& content, size_t index,
                                        CellSink& sink);

}  // namespace w2forms::formats::ods
