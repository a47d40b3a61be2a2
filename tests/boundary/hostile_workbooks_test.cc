// Workbooks built to cost far more than their size, and zips at the edges of the entry
// count, through the exports: each is refused with its sentence (or opens), and a refused
// import leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/package/zip_builder.h"
#include "support/test_support.h"
#include "w2forms.h"

namespace {

namespace fs = std::filesystem;
using w2test::MinimalWorkbook;
using w2test::Parts;
using w2test::U16;

constexpr char CouldNotOpen[] = "The selected worksheet could not be opened. ";
constexpr char TooLong[] =
    "The workbook is damaged: a cell holds more than the 32,767 characters Excel allows.";
constexpr char Damaged[] =
    "The workbook is damaged: its part xl/worksheets/sheet1.xml could not be read.";

std::string Column(int index) {  // 0 is A, 59 is BH
  std::string name;
  for (++index; index > 0; index = (index - 1) / 26) name.insert(name.begin(), char('A' + (index - 1) % 26));
  return name;
}

// Rows 2 to rows + 1, each with every one of the 60 columns referring to shared string 0.
std::string SharedStringRows(int rows) {
  std::string xml = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Void</t></is></c></row>)";
  for (int r = 2; r <= rows + 1; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 60; ++c) xml += "<c r=\"" + Column(c) + std::to_string(r) + "\" t=\"s\"><v>0</v></c>";
    xml += "</row>";
  }
  return xml;
}

struct Import {
  int32_t result = -1, records = -1;
  std::string message;
};

class HostileWorkbooks : public testing::Test {
 protected:
  Import Run(const Parts& parts) {
    w2test::WriteFile(dir_ / "book.xlsx", w2test::BuildZip(parts));
    const std::u16string book = U16((dir_ / "book.xlsx").string());
    const std::u16string out = U16((dir_ / "import.w2p").string());
    w2_char16 msg[400] = {0};
    Import r;
    int32_t blanks = 0;
    r.result = W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), &r.records, &blanks, msg, 400);
    r.message = w2test::Utf8(msg);
    return r;
  }
  int32_t SheetCount(const Parts& parts) {
    w2test::WriteFile(dir_ / "book.xlsx", w2test::BuildZip(parts));
    const std::u16string book = U16((dir_ / "book.xlsx").string());
    w2_char16 msg[400] = {0};
    const int32_t count = W2ExcelSheetCount(book.c_str(), msg, 400);
    if (count < 0) ADD_FAILURE() << w2test::Utf8(msg);
    return count;
  }
  w2test::TempDir dir_;
};

TEST_F(HostileWorkbooks, BombsAreRefusedWithTheirSentenceAndLeaveNoFile) {
  const std::string longest(32'767, 'x');
  std::string manyStrings;
  for (int i = 0; i < 2'000'001; ++i) manyStrings += "<si/>";
  const struct {
    const char* name;
    Parts parts;
    std::string message;
  } cases[] = {
      {"a million-character shared string in 60 columns",
       MinimalWorkbook(SharedStringRows(100), "<si><t>" + std::string(1'000'000, 'x') + "</t></si>"),
       std::string(CouldNotOpen) + TooLong},
      {"an inline string one past Excel's cap",
       MinimalWorkbook(R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)" + longest + "y</t></is></c></row>"),
       std::string(CouldNotOpen) + TooLong},
      {"two million and one shared strings", MinimalWorkbook(SharedStringRows(1), manyStrings),
       std::string(CouldNotOpen) + "The workbook is too large to import."},
      // 35 records of 60 cells at the cap are 68.8 MB, past 64 MiB; 34 are 66.8 MB.
      {"records past the packed file's bound",
       MinimalWorkbook(SharedStringRows(35), "<si><t>" + longest + "</t></si>"),
       "The W-2 records of this worksheet would make the temporary Excel import file larger "
       "than 64 MB, which is more than one import can hold."},
      {"a shared string index past the table", MinimalWorkbook(SharedStringRows(1), ""),
       std::string(CouldNotOpen) + Damaged},
      {"a cell past the last column",
       MinimalWorkbook(R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)"),
       std::string(CouldNotOpen) + Damaged},
      // A 900 MB attribute deflates to under a megabyte; expat would hold it whole.
      {"an attribute of 8 MB",
       MinimalWorkbook(R"(<row r="2" spans=")" + std::string(8 << 20, '1') + R"("><c r="A2"><v>1</v></c></row>)"),
       std::string(CouldNotOpen) + Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::WriteFile(dir_ / "import.w2p", "old");
    const Import r = Run(c.parts);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.records, 0);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(w2test::ReadFile(dir_ / "import.w2p") == "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 2);  // the book and the old file
  }
  const Import fits = Run(MinimalWorkbook(SharedStringRows(34), "<si><t>" + longest + "</t></si>"));
  EXPECT_EQ(fits.result, 1) << fits.message;
  EXPECT_EQ(fits.records, 34);
}

// A row stored twice (a second row 2 with another employee's SSN and name) would mix two
// employees whichever way it was read; the import refuses it, naming the row, and leaves
// the old file.
TEST_F(HostileWorkbooks, ARowStoredTwiceIsRefusedByItsNumber) {
  const std::string alpha =
      R"(<row r="2"><c r="B2" t="inlineStr"><is><t>123-45-6789</t></is></c>)"
      R"(<c r="K2" t="inlineStr"><is><t>Alpha</t></is></c><c r="T2"><v>50000</v></c></row>)";
  const std::string beta =
      R"(<row r="2"><c r="B2" t="inlineStr"><is><t>987-65-4321</t></is></c>)"
      R"(<c r="K2" t="inlineStr"><is><t>Beta</t></is></c></row>)";
  const std::string other = R"(<row r="3"><c r="K3" t="inlineStr"><is><t>Gamma</t></is></c></row>)";
  const std::string heading = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Void</t></is></c></row>)";
  for (const auto& [name, rows] : {std::pair<const char*, std::string>{"one after the other", alpha + beta},
                                   {"another row between", alpha + other + beta},
                                   {"out of order", other + alpha + beta}}) {
    SCOPED_TRACE(name);
    w2test::WriteFile(dir_ / "import.w2p", "old");
    const Import r = Run(MinimalWorkbook(heading + rows));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.message, std::string(CouldNotOpen) +
                             "The workbook is damaged: its part xl/worksheets/sheet1.xml stores row 2 "
                             "twice, so the employee of that row is unclear.");
    EXPECT_TRUE(w2test::ReadFile(dir_ / "import.w2p") == "old");
  }
}

