// The sink that keeps a worksheet's cells in a table.
#include "formats/sheet/cell_sink.h"

#include <limits>

namespace w2forms::formats {
namespace {

constexpr uint32_t Unmapped = std::numeric_limits<uint32_t>::max();

}  // namespace

CellTableSink::CellTableSink(uint32_t sharedStringCount)
    : sharedToPool_(sharedStringCount, Unmapped) {}

bool CellTableSink::Number(uint32_t row, uint16_t column, double value) {
  cells.AddNumber(row, column, value);
  return true;
}

bool CellTableSink::Text(uint32_t row, uint16_t column, std::u16string& text) {
  cells.AddText(row, column, cells.AddString(std::move(text)));
  return true;
}

bool CellTableSink::SharedText(uint32_t row, uint16_t column, uint32_t index,
                               std::u16string_view text) {
  if (index >= sharedToPool_.size()) sharedToPool_.resize(size_t{index} + 1, Unmapped);
  uint32_t& pooled = sharedToPool_[index];
  if (pooled == Unmapped) pooled = cells.AddString(std::u16string(text));
  cells.AddText(row, column, pooled);
  return true;
}

bool CellTableSink::Boolean(uint32_t row, uint16_t column, bool value) {
  cells.AddBoolean(row, column, value);
  return true;
}

bool CellTableSink::NoValue(uint32_t row, uint16_t column) {
  cells.AddNoValue(row, column);
  return true;
}

bool CellTableSink::FormulaWithoutValue(uint32_t row, uint16_t column) {
  cells.AddNoValue(row, column, /*formula=*/true);
  return true;
}

}  // namespace w2forms::formats
