// One employee copy's values, at fixed offsets tuned to the form artwork of the assets.
#include "pdf/copy_overlay.h"

#include <string>

#include "pdf/field_format.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {
namespace {

constexpr double ValueSize = 7.75;
// The suffix and locality boxes are the narrowest on the form.
constexpr double NarrowValueSize = 7.0;

// Box 13's check boxes sit at fixed page x positions: the artwork places them the same on
// every copy, whatever the copy origin's x.
constexpr double Box13MarkX[3] = {4.797725490196078, 5.287588235294118, 5.772568627450981};
constexpr double Box13MarkYOffset = 1.8088484848484847;

constexpr double MarkHalfWidth = 3.24;   // points
constexpr double MarkHalfHeight = 2.016;  // points

// A text cell of a copy: where it goes relative to the copy origin.
struct Cell {
  int field;
  double x, y, width;
};

// Boxes 1 to 11 and the box 12 amounts, right-aligned.
constexpr Cell AmountCells[] = {
    {field::box1Wages, 4.88, 0.50, 1.10},
    {field::box2FederalTax, 6.48, 0.50, 1.07},
    {field::box3SocialSecurityWages, 4.88, 0.69, 1.10},
    {field::box4SocialSecurityTax, 6.48, 0.69, 1.07},
    {field::box5MedicareWages, 4.88, 0.90, 1.10},
    {field::box6MedicareTax, 6.48, 0.90, 1.07},
    {field::box7SocialSecurityTips, 4.88, 1.10, 1.10},
    {field::box8AllocatedTips, 6.48, 1.10, 1.07},
    {field::box10DependentCare, 6.48, 1.30, 1.07},
    {field::box11Amount1, 3.85, 1.52, 0.70},
    {field::box11Amount2, 4.60, 1.52, 0.70},
};

// Box 12: each code and its amount share a row.
constexpr double Box12CodeX = 6.15, Box12AmountX = 6.56, Box12AmountWidth = 1.01;
constexpr struct {
  int code, amount;
  double y;
} Box12Rows[] = {{field::box12aCode, field::box12aAmount, 1.53},
                 {field::box12bCode, field::box12bAmount, 1.72},
                 {field::box12cCode, field::box12cAmount, 1.92},
                 {field::box12dCode, field::box12dAmount, 2.13}};

constexpr double Box14X = 4.45;
constexpr double Box14LineY[4] = {1.94, 2.04, 2.14, 2.24};

constexpr double FirstStateRowOffset = 2.46, SecondStateRowOffset = 2.64;

// Box c: name, the address lines that are present, then the city line, as one text so the
// lines close up at the block's line pitch.
std::u16string EmployerBlock(const W2Record& record) {
  std::u16string block = record[field::employerName];
  for (int index : {field::employerAddress1, field::employerAddress2}) {
    if (!record[index].empty()) {
      block += u'\n';
      block += record[index];
    }
  }
  block += u'\n';
  block += JoinCityStateZip(record, field::employerCity, field::employerState,
                            field::employerZip);
  return block;
}

}  // namespace

