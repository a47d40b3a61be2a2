// Writes what the Pascal host reads into the folder named by its argument: the workbooks of
// non_finite_books.h, expected.txt (a line per record: workbook, case name, box 1 text,
// separated by tabs) and employees.w2p (the packed file tests/data/import/w2_import.xls must
// give).
#include <cstdio>
#include <filesystem>
#include <string>

#include "import/employees_records.h"
#include "support/test_support.h"
#include "windows/non_finite_books.h"
#include "windows/windows_support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: windows_pascal_books FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::string expected;
  for (const w2win::NonFiniteBook& book : w2win::WriteNonFiniteBooks(folder)) {
    for (size_t i = 0; i < book.names.size(); ++i) {
      expected += w2win::Utf8(book.file) + '\t' + book.names[i] + '\t' + book.box1[i] + '\n';
    }
  }
  w2test::WriteFile(folder / L"expected.txt", expected);
  w2test::WriteFile(folder / L"employees.w2p", w2test::EmployeesFile());
  return 0;
}
