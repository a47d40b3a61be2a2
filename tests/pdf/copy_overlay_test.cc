// The values of a record on the four employee copies, read back from the content stream.
#include "pdf/copy_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/copy_layout.h"
#include "pdf/haru_page.h"
#include "pdf/record_pages.h"

namespace w2forms::pdf {
namespace {

using w2test::Baseline;
using w2test::HaruDocument;
using w2test::PositionTolerance;
using w2test::TextRun;
using w2test::TimesBoldWidth;
using w2test::U16;

W2Record FullRecord() {
  const char* values[W2FieldCount] = {
      "VOID0", "123-45-6789", "987654321", "Caf\u00E9 \u00D1and\u00FA Inc", "100 Main St",
      "Suite 5", "Springfield", "IL", "62701", "C-0042",
      "Ana", "Q", "Lopez", "Jr", "12 Elm Rd", "Apt 3", "Peoria", "17", "61602",
      "50000.01", "5000.02", "50000.03", "3100.04", "50000.05", "725.06", "100.07", "200.08",
      "999.99", "300.10", "11.11", "22.22",
      "D", "1500.32", "DD", "7200.34", "W", "800.36", "AA", "90.38",
      "0", "1", "",
      "UNION 42", "SDI 43", "CASDI 44", "OTHER 45",
      "5", "ST-1111", "48000.48", "1200.49", "30000.50", "300.51", "LR",
      "ny", "ST-2222", "2000.55", "100.56", "1000.57", "10.58", "NYC"};
  W2Record record;
  for (int i = 0; i < W2FieldCount; ++i) record[i] = U16(values[i]);
  return record;
}

using layout::TextCell;
namespace cell = layout::cell;

// A text the copy should show, and the cell of the layout it is drawn in; line is its line
// within a text of several.
struct Expected {
  const char* bytes;
  const TextCell* cell;
  int line = 0;
};

// Every text of FullRecord on one copy, in drawing order: each field in its own cell.
const std::vector<Expected> FullRecordTexts = {
    {"123-45-6789", &cell::Ssn},
    {"98-7654321", &cell::Ein},
    {"Caf\xE9 \xD1" "and\xFA Inc", &cell::EmployerBlock, 0},
    {"100 Main St", &cell::EmployerBlock, 1},
    {"Suite 5", &cell::EmployerBlock, 2},
    {"Springfield, IL 62701", &cell::EmployerBlock, 3},
    {"C-0042", &cell::ControlNumber},
    {"Ana", &cell::FirstName},
    {"Q", &cell::Initial},
    {"Lopez", &cell::LastName},
    {"Jr", &cell::Suffix},
    {"12 Elm Rd", &cell::EmployeeAddress1},
    {"Apt 3", &cell::EmployeeAddress2},
    {"Peoria, IL 61602", &cell::EmployeeCity},
    {"50000.01", &cell::Box1Wages},
    {"5000.02", &cell::Box2FederalTax},
    {"50000.03", &cell::Box3SocialSecurityWages},
    {"3100.04", &cell::Box4SocialSecurityTax},
    {"50000.05", &cell::Box5MedicareWages},
    {"725.06", &cell::Box6MedicareTax},
    {"100.07", &cell::Box7SocialSecurityTips},
    {"200.08", &cell::Box8AllocatedTips},
    {"300.10", &cell::Box10DependentCare},
    {"11.11", &cell::Box11Amount1},
    {"22.22", &cell::Box11Amount2},
    {"D", &cell::Box12aCode},
    {"1500.32", &cell::Box12aAmount},
    {"DD", &cell::Box12bCode},
    {"7200.34", &cell::Box12bAmount},
    {"W", &cell::Box12cCode},
    {"800.36", &cell::Box12cAmount},
    {"AA", &cell::Box12dCode},
    {"90.38", &cell::Box12dAmount},
    {"UNION 42", &cell::Box14Line1},
    {"SDI 43", &cell::Box14Line2},
    {"CASDI 44", &cell::Box14Line3},
    {"OTHER 45", &cell::Box14Line4},
    {"AR", &cell::State1Code},
    {"ST-1111", &cell::State1EmployerId},
    {"48000.48", &cell::State1Wages},
    {"1200.49", &cell::State1IncomeTax},
    {"30000.50", &cell::Local1Wages},
    {"300.51", &cell::Local1IncomeTax},
    {"LR", &cell::Local1Name},
    {"NY", &cell::State2Code},
    {"ST-2222", &cell::State2EmployerId},
    {"2000.55", &cell::State2Wages},
    {"100.56", &cell::State2IncomeTax},
    {"1000.57", &cell::Local2Wages},
    {"10.58", &cell::Local2IncomeTax},
    {"NYC", &cell::Local2Name},
};

// The run shows the bytes at the cell's size, left-aligned at the cell's x or ending 0.045 in
// inside its right edge, its first line's top at the cell's y.
void ExpectRun(const TextRun& run, const Expected& e, double x0, double y0) {
  SCOPED_TRACE(e.bytes);
  const TextCell& c = *e.cell;
  EXPECT_EQ(run.bytes, e.bytes);
  EXPECT_EQ(run.font, "Times-Bold");
  EXPECT_DOUBLE_EQ(run.size, c.size);
  const double x = c.primitive == layout::Primitive::Right
                       ? 72 * (x0 + c.x + c.width - 0.045) - TimesBoldWidth(e.bytes, c.size)
                       : 72 * (x0 + c.x);
  EXPECT_NEAR(run.x, x, PositionTolerance);
  EXPECT_NEAR(run.y, Baseline(y0 + c.y, c.size, e.line), PositionTolerance);
}

TEST(DrawCopyOverlay, EveryFieldInItsCellOnEachCopy) {
  const W2Record record = FullRecord();
  HaruDocument d(4);
  for (int i = 0; i < 4; ++i) {
    DrawCopyOverlay(d.doc(), d.page(i), record, CopySlots[i].x0, CopySlots[i].y0, false);
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "copy " << i);
    const auto runs = d.Saved().textRuns(i);
    ASSERT_EQ(runs.size(), FullRecordTexts.size());
    for (size_t r = 0; r < runs.size(); ++r) {
      ExpectRun(runs[r], FullRecordTexts[r], CopySlots[i].x0, CopySlots[i].y0);
    }
  }
}

// A value of thousands of lines draws only the lines its box has room for, and an amount
// only its first: none falls below the copy, and the copy costs a few runs a cell, not
// thousands.
TEST(DrawCopyOverlay, AValueDrawsNoMoreLinesThanItsBoxShows) {
  std::u16string lines = u"7";
  for (int i = 0; i < 2000; ++i) lines += u"\n7";
  W2Record record;
  for (int i = 0; i < W2FieldCount; ++i) record[i] = lines;
  HaruDocument d(1);
  DrawCopyOverlay(d.doc(), d.page(), record, CopySlots[0].x0, CopySlots[0].y0, false);
  const auto runs = d.Saved().textRuns(0);
  EXPECT_LE(runs.size(), 3 * std::size(layout::TextCells));
  const double copyBottom = 14 * 72 - (CopySlots[0].y0 - 0.09 + 3.4) * 72;
  for (const TextRun& run : runs) EXPECT_GT(run.y, copyBottom) << run.bytes;
  // An amount is its first line alone.
  const TextCell* amounts[] = {
      &cell::Box1Wages, &cell::Box2FederalTax, &cell::Box3SocialSecurityWages, &cell::Box4SocialSecurityTax,
      &cell::Box5MedicareWages, &cell::Box6MedicareTax, &cell::Box7SocialSecurityTips, &cell::Box8AllocatedTips,
      &cell::Box10DependentCare, &cell::Box11Amount1, &cell::Box11Amount2, &cell::Box12aAmount,
      &cell::Box12bAmount, &cell::Box12cAmount, &cell::Box12dAmount, &cell::State1Wages,
      &cell::State1IncomeTax, &cell::Local1Wages, &cell::Local1IncomeTax, &cell::State2Wages,
      &cell::State2IncomeTax, &cell::Local2Wages, &cell::Local2IncomeTax};
  W2Record onlyAmounts;
  for (const TextCell* c : amounts) onlyAmounts[c->field] = lines;
  HaruDocument a(1);
  DrawCopyOverlay(a.doc(), a.page(), onlyAmounts, CopySlots[0].x0, CopySlots[0].y0, false);
  const auto amountRuns = a.Saved().textRuns(0);
  EXPECT_EQ(amountRuns.size(), std::size(amounts));
  for (const TextRun& run : amountRuns) EXPECT_EQ(run.bytes, "7");
}

// The 14b line leaves 14a, whose later lines close up, and prints without its prefix in 14b.
TEST(DrawCopyOverlay, A14bLinePrintsIn14bAndNotIn14aOnAllFourCopies) {
  const struct {
    const char* line2;
    std::vector<Expected> box14;
  } cases[] = {
      {"14b: 102 305",
       {{"UNION 42", &cell::Box14Line1}, {"CASDI 44", &cell::Box14Line2},
        {"OTHER 45", &cell::Box14Line3}, {"102 305", &cell::Box14b}}},
      {"14b 102",
       {{"UNION 42", &cell::Box14Line1}, {"CASDI 44", &cell::Box14Line2},
        {"OTHER 45", &cell::Box14Line3}, {"102", &cell::Box14b}}},
      // Not a 14b line: it stays in 14a as it is.
      {"14b102",
       {{"UNION 42", &cell::Box14Line1}, {"14b102", &cell::Box14Line2},
        {"CASDI 44", &cell::Box14Line3}, {"OTHER 45", &cell::Box14Line4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line2);
    W2Record record = FullRecord();
    record[field::box14Line2] = U16(c.line2);
    HaruDocument d(4);
    for (int i = 0; i < 4; ++i) {
      DrawCopyOverlay(d.doc(), d.page(i), record, CopySlots[i].x0, CopySlots[i].y0, false);
    }
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "copy " << i);
      const auto runs = d.Saved().textRuns(i);
      // The other texts are those of FullRecord, in their places; box 14's follow box 12d's.
      ASSERT_EQ(runs.size(), FullRecordTexts.size());
      size_t at = 0;
      while (FullRecordTexts[at].cell != &cell::Box14Line1) ++at;
      for (size_t r = 0; r < runs.size(); ++r) {
        const bool inBox14 = r >= at && r < at + 4;
        ExpectRun(runs[r], inBox14 ? c.box14[r - at] : FullRecordTexts[r], CopySlots[i].x0,
                  CopySlots[i].y0);
      }
    }
  }
}

// Boxes 16 to 19 have room for a seven-digit amount at full size in both rows.
TEST(DrawCopyOverlay, StateAndLocalAmountsPrintAtFullSize) {
  W2Record record;
  for (int f : {field::state1Wages, field::state1IncomeTax, field::local1Wages,
                field::local1IncomeTax, field::state2Wages, field::state2IncomeTax,
                field::local2Wages, field::local2IncomeTax}) {
    record[f] = u"1234567.89";
  }
  record[field::local1Name] = u"CHICAGO HEIGHTS";
  HaruDocument d;
  DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 0.09, false);
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 9u);
  for (const TextRun& run : runs) {
    SCOPED_TRACE(run.bytes);
    if (run.bytes == "CHICAGO HEIGHTS") {  // the shipped sample's locality, whole
      EXPECT_DOUBLE_EQ(run.size, 7.0);
      continue;
    }
    EXPECT_EQ(run.bytes, "1234567.89");
    EXPECT_DOUBLE_EQ(run.size, 7.75);
  }
}

