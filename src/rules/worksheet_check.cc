// The worksheet check, row by row.
#include "rules/worksheet_check.h"

#include "import/cell_readers.h"
#include "import/row_sheet.h"
#include "import/row_to_record.h"
#include "rules/heading_alignment.h"
#include "rules/reference_columns.h"
#include "rules/shown_value.h"

namespace w2forms::rules {
namespace {

// The shapes of the values of this many records decide whether the columns stand in their
// places: enough to outvote a few odd rows, few enough that their problems wait in memory.
constexpr int ShiftSampleRecords = 20;

// The heading check reads row 1 this far, to find headings moved right past column BH.
constexpr int HeadingColumns = import::RowSheet::Columns;

std::string CountedColumns(int n) {
  static constexpr const char* Words[] = {"", "one", "two", "three"};
  return (n < 4 ? std::string(Words[n]) : std::to_string(n)) + (n == 1 ? " column" : " columns");
}

}  // namespace

void WorksheetChecker::Restart() {
  sink_.Restart();
  if (recordRows_) recordRows_->clear();
  summary_ = {};
  headingsSeen_ = misplaced_ = shiftDecided_ = shifted_ = false;
  next_ = 1;
  scores_ = {};
  firstRecordRow_ = 0;
  waiting_.clear();
}

void WorksheetChecker::Emit(const Problem& problem, int row) {
  summary_.tally.Count(problem);
  sink_.Add(problem, row);
}

void WorksheetChecker::Headings(const import::Sheet* sheet) {
  headingsSeen_ = true;
  std::vector<std::u16string> headings(static_cast<size_t>(HeadingColumns));
  W2Record firstRow;
  if (sheet) {
    for (int c = 0; c < HeadingColumns; ++c) import::CellAsGeneral(sheet->cell(0, c), headings[static_cast<size_t>(c)]);
    import::RowToW2Record(*sheet, 0, firstRow);
  }
  const HeadingVerdict verdict = CheckHeadings(headings, firstRow);
  misplaced_ = verdict.misplaced;
  for (const Problem& p : verdict.problems) Emit(p, 1);
}

void WorksheetChecker::DecideShift() {
  shiftDecided_ = true;
  const int possible = summary_.records * ShapedValuesPerRecord();
  const int inPlace = scores_[LargestValueShift];
  int best = 0, bestScore = inPlace;
  for (int shift = -LargestValueShift; shift <= LargestValueShift; ++shift) {
    const int s = scores_[static_cast<size_t>(shift + LargestValueShift)];
    if (shift != 0 && s > bestScore) best = shift, bestScore = s;
  }
  // Only a clear picture counts: most values fit when shifted, few where they stand.
  shifted_ = best != 0 && bestScore * 3 >= possible * 2 && inPlace * 3 <= possible;
  if (!shifted_) {
    for (const auto& [p, row] : waiting_) Emit(p, row);
    waiting_.clear();
    return;
  }
  waiting_.clear();
  const int n = best > 0 ? best : -best;
  Problem p;
  p.severity = Severity::Error;
  p.code = RuleCode::ColumnsShifted;
  p.record = 0;
  p.column = 0;
  const std::string ssnColumn = ColumnLetters(field::employeeSsn + best);
  p.problem = "the columns are shifted " + CountedColumns(n) + (best > 0 ? " right" : " left") +
              ": the social security numbers stand in column " + ssnColumn + " instead of B, and "
              "every value of every row one box off";
  p.expected = "column A the Void mark, column B the SSN, column C the EIN, and so on as in "
               "the column reference (w2forms template writes a workbook laid out so)";
  Emit(p, firstRecordRow_);
}

bool WorksheetChecker::Row(const import::Sheet& sheet, int row) {
  if (row == 0) {
    Headings(&sheet);
    return true;
  }
  if (!headingsSeen_) Headings(nullptr);
  summary_.blankRows += row - next_;
  next_ = row + 1;
  if (import::IsBlankRow(sheet, row)) {
    ++summary_.blankRows;
    return true;
  }
  const int index = summary_.records++;
  if (recordRows_) recordRows_->push_back(row + 1);
  if (index == 0) firstRecordRow_ = row + 1;
  if (misplaced_) return true;  // the heading row's problem says it all
  import::RowToW2Record(sheet, row, record_);
  RowCells cells;
  for (int c = 0; c < W2FieldCount; ++c) cells[static_cast<size_t>(c)] = sheet.cell(row, c);
  if (!shiftDecided_) AddShiftScores(record_, scores_);
  problems_.clear();
  if (!shifted_) rules_.Check(index, record_, &cells, problems_);
  for (const Problem& p : problems_) {
    if (shiftDecided_) Emit(p, row + 1);
    else waiting_.emplace_back(p, row + 1);
  }
  if (!shiftDecided_ && summary_.records == ShiftSampleRecords) DecideShift();
  return true;
}

CheckSummary WorksheetChecker::Finish() {
  if (!headingsSeen_) Headings(nullptr);
  if (!misplaced_ && !shiftDecided_ && summary_.records > 0) DecideShift();
  return summary_;
}

formats::Result<CheckSummary, import::ImportError> CheckWorksheet(import::Workbook& book, int sheetIndex,
                                                                  RestartableSink& sink,
                                                                  std::vector<int>* recordRows) {
  WorksheetChecker checker(sink, recordRows);
  const auto streamed = book.streamSheet(sheetIndex, checker);
  if (!streamed) return formats::Fail(streamed.error());
  if (streamed.value() != import::StreamOutcome::Read) {
    const auto sheet = book.sheet(sheetIndex);
    if (!sheet) return formats::Fail(sheet.error());
    checker.Restart();
    const import::Sheet& whole = *sheet.value();
    for (int row = 0; row < whole.lastRow(); ++row) checker.Row(whole, row);
  }
  const CheckSummary summary = checker.Finish();
  if (summary.records == 0) return formats::Fail(import::ImportError{import::ImportErrorCode::NoDataRows});
  return summary;
}

}  // namespace w2forms::rules
