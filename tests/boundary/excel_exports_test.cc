// The three spreadsheet exports through the C interface, on the workbooks of
// tests/data/import (made by make_import_workbooks.py) in both formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "import/employees_records.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

namespace fs = std::filesystem;
using w2test::ReadFile;
using w2test::TempDir;
using w2test::U16;
using w2test::EmployeesFile;

constexpr char NoData[] =
    "No W-2 data rows were found. The first row should contain column headings and W-2 data "
    "should begin on the second row.";
constexpr char ChooseWorkbook[] = "Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file.";
constexpr char LoadFailed[] = "Excel could not open the workbook. ";

// A path or a message buffer as the host holds it.
std::u16string HostPath(const fs::path& p) { return U16(p.string()); }

// A message buffer that starts with earlier text, to show which calls write it.
struct Message {
  static constexpr int32_t Chars = 400;
  w2_char16 chars[Chars] = {u'o', u'l', u'd', 0};
  std::string text() const { return w2test::Utf8(std::u16string(chars)); }
};

// Each real-workbook test runs on the .xlsx and on the .xls workbook.
class WorkbookTest : public testing::TestWithParam<const char*> {
 protected:
  std::u16string book = HostPath(w2test::TestData(std::string("import/w2_import") + GetParam()));
  TempDir dir;
  std::u16string out = HostPath(dir / "import.w2p");
  int32_t records = -5, blanks = -5;
  Message msg;

  int32_t Import(int32_t sheet, const std::u16string& outPath) {
    return W2ExcelImportToPackedFile(book.c_str(), sheet, outPath.c_str(), &records, &blanks,
                                     msg.chars, Message::Chars);
  }
  int32_t Import(int32_t sheet) { return Import(sheet, out); }
};

INSTANTIATE_TEST_SUITE_P(BothFormats, WorkbookTest, testing::Values(".xlsx", ".xls"),
                         [](const auto& p) { return std::string(p.param + 1); });

TEST_P(WorkbookTest, SheetCountAndNames) {
  EXPECT_EQ(W2ExcelSheetCount(book.c_str(), msg.chars, Message::Chars), 3);
  const char* names[] = {"Employees", "Headings only", "Zweigstelle K\xC3\xB6ln"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    w2_char16 name[64] = {u'x', 0};
    EXPECT_EQ(W2ExcelSheetName(book.c_str(), i, name, 64, msg.chars, Message::Chars), 1);
    EXPECT_EQ(w2test::Utf8(name), names[i]);
  }
  EXPECT_EQ(msg.text(), "old");  // success leaves the message buffer alone

  w2_char16 name[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 0, name, 5, msg.chars, Message::Chars), 1);
  EXPECT_EQ(w2test::Utf8(name), "Empl");  // cut to the capacity less the terminator
  EXPECT_EQ(name[5], u'x');
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 0, name, 0, msg.chars, Message::Chars), 1);
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 0, name, -1, msg.chars, Message::Chars), 1);
  EXPECT_EQ(w2test::Utf8(name), "Empl");  // no capacity: untouched
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 1, nullptr, 64, msg.chars, Message::Chars), 1);
  EXPECT_EQ(msg.text(), "old");
}

TEST_P(WorkbookTest, SheetIndexOutOfRange) {
  for (const int32_t index : {3, -1, 1000}) {
    SCOPED_TRACE(index);
    Message m;
    w2_char16 name[16] = {u'x', 0};
    EXPECT_EQ(W2ExcelSheetName(book.c_str(), index, name, 16, m.chars, Message::Chars), 0);
    EXPECT_EQ(m.text(), "The selected worksheet does not exist.");
    EXPECT_EQ(w2test::Utf8(name), "x");

    msg = Message();
    records = blanks = -5;
    EXPECT_EQ(Import(index), 0);
    EXPECT_EQ(msg.text(), "The selected worksheet does not exist.");
    EXPECT_EQ(records, 0);
    EXPECT_EQ(blanks, 0);
    EXPECT_FALSE(fs::exists(dir / "import.w2p"));
  }
}

