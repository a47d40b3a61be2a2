// RowSheet: one row of a sheet as a Sheet, for reading a sheet row by row without holding it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "import/import_columns.h"
#include "import/spreadsheet.h"
#include "record/w2_record.h"

namespace w2forms::import {

// Answers for the cells of one row in the columns an import reads (A to BI) and a few more,
// where the heading check finds the headings of a row 1 whose columns were moved right;
// every other cell is empty. A later Set at the same column replaces the earlier value, as a
// later cell at the same position does in a whole sheet.
class RowSheet final : public Sheet {
 public:
  static constexpr int Columns = 64;
  static_assert(Columns >= ImportColumnCount);

  RowSheet() = default;
  // The cells' values view the sheet's own buffers, which a copy would not carry along.
  RowSheet(const RowSheet&) = delete;
  RowSheet& operator=(const RowSheet&) = delete;

  // Empties the sheet and makes `row` the row it holds.
  void Reset(int row);
  int row() const { return row_; }

  void SetNumber(int col, double value);
  // The text is taken, and the string left in its place is the one this column had.
  void SetText(int col, std::u16string& text);
  // Copied: the text is valid only during the reader's call.
  void SetSharedText(int col, std::u16string_view text);
  void SetBoolean(int col, bool value);
  void SetNoValue(int col, bool formula = false);  // formula: one without its result

  const char16_t* name() const override { return nullptr; }
  CellKind cellType(int row, int col) const override;
  const char16_t* readStr(int row, int col) const override;
  double readNum(int row, int col) const override;
  bool readBool(int row, int col) const override;
  int lastRow() const override { return row_ + 1; }
  CellValue cell(int row, int col) const override;
  void cells(int row, std::span<CellValue> out) const override;

 private:
  struct Cell {
    // What cell() answers, kept ready: the import asks for every cell of every row. Empty
    // while the column holds no cell.
    CellValue value;
    // A Text's characters up to its first NUL, as a C string gives them, which value's text
    // views; the buffer is reused from row to row.
    std::u16string text;
  };
  const Cell* At(int row, int col) const;
  // Marks the column as holding a cell of that kind; nothing past the columns read.
  Cell* Claim(int col, CellKind kind);

  int row_ = -1;
  std::array<Cell, Columns> cells_;
  uint64_t set_ = 0;  // bit c: column c holds a cell
  static_assert(Columns <= 64);
};

}  // namespace w2forms::import
