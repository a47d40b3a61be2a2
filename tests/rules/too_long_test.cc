// "Too long for its box" against what the copy really prints: each case drawn on a page of
// its own and read back, and the check's verdict compared with the page's.
#include <gtest/gtest.h>

#include <string>

#include "pdf/copy_layout.h"
#include "pdf/copy_overlay.h"
#include "pdf/haru_page.h"
#include "rules/record_rules.h"
#include "rules/rule_test_support.h"

namespace w2forms::rules {
namespace {

namespace layout = pdf::layout;
using w2test::HaruDocument;

// The cells whose field is printed as the record holds it (the SSN, EIN and state codes are
// formatted first; the lower city line needs a second address line).
bool PrintedAsHeld(const layout::TextCell* c) {
  return c != &layout::cell::Ssn && c != &layout::cell::Ein && c != &layout::cell::State1Code &&
         c != &layout::cell::State2Code && c != &layout::cell::EmployeeCity;
}

TEST(TooLong, TheCheckSaysTooLongExactlyWhenTheCopyCutsOrOverflows) {
  const int lengths[] = {1, 4, 8, 12, 16, 20, 30, 45, 70};
  struct Case {
    const layout::TextCell* cell;
    std::string text;
  };
  std::vector<Case> cases;
  for (const layout::TextCell* c : layout::TextCells) {
    if (!PrintedAsHeld(c)) continue;
    for (int n : lengths) {
      // Amounts in the right-aligned cells, wide capitals elsewhere.
      cases.push_back({c, c->primitive == layout::Primitive::Right ? std::string(static_cast<size_t>(n), '9') + ".00"
                                                                   : std::string(static_cast<size_t>(n), 'W')});
    }
  }
  HaruDocument doc(static_cast<int>(cases.size()));
  RecordRules rules;
  std::vector<bool> said(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    W2Record record;
    record[cases[i].cell->field] = w2test::U16(cases[i].text);
    pdf::DrawCopyOverlay(doc.doc(), doc.page(static_cast<int>(i)), record, 0.0, 0.0, false);
    std::vector<Problem> problems;
    rules.Check(0, record, nullptr, problems);
    for (const Problem& p : problems) said[i] = said[i] || p.code == RuleCode::TooLong;
  }
  const w2test::PdfFile& pdf = doc.Saved();
  int tooLong = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.cell->name) + " " + c.text);
    const std::vector<w2test::TextRun> runs = pdf.textRuns(static_cast<int>(i));
    ASSERT_EQ(runs.size(), 1u);
    // The page's verdict: a left-aligned text lost bytes at its end; a right-aligned one is
    // at the floor size and wider than its room.
    bool printedTooLong;
    if (c.cell->primitive == layout::Primitive::Right) {
      printedTooLong = runs[0].size == 6.0 &&
                       w2test::TimesBoldWidth(runs[0].bytes, 6.0) > (c.cell->width - 0.035) * 72.0;
    } else {
      printedTooLong = runs[0].bytes != c.text;
    }
    EXPECT_EQ(said[i], printedTooLong);
    tooLong += printedTooLong;
  }
  // Both verdicts occur in every kind of cell.
  EXPECT_GT(tooLong, 10);
  EXPECT_LT(tooLong, static_cast<int>(cases.size()) - 10);
}

}  // namespace
}  // namespace w2forms::rules
