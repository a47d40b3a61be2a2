// The spreadsheet exports. (Filled in with the import.)
#include "w2forms.h"

extern "C" {

W2_API int32_t W2_CALL W2ExcelSheetCount(const w2_char16*, w2_char16*, int32_t) W2_NOEXCEPT {
  return -1;
}

W2_API int32_t W2_CALL W2ExcelSheetName(const w2_char16*, int32_t, w2_char16*, int32_t,
                                        w2_char16*, int32_t) W2_NOEXCEPT {
  return 0;
}

W2_API int32_t W2_CALL W2ExcelImportToPackedFile(const w2_char16*, int32_t, const w2_char16*,
                                                 int32_t*, int32_t*, w2_char16*,
                                                 int32_t) W2_NOEXCEPT {
  return 0;
}

}  // extern "C"
