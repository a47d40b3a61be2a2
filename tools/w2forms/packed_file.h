// The packed record file as the host handles it: read back, decoded from UTF-8 and split
// into records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>


namespace w2cli {

// A record's 60 fields, as the packed record text carries them (the header lists them).
constexpr int ColumnCount = 60;
using Fields = std::vector<std::u16string>;

// A packed record file larger than this is refused: a payroll of a hundred thousand
// employees takes about a tenth of it, and the whole file is held in memory twice (bytes and
// UTF-16) while the PDF is made.
constexpr size_t MaxPackedFileBytes = size_t{256} * 1024 * 1024;

struct PackedText {
  std::u16string text;
  int records = 0;  // non-empty pieces between record separators, as the library counts them
};

// Reads a whole packed record file, or standard input for "-". On failure returns nothing
// and sets *error to a sentence.
std::optional<PackedText> ReadPackedFile(const std::string& path, std::string* error);

// The records of a packed text with their 60 fields, as the library splits them.
std::vector<Fields> SplitRecords(const std::u16string& text);

// The packed text of records, as the library's import writes them.
std::u16string JoinRecords(const std::vector<Fields>& records);

}  // namespace w2cli