TEST_P(WorkbookTest, ImportWritesEveryRecordByteForByte) {
  EXPECT_EQ(Import(0), 1);
  EXPECT_EQ(msg.text(), "old");
  EXPECT_EQ(records, 5);
  EXPECT_EQ(blanks, 3);
  const std::string bytes = ReadFile(dir / "import.w2p");
  const std::string expected = EmployeesFile();
  EXPECT_EQ(bytes, expected);
  // Field by field too, so that a difference names its record and field.
  size_t r = 0, f = 0, a = 0, b = 0;
  while (a < bytes.size() && b < expected.size()) {
    const size_t ea = bytes.find_first_of("\x1E\x1F", a), eb = expected.find_first_of("\x1E\x1F", b);
    const std::string got = bytes.substr(a, ea - a), want = expected.substr(b, eb - b);
    EXPECT_EQ(got, want) << "record " << r << " field " << f;
    if (ea == std::string::npos || eb == std::string::npos) break;
    if (bytes[ea] == '\x1E') ++r, f = 0; else ++f;
    a = ea + 1, b = eb + 1;
  }
}

// A row with box 14b codes and four box 14 lines fails the import with its row, rather than
// printing without the codes; an earlier file stays as it was.
TEST_P(WorkbookTest, Box14bCodesWithoutAFreeBox14LineFailTheImport) {
  const std::u16string full =
      HostPath(w2test::TestData(std::string("import/w2_box14b_full") + GetParam()));
  w2test::WriteFile(dir / "import.w2p", "an earlier import");
  EXPECT_EQ(W2ExcelImportToPackedFile(full.c_str(), 0, out.c_str(), &records, &blanks, msg.chars,
                                      Message::Chars),
            0);
  EXPECT_EQ(msg.text(),
            "Row 3 has a box 14b code in column BI, but its four box 14 lines (columns AQ to AT) "
            "are all filled, so the code has no line to print in. Leave one of them empty.");
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
  EXPECT_EQ(ReadFile(dir / "import.w2p"), "an earlier import");
}

TEST_P(WorkbookTest, CountPointersMayBeNull) {
  EXPECT_EQ(W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), nullptr, &blanks, msg.chars,
                                      Message::Chars), 1);
  EXPECT_EQ(blanks, 3);
  EXPECT_EQ(W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), &records, nullptr, msg.chars,
                                      Message::Chars), 1);
  EXPECT_EQ(records, 5);
  EXPECT_EQ(W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(ReadFile(dir / "import.w2p"), EmployeesFile());
}

TEST_P(WorkbookTest, HeadingsOnly) {
  EXPECT_EQ(Import(1), 0);
  EXPECT_EQ(msg.text(), NoData);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
  ASSERT_TRUE(fs::exists(dir / "import.w2p"));
  EXPECT_EQ(ReadFile(dir / "import.w2p"), "");
}

TEST_P(WorkbookTest, BlankRowsOnlyAndASecondImportReplacesTheFile) {
  ASSERT_EQ(Import(0), 1);
  ASSERT_FALSE(ReadFile(dir / "import.w2p").empty());
  EXPECT_EQ(Import(2), 0);
  EXPECT_EQ(msg.text(), NoData);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 2);
  EXPECT_EQ(ReadFile(dir / "import.w2p"), "");
}