TEST(DrawCopyOverlay, EmptyRecordDrawsNothingVisible) {
  HaruDocument d;
  DrawCopyOverlay(d.doc(), d.page(), W2Record{}, 0.14, 0.09, true);
  EXPECT_TRUE(d.Saved().textRuns(0).empty());
  for (const auto& op : d.Saved().ops(0)) EXPECT_NE(op.op, "S");
}

TEST(DrawCopyOverlay, MaskedSsnOnAllFourCopies) {
  const struct {
    const char* ssn;
    const char* shown;
  } cases[] = {{"123-45-6789", "XXX-XX-6789"},
               {" 123456789 ", "XXX-XX-6789"},
               {"12345678", "XXXX5678"},
               {"123 45 6789", "XXX-XX-6789"}, {"123\u201345\u20136789", "XXX-XX-6789"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ssn);
    W2Record record = FullRecord();
    record[field::employeeSsn] = U16(c.ssn);
    HaruDocument d;
    for (const CopySlot& slot : CopySlots) {
      DrawCopyOverlay(d.doc(), d.page(), record, slot.x0, slot.y0, true);
    }
    std::vector<TextRun> ssnRuns;
    for (const TextRun& run : d.Saved().textRuns(0)) {
      EXPECT_EQ(run.bytes.find("1234"), std::string::npos) << run.bytes;
      EXPECT_EQ(run.bytes.find("123-"), std::string::npos) << run.bytes;
      if (run.bytes.find('X') != std::string::npos) ssnRuns.push_back(run);
    }
    ASSERT_EQ(ssnRuns.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      ExpectRun(ssnRuns[i], {c.shown, &cell::Ssn}, CopySlots[i].x0, CopySlots[i].y0);
    }
  }
}

