// Cells into rows, in row order.
#include "import/row_assembler.h"

namespace w2forms::import {

// Each cell call passes through Enter, which hands over the finished row when a later one begins;
// the last row has no successor, so Finish delivers it. With cells in rows 0, 0 and 3, row 0 goes
// out when row 3 starts, and rows 1 and 2 are never delivered. Finish belongs only after a reading
// that did not end early, or a refused row would be delivered twice.
StreamOutcome RowAssembler::Finish() {
  if (started_ && !consumer_.Row(sheet_, sheet_.row())) return StreamOutcome::Stopped;
  return StreamOutcome::Read;
}

bool RowAssembler::Enter(uint32_t row) {
  const int r = static_cast<int>(row);  // a sheet has at most 1,048,576 rows
  if (started_ && r == sheet_.row()) return true;
  if (started_ && r < sheet_.row()) {
    ended_ = StreamOutcome::Unordered;
    return false;
  }
  if (started_ && !consumer_.Row(sheet_, sheet_.row())) {
    ended_ = StreamOutcome::Stopped;
    return false;
  }
  // Only after the consumer returns, since this clears the cells it reads.
  sheet_.Reset(r);
  started_ = true;
  return true;
}

bool RowAssembler::Number(uint32_t row, uint16_t col, double value) {
  if (!Enter(row)) return false;
  sheet_.SetNumber(col, value);
  return true;
}

bool RowAssembler::Text(uint32_t row, uint16_t col, std::u16string& text) {
  if (!Enter(row)) return false;
  sheet_.SetText(col, text);
  return true;
}

bool RowAssembler::SharedText(uint32_t row, uint16_t col, uint32_t, std::u16string_view text) {
  if (!Enter(row)) return false;
  sheet_.SetSharedText(col, text);
  return true;
}

bool RowAssembler::Boolean(uint32_t row, uint16_t col, bool value) {
  if (!Enter(row)) return false;
  sheet_.SetBoolean(col, value);
  return true;
}

bool RowAssembler::NoValue(uint32_t row, uint16_t col) {
  if (!Enter(row)) return false;
  sheet_.SetNoValue(col);
  return true;
}

bool RowAssembler::FormulaWithoutValue(uint32_t row, uint16_t col) {
  if (!Enter(row)) return false;
  // The flag alone tells this cell from a plain NoValue.
  sheet_.SetNoValue(col, /*formula=*/true);
  return true;
}

}  // namespace w2forms::import
