// Telling a file's kind from its first bytes.
#include "import/input_kind.h"

#include <algorithm>
#include <string>

#include "formats/signatures.h"
#include "import/open_workbook.h"

namespace w2forms::import {
namespace {

// An OpenDocument package stores "mimetype" first, uncompressed, so its content type
// follows the local header (30 bytes) and the name (8) at once.
constexpr std::string_view OdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr size_t MimeTypeAt = 38;

bool Holds(std::span<const uint8_t> bytes, uint8_t b) {
  return std::find(bytes.begin(), bytes.end(), b) != bytes.end();
}

}  // namespace

InputKind DetectInputKind(std::span<const uint8_t> head, std::u16string_view name) {
  // The signatures first: a workbook's binary parts may hold any byte, 0x1F included.
  if (formats::StartsWithOle2(head)) return InputKind::Xls;
  if (formats::StartsWithZip(head)) {
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    if (text.size() >= MimeTypeAt + OdsMimeType.size() && text.substr(MimeTypeAt, OdsMimeType.size()) == OdsMimeType) {
      return InputKind::Ods;
    }
    return InputKind::Xlsx;
  }
  if (head.empty() || Holds(head, 0x1F) || Holds(head, 0x1E)) return InputKind::PackedRecords;
  if (WorkbookExtension(name) == u".csv") return InputKind::Csv;
  // Text of several lines with a delimiter on the first: what a spreadsheet saves as CSV.
  const auto lineEnd = std::find(head.begin(), head.end(), uint8_t{'\n'});
  const bool text = std::none_of(head.begin(), head.end(), [](uint8_t b) { return b < 0x09 || (b > 0x0D && b < 0x20); });
  const bool delimited = std::any_of(head.begin(), lineEnd, [](uint8_t b) { return b == ',' || b == ';' || b == '\t'; });
  if (text && delimited && lineEnd != head.end()) return InputKind::Csv;
  return InputKind::Other;
}

bool IsReadableWorkbook(InputKind kind) {
  switch (kind) {
    case InputKind::Xls:
    case InputKind::Xlsx:
    case InputKind::Ods:
    case InputKind::Csv: return true;
    case InputKind::PackedRecords:
    case InputKind::Other: return false;
  }
  return false;
}

}  // namespace w2forms::import
