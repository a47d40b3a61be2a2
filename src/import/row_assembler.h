// RowAssembler: a workbook reader's cells gathered into rows for a RowConsumer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/sheet/cell_sink.h"
#include "import/row_sheet.h"
#include "import/spreadsheet.h"

namespace w2forms::import {

// Gathers the cells of each row into a RowSheet and hands the row over when a cell of a
// later row comes; a cell of an earlier row than the one at hand ends the reading as
// Unordered, and a consumer's refusal as Stopped.
class RowAssembler final : public formats::CellSink {
 public:
  explicit RowAssembler(RowConsumer& consumer) : consumer_(consumer) {}

  // Why the reading stopped early, if it did.
  const std::optional<StreamOutcome>& ended() const { return ended_; }
  // Hands over the last row once the reader has read everything: Read, or Stopped.
  StreamOutcome Finish();

  bool Number(uint32_t row, uint16_t col, double value) override;
  bool Text(uint32_t row, uint16_t col, std::u16string& text) override;
  bool SharedText(uint32_t row, uint16_t col, uint32_t index, std::u16string_view text) override;
  bool Boolean(uint32_t row, uint16_t col, bool value) override;
  bool NoValue(uint32_t row, uint16_t col) override;
  bool FormulaWithoutValue(uint32_t row, uint16_t col) override;

 private:
  bool Enter(uint32_t row);

  RowConsumer& consumer_;
  RowSheet sheet_;
  bool started_ = false;
  std::optional<StreamOutcome> ended_;
};

}  // namespace w2forms::import
