// The template's file: written in the format its name asks for.
#pragma once

#include <optional>
#include <string>

#include "xlsx_writer.h"

namespace w2cli {

// The bytes of the sheet in the format that the extension of `out` names (.xlsx, .ods, .csv,
// or tab-separated .tsv and .txt; .xlsx for standard output, "-"), or nothing when no
// format has that extension.
std::optional<std::string> TemplateFile(const std::string& out, const XlsxSheet& sheet);

}  // namespace w2cli
