// The spreadsheet exports: worksheet count, worksheet name, and the import to a packed file.
#include "boundary/guard.h"
#include "boundary/host_text.h"
#include "boundary/import_messages.h"
#include "import/open_workbook.h"
#include "import/packed_file_export.h"
#include "w2forms.h"

using w2forms::FromHost;
using w2forms::Guarded;
using w2forms::ImportMessage;
using w2forms::MessageBuffer;

namespace {

void Store(int32_t* out, int32_t value) {
  if (out) *out = value;
}

}  // namespace

extern "C" {

W2_API int32_t W2_CALL W2ExcelSheetCount(const w2_char16* workbookPath, w2_char16* errBuf,
                                         int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  return Guarded(msg, /*onFailure=*/-1, [&] {
    const auto book = w2forms::import::OpenWorkbook(FromHost(workbookPath));
    if (!book) {
      msg.Write(ImportMessage(book.error()));
      return -1;
    }
    return book->sheetCount();
  });
}

W2_API int32_t W2_CALL W2ExcelSheetName(const w2_char16* workbookPath, int32_t sheetIndex,
                                        w2_char16* outName, int32_t outNameChars,
                                        w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  return Guarded(msg, /*onFailure=*/0, [&] {
    auto book = w2forms::import::OpenWorkbook(FromHost(workbookPath));
    if (!book) {
      msg.Write(ImportMessage(book.error()));
      return 0;
    }
    // The name as the workbook lists it: no cell is read, so a sheet with a damaged cell
    // still has its name, and a name costs no more than the count.
    if (sheetIndex < 0 || sheetIndex >= book->sheetCount()) {
      msg.Write(ImportMessage(w2forms::import::ImportError{w2forms::import::ImportErrorCode::SheetMissing}));
      return 0;
    }
    // The name follows the message buffer's rule: cut to fit, always terminated.
    MessageBuffer(outName, outNameChars).Write(book->sheetName(sheetIndex));
    return 1;
  });
}

W2_API int32_t W2_CALL W2ExcelImportToPackedFile(const w2_char16* workbookPath,
                                                 int32_t sheetIndex,
                                                 const w2_char16* outFilePath,
                                                 int32_t* outRecordCount,
                                                 int32_t* outBlankRows, w2_char16* errBuf,
                                                 int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  // 0 and 0 until the import ends, so a failure that escapes it leaves them so.
  Store(outRecordCount, 0);
  Store(outBlankRows, 0);
  return Guarded(msg, /*onFailure=*/0, [&] {
    const w2forms::import::ImportOutcome outcome = w2forms::import::ImportToPackedFile(
        FromHost(workbookPath), sheetIndex, FromHost(outFilePath));
    Store(outRecordCount, outcome.counts.records);
    Store(outBlankRows, outcome.counts.blankRows);
    if (outcome.error) {
      msg.Write(ImportMessage(*outcome.error));
      return 0;
    }
    return 1;
  });
}

}  // extern "C"
