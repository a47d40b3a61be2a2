#include "formats/ooxml/cell_reference.h"

#include <gtest/gtest.h>

namespace w2forms::formats::ooxml {
namespace {

TEST(CellReference, LettersAndRowToZeroBasedPosition) {
  const struct {
    const char* text;
    uint32_t row;
    uint16_t column;
  } cases[] = {
      {"A1", 0, 0},           {"Z9", 8, 25},          {"AA10", 9, 26},
      {"AB12", 11, 27},       {"AZ1", 0, 51},         {"BA1", 0, 52},
      {"BH2", 1, 59},         {"ZZ1", 0, 701},        {"AAA1", 0, 702},
      {"XFD1048576", 1048575, 16383},                 {"ab12", 11, 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ref = ParseCellReference(c.text);
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(ref->row, c.row);
    EXPECT_EQ(ref->column, c.column);
  }
}

TEST(CellReference, RefusesWhatIsNotOneCellOnTheGrid) {
  for (const char* text : {"", "A", "1", "A0", "A01x", "XFE1", "AAAA1", "A1048577", "$A$1",
                           "A1:B2", "A-1", "A 1", "A99999999999",
                           // the characters beside the letters in ASCII, either case
                           "@1", "[1", "`1", "{1", "A@1", "A[1", "a`1", "a{1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseCellReference(text).has_value());
  }
}

TEST(CellReference, RowNumbers) {
  EXPECT_EQ(ParseRowNumber("1"), 0u);
  EXPECT_EQ(ParseRowNumber("1048576"), 1048575u);
  for (const char* text : {"", "0", "1048577", "-1", "+1", "1.0", " 1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseRowNumber(text).has_value());
  }
}

}  // namespace
}  // namespace w2forms::formats::ooxml
