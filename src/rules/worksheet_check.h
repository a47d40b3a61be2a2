// The form's rules over a whole worksheet, read once, row by row: the heading row aligned
// with the reference, every record's own rules, and the shapes of the values across records.
// Memory stays flat in the rows: only the problems of the first few records wait, until the
// shapes of their values show whether the columns stand in their places.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/result.h"
#include "import/import_error.h"
#include "import/packed_file_export.h"
#include "import/workbook.h"
#include "rules/problem.h"
#include "rules/record_rules.h"
#include "rules/value_shapes.h"

namespace w2forms::rules {

struct CheckSummary {
  int records = 0;
  int blankRows = 0;
  Tally tally;
};

// A sink that may be asked to start again, when a worksheet must be read a second time.
class RestartableSink : public ProblemSink {
 public:
  // Every problem added so far is to be forgotten: the rows come again from the first.
  virtual void Restart() = 0;

 protected:
  ~RestartableSink() = default;
};

// Takes a worksheet's rows in increasing order (the heading row first, when it holds a cell)
// and gives the problems to the sink as it finds them. As a RowObserver it rides along an
// import; it never stops the reading and commits whatever it found.
class WorksheetChecker final : public import::RowObserver {
 public:
  // recordRows, when given, receives the worksheet row (as a spreadsheet numbers it) of every
  // record, in order.
  explicit WorksheetChecker(RestartableSink& sink, std::vector<int>* recordRows = nullptr)
      : sink_(sink), recordRows_(recordRows) {}

  bool Row(const import::Sheet& sheet, int row) override;
  bool RecordRow(const import::Sheet& sheet, int row, const W2Record& record, bool whole) override;
  void Restart() override;
  bool Commit() override { return true; }

  // After the last row: the verdicts that wait for the end, and the counts.
  CheckSummary Finish();

 private:
  void Headings(const import::Sheet* sheet);
  void Emit(const Problem& problem, int row);
  void DecideShift();
  // A row that is not blank, read as `record`.
  void Record(const import::Sheet& sheet, int row, const W2Record& record, bool whole);

  RestartableSink& sink_;
  std::vector<int>* recordRows_;
  RecordRules rules_;
  CheckSummary summary_;
  bool headingsSeen_ = false;
  bool misplaced_ = false;   // the heading row says the columns stand elsewhere
  bool shiftDecided_ = false;
  bool shifted_ = false;
  int next_ = 1;             // the row after the last one seen
  ShiftScores scores_{};
  int firstRecordRow_ = 0;
  std::u16string firstColumnA_;
  W2Record record_;
  RowCells cells_;                                   // each record's, valid during its check
  std::vector<Problem> problems_;                    // one record's, reused
  std::vector<std::pair<Problem, int>> waiting_;     // until the shift is decided
};

// The worksheet at sheetIndex checked through the checker: streamed, or read whole when its
// rows are stored out of order (the sink then starts again). The import's errors for a
// missing or damaged sheet, and NoDataRows for a sheet without a record.
formats::Result<CheckSummary, import::ImportError> CheckWorksheet(import::Workbook& book, int sheetIndex,
                                                                  RestartableSink& sink,
                                                                  std::vector<int>* recordRows = nullptr);

}  // namespace w2forms::rules
