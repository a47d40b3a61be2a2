// RowRuns: a sink in front of another that stops at the first cell of a row whose cells
// came to an end before, with cells of other rows since: one row stored in two places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/sheet/cell_sink.h"

namespace w2forms::formats {

// A worksheet holds each row's cells together; a row met again after another would merge
// two employees cell by cell (one's SSN, the other's wages), whichever way it was read.
class RowRuns final : public CellSink {
 public:
  explicit RowRuns(CellSink& next) : next_(next) {}

  // The row (from 0) met a second time, once the reading has stopped at it.
  const std::optional<uint32_t>& rowTwice() const { return rowTwice_; }

  bool Number(uint32_t row, uint16_t column, double value) override {
    return Enter(row) && next_.Number(row, column, value);
  }
  bool Text(uint32_t row, uint16_t column, std::u16string& text) override {
    return Enter(row) && next_.Text(row, column, text);
  }
  bool SharedText(uint32_t row, uint16_t column, uint32_t index, std::u16string_view text) override {
    return Enter(row) && next_.SharedText(row, column, index, text);
  }
  bool Boolean(uint32_t row, uint16_t column, bool value) override {
    return Enter(row) && next_.Boolean(row, column, value);
  }
  bool NoValue(uint32_t row, uint16_t column) override { return Enter(row) && next_.NoValue(row, column); }
  bool FormulaWithoutValue(uint32_t row, uint16_t column) override {
    return Enter(row) && next_.FormulaWithoutValue(row, column);
  }

 private:
  bool Enter(uint32_t row) {
    if (started_ && row == current_) return true;
    if (started_) {
      if (ended_.size() <= current_) ended_.resize(size_t{current_} + 1);
      ended_[current_] = true;
    }
    if (row < ended_.size() && ended_[row]) {
      rowTwice_ = row;
      return false;
    }
    current_ = row;
    started_ = true;
    return true;
  }

  CellSink& next_;
  std::vector<bool> ended_;  // by row, grown to the highest row ended
  uint32_t current_ = 0;
  bool started_ = false;
  std::optional<uint32_t> rowTwice_;
};

}  // namespace w2forms::formats
