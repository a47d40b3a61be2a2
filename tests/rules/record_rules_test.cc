// Each rule of one record at its boundaries: what passes, what is a warning, what an error.
#include "rules/record_rules.h"

#include <gtest/gtest.h>

#include "rules/reference_columns.h"
#include "rules/rule_test_support.h"

namespace w2forms::rules {
namespace {

using w2test::U16;

std::vector<Problem> Check(const W2Record& record, const RowCells* cells = nullptr) {
  RecordRules rules;
  std::vector<Problem> problems;
  rules.Check(0, record, cells, problems);
  return problems;
}

TEST(RecordRules, ACleanRecordHasNoProblem) { EXPECT_EQ(Describe(Check(CleanRecord())), std::vector<std::string>{}); }

TEST(RecordRules, EachRuleAtItsBoundary) {
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> fields;  // field, UTF-8 value
    std::vector<std::string> expected;                // every problem, in column order
  } cases[] = {
      {"ssn area 666", {{field::employeeSsn, "666-12-3456"}}, {"error ssn.never-issued B"}},
      {"ssn of examples", {{field::employeeSsn, "987-65-4321"}}, {"warning ssn.example-range B"}},
      {"ssn of eight digits", {{field::employeeSsn, "12345678"}}, {"error ssn.not-nine-digits B"}},
      {"ein prefix never assigned", {{field::employerEin, "07-1234567"}}, {"error ein.unassigned-prefix C"}},
      {"amount with dollar and comma", {{field::box1Wages, "$52,340.00"}}, {"error amount.invalid T"}},
      {"state written out", {{field::employeeState, "Texas"}}, {"error state.unknown R"}},
      {"state after an ideographic space prints as its code",
       {{field::employerState, "\xE3\x80\x80IL"}, {field::state1Code, "\xE3\x80\x80IL"}}, {}},
      {"state number of the form's table", {{field::state1Code, "17"}}, {}},
      {"state number past the table", {{field::state1Code, "59"}}, {"error state.unknown AU"}},
      // Boxes 3 and 7 against the wage base: exactly $184,500 passes, a cent more does not.
      {"wages at the wage base",
       {{field::box3SocialSecurityWages, "184500.00"}, {field::box4SocialSecurityTax, "11439.00"},
        {field::box5MedicareWages, "184500.00"}, {field::box6MedicareTax, "2675.25"}},
       {}},
      {"wages a cent above it",
       {{field::box3SocialSecurityWages, "184500.01"}, {field::box4SocialSecurityTax, "11439.00"},
        {field::box5MedicareWages, "184500.01"}, {field::box6MedicareTax, "2675.25"}},
       {"error box3.over-wage-base V"}},
      {"box 4 not 6.2 percent", {{field::box4SocialSecurityTax, "3000.00"}}, {"warning box4.rate W"}},
      // Box 6: 1.45 % of box 5 passes, twice that (the employer's share too) does not.
      {"box 6 at 1.45 percent", {{field::box5MedicareWages, "100000.00"}, {field::box6MedicareTax, "1450.00"}}, {}},
      {"box 6 at 2.9 percent", {{field::box5MedicareWages, "100000.00"}, {field::box6MedicareTax, "2900.00"}},
       {"warning box6.rate Y"}},
      {"box 6 under 1.45 percent", {{field::box5MedicareWages, "100000.00"}, {field::box6MedicareTax, "1000.00"}},
       {"warning box6.rate Y"}},
      // Above $200,000 the additional 0.9 %: 1.45 % of 250,000 plus 0.9 % of 50,000.
      {"box 6 with the additional Medicare tax",
       {{field::box5MedicareWages, "250000.00"}, {field::box6MedicareTax, "4075.00"},
        {field::box1Wages, "250000.00"}},
       {}},
      {"box 6 without the additional Medicare tax",
       {{field::box5MedicareWages, "250000.00"}, {field::box6MedicareTax, "3625.00"}},
       {"warning box6.rate Y"}},
      {"box 12 code of 2026", {{field::box12bCode, "TT"}}, {}},
      {"box 12 code unknown", {{field::box12aCode, "XX"}}, {"error box12.unknown-code AF"}},
      {"box 13 neither checked nor blank", {{field::box13RetirementPlan, "maybe"}}, {"error box13.unclear AO"}},
      {"box 14b with two codes", {{field::box14Line2, "14b 102 305"}}, {}},
      {"box 14b code of two digits", {{field::box14Line2, "14b 10"}}, {"error box14b.codes AR"}},
      {"box 14b with three codes", {{field::box14Line3, "14b: 102 305 407"}},
       {"error box14b.codes AS", "warning text.too-long AS"}},
      {"box 14 with a line break", {{field::box14Line1, "SDI\n123.45"}}, {"warning text.line-break AQ"}},
      {"a name with a line break", {{field::employeeLastName, "Nunez\nGarcia"}}, {"error text.line-break M"}},
      // The euro sign is a character of Windows-1252; the Polish letters are not and print
      // as their base letters.
      {"euro sign", {{field::box14Line2, "\xE2\x82\xAC 12"}}, {}},
      {"letters outside the code page", {{field::employeeLastName, "Wa\xC5\x82\xC4\x99sa"}},
       {"warning text.not-in-code-page M"}},
      {"name cut even at 6 pt", {{field::employeeLastName, "Featherstonehaugh-Cholmondeley-Montmorency-Smythe"}},
       {"warning text.too-long M"}},
      // (an amount past a trillion dollars is no amount the form can hold either)
      {"amount runs out of box 16", {{field::state1Wages, std::string(28, '9') + ".00"}},
       {"error amount.invalid AW", "warning text.too-long AW"}},
      {"box 9 never prints", {{field::box9Amount, "15.00"}}, {"warning box9.ignored AB"}},
      {"the template's example employee",
       {{field::employeeSsn, "900-12-0001"}, {field::employeeFirstName, "Jose"}},
       {"error row.template-example B", "warning ssn.example-range B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W2Record record = CleanRecord();
    for (const auto& [f, v] : c.fields) record[f] = U16(v);
    EXPECT_EQ(Describe(Check(record)), c.expected);
  }
}

// A record's characters are looked at several to a word: a line break or a letter outside the
// code page is found at every place of a value, whatever its length.
TEST(RecordRules, ALineBreakOrALetterOutsideTheCodePageAtAnyPlace) {
  for (size_t length = 1; length <= 9; ++length) {
    for (size_t at = 0; at < length; ++at) {
      SCOPED_TRACE("length " + std::to_string(length) + ", at " + std::to_string(at));
      W2Record record = CleanRecord();
      record[field::employeeLastName] = std::u16string(length, u'a');
      record[field::employeeLastName][at] = u'\u0142';  // l with stroke
      EXPECT_EQ(Describe(Check(record)), std::vector<std::string>{"warning text.not-in-code-page M"});
      // A line break at either end is white space around the value, not a break within it.
      if (at == 0 || at + 1 == length) continue;
      record[field::employeeLastName][at] = u'\n';
      EXPECT_EQ(Describe(Check(record)), std::vector<std::string>{"error text.line-break M"});
      record[field::employeeLastName][at] = u'\t';  // a control character, but no break
      EXPECT_EQ(Describe(Check(record)), std::vector<std::string>{});
    }
  }
}

TEST(RecordRules, WhatTheCellsHeldBeforeTheirReaders) {
  using import::CellKind;
  using import::CellValue;
  const struct {
    const char* name;
    int field;
    CellValue cell;
    const char* imported;  // the field as the import made it
    std::vector<std::string> expected;
  } cases[] = {
      // Text cells never lose zeros, so padding a short text only hides a digit left out.
      {"text ssn of 8 digits", field::employeeSsn, {CellKind::Text, 0, false, u"12345678"}, "012345678",
       {"error ssn.padded B"}},
      {"number ssn of 8 digits", field::employeeSsn, {CellKind::Number, 12345678, false, {}}, "012345678", {}},
      {"text ein of 7 digits", field::employerEin, {CellKind::Text, 0, false, u"1234567"}, "001234567",
       {"error ein.padded C"}},
      {"text zip of 4 digits", field::employeeZip, {CellKind::Text, 0, false, u"2134"}, "02134",
       {"error zip.padded S"}},
      {"number zip of 4 digits", field::employeeZip, {CellKind::Number, 2134, false, {}}, "02134", {}},
      {"control number typed as a number", field::controlNumber, {CellKind::Number, 1010, false, {}}, "1010.00",
       {"warning cell.number-with-decimals J"}},
      {"state id with a fraction", field::state1EmployerStateId, {CellKind::Number, 123.45, false, {}}, "123",
       {"warning cell.number-truncated AV"}},
      {"state id of a whole number", field::state1EmployerStateId, {CellKind::Number, 4321, false, {}}, "4321", {}},
      // The import reads both as empty; only the formula is named, beside what its absence
      // does to box 4's rate.
      {"box 4 a formula without its result", field::box4SocialSecurityTax,
       {CellKind::NoValue, 0, false, {}, true}, "", {"warning box4.rate W", "error cell.formula-without-value W"}},
      {"box 4 an error value", field::box4SocialSecurityTax, {CellKind::NoValue, 0, false, {}, false}, "", {"warning box4.rate W"}},
      {"the control number a formula without its result", field::controlNumber,
       {CellKind::NoValue, 0, false, {}, true}, "", {"error cell.formula-without-value J"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W2Record record = CleanRecord();
    record[c.field] = U16(c.imported);
    RowCells cells{};
    for (int i = 0; i < W2FieldCount; ++i) cells[static_cast<size_t>(i)] = {import::CellKind::Text, 0, false, record[i]};
    cells[static_cast<size_t>(c.field)] = c.cell;
    EXPECT_EQ(Describe(Check(record, &cells)), c.expected);
  }
}

TEST(RecordRules, AProblemShowsAnSsnOnlyByItsLastFourDigits) {
  W2Record record = CleanRecord();
  record[field::employeeSsn] = u"666-12-3456";
  record[field::controlNumber] = u"123456789";  // an SSN typed into another column
  record[field::employeeLastName] = u"Nunez 123456789\nx";
  for (const Problem& p : Check(record)) {
    SCOPED_TRACE(Describe(p));
    EXPECT_EQ(p.value.find("123456789"), std::string::npos) << p.value;
    EXPECT_EQ(p.problem.find("123456789"), std::string::npos) << p.problem;
    EXPECT_EQ(p.problem.find("666-12"), std::string::npos) << p.problem;
  }
  const std::vector<Problem> found = Check(record);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].value, "XXX-XX-3456");
  EXPECT_EQ(found[0].problem, "'XXX-XX-3456' has the area number 666, which the SSA never issues");
}

}  // namespace
}  // namespace w2forms::rules
