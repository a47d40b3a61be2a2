// A worksheet row to a W2Record: the column layout, and separators inside cells.
#include "import/row_to_record.h"

#include <gtest/gtest.h>

#include "import/fake_sheet.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

using w2test::FakeSheet;
using w2test::Utf8;

// Column letters to 0-based indices, for naming cells as a worksheet does.
int Col(const char* letters) {
  int index = 0;
  for (const char* p = letters; *p; ++p) index = index * 26 + (*p - 'A' + 1);
  return index - 1;
}

TEST(RowToW2Record, EveryColumnThroughItsReader) {
  // The same kind of value in columns with different readers shows which reader serves
  // each column. Column letters, cell, expected field.
  enum Kind { Number, Text, Boolean };
  const struct { const char* col; Kind kind; double number; const char16_t* text; const char* field; } cases[] = {
      {"A", Text, 0, u"yes", "1"},
      {"B", Number, 12345678, nullptr, "012345678"},
      {"C", Text, 0, u"12 3456789", "12-3456789"},
      {"D", Number, 42, nullptr, ""},  // a name is text only
      {"E", Text, 0, u" 1 Main\u00A0St ", "1 MainSt"},
      {"F", Text, 0, u"Suite 5", "Suite 5"},
      {"G", Text, 0, u"Boston", "Boston"},
      {"H", Text, 0, u" ma ", "MA"},
      {"I", Number, 2134, nullptr, "02134"},
      {"J", Number, 12345, nullptr, "12345.00"},
      {"K", Text, 0, u"Ann", "Ann"},
      {"L", Text, 0, u"q", "q"},
      {"M", Text, 0, u"Lee", "Lee"},
      {"N", Text, 0, u"Jr.", "Jr."},
      {"O", Text, 0, u"2 Elm", "2 Elm"},
      {"P", Number, 7, nullptr, ""},
      {"Q", Text, 0, u"Salem", "Salem"},
      {"R", Number, 5, nullptr, "5"},
      {"S", Number, 501, nullptr, "00501"},
      {"T", Number, 50000.5, nullptr, "50000.50"},
      {"U", Number, 0.995, nullptr, "0.99"},
      {"V", Number, 1, nullptr, "1.00"},
      {"W", Number, 2, nullptr, "2.00"},
      {"X", Number, 3, nullptr, "3.00"},
      {"Y", Number, 4, nullptr, "4.00"},
      {"Z", Number, 5, nullptr, "5.00"},
      {"AA", Number, 6, nullptr, "6.00"},
      {"AB", Number, 7, nullptr, "7.00"},
      {"AC", Number, 8, nullptr, "8.00"},
      {"AD", Number, 9, nullptr, "9.00"},
      {"AE", Boolean, 1, nullptr, ""},  // an amount takes no boolean
      {"AF", Boolean, 1, nullptr, "1"},  // the general reader does
      {"AG", Number, 10.1, nullptr, "10.10"},
      {"AH", Number, 12345, nullptr, "12345"},
      {"AI", Number, 11, nullptr, "11.00"},
      {"AJ", Number, 12.9, nullptr, "12"},
      {"AK", Number, 12, nullptr, "12.00"},
      {"AL", Text, 0, u" dd ", "dd"},
      {"AM", Number, 13, nullptr, "13.00"},
      {"AN", Number, 1, nullptr, "1"},
      {"AO", Text, 0, u"Yes", "1"},
      {"AP", Boolean, 0, nullptr, "0"},
      {"AQ", Number, 123.45, nullptr, "123.45"},
      {"AR", Number, 100, nullptr, "100"},
      {"AS", Text, 0, u"SDI 12.50", "SDI 12.50"},
      {"AT", Number, -0.004, nullptr, "-0.00"},
      {"AU", Text, 0, u"ca", "CA"},
      {"AV", Number, 123456789.7, nullptr, "123456789"},
      {"AW", Number, 14, nullptr, "14.00"},
      {"AX", Number, 15, nullptr, "15.00"},
      {"AY", Number, 16, nullptr, "16.00"},
      {"AZ", Number, 17, nullptr, "17.00"},
      {"BA", Number, 1234.5, nullptr, "1234"},
      {"BB", Text, 0, u"ny", "NY"},
      {"BC", Boolean, 1, nullptr, ""},
      {"BD", Number, 18, nullptr, "18.00"},
      {"BE", Number, 19, nullptr, "19.00"},
      {"BF", Number, 20, nullptr, "20.00"},
      {"BG", Number, 21, nullptr, "21.00"},
      {"BH", Text, 0, u"NYC", "NYC"},
  };
  static_assert(std::size(cases) == W2FieldCount);
  FakeSheet sheet;
  for (const auto& c : cases) {
    const int col = Col(c.col);
    if (c.kind == Number) sheet.Number(4, col, c.number);
    if (c.kind == Text) sheet.Text(4, col, c.text);
    if (c.kind == Boolean) sheet.Boolean(4, col, c.number != 0);
  }
  sheet.Text(4, Col("BJ"), u"beyond BI");
  sheet.Text(3, Col("A"), u"another row");
  const W2Record record = RowToW2Record(sheet, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(Utf8(record[Col(c.col)]), c.field);
  }
}

