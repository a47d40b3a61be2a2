// The steps of W2CreatePdf, behind the exported function.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boundary/message_buffer.h"
#include "boundary/pdf_status.h"
#include "platform/files.h"

namespace w2forms {

// Validates the arguments, builds the document page pair by page pair, saves it at
// outPdfPath and returns the status; every failure also writes its message. Never throws.
PdfStatus CreatePdf(const char16_t* outPdfPath, const char16_t* assetFolder,
                    const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg) noexcept;

// For a host of our own that writes many files at once (one PDF per employee): as
// CreatePdf, with the host's floating-point environment kept as the export keeps it, except
// that a document written whole is not flushed and moved over the file at outPdfPath but
// handed over in staged, with the status Saved. Until it is committed the file at
// outPdfPath is as it was; dropping it removes the written file.
PdfStatus StagePdf(const char16_t* outPdfPath, const char16_t* assetFolder,
                   const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg,
                   std::optional<platform::ReplacementFile>& staged) noexcept;

struct StagedOutcome {
  PdfStatus status = PdfStatus::Saved;  // or SaveFailed
  std::u16string message;               // the sentence W2CreatePdf gives the failure
};
// Puts staged documents in place together (ReplacementFile::CommitAll): each is reported
// Saved only once it is on the disk under its name.
std::vector<StagedOutcome> CommitStagedPdfs(std::span<platform::ReplacementFile* const> files);

}  // namespace w2forms
