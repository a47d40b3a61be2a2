// The C interface's contract seen from a Windows host: statuses and messages, the message
// buffer, worksheets, the import and the PDF, called through the DLL's plain export names.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "import/employees_records.h"
#include "support/test_support.h"
#include "windows/w2forms_dll.h"
#include "windows/windows_support.h"

namespace {

using w2win::Dll;
using w2win::Message;
using w2win::TempFolder;

const std::wstring OneRecord = L"\x1F";  // one record, 60 empty fields

class PdfTest : public testing::Test {
 protected:
  void SetUp() override { w2test::WriteTestAssets(dir.path()); }
  int32_t Create(const std::wstring& out, const std::wstring& records, wchar_t* buf = nullptr,
                 int32_t chars = Message::Chars) {
    return Dll().createPdf(out.c_str(), dir.path().c_str(), records.c_str(), 0,
                           buf ? buf : msg.chars, chars);
  }
  TempFolder dir;
  std::wstring pdf = (dir / L"w2.pdf").wstring();
  Message msg;
};

TEST_F(PdfTest, RefusalsBeforeAnythingIsAcquired) {
  const std::wstring folder = dir.path().wstring();
  const struct {
    const wchar_t *out, *folder, *records;
    int32_t status;
    const wchar_t* message;
  } cases[] = {
      {nullptr, folder.c_str(), L"\x1F", 10, L"No PDF output path was supplied."},
      {L"", folder.c_str(), L"\x1F", 10, L"No PDF output path was supplied."},
      {nullptr, nullptr, nullptr, 10, L"No PDF output path was supplied."},
      {pdf.c_str(), L"", L"\x1F", 11, L"The LibHaru W-2 asset folder was not supplied."},
      {pdf.c_str(), nullptr, L"\x1F", 11, L"The LibHaru W-2 asset folder was not supplied."},
      {pdf.c_str(), folder.c_str(), L"", 12, L"There are no W-2 records to print."},
      {pdf.c_str(), folder.c_str(), nullptr, 12, L"There are no W-2 records to print."},
  };
  for (const auto& c : cases) {
    Message m;
    EXPECT_EQ(Dll().createPdf(c.out, c.folder, c.records, 1, m.chars, m.Chars), c.status);
    EXPECT_EQ(m.text(), c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PdfTest, GenerationAndSaveFailures) {
  EXPECT_EQ(Create(pdf, L"\x1E\x1E\x1E"), 21);
  EXPECT_EQ(msg.text(), L"There are no W-2 records to print.");
  // The folder does not exist: libHaru's file error, 0x1017, and the reason the system gave.
  EXPECT_EQ(Create((dir / L"no such folder" / L"w2.pdf").wstring(), OneRecord), 20);
  EXPECT_EQ(msg.text(), L"LibHaru could not save the PDF (status 0x1017). The folder does not exist.");
  // The backgrounds load before the records are split.
  std::filesystem::remove(dir / L"W2-CopyC.bmp");
  EXPECT_EQ(Create(pdf, L"\x1E\x1E\x1E"), 21);
  EXPECT_EQ(msg.text(), L"One or more W-2 background images could not be loaded.");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PdfTest, PagePairsPerRecord) {
  EXPECT_EQ(Create(pdf, OneRecord), 0);
  EXPECT_EQ(msg.text(), L"");  // the old text is gone
  std::string bytes = w2test::ReadFile(pdf);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_EQ(w2win::PdfPageCount(bytes), 2);
  EXPECT_EQ(Create(pdf, L"Ann\x1F\x1E\x1E" L"Bob\x1F"), 0);
  bytes = w2test::ReadFile(pdf);
  EXPECT_EQ(w2win::PdfPageCount(bytes), 4);
  EXPECT_NE(bytes.find("/Count 4"), std::string::npos);
}

TEST_F(PdfTest, MessageBufferRules) {
  wchar_t buf[16];
  const auto fill = [&] { std::fill(std::begin(buf), std::end(buf), L'x'); };
  for (const int32_t chars : {0, -1}) {
    fill();
    EXPECT_EQ(Dll().createPdf(nullptr, nullptr, nullptr, 0, buf, chars), 10);
    EXPECT_EQ(buf[0], L'x');  // not even cleared
  }
  EXPECT_EQ(Dll().createPdf(nullptr, nullptr, nullptr, 0, nullptr, 16), 10);
  fill();
  EXPECT_EQ(Dll().createPdf(nullptr, nullptr, nullptr, 0, buf, 1), 10);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], L'x');
  fill();
  EXPECT_EQ(Dll().createPdf(nullptr, nullptr, nullptr, 0, buf, 9), 10);
  EXPECT_EQ(std::wstring(buf), L"No PDF o");
  EXPECT_EQ(buf[9], L'x');
}

TEST(Version, Banner) { EXPECT_STREQ(Dll().haruVersion(), L"Corvantil 1.20"); }

// The workbooks of tests/data/import in both formats.
class WorkbookTest : public testing::TestWithParam<const char*> {
 protected:
  std::wstring book =
      w2win::SourceFile(std::string("tests/data/import/w2_import") + GetParam()).wstring();
  TempFolder dir;
  std::wstring out = (dir / L"import.w2p").wstring();
  int32_t records = -5, blanks = -5;
  Message msg;
  int32_t Import(int32_t sheet, const std::wstring& path) {
    return Dll().importToPackedFile(book.c_str(), sheet, path.c_str(), &records, &blanks,
                                    msg.chars, Message::Chars);
  }
};

INSTANTIATE_TEST_SUITE_P(BothFormats, WorkbookTest, testing::Values(".xlsx", ".xls"),
                         [](const auto& p) { return std::string(p.param + 1); });

TEST_P(WorkbookTest, SheetCountAndNames) {
  EXPECT_EQ(Dll().sheetCount(book.c_str(), msg.chars, Message::Chars), 3);
  const wchar_t* names[] = {L"Employees", L"Headings only", L"Zweigstelle K\u00F6ln"};
  for (int i = 0; i < 3; ++i) {
    wchar_t name[64] = {L'x', 0};
    EXPECT_EQ(Dll().sheetName(book.c_str(), i, name, 64, msg.chars, Message::Chars), 1);
    EXPECT_STREQ(name, names[i]);
  }
  wchar_t name[8] = {L'x', L'x', L'x', L'x', L'x', L'x', L'x', L'x'};
  EXPECT_EQ(Dll().sheetName(book.c_str(), 0, name, 5, msg.chars, Message::Chars), 1);
  EXPECT_STREQ(name, L"Empl");
  EXPECT_EQ(name[5], L'x');
  EXPECT_EQ(msg.text(), L"old");  // success leaves the message buffer alone
  EXPECT_EQ(Dll().sheetName(book.c_str(), 3, name, 8, msg.chars, Message::Chars), 0);
  EXPECT_EQ(msg.text(), L"The selected worksheet does not exist.");
  EXPECT_STREQ(name, L"Empl");
}

TEST_P(WorkbookTest, ImportWritesEveryRecordByteForByte) {
  EXPECT_EQ(Import(0, out), 1);
  EXPECT_EQ(msg.text(), L"old");
  EXPECT_EQ(records, 5);
  EXPECT_EQ(blanks, 3);
  EXPECT_EQ(w2test::ReadFile(out), w2test::EmployeesFile());
}

TEST_P(WorkbookTest, ImportFailures) {
  EXPECT_EQ(Import(0, (dir / L"no such folder" / L"import.w2p").wstring()), 0);
  EXPECT_EQ(msg.text(), L"The temporary Excel import file could not be created. The folder does not exist.");
  EXPECT_EQ(records, 0);
  EXPECT_EQ(blanks, 0);
  EXPECT_EQ(Import(1, out), 0);
  EXPECT_EQ(msg.text(),
            L"No W-2 data rows were found. The first row should contain column headings and "
            L"W-2 data should begin on the second row.");
  // A workbook the reader refuses: the fixed text, then the reader's own sentence.
  const std::string ext = GetParam();
  const std::wstring garbage = (dir / (L"garbage" + std::wstring(ext.begin(), ext.end()))).wstring();
  w2test::WriteFile(garbage, std::string(2048, 'g'));
  Message m;
  EXPECT_EQ(Dll().sheetCount(garbage.c_str(), m.chars, Message::Chars), -1);
  const std::wstring text = m.text();
  EXPECT_EQ(text.substr(0, 35), L"Excel could not open the workbook. ");
  EXPECT_GT(text.size(), 35u);
  EXPECT_EQ(text.back(), L'.');
}

// The workbook named as the output, however spelt (another case, the other slash, a "."
// between), is the same file by its volume and file index, and is refused.
TEST_P(WorkbookTest, TheWorkbookItselfIsNeverTheOutput) {
  const std::string ext = GetParam();
  const std::wstring copy = (dir / (L"Book" + std::wstring(ext.begin(), ext.end()))).wstring();
  w2test::WriteFile(copy, w2test::ReadFile(book));
  const std::string bytes = w2test::ReadFile(copy);
  std::wstring respelt = (dir / L"." / (L"BOOK" + std::wstring(ext.begin(), ext.end()))).wstring();
  std::replace(respelt.begin(), respelt.end(), L'\\', L'/');
  book = copy;
  EXPECT_EQ(Import(0, respelt), 0);
  EXPECT_EQ(msg.text(),
            L"The temporary Excel import file could not be created. The path names a file that this "
            L"call reads, which would be lost.");
  EXPECT_EQ(w2test::ReadFile(copy), bytes);
}

TEST(SpreadsheetExports, PathsRefusedBeforeLoading) {
  const struct {
    const wchar_t* path;
    const wchar_t* message;
  } cases[] = {{nullptr, L"No Excel file was selected."},
               {L"", L"No Excel file was selected."},
               {L"   ", L"Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file."},
               {L"C:\\books.xls\\w2", L"Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file."},
               {L"book.xls ", L"Choose an Excel .xls or .xlsx workbook, an OpenDocument .ods spreadsheet, or a .csv, .tsv or .txt file."}};
  for (const auto& c : cases) {
    Message m;
    EXPECT_EQ(Dll().sheetCount(c.path, m.chars, Message::Chars), -1);
    EXPECT_EQ(m.text(), c.message);
  }
}

}  // namespace
