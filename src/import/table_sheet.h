// TableSheet: a Sheet answered from a CellTable, as both workbook readers fill it.
#pragma once

#include <string>

#include "import/spreadsheet.h"
#include "formats/sheet/cell_table.h"

namespace w2forms::import {

class TableSheet final : public Sheet {
 public:
  TableSheet(std::u16string name, formats::CellTable cells)
      : name_(std::move(name)), cells_(std::move(cells)) {}
  virtual ~TableSheet() = default;

  const char16_t* name() const override { return name_.c_str(); }
  CellKind cellType(int row, int col) const override;
  const char16_t* readStr(int row, int col) const override;
  double readNum(int row, int col) const override;
  bool readBool(int row, int col) const override;
  int lastRow() const override;
  CellValue cell(int row, int col) const override;

 private:
  const formats::StoredCell* At(int row, int col) const;

  std::u16string name_;
  formats::CellTable cells_;
  // Readers ask for a cell's type and then for its value: the second lookup of the same
  // position is answered from here. Sheets are used by one call on one thread.
  mutable int lastRow_ = -1, lastCol_ = -1;
  mutable const formats::StoredCell* lastCell_ = nullptr;
};

}  // namespace w2forms::import
