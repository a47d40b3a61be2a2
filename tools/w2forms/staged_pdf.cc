// Written PDFs and their commit, through the library's C++ interface.
#include "staged_pdf.h"

#include <utility>

#include "boundary/create_pdf.h"
#include "platform/files.h"
#include "text_convert.h"

namespace w2cli {
namespace {

// Room for the longest message the library writes.
constexpr int MessageChars = 1024;

std::string SentenceOf(std::u16string_view message) {
  const std::string text = Utf16ToUtf8(message);
  return text.empty() ? "the library reported a failure without a message." : text;
}

}  // namespace

struct WrittenPdf::File {
  w2forms::platform::ReplacementFile file;
};

WrittenPdf::WrittenPdf(std::unique_ptr<File> file) : file_(std::move(file)) {}
WrittenPdf::WrittenPdf(WrittenPdf&&) noexcept = default;
WrittenPdf::~WrittenPdf() = default;

PdfResult WritePdf(const std::string& pdfPath, const std::string& assetFolder,
                   const std::u16string& packedText, bool maskSsn, std::optional<WrittenPdf>& written) {
  written.reset();
  const std::u16string path = Utf8ToUtf16(pdfPath), assets = Utf8ToUtf16(assetFolder);
  w2_char16 message[MessageChars] = {};
  std::optional<w2forms::platform::ReplacementFile> staged;
  PdfResult result;
  result.status = static_cast<int32_t>(
      w2forms::StagePdf(path.c_str(), assets.c_str(), packedText.c_str(), maskSsn,
                        w2forms::MessageBuffer(message, MessageChars), staged));
  if (result.status != W2_PDF_OK) {
    result.message = SentenceOf(reinterpret_cast<const char16_t*>(message));
  } else if (staged) {
    written.emplace(std::make_unique<WrittenPdf::File>(WrittenPdf::File{std::move(*staged)}));
  }
  return result;
}

std::vector<PdfResult> CommitPdfs(std::span<WrittenPdf* const> pdfs) {
  std::vector<w2forms::platform::ReplacementFile*> files;
  files.reserve(pdfs.size());
  for (WrittenPdf* pdf : pdfs) files.push_back(&pdf->file_->file);
  std::vector<PdfResult> results;
  results.reserve(pdfs.size());
  for (const w2forms::StagedOutcome& outcome : w2forms::CommitStagedPdfs(files)) {
    PdfResult result;
    result.status = static_cast<int32_t>(outcome.status);
    if (result.status != W2_PDF_OK) result.message = SentenceOf(outcome.message);
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace w2cli
