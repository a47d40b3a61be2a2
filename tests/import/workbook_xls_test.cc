// Workbook on real .xls workbooks written by xlwt and LibreOffice Calc (tests/data/xls, made by
// make_xls_corpus.py there), and on files that are not workbooks. Expected values are the
// ones the script wrote.
#include "import/workbook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formats/biff/biff_builders.h"
#include "import/corpus_book.h"
#include "import/packed_file_export.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

using w2test::TestData;
using w2test::U16;
using w2test::Utf8;


BookPtr Load(const std::string& corpusFile) { return LoadCorpusBook("xls/" + corpusFile); }

// What a cell must hold. NoValue: a cell that exists but has nothing usable (a formatted
// blank, an error value); Empty: no cell at all.
enum class Kind { Number, Text, Boolean, NoValue, Empty };
struct Expected {
  int row, col;
  Kind kind;
  double number = 0;
  std::string text = {};  // UTF-8
  bool boolean = false;
};

Expected Num(int r, int c, double v) { return {r, c, Kind::Number, v}; }
Expected Text(int r, int c, std::string t) { return {r, c, Kind::Text, 0, std::move(t)}; }
Expected Bool(int r, int c, bool b) { return {r, c, Kind::Boolean, 0, {}, b}; }
Expected NoValue(int r, int c) { return {r, c, Kind::NoValue}; }
Expected Empty(int r, int c) { return {r, c, Kind::Empty}; }

void ExpectCells(const Sheet& sheet, const std::vector<Expected>& cells) {
  for (const Expected& e : cells) {
    SCOPED_TRACE("row " + std::to_string(e.row) + " column " + std::to_string(e.col));
    const CellKind type = sheet.cellType(e.row, e.col);
    const char16_t* str = sheet.readStr(e.row, e.col);
    switch (e.kind) {
      case Kind::Number:
        EXPECT_EQ(type, CellKind::Number);
        EXPECT_EQ(sheet.readNum(e.row, e.col), e.number);  // stored doubles, exactly
        EXPECT_EQ(str, nullptr);
        break;
      case Kind::Text:
        EXPECT_EQ(type, CellKind::Text);
        ASSERT_NE(str, nullptr);
        EXPECT_EQ(Utf8(str), e.text);
        break;
      case Kind::Boolean:
        EXPECT_EQ(type, CellKind::Boolean);
        EXPECT_EQ(sheet.readBool(e.row, e.col), e.boolean);
        EXPECT_EQ(str, nullptr);
        break;
      case Kind::NoValue:
        EXPECT_EQ(type, CellKind::NoValue);
        EXPECT_EQ(str, nullptr);
        EXPECT_EQ(sheet.readNum(e.row, e.col), 0.0);
        EXPECT_FALSE(sheet.readBool(e.row, e.col));
        break;
      case Kind::Empty:
        EXPECT_EQ(type, CellKind::Empty);
        EXPECT_EQ(str, nullptr);
        break;
    }
  }
}

std::vector<std::string> SheetNames(CorpusBook& book) {
  std::vector<std::string> names;
  for (int i = 0; i < book.sheetCount(); ++i) {
    const Sheet* s = book.sheet(i);
    EXPECT_NE(s, nullptr) << i;
    names.push_back(s && s->name() ? Utf8(s->name()) : "?");
  }
  return names;
}

// The written numbers, one per column of the first row (both writers got the same list).
std::vector<Expected> NumberRow() {
  const double numbers[] = {42, -7, 536870911, 536870912, 12.34, -1234.56, 3.14159265358979,
                            1e300, -2.5e-10, 123456789012};
  std::vector<Expected> out;
  for (int c = 0; c < 10; ++c) out.push_back(Num(0, c, numbers[c]));
  return out;
}

std::vector<Expected> TextRow() {
  return {Text(1, 0, "Alice"), Text(1, 1, "Zoë Ñúñez"), Text(1, 2, "山田太郎"),
          Text(1, 3, "Mixed Ümläut and 中文"), Text(1, 4, "tab\there"), Empty(1, 5)};
}

// The rule by which the script made the strings of its "Strings" sheets.
std::string ContinueString(int i) {
  char buf[64];
  if (i % 3 == 0)
    std::snprintf(buf, sizeof buf, "Employee %05d Ñ", i);
  else if (i % 3 == 1)
    std::snprintf(buf, sizeof buf, "従業員 %05d", i);
  else
    std::snprintf(buf, sizeof buf, "Street %05d, Apt %d", i, i % 97);
  return buf;
}

void ExpectContinueStrings(const Sheet& sheet) {
  EXPECT_EQ(sheet.lastRow(), 3000);
  for (int i = 0; i < 3000; ++i) {
    const char16_t* s = sheet.readStr(i, 0);
    ASSERT_NE(s, nullptr) << i;
    ASSERT_EQ(Utf8(s), ContinueString(i)) << i;
  }
}

