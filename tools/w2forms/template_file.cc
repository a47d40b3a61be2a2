// The template's formats by extension.
#include "template_file.h"

#include "csv_writer.h"
#include "ods_writer.h"
#include "utf8_path.h"

namespace w2cli {

std::optional<std::string> TemplateFile(const std::string& out, const XlsxSheet& sheet) {
  std::string ext = out == "-" ? ".xlsx" : Utf8Of(PathOf(out).extension());
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext == ".xlsx") return XlsxWorkbook({sheet});
  if (ext == ".ods") return OdsWorkbook({sheet});
  if (ext == ".csv") return CsvText(sheet, ',');
  if (ext == ".tsv" || ext == ".txt") return CsvText(sheet, '\t');
  return std::nullopt;
}

}  // namespace w2cli
