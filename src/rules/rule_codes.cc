// The stable codes of the rules.
#include "rules/problem.h"

namespace w2forms::rules {

// Turns a RuleCode into the fixed dotted text that identifies the rule. The part before the dot
// groups codes by subject, such as ssn, zip or a box number, and the part after it names the
// finding. The switch has no default label, so a compiler that warns about unhandled enumerators
// can point at a code added without a text. The returned views refer to string literals, so they
// stay valid for the whole run.
std::string_view RuleCodeText(RuleCode code) {
  switch (code) {
    case RuleCode::HeadingsNotReference: return "heading.not-reference";
    case RuleCode::HeadingsWorded: return "heading.worded-otherwise";
    case RuleCode::HeadingsEmpty: return "heading.empty";
    case RuleCode::DataInRow1: return "heading.data-in-row-1";
    case RuleCode::ColumnInserted: return "heading.column-inserted";
    case RuleCode::ColumnMissing: return "heading.column-missing";
    case RuleCode::ColumnsSwapped: return "heading.columns-swapped";
    // The prefix is columns, not heading, because ShiftProblem raises this from the shapes of the
    // values, whatever the heading row says.
    case RuleCode::ColumnsShifted: return "columns.shifted";
    case RuleCode::TemplateExample: return "row.template-example";
    case RuleCode::VoidMarked: return "void.marked";
    case RuleCode::SsnMissing: return "ssn.missing";
    case RuleCode::SsnNotNineDigits: return "ssn.not-nine-digits";
    case RuleCode::SsnPadded: return "ssn.padded";
    case RuleCode::SsnHyphens: return "ssn.hyphens";
    case RuleCode::SsnNeverIssued: return "ssn.never-issued";
    case RuleCode::SsnExampleRange: return "ssn.example-range";
    case RuleCode::EinMissing: return "ein.missing";
    case RuleCode::EinNotNineDigits: return "ein.not-nine-digits";
    case RuleCode::EinPadded: return "ein.padded";
    case RuleCode::EinHyphen: return "ein.hyphen";
    case RuleCode::EinExamplePrefix: return "ein.example-prefix";
    case RuleCode::EinUnassignedPrefix: return "ein.unassigned-prefix";
    case RuleCode::ValueMissing: return "value.missing";
    case RuleCode::StateUnknown: return "state.unknown";
    case RuleCode::ZipMissing: return "zip.missing";
    case RuleCode::ZipNotUs: return "zip.not-us";
    case RuleCode::ZipPadded: return "zip.padded";
    case RuleCode::AmountInvalid: return "amount.invalid";
    case RuleCode::Box9Ignored: return "box9.ignored";
    case RuleCode::Box12NoCode: return "box12.no-code";
    case RuleCode::Box12UnknownCode: return "box12.unknown-code";
    case RuleCode::Box12LowerCase: return "box12.lower-case";
    case RuleCode::Box12NoAmount: return "box12.no-amount";
    case RuleCode::Box13Unclear: return "box13.unclear";
    case RuleCode::Box14bCodes: return "box14b.codes";
    // This code and the next two are filed under the box they concern, not under the enumerator's
    // wording.
    case RuleCode::WageBaseExceeded: return "box3.over-wage-base";
    case RuleCode::SocialSecurityTaxOff: return "box4.rate";
    case RuleCode::MedicareTaxOff: return "box6.rate";
    case RuleCode::StateRowNoState: return "box15.no-state";
    case RuleCode::StateRowNoStateId: return "box15.no-state-id";
    case RuleCode::NumberWithDecimals: return "cell.number-with-decimals";
    case RuleCode::NumberTruncated: return "cell.number-truncated";
    case RuleCode::LineBreak: return "text.line-break";
    case RuleCode::NotInCodePage: return "text.not-in-code-page";
    case RuleCode::TooLong: return "text.too-long";
  }
  // Reached only by a value that matches no case, such as an integer cast to RuleCode; without it
  // control would run off the end of the function.
  return "unknown";
}

}  // namespace w2forms::rules
