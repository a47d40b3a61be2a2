// PackedFileWriter: W-2 records written as a packed record file, UTF-8 with no byte-order
// mark, 0x1E between records and 0x1F between fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/result.h"
#include "platform/files.h"
#include "record/w2_record.h"

namespace w2forms {

// The host reads a packed record file back into memory whole and decodes it to UTF-16
// (up to twice the bytes), then hands that text to W2CreatePdf, which splits it once more:
// 64 MiB of file is some 320 MB in a 32-bit host, well within its 2 GB. It holds about
// 170,000 records of a typical 380 bytes, far beyond one payroll run's W-2s.
inline constexpr uint64_t MaxPackedFileBytes = uint64_t{64} << 20;

enum class PackedAdd { Added, WriteFailed, TooLarge };

// Returns errors as values. The records go to a new file that replaces the file at the path
// only when Commit succeeds; a writer dropped without Commit leaves that file as it was and
// removes its own. The fields must hold no separator (the row mapping replaces them by
// blanks).
class PackedFileWriter {
 public:
  // The new file, or why it could not be created (an unpaired surrogate names no file).
  // The file is refused when it is one of inputs (see ReplacementFile).
  static formats::Result<PackedFileWriter, platform::WriteFailure> Create(
      std::u16string_view path, std::span<const std::u16string_view> inputs = {});

  // Appends one record of 60 fields, unless the file would pass maxBytes; nothing more is
  // written after a failure.
  PackedAdd Add(const W2Record& record);
  // Finishes the file and puts it in place; why not, when a write or the close failed.
  std::optional<platform::WriteFailure> Commit();

  int recordCount() const { return records_; }
  void SetMaxBytes(uint64_t maxBytes) { maxBytes_ = maxBytes; }

 private:
  explicit PackedFileWriter(platform::ReplacementFile file) : file_(std::move(file)) {}

  platform::ReplacementFile file_;
  // The record being added, as text and as bytes; their buffers serve record after record.
  std::u16string joined_;
  std::string encoded_;
  int records_ = 0;
  uint64_t bytes_ = 0;
  uint64_t maxBytes_ = MaxPackedFileBytes;
  bool stopped_ = false;
};

}  // namespace w2forms
