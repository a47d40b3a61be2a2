// The worksheet check, row by row.
#include "rules/worksheet_check.h"

#include <cmath>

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

}  // namespace

void WorksheetChecker::Restart() {
  sink_.Restart();
  if (recordRows_) recordRows_->clear();
  summary_ = {};
  headingsSeen_ = misplaced_ = shiftDecided_ = shifted_ = false;
  next_ = 1;
  scores_ = {};
  firstRecordRow_ = 0;
  firstColumnA_.clear();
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
    for (int c = 0; c < HeadingColumns; ++c) {
      // A heading that is a whole number (box 9's "9", which a CSV holds as a number) reads
      // as that number, not with two decimals.
      const import::CellValue cell = sheet->cell(0, c);
      std::u16string& heading = headings[static_cast<size_t>(c)];
      if (cell.kind == import::CellKind::Number && cell.number == std::trunc(cell.number)) {
        import::CellAsWholeNumber(cell, heading);
      } else {
        import::CellAsGeneral(cell, heading);
      }
    }
    // Row 1 is looked at as data only for its shapes; its box 14b codes do not matter.
    static_cast<void>(import::RowToW2Record(*sheet, 0, firstRow));
  }
  const HeadingVerdict verdict = CheckHeadings(headings, firstRow);
  misplaced_ = verdict.misplaced;
  for (const Problem& p : verdict.problems) Emit(p, 1);
}

void WorksheetChecker::DecideShift() {
  shiftDecided_ = true;
  const int shift = ClearShift(scores_, summary_.records);
  shifted_ = shift != 0;
  if (shifted_) {
    waiting_.clear();
    Emit(ShiftProblem(shift, firstColumnA_), firstRecordRow_);
    return;
  }
  for (const auto& [p, row] : waiting_) Emit(p, row);
  waiting_.clear();
}

bool WorksheetChecker::Row(const import::Sheet& sheet, int row) {
  if (row == 0) {
    Headings(&sheet);
    return true;
  }
  if (import::IsBlankRow(sheet, row)) {
    if (!headingsSeen_) Headings(nullptr);
    summary_.blankRows += row - next_ + 1;
    next_ = row + 1;
    return true;
  }
  const bool whole = import::RowToW2Record(sheet, row, record_);
  Record(sheet, row, record_, whole);
  return true;
}

bool WorksheetChecker::RecordRow(const import::Sheet& sheet, int row, const W2Record& record, bool whole) {
  Record(sheet, row, record, whole);
  return true;
}

void WorksheetChecker::Record(const import::Sheet& sheet, int row, const W2Record& record, bool whole) {
  if (!headingsSeen_) Headings(nullptr);
  summary_.blankRows += row - next_;
  next_ = row + 1;
  const int index = summary_.records++;
  if (recordRows_) recordRows_->push_back(row + 1);
  if (misplaced_) return;  // the heading row's problem says it all
  if (index == 0) {
    firstRecordRow_ = row + 1;
    firstColumnA_ = record[field::voidFlag];
  }
  RowCells& cells = cells_;
  sheet.cells(row, cells);
  if (!shiftDecided_) AddShiftScores(record, scores_);
  problems_.clear();
  if (!shifted_) rules_.Check(index, record, &cells, problems_, sink_.WantsTexts());
  if (!whole) {
    // The import refuses such a row, so the rows after it are never written either.
    Problem p;
    p.severity = Severity::Error;
    p.code = RuleCode::Box14bCodes;
    p.record = index;
    p.column = import::Box14bColumn;
    std::u16string codes;
    import::CellAsGeneral(sheet.cell(row, import::Box14bColumn), codes);
    p.value = Shown(import::Box14bColumn, codes);
    p.problem = "column BI holds box 14b codes, but all four box 14 lines (AQ to AT) are taken, "
                "so the import refuses the row";
    p.expected = "one of the box 14 lines empty, or the codes written in place of one of them as "
                 "a 14b line (14b 102)";
    problems_.push_back(std::move(p));
  }
  for (const Problem& p : problems_) {
    if (shiftDecided_) Emit(p, row + 1);
    else waiting_.emplace_back(p, row + 1);
  }
  if (!shiftDecided_ && summary_.records == ShiftSampleRecords) DecideShift();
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
