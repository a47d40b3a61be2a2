// Strings as the host passes them: NUL-terminated UTF-16 behind the header's w2_char16.
#pragma once

#include <string_view>

#include "w2forms.h"

namespace w2forms {

static_assert(sizeof(w2_char16) == sizeof(char16_t), "the host's strings are UTF-16");

inline const char16_t* FromHost(const w2_char16* s) { return reinterpret_cast<const char16_t*>(s); }
inline char16_t* FromHost(w2_char16* s) { return reinterpret_cast<char16_t*>(s); }

// True when the host passed no string, or an empty one.
inline bool IsMissing(const w2_char16* s) { return s == nullptr || s[0] == 0; }

// The host's string up to its terminator; a null pointer reads as the empty string.
inline std::u16string_view HostText(const w2_char16* s) {
  return s ? std::u16string_view(FromHost(s)) : std::u16string_view();
}

}  // namespace w2forms
