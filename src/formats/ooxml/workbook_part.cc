// Reading the workbook part.
#include "formats/ooxml/workbook_part.h"

#include "formats/ooxml/string_escapes.h"
#include "formats/package/xml_stream.h"

namespace w2forms::formats::ooxml {
namespace {

// A host lists a workbook's sheets by opening it once for the count and once for each name,
// so its sheets cost it their number squared. Excel's own limit is the memory; a payroll
// workbook has a few sheets, and a workbook of more than this is refused as too large.
constexpr size_t kMaxSheets = 4'096;

bool XsdTrue(const char* value) {
  const std::string_view v(value);
  return v == "1" || v == "true";
}

class WorkbookHandler final : public XmlHandler {
 public:
  WorkbookPart workbook;
  std::string part;

  void StartElement(const char* name, const char** attributes) override {
    const XmlName n = SplitName(name);
    if (depth_++ == 0) {
      if (n.ns != XmlNs::Main || !LocalIs(n.local, "workbook"))
        Stop(MakePackageError(PackageErrorCode::NotWorkbook));
      return;
    }
    if (n.ns != XmlNs::Main) return;
    if (LocalIs(n.local, "workbookPr")) {
      const char* date1904 = FindAttribute(attributes, "date1904");
      if (date1904 && XsdTrue(date1904)) workbook.dateSystem = DateSystem::Excel1904;
    } else if (LocalIs(n.local, "sheet")) {
      const char* sheetName = FindAttribute(attributes, "name");
      const char* state = FindAttribute(attributes, "state");
      const char* id = nullptr;
      for (const char** a = attributes; *a; a += 2) {
        const XmlName an = SplitAttributeName(a[0]);
        if (an.ns == XmlNs::OfficeRelationships && LocalIs(an.local, "id")) id = a[1];
      }
      if (!sheetName || !id) {
        Stop(MakePackageError(PackageErrorCode::DamagedPart, part));
        return;
      }
      if (workbook.sheets.size() == kMaxSheets) {
        Stop(MakePackageError(PackageErrorCode::TooLarge));
        return;
      }
      const std::string_view s = state ? state : "visible";
      workbook.sheets.push_back(
          WorkbookSheet{XstringToUtf16(sheetName), id, s == "hidden" || s == "veryHidden"});
    }
  }
  void EndElement(const char*) override { --depth_; }
  void Text(const char*, int) override {}

 private:
  int depth_ = 0;
};

}  // namespace

Result<WorkbookPart, PackageError> ReadWorkbookPart(ZipArchive& zip, const ZipEntry& entry) {
  WorkbookHandler handler;
  handler.part = entry.name;
  if (auto failure = ParseXmlPart(zip, entry, handler)) return Fail(*failure);
  return std::move(handler.workbook);
}

}  // namespace w2forms::formats::ooxml
