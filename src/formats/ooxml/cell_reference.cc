// Parsing cell references: letters are a bijective base-26 column number.
#include "formats/ooxml/cell_reference.h"

namespace w2forms::formats::ooxml {

// Seven digits reach the last row; an eighth is off the grid however it goes on.
std::optional<uint32_t> ParseRowNumber(const char* text) {
  uint32_t number = 0;
  size_t n = 0;
  for (; n < 8; ++n) {
    const unsigned digit = static_cast<unsigned char>(text[n]) - unsigned{'0'};
    if (digit > 9) break;
    number = number * 10 + digit;
  }
  if (n == 0 || n == 8 || text[n] != '\0' || number < 1 || number > kMaxSheetRows)
    return std::nullopt;
  return number - 1;
}

std::optional<CellReference> ParseCellReference(const char* text) {
  // Every cell of a sheet carries one, so the letters are told by arithmetic: setting the
  // case bit maps "A" to "Z" and "a" to "z" onto one range and nothing else into it.
  uint32_t column = 0;
  size_t i = 0;
  for (; i < 4; ++i) {
    const unsigned letter = (static_cast<unsigned char>(text[i]) | 0x20u) - unsigned{'a'};
    if (letter >= 26) break;
    column = column * 26 + letter + 1;
  }
  // Three letters reach XFD; a fourth is always off the grid.
  if (i == 0 || i == 4 || column > kMaxSheetColumns) return std::nullopt;
  const auto row = ParseRowNumber(text + i);
  if (!row) return std::nullopt;
  return CellReference{*row, static_cast<uint16_t>(column - 1)};
}

}  // namespace w2forms::formats::ooxml