// The name comes from the workbook's list of sheets, so a sheet whose cells cannot be read
// still has it, as the count lists it; only its import fails.
TEST_F(HostileWorkbooks, ASheetWithADamagedCellHasItsName) {
  const Parts parts = MinimalWorkbook(R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)");
  ASSERT_EQ(SheetCount(parts), 1);
  const std::u16string book = U16((dir_ / "book.xlsx").string());
  w2_char16 name[64] = {0}, msg[400] = {0};
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 0, name, 64, msg, 400), 1) << w2test::Utf8(msg);
  EXPECT_EQ(w2test::Utf8(name), "Sheet1");
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), 1, name, 64, msg, 400), 0);
  EXPECT_EQ(w2test::Utf8(msg), "The selected worksheet does not exist.");
  EXPECT_EQ(W2ExcelSheetName(book.c_str(), -1, name, 64, msg, 400), 0);
  EXPECT_EQ(Run(parts).message, std::string(CouldNotOpen) + Damaged);
}

// minizip's writer puts 0xFFFF in the entry count of the end record for 65,535 entries and
// for 65,536 alike (without a ZIP64 record), so the reader may not trust that count.
TEST_F(HostileWorkbooks, ZipsOfAnyEntryCountOpen) {
  for (const int entries : {65'534, 65'535, 65'536}) {
    SCOPED_TRACE(entries);
    Parts parts = MinimalWorkbook(SharedStringRows(1), "<si><t>a</t></si>");
    for (int i = static_cast<int>(parts.size()); i < entries; ++i) parts["filler/" + std::to_string(i)] = "";
    ASSERT_EQ(parts.size(), static_cast<size_t>(entries));
    EXPECT_EQ(SheetCount(parts), 1);
  }
}

// The hostile files of the OpenDocument and text readers, as a host meets them: each is
// refused with its sentence by the export that reads what holds the fault, and leaves no file.
TEST_F(HostileWorkbooks, OpenDocumentAndTextBombsAreRefusedWithTheirSentence) {
  const std::string ns =
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
  const auto ods = [&](const std::string& rows) {
    return w2test::BuildOpenDocument("application/vnd.oasis.opendocument.spreadsheet",
                            {{"content.xml", "<office:document-content" + ns +
                                                 "><office:body><office:spreadsheet><table:table table:name=\"S\">" +
                                                 rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}});
  };
  const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    int32_t sheets;  // what W2ExcelSheetCount answers
    std::string message;
  } cases[] = {
      // Its value lies far past the columns the import reads, so that the import skips each
      // copy as a blank row and the test costs what the reader does, not a million records.
      {"a billion-row repeat", "book.ods",
       ods("<table:table-row table:number-rows-repeated=\"1000000000\">"
           "<table:table-cell table:number-columns-repeated=\"200\"/>" + cell + "</table:table-row>"), 1,
       std::string(CouldNotOpen) + "The workbook is too large to import."},
      {"a CSV of NUL bytes", "staff.csv", std::string(1 << 20, '\0'), -1,
       "Excel could not open the workbook. The file is not a text file: it holds a NUL character."},
      {"a packed record file under .txt", "staff.txt", "012345678\x1f" "Ann\x1e" "123456789\x1f" "Bob", -1,
       "Excel could not open the workbook. The file is a packed record file of W-2 records, not a worksheet."},
      {"a line past the cell cap", "staff.csv", "Void\n" + std::string(10 << 20, 'x'), 1,
       std::string(CouldNotOpen) + TooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    w2test::WriteFile(dir_ / c.file, c.bytes);
    const std::u16string book = U16((dir_ / c.file).string());
    const std::u16string out = U16((dir_ / "import.w2p").string());
    w2_char16 msg[400] = {0};
    EXPECT_EQ(W2ExcelSheetCount(book.c_str(), msg, 400), c.sheets);
    int32_t records = -1, blanks = -1;
    msg[0] = 0;
    EXPECT_EQ(W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), &records, &blanks, msg, 400), 0);
    EXPECT_EQ(w2test::Utf8(msg), c.message);
    EXPECT_EQ(records, 0);
    EXPECT_FALSE(fs::exists(dir_ / "import.w2p"));
  }
}

}  // namespace