TEST(XlsWorkbookXlwt, CellsOfEveryKind) {
  BookPtr book = Load("xlwt_basic.xls");
  const Sheet* sheet = book->sheet(0);
  ASSERT_NE(sheet, nullptr);
  std::vector<Expected> cells = NumberRow();
  for (const Expected& e : TextRow()) cells.push_back(e);
  const std::vector<Expected> rest = {
      Bool(2, 0, true), Bool(2, 1, false),
      // Errors #DIV/0!, #N/A, #NULL! (code 0, the byte of FALSE) and #DIV/0! by code.
      NoValue(2, 2), NoValue(2, 3), NoValue(2, 4), NoValue(2, 5),
      // xlwt writes no computed result: its formulas carry an empty-string result.
      Text(3, 0, ""), Text(3, 1, ""),
      NoValue(4, 0), NoValue(4, 1), NoValue(4, 2), Empty(4, 3), Empty(4, 4), NoValue(4, 5),
      Num(6, 0, 45306), Num(6, 1, 45306.5),  // 2024-01-15 and its noon as serial days
      Text(9, 0, "last text"), NoValue(12, 3), Empty(13, 3)};
  cells.insert(cells.end(), rest.begin(), rest.end());
  ExpectCells(*sheet, cells);
  EXPECT_EQ(sheet->lastRow(), 13);  // the formatted blank in row 13 is the last cell
}

TEST(XlsWorkbookXlwt, SheetsHiddenEmptyAndNamedInAnyScript) {
  BookPtr book = Load("xlwt_basic.xls");
  EXPECT_EQ(SheetNames(*book),
            (std::vector<std::string>{"Cells", "Löhne 給与", "Hidden", "Empty", "Strings"}));
  ExpectCells(*book->sheet(1), {Text(0, 0, "non-ASCII sheet name")});
  ExpectCells(*book->sheet(2), {Text(0, 0, "secret")});
  const Sheet* empty = book->sheet(3);
  EXPECT_EQ(empty->lastRow(), 0);
  ExpectCells(*empty, {Empty(0, 0)});
}

TEST(XlsWorkbookXlwt, SharedStringsAcrossContinueAndRichText) {
  BookPtr book = Load("xlwt_basic.xls");
  const Sheet* sheet = book->sheet(4);
  ASSERT_NE(sheet, nullptr);
  ExpectContinueStrings(*sheet);
  for (int i = 0; i < 200; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Rich text %03d été", i);
    ASSERT_EQ(Utf8(sheet->readStr(i, 1)), buf) << i;
  }
}

TEST(XlsWorkbookXlwt, MoreStringsThanSixteenBitsCount) {
  BookPtr book = Load("xlwt_many_strings.xls");
  ExpectCells(*book->sheet(0), {Text(0, 0, "1116f"), Text(0, 1, "second cell")});
}

TEST(XlsWorkbookDates, A1904WorkbookKeepsItsStoredSerial) {
  // 2024-01-15 is day 45306 counted from 1900 and 45306 - 1462 = 43844 counted from 1904;
  // 1904-01-02 is day 1 of the 1904 system.
  for (const char* file : {"xlwt_1904.xls", "libreoffice_1904.xls"}) {
    SCOPED_TRACE(file);
    BookPtr book = Load(file);
    ExpectCells(*book->sheet(0), {Num(0, 0, 43844), Num(0, 1, 1)});
  }
}

TEST(XlsWorkbookLibreOffice, CellsAndCachedFormulaResults) {
  BookPtr book = Load("libreoffice_features.xls");
  const Sheet* sheet = book->sheet(0);
  ASSERT_NE(sheet, nullptr);
  std::vector<Expected> cells = NumberRow();
  for (const Expected& e : TextRow()) cells.push_back(e);
  const std::vector<Expected> rest = {
      // Calc keeps a boolean cell as a number with a boolean format, and writes it so.
      Num(2, 0, 1), Num(2, 1, 0),
      // =1+2, ="ab"&"cd", =1=1, =1/0, ="", =A1*2 with their cached results.
      Num(3, 0, 3), Text(3, 1, "abcd"), Bool(3, 2, true), NoValue(3, 3), Text(3, 4, ""),
      Num(3, 5, 84),
      Num(4, 0, 45306), Num(4, 1, 45306.5),
      NoValue(5, 0), NoValue(5, 1), NoValue(5, 2), Empty(5, 3), Empty(5, 4), NoValue(5, 5),
      Text(6, 0, "last text"), Empty(7, 0)};
  cells.insert(cells.end(), rest.begin(), rest.end());
  ExpectCells(*sheet, cells);
  EXPECT_EQ(sheet->lastRow(), 7);
}

