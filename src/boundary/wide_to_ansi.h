// WideToAnsi: the single-byte text that libHaru's WinAnsiEncoding fonts measure and draw.
#pragma once

#include <string>
#include <string_view>

namespace w2forms {

// One Windows-1252 byte per character up to the first NUL; a character the code page
// lacks becomes its best fit or "?". Empty only for an empty text. Never fails.
std::string WideToAnsi(std::u16string_view text);

}  // namespace w2forms
