// Row 1 of a worksheet aligned with the reference headings: the columns are read by their
// places, so a heading that stands elsewhere than the reference puts it means a column
// inserted, left out or moved, and every value after it in the wrong box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/w2_record.h"
#include "rules/problem.h"

namespace w2forms::rules {

struct HeadingVerdict {
  std::vector<Problem> problems;  // record -1: row 1
  // The columns do not stand where the reference puts them (or cannot be told to): every
  // record's values would print in the wrong boxes, so its own rules say nothing more.
  bool misplaced = false;
};

// headings: row 1's texts as the general reader gives them, from column A on, as many as the
// sheet was read with (empty ones included); firstRow: row 1 read as a row of data.
HeadingVerdict CheckHeadings(const std::vector<std::u16string>& headings, const W2Record& firstRow);

// A heading the way it is compared: ASCII letters lower-cased, white space, ASCII
// punctuation and symbols left out, every other character kept.
std::u16string HeadingKey(std::u16string_view heading);

}  // namespace w2forms::rules
