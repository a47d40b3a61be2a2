// The formatting of SSN, EIN, state, city line and check-box fields.
#include "pdf/field_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace w2forms::pdf {
namespace {

using w2test::U16;
using w2test::Utf8;

TEST(FormatSsn, GroupsNineCharactersAndMasksAllButTheLastFour) {
  const struct {
    const char* value;
    bool mask;
    const char* shown;
  } cases[] = {
      {"123-45-6789", false, "123-45-6789"},
      {"123456789", false, "123-45-6789"},
      {" \t123456789\n", false, "123-45-6789"},
      {"12-345-67-89", false, "123-45-6789"},
      {"abcdefghi", false, "abc-de-fghi"},
      {"123-45-6789", true, "XXX-XX-6789"},
      {"123456789", true, "XXX-XX-6789"},
      {" 123-45-6789 ", true, "XXX-XX-6789"},
      // Not nine characters: ungrouped, and masked all but the last four.
      {"12345678", false, "12345678"},
      {"12345678", true, "XXXX5678"},
      {"123 45 6789", false, "123 45 6789"},
      {"1234-5678-90", true, "XXXXXX7890"},
      // Masked, nine digits among blanks, hyphens and dashes print as the form's mask.
      {"123 45 6789", true, "XXX-XX-6789"},
      {" 123  45	6789 ", true, "XXX-XX-6789"},
      {"123–45–6789", true, "XXX-XX-6789"},  // en dashes
      {"123—45—6789", true, "XXX-XX-6789"},  // em dashes
      {"123−45−6789", true, "XXX-XX-6789"},  // minus signs
      {"123‐45‑6789", true, "XXX-XX-6789"},  // hyphen, non-breaking hyphen
      {"123 - 45 - 6789", true, "XXX-XX-6789"},
      {"123 45 6789", true, "XXX-XX-6789"},  // no-break spaces
      // Not nine digits among separators only: masked as before.
      {"123 45 678", true, "XXXXXX 678"},
      {"123 45 67890", true, "XXXXXXXX7890"},
      {"123.45.6789", true, "XXXXXXX6789"},
      {"123–45–6789", false, "123–45–6789"},  // unmasked as it is
      {"12345", true, "X2345"},
      // Four characters or fewer are no more than the last four.
      {"6789", true, "6789"},
      {"7-89", true, "789"},
      {"-", true, ""},
      {"", true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.value << "\" mask " << c.mask);
    EXPECT_EQ(Utf8(FormatSsn(U16(c.value), c.mask)), c.shown);
  }
}

TEST(FormatEin, GroupsNineCharactersTwoSeven) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"12-3456789", "12-3456789"}, {"123456789", "12-3456789"}, {"1-2-3-4-5-6-7-8-9", "12-3456789"},
      {" 123456789", " 123456789"},  // untrimmed: ten characters, left ungrouped
      {" 12-3456789", " 123456789"}, {"1234", "1234"}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utf8(FormatEin(U16(c.value))), c.shown);
  }
}

TEST(NormalizeStateCode, NumbersIndexTheTableAndTextKeepsTwoLettersUpperCased) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"5", "AR"},        {" 05 ", "AR"},         {"ar", "AR"},      {"Arkansas", "AR"},
      {"\tTX\n", "TX"},   {"tx.", "TX"},          {"New York", "NE"}, {"t", "T"},
      {"1", "AL"},        {"58", "WY"},           {"0", ""},         {"59", ""},
      {"99", ""},         {"2147483647", ""},     {"2147483648", ""},
      {"99999999999999999999", ""},               {"-5", "-5"},      {"+5", "+5"},
      {"", ""},           {" \u00A0", ""},        {"\u00E9a", "\u00E9A"},
      {"\u0665", "\u0665"},  // an Arabic-Indic five is no decimal digit of the C locale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utf8(NormalizeStateCode(U16(c.value))), c.shown);
  }
}

TEST(NormalizeStateCode, EveryNumberOfTheTable) {
  // The states, DC and the territories in the alphabetical order of their full names.
  const std::string codes =
      "ALAKASAZARCACOCTDEDCFMFLGAGUHIIDILINIAKSKYLAMEMHMDMAMIMNMSMOMTNENVNHNJNMNYNCNDMPOHOK"
      "ORPAPRRISCSDTNTXUTVTVAVIWAWVWIWY";
  ASSERT_EQ(codes.size(), 2u * 58);
  for (int n = 1; n <= 58; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Utf8(NormalizeStateCode(U16(std::to_string(n)))), codes.substr(2 * (n - 1), 2));
  }
}

TEST(JoinCityStateZip, LeavesOutAbsentPartsAndTheirSeparators) {
  const struct {
    const char *city, *state, *zip, *line;
  } cases[] = {
      {"Springfield", "IL", "62701", "Springfield, IL 62701"},
      {"Springfield", "", "", "Springfield"},
      {"", "17", "62701", "IL 62701"},
      {"Springfield", "", "62701", "Springfield 62701"},
      {"Springfield", "99", "62701", "Springfield 62701"},
      {"Springfield", "il", "", "Springfield, IL"},
      {" Springfield ", " il ", "62701-0001", " Springfield , IL 62701-0001"},
      {"", "", "62701", "62701"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    W2Record record;
    record[field::employeeCity] = U16(c.city);
    record[field::employeeState] = U16(c.state);
    record[field::employeeZip] = U16(c.zip);
    EXPECT_EQ(Utf8(JoinCityStateZip(record, field::employeeCity, field::employeeState,
                                    field::employeeZip)),
              c.line);
  }
}

TEST(IsFieldChecked, OnlyOneTrueOrOn) {
  const struct {
    const char* value;
    bool checked;
  } cases[] = {
      {"1", true},     {" TRUE ", true}, {"On", true},  {"true", true}, {"\ton\n", true},
      {"yes", false},  {"x", false},     {"Y", false},  {"0", false},   {"", false},
      {"1.0", false},  {"01", false},    {"onn", false}, {"t", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    W2Record record;
    record[field::box13RetirementPlan] = U16(c.value);
    EXPECT_EQ(IsFieldChecked(record, field::box13RetirementPlan), c.checked);
  }
}

TEST(TrimWhitespace, RemovesWhiteSpaceAtBothEndsOnly) {
  const struct {
    const char16_t *value, *trimmed;
  } cases[] = {
      {u"\t a\tb \n", u"a\tb"},
      {u"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0x\u1680\u2000\u200A\u2028\u2029"
       u"\u202F\u205F\u3000",
       u"x"},
      {u"\u200Bx\u200B", u"\u200Bx\u200B"},  // a zero-width space is not white space
      {u"   ", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.value));
    EXPECT_EQ(TrimWhitespace(c.value), c.trimmed);
  }
}

}  // namespace
}  // namespace w2forms::pdf
