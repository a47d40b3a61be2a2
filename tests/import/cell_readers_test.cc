// The cell readers against single cells of a fake sheet, and the number forms behind them.
#include "import/cell_readers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "import/fake_sheet.h"
#include "support/test_support.h"

namespace w2forms::import {
namespace {

using w2test::FakeSheet;
using w2test::Utf8;
using Cell = FakeSheet::Cell;

Cell Num(double v) { return {CellKind::Number, v, {}, false}; }
Cell Txt(std::u16string v) { return {CellKind::Text, 0, std::move(v), false}; }
Cell Bool(bool v) { return {CellKind::Boolean, 0, {}, v}; }
Cell NullTxt() { return {CellKind::Text, 0, {}, false}; }
Cell Typed(CellKind type) { return {type, 0, {}, false}; }

// What a form or trim writes, as a string of its own.
template <class Writer, class Value>
std::u16string Written(Writer write, const Value& value) {
  std::u16string out;
  write(value, out);
  return out;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(TrimCellText, TrimsWhiteSpaceAndRemovesEveryNoBreakSpace) {
  const struct { const char* name; std::u16string in, out; } cases[] = {
      {"no-break space inside and around", u"\u00A0 Main\u00A0St\t", u"MainSt"},
      {"only blanks and no-break spaces", u" \u00A0 \u00A0", u""},
      {"empty", u"", u""},
      {"inner blank, tab and line break stay", u" a b\tc\r\nd ", u"a b\tc\r\nd"},
      {"line breaks and NEL at the ends", u"\r\n\u0085Acme\u000B\u000C", u"Acme"},
      {"white space above U+00FF", u"\u3000\u2003x\u202F\u205F\u1680", u"x"},
      {"zero-width space is not white space", u"\u200Bx", u"\u200Bx"},
      {"no-break space between words only", u"A\u00A0\u00A0B", u"AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8(Written(TrimCellText, c.in)), Utf8(c.out));
  }
}

// Expected values from the exact binary value of each double (Python's Decimal(x)),
// rounded by hand to hundredths.
TEST(TwoDecimalForm, RoundsTheExactBinaryValueToHundredths) {
  const struct { double value; const char* text; } cases[] = {
      {1234.5, "1234.50"},
      {0, "0.00"},
      {-0.0, "-0.00"},
      {-0.004, "-0.00"},
      {-5e-324, "-0.00"},
      {5e-324, "0.00"},
      {0.995, "0.99"},  // 0.99499999999999999555...
      {1.005, "1.00"},  // 1.00499999999999989341...
      {2.675, "2.67"},  // 2.67499999999999982236...
      {0.005, "0.01"},  // 0.00500000000000000010...
      {123456789.015, "123456789.02"},  // 123456789.01500000059...
      {-1234.567, "-1234.57"},
      {1e15, "1000000000000000.00"},
      {12345, "12345.00"},
      {45000, "45000.00"},  // a date's serial day number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(Written(TwoDecimalForm, c.value)), c.text);
  }
  // Never an exponent, however large: 2^100 exactly, and the largest double's 309 digits.
  EXPECT_EQ(Utf8(Written(TwoDecimalForm, std::ldexp(1.0, 100))),
            "1267650600228229401496703205376.00");
  const std::string largest = Utf8(Written(TwoDecimalForm, -std::numeric_limits<double>::max()));
  EXPECT_EQ(largest.size(), 1 + 309 + 3u);
  EXPECT_EQ(largest.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
}

TEST(TwoDecimalForm, ExactHalvesRoundToEven) {
  EXPECT_EQ(Utf8(Written(TwoDecimalForm, 0.125)), "0.12");
  EXPECT_EQ(Utf8(Written(TwoDecimalForm, 0.375)), "0.38");
}

// The form is built from the value's binary digits below 2^56 and by to_chars above: both
// must give to_chars's correctly rounded text, for amounts as a sheet stores them, exact
// halves, the smallest and the largest values, and the edges of the two ways.
TEST(TwoDecimalForm, AgreesWithToCharsEverywhere) {
  const auto reference = [](double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
  };
  std::vector<double> values = {std::ldexp(1.0, 56), std::nextafter(std::ldexp(1.0, 56), 0.0),
                                std::ldexp(1.0, 53) + 2, std::ldexp(1.0, -61),
                                std::ldexp(3.0, -62), 0.005, 0.015, 0.025, 1e-300};
  uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = next();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
    values.push_back(static_cast<double>(next() % 100000000000u) / 100);  // cents
    values.push_back(static_cast<double>(next() % 1000000000u) / 8);      // exact halves
    values.push_back(std::ldexp(static_cast<double>(next() >> 11), int(next() % 120) - 100));
  }
  for (const double v : values) {
    for (const double signed_ : {v, -v}) {
      ASSERT_EQ(Utf8(Written(TwoDecimalForm, signed_)), reference(signed_))
          << std::hexfloat << signed_;
    }
  }
}

TEST(NumberForms, NonFiniteValuesGiveNothing) {
  for (const double v : {NaN, Inf, -Inf}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Written(TwoDecimalForm, v), u"");
    EXPECT_EQ(Written(WholeNumberForm, v), u"");
    EXPECT_EQ(Written(WholeNumber32Form, v), u"");
  }
}

// The forms the import uses write over a buffer kept from the row before: what it held
// must never show through, whichever way the text is made.
TEST(NumberForms, ReplaceWhatTheBufferHeld) {
  using Form = void (*)(double, std::u16string&);
  const struct { const char* name; Form form; double value; const char* text; } cases[] = {
      {"two decimals", TwoDecimalForm, 12.5, "12.50"},
      {"two decimals past 2^56", TwoDecimalForm, 1e17, "100000000000000000.00"},
      {"two decimals of NaN", TwoDecimalForm, NaN, ""},
      {"whole number", WholeNumberForm, -7.8, "-7"},
      {"whole number saturated", WholeNumberForm, 1e19, "9223372036854775807"},
      {"whole number of infinity", WholeNumberForm, Inf, ""},
      {"32-bit whole number", WholeNumber32Form, 3, "3"},
      {"32-bit whole number of NaN", WholeNumber32Form, NaN, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string out = u"a longer field left over from the row before";
    c.form(c.value, out);
    EXPECT_EQ(Utf8(out), c.text);
  }
  std::u16string out = u"a longer field left over from the row before";
  TrimCellText(u"\u00A0 Main\u00A0St\t", out);
  EXPECT_EQ(Utf8(out), "MainSt");
}

TEST(WholeNumberForm, TruncatesTowardZeroAndSaturates) {
  const struct { double value; const char* text; } cases[] = {
      {12345.99, "12345"},
      {-7.8, "-7"},
      {-0.5, "0"},
      {-0.0, "0"},
      {0, "0"},
      {123456789, "123456789"},
      {9223372036854774784.0, "9223372036854774784"},  // the largest double below 2^63
      {9223372036854775808.0, "9223372036854775807"},  // 2^63: saturates
      {1e19, "9223372036854775807"},
      {-9223372036854775808.0, "-9223372036854775808"},  // -2^63 fits exactly
      {-1e19, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(Written(WholeNumberForm, c.value)), c.text);
  }
}

TEST(WholeNumber32Form, TruncatesTowardZeroAndSaturates) {
  const struct { double value; const char* text; } cases[] = {
      {1.9, "1"},          {2, "2"},
      {-1, "-1"},          {-0.9, "0"},
      {2147483647.9, "2147483647"},  {2147483648.0, "2147483647"},
      {3e9, "2147483647"}, {-2147483648.7, "-2147483648"},
      {-3e9, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(Written(WholeNumber32Form, c.value)), c.text);
  }
}

using Reader = void (*)(const CellValue&, std::u16string&);

// What the reader writes for the cell into a buffer that still holds a longer field, as the
// import's buffers do from the row before.
std::u16string Read(Reader reader, const Sheet& sheet, int row, int col) {
  std::u16string out = u"a longer field left over from the row before";
  reader(sheet.cell(row, col), out);
  return out;
}

struct ReaderCase {
  const char* name;
  Cell cell;
  std::u16string expected;
};

void Check(Reader reader, std::initializer_list<ReaderCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSheet sheet;
    sheet.Set(3, 7, c.cell);
    EXPECT_EQ(Utf8(Read(reader, sheet, 3, 7)), Utf8(c.expected));
  }
}

// Kinds of cell that carry no value, for every reader.
TEST(CellReaders, CellsWithoutValueGiveNothing) {
  const Reader readers[] = {CellAsText,        CellAsGeneral, CellAsMoney,
                            CellAsWholeNumber, CellAsFlag,    CellAsNineDigitId,
                            CellAsZipCode,     CellAsUpper,   CellAsBox14Amount};
  const struct { const char* name; Cell cell; } cells[] = {
      {"empty", Typed(CellKind::Empty)},
      {"no value: a formatted blank or an error", Typed(CellKind::NoValue)},
      {"text with null readStr", NullTxt()},
      {"blanks and no-break spaces", Txt(u" \u00A0\t\u00A0 ")},
  };
  for (size_t r = 0; r < std::size(readers); ++r) {
    for (const auto& c : cells) {
      SCOPED_TRACE(std::string(c.name) + ", reader " + std::to_string(r));
      FakeSheet sheet;
      sheet.Set(1, 1, c.cell);
      EXPECT_EQ(Read(readers[r], sheet, 1, 1), u"");
    }
  }
}

TEST(CellReaders, Text) {
  Check(CellAsText, {{"text", Txt(u"\u00A0 Main\u00A0St\t"), u"MainSt"},
                     {"number", Num(5), u""},
                     {"boolean", Bool(true), u""}});
}

TEST(CellReaders, General) {
  Check(CellAsGeneral, {{"number", Num(12345), u"12345.00"},
                        {"true", Bool(true), u"1"},
                        {"false", Bool(false), u"0"},
                        {"text", Txt(u" A1 "), u"A1"}});
}

TEST(CellReaders, Money) {
  Check(CellAsMoney, {{"number", Num(1234.5), u"1234.50"},
                      {"rounds down from the binary value", Num(0.995), u"0.99"},
                      {"boolean", Bool(true), u""},
                      {"text is never parsed", Txt(u" $1,234.56 "), u"$1,234.56"}});
}

TEST(CellReaders, WholeNumber) {
  Check(CellAsWholeNumber, {{"truncates", Num(12345.99), u"12345"},
                            {"minus one half", Num(-0.5), u"0"},
                            {"boolean", Bool(true), u""},
                            {"text", Txt(u" DD "), u"DD"}});
}

TEST(CellReaders, Flag) {
  Check(CellAsFlag, {{"1.9", Num(1.9), u"1"},
                     {"2", Num(2), u"2"},
                     {"-1", Num(-1), u"-1"},
                     {"past 32 bits", Num(5e9), u"2147483647"},
                     {"true", Bool(true), u"1"},
                     {"false", Bool(false), u"0"},
                     {"yes", Txt(u"yes"), u"1"},
                     {"True with blanks", Txt(u" True "), u"1"},
                     {"x", Txt(u"x"), u"1"},
                     {"Y", Txt(u"Y"), u"1"},
                     {"No", Txt(u"No"), u"0"},
                     {"false text", Txt(u"false"), u"0"},
                     {"n with no-break space", Txt(u"n\u00A0"), u"0"},
                     {"Yes.", Txt(u"Yes."), u"Yes."},
                     {"text 1", Txt(u"1"), u"1"},
                     {"text 0", Txt(u" 0 "), u"0"},
                     {"other word keeps its case", Txt(u"Maybe"), u"Maybe"}});
}

TEST(CellReaders, NineDigitId) {
  Check(CellAsNineDigitId, {{"eight digits", Num(12345678), u"012345678"},
                            {"seven digits", Num(1234567), u"001234567"},
                            {"nine digits", Num(123456789), u"123456789"},
                            {"fraction truncated first", Num(12345678.9), u"012345678"},
                            {"six digits stay", Num(123456), u"123456"},
                            {"blanks to hyphens", Txt(u"123 45 6789"), u"123-45-6789"},
                            {"eight characters of any kind", Txt(u"ABCDEFGH"), u"0ABCDEFGH"},
                            {"trimmed first", Txt(u" 1234567 "), u"001234567"},
                            {"inner no-break spaces removed", Txt(u"123\u00A045\u00A06789"), u"123456789"},
                            {"EIN with hyphen", Txt(u"12-3456789"), u"12-3456789"},
                            {"boolean", Bool(true), u""}});
}

TEST(CellReaders, ZipCode) {
  Check(CellAsZipCode, {{"four digits", Num(2134), u"02134"},
                        {"three digits", Num(501), u"00501"},
                        {"text of three", Txt(u"501"), u"00501"},
                        {"text of four", Txt(u" 2134 "), u"02134"},
                        {"six digits", Num(123456), u"123456"},
                        {"eight digits", Num(12345678), u"12345678"},
                        {"two digits", Num(12), u"12"},
                        {"ZIP+4", Txt(u"02134-1234"), u"02134-1234"},
                        {"boolean", Bool(false), u""}});
}

TEST(CellReaders, Upper) {
  Check(CellAsUpper, {{"ca with blanks", Txt(u" ca "), u"CA"},
                      {"number truncated", Num(12.7), u"12"},
                      {"state number", Num(5), u"5"},
                      {"only a to z change", Txt(u"\u00F1y\u00E9"), u"\u00F1Y\u00E9"},
                      {"no-break space", Txt(u"Ny\u00A0"), u"NY"},
                      {"boolean", Bool(true), u""}});
}

TEST(CellReaders, Box14KeepsCents) {
  Check(CellAsBox14Amount, {{"amount with cents", Num(123.45), u"123.45"},
                            {"whole amount", Num(100), u"100"},
                            {"negative whole", Num(-40), u"-40"},
                            {"negative with cents", Num(-20.25), u"-20.25"},
                            {"half", Num(0.5), u"0.50"},
                            {"rounds to a whole", Num(12.999), u"13.00"},
                            {"negative zero", Num(-0.0), u"0"},
                            {"whole past 64 bits", Num(1e20), u"100000000000000000000.00"},
                            {"description", Txt(u" UNION DUES "), u"UNION DUES"},
                            {"text is never parsed", Txt(u"123.456"), u"123.456"},
                            {"boolean", Bool(true), u""}});
}

}  // namespace
}  // namespace w2forms::import
