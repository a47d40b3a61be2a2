// A CellSink that writes down each cell it is handed as one short line ("B3 n 12.5",
// "A1 t Acme", "C2 b 1", "D4 -", and "E5 f" for a formula without its result), so that a test compares a reader's cells as text.
#pragma once

#include <charconv>
#include <string>
#include <vector>

#include "formats/sheet/cell_sink.h"
#include "support/test_support.h"

namespace w2test {

class RecordingSink final : public w2forms::formats::CellSink {
 public:
  std::vector<std::string> cells;
  // Stops the reading once this many cells came, to show the reader ends at once.
  size_t stopAfter = SIZE_MAX;

  bool Number(uint32_t row, uint16_t column, double value) override {
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return Add(row, column, "n " + std::string(buf, end));
  }
  bool Text(uint32_t row, uint16_t column, std::u16string& text) override {
    return Add(row, column, "t " + Utf8(text));
  }
  bool SharedText(uint32_t row, uint16_t column, uint32_t, std::u16string_view text) override {
    return Add(row, column, "t " + Utf8(std::u16string(text)));
  }
  bool Boolean(uint32_t row, uint16_t column, bool value) override {
    return Add(row, column, value ? "b 1" : "b 0");
  }
  bool NoValue(uint32_t row, uint16_t column) override { return Add(row, column, "-"); }
  bool FormulaWithoutValue(uint32_t row, uint16_t column) override { return Add(row, column, "f"); }

  static std::string Reference(uint32_t row, uint16_t column) {
    std::string letters;
    for (uint32_t c = column + 1u; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
  }

 private:
  bool Add(uint32_t row, uint16_t column, const std::string& what) {
    cells.push_back(Reference(row, column) + " " + what);
    return cells.size() < stopAfter;
  }
};

}  // namespace w2test
