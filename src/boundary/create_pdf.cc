// W2CreatePdf's life cycle: validate, start imaging, create the document, load the
// backgrounds, add the page pairs, save, free.
#include "boundary/create_pdf.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <hpdf.h>

#include "boundary/generation_error.h"
#include "boundary/host_floating_point.h"
#include "boundary/pdf_guard.h"
#include "boundary/write_failure_messages.h"
#include "pdf/asset_path.h"
#include "pdf/background_image.h"
#include "pdf/document_save.h"
#include "pdf/print_preferences.h"
#include "pdf/record_pages.h"
#include "platform/files.h"
#include "platform/imaging_session.h"
#include "record/packed_text.h"

namespace w2forms {
namespace {

bool Missing(const char16_t* s) { return s == nullptr || s[0] == 0; }

// Runs outside the generation's guard, so it must not allocate: a host short of memory
// still gets its status and sentence.
PdfStatus Refuse(PdfStatus status, const MessageBuffer& msg) noexcept {
  msg.Write(FixedPdfStatusSentence(status));
  return status;
}

// Loads all three backgrounds, then fails if any is missing: a bad file never stops the
// other loads.
pdf::BackgroundImages LoadBackgrounds(HPDF_Doc doc, const std::u16string (&paths)[3]) {
  pdf::BackgroundImages images{pdf::LoadBackgroundImage(doc, paths[0]),
                               pdf::LoadBackgroundImage(doc, paths[1]),
                               pdf::LoadBackgroundImage(doc, paths[2])};
  if (!images.copyB || !images.copyC || !images.copy2) {
    throw GenerationError(GenerationFailure::BackgroundsNotLoaded);
  }
  return images;
}

// The sentence of a save the system refused. The status is the one libHaru's own file writer
// gives the same failure: it could not open the file, or a write to it failed.
std::u16string SaveFailureSentence(const platform::WriteFailure& failure) {
  const uint32_t s = failure.step == platform::WriteFailure::Step::Create ? HPDF_FILE_OPEN_ERROR
                                                                         : HPDF_FILE_IO_ERROR;
  return PdfStatusMessage(PdfStatus::SaveFailed, s) + u" " + WriteFailureSentence(failure);
}

// With staged set, a document written whole is handed over there instead of committed.
PdfStatus Generate(HPDF_Doc doc, const HaruErrorState& haru, std::u16string_view outPdfPath,
                   std::u16string_view assetFolder, std::u16string_view packedRecords,
                   bool maskSsn, const MessageBuffer& msg,
                   std::optional<platform::ReplacementFile>* staged) {
  // Compression applies to each stream as it is created, so it comes first.
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  // A viewer that ignores the preferences still prints; only a refused allocation matters.
  if (!pdf::SetPrintPreferences(doc) && haru.outOfMemory) throw std::bad_alloc();
  const std::u16string backgrounds[3] = {pdf::JoinAssetPath(assetFolder, pdf::CopyBFile),
                                         pdf::JoinAssetPath(assetFolder, pdf::CopyCFile),
                                         pdf::JoinAssetPath(assetFolder, pdf::Copy2File)};
  const pdf::BackgroundImages images = LoadBackgrounds(doc, backgrounds);

  const std::vector<std::u16string_view> recordTexts = SplitPackedText(packedRecords, RecordSeparator);
  uint64_t pageCount = 0;
  for (std::u16string_view recordText : recordTexts) pageCount += recordText.empty() ? 0 : 2;
  if (!pdf::PreparePageTree(doc, pageCount)) throw GenerationError(GenerationFailure::PageTreeRefused);

  pdf::SharedPageParts shared;
  int pages = 0;
  for (std::u16string_view recordText : recordTexts) {
    if (recordText.empty()) continue;
    // Drawing on after a page was refused would only draw on nothing.
    if (!pdf::AddRecordPages(doc, ParseW2Record(recordText), images, shared, maskSsn)) {
      if (haru.outOfMemory) throw std::bad_alloc();
      throw GenerationError(GenerationFailure::PageNotAdded);
    }
    pages += 2;
  }
  if (pages == 0) throw GenerationError(GenerationFailure::NoPrintableRecords);

  if (!platform::NamesAFile(outPdfPath)) throw GenerationError(GenerationFailure::PathNotConverted);
  // The PDF must never take the place of one of its own backgrounds.
  const std::u16string_view inputs[3] = {backgrounds[0], backgrounds[1], backgrounds[2]};
  pdf::SaveOutcome saved;
  if (staged != nullptr) {
    // A PDF of one or a few employees fits the file's buffer whole, so its file is made
    // only when it is committed, on whichever thread commits it.
    pdf::WrittenDocument written =
        pdf::WriteDocument(doc, outPdfPath, inputs, platform::ReplacementFile::Open::Later);
    saved = written.outcome;
    if (written.file) staged->emplace(std::move(*written.file));
  } else {
    saved = pdf::SaveDocument(doc, outPdfPath, inputs);
  }
  if (saved.haruStatus != HPDF_OK) {
    msg.Write(PdfStatusMessage(PdfStatus::SaveFailed, static_cast<uint32_t>(saved.haruStatus)) +
              (haru.outOfMemory ? std::u16string(u" ") + SaveNoMemorySentence : u""));
    return PdfStatus::SaveFailed;
  }
  if (saved.fileFailure) {
    msg.Write(SaveFailureSentence(*saved.fileFailure));
    return PdfStatus::SaveFailed;
  }
  return PdfStatus::Saved;
}

PdfStatus Create(const char16_t* outPdfPath, const char16_t* assetFolder,
                 const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg,
                 std::optional<platform::ReplacementFile>* staged) noexcept {
  msg.Write(u"");
  if (Missing(outPdfPath)) return Refuse(PdfStatus::NoOutputPath, msg);
  if (Missing(assetFolder)) return Refuse(PdfStatus::NoAssetFolder, msg);
  if (Missing(packedRecords)) return Refuse(PdfStatus::NoRecords, msg);

  std::optional<platform::ImagingSession> imaging(std::in_place);
  if (!imaging->ok()) return Refuse(PdfStatus::ImagingUnavailable, msg);
  HaruErrorState haru;
  HPDF_Doc doc = HPDF_New(OnHaruError, &haru);
  if (doc == nullptr) {
    imaging.reset();
    return Refuse(PdfStatus::DocumentNotCreated, msg);
  }
  const PdfStatus status = GuardGeneration(msg, haru, [&] {
    return Generate(doc, haru, outPdfPath, assetFolder, packedRecords, maskSsn, msg, staged);
  });
  HPDF_Free(doc);
  imaging.reset();
  return status;
}

}  // namespace

PdfStatus CreatePdf(const char16_t* outPdfPath, const char16_t* assetFolder,
                    const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg) noexcept {
  return Create(outPdfPath, assetFolder, packedRecords, maskSsn, msg, nullptr);
}

PdfStatus StagePdf(const char16_t* outPdfPath, const char16_t* assetFolder,
                   const char16_t* packedRecords, bool maskSsn, const MessageBuffer& msg,
                   std::optional<platform::ReplacementFile>& staged) noexcept {
  const HostFloatingPoint hostFloatingPoint;
  staged.reset();
  return Create(outPdfPath, assetFolder, packedRecords, maskSsn, msg, &staged);
}

std::vector<StagedOutcome> CommitStagedPdfs(std::span<platform::ReplacementFile* const> files) {
  std::vector<StagedOutcome> outcomes;
  outcomes.reserve(files.size());
  for (const std::optional<platform::WriteFailure>& failure : platform::ReplacementFile::CommitAll(files)) {
    if (failure) {
      outcomes.push_back({PdfStatus::SaveFailed, SaveFailureSentence(*failure)});
    } else {
      outcomes.push_back({PdfStatus::Saved, {}});
    }
  }
  return outcomes;
}

}  // namespace w2forms
