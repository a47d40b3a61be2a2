// Workbook: a file of any format the import reads, its reader chosen by content, handing
// out its worksheets over the cell store.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result.h"
#include "import/import_error.h"
#include "import/spreadsheet.h"
#include "import/table_sheet.h"
#include "import/workbook_formats.h"

namespace w2forms::import {

// When a workbook's sheets are listed: on opening, for a host that asks for the sheets; or
// as a sheet is read, for an import of one sheet, so that a format whose list stands only
// among the cells (OpenDocument) is read once, not once to list and once to import.
enum class SheetListing { OnOpen, WithSheet };

class Workbook {
 public:
  // The workbook in the file at path, which is opened once. Its first bytes choose the
  // reader (see FormatOf): the OLE2 signature the .xls reader (which also tells a
  // password-protected .xlsx, a compound file wrapping the package, for what it is), an
  // OpenDocument package (its mimetype entry first, as ODF requires) the .ods reader, any
  // other zip the .xlsx reader, and anything else the reader of `named`, the format the
  // file's name claims. LoadFailed with the reader's
  // reason when the file cannot be read. What an allocation throws passes on. WithSheet
  // leaves a pending sheet list (see WorkbookReader::sheetsPending) to the first sheet read:
  // its LoadFailed then comes from sheet() or streamSheet().
  static formats::Result<Workbook, ImportError> Open(
      std::u16string_view path, const WorkbookFormat& named,
      SheetListing listing = SheetListing::OnOpen);

  // The sheets listed so far: all of them unless the listing waits for a sheet read.
  int sheetCount() const;
  // The name of the sheet at index (0 to sheetCount() - 1) as the workbook lists it; no cell
  // is read, so listing every name costs one opening of the workbook.
  const std::u16string& sheetName(int index) const;
  // The sheet at index, its cells read on its first request and kept; SheetMissing for an
  // index out of range, SheetNotOpened with the reader's reason for a damaged sheet.
  formats::Result<const Sheet*, ImportError> sheet(int index);
  // Hands the sheet's rows to the consumer as they are read, without holding the sheet:
  // only the reader's shared strings (and for .xls the file) and the row at hand are kept.
  // Unordered when a row comes after a later one (the consumer may have had rows by then:
  // read the sheet whole instead); the errors are those of sheet(). What the consumer
  // throws passes on, but for a zip package ends the reading as the workbook being too
  // large.
  formats::Result<StreamOutcome, ImportError> streamSheet(int index, RowConsumer& consumer);

 private:
  explicit Workbook(OpenedReader opened);
  // Why index is no sheet to read, as far as it is known before the reading.
  std::optional<ImportError> RefuseIndex(int index);
  // The reader's failure of a sheet read, or SheetMissing for a sheet the read found to
  // be none: nothing when the sheet was read.
  std::optional<ImportError> ReadFailure(size_t index, std::optional<std::string> failure) const;

  OpenedReader opened_;
  std::vector<std::unique_ptr<TableSheet>> sheets_;  // one slot per sheet, filled on request
};

}  // namespace w2forms::import
