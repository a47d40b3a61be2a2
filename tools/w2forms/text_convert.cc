// UTF-8 <-> UTF-16 conversion with U+FFFD for what cannot be converted.
#include "text_convert.h"

#include <cstdint>

namespace w2cli {
namespace {

constexpr char16_t Replacement = u'\uFFFD';

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    // Lead byte: how many continuation bytes follow, and the range the second byte must lie
    // in so that the sequence is neither overlong, a surrogate nor past U+10FFFF (the table
    // of well-formed byte sequences in the Unicode standard, chapter 3).
    int length = 0;
    uint8_t low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 2, c = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 3, c = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      out += Replacement;  // a continuation byte without a lead, or C0, C1, F5..FF
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < length; ++k, ++j) {
      if (j >= bytes.size()) {
        ok = false;
        break;
      }
      const uint8_t cb = static_cast<uint8_t>(bytes[j]);
      const uint8_t lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xBF;
      if (cb < lo || cb > hi) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (ok) {
      AppendCodePoint(out, c);
    } else {
      out += Replacement;  // the maximal subpart read so far becomes one replacement
    }
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, Replacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

static_assert(sizeof(w2_char16) == sizeof(char16_t), "the C interface's strings are UTF-16");

std::string Utf16ToUtf8(const w2_char16* text) {
  if (text == nullptr) return {};
  const HostText host(text);
  return Utf16ToUtf8(std::u16string(host.begin(), host.end()));
}

HostText ToHost(std::u16string_view text) { return HostText(text.begin(), text.end()); }

}  // namespace w2cli
