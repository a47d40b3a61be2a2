// Workbook opening by name, shared by the three spreadsheet exports.
#include "import/open_workbook.h"

#include "formats/text/ascii.h"

namespace w2forms::import {
// Turns a path into an open workbook or an ImportError, refusing a null or empty path first and an
// ending FormatNamed doesn't know next, both before Workbook::Open is called.
std::u16string WorkbookExtension(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  // The dot is kept: "pay.2026.XLSX" gives ".xlsx".
  std::u16string ext(path.substr(dot));
  for (char16_t& c : ext) c = formats::text::AsciiLower(c);
  return ext;
}

formats::Result<Workbook, ImportError> OpenWorkbook(const char16_t* workbookPath,
                                                    SheetListing listing) {
  if (workbookPath == nullptr || workbookPath[0] == 0) {
    return formats::Fail(ImportError{ImportErrorCode::NoWorkbookPath});
  }
  // Must follow the null test, as a string view can't be built from a null pointer.
  const std::u16string ext = WorkbookExtension(workbookPath);
  const WorkbookFormat* named = FormatNamed(ext);
  if (!named) return formats::Fail(ImportError{ImportErrorCode::NotAWorkbookName});
  return Workbook::Open(workbookPath, *named, listing);
}

}  // namespace w2forms::import
