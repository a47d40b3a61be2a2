// Which box 14 lines are 14b lines, and what they hold.
#include "record/box14.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace w2forms {
namespace {

TEST(Box14bText, OnlyAPrefixFollowedByABlankOrAColonMakesA14bLine) {
  const struct {
    std::u16string line;
    bool is14b;
    std::u16string text;
  } cases[] = {
      {u"14b 102", true, u"102"},
      {u"14b: 102 305", true, u"102 305"},
      {u"14b:102", true, u"102"},
      {u"14B 102", true, u"102"},
      {u"  14b\t102  ", true, u"102"},
      {u"14b : 305", true, u"305"},
      {u"14b ", true, u""},
      {u"14b", false, u""},
      {u"14bx 102", false, u""},
      {u"14b5", false, u""},
      {u"14 b 102", false, u""},
      {u"14a 102", false, u""},
      {u"UNION 14b 102", false, u""},
      {u"", false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    const auto text = Box14bText(c.line);
    ASSERT_EQ(text.has_value(), c.is14b);
    if (text) {
      EXPECT_EQ(*text, c.text);
    }
  }
}

TEST(Box14bLine, ReadsBackAsItsText) {
  for (std::u16string_view text : {u"102", u"102 305"}) {
    EXPECT_EQ(Box14bText(Box14bLine(text)), text);
  }
  EXPECT_EQ(Box14bLine(u"102"), u"14b 102");
}

TEST(CheckTippedOccupationCodes, AtMostTwoThreeDigitNumbers) {
  using C = TippedOccupationCodes;
  const struct {
    std::u16string text;
    C result;
  } cases[] = {
      {u"102", C::Valid},          {u"102 305", C::Valid},        {u" 102,305 ", C::Valid},
      {u"102, 305", C::Valid},     {u"", C::Valid},               {u"12", C::NotThreeDigits},
      {u"1023", C::NotThreeDigits}, {u"10A", C::NotThreeDigits}, {u"102-305", C::NotThreeDigits},
      {u"\uFF11\uFF10\uFF12", C::NotThreeDigits},  // full-width digits are not digits here
      {u"102 305 401", C::MoreThanTwo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(CheckTippedOccupationCodes(c.text), c.result);
  }
}

TEST(SplitBox14, The14bLinesLeaveNoGapIn14a) {
  using V = std::vector<std::u16string_view>;
  const struct {
    const char* name;
    std::u16string lines[4];
    V other;
    std::u16string codes;
  } cases[] = {
      {"no 14b line: all four in place", {u"UNION 42", u"", u"SDI 43", u""},
       V{u"UNION 42", u"", u"SDI 43", u""}, u""},
      {"one 14b line", {u"UNION 42", u"14b 102", u"SDI 43", u""},
       V{u"UNION 42", u"SDI 43", u""}, u"102"},
      {"two 14b lines joined", {u"14b: 102", u"UNION 42", u"14B 305", u""},
       V{u"UNION 42", u""}, u"102 305"},
      {"an empty 14b line shows nothing", {u"14b ", u"UNION 42", u"", u""},
       V{u"UNION 42", u"", u""}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W2Record record;
    for (int i = 0; i < 4; ++i) record[Box14LineFields[i]] = c.lines[i];
    const Box14Parts parts = SplitBox14(record);
    EXPECT_EQ(parts.other, c.other);
    EXPECT_EQ(parts.tippedOccupationCodes, c.codes);
  }
}

}  // namespace
}  // namespace w2forms
