// The shapes of SSNs, EINs, state codes and ZIP codes, and where in a row they stand.
#include "rules/value_shapes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"
#include "pdf/field_format.h"
#include "rules/reference_columns.h"
#include "rules/shown_value.h"

namespace w2forms::rules {
namespace {

using formats::text::IsAsciiDigit;

// Recognises identifiers, state codes and ZIP codes by shape, and uses six of them per record as
// anchors to tell where a worksheet's columns really stand. Fitting counts the anchors that fit at
// one shift; LooksLikeData judges a single row by that count, while AddShiftScores sums it over
// many records for ClearShift to judge and ShiftProblem to report. The scores must come from as
// many records as ClearShift is told, because its thresholds are shares of that number.
bool AllDigits(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

bool FitsEin(std::u16string_view text) {
  const std::u16string_view s = formats::text::WithoutEndWhiteSpace(text);
  if (s.size() == 10 && s[2] == u'-') return AllDigits(s.substr(0, 2)) && AllDigits(s.substr(3));
  return s.size() == 9 && AllDigits(s);
}
bool FitsState(std::u16string_view text) {
  const std::u16string_view s = formats::text::WithoutEndWhiteSpace(text);
  if (s.size() != 2) return false;
  // Upper-cased first, so "ny" and "NY" get the same answer; the view below takes two characters
  // and leaves out the closing 0.
  const char16_t code[] = {formats::text::AsciiUpper(s[0]), formats::text::AsciiUpper(s[1]), 0};
  return std::find(pdf::StateCodeTable.begin() + 1, pdf::StateCodeTable.end(),
                   std::u16string_view(code, 2)) != pdf::StateCodeTable.end();
}
bool FitsZip(std::u16string_view text) {
  const std::u16string_view s = formats::text::WithoutEndWhiteSpace(text);
  // A plain nine-digit number passes here, in FitsEin and in IsSsnShaped alike, so one fitting
  // value proves little and the callers count several.
  if (s.size() == 10 && s[5] == u'-') return AllDigits(s.substr(0, 5)) && AllDigits(s.substr(6));
  return (s.size() == 5 || s.size() == 9) && AllDigits(s);
}

struct Anchor {
  int field;
  bool (*fits)(std::u16string_view);
};
constexpr Anchor Anchors[] = {{field::employeeSsn, IsSsnShaped},   {field::employerEin, FitsEin},
                              {field::employerState, FitsState},   {field::employerZip, FitsZip},
                              {field::employeeState, FitsState},   {field::employeeZip, FitsZip}};

int Fitting(const W2Record& row, int shift) {
  int fitting = 0;
  for (const Anchor& a : Anchors) {
    const int at = a.field + shift;
    // A shift can push an anchor off the record: the SSN, at index 1, lands at -2 for shift -3.
    // Such an anchor counts as not fitting.
    if (at >= 0 && at < W2FieldCount && a.fits(row[at])) ++fitting;
  }
  return fitting;
}

}  // namespace

int ShapedValuesPerRecord() { return static_cast<int>(std::size(Anchors)); }

bool LooksLikeData(const W2Record& row) {
  // A heading is no SSN, EIN, state code or ZIP code: most anchors fitting their shape, at
  // their places or shifted, make a row of data.
  for (int shift = -LargestValueShift; shift <= LargestValueShift; ++shift) {
    // Two thirds in whole numbers: four of six anchors pass (12 >= 12), three do not (9 < 12).
    if (Fitting(row, shift) * 3 >= ShapedValuesPerRecord() * 2) return true;
  }
  return false;
}

void AddShiftScores(const W2Record& record, ShiftScores& scores) {
  for (int shift = -LargestValueShift; shift <= LargestValueShift; ++shift) {
    scores[static_cast<size_t>(shift + LargestValueShift)] += Fitting(record, shift);
  }
}

int ClearShift(const ShiftScores& scores, int records) {
  const int possible = records * ShapedValuesPerRecord();
  const int inPlace = scores[LargestValueShift];
  int best = 0, bestScore = inPlace;
  for (int shift = -LargestValueShift; shift <= LargestValueShift; ++shift) {
    const int s = scores[static_cast<size_t>(shift + LargestValueShift)];
    // Only a strictly better score replaces the best, so a tie with shift 0 leaves the columns in
    // place.
    if (shift != 0 && s > bestScore) best = shift, bestScore = s;
  }
  // For 20 records 120 fits are possible: the best shift needs at least 80, and the unshifted
  // columns may have at most 40.
  const bool clear = records > 0 && best != 0 && bestScore * 3 >= possible * 2 && inPlace * 3 <= possible;
  return clear ? best : 0;
}

Problem ShiftProblem(int shift, std::u16string_view firstColumnA) {
  static constexpr const char* Words[] = {"", "one column", "two columns", "three columns"};
  const int n = shift > 0 ? shift : -shift;
  Problem p;
  p.severity = Severity::Error;
  p.code = RuleCode::ColumnsShifted;
  p.record = 0;
  p.column = 0;
  const std::u16string a = formats::text::TrimWhiteSpace(firstColumnA);
  // When the columns stand one to the left, column A holds the SSN itself; Shown then masks it by
  // its shape, although column 0 is not the SSN column.
  p.value = Shown(0, a);
  const std::string ssnColumn = ColumnLetters(field::employeeSsn + shift);
  if (shift > 0) {
    p.problem = "the columns are shifted " + std::string(Words[n]) + " right: column A holds '" +
                p.value + "' and the social security numbers stand in column " + ssnColumn + " instead of B";
  } else {
    p.problem = "the columns are shifted " + std::string(Words[n]) + " left: the social security "
                "numbers stand in column " + ssnColumn + " instead of B";
  }
  p.expected = "column A the Void mark, column B the SSN, column C the EIN, and so on as in "
               "the column reference (w2forms template writes a workbook laid out so)";
  return p;
}

}  // namespace w2forms::rules
