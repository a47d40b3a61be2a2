// The caller's message buffer, and the one rule by which every export writes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "w2forms.h"

namespace w2forms {

// Copies text into errBuf cut to errBufChars - 1 characters, always terminated. Does
// nothing when errBuf is null or errBufChars is not positive. Truncation is silent.
void WriteMessage(w2_char16* errBuf, int32_t errBufChars, std::u16string_view text) noexcept;

// The buffer of one exported call.
class MessageBuffer {
 public:
  MessageBuffer(w2_char16* buffer, int32_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void Write(std::u16string_view text) const noexcept { WriteMessage(buffer_, capacity_, text); }

 private:
  w2_char16* buffer_;
  int32_t capacity_;
};

}  // namespace w2forms
