// Opening a workbook named by the host: its name must name a format the import reads (see
// workbook_formats.cc); every refusal is an ImportError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/result.h"
#include "import/import_error.h"
#include "import/workbook.h"

namespace w2forms::import {

// Everything from the path's last "." on, A to Z lower-cased; empty when there is no dot.
// The dot may lie in a folder name: the result then holds the separators after it.
std::u16string WorkbookExtension(std::u16string_view path);

// The workbook at workbookPath, whose name must end in .xls, .xlsx, .ods, .csv, .tsv or .txt
// (in any case), read by the reader its content calls for (see Workbook::Open); or why there
// is none. A null path reads as empty. What an allocation throws passes on.
formats::Result<Workbook, ImportError> OpenWorkbook(
    const char16_t* workbookPath, SheetListing listing = SheetListing::OnOpen);

}  // namespace w2forms::import
