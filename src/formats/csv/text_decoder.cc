// Encoding detection and decoding. UTF-8 is checked by RFC 3629's rules: no overlong form,
// no surrogate, nothing past U+10FFFF.
#include "formats/csv/text_decoder.h"

#include "formats/text/code_page_1252.h"

namespace w2forms::formats::csv {
namespace {

constexpr char16_t Replacement = 0xFFFD;

// The length of the sequence a UTF-8 lead byte starts, and the range its second byte must
// lie in (RFC 3629 section 4); 0 for a byte no sequence starts with.
struct Lead {
  int length;
  uint8_t low, high;
};

Lead Utf8Lead(uint8_t b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};  // not the surrogates
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing past U+10FFFF
  return {0, 0, 0};
}

// Checks UTF-8 across chunks: `need` continuation bytes still to come, the next of them
// within [low, high].
struct Utf8Check {
  int need = 0;
  uint8_t low = 0x80, high = 0xBF;
  bool valid = true;

  void Feed(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n && valid; ++i) {
      const uint8_t b = p[i];
      if (need > 0) {
        if (b < low || b > high) valid = false;
        low = 0x80, high = 0xBF;
        --need;
        continue;
      }
      if (b < 0x80) continue;
      const Lead lead = Utf8Lead(b);
      if (lead.length == 0) valid = false;
      need = lead.length - 1, low = lead.low, high = lead.high;
    }
  }
};

void AppendCodePoint(uint32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

Result<DetectedEncoding, CsvError> DetectEncoding(ByteSource& source) {
  uint8_t mark[3] = {};
  const std::optional<size_t> got = source.ReadAt(0, mark, sizeof mark);
  if (!got) return Fail(CsvError::CannotOpen);
  if (*got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
    return DetectedEncoding{TextEncoding::Utf8, 3};
  if (*got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) return DetectedEncoding{TextEncoding::Utf16Le, 2};
  if (*got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) return DetectedEncoding{TextEncoding::Utf16Be, 2};
  return DetectedEncoding{TextEncoding::Unmarked, 0};
}

void TextDecoder::Decode(std::span<const uint8_t> bytes, std::u16string& out) {
  if (encoding_ == TextEncoding::Unmarked) {
    size_t first = 0;
    while (first < bytes.size() && bytes[first] < 0x80) ++first;
    if (first < bytes.size()) {
      Utf8Check check;
      check.Feed(bytes.data() + first, bytes.size() - first);
      encoding_ = check.valid ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    } else {
      out.append(bytes.begin(), bytes.end());  // ASCII reads the same in both
      return;
    }
  }
  switch (encoding_) {
    case TextEncoding::Unmarked: return;
    case TextEncoding::Utf8: DecodeUtf8(bytes, out); return;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: DecodeUtf16(bytes, out); return;
    case TextEncoding::Windows1252:
      out += text::Cp1252ToUtf16(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      return;
  }
}

void TextDecoder::DecodeUtf8(std::span<const uint8_t> bytes, std::u16string& out) {
  size_t i = 0;
  // Complete a sequence the last chunk split.
  while (carried_ > 0 && i < bytes.size()) {
    carry_[carried_++] = bytes[i++];
    const Lead lead = Utf8Lead(carry_[0]);
    if (static_cast<size_t>(lead.length) > carried_) continue;
    uint8_t sequence[4];
    const size_t had = carried_;
    for (size_t k = 0; k < had; ++k) sequence[k] = carry_[k];
    carried_ = 0;
    DecodeUtf8(std::span<const uint8_t>(sequence, had), out);
  }
  while (i < bytes.size()) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    const Lead lead = Utf8Lead(b);
    if (lead.length == 0) {
      out += Replacement;
      ++i;
      continue;
    }
    const size_t length = static_cast<size_t>(lead.length);
    if (i + length > bytes.size()) {  // split by the chunk's end: the rest comes next call
      for (size_t k = i; k < bytes.size(); ++k) carry_[carried_++] = bytes[k];
      return;
    }
    uint32_t c = b & (0x7F >> length);
    bool ok = bytes[i + 1] >= lead.low && bytes[i + 1] <= lead.high;
    for (size_t k = 1; k < length && ok; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    if (!ok) {
      out += Replacement;
      ++i;
      continue;
    }
    AppendCodePoint(c, out);
    i += length;
  }
}

void TextDecoder::DecodeUtf16(std::span<const uint8_t> bytes, std::u16string& out) {
  const bool little = encoding_ == TextEncoding::Utf16Le;
  size_t i = 0;
  if (carried_ == 1 && !bytes.empty()) {
    carry_[1] = bytes[0];
    i = 1;
    carried_ = 0;
    out += static_cast<char16_t>(little ? carry_[0] | carry_[1] << 8 : carry_[0] << 8 | carry_[1]);
  }
  out.reserve(out.size() + (bytes.size() - i) / 2);
  for (; i + 1 < bytes.size(); i += 2) {
    out += static_cast<char16_t>(little ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1]);
  }
  if (i < bytes.size()) carry_[0] = bytes[i], carried_ = 1;
  // An unpaired surrogate stays as it is: the cell text keeps it as Excel would, and the
  // packed file's UTF-8 writer replaces it.
}

void TextDecoder::Finish(std::u16string& out) {
  if (carried_ > 0) out += Replacement;
  carried_ = 0;
}

}  // namespace w2forms::formats::csv
