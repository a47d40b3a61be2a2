// One employee copy's values, in the cells of the copy layout, which is tuned to the form
// artwork of the assets.
#include "pdf/copy_overlay.h"

#include <string>
#include <utility>
#include <vector>

#include "pdf/copy_layout.h"
#include "pdf/field_format.h"
#include "pdf/page_units.h"
#include "pdf/text_primitives.h"
#include "record/box14.h"

namespace w2forms::pdf {
namespace {

using layout::TextCell;
namespace cell = layout::cell;

// The employer block's lines stand as close as the lines of one text do.
constexpr double LinePitchFactor = 1.1;

constexpr double MarkHalfWidth = 3.24;    // points
constexpr double MarkHalfHeight = 2.016;  // points

// The copy origin lies this far below the top of the copy's artwork (0.10 in on the lowest
// copy of the page; the smaller figure counts a line more only where one may just fit).
constexpr double OriginBelowArtworkTop = 0.09;

// How many lines of a value the cell's box has room for: the lines whose tops stand inside
// it, at least one. An amount, right-aligned against its box, is one line whatever it holds.
int LinesShown(const TextCell& cell) {
  if (cell.primitive == layout::Primitive::Right) return 1;
  const double pitch = LinePitchFactor * cell.size / PointsPerInch;
  const double room = cell.box->bottom - (cell.y + OriginBelowArtworkTop);
  return room <= pitch ? 1 : static_cast<int>((room + pitch - 1e-9) / pitch);
}

// The value cut after the last line its cell shows. The lines below would only print over
// the boxes beneath, and a value of thousands of lines would cost as many text objects on
// each of the four copies. A Fit cell trims its value first, as its primitive does, so that
// leading blank lines do not take the room of the text.
std::u16string ShownLines(const TextCell& cell, std::u16string_view text) {
  if (cell.primitive == layout::Primitive::Line) return std::u16string(text);  // one line already
  std::u16string shown = cell.primitive == layout::Primitive::Fit ? TrimWhitespace(text) : std::u16string(text);
  size_t at = 0;
  for (int line = LinesShown(cell); line > 0; --line) {
    at = shown.find(u'\n', at);
    if (at == std::u16string::npos) return shown;
    ++at;
  }
  shown.resize(at - 1);
  return shown;
}

// The page, font and origin of one copy, and the record drawn on it.
struct Copy {
  HPDF_Page page;
  HPDF_Font font;
  double x0, y0;
  const W2Record& record;