// Only the employer fields 3 to 8 set: box c is the only text on the copy.
TEST(DrawCopyOverlay, EmployerBlockClosesUpOverAbsentAddressLines) {
  const struct {
    const char *address1, *address2, *city;
    std::vector<std::string> lines;
  } cases[] = {
      {"100 Main St", "Suite 5", "Springfield", {"Acme", "100 Main St", "Suite 5", "Springfield, IL 62701"}},
      {"", "", "Springfield", {"Acme", "Springfield, IL 62701"}},
      {"", "Suite 5", "Springfield", {"Acme", "Suite 5", "Springfield, IL 62701"}},
      {"100 Main St", "", "Springfield", {"Acme", "100 Main St", "Springfield, IL 62701"}},
      // Only an empty field is absent here; a blank one keeps its line.
      {" ", "", "Springfield", {"Acme", " ", "Springfield, IL 62701"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.size());
    W2Record record;
    record[field::employerName] = u"Acme";
    record[field::employerAddress1] = U16(c.address1);
    record[field::employerAddress2] = U16(c.address2);
    record[field::employerCity] = U16(c.city);
    record[field::employerState] = u"il";
    record[field::employerZip] = u"62701";
    HaruDocument d;
    DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 3.5, false);
    const auto runs = d.Saved().textRuns(0);
    ASSERT_EQ(runs.size(), c.lines.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      ExpectRun(runs[i], {c.lines[i].c_str(), &cell::EmployerBlock, static_cast<int>(i)}, 0.14,
                3.5);
    }
  }
  // An empty city line at the end adds nothing.
  W2Record record;
  record[field::employerName] = u"Acme";
  HaruDocument d;
  DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 3.5, false);
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 1u);
  ExpectRun(runs[0], {"Acme", &cell::EmployerBlock}, 0.14, 3.5);
}

