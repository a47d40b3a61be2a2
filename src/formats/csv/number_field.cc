// The plain decimal test, and the value by std::from_chars, which no locale changes.
#include "formats/csv/number_field.h"

#include <charconv>

#include "formats/text/ascii.h"

namespace w2forms::formats::csv {
namespace {

using text::IsAsciiDigit;

// Longer than any number a payroll column holds, and still exact enough for from_chars.
constexpr size_t MaxNumberChars = 64;

}  // namespace

std::optional<double> PlainDecimal(std::u16string_view field) {
  if (field.empty() || field.size() > MaxNumberChars) return std::nullopt;
  size_t i = field[0] == u'-' ? 1 : 0;
  const size_t wholeStart = i;
  while (i < field.size() && IsAsciiDigit(field[i])) ++i;
  const size_t wholeDigits = i - wholeStart;
  if (wholeDigits == 0) return std::nullopt;
  if (wholeDigits > 1 && field[wholeStart] == u'0') return std::nullopt;  // "007", "02134"
  if (i < field.size()) {
    if (field[i] != u'.') return std::nullopt;
    const size_t fractionStart = ++i;
    while (i < field.size() && IsAsciiDigit(field[i])) ++i;
    if (i == fractionStart || i != field.size()) return std::nullopt;
  }
  char ascii[MaxNumberChars];
  for (size_t k = 0; k < field.size(); ++k) ascii[k] = static_cast<char>(field[k]);
  double value = 0;
  const auto [end, ec] = std::from_chars(ascii, ascii + field.size(), value);
  if (ec != std::errc() || end != ascii + field.size()) return std::nullopt;
  return value;
}

}  // namespace w2forms::formats::csv
