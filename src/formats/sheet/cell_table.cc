// CellTable storage and lookup.
#include "formats/sheet/cell_table.h"

#include <algorithm>

namespace w2forms::formats {
namespace {

bool Before(const StoredCell& a, const StoredCell& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

uint32_t CellTable::AddString(std::u16string text) {
  strings_.push_back(std::move(text));
  return static_cast<uint32_t>(strings_.size() - 1);
}

void CellTable::Add(StoredCell cell) {
  if (!cells_.empty() && !Before(cells_.back(), cell)) sorted_ = false;
  cells_.push_back(cell);
  rowExtent_ = std::max(rowExtent_, cell.row + 1);
}

void CellTable::AddNumber(uint32_t row, uint16_t column, double value) {
  StoredCell c{row, column, CellKind::Number, {}};
  c.number = value;
  Add(c);
}

void CellTable::AddText(uint32_t row, uint16_t column, uint32_t stringIndex) {
  StoredCell c{row, column, CellKind::Text, {}};
  c.text = stringIndex;
  Add(c);
}

void CellTable::AddBoolean(uint32_t row, uint16_t column, bool value) {
  StoredCell c{row, column, CellKind::Boolean, {}};
  c.boolean = value;
  Add(c);
}

void CellTable::AddNoValue(uint32_t row, uint16_t column, bool formula) {
  StoredCell c{row, column, CellKind::NoValue, {}};
  c.boolean = formula;
  Add(c);
}

void CellTable::Finish() {
  if (!sorted_) {  // writers almost always store cells in order
    std::stable_sort(cells_.begin(), cells_.end(), Before);
    // Keep the last of each run of equal positions: the cell written last wins.
    size_t out = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
      if (i + 1 < cells_.size() && !Before(cells_[i], cells_[i + 1])) continue;
      cells_[out++] = cells_[i];
    }
    cells_.resize(out);
    sorted_ = true;
  }
  rowStart_.assign(size_t{rowExtent_} + 1, 0);
  for (const StoredCell& c : cells_) ++rowStart_[c.row + 1];
  for (size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
}

const StoredCell* CellTable::Find(uint32_t row, uint32_t column) const {
  // rowStart_ has rowExtent_ + 1 entries after Finish. Comparing with the extent itself adds
  // nothing to the row, which for row 0xFFFFFFFF would wrap where size_t has 32 bits.
  if (column > UINT16_MAX || rowStart_.empty() || row >= rowExtent_) return nullptr;
  const auto first = cells_.begin() + rowStart_[row], last = cells_.begin() + rowStart_[row + 1];
  const StoredCell key{row, static_cast<uint16_t>(column), CellKind::NoValue, {}};
  auto it = std::lower_bound(first, last, key, Before);
  if (it == last || it->column != column) return nullptr;
  return &*it;
}

}  // namespace w2forms::formats