  // A value in its cell, drawn by the cell's primitive; line counts the lines of a value of
  // several, which stand 1.1 x the cell's size apart.
  void Draw(const TextCell& cell, std::u16string_view value, int line = 0) const {
    const std::u16string text = ShownLines(cell, value);
    const double x = x0 + cell.x;
    const double y = y0 + cell.y + line * LinePitchFactor * cell.size / PointsPerInch;
    switch (cell.primitive) {
      case layout::Primitive::Line:
        DrawLineFit(page, font, cell.size, x, y, cell.width, text);
        return;
      case layout::Primitive::Fit:
        DrawTextFit(page, font, cell.size, x, y, cell.width, text);
        return;
      case layout::Primitive::Right:
        DrawTextRightFit(page, font, cell.size, x, y, cell.width, text);
        return;
    }
  }
};

// A box 13 X, 6.48 pt wide and 4.032 pt high, centred on (x, y) in page inches.
void DrawCheckMark(HPDF_Page page, double x, double y) {
  const double cx = PointsPerInch * x;
  const double cy = HPDF_Page_GetHeight(page) - PointsPerInch * y;
  const auto f = [](double v) { return static_cast<HPDF_REAL>(v); };
  CloseText(page);
  HPDF_Page_SetLineWidth(page, 1.0f);
  HPDF_Page_SetRGBStroke(page, 0.0f, 0.0f, 0.0f);
  HPDF_Page_MoveTo(page, f(cx - MarkHalfWidth), f(cy - MarkHalfHeight));
  HPDF_Page_LineTo(page, f(cx + MarkHalfWidth), f(cy + MarkHalfHeight));
  HPDF_Page_MoveTo(page, f(cx - MarkHalfWidth), f(cy + MarkHalfHeight));
  HPDF_Page_LineTo(page, f(cx + MarkHalfWidth), f(cy - MarkHalfHeight));
  HPDF_Page_Stroke(page);
}

// Boxes 15 to 20 of one state and local row.
struct StateRow {
  const TextCell &code, &employerId, &stateWages, &stateTax, &localWages, &localTax, &locality;
};
constexpr StateRow StateRows[] = {
    {cell::State1Code, cell::State1EmployerId, cell::State1Wages, cell::State1IncomeTax,
     cell::Local1Wages, cell::Local1IncomeTax, cell::Local1Name},
    {cell::State2Code, cell::State2EmployerId, cell::State2Wages, cell::State2IncomeTax,
     cell::Local2Wages, cell::Local2IncomeTax, cell::Local2Name},
};

}  // namespace

void CopyTexts(const W2Record& record, bool maskSsn, CopyTextList& list) {
  std::vector<CopyText>& texts = list.texts;
  size_t used = 0, madeCount = 0;
  auto add = [&](const TextCell& c, std::u16string_view text, int line = 0, int index = -1) {
    if (used == texts.size()) texts.emplace_back();
    CopyText& t = texts[used++];
    t.cell = &c;
    t.field = index < 0 ? c.field : index;
    t.line = line;
    t.text = text;
  };
  // The list's next buffer for a text made of the record's fields.
  auto made = [&]() -> std::u16string& { return list.made[madeCount++]; };
  auto own = [&](const TextCell& c) { add(c, record[c.field]); };

  // Boxes a to f.
  std::u16string& ssn = made();
  FormatSsn(record[field::employeeSsn], maskSsn, ssn);
  add(cell::Ssn, ssn);
  std::u16string& ein = made();
  FormatEin(record[field::employerEin], ein);
  add(cell::Ein, ein);
  // Box c: name, the address lines that are present, then the city line; an absent address
  // line takes no room, so the lines close up. Each line with the field it comes from.
  int employerLine = 0;
  add(cell::EmployerBlock, record[field::employerName], employerLine++, field::employerName);
  for (int index : {field::employerAddress1, field::employerAddress2}) {
    if (!record[index].empty()) add(cell::EmployerBlock, record[index], employerLine++, index);
  }
  std::u16string& employerCityLine = made();
  JoinCityStateZip(record, field::employerCity, field::employerState, field::employerZip, employerCityLine);
  add(cell::EmployerBlock, employerCityLine, employerLine, field::employerCity);
  for (const TextCell* c : {&cell::ControlNumber, &cell::FirstName, &cell::Initial,
                            &cell::LastName, &cell::Suffix, &cell::EmployeeAddress1}) {
    own(*c);
  }
  // A blank second address line leaves no gap: the city line moves up into its place.
  const bool secondLine = !TrimWhitespace(record[field::employeeAddress2]).empty();
  if (secondLine) own(cell::EmployeeAddress2);
  std::u16string& employeeCityLine = made();
  JoinCityStateZip(record, field::employeeCity, field::employeeState, field::employeeZip, employeeCityLine);
  add(secondLine ? cell::EmployeeCity : cell::EmployeeCityRaised, employeeCityLine);

  // Boxes 1 to 12. Amounts are printed as the record holds them, never reformatted.
  for (const TextCell* c :
       {&cell::Box1Wages, &cell::Box2FederalTax, &cell::Box3SocialSecurityWages,
        &cell::Box4SocialSecurityTax, &cell::Box5MedicareWages, &cell::Box6MedicareTax,
        &cell::Box7SocialSecurityTips, &cell::Box8AllocatedTips, &cell::Box10DependentCare,
        &cell::Box11Amount1, &cell::Box11Amount2, &cell::Box12aCode, &cell::Box12aAmount,
        &cell::Box12bCode, &cell::Box12bAmount, &cell::Box12cCode, &cell::Box12cAmount,
        &cell::Box12dCode, &cell::Box12dAmount}) {
    own(*c);
  }

  // Box 14: 14a's lines in their order, the codes of the 14b lines in 14b; each with the
  // record field it comes from.
  Box14Parts box14 = SplitBox14(record);
  const TextCell* const lines[] = {&cell::Box14Line1, &cell::Box14Line2, &cell::Box14Line3,
                                   &cell::Box14Line4};
  auto fieldOf = [&](std::u16string_view part) {
    for (int f : Box14LineFields) {
      const std::u16string& line = record[f];
      if (part.data() >= line.data() && part.data() <= line.data() + line.size()) return f;
    }
    return static_cast<int>(field::box14Line1);
  };
  for (size_t i = 0; i < box14.other.size(); ++i) {
    add(*lines[i], box14.other[i], 0, fieldOf(box14.other[i]));
  }
  if (!box14.tippedOccupationCodes.empty()) {
    int first = field::box14Line1;
    for (int f : Box14LineFields) {
      if (Box14bText(record[f])) {
        first = f;
        break;
      }
    }
    std::u16string& codes = made();
    codes = std::move(box14.tippedOccupationCodes);
    add(cell::Box14b, codes, 0, first);
  }

  // Boxes 15 to 20.
  for (const StateRow& row : StateRows) {
    std::u16string& code = made();
    NormalizeStateCode(record[row.code.field], code);
    add(row.code, code);
    for (const TextCell* c : {&row.employerId, &row.stateWages, &row.stateTax, &row.localWages,
                              &row.localTax, &row.locality}) {
      own(*c);
    }
  }
  texts.resize(used);
}

void DrawCopyOverlay(HPDF_Doc document, HPDF_Page page, const W2Record& record, double x0,
                     double y0, bool maskSsn) {
  const Copy copy{page, HPDF_GetFont(document, "Times-Bold", "WinAnsiEncoding"), x0, y0, record};
  CopyTextList list;
  CopyTexts(record, maskSsn, list);
  for (const CopyText& t : list.texts) {
    copy.Draw(*t.cell, t.text, t.line);
    // Box 13's marks come after box 12, as the copy has always drawn them. They stand at
    // fixed page x positions, where the artwork places the check boxes on every copy,
    // whatever the copy origin's x.
    if (t.cell == &cell::Box12dAmount) {
      for (const layout::MarkCell* mark : layout::MarkCells) {
        if (IsFieldChecked(record, mark->field)) DrawCheckMark(page, mark->pageX, y0 + mark->y);
      }
    }
  }
}

}  // namespace w2forms::pdf
