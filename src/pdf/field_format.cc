// SSN and EIN grouping, state abbreviations, the city line and check boxes.
#include "pdf/field_format.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"

namespace w2forms::pdf {
namespace {

// Both numbers have nine characters once their hyphens are gone.
constexpr size_t IdentifierLength = 9;
// A truncated SSN on an employee's copy shows only its last four digits.
constexpr size_t SsnDigitsShown = 4;

void AppendWithoutHyphens(std::u16string_view text, std::u16string& out) {
  out.reserve(out.size() + text.size());
  for (char16_t c : text) {
    if (c != u'-') out += c;
  }
}

// The separators a clerk or a host puts between an SSN's groups: blanks, the hyphen, and
// the dashes a word processor turns it into (U+2010 to U+2015, the minus sign U+2212).
bool IsSsnSeparator(char16_t c) {
  return c == u'-' || formats::text::IsWhiteSpace(c) || (c >= 0x2010 && c <= 0x2015) ||
         c == 0x2212;
}

// The nine digits of a value that holds nothing else but separators; nothing otherwise.
std::optional<std::u16string> NineDigits(std::u16string_view value) {
  std::u16string digits;
  for (char16_t c : value) {
    if (formats::text::IsAsciiDigit(c)) {
      if (digits.size() == IdentifierLength) return std::nullopt;
      digits += c;
    } else if (!IsSsnSeparator(c)) {
      return std::nullopt;
    }
  }
  if (digits.size() != IdentifierLength) return std::nullopt;
  return digits;
}

}  // namespace

std::u16string TrimWhitespace(std::u16string_view text) { return formats::text::TrimWhiteSpace(text); }

void FormatSsn(std::u16string_view value, bool mask, std::u16string& ssn) {
  ssn.clear();
  if (mask) {
    // However its groups are separated, a whole number shows as the form prints one.
    if (const auto digits = NineDigits(value)) {
      ssn = u"XXX-XX-";
      ssn += std::u16string_view(*digits).substr(IdentifierLength - SsnDigitsShown);
      return;
    }
  }
  AppendWithoutHyphens(formats::text::WithoutEndWhiteSpace(value), ssn);
  if (mask && ssn.size() > SsnDigitsShown) {
    // Whatever its length, a masked number shows no more than its last four characters.
    std::fill(ssn.begin(), ssn.end() - SsnDigitsShown, u'X');
  }
  if (ssn.size() != IdentifierLength) return;
  ssn.insert(5, 1, u'-');
  ssn.insert(3, 1, u'-');
}

std::u16string FormatSsn(std::u16string_view value, bool mask) {
  std::u16string ssn;
  FormatSsn(value, mask, ssn);
  return ssn;
}

void FormatEin(std::u16string_view value, std::u16string& ein) {
  ein.clear();
  AppendWithoutHyphens(value, ein);
  if (ein.size() == IdentifierLength) ein.insert(2, 1, u'-');
}

std::u16string FormatEin(std::u16string_view value) {
  std::u16string ein;
  FormatEin(value, ein);
  return ein;
}

void NormalizeStateCode(std::u16string_view value, std::u16string& code) {
  // Nearly every state is written as its code already.
  const auto capital = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
  if (value.size() == 2 && capital(value[0]) && capital(value[1])) {
    code = value;
    return;
  }
  const std::u16string_view state = formats::text::WithoutEndWhiteSpace(value);
  code.clear();
  if (state.empty()) return;
  if (std::all_of(state.begin(), state.end(), formats::text::IsAsciiDigit)) {
    // A long run of digits saturates instead of wrapping, so it can never land on a state.
    constexpr int64_t Saturated = INT32_MAX;
    int64_t number = 0;
    for (char16_t c : state) {
      number = std::min(Saturated, number * 10 + (c - u'0'));
    }
    if (number >= static_cast<int64_t>(StateCodeTable.size())) return;
    code = StateCodeTable[static_cast<size_t>(number)];
    return;
  }
  code = state.substr(0, 2);
  for (char16_t& c : code) c = formats::text::AsciiUpper(c);
}

std::u16string NormalizeStateCode(std::u16string_view value) {
  std::u16string code;
  NormalizeStateCode(value, code);
  return code;
}

void JoinCityStateZip(const W2Record& record, int cityIndex, int stateIndex, int zipIndex,
                      std::u16string& line) {
  line = record[cityIndex];
  // Two letters at most: held without a buffer of its own.
  const std::u16string state = NormalizeStateCode(record[stateIndex]);
  if (!state.empty()) {
    if (!line.empty()) line += u", ";
    line += state;
  }
  const std::u16string& zip = record[zipIndex];
  if (!zip.empty()) {
    if (!line.empty()) line += u' ';
    line += zip;
  }
}

std::u16string JoinCityStateZip(const W2Record& record, int cityIndex, int stateIndex,
                                int zipIndex) {
  std::u16string line;
  JoinCityStateZip(record, cityIndex, stateIndex, zipIndex, line);
  return line;
}

bool IsFieldChecked(const W2Record& record, int index) {
  std::u16string value = TrimWhitespace(record[index]);
  for (char16_t& c : value) c = formats::text::AsciiLower(c);
  return value == u"1" || value == u"true" || value == u"on";
}

}  // namespace w2forms::pdf
