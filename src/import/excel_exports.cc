// The spreadsheet exports: worksheet count, worksheet name, and the import to a packed file.
#include "boundary/guard.h"
#include "boundary/host_text.h"
#include "import/open_workbook.h"
#include "import/packed_file_export.h"
#include "w2forms.h"

using w2forms::FromHost;
using w2forms::Guarded;
using w2forms::MessageBuffer;

extern "C" {

W2_API int32_t W2_CALL W2ExcelSheetCount(const w2_char16* workbookPath, w2_char16* errBuf,
                                         int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  return Guarded(msg, /*onFailure=*/-1, [&] {
    const auto book = w2forms::import::OpenWorkbook(FromHost(workbookPath), msg);
    return book ? book->sheetCount() : -1;
  });
}

W2_API int32_t W2_CALL W2ExcelSheetName(const w2_char16* workbookPath, int32_t sheetIndex,
                                        w2_char16* outName, int32_t outNameChars,
                                        w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  return Guarded(msg, /*onFailure=*/0, [&] {
    const auto book = w2forms::import::OpenWorkbook(FromHost(workbookPath), msg);
    if (!book) return 0;
    const auto* sheet = w2forms::import::SelectWorksheet(*book, sheetIndex, msg);
    if (!sheet) return 0;
    const char16_t* name = sheet->name();
    // The name follows the message buffer's rule: cut to fit, always terminated.
    MessageBuffer(outName, outNameChars).Write(name ? name : u"Sheet");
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
  return Guarded(msg, /*onFailure=*/0, [&] {
    return w2forms::import::ImportToPackedFile(FromHost(workbookPath), sheetIndex,
                                               FromHost(outFilePath), outRecordCount,
                                               outBlankRows, msg);
  });
}

}  // extern "C"
