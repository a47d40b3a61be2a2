// Numbers and durations read by std::from_chars, which no locale changes.
#include "formats/ods/odf_values.h"

#include <charconv>
#include <cmath>

namespace w2forms::formats::ods {
namespace {

// The result is a view into the caller's text, and text of nothing but white space comes back
// empty, so both parsers test for empty before they read on.
std::string_view TrimXmlSpace(std::string_view v) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!v.empty() && space(v.front())) v.remove_prefix(1);
  while (!v.empty() && space(v.back())) v.remove_suffix(1);
  return v;
}

// A number at the start of text, advancing it past the number; digits and a fraction only.
std::optional<double> TakeNumber(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.')) ++n;
  if (n == 0) return std::nullopt;
  double value = 0;
  // The scan above lets several points through; from_chars stops at the second, so "1.2.3" ends
  // short of n and is refused, with text left as it was.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + n, value,
                                         std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + n) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

}  // namespace

std::optional<double> ParseOdfNumber(std::string_view text) {
  text = TrimXmlSpace(text);
  // from_chars takes a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which the finite test turns away; the end test refuses
  // trailing text, as in "12x".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> ParseOdfDuration(std::string_view text) {
  text = TrimXmlSpace(text);
  bool negative = false;
  if (!text.empty() && text.front() == '-') negative = true, text.remove_prefix(1);
  if (text.empty() || text.front() != 'P') return std::nullopt;
  text.remove_prefix(1);
  double seconds = 0;
  bool inTime = false, any = false;
  // "PT10H30M00S" adds 36000, 1800 and 0 to 37800 seconds, which is 0.4375 of a day. A second T
  // reaches TakeNumber, which finds no digit and ends the parse.
  while (!text.empty()) {
    if (text.front() == 'T' && !inTime) {
      inTime = true;
      text.remove_prefix(1);
      continue;
    }
    const std::optional<double> number = TakeNumber(text);
    if (!number || text.empty()) return std::nullopt;
    const char unit = text.front();
    text.remove_prefix(1);
    any = true;
    if (!inTime && unit == 'D') seconds += *number * 86400;
    else if (inTime && unit == 'H') seconds += *number * 3600;
    else if (inTime && unit == 'M') seconds += *number * 60;
    else if (inTime && unit == 'S') seconds += *number;
    else return std::nullopt;  // years and months have no fixed length
  }
  // "P" and "PT" name no amount, so they give nothing rather than zero.
  if (!any) return std::nullopt;
  // Whole days are kept: "PT36H00M00S" gives 1.5.
  const double day = seconds / 86400;
  return negative ? -day : day;
}

}  // namespace w2forms::formats::ods
