// The PDF side's text conversion, on this platform always Windows-1252.
#include "boundary/wide_to_ansi.h"

#include "platform/text/code_page_1252.h"

namespace w2forms {

std::string WideToAnsi(std::u16string_view text) { return platform::Utf16ToCp1252(text); }

}  // namespace w2forms
