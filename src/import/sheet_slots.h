// SheetSlots: the sheets of a loaded book, each read on its first request and kept until
// the book is released. Shared by the .xls and .xlsx books.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "import/table_sheet.h"

namespace w2forms::import {

class SheetSlots {
 public:
  void Reset(size_t count) {
    slots_.clear();
    slots_.resize(count);
  }
  int count() const { return slots_.size() > INT_MAX ? INT_MAX : static_cast<int>(slots_.size()); }

  // The sheet at index, made by read(index) the first time: read returns the sheet or null
  // after recording why it failed. Null for an index out of range. May throw what read throws.
  template <class Read>
  Sheet* Get(int index, Read&& read) {
    if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return nullptr;
    std::unique_ptr<TableSheet>& slot = slots_[static_cast<size_t>(index)];
    if (!slot) slot = read(static_cast<size_t>(index));
    return slot.get();
  }

 private:
  std::vector<std::unique_ptr<TableSheet>> slots_;
};

}  // namespace w2forms::import
