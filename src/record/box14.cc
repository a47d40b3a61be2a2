// Telling a record's 14b lines from its 14a lines.
#include "record/box14.h"

#include "formats/text/ascii.h"
#include "formats/text/white_space.h"

namespace w2forms {

using formats::text::IsWhiteSpace;
using formats::text::WithoutEndWhiteSpace;

std::optional<std::u16string_view> Box14bText(std::u16string_view line) {
  size_t at = 0;
  while (at < line.size() && IsWhiteSpace(line[at])) ++at;
  const std::u16string_view rest = line.substr(at);
  const bool prefix =
      rest.size() >= 4 && rest[0] == u'1' && rest[1] == u'4' && (rest[2] == u'b' || rest[2] == u'B');
  if (!prefix) return std::nullopt;
  if (rest[3] != u':' && !IsWhiteSpace(rest[3])) return std::nullopt;  // "14bx", "14b5"
  std::u16string_view text = WithoutEndWhiteSpace(rest.substr(3));
  if (!text.empty() && text.front() == u':') text = WithoutEndWhiteSpace(text.substr(1));
  return text;
}

std::u16string Box14bLine(std::u16string_view text) {
  return std::u16string(u"14b ") + std::u16string(text);
}

TippedOccupationCodes CheckTippedOccupationCodes(std::u16string_view text) {
  constexpr size_t CodeDigits = 3, MostCodes = 2;
  size_t codes = 0, at = 0;
  while (at < text.size()) {
    if (text[at] == u',' || IsWhiteSpace(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != u',' && !IsWhiteSpace(text[end])) ++end;
    const std::u16string_view code = text.substr(at, end - at);
    for (char16_t c : code) {
      if (!formats::text::IsAsciiDigit(c)) return TippedOccupationCodes::NotThreeDigits;
    }
    if (code.size() != CodeDigits) return TippedOccupationCodes::NotThreeDigits;
    if (++codes > MostCodes) return TippedOccupationCodes::MoreThanTwo;
    at = end;
  }
  return TippedOccupationCodes::Valid;
}

Box14Parts SplitBox14(const W2Record& record) {
  Box14Parts parts;
  for (int index : Box14LineFields) {
    const std::u16string& line = record[index];
    if (const auto codes = Box14bText(line)) {
      if (codes->empty()) continue;
      if (!parts.tippedOccupationCodes.empty()) parts.tippedOccupationCodes += u' ';
      parts.tippedOccupationCodes += *codes;
    } else {
      parts.other.push_back(line);
    }
  }
  return parts;
}

}  // namespace w2forms
