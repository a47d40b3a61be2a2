// Splitting packed record text into records and fields.
#include "record/packed_text.h"

namespace w2forms {

std::vector<std::u16string_view> SplitPackedText(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::u16string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

W2Record ParseW2Record(std::u16string_view recordText) {
  W2Record record;
  size_t start = 0;
  for (int i = 0; i < W2FieldCount; ++i) {
    const size_t end = recordText.find(FieldSeparator, start);
    if (end == std::u16string_view::npos) {
      record[i] = recordText.substr(start);
      break;  // the remaining fields stay empty
    }
    record[i] = recordText.substr(start, end - start);
    start = end + 1;
  }
  return record;
}

}  // namespace w2forms
