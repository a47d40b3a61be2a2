// UTF-16 to Windows-1252, the single-byte code page that the PDF's WinAnsiEncoding fonts read.
#pragma once

#include <string>
#include <string_view>

namespace w2forms::platform {

// One byte per character up to the first NUL. Characters of the code page map exactly; a
// character it lacks gets a natural best fit where one exists (a letter with a diacritic
// to its base letter, a typographic space to a blank, a minus sign to "-"), else "?". A
// surrogate pair is one character and gives one byte. Never fails.
std::string Utf16ToCp1252(std::u16string_view text);

// The byte for one code point, by the rules above.
char Cp1252ByteFor(char32_t c);

}  // namespace w2forms::platform
