// The workbook part (xl/workbook.xml as most writers name it): the sheets in workbook
// order, each with its relationship id, and the date system.
#pragma once

#include <string>
#include <vector>

#include "formats/sheet/date_serial.h"
#include "formats/package/package_error.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;

struct WorkbookSheet {
  std::u16string name;
  std::string relationshipId;  // r:id, looked up in the workbook's relationships
  bool hidden;                 // state="hidden" or "veryHidden"; it still counts as a sheet
};

struct WorkbookPart {
  std::vector<WorkbookSheet> sheets;
  DateSystem dateSystem = DateSystem::Excel1900;
};

// NotWorkbook when the part's root is not a SpreadsheetML <workbook> (the package is a
// document or a presentation, say).
Result<WorkbookPart, PackageError> ReadWorkbookPart(ZipArchive& zip, const ZipEntry& entry);

}  // namespace w2forms::formats::ooxml
