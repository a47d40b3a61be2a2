// The value attributes of an OpenDocument table cell (ODF 1.2 part 1, 19.385 to 19.389):
// office:value as an xsd:double, office:time-value as an xsd:duration.
#pragma once

#include <optional>
#include <string_view>

namespace w2forms::formats::ods {

// The double the text is ("-1234.5", "1E-3"), correctly rounded, without a locale;
// nothing when it is not one finite number.
std::optional<double> ParseOdfNumber(std::string_view text);

// A time of day as a duration ("PT10H30M00S", "PT36H00M00S", "-PT1H"), as the fraction of
// a day a spreadsheet stores it as; nothing when the text is not such a duration.
std::optional<double> ParseOdfDuration(std::string_view text);

}  // namespace w2forms::formats::ods
