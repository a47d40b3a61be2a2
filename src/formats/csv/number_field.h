// Which fields of a text file are numbers: those a spreadsheet program reads as a plain
// decimal, so that an identifier or a ZIP code written with leading zeros stays text.
#pragma once

#include <optional>
#include <string_view>

namespace w2forms::formats::csv {

// The value of a field that is an optional "-", a whole part without a leading zero (or
// the single digit 0) and an optional "." with at least one digit after it: "12", "-3.25",
// "0.5". Everything else is text: "007", "02134", "1,234", "$12", "1e5", ".5", " 12", "".
std::optional<double> PlainDecimal(std::u16string_view field);

}  // namespace w2forms::formats::csv
