// The field delimiter of a text file, found from its heading row as spreadsheet programs
// find it: a comma, a semicolon (European programs write it where the comma is the decimal
// sign) or a tab.
#pragma once

#include <string_view>

namespace w2forms::formats::csv {

// The delimiter that occurs most often outside quotes in the first record of text (up to
// its first line break outside quotes, or the end of text); on a tie, or when none occurs,
// the comma before the semicolon before the tab.
char16_t FindDelimiter(std::u16string_view text);

}  // namespace w2forms::formats::csv
