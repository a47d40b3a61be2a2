// A CSV writer for one worksheet of text and number cells, as spreadsheet programs save
// one: UTF-8 with its byte-order mark (which tells Excel the encoding), CRLF line ends.
#pragma once

#include <string>

#include "xlsx_writer.h"

namespace w2cli {

// The sheet's rows, fields separated by `delimiter` (',' or '\t'); a field holding the
// delimiter, a quote or a line break is quoted, its quotes doubled.
std::string CsvText(const XlsxSheet& sheet, char delimiter);

}  // namespace w2cli
