// The instructions page: caption, address blocks, title, the fourteen sections in two
// columns and the footer.
#include "pdf/instructions_page.h"

#include <algorithm>
#include <string>

#include "pdf/field_format.h"
#include "pdf/page_units.h"
#include "pdf/paragraph_wrap.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {
namespace {

struct Section {
  std::u16string_view heading;
  std::u16string_view body;
};

// Sections 1 to 7 fill the left column, 8 to 14 the right one.
constexpr Section LeftColumn[] = {
    {u"Notice to Employee",
     u"Use the Form 1040 instructions to determine whether you must file a tax return. Even if "
     u"you are not required to file, you may qualify for a refund if tax was withheld or you "
     u"qualify for a credit."},
    {u"Earned Income Tax Credit (EITC)",
     u"You may qualify for the 2026 earned income tax credit based on income and family size. "
     u"Income limits and other requirements apply. Review www.irs.gov/eitc and Publication 596."},
    {u"Employee identification",
     u"For your privacy, employee copies may show only the last four digits of your social "
     u"security number. Your employer reports your complete number to the IRS and SSA."},
    {u"Correcting your W-2",
     u"If your name, SSN, or address is wrong, notify the employer. Ask the employer to issue "
     u"Form W-2c for corrections to data reported to the SSA. Retain your corrected copies."},
    {u"Box 1 and Box 2",
     u"Generally enter Box 1 on the wages line of your federal tax return and Box 2 on the "
     u"federal income tax withheld line. Follow the Form 1040 instructions."},
    {u"Boxes 3 through 6",
     u"These report Social Security and Medicare wages and taxes. Box 5 may require Form 8959. "
     u"Box 6 can include Additional Medicare Tax withheld on wages over $200,000."},
    {u"Boxes 7 and 8 - tips",
     u"Box 8 allocated tips generally are not included in wage Boxes 1, 3, 5, or 7. Check Form "
     u"4137 and the Form 1040 instructions for reporting unreported tips and related taxes."},
};

constexpr Section RightColumn[] = {
    {u"Box 10 - dependent care",
     u"Dependent care benefits may require you to complete Form 2441. Benefits above the "
     u"employer plan limit may also be included in Box 1."},
    {u"Box 11 - nonqualified plans",
     u"Nonqualified deferred compensation distributions and deferrals may have different tax "
     u"treatment. Check the complete 2026 IRS employee instructions if this box contains an "
     u"amount."},
    {u"Box 12 - letter codes",
     u"Each code identifies a specific benefit, contribution, or tax item. Common examples: D "
     u"is a 401(k) elective deferral; W is an HSA employer contribution; DD reports "
     u"employer-sponsored health coverage cost for information only and is not taxable. See "
     u"the complete IRS code list."},
    {u"Box 13 - retirement plan",
     u"If Retirement plan is checked, special limits may apply to the amount of traditional "
     u"IRA contributions you can deduct. See Publication 590-A."},
    {u"Box 14 - other information",
     u"Box 14a may report union dues, state disability insurance, other payroll deductions, "
     u"and information supplied by your employer. Box 14b shows the Treasury tipped "
     u"occupation code of up to two occupations in which you received tips; use it to claim "
     u"the deduction for qualified tips on Schedule 1-A (Form 1040). Ask the employer about "
     u"unfamiliar items."},
    {u"Boxes 15 through 20",
     u"State and local wage and tax amounts are used as appropriate for state, city, or local "
     u"returns. Keep copies for each applicable taxing jurisdiction."},
    {u"Keep Copy C",
     u"Keep Copy C for your records, generally at least three years after the return due date. "
     u"Retaining it longer may help you verify your Social Security earnings history."},
};

constexpr std::u16string_view Caption = u"2026 W-2 TAX STATEMENT";
constexpr std::u16string_view Title = u"2026 FORM W-2 - EMPLOYEE INSTRUCTIONS";
constexpr std::u16string_view Introduction =
    u"Read and retain these instructions with the four employee copies printed on the other "
    u"side.";
constexpr std::u16string_view FooterAddress =
    u"Full official instructions: https://www.irs.gov/pub/irs-pdf/iw2w3.pdf";
constexpr std::u16string_view FooterNotice =
    u"Form W-2 2026 | Confidential payroll information - intended for the named employee.";

constexpr double RuleLeft = 0.75, RuleRight = 7.77;
constexpr double LeftColumnX = 0.76, RightColumnX = 4.4, ColumnWidth = 3.33;
// Below this the footer would run into the bottom margin of a legal page; it is left out.
constexpr double FooterLimit = 13.18;

// Printed on the back of the four copies, the page is torn at the sheet's perforations, so
// no line may lie on one: each block of text keeps this far from them, or moves below.
constexpr double Perforations[] = {3.5, 7.0, 10.5};
constexpr double PerforationClearance = 0.1;

// The title, the introduction and the rule below them, from the title's top.
constexpr double TitleTop = 3.54, IntroductionBelowTitle = 0.24, RuleBelowTitle = 0.49;
constexpr double ColumnsBelowRule = 0.22;
// The footer's two lines below its rule, and its last baseline with descenders.
constexpr double FooterLine1 = 0.15, FooterLine2 = 0.34, FooterDepth = 0.47;
constexpr double SectionHeadingAdvance = 0.19, SectionGap = 0.16;

// Where a block that would stand from top to top + height starts: at top, or just below
// the clear band of each perforation it would come near.
double ClearOfPerforations(double top, double height) {
  for (double perforation : Perforations) {
    const bool near = top < perforation + PerforationClearance &&
                      top + height > perforation - PerforationClearance;
    if (near) {
      top = perforation + PerforationClearance;
    }
  }
  return top;
}

// Draws the non-blank address lines one below the other, then the city line, and leaves
// no gap for a blank line.
void DrawAddressLines(HPDF_Page page, HPDF_Font font, double size, double x, double y,
                      double step, double width, const W2Record& record, int line1, int line2,
                      std::u16string_view cityLine) {
  for (int index : {line1, line2}) {
    if (TrimWhitespace(record[index]).empty()) continue;
    DrawTextFit(page, font, size, x, y, width, record[index]);
    y += step;
  }
  DrawTextFit(page, font, size, x, y, width, cityLine);
}

// First name, initial, last name and suffix, each trimmed, single spaces between those
// present.
std::u16string EmployeeName(const W2Record& record) {
  std::u16string name = TrimWhitespace(record[field::employeeFirstName]);
  for (int index : {field::employeeInitial, field::employeeLastName, field::employeeSuffix}) {
    const std::u16string part = TrimWhitespace(record[index]);
    if (part.empty()) continue;
    name += u' ';
    name += part;
  }
  return name;
}

// A bold heading over a wrapped paragraph, its top-left corner at (x, y) in a column width
// inches wide. Returns the y at which the column's next section starts.
double DrawInstructionSection(HPDF_Page page, HPDF_Font regular, HPDF_Font bold, double x,
                              double y, double width, std::u16string_view heading,
                              std::u16string_view body) {
  DrawTextAt(page, bold, 9, x, y, heading);
  y = DrawWrappedText(page, regular, 8.25, 1.3, x, y + SectionHeadingAdvance, width, body);
  return y + SectionGap;
}

// A section's height from its heading's top to the foot of its last line.
double SectionHeight(HPDF_Page page, HPDF_Font regular, double width, std::u16string_view body) {
  return WrappedTextEnd(page, regular, 8.25, 1.3, SectionHeadingAdvance, width, body);
}

// A thin grey rule at height y from x1 to x2, all in page inches.
void DrawRule(HPDF_Page page, double y, double x1, double x2) {
  const double ruleY = HPDF_Page_GetHeight(page) - PointsPerInch * y;
  CloseText(page);
  HPDF_Page_SetLineWidth(page, 0.7f);
  HPDF_Page_SetRGBStroke(page, 0.72f, 0.76f, 0.81f);
  HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(PointsPerInch * x1), static_cast<HPDF_REAL>(ruleY));
  HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(PointsPerInch * x2), static_cast<HPDF_REAL>(ruleY));
  HPDF_Page_Stroke(page);
  // Later text and marks are black; the rule's width is left for the next rule.
  HPDF_Page_SetRGBStroke(page, 0.0f, 0.0f, 0.0f);
}

