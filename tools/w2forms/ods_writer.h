// A small .ods writer: worksheets of text and number cells in an OpenDocument package of
// stored entries. Enough for the template; LibreOffice, Excel and the library read it.
#pragma once

#include <string>
#include <vector>

#include "xlsx_writer.h"

namespace w2cli {

// The bytes of an .ods file holding the sheets in order.
std::string OdsWorkbook(const std::vector<XlsxSheet>& sheets);

}  // namespace w2cli
