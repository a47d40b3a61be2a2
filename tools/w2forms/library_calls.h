// The library's exports as the command calls them: UTF-8 in, results and sentences out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace w2cli {

struct PdfResult {
  int32_t status = 0;
  std::string message;  // the library's sentence when status is not 0
};
PdfResult CreatePdf(const std::string& pdfPath, const std::string& assetFolder,
                    const std::u16string& packedText, bool maskSsn);

std::string LibraryBanner();

}  // namespace w2cli
