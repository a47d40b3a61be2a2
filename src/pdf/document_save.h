// Saving a finished document to its file, which it replaces whole or not at all.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <hpdf.h>

#include "platform/files.h"

namespace w2forms::pdf {

struct SaveOutcome {
  HPDF_STATUS haruStatus = HPDF_OK;                    // libHaru could not build the file
  std::optional<platform::WriteFailure> fileFailure;  // the system could not write it
  bool ok() const { return haruStatus == HPDF_OK && !fileFailure; }
};

// libHaru writes the document into a new file beside path that replaces the file there
// only when all of it was written, flushed and closed; on any failure the file at path is
// left as it was and nothing else is left behind.
// A path that names one of inputs (the files the document was made from) is refused.
SaveOutcome SaveDocument(HPDF_Doc document, std::u16string_view path,
                         std::span<const std::u16string_view> inputs = {});

// As SaveDocument, but a document written whole is handed back in its new file, neither
// flushed to the disk nor in place yet (nor, where the system allows, made: Open::Later):
// committing it (with others, see ReplacementFile::CommitAll) puts it at path, dropping it
// leaves the file at path as it was.
struct WrittenDocument {
  SaveOutcome outcome;
  std::optional<platform::ReplacementFile> file;  // when outcome.ok()
};
WrittenDocument WriteDocument(HPDF_Doc document, std::u16string_view path,
                              std::span<const std::u16string_view> inputs = {},
                              platform::ReplacementFile::Open open = platform::ReplacementFile::Open::Now);

}  // namespace w2forms::pdf
