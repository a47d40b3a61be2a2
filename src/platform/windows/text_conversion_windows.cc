// Text conversions on Windows: the system's own code pages. The ANSI code page's best fit
// is the platform's (a character without a best fit becomes the code page's default
// character), which is what a host on the same machine sees for the same text.
#include <windows.h>

#include <climits>

#include "platform/text_conversion.h"

namespace w2forms::platform {
namespace {

const wchar_t* Wide(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return reinterpret_cast<const wchar_t*>(text.data());
}

// Wide to bytes in a code page; nothing when the system refuses the text.
std::optional<std::string> ToBytes(UINT codePage, DWORD flags, std::u16string_view text) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, flags, Wide(text), length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  if (WideCharToMultiByte(codePage, flags, Wide(text), length, out.data(), n, nullptr, nullptr) != n) {
    return std::nullopt;
  }
  return out;
}

std::u16string ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const int length = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  if (MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()),
                          n) != n) {
    return {};
  }
  return out;
}

}  // namespace

std::string WideToAnsi(std::u16string_view text) {
  // Up to the first NUL, as a NUL-terminated text would be; flags 0 lets best fit apply.
  const size_t nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  // A character beyond the Basic Multilingual Plane is two UTF-16 units, and the system
  // gives each unit its own default character: one character would print as "??". No
  // single-byte code page holds such a character, so each pair goes to the conversion as
  // its first unit alone, which becomes the one default character: one byte a character,
  // as the POSIX build's table gives.
  std::u16string units;
  bool paired = false;
  for (size_t i = 0; i < text.size(); ++i) {
    units += text[i];
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
      paired = true;
    }
  }
  if (paired) text = units;
  return ToBytes(CP_ACP, 0, text).value_or(std::string());
}

std::u16string AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }

std::string Utf16ToUtf8(std::u16string_view text) {
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  return ToBytes(CP_UTF8, 0, text).value_or(std::string());
}

void AppendUtf8(std::string& out, std::u16string_view text) { out += Utf16ToUtf8(text); }

std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view text) {
  return ToBytes(CP_UTF8, WC_ERR_INVALID_CHARS, text);
}

std::u16string Utf8ToUtf16(std::string_view bytes) { return ToWide(CP_UTF8, bytes); }

}  // namespace w2forms::platform
