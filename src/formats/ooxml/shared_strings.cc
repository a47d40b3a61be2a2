// Reading the shared string table.
#include "formats/ooxml/shared_strings.h"

#include "formats/ooxml/rich_text.h"
#include "formats/package/xml_stream.h"

namespace w2forms::formats::ooxml {
namespace {

class SharedStringsHandler final : public XmlHandler {
 public:
  std::vector<std::u16string> strings;
  uint64_t maxStrings = 0;
  uint64_t maxChars = 0;
  uint64_t chars = 0;

  void StartElement(const char* name, const char**) override {
    const XmlName n = SplitName(name);
    if (n.ns != XmlNs::Main) return;
    if (LocalIs(n.local, "si")) {
      inItem_ = true;
    } else if (inItem_) {
      text_.Start(n.local);
    }
  }
  void EndElement(const char* name) override {
    const XmlName n = SplitName(name);
    if (n.ns != XmlNs::Main || !inItem_) return;
    if (!LocalIs(n.local, "si")) {
      text_.End(n.local);
      return;
    }
    inItem_ = false;
    if (strings.size() >= maxStrings) {
      Stop(MakePackageError(PackageErrorCode::TooLarge));
      return;
    }
    std::optional<std::u16string> text = text_.Take();
    if (!text) {
      Stop(MakePackageError(PackageErrorCode::CellTextTooLong));
      return;
    }
    chars += text->size();
    if (chars > maxChars) {
      Stop(MakePackageError(PackageErrorCode::TooLarge));
      return;
    }
    strings.push_back(std::move(*text));
  }
  void Text(const char* text, int length) override {
    if (inItem_) text_.Text(text, length);
  }

 private:
  RichTextCollector text_;
  bool inItem_ = false;
};

}  // namespace

Result<std::vector<std::u16string>, PackageError> ReadSharedStrings(ZipArchive& zip,
                                                                 const ZipEntry& entry) {
  SharedStringsHandler handler;
  handler.maxStrings = zip.limits().sharedStrings;
  handler.maxChars = zip.limits().sharedStringChars;
  if (auto failure = ParseXmlPart(zip, entry, handler)) return Fail(*failure);
  return std::move(handler.strings);
}

}  // namespace w2forms::formats::ooxml
