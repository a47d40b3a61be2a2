// File access through the C library, bounded and with every error checked.
#include "platform/files.h"

#include <sys/stat.h>

namespace w2forms::platform {

Result<std::vector<uint8_t>, FileError> ReadWholeFile(const std::string& utf8Path,
                                                      uint64_t maxBytes) {
  std::FILE* f = std::fopen(utf8Path.c_str(), "rb");
  if (!f) return Fail(FileError::CannotOpen);
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return Fail(FileError::CannotOpen);
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    return Fail(FileError::TooLarge);
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  // A file that shrank while being read is a read failure, not a shorter file.
  const bool failed = got != bytes.size() || std::ferror(f);
  std::fclose(f);
  if (failed) return Fail(FileError::ReadFailed);
  return bytes;
}

std::optional<OutputFile> OutputFile::Create(const std::string& utf8Path) {
  std::FILE* f = std::fopen(utf8Path.c_str(), "wb");
  if (!f) return std::nullopt;
  return OutputFile(f);
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

bool OutputFile::Write(const void* bytes, size_t count) {
  if (!file_) return false;
  return count == 0 || std::fwrite(bytes, 1, count, file_) == count;
}

bool OutputFile::Close() {
  if (!file_) return false;
  const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return flushed && closed;
}

}  // namespace w2forms::platform