namespace {

// An .ods read in one pass by the import still gives the sentences a listing on opening
// gave, by where the fault lies: in the workbook (the count refuses it too) or in the
// sheet's cells; and a refused import leaves the packed file that was there as it was.
TEST_F(HostileWorkbooks, AnOpenDocumentImportReadInOnePassRefusesAsTheListingDid) {
  const std::string ns =
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
  const auto ods = [&](const std::string& tables) {
    return w2test::BuildOpenDocument("application/vnd.oasis.opendocument.spreadsheet",
                                     {{"content.xml", "<office:document-content" + ns +
                                                          "><office:body><office:spreadsheet>" + tables +
                                                          "</office:spreadsheet></office:body></office:document-content>"}});
  };
  const auto text = [](const std::string& s) {
    return "<table:table-cell office:value-type=\"string\"><text:p>" + s + "</text:p></table:table-cell>";
  };
  // A heading row and a row of an employee, which the import would write as a record.
  const std::string rows = "<table:table-row>" + text("SSN") + text("First") + "</table:table-row>"
                           "<table:table-row>" + text("123-45-6789") + text("Ann") + "</table:table-row>";
  const std::string sheet = "<table:table table:name=\"Staff\">" + rows + "</table:table>";
  const std::string workbookDamaged =
      "Excel could not open the workbook. The workbook is damaged: its part content.xml could not be read.";
  const struct {
    const char* name;
    std::string bytes;
    int32_t sheet;
    int32_t count;  // what W2ExcelSheetCount answers
    std::string message;
  } cases[] = {
      {"XML damaged inside the sheet, after a record", ods("<table:table table:name=\"Staff\">" + rows + "<x></table:table>"), 0, -1, workbookDamaged},
      {"XML damaged after the sheet", ods(sheet + "<table:table table:name=\"B\"><x></table:table>"), 0, -1, workbookDamaged},
      {"a damaged value after a record", ods("<table:table table:name=\"Staff\">" + rows +
                                             "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1,5\"/></table:table-row></table:table>"),
       0, 1, std::string(CouldNotOpen) + "The workbook is damaged: its part content.xml could not be read."},
      {"a sheet past the tables", ods(sheet), 1, 1, "The selected worksheet does not exist."},
      {"a sheet before the first", ods("<table:table table:name=\"B\"><x></table:table>"), -1, -1, workbookDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::WriteFile(dir_ / "book.ods", c.bytes);
    w2test::WriteFile(dir_ / "import.w2p", "the last import");
    const std::u16string book = U16((dir_ / "book.ods").string());
    const std::u16string out = U16((dir_ / "import.w2p").string());
    w2_char16 msg[400] = {0};
    EXPECT_EQ(W2ExcelSheetCount(book.c_str(), msg, 400), c.count);
    int32_t records = -1, blanks = -1;
    msg[0] = 0;
    EXPECT_EQ(W2ExcelImportToPackedFile(book.c_str(), c.sheet, out.c_str(), &records, &blanks, msg, 400), 0);
    EXPECT_EQ(w2test::Utf8(msg), c.message);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(w2test::ReadFile(dir_ / "import.w2p"), "the last import");
  }
}

}  // namespace