TEST_P(WorkbookTest, ADeviceIsNeverReplacedByThePackedFile) {
  // The packed file replaces only a regular file; a full disk is shown in
  // output_replace_test with injected write faults.
  if (!w2test::HaveDevFull()) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(Import(0), 1);
  msg = Message();
  EXPECT_EQ(Import(0, u"/dev/full"), 0);
  EXPECT_EQ(msg.text(),
            "The temporary Excel import file could not be created. The path names a device, not a file.");
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_P(WorkbookTest, OutputFileThatCannotBeCreated) {
  EXPECT_EQ(Import(0, HostPath(dir / "no such folder" / "import.w2p")), 0);
  EXPECT_EQ(msg.text(), "The temporary Excel import file could not be created. The folder does not exist.");
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
}

TEST_P(WorkbookTest, ExtensionCaseAndFolderNamesDoNotMatter) {
  const std::string ext = GetParam();
  const std::string upper = ext == ".xls" ? ".XLS" : ".Xlsx";
  fs::create_directories(dir / "L\xC3\xB6hne 2026");
  for (const std::string& name : {"book" + ext, "book" + upper}) {
    SCOPED_TRACE(name);
    const fs::path copy = dir / "L\xC3\xB6hne 2026" / name;
    fs::copy_file(w2test::TestData("import/w2_import" + ext), copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(W2ExcelSheetCount(HostPath(copy).c_str(), msg.chars, Message::Chars), 3);
  }
  EXPECT_EQ(msg.text(), "old");
}

TEST_P(WorkbookTest, UnreadableWorkbooks) {
  // The book's own reason follows the fixed text; its words are the reader's.
  const std::string ext = GetParam();
  w2test::WriteFile(dir / ("garbage" + ext), std::string(2048, 'g'));
  w2test::WriteFile(dir / ("empty" + ext), "");
  for (const char* name : {"missing", "garbage", "empty"}) {
    SCOPED_TRACE(name);
    const std::u16string path = HostPath(dir / (name + ext));
    Message m;
    EXPECT_EQ(W2ExcelSheetCount(path.c_str(), m.chars, Message::Chars), -1);
    const std::string text = m.text();
    EXPECT_EQ(text.substr(0, 35), LoadFailed);
    EXPECT_GT(text.size(), 35u);
    EXPECT_EQ(text.back(), '.');
    Message n;
    EXPECT_EQ(W2ExcelSheetName(path.c_str(), 0, nullptr, 0, n.chars, Message::Chars), 0);
    EXPECT_EQ(n.text(), text);
    msg = Message();
    EXPECT_EQ(W2ExcelImportToPackedFile(path.c_str(), 0, out.c_str(), &records, &blanks, msg.chars,
                                        Message::Chars), 0);
    EXPECT_EQ(msg.text(), text);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(blanks, 0);
    EXPECT_FALSE(fs::exists(dir / "import.w2p"));
  }
}

TEST_P(WorkbookTest, AWorkbookUnderTheOtherFormatsNameOpensByWhatItIs) {
  // The .xls fixture saved as book.xlsx, and the .xlsx one as book.xls: each gives what the
  // correctly named one gives.
  const std::string ext = GetParam();
  const std::string other = ext == ".xls" ? ".xlsx" : ".xls";
  fs::copy_file(w2test::TestData("import/w2_import" + other), dir / ("book" + ext));
  const std::u16string renamed = HostPath(dir / ("book" + ext));
  EXPECT_EQ(W2ExcelSheetCount(renamed.c_str(), msg.chars, Message::Chars), 3);
  const std::u16string right = HostPath(dir / "right.w2p");
  const std::u16string named = HostPath(w2test::TestData("import/w2_import" + other));
  int32_t rightRecords = -5, rightBlanks = -5;
  ASSERT_EQ(W2ExcelImportToPackedFile(named.c_str(), 0, right.c_str(), &rightRecords,
                                      &rightBlanks, msg.chars, Message::Chars), 1);
  EXPECT_EQ(W2ExcelImportToPackedFile(renamed.c_str(), 0, out.c_str(), &records, &blanks,
                                      msg.chars, Message::Chars), 1);
  EXPECT_EQ(records, rightRecords);
  EXPECT_EQ(blanks, rightBlanks);
  EXPECT_EQ(ReadFile(dir / "import.w2p"), ReadFile(dir / "right.w2p"));
  EXPECT_EQ(msg.text(), "old");
}

// Refusals before any workbook is read.
TEST(SpreadsheetExports, PathsRefusedBeforeLoading) {
  TempDir dir;
  fs::create_directories(dir / "folder.xls");
  const struct { const char* name; std::u16string path; const char* message; } cases[] = {
      {"empty path", u"", "No Excel file was selected."},
      {"blanks", u"   ", ChooseWorkbook},
      {"macro-enabled", u"book.xlsm", ChooseWorkbook},
      {"word processor file", u"book.docx", ChooseWorkbook},
      {"no extension", u"book", ChooseWorkbook},
      {"trailing blank", u"book.xls ", ChooseWorkbook},
      {"only dot in a folder", HostPath(dir / "folder.xls" / "book"), ChooseWorkbook},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Message a, b, d;
    EXPECT_EQ(W2ExcelSheetCount(c.path.c_str(), a.chars, Message::Chars), -1);
    EXPECT_EQ(a.text(), c.message);
    EXPECT_EQ(W2ExcelSheetName(c.path.c_str(), 0, nullptr, 0, b.chars, Message::Chars), 0);
    EXPECT_EQ(b.text(), c.message);
    const std::u16string out = HostPath(dir / "out.w2p");
    int32_t records = -5, blanks = -5;
    EXPECT_EQ(W2ExcelImportToPackedFile(c.path.c_str(), 0, out.c_str(), &records, &blanks, d.chars,
                                        Message::Chars), 0);
    EXPECT_EQ(d.text(), c.message);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(blanks, 0);
    EXPECT_FALSE(fs::exists(dir / "out.w2p"));
  }
  Message m;
  EXPECT_EQ(W2ExcelSheetCount(nullptr, m.chars, Message::Chars), -1);
  EXPECT_EQ(m.text(), "No Excel file was selected.");
  m = Message();
  EXPECT_EQ(W2ExcelSheetName(nullptr, 0, nullptr, 0, m.chars, Message::Chars), 0);
  EXPECT_EQ(m.text(), "No Excel file was selected.");
}

TEST(SpreadsheetExports, MissingOutputPathComesBeforeTheWorkbook) {
  for (const std::u16string& out : {std::u16string(u""), std::u16string(u"\0x", 2)}) {
    for (const w2_char16* book : {static_cast<const w2_char16*>(nullptr), u"bad.csv", u"missing.xlsx"}) {
      Message m;
      int32_t records = -5, blanks = -5;
      EXPECT_EQ(W2ExcelImportToPackedFile(book, 0, out.c_str(), &records, &blanks, m.chars, Message::Chars), 0);
      EXPECT_EQ(m.text(), "No temporary import output path was provided.");
      EXPECT_EQ(records, 0);
      EXPECT_EQ(blanks, 0);
    }
  }
  Message m;
  int32_t records = -5;
  EXPECT_EQ(W2ExcelImportToPackedFile(u"bad.csv", 0, nullptr, &records, nullptr, m.chars, Message::Chars), 0);
  EXPECT_EQ(m.text(), "No temporary import output path was provided.");
  EXPECT_EQ(records, 0);
}

TEST(SpreadsheetExports, MessageBufferRules) {
  // Capacity 10: the first nine characters and the terminator, nothing past them.
  w2_char16 buf[16];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(W2ExcelSheetCount(u"book.doc", buf, 10), -1);
  EXPECT_EQ(w2test::Utf8(buf), "Choose an");
  EXPECT_EQ(buf[10], u'#');
  // A null buffer or no capacity: the same result, and the buffer is never touched.
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(W2ExcelSheetCount(u"book.doc", nullptr, 10), -1);
  for (const int32_t chars : {0, -1}) {
    EXPECT_EQ(W2ExcelSheetCount(u"book.doc", buf, chars), -1);
    EXPECT_EQ(W2ExcelSheetName(u"book.doc", 0, nullptr, 0, buf, chars), 0);
    EXPECT_EQ(W2ExcelImportToPackedFile(u"book.doc", 0, u"x.w2p", nullptr, nullptr, buf, chars), 0);
  }
  for (const w2_char16 c : buf) EXPECT_EQ(c, u'#');
  // Capacity 1: the empty string.
  EXPECT_EQ(W2ExcelSheetCount(u"book.doc", buf, 1), -1);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], u'#');
}

}  // namespace
