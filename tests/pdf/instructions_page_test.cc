// The instructions page: caption, address blocks, the two columns of sections and the
// footer, read back from the content stream.
#include "pdf/instructions_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/haru_page.h"

namespace w2forms::pdf {
namespace {

using w2test::Baseline;
using w2test::ContentOp;
using w2test::HaruDocument;
using w2test::PositionTolerance;
using w2test::TextRun;
using w2test::U16;

// Draws the instructions page, saves it and compares the text runs and operators read from the PDF
// with a layout worked out here. The column tables give the expected wording and line counts,
// BelowBands moves blocks clear of the perforations, and ExpectColumn walks the runs with an index
// shared between calls, so checks must follow the drawing order. Rules collects the drawn lines
// from the operators. Expected positions are in inches down from the page top, while the file has
// points up from the bottom; Baseline converts between them.
struct Section {
  const char* heading;
  const char* body;
  // ExpectColumn consumes exactly this many runs after the heading, so a wrong count misaligns the
  // checks of later sections as well.
  int lines;  // with the standard Helvetica metrics at 8.25 pt in 3.33 in
};

// Seven sections of three lines, 21 body lines. ExpectColumn takes an array of exactly seven, so
// adding a section to one column means changing its signature.
const Section LeftColumn[] = {
    {"Notice to Employee",
     "Use the Form 1040 instructions to determine whether you must file a tax return. Even if "
     "you are not required to file, you may qualify for a refund if tax was withheld or you "
     "qualify for a credit.",
     3},
    {"Earned Income Tax Credit (EITC)",
     "You may qualify for the 2026 earned income tax credit based on income and family size. "
     "Income limits and other requirements apply. Review www.irs.gov/eitc and Publication 596.",
     3},
    {"Employee identification",
     "For your privacy, employee copies may show only the last four digits of your social "
     "security number. Your employer reports your complete number to the IRS and SSA.",
     3},
    {"Correcting your W-2",
     "If your name, SSN, or address is wrong, notify the employer. Ask the employer to issue "
     "Form W-2c for corrections to data reported to the SSA. Retain your corrected copies.",
     3},
    {"Box 1 and Box 2",
     "Generally enter Box 1 on the wages line of your federal tax return and Box 2 on the "
     "federal income tax withheld line. Follow the Form 1040 instructions.",
     3},
    {"Boxes 3 through 6",
     "These report Social Security and Medicare wages and taxes. Box 5 may require Form 8959. "
     "Box 6 can include Additional Medicare Tax withheld on wages over $200,000.",
     3},
    {"Boxes 7 and 8 - tips",
     "Box 8 allocated tips generally are not included in wage Boxes 1, 3, 5, or 7. Check Form "
     "4137 and the Form 1040 instructions for reporting unreported tips and related taxes.",
     3},
};

// The line counts differ here: 3 + 3 + 5 + 3 + 6 + 3 + 3 = 26, which with the left column's 21
// gives the 47 paragraph lines in the run count below.
const Section RightColumn[] = {
    {"Box 10 - dependent care",
     "Dependent care benefits may require you to complete Form 2441. Benefits above the "
     "employer plan limit may also be included in Box 1.",
     3},
    {"Box 11 - nonqualified plans",
     "Nonqualified deferred compensation distributions and deferrals may have different tax "
     "treatment. Check the complete 2026 IRS employee instructions if this box contains an "
     "amount.",
     3},
    {"Box 12 - letter codes",
     "Each code identifies a specific benefit, contribution, or tax item. Common examples: D is "
     "a 401(k) elective deferral; W is an HSA employer contribution; DD reports "
     "employer-sponsored health coverage cost for information only and is not taxable. See the "
     "complete IRS code list.",
     5},
    {"Box 13 - retirement plan",
     "If Retirement plan is checked, special limits may apply to the amount of traditional IRA "
     "contributions you can deduct. See Publication 590-A.",
     3},
    {"Box 14 - other information",
     "Box 14a may report union dues, state disability insurance, other payroll deductions, and "
     "information supplied by your employer. Box 14b shows the Treasury tipped occupation code "
     "of up to two occupations in which you received tips; use it to claim the deduction for "
     "qualified tips on Schedule 1-A (Form 1040). Ask the employer about unfamiliar items.",
     6},
    {"Boxes 15 through 20",
     "State and local wage and tax amounts are used as appropriate for state, city, or local "
     "returns. Keep copies for each applicable taxing jurisdiction.",
     3},
    {"Keep Copy C",
     "Keep Copy C for your records, generally at least three years after the return due date. "
     "Retaining it longer may help you verify your Social Security earnings history.",
     3},
};

// In inches, about 0.149. Body lines are spaced at 1.3 times the size, not the 1.1 that Baseline
// applies to its line argument, so ExpectColumn passes the top of each line and leaves that
// argument at 0.
constexpr double LineAdvance = 8.25 * 1.3 / 72;

// The sheet's perforations, and the band either side of each that no line of the page enters.
constexpr double Perforations[] = {3.5, 7.0, 10.5};
constexpr double Band = 0.1;

// Where a block from top to top + height starts: below the band of each perforation it nears.
double BelowBands(double top, double height) {
  // The perforations must be in ascending order: a block pushed below one is then tested from its
  // new top against the next.
  for (double p : Perforations) {
    // Both comparisons are strict, so a block may end exactly where a band begins or start exactly
    // where it ends. "Correcting your W-2" would run from about 6.70 to 7.34 in, across the band
    // from 6.9 to 7.1, and so starts at 7.1.
    if (top < p + Band && top + height > p - Band) top = p + Band;
  }
  return top;
}

// Takes x and y in inches, y being the top of the text rather than its baseline. The caption at
// 5.55, 0.53 in 10 pt is thus expected at x = 399.6 and y = 1008 - 38.16 - 10 = 959.84 pt.
void ExpectRun(const TextRun& run, const std::string& bytes, const std::string& font,
               double size, double x, double y) {
  SCOPED_TRACE(bytes);
  EXPECT_EQ(run.bytes, bytes);
  EXPECT_EQ(run.font, font);
  EXPECT_DOUBLE_EQ(run.size, size);
  EXPECT_NEAR(run.x, 72 * x, PositionTolerance);
  EXPECT_NEAR(run.y, Baseline(y, size), PositionTolerance);
}

// Checks one column's sections from runs[next] on and returns the y where the column ends.
double ExpectColumn(const std::vector<TextRun>& runs, size_t& next, const Section (&column)[7],
                    double x, double top) {
  double y = top;
  for (const Section& s : column) {
    SCOPED_TRACE(s.heading);
    // The height covers the heading's 0.19 in and the body lines but not the gap after them, so a
    // section stays whole while its trailing gap may lie in a band.
    y = BelowBands(y, 0.19 + s.lines * LineAdvance);
    // A section needs runs next to next + s.lines, one heading and its lines. With 66 runs, a
    // three-line section may start at 62 but not at 63, where the last read would be past the end.
    if (next + s.lines >= runs.size()) {
      ADD_FAILURE() << "the page ends before this section";
      return y;
    }
    ExpectRun(runs[next++], s.heading, "Helvetica-Bold", 9, x, y);
    std::string body;
    for (int line = 0; line < s.lines; ++line) {
      const TextRun& run = runs[next++];
      EXPECT_EQ(run.font, "Helvetica");
      EXPECT_DOUBLE_EQ(run.size, 8.25);
      EXPECT_NEAR(run.x, 72 * x, PositionTolerance);
      EXPECT_NEAR(run.y, Baseline(y + 0.19 + line * LineAdvance, 8.25), PositionTolerance);
      // Joining the lines with single spaces compares the paragraph as a whole: the words at which
      // it wraps are not fixed, only the number of lines.
      body += (line ? " " : "") + run.bytes;
    }
    EXPECT_EQ(body, s.body);
    // The 0.16 in gap is added after the last section too, so the returned y lies that far below
    // the column's last line.
    y += 0.19 + s.lines * LineAdvance + 0.16;
  }
  return y;
}

// The rules of the page: where each starts and ends, in points.
std::vector<std::vector<double>> Rules(const std::vector<ContentOp>& ops) {
  std::vector<std::vector<double>> rules;
  // Both start with values that no rule may have, so a line drawn before the page sets its width
  // and stroke colour fails the checks below.
  std::vector<double> stroke;
  double lineWidth = 0;
  for (const ContentOp& op : ops) {
    if (op.op == "w") lineWidth = op.numbers.at(0);
    if (op.op == "RG") stroke = op.numbers;
    if (op.op == "m") {
      EXPECT_NEAR(lineWidth, 0.7, 1e-6);
      EXPECT_EQ(stroke.size(), 3u);
      if (stroke.size() == 3) {
        EXPECT_NEAR(stroke[0], 0.72, 1e-4);
        EXPECT_NEAR(stroke[1], 0.76, 1e-4);
        EXPECT_NEAR(stroke[2], 0.81, 1e-4);
      }
      // The start point goes in here and the following "l" appends the end point, giving x1, y1,
      // x2, y2. The rule under the introduction becomes 54, 713.52, 559.44, 713.52.
      rules.push_back(op.numbers);
    }
    if (op.op == "l" && !rules.empty()) rules.back().insert(rules.back().end(), op.numbers.begin(), op.numbers.end());
  }
  // Nothing drawn later is grey.
  EXPECT_EQ(stroke, (std::vector<double>{0, 0, 0}));
  return rules;
}

TEST(DrawInstructionsPage, BlankRecordStillGetsTheWholeFixedPage) {
  HaruDocument d;
  DrawInstructionsPage(d.doc(), d.page(), W2Record{});
  const auto runs = d.Saved().textRuns(0);
  // Caption, title, introduction, 14 headings, 47 paragraph lines, two footer lines.
  ASSERT_EQ(runs.size(), 66u);
  size_t next = 0;
  ExpectRun(runs[next++], "2026 W-2 TAX STATEMENT", "Helvetica-Bold", 10, 5.55, 0.53);
  // The title's block (title, introduction, rule) would reach into the band of the 3.5 in
  // perforation from 3.54 in: it starts below the band.
  ExpectRun(runs[next++], "2026 FORM W-2 - EMPLOYEE INSTRUCTIONS", "Helvetica-Bold", 12, 0.76,
            3.6);
  ExpectRun(runs[next++],
            "Read and retain these instructions with the four employee copies printed on the "
            "other side.",
            "Helvetica", 8, 0.76, 3.84);

  // The left column is drawn completely before the right one, so next, advanced by this call,
  // already points at the right column's first heading.
  const double leftEnd = ExpectColumn(runs, next, LeftColumn, 0.76, 4.31);
  const double rightEnd = ExpectColumn(runs, next, RightColumn, 4.4, 4.31);
  // "Correcting your W-2", "Box 13 - retirement plan" and "Keep Copy C" start below a band.
  EXPECT_NEAR(rightEnd, 10.6 + 0.19 + 3 * LineAdvance + 0.16, 1e-9);
  // The footer's rule follows the longer column. Here the left ends at 10.2875 in and the right at
  // about 11.397, which puts the rule at about 11.557, below the last perforation and therefore
  // not moved. The 0.47 in treats the rule and both footer lines as one block.
  const double yEnd = BelowBands(std::max(leftEnd, rightEnd) + 0.16, 0.47);

  ExpectRun(runs[next++], "Full official instructions: https://www.irs.gov/pub/irs-pdf/iw2w3.pdf",
            "Helvetica", 8, 0.77, yEnd + 0.15);
  ExpectRun(runs[next++],
            "Form W-2 2026 | Confidential payroll information - intended for the named employee.",
            "Helvetica", 8, 0.77, yEnd + 0.34);

  const auto rules = Rules(d.Saved().ops(0));
  ASSERT_EQ(rules.size(), 2u);
  // The first rule is 0.49 in below the title's top at 3.6 in, so it moves with the title block.
  const double ruleYs[2] = {4.09, yEnd};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(ruleYs[i]);
    ASSERT_EQ(rules[i].size(), 4u);
    EXPECT_NEAR(rules[i][0], 54, PositionTolerance);
    EXPECT_NEAR(rules[i][2], 559.44, PositionTolerance);
    EXPECT_NEAR(rules[i][1], 1008 - 72 * ruleYs[i], PositionTolerance);
    EXPECT_NEAR(rules[i][3], 1008 - 72 * ruleYs[i], PositionTolerance);
  }
}

// Printed duplex and torn at the perforations, the page loses no line: every text's top and
// baseline, and every rule, keep 0.1 in from 3.5, 7.0 and 10.5 in, read from the content
// stream of a page with both address blocks full.
TEST(DrawInstructionsPage, NoLineLiesNearAPerforation) {
  W2Record record;
  // Relies on the field indices from employerName to employeeZip being consecutive and including
  // both address blocks, so that no address line is left out as blank.
  for (int f = field::employerName; f <= field::employeeZip; ++f) record[f] = u"Sample text";
  HaruDocument d;
  DrawInstructionsPage(d.doc(), d.page(), record);
  const auto near = [](double y) {
    return std::any_of(std::begin(Perforations), std::end(Perforations),
                       [&](double p) { return std::abs(y - p) < Band; });
  };
  const auto runs = d.Saved().textRuns(0);
  // The fixed 66 runs plus four lines for each block: the name, two address lines and the city
  // line.
  ASSERT_EQ(runs.size(), 66u + 8u);
  for (const TextRun& run : runs) {
    SCOPED_TRACE(run.bytes);
    // Turns points from the page bottom back into inches from the top. The title's baseline at
    // 736.8 pt is 271.2 / 72 = 3.767 in down, and taking off its 12 pt size gives its top at 3.6
    // in.
    const double baseline = (w2test::PageHeight - run.y) / 72;
    EXPECT_FALSE(near(baseline)) << "baseline at " << baseline;
    EXPECT_FALSE(near(baseline - run.size / 72)) << "top at " << baseline - run.size / 72;
  }
  const auto rules = Rules(d.Saved().ops(0));
  ASSERT_EQ(rules.size(), 2u);
  // The height of the start point is enough, because the test above checks that both ends of each
  // rule are level.
  for (const auto& rule : rules) EXPECT_FALSE(near((w2test::PageHeight - rule.at(1)) / 72));
}

TEST(DrawInstructionsPage, CaptionAloneIsColoured) {
  HaruDocument d;
  DrawInstructionsPage(d.doc(), d.page(), W2Record{});
  std::vector<std::vector<double>> fills;  // the fill colour of each text shown
  // PDF pages start with a black fill, so text shown before any "rg" counts as black.
  std::vector<double> fill = {0, 0, 0};
  for (const ContentOp& op : d.Saved().ops(0)) {
    if (op.op == "rg") fill = op.numbers;
    // Operators come in drawing order, so each text gets the colour in force when it is shown.
    // Entry 0 is the caption, and the checks below require the colour to be back to black from
    // entry 1 on.
    if (op.op == "Tj") fills.push_back(fill);
  }
  ASSERT_FALSE(fills.empty());
  ASSERT_EQ(fills[0].size(), 3u);
  EXPECT_NEAR(fills[0][0], 0.2, 1e-4);
  EXPECT_NEAR(fills[0][1], 0.26, 1e-4);
  EXPECT_NEAR(fills[0][2], 0.35, 1e-4);
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_EQ(fills[i], (std::vector<double>{0, 0, 0}));
}

// One expected text of an address block, with x and y in inches and y at the top of the text, as
// ExpectRun takes them.
struct Line {
  std::string bytes, font;
  double size, x, y;
};

// A line holding only white space counts as blank, and the lines after it move up: "Suite 5" is at
// 0.83 in when the first employer address line is blank and at 1.02 when it is filled. The
// employee block starts at 2.02 in however many employer lines there are. Blank name parts leave
// no double space.
TEST(DrawInstructionsPage, AddressBlocksLeaveNoGapsForBlankLines) {
  const struct {
    const char* name;
    std::vector<std::pair<int, const char*>> fields;
    std::vector<Line> lines;
  } cases[] = {
      {"employer line 1 blank, employee both lines",
       {{field::employerName, "Acme Corp"}, {field::employerAddress1, " \t"},
        {field::employerAddress2, "Suite 5"}, {field::employerCity, "Springfield"},
        {field::employerState, "17"}, {field::employerZip, "62701"},
        {field::employeeFirstName, " Ana "}, {field::employeeInitial, " "},
        {field::employeeLastName, "Lopez"}, {field::employeeSuffix, "Jr"},
        {field::employeeAddress1, " 12 Elm Rd "}, {field::employeeAddress2, "Apt 3"},
        {field::employeeCity, "Peoria"}, {field::employeeState, "il"},
        {field::employeeZip, "61602"}},
       {{"Acme Corp", "Helvetica-Bold", 10, 0.75, 0.6},
        {"Suite 5", "Helvetica", 9.5, 0.75, 0.83},
        {"Springfield, IL 62701", "Helvetica", 9.5, 0.75, 1.02},
        {"Ana Lopez Jr", "Helvetica-Bold", 11, 1.18, 2.02},
        {"12 Elm Rd", "Helvetica", 10.5, 1.18, 2.28},
        {"Apt 3", "Helvetica", 10.5, 1.18, 2.52},
        {"Peoria, IL 61602", "Helvetica", 10.5, 1.18, 2.76}}},
      {"employer both lines, employee none",
       {{field::employerName, "Acme Corp"}, {field::employerAddress1, "100 Main St"},
        {field::employerAddress2, "Suite 5"}, {field::employerCity, "Springfield"},
        {field::employeeLastName, "Lopez"}, {field::employeeCity, "Peoria"}},
       {{"Acme Corp", "Helvetica-Bold", 10, 0.75, 0.6},
        {"100 Main St", "Helvetica", 9.5, 0.75, 0.83},
        {"Suite 5", "Helvetica", 9.5, 0.75, 1.02},
        {"Springfield", "Helvetica", 9.5, 0.75, 1.21},
        {"Lopez", "Helvetica-Bold", 11, 1.18, 2.02},
        {"Peoria", "Helvetica", 10.5, 1.18, 2.28}}},
      {"name parts with a blank middle",
       {{field::employeeFirstName, "Ana"}, {field::employeeInitial, ""},
        {field::employeeLastName, "Lopez"}, {field::employeeSuffix, "III"}},
       {{"Ana Lopez III", "Helvetica-Bold", 11, 1.18, 2.02}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W2Record record;
    for (const auto& [index, value] : c.fields) record[index] = U16(value);
    HaruDocument d;
    DrawInstructionsPage(d.doc(), d.page(), record);
    auto runs = d.Saved().textRuns(0);
    // The record's lines come between the caption and the title.
    ASSERT_GE(runs.size(), c.lines.size() + 2);
    // Run 0 is the caption, so n address lines put the title at n + 1. Finding it there shows that
    // no extra line was drawn, not even an empty one.
    EXPECT_EQ(runs[c.lines.size() + 1].bytes, "2026 FORM W-2 - EMPLOYEE INSTRUCTIONS");
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const Line& l = c.lines[i];
      ExpectRun(runs[i + 1], l.bytes, l.font, l.size, l.x, l.y);
    }
  }
}

// At the 11 pt of a short name, 200 digits of 0.556 em would take 1223.2 pt. Fitting them all into
// 400.32 pt would need 3.6 pt type, so the size stops at 6 pt and the rest of the name is cut.
TEST(DrawInstructionsPage, LongNameIsShrunkThenCut) {
  W2Record record;
  record[field::employeeLastName] = std::u16string(200, u'1');
  HaruDocument d;
  DrawInstructionsPage(d.doc(), d.page(), record);
  const auto runs = d.Saved().textRuns(0);
  // With the employer fields empty, the name is the first run after the caption, at index 1.
  ASSERT_GE(runs.size(), 2u);
  // At 6 pt a Helvetica digit is 3.336 pt: 119 of them fit in (5.6 - 0.04) x 72 = 400.32 pt.
  ExpectRun(runs[1], std::string(119, '1'), "Helvetica-Bold", 6, 1.18, 2.02);
}

}  // namespace
}  // namespace w2forms::pdf
