// RowSheet storage and lookups.
#include "import/row_sheet.h"

#include <bit>

namespace w2forms::import {
namespace {

// Looks at every character before it searches, so that the compiler tests many at a time:
// a text almost never holds a NUL.
std::u16string_view UpToNul(std::u16string_view text) {
  char16_t nul = 0;  // as wide as a character, so that as many fit in a vector
  for (const char16_t c : text) nul |= static_cast<char16_t>(c == 0);
  return nul ? text.substr(0, text.find(u'\0')) : text;
}

}  // namespace

void RowSheet::Reset(int row) {
  for (uint64_t set = set_; set != 0; set &= set - 1) {  // the columns set, lowest first
    cells_[static_cast<size_t>(std::countr_zero(set))].type = CellKind::Empty;
  }
  set_ = 0;
  row_ = row;
}

RowSheet::Cell* RowSheet::Claim(int col, CellKind kind) {
  if (col >= Columns) return nullptr;
  set_ |= uint64_t{1} << col;
  Cell& c = cells_[static_cast<size_t>(col)];
  c.type = kind;
  return &c;
}

void RowSheet::SetNumber(int col, double value) {
  if (Cell* c = Claim(col, CellKind::Number)) c->number = value;
}

void RowSheet::SetText(int col, std::u16string& text) {
  if (Cell* c = Claim(col, CellKind::Text)) {
    c->text.swap(text);
    c->text.resize(UpToNul(c->text).size());
  }
}

void RowSheet::SetSharedText(int col, std::u16string_view text) {
  // A reader may hand over a shared string decoded into its own scratch buffer, valid only
  // during the call: the row keeps a copy, in a buffer reused from row to row.
  if (Cell* c = Claim(col, CellKind::Text)) c->text.assign(UpToNul(text));
}

void RowSheet::SetBoolean(int col, bool value) {
  if (Cell* c = Claim(col, CellKind::Boolean)) c->boolean = value;
}

void RowSheet::SetNoValue(int col, bool formula) {
  if (Cell* c = Claim(col, CellKind::NoValue)) c->boolean = formula;
}

const RowSheet::Cell* RowSheet::At(int row, int col) const {
  if (row != row_ || col < 0 || col >= Columns) return nullptr;
  const Cell& c = cells_[static_cast<size_t>(col)];
  return c.type == CellKind::Empty ? nullptr : &c;
}

CellKind RowSheet::cellType(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? c->type : CellKind::Empty;
}

const char16_t* RowSheet::readStr(int row, int col) const {
  const Cell* c = At(row, col);
  if (!c || c->type != CellKind::Text) return nullptr;
  return c->text.c_str();
}

double RowSheet::readNum(int row, int col) const {
  const Cell* c = At(row, col);
  return c && c->type == CellKind::Number ? c->number : 0.0;
}

bool RowSheet::readBool(int row, int col) const {
  const Cell* c = At(row, col);
  return c && c->type == CellKind::Boolean && c->boolean;
}

CellValue RowSheet::cell(int row, int col) const { return ValueOf(At(row, col)); }

void RowSheet::cells(int row, std::span<CellValue> out) const {
  for (size_t col = 0; col < out.size(); ++col) {
    const bool held = row == row_ && col < cells_.size() && cells_[col].type != CellKind::Empty;
    out[col] = ValueOf(held ? &cells_[col] : nullptr);
  }
}

CellValue RowSheet::ValueOf(const Cell* c) {
  CellValue v;
  if (!c) return v;
  v.kind = c->type;
  if (c->type == CellKind::Number) v.number = c->number;
  if (c->type == CellKind::Boolean) v.boolean = c->boolean;
  if (c->type == CellKind::Text) v.text = c->text;
  v.formulaWithoutValue = c->type == CellKind::NoValue && c->boolean;
  return v;
}

}  // namespace w2forms::import
