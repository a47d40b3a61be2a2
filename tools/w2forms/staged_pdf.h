// One employee's PDF written whole beside its file, to be put in place later together with
// others: how --split keeps each file whole or absent without waiting for the disk file by
// file. The library's C interface has no such step, so this reaches its C++ interface.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library_calls.h"

namespace w2cli {

// A PDF written beside its file but neither on the disk nor in place yet; the file at its
// path is still as it was. Dropping it removes what was written.
class WrittenPdf {
 public:
  struct File;
  explicit WrittenPdf(std::unique_ptr<File> file);
  WrittenPdf(WrittenPdf&&) noexcept;
  WrittenPdf& operator=(WrittenPdf&&) = delete;
  ~WrittenPdf();

 private:
  friend std::vector<PdfResult> CommitPdfs(std::span<WrittenPdf* const> pdfs);
  std::unique_ptr<File> file_;
};

// As CreatePdf, except that a PDF made whole is handed over in written (the result's status
// then 0) instead of being put at pdfPath.
PdfResult WritePdf(const std::string& pdfPath, const std::string& assetFolder,
                   const std::u16string& packedText, bool maskSsn, std::optional<WrittenPdf>& written);

// Puts written PDFs in place together, each result in order: status 0 only for a PDF that is
// on the disk under its name; otherwise the library's status and sentence for the failure,
// and the file at its path as it was.
std::vector<PdfResult> CommitPdfs(std::span<WrittenPdf* const> pdfs);

}  // namespace w2cli