void DrawCopyOverlay(HPDF_Doc document, HPDF_Page page, const W2Record& record, double x0,
                     double y0, bool maskSsn) {
  HPDF_Font font = HPDF_GetFont(document, "Times-Bold", "WinAnsiEncoding");
  const double size = ValueSize;

  // Boxes a to f.
  DrawTextAt(page, font, size, x0 + 2.00, y0 + 0.30,
             FormatSsn(record[field::employeeSsn], maskSsn));
  DrawTextAt(page, font, size, x0 + 0.40, y0 + 0.50, FormatEin(record[field::employerEin]));
  DrawTextAt(page, font, size, x0 + 0.40, y0 + 0.75, EmployerBlock(record));
  DrawTextAt(page, font, size, x0 + 0.40, y0 + 1.32, record[field::controlNumber]);
  DrawTextFit(page, font, size, x0 + 0.40, y0 + 1.61, 1.42, record[field::employeeFirstName]);
  DrawTextFit(page, font, size, x0 + 1.88, y0 + 1.61, 0.34, record[field::employeeInitial]);
  DrawTextFit(page, font, size, x0 + 2.42, y0 + 1.61, 1.63, record[field::employeeLastName]);
  DrawTextFit(page, font, NarrowValueSize, x0 + 4.14, y0 + 1.61, 0.23,
              record[field::employeeSuffix]);
  DrawTextFit(page, font, size, x0 + 0.40, y0 + 1.80, 3.92, record[field::employeeAddress1]);
  // A blank second address line leaves no gap: the city line moves up into its place.
  const bool secondLine = !TrimWhitespace(record[field::employeeAddress2]).empty();
  if (secondLine) {
    DrawTextFit(page, font, size, x0 + 0.40, y0 + 1.96, 3.92, record[field::employeeAddress2]);
  }
  DrawTextFit(page, font, size, x0 + 0.40, y0 + (secondLine ? 2.11 : 1.98), 3.92,
              JoinCityStateZip(record, field::employeeCity, field::employeeState,
                               field::employeeZip));

  // Boxes 1 to 12. Amounts are printed as the record holds them, never reformatted.
  for (const Cell& cell : AmountCells) {
    DrawTextRightFit(page, font, size, x0 + cell.x, y0 + cell.y, cell.width,
                     record[cell.field]);
  }
  for (const auto& row : Box12Rows) {
    DrawTextAt(page, font, size, x0 + Box12CodeX, y0 + row.y, record[row.code]);
    DrawTextRightFit(page, font, size, x0 + Box12AmountX, y0 + row.y, Box12AmountWidth,
                     record[row.amount]);
  }

  // Box 13.
  const int box13[3] = {field::box13StatutoryEmployee, field::box13RetirementPlan,
                        field::box13ThirdPartySickPay};
  for (int i = 0; i < 3; ++i) {
    if (IsFieldChecked(record, box13[i])) DrawCheckMark(page, Box13MarkX[i], y0 + Box13MarkYOffset);
  }

  // Box 14.
  for (int i = 0; i < 4; ++i) {
    DrawTextAt(page, font, size, x0 + Box14X, y0 + Box14LineY[i], record[field::box14Line1 + i]);
  }

  // Boxes 15 to 20.
  const CopyOverlayContext context{page, y0, x0, font, size, record};
  DrawStateLocalRow(context, FirstStateRowOffset, field::state1Code);
  DrawStateLocalRow(context, SecondStateRowOffset, field::state2Code);
}

void DrawStateLocalRow(const CopyOverlayContext& context, double rowOffset, int firstIndex) {
  const HPDF_Page page = context.page;
  const HPDF_Font font = context.font;
  const double x0 = context.x0, y = context.y0 + rowOffset, size = context.baseSize;
  const W2Record& record = context.record;
  // The row's four amounts stand 0.01 in higher than its texts.
  const double amountY = y - 0.01;

  DrawTextAt(page, font, size, x0 + 0.38, y, NormalizeStateCode(record[firstIndex]));
  DrawTextFit(page, font, size, x0 + 0.85, y, 1.66, record[firstIndex + 1]);
  DrawTextRightFit(page, font, size, x0 + 3.02, amountY, 0.57, record[firstIndex + 2]);
  DrawTextRightFit(page, font, size, x0 + 4.13, amountY, 0.50, record[firstIndex + 3]);
  DrawTextRightFit(page, font, size, x0 + 5.37, amountY, 0.49, record[firstIndex + 4]);
  DrawTextRightFit(page, font, size, x0 + 6.42, amountY, 0.46, record[firstIndex + 5]);
  DrawTextFit(page, font, NarrowValueSize, x0 + 7.04, y, 0.72, record[firstIndex + 6]);
}

void DrawCheckMark(HPDF_Page page, double x, double y) {
  const double cx = 72.0 * x;
  const double cy = HPDF_Page_GetHeight(page) - 72.0 * y;
  const auto f = [](double v) { return static_cast<HPDF_REAL>(v); };
  HPDF_Page_SetLineWidth(page, 1.0f);
  HPDF_Page_SetRGBStroke(page, 0.0f, 0.0f, 0.0f);
  HPDF_Page_MoveTo(page, f(cx - MarkHalfWidth), f(cy - MarkHalfHeight));
  HPDF_Page_LineTo(page, f(cx + MarkHalfWidth), f(cy + MarkHalfHeight));
  HPDF_Page_MoveTo(page, f(cx - MarkHalfWidth), f(cy + MarkHalfHeight));
  HPDF_Page_LineTo(page, f(cx + MarkHalfWidth), f(cy - MarkHalfHeight));
  HPDF_Page_Stroke(page);
}

}  // namespace w2forms::pdf
