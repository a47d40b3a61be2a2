// The check exports: the form's rules over a worksheet or over packed records, the problems
// written to a file for the host.
#include <string_view>

#include "boundary/check_messages.h"
#include "boundary/guard.h"
#include "boundary/host_text.h"
#include "boundary/import_messages.h"
#include "import/open_workbook.h"
#include "rules/packed_check.h"
#include "rules/problems_file.h"
#include "rules/worksheet_check.h"
#include "w2forms.h"

using w2forms::CheckFailure;
using w2forms::CheckMessage;
using w2forms::FromHost;
using w2forms::Guarded;
using w2forms::ImportMessage;
using w2forms::MessageBuffer;
using w2forms::rules::ProblemsFile;

namespace {

void Store(int32_t* out, int32_t value) {
  if (out) *out = value;
}

bool Empty(const w2_char16* s) { return s == nullptr || s[0] == 0; }

// Puts the problems file in place and the counts out; 1, or 0 with the message written.
int32_t Finish(ProblemsFile& file, const w2forms::rules::Tally& tally, int32_t* outErrors,
               int32_t* outWarnings, const MessageBuffer& msg) {
  if (const auto failure = file.Commit()) {
    msg.Write(CheckMessage(CheckFailure::ProblemsNotWritten, failure));
    return 0;
  }
  Store(outErrors, tally.errors);
  Store(outWarnings, tally.warnings);
  return 1;
}

}  // namespace

extern "C" {

W2_API int32_t W2_CALL W2CheckWorksheet(const w2_char16* workbookPath, int32_t sheetIndex,
                                        const w2_char16* outProblemsPath, int32_t* outErrorCount,
                                        int32_t* outWarningCount, w2_char16* errBuf,
                                        int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  Store(outErrorCount, 0);
  Store(outWarningCount, 0);
  return Guarded(msg, /*onFailure=*/0, [&] {
    if (Empty(outProblemsPath)) {
      msg.Write(CheckMessage(CheckFailure::NoProblemsPath));
      return 0;
    }
    auto book = w2forms::import::OpenWorkbook(FromHost(workbookPath));
    if (!book) {
      msg.Write(ImportMessage(book.error()));
      return 0;
    }
    auto file = ProblemsFile::Create(FromHost(outProblemsPath));
    if (!file) {
      msg.Write(CheckMessage(CheckFailure::ProblemsNotCreated, file.error()));
      return 0;
    }
    const auto summary = w2forms::rules::CheckWorksheet(book.value(), sheetIndex, file.value());
    if (!summary) {
      msg.Write(ImportMessage(summary.error()));
      return 0;
    }
    return Finish(file.value(), summary.value().tally, outErrorCount, outWarningCount, msg);
  });
}

W2_API int32_t W2_CALL W2CheckPackedRecords(const w2_char16* packedRecords,
                                            const w2_char16* outProblemsPath,
                                            int32_t* outErrorCount, int32_t* outWarningCount,
                                            w2_char16* errBuf, int32_t errBufChars) W2_NOEXCEPT {
  const MessageBuffer msg(errBuf, errBufChars);
  Store(outErrorCount, 0);
  Store(outWarningCount, 0);
  return Guarded(msg, /*onFailure=*/0, [&] {
    if (Empty(outProblemsPath)) {
      msg.Write(CheckMessage(CheckFailure::NoProblemsPath));
      return 0;
    }
    if (Empty(packedRecords)) {
      msg.Write(CheckMessage(CheckFailure::NoRecords));
      return 0;
    }
    auto file = ProblemsFile::Create(FromHost(outProblemsPath));
    if (!file) {
      msg.Write(CheckMessage(CheckFailure::ProblemsNotCreated, file.error()));
      return 0;
    }
    const auto summary = w2forms::rules::CheckPackedText(FromHost(packedRecords), file.value());
    if (summary.records == 0) {
      msg.Write(CheckMessage(CheckFailure::NoRecords));
      return 0;
    }
    return Finish(file.value(), summary.tally, outErrorCount, outWarningCount, msg);
  });
}

}  // extern "C"
