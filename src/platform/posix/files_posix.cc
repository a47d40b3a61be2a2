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
  std::string fresh;  // the new file, hidden beside the target; empty until it is made
  mode_t mode;        // the target's, given to the new file just before it replaces it
  // What making the new file needs: the folder (with its '/', or empty), and whether it
  // replaces a file and whose.
  std::string folder;
  bool replacing;
  uid_t owner;
  gid_t group;
};

namespace {

// A chain of links longer than this is taken for a loop, as the kernel does (its limit).
constexpr int MaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link at path leads to, followed link by link under the rule of the kernel's
// fs.protected_symlinks, which a system may have switched off: in a folder that everyone may
// write to and that keeps its files to their owners (/tmp), a link is followed only when it
// belongs to the writer or to the folder's owner, so that no other user can send our output,
// SSNs and all, over a file of their choosing. A link that leads nowhere or round in a loop
// is refused too: replacing it would put the PDF where the link was. The folders on the way
// are the system's to resolve.
formats::Result<std::string, SystemReason> FollowLinks(std::string path) {
  for (int hops = 0;; ++hops) {
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0) {
      if (hops > 0 && (errno == ENOENT || errno == ENOTDIR)) return formats::Fail(SystemReason::LinkDangling);
      return path;  // no file yet, or one the create will report on
    }
    if (!S_ISLNK(link.st_mode)) return path;
    if (hops == MaxLinkHops) return formats::Fail(SystemReason::LinkLoops);
    const std::string folder = FolderOf(path);
    struct stat dir;
    if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
        link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
      return formats::Fail(SystemReason::LinkNotTrusted);
    }
    std::string to(static_cast<size_t>(link.st_size > 0 ? link.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n < 0 || static_cast<size_t>(n) >= to.size()) return formats::Fail(SystemReason::LinkDangling);
    to.resize(static_cast<size_t>(n));
    if (to.empty()) return formats::Fail(SystemReason::LinkDangling);
    path = to[0] == '/' ? to : folder + "/" + to;
  }
}

// The mode a new file gets in folder: 0666 less the umask, or what the folder's default ACL
// gives. The umask cannot be read without setting it, which would change it for every thread
// of the host for a moment, so an empty file is made and looked at instead.
mode_t NewFileMode(const std::string& folder, uint64_t tag) {
  char name[48];
  std::snprintf(name, sizeof name, ".w2forms-%016llx.mode", static_cast<unsigned long long>(tag));
  const std::string probe = folder + name;
  mode_t mode = 0600;
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0) mode = st.st_mode & 0777;
    ::close(fd);
    ::unlink(probe.c_str());
  }
  return mode;
}

bool SameFileAs(const struct stat& file, std::u16string_view otherPath) {
  const std::optional<std::string> other = Utf16ToUtf8Strict(otherPath);
  struct stat st;
  return other && !other->empty() && ::stat(other->c_str(), &st) == 0 && st.st_dev == file.st_dev &&
         st.st_ino == file.st_ino;
}

}  // namespace

formats::Result<ReplacementFile, WriteFailure> ReplacementFile::Create(
    std::u16string_view path, std::span<const std::u16string_view> inputs, Open open) {
  const std::optional<std::string> given = Utf16ToUtf8Strict(path);
  if (!given || given->empty()) return formats::Fail(FailureOf(WriteFailure::Step::Create, ENOENT));
  // A link is followed (by the rule above): the file it names is the one replaced, and the
  // link stays.
  auto followed = FollowLinks(*given);
  if (!followed) return formats::Fail(WriteFailure{WriteFailure::Step::Create, followed.error(), 0});
  const std::string target = std::move(followed.value());
  // Only a regular file is replaced: a rename over a device or a FIFO would put a plain file
  // in its place, and one over a folder fails only after everything was written.
  struct stat st;
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) {
    return formats::Fail(WriteFailure{WriteFailure::Step::Create,
                                      S_ISDIR(st.st_mode) ? SystemReason::IsAFolder : SystemReason::NotAFile,
                                      static_cast<uint32_t>(S_ISDIR(st.st_mode) ? EISDIR : EEXIST)});
  }
  // The call's own input, written over, would be lost with the call half done.
  for (std::u16string_view input : inputs) {
    if (replacing && SameFileAs(st, input)) {
      return formats::Fail(WriteFailure{WriteFailure::Step::Create, SystemReason::IsAnInput, 0});
    }
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  auto* names = new Names{target, {}, replacing ? static_cast<mode_t>(st.st_mode & 07777) : mode_t{0600},
                          folder, replacing, replacing ? st.st_uid : 0, replacing ? st.st_gid : 0};
  ReplacementFile file(ClosedHandle, names);
  file.openPending_ = true;
  if (open == Open::Now && !file.OpenNew()) return formats::Fail(*file.failure_);
  return file;
}

