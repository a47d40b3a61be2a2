// Packed record text: records joined by U+001E, fields by U+001F, nothing escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/w2_record.h"

namespace w2forms {

inline constexpr char16_t RecordSeparator = 0x1E;
inline constexpr char16_t FieldSeparator = 0x1F;

// Every run between separators, empty runs included: n separators give n + 1 pieces.
std::vector<std::u16string_view> SplitPackedText(std::u16string_view text, char16_t separator);

// The fields of one record text: pieces past the 60th are dropped, missing ones are empty.
W2Record ParseW2Record(std::u16string_view recordText);

}  // namespace w2forms
