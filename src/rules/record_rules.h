// The rules of one W-2 record: every value that would print wrongly, print nothing, or print
// what the form does not allow, with what the form expects instead. A value's fit in its
// box is decided by the copy's own fitting (pdf/fit_check.h).
#pragma once

#include <array>
#include <vector>

#include "import/spreadsheet.h"
#include "pdf/copy_overlay.h"
#include "pdf/fit_check.h"
#include "record/w2_record.h"
#include "rules/problem.h"

namespace w2forms::rules {

// The cells a worksheet row's record was read from, for the rules that need to know what a
// cell held before its reader made it text (a text SSN the import padded, a number printed
// with decimals). Valid during the row's check only.
using RowCells = std::array<import::CellValue, W2FieldCount>;

class RecordRules {
 public:
  // Appends the record's problems to out in column order. record: its 0-based index.
  // cells: the worksheet cells it was read from, or null for a packed record. texts: false
  // when the problems' value and sentences are not wanted, which are then left empty.
  void Check(int record, const W2Record& fields, const RowCells* cells, std::vector<Problem>& out,
             bool texts = true);

 private:
  pdf::FitCheck fit_;
  pdf::CopyTextList texts_;  // each record's, their buffers reused
};

}  // namespace w2forms::rules
