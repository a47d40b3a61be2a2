// Cell readers: numbers, text, booleans and yes/no words to W-2 field text.
#include "import/cell_readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"

namespace w2forms::import {
namespace {

using formats::text::AsciiUpper;

constexpr char16_t NoBreakSpace = 0xA0;

// 2^63, exact in a double: the first value past the largest int64_t, while -2^63 is the
// smallest int64_t and so in range.
constexpr double TwoTo63 = 9223372036854775808.0;

// The largest double has 309 digits before the point; fixed notation of any finite double
// with two decimals, a sign and a point fits well within this.
constexpr size_t FixedFormChars = 400;

// Emptied and appended to: assign would take the path that allows for the text being part of
// the string, costly for texts of a few characters.
void Assign(std::u16string_view text, std::u16string& out) {
  out.clear();
  out.append(text);
}

// Character by character: assigning a range of char to a std::u16string would build a
// temporary string first, an allocation for any number past seven characters.
void Widen(const char* begin, const char* end, std::u16string& out) {
  out.resize(static_cast<size_t>(end - begin));
  std::copy(begin, end, out.begin());
}

// "00" to "99": two digits a step halve the divisions of a number's form.
constexpr auto DigitPairs = [] {
  std::array<char16_t, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
    pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
  }
  return pairs;
}();

// Writes the decimal digits of n so that they end just before `end`; returns where they
// begin. Up to 20 characters.
char16_t* DigitsBefore(char16_t* end, uint64_t n) {
  while (n >= 100) {
    const size_t pair = 2 * static_cast<size_t>(n % 100);
    n /= 100;
    end -= 2;
    end[0] = DigitPairs[pair];
    end[1] = DigitPairs[pair + 1];
  }
  if (n >= 10) {
    end -= 2;
    end[0] = DigitPairs[2 * n];
    end[1] = DigitPairs[2 * n + 1];
  } else {
    *--end = static_cast<char16_t>(u'0' + n);
  }
  return end;
}

void IntegerText(int64_t value, std::u16string& out) {
  char16_t buf[20];  // 19 digits and a sign
  char16_t* const end = buf + std::size(buf);
  // In unsigned arithmetic, where the magnitude of the smallest int64_t exists.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char16_t* p = DigitsBefore(end, magnitude);
  if (value < 0) *--p = u'-';
  Assign({p, static_cast<size_t>(end - p)}, out);
}

// Whether c occurs in the text; every character is looked at, with no early exit, so
// that the compiler tests many at a time.
bool Holds(std::u16string_view text, char16_t c) {
  char16_t found = 0;  // as wide as a character, so that as many fit in a vector
  for (const char16_t t : text) found |= static_cast<char16_t>(t == c);
  return found != 0;
}

void Upper(std::u16string& s) {
  for (char16_t& c : s) c = AsciiUpper(c);
}

// Whether the text is the word, ignoring the case of a to z; the word is in capitals.
bool IsWord(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != word[i]) return false;
  }
  return true;
}

void BooleanText(bool value, std::u16string& out) { Assign(value ? u"1" : u"0", out); }

// The two-decimal form of a finite value below 2^56 in magnitude, from its binary digits:
// value = m x 2^e exactly, so its hundredths are m x 100 x 2^e, whose integer part and
// remainder are exact in 64 bits; a remainder of exactly one half rounds to the even
// hundredth. That is the correctly rounded result to_chars gives, at a fraction of its cost
// (every amount of an import passes here). False, and out untouched, for larger values.
bool TwoDecimalFormFast(double value, std::u16string& out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e = -1074;  // subnormal
  if (biased != 0) {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  uint64_t hundredths;
  if (e >= 0) {
    if (e > 3) return false;  // 2^56 or more: (m << e) * 100 could pass 2^64
    hundredths = (m << e) * 100;
  } else if (-e >= 61) {
    hundredths = 0;  // m x 100 < 2^60 is below half of 2^-e: less than half a hundredth
  } else {
    const int k = -e;
    const uint64_t scaled = m * 100;  // below 2^60
    const uint64_t whole = scaled >> k, rest = scaled & ((uint64_t{1} << k) - 1);
    const uint64_t half = uint64_t{1} << (k - 1);
    hundredths = whole + (rest > half || (rest == half && (whole & 1)));
  }
  // Written from the end: the cents, the point, the whole part (at most 17 digits, as
  // hundredths stay below 2^63) and the sign.
  char16_t buf[24];
  char16_t* const end = buf + std::size(buf);
  const unsigned cents = static_cast<unsigned>(hundredths % 100);
  char16_t* p = end - 3;
  p[0] = u'.';
  p[1] = DigitPairs[2 * cents];
  p[2] = DigitPairs[2 * cents + 1];
  p = DigitsBefore(p, hundredths / 100);
  if (bits >> 63) *--p = u'-';  // negative values and negative zero, as to_chars writes them
  Assign({p, static_cast<size_t>(end - p)}, out);
  return true;
}

// Puts back the leading zeros that a number cell drops from a code of `digits` digits,
// when the text is one or two characters short of it.
void RestoreLeadingZeros(size_t digits, std::u16string& s) {
  if (s.size() + 1 == digits) s.insert(0, 1, u'0');
  else if (s.size() + 2 == digits) s.insert(0, 2, u'0');
}

// A cell's text trimmed as TrimCellText does; printable ASCII holds no no-break space.
void TrimCellValue(const CellValue& cell, std::u16string& out) {
  if (!cell.printableAscii) return TrimCellText(cell.text, out);
  Assign(formats::text::WithoutEndWhiteSpace(cell.text), out);
}

}  // namespace

