// WriteMessage: a bounded, always-terminated copy.
#include "boundary/message_buffer.h"

#include <algorithm>

namespace w2forms {

void WriteMessage(w2_char16* errBuf, int32_t errBufChars, std::u16string_view text) noexcept {
  if (errBuf == nullptr || errBufChars <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(errBufChars) - 1);
  std::copy_n(text.data(), n, errBuf);
  errBuf[n] = 0;
}

}  // namespace w2forms
