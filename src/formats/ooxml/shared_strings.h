// The shared string table (xl/sharedStrings.xml): every text that cells of type "s" refer
// to by 0-based index, in the order of its <si> items.
#pragma once

#include <string>
#include <vector>

#include "formats/package/package_error.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;

// At most limits().cells items: no sheet can refer to more strings than it has cells.
Result<std::vector<std::u16string>, PackageError> ReadSharedStrings(ZipArchive& zip,
                                                                 const ZipEntry& entry);

}  // namespace w2forms::formats::ooxml
