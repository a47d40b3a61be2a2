// UTF-8 <-> UTF-16 for the command's arguments, files and the library's messages. The
// command is a host of the library, so it does its own conversion, as a host would.
#pragma once

#include <string>
#include <string_view>

namespace w2cli {

// Each ill-formed sequence (a stray continuation byte, a truncated or overlong sequence, a
// surrogate or a value past U+10FFFF) becomes one U+FFFD per maximal invalid subpart, the
// way the common decoders replace them.
std::u16string Utf8ToUtf16(std::string_view bytes);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Stops at the first NUL; a null pointer gives the empty string.
std::string Utf16ToUtf8(const char16_t* text);

}  // namespace w2cli