// Only the employee address fields 14 to 18 set.
TEST(DrawCopyOverlay, EmployeeCityLineMovesUpOverABlankSecondLine) {
  const struct {
    const char *address1, *address2;
    std::vector<Expected> texts;
  } cases[] = {
      {"12 Elm Rd", "Apt 3",
       {{"12 Elm Rd", &cell::EmployeeAddress1}, {"Apt 3", &cell::EmployeeAddress2},
        {"Peoria, IL 61602", &cell::EmployeeCity}}},
      {"12 Elm Rd", "  \t",
       {{"12 Elm Rd", &cell::EmployeeAddress1}, {"Peoria, IL 61602", &cell::EmployeeCityRaised}}},
      {"12 Elm Rd", "",
       {{"12 Elm Rd", &cell::EmployeeAddress1}, {"Peoria, IL 61602", &cell::EmployeeCityRaised}}},
      {"", " Apt 3 ",
       {{"Apt 3", &cell::EmployeeAddress2}, {"Peoria, IL 61602", &cell::EmployeeCity}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.address1 << "\" / \"" << c.address2 << '"');
    W2Record record;
    record[field::employeeAddress1] = U16(c.address1);
    record[field::employeeAddress2] = U16(c.address2);
    record[field::employeeCity] = u"Peoria";
    record[field::employeeState] = u"IL";
    record[field::employeeZip] = u"61602";
    HaruDocument d;
    DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 6.94, false);
    const auto runs = d.Saved().textRuns(0);
    ASSERT_EQ(runs.size(), c.texts.size());
    for (size_t i = 0; i < runs.size(); ++i) ExpectRun(runs[i], c.texts[i], 0.14, 6.94);
  }
}

