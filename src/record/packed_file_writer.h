// PackedFileWriter: W-2 records written as a packed record file, UTF-8 with no byte-order
// mark, 0x1E between records and 0x1F between fields.
#pragma once

#include <optional>
#include <string_view>

#include "platform/files.h"
#include "record/w2_record.h"

namespace w2forms {

// Returns errors as values: Add and Close say whether every byte so far reached the file.
// The fields must hold no separator (the row mapping replaces them by blanks). A writer
// dropped without Close still closes its file.
class PackedFileWriter {
 public:
  // Creates the file, or empties it when it exists; nothing when it cannot be opened, or
  // when the path holds an unpaired surrogate and so names no file.
  static std::optional<PackedFileWriter> Create(std::u16string_view path);

  // Appends one record of 60 fields; false once any write has failed.
  bool Add(const W2Record& record);
  // Flushes and closes the file; false when any write or the close failed.
  bool Close();

  int recordCount() const { return records_; }

 private:
  explicit PackedFileWriter(platform::OutputFile file) : file_(std::move(file)) {}

  platform::OutputFile file_;
  int records_ = 0;
  bool failed_ = false;
};

}  // namespace w2forms
