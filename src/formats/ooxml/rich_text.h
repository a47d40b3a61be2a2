// The text of a string item: a shared string's <si> or an inline string's <is>. It is
// either one <t>, or rich-text runs <r><t>, whose texts join; the phonetic guide runs
// <rPh> (furigana over Japanese text) are not part of the value and are left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/package/xml_stream.h"
#include "formats/sheet/cell_text_limit.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;

class RichTextCollector {
 public:
  // Fed the SpreadsheetML elements inside the item (the item element itself excluded).
  void Start(const char* local) {
    if (LocalIs(local, "t")) inText_ = phoneticDepth_ == 0;
    else if (LocalIs(local, "rPh")) ++phoneticDepth_;
  }
  void End(const char* local) {
    if (LocalIs(local, "t")) inText_ = false;
    else if (LocalIs(local, "rPh")) --phoneticDepth_;
  }
  void Text(const char* text, int length) {
    if (!inText_ || tooLong_) return;
    // Past the cap nothing more is kept, however long the item goes on.
    if (static_cast<size_t>(length) > MaxCellTextXmlBytes - utf8_.size()) tooLong_ = true;
    else utf8_.append(text, static_cast<size_t>(length));
  }
  // The item's value, escapes decoded, or nothing when it is longer than MaxCellTextChars;
  // the collector is then ready for the next item.
  std::optional<std::u16string> Take();
  // The same into `out`, whose storage is reused; false (and `out` undefined) where Take
  // gives nothing.
  bool TakeInto(std::u16string& out);

 private:
  std::string utf8_;
  bool tooLong_ = false;
  int phoneticDepth_ = 0;
  bool inText_ = false;
};

}  // namespace w2forms::formats::ooxml