// The values that have one line of their box each are drawn as the record holds them, blanks
// and all, on that line, shrunk and then cut to the cell's width; what is cut is the end.
TEST(DrawCopyOverlay, OneLineValuesAreFittedToTheirCellUntrimmed) {
  const std::string longText = "  UNION DUES AND INITIATION FEES 1234.56 " + std::string(60, 'W');
  const struct {
    int field;
    const TextCell* cell;
    std::string value;  // ASCII, so its bytes are its characters
    std::string shown;  // the whole value as one line; the run is a prefix of it
    int line = 0;
  } cases[] = {
      {field::box14Line1, &cell::Box14Line1, longText, longText},
      {field::box14Line4, &cell::Box14Line4, "SDI\n12.50", "SDI 12.50"},
      {field::box12bCode, &cell::Box12bCode, " DDDDDD", " DDDDDD"},
      {field::controlNumber, &cell::ControlNumber, longText, longText},
      {field::employerName, &cell::EmployerBlock, longText, longText},
      {field::employerAddress2, &cell::EmployerBlock, " Suite\n5", " Suite 5", 1},
      {field::employerEin, &cell::Ein, std::string(200, '9'), std::string(200, '9')},
      {field::employeeSsn, &cell::Ssn, std::string(200, '9'), std::string(200, '9')},
  };
  HaruDocument measure;
  const HPDF_Font font = measure.font("Times-Bold");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell->name);
    W2Record record;
    record[c.field] = U16(c.value);
    HaruDocument d;
    DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 6.94, false);
    const auto runs = d.Saved().textRuns(0);
    // Box c's city line is drawn even when empty, and then shows nothing.
    ASSERT_EQ(runs.size(), 1u);
    const TextRun& run = runs[0];
    EXPECT_EQ(c.shown.rfind(run.bytes, 0), 0u) << '"' << run.bytes << '"';
    EXPECT_GE(run.bytes.size(), std::min<size_t>(c.shown.size(), 3));
    EXPECT_GE(run.size, 6.0);
    EXPECT_LE(run.size, c.cell->size);
    const HPDF_TextWidth w = HPDF_Font_TextWidth(
        font, reinterpret_cast<const HPDF_BYTE*>(run.bytes.data()),
        static_cast<HPDF_UINT>(run.bytes.size()));
    EXPECT_LE(w.width * run.size / 1000, (c.cell->width - 0.04) * 72 + 1e-9);
    if (run.bytes != c.shown) {  // cut: one more character would not have fitted
      const std::string more = c.shown.substr(0, run.bytes.size() + 1);
      const HPDF_TextWidth wider = HPDF_Font_TextWidth(
          font, reinterpret_cast<const HPDF_BYTE*>(more.data()),
          static_cast<HPDF_UINT>(more.size()));
      EXPECT_EQ(run.size, 6.0);
      EXPECT_GT(wider.width * run.size / 1000, (c.cell->width - 0.04) * 72);
    }
    EXPECT_NEAR(run.x, 72 * (0.14 + c.cell->x), PositionTolerance);
    EXPECT_NEAR(run.y, Baseline(6.94 + c.cell->y, run.size) - c.line * 1.1 * c.cell->size,
                PositionTolerance);
  }
}

// The path operators of the page: each X is two segments stroked once.
struct Path {
  std::vector<std::vector<double>> points;  // m and l operands in order
  int strokes = 0;
};

Path PathOf(const std::vector<w2test::ContentOp>& ops) {
  Path p;
  for (const auto& op : ops) {
    if (op.op == "m" || op.op == "l") p.points.push_back(op.numbers);
    if (op.op == "S") ++p.strokes;
    if (op.op == "w") {
      EXPECT_EQ(op.numbers, std::vector<double>{1});
    }
    if (op.op == "RG") {
      EXPECT_EQ(op.numbers, (std::vector<double>{0, 0, 0}));
    }
  }
  return p;
}

TEST(DrawCopyOverlay, Box13MarksAtFixedPageX) {
  constexpr double StatutoryX = 4.797725490196078, RetirementX = 5.287588235294118,
                   SickPayX = 5.772568627450981;
  const struct {
    const char *statutory, *retirement, *sickPay;
    double x0;
    std::vector<double> marks;
  } cases[] = {
      {"", "1", "", 0.14, {RetirementX}},
      {"", "1", "", 1.0, {RetirementX}},  // the copy's x does not move the marks
      {"1", " TRUE ", "On", 0.14, {StatutoryX, RetirementX, SickPayX}},
      {"on", "", "", 0.14, {StatutoryX}},
      {"", "", "true", 0.14, {SickPayX}},
      {"yes", "x", "0", 0.14, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.statutory << '/' << c.retirement << '/' << c.sickPay
                                    << " at x0 " << c.x0);
    W2Record record;
    record[field::box13StatutoryEmployee] = U16(c.statutory);
    record[field::box13RetirementPlan] = U16(c.retirement);
    record[field::box13ThirdPartySickPay] = U16(c.sickPay);
    HaruDocument d;
    DrawCopyOverlay(d.doc(), d.page(), record, c.x0, 3.5, false);
    const Path path = PathOf(d.Saved().ops(0));
    ASSERT_EQ(path.strokes, static_cast<int>(c.marks.size()));
    ASSERT_EQ(path.points.size(), 4 * c.marks.size());
    const double cy = 1008 - 72 * (3.5 + 1.684);
    for (size_t m = 0; m < c.marks.size(); ++m) {
      const double cx = 72 * c.marks[m];
      const double expected[4][2] = {{cx - 3.24, cy - 2.016},
                                     {cx + 3.24, cy + 2.016},
                                     {cx - 3.24, cy + 2.016},
                                     {cx + 3.24, cy - 2.016}};
      for (int k = 0; k < 4; ++k) {
        const auto& p = path.points[4 * m + k];
        ASSERT_EQ(p.size(), 2u);
        EXPECT_NEAR(p[0], expected[k][0], PositionTolerance);
        EXPECT_NEAR(p[1], expected[k][1], PositionTolerance);
      }
    }
  }
}

}  // namespace
}  // namespace w2forms::pdf
