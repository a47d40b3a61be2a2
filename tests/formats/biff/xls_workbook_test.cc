// The BIFF8 reader on Workbook streams built here: globals, shared strings across CONTINUE
// records, and every kind of cell record.
#include "formats/biff/xls_workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "biff_builders.h"
#include "formats/biff/rk_number.h"

namespace w2forms::formats::biff {
namespace {

using namespace w2test::biff;

constexpr uint16_t ContinueType = 0x003C;
constexpr uint16_t SstType = 0x00FC;

Result<XlsWorkbook, WorkbookError> OpenStream(const Bytes& stream) {
  return XlsWorkbook::Open(XlsFile(stream));
}

// The first sheet's cells of a workbook with the given globals and that sheet's records.
Result<CellTable, WorkbookError> ReadCells(const std::vector<Rec>& globals,
                                           const std::vector<Rec>& cells) {
  auto book = OpenStream(WorkbookStream(globals, {{u"Sheet1", cells}}));
  if (!book) return Fail(book.error());
  return book->ReadSheet(0);
}

void ExpectNumber(const CellTable& t, uint32_t row, uint32_t col, double v) {
  const StoredCell* c = t.Find(row, col);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->kind, CellKind::Number);
  EXPECT_EQ(c->number, v);
}
void ExpectText(const CellTable& t, uint32_t row, uint32_t col, const std::u16string& s) {
  const StoredCell* c = t.Find(row, col);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->kind, CellKind::Text);
  EXPECT_EQ(t.String(c->text), s);
}
void ExpectKind(const CellTable& t, uint32_t row, uint32_t col, CellKind kind) {
  const StoredCell* c = t.Find(row, col);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, kind);
}

TEST(DecodeRk, EveryEncoding) {
  const struct {
    uint32_t rk;
    double value;
  } cases[] = {
      {0x00000006, 1},                  // integer 1: (1 << 2) | 2
      {0xFFFFFFFE, -1},                 // integer -1
      {0x7FFFFFFE, 536870911},          // largest 30-bit integer
      {0x80000002, -536870912},         // smallest 30-bit integer
      {(1234u << 2) | 3, 12.34},        // integer 1234, divided by 100
      {static_cast<uint32_t>(-123456 * 4) | 3, -1234.56},
      {0x3FF00000, 1.0},                // top 30 bits of the double 1.0
      {0xBFF80000, -1.5},               // the double -1.5
      {0x3FF00001, 0.01},               // the double 1.0, divided by 100
      {0x40590000, 100.0},              // the double 100.0
      {0x00000000, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rk);
    EXPECT_EQ(DecodeRk(c.rk), c.value);
  }
}

TEST(XlsWorkbook, NumbersRkAndMulRk) {
  Bytes mulrk = {};
  Put16(mulrk, 3);
  Put16(mulrk, 1);  // columns 1 to 3
  for (uint32_t rk : {0x00000006u, (1234u << 2) | 3, 0xBFF80000u}) {
    Put16(mulrk, 0x0F);
    Put32(mulrk, rk);
  }
  Put16(mulrk, 3);
  // An RK value holds the top 30 bits of a double, so it can be NaN (0x7FF8...) or infinite
  // (0x7FF0...) as a NUMBER can, and is read as a NUMBER's is.
  Bytes nanMulRk = {};
  Put16(nanMulRk, 7);
  Put16(nanMulRk, 0);
  Put16(nanMulRk, 0x0F);
  Put32(nanMulRk, 0x7FF80000u);
  Put16(nanMulRk, 0);
  auto t = ReadCells({}, {NumberRec(0, 0, 0.1), RkRec(1, 0, 0xFFFFFFFE), {0x00BD, mulrk},
                          NumberRec(4, 0, std::numeric_limits<double>::quiet_NaN()),
                          RkRec(5, 0, 0x7FF80000u), RkRec(6, 0, 0xFFF00000u), {0x00BD, nanMulRk}});
  ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
  ExpectNumber(*t, 0, 0, 0.1);
  ExpectNumber(*t, 1, 0, -1);
  ExpectNumber(*t, 3, 1, 1);
  ExpectNumber(*t, 3, 2, 12.34);
  ExpectNumber(*t, 3, 3, -1.5);
  EXPECT_EQ(t->Find(3, 4), nullptr);
  ExpectKind(*t, 4, 0, CellKind::NoValue);  // no honest writer stores NaN
  ExpectKind(*t, 5, 0, CellKind::NoValue);
  ExpectKind(*t, 6, 0, CellKind::NoValue);  // minus infinity
  ExpectKind(*t, 7, 0, CellKind::NoValue);
  EXPECT_EQ(t->rowExtent(), 8u);
}

