// Files by path, the operating system's part of every file the library reads or writes.
// Paths arrive as the host gave them, in UTF-16; each system names its files its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/result.h"

namespace w2forms::platform {

enum class FileError { CannotOpen, TooLarge, ReadFailed };

// A file open for reading. Only a regular file opens: a folder, a FIFO or a device is
// refused at once (CannotOpen), so that naming one never blocks or reads without end.
class InputFile final : public formats::ByteSource {
 public:
  static formats::Result<InputFile, FileError> Open(std::u16string_view path);
  InputFile(InputFile&& other) noexcept : handle_(other.handle_), size_(other.size_) {
    other.handle_ = ClosedHandle;
  }
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile() override;

  // The file's size when it was opened.
  uint64_t size() const override { return size_; }
  // Up to count bytes from offset into buffer: the number read, fewer only at the end of
  // the file; nothing when the system reports a failure.
  std::optional<size_t> ReadAt(uint64_t offset, void* buffer, size_t count) override;

 private:
  friend class MappedFile;
  static constexpr std::intptr_t ClosedHandle = -1;
  InputFile(std::intptr_t handle, uint64_t size) : handle_(handle), size_(size) {}
  std::intptr_t handle_;  // the system's open file
  uint64_t size_;
};

// The whole file, refused when it is larger than maxBytes (checked before allocating).
// Only a regular file is read (see InputFile); a file that shrinks while read is ReadFailed.
formats::Result<std::vector<uint8_t>, FileError> ReadWholeFile(std::u16string_view path,
                                                               uint64_t maxBytes);

// What tells one version of a file from another without reading it: its size and when it
// was last written, in the system's own units. Two stamps of one path that are equal say the
// file is very likely unchanged; a writer that keeps the size and restores the time is not
// seen.
struct FileStamp {
  uint64_t size = 0;
  int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at path, or nothing when the path names no such file.
std::optional<FileStamp> StampFile(std::u16string_view path);

// A file already open, read whole from its start by the same rules.
formats::Result<std::vector<uint8_t>, FileError> ReadWholeFile(InputFile& file, uint64_t maxBytes);

// A file's bytes mapped read-only into memory: the system brings them in from its file cache
// as they are first touched, so nothing is zero-filled or copied, and the mapping stays
// valid after the file is closed. What another program writes into the file meanwhile shows
// through, so a reader must bound every field it reads again. On POSIX a file cut short
// while it is mapped faults when its lost bytes are touched; Windows refuses to cut it, or to
// replace it by a move, while it is mapped.
class MappedFile {
 public:
  // The whole of an open file, refused (TooLarge) when larger than maxBytes; ReadFailed when
  // the system cannot map it or the file has shrunk since it was opened.
  static formats::Result<MappedFile, FileError> Map(InputFile& file, uint64_t maxBytes);
  MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  MappedFile& operator=(MappedFile&&) = delete;
  ~MappedFile();

  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  const uint8_t* data_;  // null for an empty file, which maps nothing
  size_t size_;
};

// Why the system refused to write a file, in terms a clerk can act on.
enum class SystemReason {
  FolderMissing,  // the folder of the path does not exist (or a part of it is no folder)
  AccessDenied,   // no permission to create or replace the file there
  DiskFull,       // no space left, or the user's quota is used up
  ReadOnlyDisk,   // the file system is mounted read-only
  NameTooLong,    // the path or one of its names is longer than the system allows
  IsAFolder,      // the path names a folder, which a file cannot replace
  NotAFile,       // the path names a device, a FIFO or a socket, which is never replaced
  InputOutput,    // the disk reported an input/output error
  LinkNotTrusted,  // a link another user made in a shared folder such as /tmp: not followed
  LinkDangling,    // a link to nothing, which is not replaced
  LinkLoops,       // a chain of links that never ends
  IsAnInput,       // the path names a file the same call reads
  Other,          // anything else: systemCode holds the system's own number
};

struct WriteFailure {
  enum class Step { Create, Write, Finish };  // Finish: flush to disk, close, replace
  Step step;
  SystemReason reason;
  uint32_t systemCode;  // errno on POSIX, GetLastError() on Windows
};

// A new file written beside the file at a path, which replaces that file whole only when
// Commit succeeds: until then a file already at the path stays exactly as it was, and a
// ReplacementFile that goes without a successful Commit removes its new file, so a failed,
// abandoned or interrupted write never leaves a partial file behind. The new file lives in
// the target's folder, because only a move within one file system is atomic (rename on
// POSIX, MoveFileExW with MOVEFILE_REPLACE_EXISTING on Windows).
//
// A link at the path is followed only where the kernel's protected-symlinks rule would follow
// it, and one that leads to no file is refused. A path that names one of inputs (the same
// file, however spelt) is refused too: the call would destroy what it reads.
class ReplacementFile {
 public:
  // When the new file is made: at once, or (Later) only when its first bytes go to the
  // system, at the latest in Commit, so that a writer that gathers a whole file in memory
  // can leave the making of it to whoever commits; a failure to make it is then reported
  // there, as a failure to create. Windows makes it at once either way.
  enum class Open { Now, Later };
  static formats::Result<ReplacementFile, WriteFailure> Create(
      std::u16string_view path, std::span<const std::u16string_view> inputs = {},
      Open open = Open::Now);
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();

  // Buffered. False once any write has failed (failure() says why); later writes do nothing.
  bool Write(const void* bytes, size_t count);
  // Writes what is buffered, flushes the file to the disk, closes it and moves it over the
  // target. Nothing on success; otherwise why, and the new file is gone.
  std::optional<WriteFailure> Commit();
  const std::optional<WriteFailure>& failure() const { return failure_; }

  // Commits several files as Commit commits each: a file replaces its target only once all
  // of its bytes are on the disk, and on any failure its target stays as it was. Together
  // they cost far less than one by one: the disk is set to work on every file before the
  // first is waited for, and on POSIX each folder's entries are flushed once for all of
  // them; a file counts as committed only once the entry naming it is flushed too. Returns
  // each file's failure, in order, or nothing for a file now in place.
  static std::vector<std::optional<WriteFailure>> CommitAll(std::span<ReplacementFile* const> files);

 private:
  struct Names;  // the system's names of the target and of the new file
  ReplacementFile(std::intptr_t handle, Names* names);
  bool Flush();
  bool OpenNew();  // makes the new file; false with failure_ set when it cannot

  std::intptr_t handle_;  // the new file, open for writing; ClosedHandle after the close
  Names* names_;          // owned; null once moved from
  std::vector<uint8_t> buffer_;
  std::optional<WriteFailure> failure_;
  bool committed_ = false;
  bool openPending_ = false;  // the new file is still to be made (Open::Later)
  static constexpr std::intptr_t ClosedHandle = -1;
  // Bytes gathered before each write to the system: a packed record file arrives record by
  // record.
  static constexpr size_t BufferBytes = 64 * 1024;
};

// Whether the path has a form in which this system names files at all (POSIX: UTF-8, so no
// unpaired surrogate; Windows: any UTF-16 text). An empty path names no file.
bool NamesAFile(std::u16string_view path);

}  // namespace w2forms::platform
