// RowSheet storage and lookups.
#include "import/row_sheet.h"

#include <algorithm>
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

// Whether every character is U+0020 to U+007E, in one pass the compiler vectorises: most
// cells of a payroll sheet are, and then hold no NUL to cut at either.
bool IsPrintableAscii(std::u16string_view text) {
  char16_t outside = 0;
  for (const char16_t c : text) outside |= static_cast<char16_t>(static_cast<char16_t>(c - 0x20) > 0x5E);
  return outside == 0;
}

}  // namespace

void RowSheet::Reset(int row) {
  for (uint64_t set = set_; set != 0; set &= set - 1) {  // the columns set, lowest first
    cells_[static_cast<size_t>(std::countr_zero(set))].value = CellValue{};
  }
  set_ = 0;
  row_ = row;
}

RowSheet::Cell* RowSheet::Claim(int col, CellKind kind) {
  if (col >= Columns) return nullptr;
  set_ |= uint64_t{1} << col;
  Cell& c = cells_[static_cast<size_t>(col)];
  c.value = CellValue{};
  c.value.kind = kind;
  return &c;
}

void RowSheet::SetNumber(int col, double value) {
  if (Cell* c = Claim(col, CellKind::Number)) c->value.number = value;
}

void RowSheet::SetText(int col, std::u16string& text) {
  if (Cell* c = Claim(col, CellKind::Text)) {
    c->text.swap(text);
    c->value.printableAscii = IsPrintableAscii(c->text);
    if (!c->value.printableAscii) c->text.resize(UpToNul(c->text).size());
    c->value.text = c->text;
  }
}

void RowSheet::SetSharedText(int col, std::u16string_view text) {
  // A reader may hand over a shared string decoded into its own scratch buffer, valid only
  // during the call: the row keeps a copy, in a buffer reused from row to row.
  if (Cell* c = Claim(col, CellKind::Text)) {
    c->value.printableAscii = IsPrintableAscii(text);
    c->text.assign(c->value.printableAscii ? text : UpToNul(text));
    c->value.text = c->text;
  }
}

void RowSheet::SetBoolean(int col, bool value) {
  if (Cell* c = Claim(col, CellKind::Boolean)) c->value.boolean = value;
}

void RowSheet::SetNoValue(int col, bool formula) {
  if (Cell* c = Claim(col, CellKind::NoValue)) c->value.formulaWithoutValue = formula;
}

const RowSheet::Cell* RowSheet::At(int row, int col) const {
  if (row != row_ || col < 0 || col >= Columns) return nullptr;
  const Cell& c = cells_[static_cast<size_t>(col)];
  return c.value.kind == CellKind::Empty ? nullptr : &c;
}

CellKind RowSheet::cellType(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? c->value.kind : CellKind::Empty;
}

const char16_t* RowSheet::readStr(int row, int col) const {
  const Cell* c = At(row, col);
  if (!c || c->value.kind != CellKind::Text) return nullptr;
  return c->text.c_str();
}

double RowSheet::readNum(int row, int col) const {
  const Cell* c = At(row, col);
  return c && c->value.kind == CellKind::Number ? c->value.number : 0.0;
}

bool RowSheet::readBool(int row, int col) const {
  const Cell* c = At(row, col);
  return c && c->value.kind == CellKind::Boolean && c->value.boolean;
}

CellValue RowSheet::cell(int row, int col) const {
  const Cell* c = At(row, col);
  return c ? c->value : CellValue{};
}

void RowSheet::cells(int row, std::span<CellValue> out) const {
  // A column not set holds an empty value already.
  const size_t held = row == row_ ? std::min(out.size(), cells_.size()) : 0;
  for (size_t col = 0; col < held; ++col) out[col] = cells_[col].value;
  for (size_t col = held; col < out.size(); ++col) out[col] = CellValue{};
}

}  // namespace w2forms::import
