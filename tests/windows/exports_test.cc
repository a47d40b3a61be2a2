// The DLL's export and import tables, read from the PE file, and every export called by
// both of its names through __stdcall pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "support/test_support.h"
#include "windows/pe_tables.h"
#include "windows/w2forms_dll.h"
#include "windows/windows_support.h"

namespace {

using w2win::Dll;
using w2win::ExportNames;
using w2win::Resolve;

const std::vector<std::pair<const char*, const char*>> ExportPairs = {
    {"W2CreatePdf", "_W2CreatePdf@24"},
    {"W2HaruVersion", "_W2HaruVersion@0"},
    {"W2ExcelSheetCount", "_W2ExcelSheetCount@12"},
    {"W2ExcelSheetName", "_W2ExcelSheetName@24"},
    {"W2ExcelImportToPackedFile", "_W2ExcelImportToPackedFile@28"},
    {"W2CheckWorksheet", "_W2CheckWorksheet@28"},
    {"W2CheckPackedRecords", "_W2CheckPackedRecords@24"}};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

#ifdef _WIN64
// x64 has one calling convention and so no decorated names: the plain ones are the table.
TEST(DllExports, EachFunctionHasItsPlainNameOnly) {
  const HMODULE dll = w2win::Library();
  ASSERT_NE(dll, nullptr);
  for (const auto& [plain, decorated] : ExportPairs) {
    SCOPED_TRACE(plain);
    EXPECT_NE(GetProcAddress(dll, plain), nullptr);
    EXPECT_EQ(GetProcAddress(dll, decorated), nullptr);
  }
}

TEST(DllFile, ExportTableHoldsExactlyTheSevenPlainNames) {
  const auto tables = w2win::ReadPeTables(w2test::ReadFile(w2win::LibraryPath()));
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->machine, 0x8664);  // x86-64
  std::set<std::string> expected;
  for (const auto& pair : ExportPairs) expected.insert(pair.first);
  const std::set<std::string> got(tables->exportNames.begin(), tables->exportNames.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(tables->exportNames.size(), 7u);
}
#else
TEST(DllExports, BothNamesOfEachFunctionAreOneEntryPoint) {
  const HMODULE dll = w2win::Library();
  ASSERT_NE(dll, nullptr);
  for (const auto& [plain, decorated] : ExportPairs) {
    SCOPED_TRACE(plain);
    const FARPROC a = GetProcAddress(dll, plain), b = GetProcAddress(dll, decorated);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // GCC's own spelling of the decorated name is not exported.
    EXPECT_EQ(GetProcAddress(dll, decorated + 1), nullptr);
  }
}

TEST(DllExports, DecoratedNamesAnswerLikeThePlainOnes) {
  const w2win::Exports e = Resolve(ExportNames::Decorated);
  ASSERT_TRUE(e.createPdf && e.haruVersion && e.sheetCount && e.sheetName && e.importToPackedFile);
  EXPECT_STREQ(e.haruVersion(), L"Corvantil 1.20");
  EXPECT_EQ(e.haruVersion(), Dll().haruVersion());
  w2win::Message m;
  EXPECT_EQ(e.createPdf(nullptr, L"assets", L"\x1F", 0, m.chars, m.Chars), 10);
  EXPECT_EQ(m.text(), L"No PDF output path was supplied.");
  m = {};
  EXPECT_EQ(e.sheetCount(L"", m.chars, m.Chars), -1);
  EXPECT_EQ(m.text(), L"No Excel file was selected.");
  m = {};
  EXPECT_EQ(e.sheetName(L"book.doc", 0, nullptr, 0, m.chars, m.Chars), 0);
  EXPECT_EQ(m.text(), L"Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file.");
  m = {};
  int32_t records = -5, blanks = -5;
  EXPECT_EQ(e.importToPackedFile(nullptr, 0, L"out.w2p", &records, &blanks, m.chars, m.Chars), 0);
  EXPECT_EQ(m.text(), L"No Excel file was selected.");
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
}

TEST(DllFile, ExportTableHoldsExactlyTheFourteenNames) {
  const auto tables = w2win::ReadPeTables(w2test::ReadFile(w2win::LibraryPath()));
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->machine, 0x14C);  // i386
  std::set<std::string> expected;
  for (const auto& [plain, decorated] : ExportPairs) expected.insert({plain, decorated});
  const std::set<std::string> got(tables->exportNames.begin(), tables->exportNames.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(tables->exportNames.size(), 14u);
}
#endif

TEST(DllFile, ImportsOnlyWindowsOwnDlls) {
  const auto tables = w2win::ReadPeTables(w2test::ReadFile(w2win::LibraryPath()));
  ASSERT_TRUE(tables);
  // What a Windows installation provides; the run-time libraries of GCC (libgcc_s,
  // libstdc++, libwinpthread) and zlib1.dll must not be needed.
  const std::set<std::string> system = {"kernel32.dll", "msvcrt.dll", "user32.dll",
                                        "gdi32.dll",    "gdiplus.dll", "advapi32.dll",
                                        "ole32.dll",    "shell32.dll"};
  EXPECT_FALSE(tables->importedDlls.empty());
  for (const std::string& dll : tables->importedDlls) {
    const std::string name = Lower(dll);
    EXPECT_TRUE(system.count(name) || name.rfind("api-ms-win-", 0) == 0) << dll;
  }
}

TEST(PeReader, CutOrDamagedFilesAreRefusedWithoutReadingPastThem) {
  const std::string dll = w2test::ReadFile(w2win::LibraryPath());
  for (const size_t size : {size_t{0}, size_t{2}, size_t{0x40}, size_t{0x100}, size_t{0x400}}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(w2win::ReadPeTables(dll.substr(0, size)));
  }
  std::string bad = dll;
  bad[0x3C] = '\xFF', bad[0x3F] = '\x7F';  // the PE header offset points far past the end
  EXPECT_FALSE(w2win::ReadPeTables(bad));
}

}  // namespace
