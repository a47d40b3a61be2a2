// The worksheet check row by row: worksheet rows named across blank rows, a heading row or
// a shift that speaks for every row, and a second reading that starts the sink afresh.
#include "rules/worksheet_check.h"

#include <gtest/gtest.h>

#include "import/fake_sheet.h"
#include "rules/reference_columns.h"
#include "rules/rule_test_support.h"

namespace w2forms::rules {
namespace {

using w2test::FakeSheet;
using w2test::U16;

struct Gathered final : RestartableSink {
  std::vector<std::string> lines;  // "row 3: error ssn.padded B"
  int restarts = 0;
  void Add(const Problem& p, int row) override { lines.push_back("row " + std::to_string(row) + ": " + Describe(p)); }
  void Restart() override {
    lines.clear();
    ++restarts;
  }
};

void PutRow(FakeSheet& sheet, int row, const W2Record& values, int shift = 0) {
  for (int c = 0; c < W2FieldCount; ++c) {
    if (!values[c].empty()) sheet.Text(row, c + shift, values[c]);
  }
}

W2Record HeadingRow() {
  W2Record h;
  for (int c = 0; c < W2FieldCount; ++c) h[c] = U16(std::string(ReferenceColumns()[static_cast<size_t>(c)].heading));
  return h;
}

CheckSummary CheckRows(const FakeSheet& sheet, Gathered& sink, std::vector<int>* rows = nullptr) {
  WorksheetChecker checker(sink, rows);
  for (int r = 0; r < sheet.lastRow(); ++r) checker.Row(sheet, r);
  return checker.Finish();
}

TEST(WorksheetChecker, ProblemsNameTheWorksheetRowAcrossBlankRows) {
  FakeSheet sheet;
  PutRow(sheet, 0, HeadingRow());
  PutRow(sheet, 1, CleanRecord());
  PutRow(sheet, 4, CleanRecord());
  sheet.Text(4, field::employeeSsn, u"12345678");  // a text SSN one digit short
  sheet.Text(2, 5, u" \u00A0");                  // blank
  Gathered sink;
  std::vector<int> rows;
  const CheckSummary summary = CheckRows(sheet, sink, &rows);
  EXPECT_EQ(sink.lines, std::vector<std::string>{"row 5: error ssn.padded B"});
  EXPECT_EQ(summary.records, 2);
  EXPECT_EQ(summary.blankRows, 2);
  EXPECT_EQ(summary.tally.errors, 1);
  EXPECT_EQ(rows, (std::vector<int>{2, 5}));
}

// An import keeps the first problems whole and only counts the rest: those come without
// their sentences, but with their code, place and severity, and count the same.
TEST(WorksheetChecker, ASinkThatStopsKeepingGetsTheRestWithoutTheirSentences) {
  struct KeepsOne final : RestartableSink {
    std::vector<Problem> problems;
    bool WantsTexts() const override { return problems.empty(); }
    void Add(const Problem& p, int) override { problems.push_back(p); }
    void Restart() override { problems.clear(); }
  } sink;
  FakeSheet sheet;
  PutRow(sheet, 0, HeadingRow());
  for (int row = 1; row <= 25; ++row) {  // past the rows whose problems wait for the shift
    PutRow(sheet, row, CleanRecord());
    sheet.Text(row, field::employeeSsn, u"12345678");
  }
  WorksheetChecker checker(sink);
  for (int r = 0; r < sheet.lastRow(); ++r) checker.Row(sheet, r);
  const CheckSummary summary = checker.Finish();
  ASSERT_EQ(sink.problems.size(), 25u);
  EXPECT_EQ(summary.tally.errors, 25);
  EXPECT_FALSE(sink.problems[0].problem.empty());
  EXPECT_FALSE(sink.problems[0].value.empty());
  for (size_t i = 1; i < sink.problems.size(); ++i) {
    EXPECT_EQ(Describe(sink.problems[i]), Describe(sink.problems[0]));
    EXPECT_EQ(sink.problems[i].record, static_cast<int>(i));
  }
  // The first rows' problems were found while the sink still kept them, and waited for the
  // shift; the last rows' were found after.
  const Problem& last = sink.problems.back();
  EXPECT_TRUE(last.value.empty() && last.problem.empty() && last.expected.empty());
}

TEST(WorksheetChecker, OneProblemSpeaksForEveryRowOfAMisplacedLayout) {
  W2Record bad = CleanRecord();
  bad[field::box1Wages] = u"$5.00";
  const struct {
    const char* name;
    int headingShift, dataShift;
    std::vector<std::string> expected;
  } cases[] = {
      {"headings and data in their places", 0, 0, {"row 2: error amount.invalid T", "row 3: error amount.invalid T"}},
      {"a column inserted before A", 1, 1, {"row 1: error heading.column-inserted A"}},
      {"the data alone one column right", 0, 1, {"row 2: error columns.shifted A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSheet sheet;
    PutRow(sheet, 0, HeadingRow(), c.headingShift);
    if (c.headingShift) sheet.Text(0, 0, u"Emp #");
    PutRow(sheet, 1, bad, c.dataShift);
    PutRow(sheet, 2, bad, c.dataShift);
    Gathered sink;
    CheckRows(sheet, sink);
    EXPECT_EQ(sink.lines, c.expected);
  }
}

TEST(CheckWorksheet, ASheetWithoutARecordIsRefusedAsTheImportRefusesIt) {
  FakeSheet sheet;
  PutRow(sheet, 0, HeadingRow());
  Gathered sink;
  WorksheetChecker checker(sink);
  checker.Row(sheet, 0);
  EXPECT_EQ(checker.Finish().records, 0);
  EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
}  // namespace w2forms::rules
