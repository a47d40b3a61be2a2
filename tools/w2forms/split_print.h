// `print --split`: one PDF per employee, named from a pattern, printed on several threads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "packed_file.h"

namespace w2cli {

constexpr const char* DefaultSplitPattern = "{row}-{last}-{ssn4}.pdf";

struct SplitRecord {
  const Fields* fields = nullptr;
  int record = 0;            // 1-based
  int row = 0;               // the worksheet row, as Excel numbers it
};

// The file name of one employee's PDF: the pattern with {record}, {row}, {first}, {last} and
// {ssn4} (the SSN's last four digits, never more) replaced, each part made safe for a file
// name. On failure (an unknown placeholder) returns nothing with *error set.
std::optional<std::string> SplitFileName(const std::string& pattern, const SplitRecord& record,
                                         std::string* error);

// A file name as a file system that ignores case compares it (Windows and macOS by default):
// the letters of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic in lower case, so that
// "SMITH.pdf" and "Smith.pdf", or "ÉLAN" and "élan", fold to one.
std::u16string FoldedName(const std::string& utf8);

struct SplitSettings {
  std::string folder;
  std::string assets;
  bool maskSsn = false;
  unsigned jobs = 1;
};

// Prints each record into its file (names already made, one per record). Returns the first
// library status that was not 0, or 0; every failure is reported on standard error.
int PrintSplit(const SplitSettings& settings, const std::vector<SplitRecord>& records,
               const std::vector<std::string>& names);

}  // namespace w2cli
