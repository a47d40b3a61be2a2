// The steps of W2CreatePdf, behind the exported function.
#pragma once

#include <cstdint>

#include "boundary/message_buffer.h"

namespace w2forms {

// Status codes; the messages that go with them are in create_pdf.cc.
inline constexpr int32_t StatusSaved = 0;
inline constexpr int32_t StatusNoOutputPath = 10;
inline constexpr int32_t StatusNoAssetFolder = 11;
inline constexpr int32_t StatusNoRecords = 12;
inline constexpr int32_t StatusImagingUnavailable = 13;
inline constexpr int32_t StatusDocumentNotCreated = 14;
inline constexpr int32_t StatusSaveFailed = 20;

// Validates the arguments, builds the document page pair by page pair, saves it at
// outPdfPath and returns the status; every failure also writes its message. Never throws.
int32_t CreatePdf(const char16_t* outPdfPath, const char16_t* assetFolder,
                  const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg) noexcept;

}  // namespace w2forms
