// The values of a record on the four employee copies, read back from the content stream.
#include "pdf/copy_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr double Size = 7.75;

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

enum class Align { Left, Right };
struct Expected {
  const char* bytes;
  Align align;
  double x, y;  // offsets from the copy origin, inches
  double width = 0;
  double size = Size;
};

// Every text of FullRecord on one copy, in drawing order.
const std::vector<Expected> FullRecordTexts = {
    {"123-45-6789", Align::Left, 2.00, 0.30},
    {"98-7654321", Align::Left, 0.40, 0.50},
    // Box c: one text, lines 1.1 x 7.75 pt apart, handled in the check below.
    {"Caf\xE9 \xD1" "and\xFA Inc", Align::Left, 0.40, 0.75},
    {"100 Main St", Align::Left, 0.40, 0.75},
    {"Suite 5", Align::Left, 0.40, 0.75},
    {"Springfield, IL 62701", Align::Left, 0.40, 0.75},
    {"C-0042", Align::Left, 0.40, 1.32},
    {"Ana", Align::Left, 0.40, 1.61},
    {"Q", Align::Left, 1.88, 1.61},
    {"Lopez", Align::Left, 2.42, 1.61},
    {"Jr", Align::Left, 4.14, 1.61, 0, 7.0},
    {"12 Elm Rd", Align::Left, 0.40, 1.80},
    {"Apt 3", Align::Left, 0.40, 1.96},
    {"Peoria, IL 61602", Align::Left, 0.40, 2.11},
    {"50000.01", Align::Right, 4.88, 0.50, 1.10},
    {"5000.02", Align::Right, 6.48, 0.50, 1.07},
    {"50000.03", Align::Right, 4.88, 0.69, 1.10},
    {"3100.04", Align::Right, 6.48, 0.69, 1.07},
    {"50000.05", Align::Right, 4.88, 0.90, 1.10},
    {"725.06", Align::Right, 6.48, 0.90, 1.07},
    {"100.07", Align::Right, 4.88, 1.10, 1.10},
    {"200.08", Align::Right, 6.48, 1.10, 1.07},
    {"300.10", Align::Right, 6.48, 1.30, 1.07},
    {"11.11", Align::Right, 3.85, 1.52, 0.70},
    {"22.22", Align::Right, 4.60, 1.52, 0.70},
    {"D", Align::Left, 6.15, 1.53},
    {"1500.32", Align::Right, 6.56, 1.53, 1.01},
    {"DD", Align::Left, 6.15, 1.72},
    {"7200.34", Align::Right, 6.56, 1.72, 1.01},
    {"W", Align::Left, 6.15, 1.92},
    {"800.36", Align::Right, 6.56, 1.92, 1.01},
    {"AA", Align::Left, 6.15, 2.13},
    {"90.38", Align::Right, 6.56, 2.13, 1.01},
    {"UNION 42", Align::Left, 4.45, 1.94},
    {"SDI 43", Align::Left, 4.45, 2.04},
    {"CASDI 44", Align::Left, 4.45, 2.14},
    {"OTHER 45", Align::Left, 4.45, 2.24},
    {"AR", Align::Left, 0.38, 2.46},
    {"ST-1111", Align::Left, 0.85, 2.46},
    {"48000.48", Align::Right, 3.02, 2.45, 0.57},
    {"1200.49", Align::Right, 4.13, 2.45, 0.50},
    {"30000.50", Align::Right, 5.37, 2.45, 0.49},
    {"300.51", Align::Right, 6.42, 2.45, 0.46},
    {"LR", Align::Left, 7.04, 2.46, 0, 7.0},
    {"NY", Align::Left, 0.38, 2.64},
    {"ST-2222", Align::Left, 0.85, 2.64},
    {"2000.55", Align::Right, 3.02, 2.63, 0.57},
    {"100.56", Align::Right, 4.13, 2.63, 0.50},
    {"1000.57", Align::Right, 5.37, 2.63, 0.49},
    {"10.58", Align::Right, 6.42, 2.63, 0.46},
    {"NYC", Align::Left, 7.04, 2.64, 0, 7.0},
};

void ExpectRun(const TextRun& run, const Expected& e, double x0, double y0, int line = 0) {
  SCOPED_TRACE(e.bytes);
  EXPECT_EQ(run.bytes, e.bytes);
  EXPECT_EQ(run.font, "Times-Bold");
  EXPECT_DOUBLE_EQ(run.size, e.size);
  const double x = e.align == Align::Left
                       ? 72 * (x0 + e.x)
                       : 72 * (x0 + e.x + e.width - 0.045) - TimesBoldWidth(e.bytes, e.size);
  EXPECT_NEAR(run.x, x, PositionTolerance);
  EXPECT_NEAR(run.y, Baseline(y0 + e.y, e.size, line), PositionTolerance);
}

TEST(DrawCopyOverlay, EveryValueWhereItsBoxIsOnEachCopy) {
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
      // The employer block's lines are runs 2 to 5.
      const int line = r >= 2 && r <= 5 ? static_cast<int>(r) - 2 : 0;
      ExpectRun(runs[r], FullRecordTexts[r], CopySlots[i].x0, CopySlots[i].y0, line);
    }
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
               {"123 45 6789", "XXXXXXX6789"}};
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
      ExpectRun(ssnRuns[i], {c.shown, Align::Left, 2.00, 0.30}, CopySlots[i].x0,
                CopySlots[i].y0);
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
      ExpectRun(runs[i], {c.lines[i].c_str(), Align::Left, 0.40, 0.75}, 0.14, 3.5,
                static_cast<int>(i));
    }
  }
  // An empty city line at the end adds nothing.
  W2Record record;
  record[field::employerName] = u"Acme";
  HaruDocument d;
  DrawCopyOverlay(d.doc(), d.page(), record, 0.14, 3.5, false);
  const auto runs = d.Saved().textRuns(0);
  ASSERT_EQ(runs.size(), 1u);
  ExpectRun(runs[0], {"Acme", Align::Left, 0.40, 0.75}, 0.14, 3.5);
}

// Only the employee address fields 14 to 18 set.
TEST(DrawCopyOverlay, EmployeeCityLineMovesUpOverABlankSecondLine) {
  const struct {
    const char *address1, *address2;
    std::vector<Expected> texts;
  } cases[] = {
      {"12 Elm Rd", "Apt 3",
       {{"12 Elm Rd", Align::Left, 0.40, 1.80}, {"Apt 3", Align::Left, 0.40, 1.96},
        {"Peoria, IL 61602", Align::Left, 0.40, 2.11}}},
      {"12 Elm Rd", "  \t",
       {{"12 Elm Rd", Align::Left, 0.40, 1.80}, {"Peoria, IL 61602", Align::Left, 0.40, 1.98}}},
      {"12 Elm Rd", "",
       {{"12 Elm Rd", Align::Left, 0.40, 1.80}, {"Peoria, IL 61602", Align::Left, 0.40, 1.98}}},
      {"", " Apt 3 ",
       {{"Apt 3", Align::Left, 0.40, 1.96}, {"Peoria, IL 61602", Align::Left, 0.40, 2.11}}},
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
    const double cy = 1008 - 72 * (3.5 + 1.8088484848484847);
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