TEST(XlsWorkbookLibreOffice, SheetsAndSharedStrings) {
  BookPtr book = Load("libreoffice_features.xls");
  EXPECT_EQ(SheetNames(*book),
            (std::vector<std::string>{"Data", "Namen ÄÖÜ 名前", "Hidden", "Empty", "Strings"}));
  ExpectCells(*book->sheet(2), {Text(0, 0, "secret")});
  EXPECT_EQ(book->sheet(3)->lastRow(), 0);
  ExpectContinueStrings(*book->sheet(4));
}

TEST(XlsWorkbook, SheetsAreMadeOnceAndIndicesAreChecked) {
  BookPtr book = Load("xlwt_basic.xls");
  EXPECT_EQ(book->sheet(0), book->sheet(0));
  EXPECT_EQ(book->sheet(-1), nullptr);
  EXPECT_EQ(book->sheet(book->sheetCount()), nullptr);
}

TEST(XlsWorkbook, FilesThatCannotBeReadSayWhy) {
  w2test::TempDir dir;
  const std::string real = w2test::ReadFile(TestData("xls/xlwt_basic.xls"));
  w2test::WriteFile(dir / "text.xls", "Name,Wages\nAlice,100\n");
  // A zip's local file header: the start of an .xlsx, which the .xlsx reader then reads.
  w2test::WriteFile(dir / "zip.xls", std::string("PK\x03\x04\x14\x00\x00\x00", 8) + std::string(200, '\0'));
  w2test::WriteFile(dir / "cut.xls", real.substr(0, real.size() / 2));
  w2test::WriteFile(dir / "empty.xls", "");
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"missing.xls", "The file could not be opened."},
      {"text.xls", "The file is not an Excel 97-2003 workbook."},
      {"zip.xls", "The workbook is damaged: its zip directory could not be read."},
      {"empty.xls", "The file is not an Excel 97-2003 workbook."},
      {"cut.xls", "The workbook is damaged: the file is cut short."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenFailure(U16((dir / c.name).string())), c.message);
  }
  const char16_t lone[] = {u'a', 0xD800, u'.', u'x', u'l', u's', 0};  // no UTF-8 name
  EXPECT_EQ(OpenFailure(lone), "The file could not be opened.");
}

// A BIFF sheet stores cells, not rows: the cells of row 2 given again after those of another
// row are that row stored twice, which would mix two employees. The streamed and the whole
// read refuse it alike, naming the row; cells of one row together, in any column order, and
// rows out of order are read as ever.
TEST(XlsWorkbook, ARowStoredInTwoPlacesIsRefusedByItsNumber) {
  namespace b = w2test::biff;
  const struct {
    const char* name;
    std::vector<b::Rec> cells;
    const char* reason;  // the reader's, after "The selected worksheet could not be opened."; none: imported
  } cases[] = {
      {"row 2 again after row 3",
       {b::NumberRec(0, 0, 1), b::NumberRec(1, 1, 1), b::NumberRec(1, 19, 5), b::NumberRec(2, 1, 2),
        b::NumberRec(1, 1, 3)},
       "The workbook is damaged: a worksheet stores row 2 twice, so the employee of that row is unclear."},
      {"row 2 again after rows out of order",
       {b::NumberRec(0, 0, 1), b::NumberRec(3, 1, 1), b::NumberRec(1, 1, 1), b::NumberRec(2, 1, 2),
        b::NumberRec(1, 1, 3)},
       "The workbook is damaged: a worksheet stores row 2 twice, so the employee of that row is unclear."},
      {"rows out of order, each together", {b::NumberRec(0, 0, 1), b::NumberRec(2, 1, 2), b::NumberRec(1, 19, 5),
        b::NumberRec(1, 1, 1)}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w2test::TempDir dir;
    const b::Bytes file = b::XlsFile(b::WorkbookStream({}, {{u"Sheet1", c.cells}}));
    w2test::WriteFile(dir / "book.xls", std::string(file.begin(), file.end()));
    w2test::WriteFile(dir / "out.w2p", "old");
    const std::u16string book = U16((dir / "book.xls").string()), out = U16((dir / "out.w2p").string());
    const ImportOutcome outcome = ImportToPackedFile(book.c_str(), 0, out.c_str());
    if (!c.reason) {
      EXPECT_FALSE(outcome.error);
      EXPECT_EQ(outcome.counts.records, 2);
      continue;
    }
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, ImportErrorCode::SheetNotOpened);
    EXPECT_EQ(outcome.error->readerReason, c.reason);
    EXPECT_EQ(w2test::ReadFile(dir / "out.w2p"), "old");
  }
}

}  // namespace
}  // namespace w2forms::import
