// A problem the form's rules find in a worksheet or a packed record, and where problems go.
#pragma once

#include <string>
#include <string_view>

namespace w2forms::rules {

enum class Severity { Warning, Error };

// Every rule by a stable code: hosts match on the code, never on the sentence. A new rule
// gets a new code; a code never changes its meaning.
enum class RuleCode {
  HeadingsNotReference,  // row 1 is mostly other than the reference's headings
  HeadingsWorded,        // headings in their places, some worded otherwise
  HeadingsEmpty,         // row 1 is empty
  DataInRow1,            // row 1 holds an employee
  ColumnInserted,        // a column the reference lacks; the later columns stand one off
  ColumnMissing,         // a reference column left out; the later columns stand one off
  ColumnsSwapped,        // two columns in each other's places
  ColumnsShifted,        // the values of every record stand columns away from their places
  TemplateExample,       // the template's example employee, left in place
  VoidMarked,
  SsnMissing,
  SsnNotNineDigits,
  SsnPadded,             // a text SSN of 7 or 8 digits, which the import pads with zeros
  SsnHyphens,
  SsnNeverIssued,        // area 000 or 666, group 00, serial 0000
  SsnExampleRange,       // area 900 to 999
  EinMissing,
  EinNotNineDigits,
  EinPadded,
  EinHyphen,
  EinExamplePrefix,      // 00
  EinUnassignedPrefix,
  ValueMissing,          // a name or address the copies print
  StateUnknown,
  ZipMissing,
  ZipNotUs,
  ZipPadded,
  AmountInvalid,
  Box9Ignored,
  Box12NoCode,
  Box12UnknownCode,
  Box12LowerCase,
  Box12NoAmount,
  Box13Unclear,
  Box14bCodes,           // a box 14b line whose codes are not one or two of three digits
  WageBaseExceeded,
  SocialSecurityTaxOff,
  MedicareTaxOff,
  StateRowNoState,
  StateRowNoStateId,
  NumberWithDecimals,    // a number cell in a text column that prints with decimals
  NumberTruncated,       // a number cell in a text column that loses its decimals
  LineBreak,
  NotInCodePage,
  TooLong,
  FormulaWithoutValue,   // a formula cell whose result the workbook does not hold
};

// The code as the problems file writes it, such as "ssn.never-issued".
std::string_view RuleCodeText(RuleCode code);

struct Problem {
  Severity severity = Severity::Error;
  RuleCode code = RuleCode::AmountInvalid;
  // The 0-based record, or -1 for the worksheet as a whole (its heading row).
  int record = -1;
  int column = -1;       // 0-based, or -1 when the problem belongs to no one column
  std::string value;     // the cell as read (UTF-8), an SSN shown by its last four digits
  std::string problem;   // what is wrong
  std::string expected;  // what the form expects
};

// Where a check puts its problems, as it finds them.
class ProblemSink {
 public:
  // row: the worksheet row as a spreadsheet numbers it (1 for the heading row), or for a
  // packed record its 1-based number.
  virtual void Add(const Problem& problem, int row) = 0;
  // Whether the next problems are wanted with their value and sentences; when not, only
  // their code, severity and place count, and the rules build no text for them (an import
  // that keeps the first few problems has no use for the sentences of the rest).
  virtual bool WantsTexts() const { return true; }

 protected:
  ~ProblemSink() = default;
};

// Problems counted by severity.
struct Tally {
  int errors = 0, warnings = 0;
  void Count(const Problem& p) { (p.severity == Severity::Error ? errors : warnings)++; }
};

}  // namespace w2forms::rules
