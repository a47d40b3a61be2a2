// Workbooks whose box 1 cells hold NaNs, infinities, the largest doubles and denormals, in
// NUMBER, RK and FORMULA records: bits that an x87 load traps on, or that an x87 set to a
// lower precision rounds. Each row names its case in the first-name column (field 10).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace w2win {

struct NonFiniteBook {
  std::wstring file;               // the workbook's file name
  std::vector<std::string> names;  // field 10 of each record, in row order
  std::vector<std::string> box1;   // the box 1 text (field 19) the import must give
};

// Writes the three workbooks (one per record kind) into folder and returns what each must
// give.
std::vector<NonFiniteBook> WriteNonFiniteBooks(const std::filesystem::path& folder);

}  // namespace w2win
