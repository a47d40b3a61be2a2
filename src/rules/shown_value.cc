// Masking for problem lists.
#include "rules/shown_value.h"

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"
#include "platform/text_conversion.h"
#include "record/w2_record.h"

namespace w2forms::rules {
namespace {

using formats::text::IsAsciiDigit;

// A run this long may be an SSN typed without hyphens inside other text.
constexpr size_t SsnDigits = 9;

bool HasLongDigitRun(std::u16string_view s) {
  size_t run = 0;
  for (const char16_t c : s) {
    run = IsAsciiDigit(c) ? run + 1 : 0;
    if (run >= SsnDigits) return true;
  }
  return false;
}

}  // namespace

std::u16string MaskedSsn(std::u16string_view s) {
  size_t digits = 0;
  for (const char16_t c : s) digits += IsAsciiDigit(c);
  std::u16string masked(s);
  for (char16_t& c : masked) {
    if (!IsAsciiDigit(c) || digits <= 4) continue;
    c = u'X';
    --digits;
  }
  return masked;
}

bool IsSsnShaped(std::u16string_view text) {
  const std::u16string_view s = formats::text::WithoutEndWhiteSpace(text);
  size_t digits = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsAsciiDigit(s[i])) {
      ++digits;
    } else if (s[i] != u'-' || (i != 3 && i != 6)) {
      return false;
    }
  }
  return digits == SsnDigits && (s.size() == 9 || s.size() == 11);
}

std::string Shown(int column, std::u16string_view s) {
  const bool ssn = column == field::employeeSsn || IsSsnShaped(s) || HasLongDigitRun(s);
  // Nearly every value a problem shows is ASCII, whose UTF-8 is its characters, masked or not.
  char16_t bits = 0;
  for (const char16_t c : s) bits |= c;
  if (bits < 0x80) {
    size_t digits = 0;
    if (ssn) {
      for (const char16_t c : s) digits += IsAsciiDigit(c);
    }
    std::string shown(s.size(), ' ');
    for (size_t i = 0; i < s.size(); ++i) {
      const bool masked = ssn && digits > 4 && IsAsciiDigit(s[i]);
      digits -= masked;
      shown[i] = masked ? 'X' : static_cast<char>(s[i]);
    }
    return shown;
  }
  return platform::Utf16ToUtf8(ssn ? std::u16string_view(MaskedSsn(s)) : s);
}

}  // namespace w2forms::rules
