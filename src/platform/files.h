// Reading and writing files at UTF-8 paths, with every failure reported as a value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace w2forms::platform {

enum class FileError { CannotOpen, TooLarge, ReadFailed };

// The whole file, refused when it is larger than maxBytes (checked before allocating).
Result<std::vector<uint8_t>, FileError> ReadWholeFile(const std::string& utf8Path,
                                                      uint64_t maxBytes);

// A file open for writing bytes, created or emptied; closed when it goes out of scope.
// Writes and the close report failure, so a full disk is never taken for success.
class OutputFile {
 public:
  static std::optional<OutputFile> Create(const std::string& utf8Path);
  OutputFile(OutputFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  bool Write(const void* bytes, size_t count);
  // Flushes and closes; false when anything written did not reach the file.
  bool Close();

 private:
  explicit OutputFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

}  // namespace w2forms::platform