// The eight bytes of a NUMBER or of a formula's cached number, and the RK form of the same
// top 30 bits. Infinities and NaNs (every exponent bit set) are no value; the largest
// double and denormals are numbers like any other.
TEST(XlsWorkbook, NonFiniteBitsInNumberRkAndFormulaAreNoValue) {
  const struct {
    const char* name;
    uint64_t bits;
    bool finite;
  } cases[] = {
      {"signalling NaN", 0x7FF4'0000'0000'0000, false},
      {"negative signalling NaN", 0xFFF4'0000'0000'0000, false},
      {"quiet NaN", 0x7FF8'0000'0000'0000, false},
      {"negative quiet NaN", 0xFFF8'0000'0000'0000, false},
      {"infinity", 0x7FF0'0000'0000'0000, false},
      {"negative infinity", 0xFFF0'0000'0000'0000, false},
      {"largest double an RK holds", 0x7FEF'FFFC'0000'0000, true},
      {"smallest normal", 0x0010'0000'0000'0000, true},
      {"denormal", 0x0000'0004'0000'0000, true},
      {"negative denormal", 0x8008'0000'0000'0000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes eight;
    Put32(eight, static_cast<uint32_t>(c.bits));
    Put32(eight, static_cast<uint32_t>(c.bits >> 32));
    Bytes number = CellHead(0, 0);
    number.insert(number.end(), eight.begin(), eight.end());
    const auto rk = static_cast<uint32_t>(c.bits >> 32);  // the low 32 bits are zero
    Bytes mulrk;
    Put16(mulrk, 3);
    Put16(mulrk, 0);
    Put16(mulrk, 0x0F);
    Put32(mulrk, rk);
    Put16(mulrk, 0);
    auto t = ReadCells({}, {{0x0203, number}, RkRec(1, 0, rk), FormulaRec(2, 0, eight),
                            {0x00BD, mulrk}, RkRec(4, 0, rk | 1)});  // RK also divided by 100
    ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
    for (uint32_t row = 0; row < 5; ++row) {
      SCOPED_TRACE(row);
      if (!c.finite) {
        ExpectKind(*t, row, 0, CellKind::NoValue);
        continue;
      }
      double value;
      std::memcpy(&value, &c.bits, sizeof value);
      ExpectNumber(*t, row, 0, row == 4 ? value / 100 : value);
    }
  }
}

TEST(XlsWorkbook, BoolErrIsABooleanOnlyWithoutItsErrorFlag) {
  auto t = ReadCells({}, {BoolErrRec(0, 0, 1, 0), BoolErrRec(0, 1, 0, 0), BoolErrRec(0, 2, 0, 1),
                          BoolErrRec(0, 3, 0x07, 1), BoolErrRec(0, 4, 1, 1)});
  ASSERT_TRUE(t.ok());
  EXPECT_TRUE(t->Find(0, 0)->boolean);
  ExpectKind(*t, 0, 0, CellKind::Boolean);
  ExpectKind(*t, 0, 1, CellKind::Boolean);
  EXPECT_FALSE(t->Find(0, 1)->boolean);
  ExpectKind(*t, 0, 2, CellKind::NoValue);  // #NULL!, code 0
  ExpectKind(*t, 0, 3, CellKind::NoValue);  // #DIV/0!
  ExpectKind(*t, 0, 4, CellKind::NoValue);  // code 1 is no error Excel has; still not TRUE
}

TEST(XlsWorkbook, FormulaCachedResults) {
  auto special = [](uint8_t kind, uint8_t value) {
    return Bytes{kind, 0, value, 0, 0, 0, 0xFF, 0xFF};
  };
  Bytes number;
  PutF64(number, -42.5);
  Bytes str;
  Put16(str, 5);
  str.push_back(0);
  for (char c : std::string("Wages")) str.push_back(static_cast<uint8_t>(c));
  auto t = ReadCells({}, {
      FormulaRec(0, 0, number),
      FormulaRec(0, 1, special(0, 0)), {0x04BC, {1, 2, 3}}, {0x0207, str},  // SHRFMLA between
      FormulaRec(0, 2, special(1, 1)),
      FormulaRec(0, 3, special(2, 0x07)),
      FormulaRec(0, 4, special(3, 0)),
      FormulaRec(0, 5, special(0, 0)),  // text result whose STRING never comes
      NumberRec(0, 6, 7),
      {0x0207, str},  // a STRING with no formula before it gives no cell
  });
  ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
  ExpectNumber(*t, 0, 0, -42.5);
  ExpectText(*t, 0, 1, u"Wages");
  ExpectKind(*t, 0, 2, CellKind::Boolean);
  EXPECT_TRUE(t->Find(0, 2)->boolean);
  ExpectKind(*t, 0, 3, CellKind::NoValue);
  ExpectText(*t, 0, 4, u"");
  ExpectKind(*t, 0, 5, CellKind::NoValue);
  ExpectNumber(*t, 0, 6, 7);
  EXPECT_EQ(t->cellCount(), 7u);
}

// Cells without a value are told apart only where the result of a formula is missing from
// the file: the check names that, while an error result or a formatted blank is no value.
TEST(XlsWorkbook, AFormulaWithoutItsResultIsToldFromOtherCellsWithoutAValue) {
  const Bytes stringResult{0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  const Bytes noResultType(8, 0xFF);
  const Bytes errorResult{2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF};
  const struct {
    const char* name;
    std::vector<Rec> records;
    bool formula;
  } cases[] = {
      {"a text result whose STRING never comes", {FormulaRec(0, 0, stringResult), NumberRec(0, 1, 1)}, true},
      {"a text result at the end of the sheet", {FormulaRec(0, 0, stringResult)}, true},
      {"a result of no type Excel writes", {FormulaRec(0, 0, noResultType)}, true},
      {"an error result", {FormulaRec(0, 0, errorResult)}, false},
      {"an error cell", {BoolErrRec(0, 0, 0x07, 1)}, false},
      {"a formatted blank", {BlankRec(0, 0)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = ReadCells({}, c.records);
    ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
    ExpectKind(*t, 0, 0, CellKind::NoValue);
    EXPECT_EQ(t->Find(0, 0)->boolean, c.formula);
  }
}

TEST(XlsWorkbook, FormulaStringContinued) {
  // A long text result goes on in a CONTINUE record, which opens with a fresh flag byte.
  Bytes first;
  Put16(first, 6);
  first.push_back(0);
  first.insert(first.end(), {'a', 'b', 'c'});
  Bytes cont = {0x01};
  for (char16_t c : std::u16string(u"dé€")) Put16(cont, c);
  auto t = ReadCells({}, {FormulaRec(2, 0, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}), {0x0207, first},
                          {ContinueType, cont}});
  ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
  ExpectText(*t, 2, 0, u"abcdé€");
}

TEST(XlsWorkbook, LabelRStringBlankMulBlankAndTheRowExtent) {
  Bytes label = CellHead(0, 0);
  Bytes s = XlString(u"Zoë", false);
  label.insert(label.end(), s.begin(), s.end());
  Bytes rstring = CellHead(0, 1);
  s = XlString(u"給与", true);
  rstring.insert(rstring.end(), s.begin(), s.end());
  rstring.insert(rstring.end(), {1, 0, 0, 0, 0, 0});  // one formatting run
  Bytes mulblank;
  Put16(mulblank, 9);
  Put16(mulblank, 2);
  for (int i = 0; i < 4; ++i) Put16(mulblank, 0x0F);
  Put16(mulblank, 5);
  auto t = ReadCells({}, {{0x0204, label}, {0x00D6, rstring}, BlankRec(4, 0), {0x00BE, mulblank}});
  ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
  ExpectText(*t, 0, 0, u"Zoë");
  ExpectText(*t, 0, 1, u"給与");
  ExpectKind(*t, 4, 0, CellKind::NoValue);
  for (uint32_t c = 2; c <= 5; ++c) ExpectKind(*t, 9, c, CellKind::NoValue);
  EXPECT_EQ(t->Find(9, 6), nullptr);
  EXPECT_EQ(t->rowExtent(), 10u);  // blanks count for the row extent
}

TEST(XlsWorkbook, EmbeddedChartSubstreamIsSkipped) {
  auto t = ReadCells({}, {NumberRec(0, 0, 1), Bof(0x0020), NumberRec(50, 0, 2), Eof(),
                          NumberRec(1, 0, 3)});
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->cellCount(), 2u);
  ExpectNumber(*t, 1, 0, 3);
  EXPECT_EQ(t->rowExtent(), 2u);
}

// An SST record holding the given bodies, the first the SST's own, the rest CONTINUEs.
std::vector<Rec> SstRecords(uint32_t count, std::vector<Bytes> bodies) {
  Bytes head;
  Put32(head, count);
  Put32(head, count);
  bodies[0].insert(bodies[0].begin(), head.begin(), head.end());
  std::vector<Rec> out{{SstType, bodies[0]}};
  for (size_t i = 1; i < bodies.size(); ++i) out.push_back({ContinueType, bodies[i]});
  return out;
}

TEST(SharedStrings, ContinueSplitsEverywhereAStringCanBreak) {
  const Bytes ascii = {'P', 'a', 'y', 'r', 'o', 'l', 'l'};
  auto wide = [](std::u16string s) {
    Bytes b;
    for (char16_t c : s) Put16(b, c);
    return b;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
  };
  const struct {
    const char* name;
    std::vector<Bytes> bodies;
    std::vector<std::u16string> strings;
  } cases[] = {
      {"inside a compressed string, going on compressed",
       {cat({{7, 0, 0}, {'P', 'a', 'y'}}), cat({{0}, {'r', 'o', 'l', 'l'}})}, {u"Payroll"}},
      {"inside a compressed string, going on in UTF-16",
       {cat({{5, 0, 0}, {'Z', 'o'}}), cat({{1}, wide(u"ë Ñ")})}, {u"Zoë Ñ"}},
      {"inside a UTF-16 string, going on compressed",
       {cat({{4, 0, 1}, wide(u"山田")}), cat({{0}, {'J', 'r'}})}, {u"山田Jr"}},
      {"between two strings: no flag byte",
       {cat({{7, 0, 0}, ascii}), cat({{2, 0, 1}, wide(u"給与")})}, {u"Payroll", u"給与"}},
      {"after a string's header, before its characters",
       {cat({{7, 0, 0}, ascii, {3, 0, 0}}), cat({{1}, wide(u"abc")})}, {u"Payroll", u"abc"}},
      {"inside the formatting runs of a rich string",
       {cat({{3, 0, 0x08, 2, 0}, {'a', 'b', 'c'}, {0, 0, 1, 0, 1}}), cat({{0, 2, 0}, {7, 0, 0}, ascii})},
       {u"abc", u"Payroll"}},
      {"inside the phonetic data of a string",
       {cat({{2, 0, 0x04, 6, 0, 0, 0}, {'x', 'y'}, {1, 2, 3}}), cat({{4, 5, 6}, {1, 0, 0}, {'z'}})},
       {u"xy", u"z"}},
      {"nowhere: runs and phonetic data in the record, then a string in UTF-16",
       {cat({{2, 0, 0x0C, 1, 0, 2, 0, 0, 0}, {'h', 'i'}, {0, 0, 1, 0}, {8, 9}, {3, 0, 1}, wide(u"Ⅲ-Z")})},
       {u"hi", u"Ⅲ-Z"}},
      {"inside a UTF-16 string with two CONTINUEs and two width changes",
       {cat({{6, 0, 1}, wide(u"ab")}), cat({{0}, {'c', 'd'}}), cat({{1}, wide(u"€€")})},
       {u"abcd€€"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rec> cells;
    for (uint16_t i = 0; i < c.strings.size(); ++i) cells.push_back(LabelSstRec(i, 0, i));
    auto t = ReadCells(SstRecords(static_cast<uint32_t>(c.strings.size()), c.bodies), cells);
    ASSERT_TRUE(t.ok()) << static_cast<int>(t.error());
    for (uint16_t i = 0; i < c.strings.size(); ++i) ExpectText(*t, i, 0, c.strings[i]);
  }
}

TEST(SharedStrings, ATextLongerThanExcelAllowsDamagesTheWorkbook) {
  // A shared string gives its length first (a 16-bit count, so at most 65,535): one past
  // 32,767 is refused before its characters are read.
  for (const uint16_t count : {uint16_t{0x8000}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(count);
    auto shared = ReadCells(SstRecords(1, {{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), 0, 'a'}}),
                            {LabelSstRec(0, 0, 0)});
    ASSERT_FALSE(shared.ok());
    EXPECT_EQ(shared.error(), WorkbookError::CellTextTooLong);
  }
}

TEST(SharedStrings, DamageIsCaught) {
  const struct {
    const char* name;
    std::vector<Rec> globals;
    std::vector<Rec> cells;
    WorkbookError error;
  } cases[] = {
      {"string cut short with no CONTINUE", SstRecords(1, {{9, 0, 0, 'a', 'b'}}), {},
       WorkbookError::BadSharedStrings},
      {"UTF-16 character split across records", SstRecords(1, {{2, 0, 1, 'a', 0, 'b'}, {1, 0}}), {},
       WorkbookError::BadSharedStrings},
      {"index past the table", SstRecords(1, {{1, 0, 0, 'a'}}), {LabelSstRec(0, 0, 1)},
       WorkbookError::BadSharedStrings},
      {"LABELSST without any table", {}, {LabelSstRec(0, 0, 0)}, WorkbookError::BadSharedStrings},
      {"more strings claimed than a sheet can use", SstRecords(0x7FFFFFFF, {{1, 0, 0, 'a'}}), {},
       WorkbookError::BadSharedStrings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = ReadCells(c.globals, c.cells);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error(), c.error);
  }
  // A table that claims more strings than it holds ends between two strings.
  auto t = ReadCells(SstRecords(5, {{1, 0, 0, 'a'}}), {LabelSstRec(0, 0, 0)});
  ASSERT_TRUE(t.ok());
  ExpectText(*t, 0, 0, u"a");
}

TEST(SharedStrings, AStreamRewrittenAfterReadingGivesTextWithinIt) {
  // A mapped file shows what another program writes into it: a count and flags read
  // afresh when a cell uses the string must still keep the decoding inside the stream.
  Bytes stream;
  for (const Rec& r : SstRecords(1, {{3, 0, 0, 'a', 'b', 'c'}})) Append(stream, r);
  Append(stream, Eof());
  RecordStream records(stream, 0);
  Record sst;
  ASSERT_TRUE(records.Next(sst));
  auto table = SharedStrings::Read(sst.body, records);
  ASSERT_TRUE(table);
  std::u16string scratch;
  EXPECT_EQ(table->Text(0, scratch), u"abc");
  const size_t header = 4 + 8;  // the SST record's header, then its two counts
  using namespace std::literals;
  const struct { const char* name; uint8_t flags; std::u16string_view text; } cases[] = {
      {"compressed: up to the stream's end (the EOF record)", 0x00, u"abc\x0A\0\0\0"sv},
      {"UTF-16 with runs and phonetic data: no whole character left", 0x0D, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stream[header] = stream[header + 1] = 0xFF;
    stream[header + 2] = c.flags;
    EXPECT_EQ(table->Text(0, scratch), c.text);
  }
}

TEST(XlsWorkbook, SheetsInWorkbookOrderHiddenIncludedChartsLeftOut) {
  auto book = OpenStream(WorkbookStream(
      {}, {{u"Löhne", {NumberRec(0, 0, 1)}},
           {u"Chart1", {}, 0, 2},
           {u"Versteckt", {NumberRec(0, 0, 2)}, 1},
           {u"給与", {NumberRec(0, 0, 3)}, 2}}));
  ASSERT_TRUE(book.ok()) << static_cast<int>(book.error());
  ASSERT_EQ(book->sheets().size(), 3u);
  EXPECT_EQ(book->sheets()[0].name, u"Löhne");
  EXPECT_EQ(book->sheets()[1].name, u"Versteckt");
  EXPECT_TRUE(book->sheets()[1].hidden);
  EXPECT_EQ(book->sheets()[2].name, u"給与");
  for (size_t i = 0; i < 3; ++i) {
    auto t = book->ReadSheet(i);
    ASSERT_TRUE(t.ok());
    ExpectNumber(*t, 0, 0, static_cast<double>(i + 1));
  }
}

TEST(XlsWorkbook, RefusedWorkbooks) {
  Bytes good = WorkbookStream({}, {{u"Sheet1", {NumberRec(0, 0, 1)}}});
  Bytes biff5;
  Append(biff5, Bof(0x0005, 0x0500));
  Append(biff5, Eof());
  Bytes filePass = WorkbookStream({{0x002F, {1, 0, 1, 0, 1, 0}}}, {{u"Sheet1", {}}});
  Bytes badOffset = good;
  Set32(badOffset, 20 + 4, 3);  // BOUNDSHEET's offset now points into the globals' BOF
  Bytes noEof = good;
  noEof.erase(noEof.end() - 4, noEof.end());
  Bytes longRecord = good;
  Set16(longRecord, 2, 8225);  // the BOF record's length, one over the format's cap
  Bytes bareBiff4 = {0x09, 0x04, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
  Bytes bareXlsx = {'P', 'K', 3, 4, 20, 0, 0, 0};

  const struct {
    const char* name;
    Bytes file;
    WorkbookError error;
  } cases[] = {
      {"BIFF5 stream called Book", XlsFile(biff5, u"Book"), WorkbookError::OlderVersion},
      {"BIFF5 stream called Workbook", XlsFile(biff5), WorkbookError::OlderVersion},
      {"bare BIFF4 worksheet", bareBiff4, WorkbookError::OlderVersion},
      {"FILEPASS in the globals", XlsFile(filePass), WorkbookError::Encrypted},
      {"encrypted Office Open XML package", XlsFile(good, u"EncryptedPackage"), WorkbookError::Encrypted},
      {"compound file without a workbook", XlsFile(good, u"WordDocument"), WorkbookError::NotExcel97},
      {"zip", bareXlsx, WorkbookError::NotExcel97},
      {"empty file", {}, WorkbookError::NotExcel97},
      {"sheet offset not at a BOF", XlsFile(badOffset), WorkbookError::BadSheetOffset},
      {"globals without EOF", XlsFile(Bytes(good.begin(), good.begin() + 20)), WorkbookError::BadRecord},
      {"record over 8224 bytes", XlsFile(longRecord), WorkbookError::BadRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto book = XlsWorkbook::Open(c.file);
    ASSERT_FALSE(book.ok());
    EXPECT_EQ(book.error(), c.error);
  }
  auto book = OpenStream(noEof);
  ASSERT_TRUE(book.ok());
  auto sheet = book->ReadSheet(0);
  ASSERT_FALSE(sheet.ok());
  EXPECT_EQ(sheet.error(), WorkbookError::BadRecord);  // the sheet never reaches its EOF
}

TEST(XlsWorkbook, DamagedCellRecords) {
  Bytes mulrkBadLast;
  Put16(mulrkBadLast, 0);
  Put16(mulrkBadLast, 1);
  Put16(mulrkBadLast, 0x0F);
  Put32(mulrkBadLast, 6);
  Put16(mulrkBadLast, 7);  // says it ends at column 7 with one entry from column 1
  const struct {
    const char* name;
    Rec record;
  } cases[] = {
      {"NUMBER cut short", {0x0203, {0, 0, 0, 0, 0x0F, 0, 1, 2}}},
      {"LABELSST cut short", {0x00FD, {0, 0, 0, 0}}},
      {"MULRK last column disagrees", {0x00BD, mulrkBadLast}},
      {"MULBLANK without entries", {0x00BE, {0, 0, 1, 0, 0, 0}}},
      {"LABEL longer than its record", {0x0204, {0, 0, 0, 0, 0x0F, 0, 9, 0, 0, 'a'}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = ReadCells({}, {c.record});
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error(), WorkbookError::BadRecord);
  }
}

TEST(WorkbookErrorSentence, EachSentenceIsShortAsciiAndEndsInAFullStop) {
  for (int e = 0; e <= static_cast<int>(WorkbookError::TooManyCells); ++e) {
    SCOPED_TRACE(e);
    const std::string s = WorkbookErrorSentence(static_cast<WorkbookError>(e));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), '.');
    EXPECT_LT(s.size(), 120u);
    for (unsigned char ch : s) EXPECT_LT(ch, 0x80);
  }
}

}  // namespace
}  // namespace w2forms::formats::biff
