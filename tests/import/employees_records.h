// The packed file that the Employees sheet of tests/data/import/w2_import.xls and .xlsx
// must give, shared by the Linux and the Windows tests of the import export.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace w2test {

// The expected packed file, built from field texts (UTF-8) by the file format's rules.
inline std::string PackedFile(const std::vector<std::vector<std::pair<int, std::string>>>& records) {
  std::string out;
  for (size_t r = 0; r < records.size(); ++r) {
    std::vector<std::string> fields(60);
    for (const auto& [index, text] : records[r]) fields[index] = text;
    if (r > 0) out += '\x1E';
    for (int f = 0; f < 60; ++f) out += (f ? "\x1F" : "") + fields[f];
  }
  return out;
}

// The records of the Employees sheet, field by field from the column rules (the field
// index is the column: A is 0, Z 25, AA 26, BH 59).
inline std::string EmployeesFile() {
  return PackedFile({
      {{0, "0"},  // "no"
       {1, "012345678"},  // the number 12345678
       {2, "12-3456789"},  // "12 3456789"
       {3, "Acme Tools, Inc."},
       {4, "100 MainSt"},  // no-break spaces removed, ends trimmed
       {5, "Suite 5"}, {6, "Boston"}, {7, "MA"}, {8, "02134"},
       {9, "12345.00"},  // control number: two decimals
       {10, "Ann"}, {11, "Q"}, {12, "Lee"}, {13, "Jr."}, {14, "2 Elm St"}, {16, "Salem"},
       {17, "NH"}, {18, "00501"},
       {19, "50000.50"}, {20, "0.99"},  // 0.995 is a little less in binary
       {21, "1000000000000000.00"}, {22, "-0.00"}, {23, "1234.57"}, {24, "$1,234.56"},
       {25, "0.00"}, {26, "46037.00"},  // 2026-01-15 as its serial day number
       {27, ""},  // a boolean in an amount column
       {28, "250.00"}, {29, "12.50"}, {31, "D"}, {32, "1500.00"},
       {33, "12345"},  // box 12b code: whole number, truncated
       {34, "200.10"}, {35, "dd"}, {36, "300.00"},
       {39, "1"}, {40, "1"}, {41, "0"},  // 1, "Yes", false
       {42, "123.45"}, {43, "100"}, {44, "UNION DUES"},  // box 14 keeps its cents
       {45, "SDI 12.50"},  // U+001F inside the cell
       {46, "CA"}, {47, "123456789"}, {48, "50000.50"}, {49, "2500.25"}, {50, "0.00"},
       {51, "n/a"}, {52, "1234"}, {53, "NY"}, {54, "NY-123"},
       {55, "100.00"},  // 100.005 is a little less in binary
       {56, "7.00"}, {57, "1.50"}, {58, "0.25"}, {59, "NYC"}},
      {{0, "1"}, {1, "123-45-6789"}, {3, ""}, {10, "Bob"}, {19, "1000.00"}, {39, "1"},
       {42, "12.34"}},
      // rows 3 to 5 are blank
      {},  // a boolean false in column AE
      {},  // the number 0 in column D
      {{1, "001234567"}, {10, "Zo\xC3\xAB"}, {12, "M\xC3\xBCller"}, {16, "S\xC3\xA3o Paulo"},
       {18, "10001"}, {42, "100.00"}, {43, "14b 102"}, {59, "Z\xC3\xBCrich \xE2\x82\xAC"}},
  });
}

}  // namespace w2test