void TrimCellText(std::u16string_view text, std::u16string& out) {
  // IsWhiteSpace counts U+00A0 already, so one test trims both kinds at the ends.
  const std::u16string_view kept = formats::text::WithoutEndWhiteSpace(text);
  Assign(kept, out);
  // Looked for in the text read, not in the copy just written: wide loads of bytes whose
  // stores are still in flight wait for them.
  if (Holds(kept, NoBreakSpace)) std::erase(out, NoBreakSpace);
}

bool TrimsToNothing(std::u16string_view text) {
  // What is left between the end white space starts and ends with a character that is not
  // white space, so no no-break space, and removing the inner ones cannot empty it.
  return formats::text::WithoutEndWhiteSpace(text).empty();
}

void TwoDecimalForm(double value, std::u16string& out) {
  if (!std::isfinite(value)) return out.clear();
  if (TwoDecimalFormFast(value, out)) return;
  // to_chars rounds the exact binary value, as a correctly rounding printf does, and
  // writes the sign of negative zero.
  char buf[FixedFormChars];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return out.clear();
  Widen(buf, r.ptr, out);
}

void WholeNumberForm(double value, std::u16string& out) {
  if (!std::isfinite(value)) return out.clear();
  // Compare before converting: a double beyond the range of int64_t has no conversion.
  if (value >= TwoTo63) return IntegerText(std::numeric_limits<int64_t>::max(), out);
  if (value < -TwoTo63) return IntegerText(std::numeric_limits<int64_t>::min(), out);
  IntegerText(static_cast<int64_t>(value), out);  // truncates toward zero
}

void WholeNumber32Form(double value, std::u16string& out) {
  if (!std::isfinite(value)) return out.clear();
  const double whole = std::trunc(value);
  if (whole > std::numeric_limits<int32_t>::max()) return IntegerText(std::numeric_limits<int32_t>::max(), out);
  if (whole < std::numeric_limits<int32_t>::min()) return IntegerText(std::numeric_limits<int32_t>::min(), out);
  IntegerText(static_cast<int32_t>(whole), out);
}

void CellAsText(const CellValue& cell, std::u16string& out) {
  TrimCellValue(cell, out);
}

void CellAsGeneral(const CellValue& cell, std::u16string& out) {
  switch (cell.kind) {
    case CellKind::Number: return TwoDecimalForm(cell.number, out);
    case CellKind::Text: return TrimCellValue(cell, out);
    case CellKind::Boolean: return BooleanText(cell.boolean, out);
    default: return out.clear();
  }
}

void CellAsMoney(const CellValue& cell, std::u16string& out) {
  switch (cell.kind) {
    case CellKind::Number: return TwoDecimalForm(cell.number, out);
    case CellKind::Text: return TrimCellValue(cell, out);
    default: return out.clear();
  }
}

void CellAsWholeNumber(const CellValue& cell, std::u16string& out) {
  switch (cell.kind) {
    case CellKind::Number: return WholeNumberForm(cell.number, out);
    case CellKind::Text: return TrimCellValue(cell, out);
    default: return out.clear();
  }
}

void CellAsFlag(const CellValue& cell, std::u16string& out) {
  switch (cell.kind) {
    case CellKind::Number: return WholeNumber32Form(cell.number, out);
    case CellKind::Boolean: return BooleanText(cell.boolean, out);
    case CellKind::Text:
      TrimCellValue(cell, out);
      if (IsWord(out, u"YES") || IsWord(out, u"Y") || IsWord(out, u"TRUE") || IsWord(out, u"X")) {
        Assign(u"1", out);
      } else if (IsWord(out, u"NO") || IsWord(out, u"N") || IsWord(out, u"FALSE")) {
        Assign(u"0", out);
      }
      return;  // otherwise in the case it was typed: "1", "0", any other word, or nothing
    default: return out.clear();
  }
}

// CellAsWholeNumber's text is trimmed already: a number's form has no white space.
void CellAsNineDigitId(const CellValue& cell, std::u16string& out) {
  CellAsWholeNumber(cell, out);
  std::replace(out.begin(), out.end(), u' ', u'-');
  // A number cell drops an SSN's or EIN's leading zeros; the length alone says how many.
  RestoreLeadingZeros(9, out);
}

void CellAsZipCode(const CellValue& cell, std::u16string& out) {
  CellAsWholeNumber(cell, out);
  // A number cell drops the leading zeros of ZIP codes such as 02134 and 00501.
  RestoreLeadingZeros(5, out);
}

// A whole number's form has nothing to trim or upper-case.
void CellAsUpper(const CellValue& cell, std::u16string& out) {
  if (cell.kind != CellKind::Text) return CellAsWholeNumber(cell, out);
  TrimCellValue(cell, out);
  Upper(out);
}

void CellAsBox14Amount(const CellValue& cell, std::u16string& out) {
  if (cell.kind != CellKind::Number) return CellAsWholeNumber(cell, out);
  const double value = cell.number;
  const bool wholeInRange = std::trunc(value) == value && value < TwoTo63 && value >= -TwoTo63;
  if (wholeInRange) return WholeNumberForm(value, out);
  TwoDecimalForm(value, out);
}

}  // namespace w2forms::import
