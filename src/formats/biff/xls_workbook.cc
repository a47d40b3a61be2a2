// Opening an .xls file: the compound file, its Workbook stream, the globals.
#include "formats/biff/xls_workbook.h"

#include "formats/biff/biff_records.h"
#include "formats/biff/compound_file.h"
#include "formats/biff/sheet_cells.h"
#include "formats/byte_reader.h"
#include "formats/sheet/row_runs.h"
#include "formats/signatures.h"

namespace w2forms::formats::biff {
namespace {

// Excel 2.x to 4.0 saved a worksheet as a bare BIFF stream, not inside a compound file: it
// starts with their BOF record, whose body is a few bytes long.
bool IsBareOldBiff(std::span<const uint8_t> file) {
  ByteReader r(file);
  const uint16_t type = r.U16(), length = r.U16();
  return r.ok() && (type == record::Bof2 || type == record::Bof3 || type == record::Bof4) &&
         length >= 4 && length <= 16 && r.remaining() >= length;
}

}  // namespace

Result<XlsWorkbook, WorkbookError> XlsWorkbook::Open(std::vector<uint8_t> file) {
  const std::span<const uint8_t> bytes(file);
  return OpenBytes(bytes, std::move(file));  // moving the vector keeps the bytes in place
}

Result<XlsWorkbook, WorkbookError> XlsWorkbook::OpenView(std::span<const uint8_t> file) {
  return OpenBytes(file, {});
}

Result<XlsWorkbook, WorkbookError> XlsWorkbook::OpenBytes(std::span<const uint8_t> file,
                                                          std::vector<uint8_t> owned) {
  if (file.size() > MaxFileBytes) return Fail(WorkbookError::TooLarge);
  if (!StartsWithOle2(file))
    return Fail(IsBareOldBiff(file) ? WorkbookError::OlderVersion : WorkbookError::NotExcel97);
  auto cf = CompoundFile::Open(file);
  if (!cf) return Fail(cf.error());

  // BIFF8 keeps its records in "Workbook"; Excel 5 and 95 called the stream "Book", and a
  // file that has only that one gets its version from the stream's BOF record.
  std::optional<uint32_t> entry;
  for (const char16_t* name : {u"Workbook", u"Book"}) {
    auto found = cf->FindStream(name);
    if (!found) return Fail(found.error());
    if (*found) {
      entry = *found;
      break;
    }
  }
  if (!entry) {
    // A password-protected .xlsx is a compound file holding the encrypted package.
    auto package = cf->FindStream(u"EncryptedPackage");
    if (!package) return Fail(package.error());
    return Fail(*package ? WorkbookError::Encrypted : WorkbookError::NotExcel97);
  }

  XlsWorkbook book;
  if (auto view = cf->ContiguousStream(*entry)) {
    book.stream_ = *view;
  } else {
    auto stream = cf->ReadStream(*entry);
    if (!stream) return Fail(stream.error());
    book.copiedStream_ = std::move(*stream);
    book.stream_ = book.copiedStream_;
    owned = {};  // only the copy is needed from here on
  }
  book.file_ = std::move(owned);  // the view's buffer moves along with it
  auto globals = ReadWorkbookGlobals(book.stream_);
  if (!globals) return Fail(globals.error());
  book.globals_ = std::move(*globals);
  return book;
}

Result<CellTable, WorkbookError> XlsWorkbook::ReadSheet(size_t index) const {
  if (index >= globals_.sheets.size()) return Fail(WorkbookError::BadSheetOffset);
  return ReadSheetCells(stream_, globals_.sheets[index].streamOffset, globals_.sharedStrings);
}

std::optional<WorkbookError> XlsWorkbook::StreamSheet(size_t index, CellSink& sink) const {
  if (index >= globals_.sheets.size()) return WorkbookError::BadSheetOffset;
  return StreamSheetCells(stream_, globals_.sheets[index].streamOffset, globals_.sharedStrings,
                          sink);
}

std::optional<std::string> XlsWorkbook::StreamCells(size_t index, CellSink& sink) {
  // A BIFF sheet has no row elements: a row stored twice shows as its cells in two runs.
  RowRuns runs(sink);
  if (auto error = StreamSheet(index, runs)) {
    return runs.rowTwice() ? RowStoredTwiceSentence(*runs.rowTwice())
                           : std::string(WorkbookErrorSentence(*error));
  }
  return std::nullopt;
}

}  // namespace w2forms::formats::biff
