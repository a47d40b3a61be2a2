// The PDF exports: W2CreatePdf and the version banner. Neither runs through the spreadsheet
// exports' guard (W2CreatePdf's own guard covers the generation only, not GDI+'s start-up),
// so each keeps the host's floating-point environment itself, for the whole call.
#include "boundary/create_pdf.h"
#include "boundary/host_floating_point.h"
#include "boundary/host_text.h"
#include "boundary/version.h"
#include "w2forms.h"

extern "C" {

W2_API int32_t W2_CALL W2CreatePdf(const w2_char16* outPdfPath, const w2_char16* assetFolder,
                                   const w2_char16* packedRecords, int32_t maskSsn,
                                   w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT {
  const w2forms::HostFloatingPoint hostFloatingPoint;
  const w2forms::MessageBuffer msg(errBuf, errBufChars);
  return static_cast<int32_t>(
      w2forms::CreatePdf(w2forms::FromHost(outPdfPath), w2forms::FromHost(assetFolder),
                         w2forms::FromHost(packedRecords), maskSsn != 0, msg));
}

W2_API const w2_char16* W2_CALL W2HaruVersion(void) W2_NOEXCEPT {
  const w2forms::HostFloatingPoint hostFloatingPoint;
  return w2forms::ToHost(w2forms::VersionBanner);
}

}  // extern "C"
