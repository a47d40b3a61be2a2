// CellSink: where a workbook reader hands a worksheet's cells one by one as it reads them,
// and CellTableSink, the sink that keeps them all in a CellTable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/sheet/cell_table.h"

namespace w2forms::formats {

// Receives cells in the order the worksheet stores them; rows and columns are 0-based. A
// later cell at the same position replaces an earlier one. A sink that returns false ends
// the reading at once; the reading then fails, and the sink knows why.
class CellSink {
 public:
  virtual bool Number(uint32_t row, uint16_t column, double value) = 0;
  // A cell's own text; the sink may take it.
  virtual bool Text(uint32_t row, uint16_t column, std::u16string& text) = 0;
  // Shared string `index` of the workbook, whose text is `text` (valid during the call only:
  // a reader may decode it afresh for each cell).
  virtual bool SharedText(uint32_t row, uint16_t column, uint32_t index,
                          std::u16string_view text) = 0;
  virtual bool Boolean(uint32_t row, uint16_t column, bool value) = 0;
  // A cell that holds nothing usable (a formatted blank, an error value): it counts for the
  // row extent only.
  virtual bool NoValue(uint32_t row, uint16_t column) = 0;
  // A formula whose result the workbook does not hold (a writer that never calculated it):
  // no value either, but one a check can name, since the clerk sees a value in that cell.
  virtual bool FormulaWithoutValue(uint32_t row, uint16_t column) = 0;

 protected:
  ~CellSink() = default;
};

// Keeps every cell in a table, each shared string added to the table's pool once, on
// first use. Finish the table once the reading is done. The map from shared string to pool
// grows with the largest index handed over, which the reader has bounded by its strings.
class CellTableSink final : public CellSink {
 public:
  CellTableSink() = default;
  explicit CellTableSink(uint32_t sharedStringCount);

  CellTable cells;

  bool Number(uint32_t row, uint16_t column, double value) override;
  bool Text(uint32_t row, uint16_t column, std::u16string& text) override;
  bool SharedText(uint32_t row, uint16_t column, uint32_t index,
                  std::u16string_view text) override;
  bool Boolean(uint32_t row, uint16_t column, bool value) override;
  bool NoValue(uint32_t row, uint16_t column) override;
  bool FormulaWithoutValue(uint32_t row, uint16_t column) override;

 private:
  std::vector<uint32_t> sharedToPool_;  // shared string index to pool index, once used
};

}  // namespace w2forms::formats
