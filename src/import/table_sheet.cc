// TableSheet lookups.
#include "import/table_sheet.h"

#include <climits>

namespace w2forms::import {

using formats::StoredCell;

const StoredCell* TableSheet::At(int row, int col) const {
  if (row < 0 || col < 0) return nullptr;
  if (row != lastRow_ || col != lastCol_) {
    lastCell_ = cells_.Find(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    lastRow_ = row;
    lastCol_ = col;
  }
  return lastCell_;
}

CellKind TableSheet::cellType(int row, int col) const {
  const StoredCell* c = At(row, col);
  return c ? c->kind : CellKind::Empty;
}

const char16_t* TableSheet::readStr(int row, int col) const {
  const StoredCell* c = At(row, col);
  return c && c->kind == CellKind::Text ? cells_.String(c->text).c_str() : nullptr;
}

double TableSheet::readNum(int row, int col) const {
  const StoredCell* c = At(row, col);
  return c && c->kind == CellKind::Number ? c->number : 0.0;
}

bool TableSheet::readBool(int row, int col) const {
  const StoredCell* c = At(row, col);
  return c && c->kind == CellKind::Boolean && c->boolean;
}

CellValue TableSheet::cell(int row, int col) const {
  CellValue v;
  const StoredCell* c = At(row, col);
  if (!c) return v;
  v.kind = c->kind;
  switch (c->kind) {
    case CellKind::Number: v.number = c->number; break;
    case CellKind::Boolean: v.boolean = c->boolean; break;
    case CellKind::Text: v.text = cells_.String(c->text).c_str(); break;
    case CellKind::NoValue: v.formulaWithoutValue = c->boolean; break;
    case CellKind::Empty: break;
  }
  return v;
}

int TableSheet::lastRow() const {
  const uint32_t extent = cells_.rowExtent();
  return extent > INT_MAX ? INT_MAX : static_cast<int>(extent);
}

}  // namespace w2forms::import
