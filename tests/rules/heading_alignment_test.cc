// Row 1 aligned with the reference headings: every way a column can be added, left out or
// moved is found where it happened and named with the right columns.
#include "rules/heading_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/reference_columns.h"
#include "rules/rule_test_support.h"

namespace w2forms::rules {
namespace {

using w2test::U16;
using Headings = std::vector<std::u16string>;

Headings Reference() {
  Headings h;
  for (int i = 0; i < W2FieldCount; ++i) h.push_back(U16(std::string(ReferenceColumns()[static_cast<size_t>(i)].heading)));
  return h;
}

int Col(const std::string& letters) {
  for (int i = 0; i < 64; ++i) {
    if (ColumnLetters(i) == letters) return i;
  }
  ADD_FAILURE() << letters;
  return 0;
}

Headings Inserted(const std::string& at, const std::u16string& heading) {
  Headings h = Reference();
  h.insert(h.begin() + Col(at), heading);
  return h;
}

TEST(CheckHeadings, ColumnsAddedLeftOutOrMovedAreNamed) {
  Headings deleted = Reference(), swapped = Reference(), respelled = Reference(), worded = Reference(),
           foreign, data;
  deleted.erase(deleted.begin() + Col("U"));
  std::swap(swapped[static_cast<size_t>(Col("V"))], swapped[static_cast<size_t>(Col("W"))]);
  respelled[1] = u"EMPLOYEE-SSN  a";  // case, spacing and punctuation do not count
  respelled[19] = u"1  wages.";
  worded[3] = u"Company";
  worded[12] = u"Surname";
  for (int i = 0; i < W2FieldCount; ++i) foreign.push_back(u"Spalte " + U16(std::to_string(i)));
  const struct {
    const char* name;
    Headings headings;
    bool misplaced;
    std::vector<std::string> problems;  // severity, code, column, then the sentence's start
  } cases[] = {
      {"exact", Reference(), false, {}},
      {"respelled", respelled, false, {}},
      {"worded otherwise", worded, false,
       {"warning heading.worded-otherwise D: 2 of the 60 headings are worded otherwise than the "
        "column reference (the first: column D holds 'Company')"}},
      {"inserted at A", Inserted("A", u"Emp #"), true,
       {"error heading.column-inserted A: column A, 'Emp #', is not a W-2 column: columns B to BI "
        "hold what the reference puts in A to BH"}},
      {"inserted at C", Inserted("C", u"Dept"), true,
       {"error heading.column-inserted C: column C, 'Dept', is not a W-2 column: columns D to BI "
        "hold what the reference puts in C to BH"}},
      {"inserted at U", Inserted("U", u"Bonus"), true,
       {"error heading.column-inserted U: column U, 'Bonus', is not a W-2 column: columns V to BI "
        "hold what the reference puts in U to BH"}},
      {"inserted at BH", Inserted("BH", u"Notes"), true,
       {"error heading.column-inserted BH: column BH, 'Notes', is not a W-2 column: column BI "
        "holds what the reference puts in BH"}},
      {"deleted at U", deleted, true,
       {"error heading.column-missing U: the reference's column U, '2 Federal tax', is missing: "
        "columns U to BG hold what the reference puts in V to BH"}},
      {"two swapped", swapped, true,
       {"error heading.columns-swapped V: columns V and W are swapped: column V holds '4 SS tax', "
        "which the reference puts in W, and column W holds '3 SS wages'"}},
      {"another language", foreign, true,
       {"error heading.not-reference A: only 0 of row 1's headings are among the 60 of the column "
        "reference"}},
      {"empty", Headings(60), false, {"warning heading.empty: row 1 is empty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadingVerdict verdict = CheckHeadings(c.headings, W2Record{});
    EXPECT_EQ(verdict.misplaced, c.misplaced);
    ASSERT_EQ(verdict.problems.size(), c.problems.size());
    for (size_t i = 0; i < c.problems.size(); ++i) {
      const std::string said = Describe(verdict.problems[i]) + ": " + verdict.problems[i].problem;
      EXPECT_EQ(said.rfind(c.problems[i], 0), 0u) << said;
      EXPECT_EQ(verdict.problems[i].record, -1);
    }
  }
}

// A clerk's own shorter headings ("Employee SSN", "Box 3") in their places are that clerk's
// wording, a warning; the same share of headings that resemble nothing is an error.
TEST(CheckHeadings, HeadingsInTheUsersOwnShorterWordsAreRecognisedInTheirPlaces) {
  Headings shortened = Reference(), unrelated = Reference();
  for (size_t i = 0; i < shortened.size(); ++i) {
    std::u16string& h = shortened[i];
    if (h.size() > 6) h = h.substr(0, std::max<size_t>(5, h.size() * 2 / 3));
    if (unrelated[i].size() > 6) unrelated[i] = u"Spalte " + U16(std::to_string(i));
  }
  const HeadingVerdict own = CheckHeadings(shortened, W2Record{});
  EXPECT_FALSE(own.misplaced);
  ASSERT_EQ(own.problems.size(), 1u);
  EXPECT_EQ(Describe(own.problems[0]), "warning heading.worded-otherwise B");
  const HeadingVerdict other = CheckHeadings(unrelated, W2Record{});
  EXPECT_TRUE(other.misplaced);
  ASSERT_EQ(other.problems.size(), 1u);
  EXPECT_EQ(Describe(other.problems[0]), "error heading.not-reference A");
}

TEST(CheckHeadings, ARowOfDataInPlaceOfTheHeadings) {
  W2Record row = CleanRecord();
  Headings headings;
  for (const std::u16string& v : row) headings.push_back(v);
  const HeadingVerdict verdict = CheckHeadings(headings, row);
  EXPECT_TRUE(verdict.misplaced);
  ASSERT_EQ(verdict.problems.size(), 1u);
  EXPECT_EQ(Describe(verdict.problems[0]), "error heading.data-in-row-1");
}

}  // namespace
}  // namespace w2forms::rules
