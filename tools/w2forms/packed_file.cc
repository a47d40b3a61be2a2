// Reading a packed record file and splitting it into records.
#include "packed_file.h"

#include <string_view>

#include "os.h"
#include "text_convert.h"

namespace w2cli {
namespace {

constexpr char16_t RecordSeparator = u'\x1e';
constexpr char16_t FieldSeparator = u'\x1f';

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

std::optional<PackedText> ReadPackedFile(const std::string& path, std::string* error) {
  std::optional<std::string> bytes = ReadBounded(path, MaxPackedFileBytes, error);
  if (!bytes) return std::nullopt;
  // The library takes the records as a NUL-terminated string, so a NUL in the file would
  // silently drop every record after it; such a file is refused instead.
  if (const size_t nul = bytes->find('\0'); nul != std::string::npos) {
    *error = (path == "-" ? std::string("standard input") : "'" + path + "'") +
             " holds a NUL byte at offset " + std::to_string(nul) +
             "; a packed record file never does.";
    return std::nullopt;
  }
  PackedText packed;
  packed.text = Utf8ToUtf16(*bytes);
  for (std::u16string_view piece : Split(packed.text, RecordSeparator)) {
    if (!piece.empty()) ++packed.records;
  }
  return packed;
}

std::vector<Fields> SplitRecords(const std::u16string& text) {
  std::vector<Fields> records;
  for (std::u16string_view piece : Split(text, RecordSeparator)) {
    if (piece.empty()) continue;
    Fields fields;
    for (std::u16string_view f : Split(piece, FieldSeparator)) {
      if (fields.size() == ColumnCount) break;
      fields.emplace_back(f);
    }
    fields.resize(ColumnCount);
    records.push_back(std::move(fields));
  }
  return records;
}

std::u16string JoinRecords(const std::vector<Fields>& records) {
  std::u16string text;
  for (size_t r = 0; r < records.size(); ++r) {
    if (r > 0) text += RecordSeparator;
    for (size_t f = 0; f < records[r].size(); ++f) {
      if (f > 0) text += FieldSeparator;
      text += records[r][f];
    }
  }
  return text;
}

}  // namespace w2cli