bool ReplacementFile::OpenNew() {
  openPending_ = false;
  // A short name of its own, so that a target name near the system's limit still fits.
  static std::atomic<uint32_t> sequence{0};
  const uint64_t seed = (static_cast<uint64_t>(::getpid()) << 32) ^
                        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  int error = EEXIST;
  for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
    char name[40];
    const uint64_t tag = seed * 0x9E3779B97F4A7C15ull + sequence.fetch_add(1);
    std::snprintf(name, sizeof name, ".w2forms-%016llx.tmp", static_cast<unsigned long long>(tag));
    std::string fresh = names_->folder + name;
    // The new file is the writer's alone while the SSNs go into it; only just before it
    // replaces the target does it take the target's permissions, or for a new target those
    // a file created in place would have had.
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = errno;
      continue;
    }
    // A file that replaces another takes over, where the system lets us, its owner: only root
    // may give a file away; anyone else keeps the new file as their own.
    if (names_->replacing) {
      [[maybe_unused]] const int owned = ::fchown(fd, names_->owner, names_->group);
    } else {
      names_->mode = NewFileMode(names_->folder, tag);
    }
    handle_ = fd;
    names_->fresh = std::move(fresh);
    return true;
  }
  failure_ = FailureOf(WriteFailure::Step::Create, error);
  return false;
}

ReplacementFile::~ReplacementFile() {
  if (handle_ != ClosedHandle) ::close(static_cast<int>(handle_));
  if (names_ && !committed_ && !names_->fresh.empty()) ::unlink(names_->fresh.c_str());
  delete names_;
}

bool ReplacementFile::Flush() {
  if (openPending_ && !OpenNew()) return false;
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
  if (!failure_ && handle_ == ClosedHandle && !openPending_) failure_ = FailureOf(WriteFailure::Step::Finish, EBADF);
  if (!failure_ && Flush() && ::fsync(static_cast<int>(handle_)) != 0) {
    failure_ = FailureOf(WriteFailure::Step::Finish, errno);
  }
  if (!failure_ && ::fchmod(static_cast<int>(handle_), names_->mode) != 0) {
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
    if (!names_->fresh.empty()) ::unlink(names_->fresh.c_str());
    return failure_;
  }
  committed_ = true;
  return std::nullopt;
}

std::vector<std::optional<WriteFailure>> ReplacementFile::CommitAll(
    std::span<ReplacementFile* const> files) {
  // Every file's bytes go to the system and the disk is asked to start on them before any is
  // waited for, so the disk writes them all at once and each fsync below mostly finds its
  // file written already.
  for (ReplacementFile* file : files) {
    if (file->failure_ || (file->handle_ == ClosedHandle && !file->openPending_) || !file->Flush()) continue;
#if defined(__linux__)
    // Only a request: a failure to write shows again at the fsync, which reports it.
    ::sync_file_range(static_cast<int>(file->handle_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }
  std::vector<std::optional<WriteFailure>> outcomes(files.size());
  std::vector<std::string> folders;      // of the files moved into place, each once
  std::vector<size_t> folderOf(files.size(), 0);
  for (size_t i = 0; i < files.size(); ++i) {
    outcomes[i] = files[i]->Commit();
    if (outcomes[i]) continue;
    const std::string folder = FolderOf(files[i]->names_->target);
    size_t f = 0;
    while (f < folders.size() && folders[f] != folder) ++f;
    if (f == folders.size()) folders.push_back(folder);
    folderOf[i] = f;
  }
  // A rename is only on the disk once its folder is: until then a crash may bring the old
  // file back or lose a new one, so no file counts as written before its folder is flushed.
  // A file system that cannot flush a folder says so with EINVAL, and keeps its entries by
  // its own means.
  for (size_t f = 0; f < folders.size(); ++f) {
    const int fd = ::open(folders[f].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
      ::close(fd);
    }
    if (error == 0) continue;
    for (size_t i = 0; i < files.size(); ++i) {
      if (!outcomes[i] && folderOf[i] == f) outcomes[i] = FailureOf(WriteFailure::Step::Finish, error);
    }
  }
  return outcomes;
}

// The file system takes UTF-8 names, so a file lands at exactly the path the host named.
bool NamesAFile(std::u16string_view path) {
  const std::optional<std::string> name = Utf16ToUtf8Strict(path);
  return name && !name->empty();
}

}  // namespace w2forms::platform