// The column's sections from top down, each kept clear of the perforations as a whole.
template <size_t N>
double DrawColumn(HPDF_Page page, HPDF_Font regular, HPDF_Font bold, double x, double top,
                  const Section (&sections)[N]) {
  double heights[N];
  for (size_t i = 0; i < N; ++i) {
    heights[i] = SectionHeight(page, regular, ColumnWidth, sections[i].body);
  }
  double y = top;
  for (size_t i = 0; i < N; ++i) {
    y = ClearOfPerforations(y, heights[i]);
    y = DrawInstructionSection(page, regular, bold, x, y, ColumnWidth, sections[i].heading,
                               sections[i].body);
  }
  return y;
}

}  // namespace

void DrawInstructionsRecordPart(HPDF_Doc document, HPDF_Page page, const W2Record& record) {
  HPDF_Font regular = HPDF_GetFont(document, "Helvetica", "WinAnsiEncoding");
  HPDF_Font bold = HPDF_GetFont(document, "Helvetica-Bold", "WinAnsiEncoding");

  HPDF_Page_SetRGBFill(page, 0.2f, 0.26f, 0.35f);
  DrawTextAt(page, bold, 10, 5.55, 0.53, Caption);
  HPDF_Page_SetRGBFill(page, 0.0f, 0.0f, 0.0f);

  DrawTextFit(page, bold, 10, 0.75, 0.6, 4.5, record[field::employerName]);
  DrawAddressLines(page, regular, 9.5, 0.75, 0.83, 0.19, 4.5, record, field::employerAddress1,
                   field::employerAddress2,
                   JoinCityStateZip(record, field::employerCity, field::employerState,
                                    field::employerZip));

  DrawTextFit(page, bold, 11, 1.18, 2.02, 5.6, EmployeeName(record));
  DrawAddressLines(page, regular, 10.5, 1.18, 2.28, 0.24, 5.6, record, field::employeeAddress1,
                   field::employeeAddress2,
                   JoinCityStateZip(record, field::employeeCity, field::employeeState,
                                    field::employeeZip));
}

