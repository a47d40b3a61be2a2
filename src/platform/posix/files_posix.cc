// Files on POSIX: UTF-8 paths and file descriptors; a written file replaces its target by rename.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/text_conversion.h"

namespace w2forms::platform {

std::optional<FileStamp> StampFile(std::u16string_view path) {
  const std::optional<std::string> name = Utf16ToUtf8Strict(path);
  struct stat st;
  if (!name || name->empty() || ::stat(name->c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size < 0) {
    return std::nullopt;
  }
  return FileStamp{static_cast<uint64_t>(st.st_size),
                   int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

formats::Result<InputFile, FileError> InputFile::Open(std::u16string_view path) {
  // A path with an unpaired surrogate has no UTF-8 name, so it names no file.
  const std::optional<std::string> name = Utf16ToUtf8Strict(path);
  if (!name || name->empty()) return formats::Fail(FileError::CannotOpen);
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It is cleared
  // again once the file is known to be regular, where it changes nothing anyway.
  const int fd = ::open(name->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return formats::Fail(FileError::CannotOpen);
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return formats::Fail(FileError::CannotOpen);
  }
  return InputFile(fd, static_cast<uint64_t>(st.st_size));
}

InputFile::~InputFile() {
  if (handle_ != ClosedHandle) ::close(static_cast<int>(handle_));
}

std::optional<size_t> InputFile::ReadAt(uint64_t offset, void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(INT64_MAX)) break;  // past any file: the end
    const ssize_t n = ::pread(static_cast<int>(handle_), out + done, count - done,
                              static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

formats::Result<MappedFile, FileError> MappedFile::Map(InputFile& file, uint64_t maxBytes) {
  const auto size = static_cast<size_t>(file.size());
  if (file.size() > maxBytes || size != file.size()) return formats::Fail(FileError::TooLarge);
  if (size == 0) return MappedFile(nullptr, 0);
  const int fd = static_cast<int>(file.handle_);
  void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return formats::Fail(FileError::ReadFailed);
  MappedFile mapped(static_cast<const uint8_t*>(at), size);
  // Bytes past the end of a file that shrank would fault when touched: refuse it now.
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) < size)
    return formats::Fail(FileError::ReadFailed);
  return mapped;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

namespace {

SystemReason ReasonOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return SystemReason::FolderMissing;
    case EACCES:
    case EPERM: return SystemReason::AccessDenied;
    case ENOSPC:
    case EDQUOT: return SystemReason::DiskFull;
    case EROFS: return SystemReason::ReadOnlyDisk;
    case ENAMETOOLONG: return SystemReason::NameTooLong;
    case EISDIR: return SystemReason::IsAFolder;
    case EIO: return SystemReason::InputOutput;
    default: return SystemReason::Other;
  }
}

WriteFailure FailureOf(WriteFailure::Step step, int error) {
  return WriteFailure{step, ReasonOf(error), static_cast<uint32_t>(error)};
}

// Tries for a name of its own in the folder; a clash with another writer is only retried.
constexpr int NameAttempts = 100;

}  // namespace

struct ReplacementFile::Names {
  std::string target;
  std::string fresh;  // the new file, hidden beside the target
};

formats::Result<ReplacementFile, WriteFailure> ReplacementFile::Create(std::u16string_view path) {
  std::optional<std::string> target = Utf16ToUtf8Strict(path);
  if (!target || target->empty()) return formats::Fail(FailureOf(WriteFailure::Step::Create, ENOENT));
  // A link is followed: the file it names is the one replaced, and the link stays.
  struct stat st;
  if (::lstat(target->c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(target->c_str(), nullptr);
    if (real) {
      target = std::string(real);
      std::free(real);
    }
  }
  // Only a regular file is replaced: a rename over a device or a FIFO would put a plain file
  // in its place, and one over a folder fails only after everything was written.
  const bool replacing = ::stat(target->c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) {
    return formats::Fail(WriteFailure{WriteFailure::Step::Create,
                                      S_ISDIR(st.st_mode) ? SystemReason::IsAFolder : SystemReason::NotAFile,
                                      static_cast<uint32_t>(S_ISDIR(st.st_mode) ? EISDIR : EEXIST)});
  }
  const size_t slash = target->rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target->substr(0, slash + 1);
  // A short name of its own, so that a target name near the system's limit still fits.
  static std::atomic<uint32_t> sequence{0};
  const uint64_t seed = (static_cast<uint64_t>(::getpid()) << 32) ^
                        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  int error = EEXIST;
  for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
    char name[40];
    const uint64_t tag = seed * 0x9E3779B97F4A7C15ull + sequence.fetch_add(1);
    std::snprintf(name, sizeof name, ".w2forms-%016llx.tmp", static_cast<unsigned long long>(tag));
    std::string fresh = folder + name;
    // A file that replaces another takes over its permissions and, where the system lets us,
    // its owner: a PDF or packed file of SSNs kept private stays private. Until then the new
    // file is the writer's alone. A new target gets 0666 less the umask, as a file created in
    // place would have had.
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (replacing) {
      // Only root may give a file away; anyone else keeps the new file as their own.
      [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
      if (::fchmod(fd, st.st_mode & 07777) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(fresh.c_str());
        break;
      }
    }
    return ReplacementFile(fd, new Names{*target, std::move(fresh)});
  }
  return formats::Fail(FailureOf(WriteFailure::Step::Create, error));
}

ReplacementFile::~ReplacementFile() {
  if (handle_ != ClosedHandle) ::close(static_cast<int>(handle_));
  if (names_ && !committed_) ::unlink(names_->fresh.c_str());
  delete names_;
}

bool ReplacementFile::Flush() {
  const uint8_t* p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t n = ::write(static_cast<int>(handle_), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure_ = FailureOf(WriteFailure::Step::Write, errno);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

std::optional<WriteFailure> ReplacementFile::Commit() {
  if (!failure_ && handle_ == ClosedHandle) failure_ = FailureOf(WriteFailure::Step::Finish, EBADF);
  if (!failure_ && Flush() && ::fsync(static_cast<int>(handle_)) != 0) {
    failure_ = FailureOf(WriteFailure::Step::Finish, errno);
  }
  if (handle_ != ClosedHandle) {
    const int fd = static_cast<int>(handle_);
    handle_ = ClosedHandle;
    if (::close(fd) != 0 && !failure_) failure_ = FailureOf(WriteFailure::Step::Finish, errno);
  }
  if (!failure_ && ::rename(names_->fresh.c_str(), names_->target.c_str()) != 0) {
    failure_ = FailureOf(WriteFailure::Step::Finish, errno);
  }
  if (failure_) {
    ::unlink(names_->fresh.c_str());
    return failure_;
  }
  committed_ = true;
  return std::nullopt;
}

// The file system takes UTF-8 names, so a file lands at exactly the path the host named.
bool NamesAFile(std::u16string_view path) {
  const std::optional<std::string> name = Utf16ToUtf8Strict(path);
  return name && !name->empty();
}

}  // namespace w2forms::platform
