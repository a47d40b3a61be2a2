// Decoding "_xHHHH_" escapes.
#include "formats/ooxml/string_escapes.h"

#include "formats/text/utf8.h"

namespace w2forms::formats::ooxml {
namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

constexpr size_t kEscapeLength = 7;  // "_x" + four hex digits + "_"

}  // namespace

std::u16string DecodeXstringEscapes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'_' && text.size() - i >= kEscapeLength && text[i + 1] == u'x' &&
        text[i + 6] == u'_') {
      int value = 0;
      bool hex = true;
      for (size_t k = 2; k < 6 && hex; ++k) {
        const int d = HexValue(text[i + k]);
        hex = d >= 0;
        value = value * 16 + d;
      }
      if (hex) {
        out += static_cast<char16_t>(value);
        i += kEscapeLength;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::u16string XstringToUtf16(std::string_view utf8) {
  std::u16string text;
  XstringToUtf16(utf8, text);
  return text;
}

void XstringToUtf16(std::string_view utf8, std::u16string& out) {
  // Most texts of a payroll sheet are ASCII, whose UTF-16 form is each byte widened, and
  // hold no underscore, so no escape: one pass finds both while it widens.
  out.resize(utf8.size());
  unsigned char high = 0;
  bool underscore = false;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    out[i] = c;
    high |= c;
    underscore |= c == '_';
  }
  if (high >= 0x80) out = text::Utf8ToUtf16(utf8);
  if (underscore && out.find(u"_x") != std::u16string::npos) out = DecodeXstringEscapes(out);
}

}  // namespace w2forms::formats::ooxml
