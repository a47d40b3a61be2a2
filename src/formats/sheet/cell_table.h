// CellTable: the cells of one worksheet, stored compactly, as a workbook reader found them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w2forms::formats {

// What a cell holds. NoValue: a cell that exists but holds nothing usable; Empty: no cell at
// all, the answer for a position the table does not hold (never stored).
enum class CellKind : uint8_t { Number, Text, Boolean, NoValue, Empty };

// 16 bytes a cell. Text lives once in the table's string pool (a workbook's shared strings
// are added there once and referred to by every cell that uses them).
struct StoredCell {
  uint32_t row;
  uint16_t column;
  CellKind kind;
  union {
    double number;
    uint32_t text;  // index into the string pool
    bool boolean;  // for a NoValue: true when the cell is a formula without its result
  };
};

class CellTable {
 public:
  // Pool strings are appended in order; the index of the first is 0.
  uint32_t AddString(std::u16string text);

  void AddNumber(uint32_t row, uint16_t column, double value);
  void AddText(uint32_t row, uint16_t column, uint32_t stringIndex);  // index must exist
  void AddBoolean(uint32_t row, uint16_t column, bool value);
  // A cell that exists but holds nothing usable (blank with a format, an error value, or
  // with `formula` a formula without a cached result): it counts for the row extent only.
  void AddNoValue(uint32_t row, uint16_t column, bool formula = false);

  // Orders the cells for lookup; a later cell at the same position replaces an earlier one.
  // Call once after the last Add.
  void Finish();

  // The cell at (row, column), or null. Only after Finish.
  const StoredCell* Find(uint32_t row, uint32_t column) const;
  const std::u16string& String(uint32_t index) const { return strings_[index]; }

  // One past the last row that holds a cell; 0 for an empty sheet.
  uint32_t rowExtent() const { return rowExtent_; }
  size_t cellCount() const { return cells_.size(); }

 private:
  void Add(StoredCell cell);

  std::vector<StoredCell> cells_;
  // After Finish: the cells of row r are cells_[rowStart_[r]] up to cells_[rowStart_[r + 1]],
  // so a lookup searches one row's few cells instead of the whole sheet.
  std::vector<uint32_t> rowStart_;
  std::vector<std::u16string> strings_;
  uint32_t rowExtent_ = 0;
  bool sorted_ = true;
};

}  // namespace w2forms::formats
