// The save: libHaru writes the document straight into a replacement file.
#include "pdf/document_save.h"

#include <hpdf_doc.h>
#include <hpdf_streams.h>

#include <utility>

namespace w2forms::pdf {
namespace {

HPDF_STATUS WriteToFile(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size) {
  auto* file = static_cast<platform::ReplacementFile*>(stream->attr);
  return file->Write(bytes, size) ? HPDF_OK : HPDF_FILE_IO_ERROR;
}

}  // namespace

WrittenDocument WriteDocument(HPDF_Doc document, std::u16string_view path,
                              std::span<const std::u16string_view> inputs,
                              platform::ReplacementFile::Open open) {
  // Saving to libHaru's own file writer would leave a piece of the PDF in place of the old
  // file whenever the disk fills up or memory runs out halfway; saving to its memory stream
  // and copying that out would hold a second copy of the whole PDF (some 4 KB a record).
  // So the save gets a writer stream of our own: HPDF_SaveToStream writes into whatever
  // stream the document holds, and empties only a memory stream before it does.
  auto file = platform::ReplacementFile::Create(path, inputs, open);
  if (!file) return {{HPDF_OK, file.error()}, std::nullopt};
  HPDF_Stream writer = HPDF_CallbackWriter_New(document->mmgr, WriteToFile, &file.value());
  if (writer == nullptr) {
    const HPDF_STATUS s = HPDF_GetError(document);
    return {{s != HPDF_OK ? s : HPDF_FAILD_TO_ALLOC_MEM, std::nullopt}, std::nullopt};
  }
  if (document->stream != nullptr) HPDF_Stream_Free(document->stream);
  document->stream = writer;
  const HPDF_STATUS s = HPDF_SaveToStream(document);
  // The stream must not outlive the file it writes to; HPDF_Free frees it otherwise.
  HPDF_Stream_Free(document->stream);
  document->stream = nullptr;
  if (file->failure()) return {{HPDF_OK, file->failure()}, std::nullopt};
  if (s != HPDF_OK) return {{s, std::nullopt}, std::nullopt};
  return {{}, std::move(file.value())};
}

SaveOutcome SaveDocument(HPDF_Doc document, std::u16string_view path,
                         std::span<const std::u16string_view> inputs) {
  WrittenDocument written = WriteDocument(document, path, inputs);
  if (!written.outcome.ok()) return written.outcome;
  if (auto failure = written.file->Commit()) return {HPDF_OK, failure};
  return {};
}

}  // namespace w2forms::pdf
