// The CSV writer (RFC 4180, with the byte-order mark spreadsheet programs write).
#include "csv_writer.h"

namespace w2cli {

std::string CsvText(const XlsxSheet& sheet, char delimiter) {
  std::string out = "\xEF\xBB\xBF";
  for (const auto& row : sheet.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += delimiter;
      const std::string& v = row[c].value;
      if (v.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos) {
        out += v;
        continue;
      }
      out += '"';
      for (const char ch : v) {
        if (ch == '"') out += '"';
        out += ch;
      }
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace w2cli