TEST(RowToW2Record, SeparatorsInsideCellsBecomeBlanks) {
  FakeSheet sheet;
  const int cols[] = {Col("A"), Col("B"), Col("D"), Col("J"), Col("AQ"), Col("AU"), Col("BH")};
  for (const int col : cols) sheet.Text(1, col, u"x\u001Ey\u001Fz\u001E");
  const W2Record record = RowToW2Record(sheet, 1);
  for (const int col : cols) {
    SCOPED_TRACE(col);
    // The trailing separator is a blank by then, and trimming happened before.
    const std::u16string expected = col == Col("AU") ? u"X Y Z " : u"x y z ";
    EXPECT_EQ(Utf8(record[col]), Utf8(expected));
  }
}

// The import passes one record for every row: each field holds this row's text only, however
// long the one before was, and a cell missing from this row leaves its field empty.
TEST(RowToW2Record, ARecordReusedForTheNextRowHoldsThatRowOnly) {
  FakeSheet sheet;
  for (int col = 0; col < W2FieldCount; ++col) {
    sheet.Text(1, col, u" a long text in every column of the row before ");
  }
  sheet.Text(2, Col("D"), u"Acme").Number(2, Col("T"), 5).Number(2, Col("B"), 1234567);
  W2Record record;
  EXPECT_TRUE(RowToW2Record(sheet, 1, record));
  EXPECT_TRUE(RowToW2Record(sheet, 2, record));
  const W2Record fresh = RowToW2Record(sheet, 2);
  for (int col = 0; col < W2FieldCount; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(Utf8(record[col]), Utf8(fresh[col]));
  }
  EXPECT_EQ(Utf8(record[Col("D")]), "Acme");
  EXPECT_EQ(Utf8(record[Col("T")]), "5.00");
  EXPECT_EQ(Utf8(record[Col("B")]), "001234567");
  EXPECT_EQ(record[Col("E")], u"");
}

TEST(RowToW2Record, EmptyRowGivesSixtyEmptyFields) {
  FakeSheet sheet;
  sheet.Text(0, 0, u"heading");
  for (const auto& f : RowToW2Record(sheet, 1)) EXPECT_EQ(f, u"");
}

}  // namespace
}  // namespace w2forms::import

namespace w2forms::import {
namespace {

// Column BI's codes become a 14b line in the first free box 14 line; with all four taken the
// row is refused rather than printed without them.
TEST(RowToW2Record, Box14bCodesTakeTheFirstFreeBox14Line) {
  const struct {
    const char* name;
    const char16_t* lines[4];  // AQ to AT; nullptr: no cell
    bool numberCell;           // BI holds the number 102 instead of the text
    bool whole;
    const char16_t* expected[4];
  } cases[] = {
      {"all four free", {nullptr, nullptr, nullptr, nullptr}, false, true,
       {u"14b 102 305", u"", u"", u""}},
      {"after two lines", {u"UNION 42", u"SDI 43", nullptr, nullptr}, false, true,
       {u"UNION 42", u"SDI 43", u"14b 102 305", u""}},
      {"into a gap, a blank line counting as free", {u"UNION 42", u"   ", u"SDI 43", nullptr},
       false, true, {u"UNION 42", u"14b 102 305", u"SDI 43", u""}},
      {"a number cell", {u"UNION 42", nullptr, nullptr, nullptr}, true, true,
       {u"UNION 42", u"14b 102", u"", u""}},
      {"four lines taken", {u"A 1", u"B 2", u"C 3", u"D 4"}, false, false,
       {u"A 1", u"B 2", u"C 3", u"D 4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSheet sheet;
    for (int i = 0; i < 4; ++i) {
      if (c.lines[i]) sheet.Text(1, Col("AQ") + i, c.lines[i]);
    }
    if (c.numberCell) {
      sheet.Number(1, Col("BI"), 102);
    } else {
      sheet.Text(1, Col("BI"), u" 102 305 ");
    }
    W2Record record;
    EXPECT_EQ(RowToW2Record(sheet, 1, record), c.whole);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Utf8(record[Col("AQ") + i]), Utf8(c.expected[i]));
  }
  // Without BI, or with a blank BI, box 14 is exactly as the sheet holds it.
  for (bool blank : {false, true}) {
    FakeSheet sheet;
    sheet.Text(1, Col("AQ"), u"UNION 42");
    if (blank) sheet.Text(1, Col("BI"), u"  ");
    W2Record record;
    EXPECT_TRUE(RowToW2Record(sheet, 1, record));
    EXPECT_EQ(Utf8(record[Col("AQ")]), "UNION 42");
    EXPECT_EQ(record[Col("AR")], u"");
  }
}

}  // namespace
}  // namespace w2forms::import
