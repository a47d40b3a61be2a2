// A worksheet part: the cells of <sheetData>, with their types and cached values, into a
// CellTable. This is the import's hot path; it allocates nothing per cell but the text of
// cells that carry their own string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/sheet/date_serial.h"
#include "formats/package/package_error.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"
#include "formats/sheet/cell_sink.h"
#include "formats/sheet/cell_table.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;


// Cell types by their t attribute: "n" or none a number, "s" an index into the shared
// strings, "inlineStr" the text of its <is>, "str" a formula's text result, "b" a boolean,
// "e" an error (no value), "d" an ISO 8601 date (its serial in `dateSystem`). A formula
// cell answers with its cached <v>; without one it has no value. The shared strings that
// cells use are added to the table's pool once each, on first use.
Result<CellTable, PackageError> ReadWorksheetPart(ZipArchive& zip, const ZipEntry& entry,
                                               const std::vector<std::u16string>& sharedStrings,
                                               DateSystem dateSystem);

// The same cells handed to the sink one by one as the part inflates, none of them held:
// nothing when the whole part was read, or why it could not be (the sink may then have
// received the cells before the fault). The cell cap counts the cells given to the sink.
std::optional<PackageError> StreamWorksheetPart(ZipArchive& zip, const ZipEntry& entry,
                                             const std::vector<std::u16string>& sharedStrings,
                                             DateSystem dateSystem, formats::CellSink& sink);

}  // namespace w2forms::formats::ooxml
