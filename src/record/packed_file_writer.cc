// Writing packed record files.
#include "record/packed_file_writer.h"

#include <algorithm>

#include "platform/text_conversion.h"
#include "record/packed_text.h"

namespace w2forms {

formats::Result<PackedFileWriter, platform::WriteFailure> PackedFileWriter::Create(
    std::u16string_view path, std::span<const std::u16string_view> inputs) {
  auto file = platform::ReplacementFile::Create(path, inputs);
  if (!file) return formats::Fail(file.error());
  return PackedFileWriter(std::move(file.value()));
}

PackedAdd PackedFileWriter::Add(const W2Record& record) {
  if (stopped_) return PackedAdd::WriteFailed;
  // The record's text whole, separators included, goes through one conversion: a separator
  // between two fields keeps a surrogate at the end of one from pairing with the next, so
  // the bytes are those of each field converted alone. An unpaired surrogate in a cell
  // becomes U+FFFD, as the Windows UTF-8 converter writes it, so the host always reads back
  // valid UTF-8.
  // Sized once and written in place: appending sixty short fields one at a time costs more
  // than copying their characters.
  std::u16string& text = joined_;
  const bool first = records_ == 0;
  size_t units = W2FieldCount - (first ? 1 : 0);  // the separators
  for (const std::u16string& field : record) units += field.size();
  text.resize(units);
  char16_t* p = text.data();
  if (!first) *p++ = RecordSeparator;
  for (int i = 0; i < W2FieldCount; ++i) {
    if (i > 0) *p++ = FieldSeparator;
    p = std::copy(record[i].begin(), record[i].end(), p);
  }
  std::string& bytes = encoded_;
  bytes.clear();
  platform::AppendUtf8(bytes, text);
  if (bytes.size() > maxBytes_ - bytes_) {
    stopped_ = true;
    return PackedAdd::TooLarge;
  }
  if (!file_.Write(bytes.data(), bytes.size())) {
    stopped_ = true;
    return PackedAdd::WriteFailed;
  }
  bytes_ += bytes.size();
  ++records_;
  return PackedAdd::Added;
}

std::optional<platform::WriteFailure> PackedFileWriter::Commit() { return file_.Commit(); }

}  // namespace w2forms
