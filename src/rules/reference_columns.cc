// The reference columns. The headings are those of the sample workbooks (examples/), the
// examples the template's one row.
#include "rules/reference_columns.h"

#include <iterator>

#include "record/w2_record.h"

namespace w2forms::rules {
namespace {

using K = ValueKind;

// Each row pairs a worksheet heading with its form box, a field name, a description, the kind of
// value and an example. Row order carries meaning, because a row's place is its 0-based column
// index: "7 SS tips" is row 25, column Z, and "8 Allocated tips" is row 26, column AA. Inserting a
// row shifts all later ones. Box labels repeat, so the headings tell rows apart, with (1) and (2)
// for the two state rows. Examples agree: 58210.44 wages plus the 2000.00 code D deferral give
// 60210.44 in boxes 3 and 5, and 6.2% of that is 3733.05.
constexpr ReferenceColumn Table[] = {
    {"Void", "Void", "voidFlag", "the form's Void mark; not on the employee copies", K::VoidFlag, ""},
    {"Employee SSN (a)", "a", "employeeSsn", "employee's social security number", K::Ssn, "900-12-0001"},
    {"Employer EIN (b)", "b", "employerEin", "employer identification number", K::Ein, "00-1234567"},
    {"Employer name (c)", "c", "employerName", "employer's name, first line of box c", K::Text, "Northwind Fictitious Tools LLC"},
    {"Employer address 1", "c", "employerAddress1", "employer's address line 1", K::Text, "1200 Example Parkway"},
    {"Employer address 2", "c", "employerAddress2", "employer's address line 2", K::Text, "Suite 400"},
    {"Employer city", "c", "employerCity", "employer's city", K::Text, "Springfield"},
    {"Employer state", "c", "employerState", "employer's state", K::State, "IL"},
    {"Employer ZIP", "c", "employerZip", "employer's ZIP code", K::Zip, "62704"},
    {"Control number (d)", "d", "controlNumber", "control number", K::Text, "A-1001"},
    {"First name (e)", "e", "employeeFirstName", "employee's first name", K::Text, "Jose"},
    {"Initial", "e", "employeeInitial", "employee's middle initial", K::Text, "M"},
    {"Last name", "e", "employeeLastName", "employee's last name", K::Text, "Nunez"},
    {"Suffix", "e", "employeeSuffix", "name suffix (Suff.)", K::Text, ""},
    {"Employee address 1 (f)", "f", "employeeAddress1", "employee's address line 1", K::Text, "45 Elm Street"},
    {"Employee address 2", "f", "employeeAddress2", "employee's address line 2", K::Text, "Apt 4B"},
    {"Employee city", "f", "employeeCity", "employee's city", K::Text, "Springfield"},
    {"Employee state", "f", "employeeState", "employee's state", K::State, "IL"},
    {"Employee ZIP", "f", "employeeZip", "employee's ZIP code", K::Zip, "62701"},
    {"1 Wages", "1", "box1Wages", "wages, tips, other compensation", K::Amount, "58210.44"},
    {"2 Federal tax", "2", "box2FederalTax", "federal income tax withheld", K::Amount, "6120.00"},
    {"3 SS wages", "3", "box3SocialSecurityWages", "social security wages", K::Amount, "60210.44"},
    {"4 SS tax", "4", "box4SocialSecurityTax", "social security tax withheld", K::Amount, "3733.05"},
    {"5 Medicare wages", "5", "box5MedicareWages", "Medicare wages and tips", K::Amount, "60210.44"},
    {"6 Medicare tax", "6", "box6MedicareTax", "Medicare tax withheld", K::Amount, "873.05"},
    {"7 SS tips", "7", "box7SocialSecurityTips", "social security tips", K::Amount, ""},
    {"8 Allocated tips", "8", "box8AllocatedTips", "allocated tips", K::Amount, ""},
    {"9", "9", "box9Amount", "the form's box 9; not on the employee copies", K::Box9, ""},
    {"10 Dependent care", "10", "box10DependentCare", "dependent care benefits", K::Amount, "1250.00"},
    {"11 Nonqualified (1)", "11", "box11Amount1", "nonqualified plans, first amount", K::Amount, ""},
    {"11 Nonqualified (2)", "11", "box11Amount2", "nonqualified plans, second amount", K::Amount, ""},
    {"12a code", "12a", "box12aCode", "box 12a code", K::Box12Code, "D"},
    {"12a amount", "12a", "box12aAmount", "box 12a amount", K::Amount, "2000.00"},
    {"12b code", "12b", "box12bCode", "box 12b code", K::Box12Code, "DD"},
    {"12b amount", "12b", "box12bAmount", "box 12b amount", K::Amount, "8123.45"},
    {"12c code", "12c", "box12cCode", "box 12c code", K::Box12Code, ""},
    {"12c amount", "12c", "box12cAmount", "box 12c amount", K::Amount, ""},
    {"12d code", "12d", "box12dCode", "box 12d code", K::Box12Code, ""},
    {"12d amount", "12d", "box12dAmount", "box 12d amount", K::Amount, ""},
    {"13 Statutory employee", "13", "box13StatutoryEmployee", "Statutory employee check box", K::CheckBox, ""},
    {"13 Retirement plan", "13", "box13RetirementPlan", "Retirement plan check box", K::CheckBox, "X"},
    {"13 Third-party sick pay", "13", "box13ThirdPartySickPay", "Third-party sick pay check box", K::CheckBox, ""},
    {"14 line 1", "14", "box14Line1", "box 14, Other, line 1", K::Text, "SDI 123.45"},
    {"14 line 2", "14", "box14Line2", "box 14, Other, line 2", K::Text, ""},
    {"14 line 3", "14", "box14Line3", "box 14, Other, line 3", K::Text, ""},
    {"14 line 4", "14", "box14Line4", "box 14, Other, line 4", K::Text, ""},
    {"15 State (1)", "15", "state1Code", "state, first state row", K::State, "IL"},
    {"15 Employer state ID (1)", "15", "state1EmployerStateId", "employer's state ID number, first row", K::Text, "IL-0043-221"},
    {"16 State wages (1)", "16", "state1Wages", "state wages, tips, etc., first row", K::Amount, "58210.44"},
    {"17 State tax (1)", "17", "state1IncomeTax", "state income tax, first row", K::Amount, "2881.42"},
    {"18 Local wages (1)", "18", "local1Wages", "local wages, tips, etc., first row", K::Amount, "58210.44"},
    {"19 Local tax (1)", "19", "local1IncomeTax", "local income tax, first row", K::Amount, "580.00"},
    {"20 Locality (1)", "20", "local1Name", "locality name, first row", K::Text, "SPRINGFIELD"},
    {"15 State (2)", "15", "state2Code", "state, second state row", K::State, ""},
    {"15 Employer state ID (2)", "15", "state2EmployerStateId", "employer's state ID number, second row", K::Text, ""},
    {"16 State wages (2)", "16", "state2Wages", "state wages, tips, etc., second row", K::Amount, ""},
    {"17 State tax (2)", "17", "state2IncomeTax", "state income tax, second row", K::Amount, ""},
    {"18 Local wages (2)", "18", "local2Wages", "local wages, tips, etc., second row", K::Amount, ""},
    {"19 Local tax (2)", "19", "local2IncomeTax", "local income tax, second row", K::Amount, ""},
    {"20 Locality (2)", "20", "local2Name", "locality name, second row", K::Text, ""},
    {"14b Treasury tipped occupation code", "14b", "box14b", "box 14b, Treasury tipped occupation codes (into a box 14 line)", K::Text, "", /*optional=*/true},
};
// Stops the build when a field is added to the record without a row here. The test is "at least",
// not "equal", so the table may hold extra rows. It compares counts only: two swapped rows or a
// repeated heading still compile, so check the order by hand after an edit.
static_assert(std::size(Table) >= W2FieldCount, "a reference column for every record field");

}  // namespace

// Returns a view over the whole table without copying it. The table has static storage, so the
// span and references into it stay valid for the life of the program, and callers may keep them.
// An element's position in the span is the index that ColumnLetters turns into a worksheet column
// name.
std::span<const ReferenceColumn> ReferenceColumns() { return Table; }

// Turns a 0-based column index into worksheet letters: 0 gives A, 25 gives Z, 26 gives AA, and the
// table's last row, 60, gives BI. It builds at most two letters, so the index must lie between 0
// and 701, which is ZZ. There is no range check; a longer table or another caller has to stay
// within that.
std::string ColumnLetters(int index) {
  std::string letters;
  // Two-letter names begin at 26, where the quotient is already 1, so 1 is taken off to make the
  // first prefix A. For 60, 60 / 26 is 2, which gives B. Below 26 there is no prefix at all.
  if (index >= 26) letters += static_cast<char>('A' + index / 26 - 1);
  letters += static_cast<char>('A' + index % 26);
  return letters;
}

}  // namespace w2forms::rules
