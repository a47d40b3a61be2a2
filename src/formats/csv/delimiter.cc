// Counting the candidate delimiters of the heading row.
#include "formats/csv/delimiter.h"

#include <cstddef>

namespace w2forms::formats::csv {

char16_t FindDelimiter(std::u16string_view text) {
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;  // a doubled quote inside a quoted field toggles twice
    } else if (!quoted) {
      if (c == u'\n' || c == u'\r') break;
      if (c == u',') ++commas;
      if (c == u';') ++semicolons;
      if (c == u'\t') ++tabs;
    }
  }
  if (commas >= semicolons && commas >= tabs) return u',';
  return semicolons >= tabs ? u';' : u'\t';
}

}  // namespace w2forms::formats::csv