void DrawInstructionsFixedPart(HPDF_Doc document, HPDF_Page page) {
  HPDF_Font regular = HPDF_GetFont(document, "Helvetica", "WinAnsiEncoding");
  HPDF_Font bold = HPDF_GetFont(document, "Helvetica-Bold", "WinAnsiEncoding");

  // The part may follow any record's part, so it sets its colour and the title's font
  // itself: the font is written even where the page has it in force already.
  CloseText(page);
  HPDF_Page_SetRGBFill(page, 0.0f, 0.0f, 0.0f);
  HPDF_Page_SetFontAndSize(page, bold, 12);

  const double title = ClearOfPerforations(TitleTop, RuleBelowTitle);
  DrawTextAt(page, bold, 12, 0.76, title, Title);
  DrawTextAt(page, regular, 8, 0.76, title + IntroductionBelowTitle, Introduction);
  DrawRule(page, title + RuleBelowTitle, RuleLeft, RuleRight);

  const double columnsTop = title + RuleBelowTitle + ColumnsBelowRule;
  const double leftEnd = DrawColumn(page, regular, bold, LeftColumnX, columnsTop, LeftColumn);
  const double rightEnd = DrawColumn(page, regular, bold, RightColumnX, columnsTop, RightColumn);
  const double yEnd = ClearOfPerforations(std::max(leftEnd, rightEnd) + 0.16, FooterDepth);
  if (yEnd < FooterLimit) {
    DrawRule(page, yEnd, RuleLeft, RuleRight);
    DrawTextAt(page, regular, 8, 0.77, yEnd + FooterLine1, FooterAddress);
    DrawTextAt(page, regular, 8, 0.77, yEnd + FooterLine2, FooterNotice);
  }
}

void DrawInstructionsPage(HPDF_Doc document, HPDF_Page page, const W2Record& record) {
  DrawInstructionsRecordPart(document, page, record);
  DrawInstructionsFixedPart(document, page);
}

}  // namespace w2forms::pdf
