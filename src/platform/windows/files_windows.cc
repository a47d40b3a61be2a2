// Files on Windows, always by their UTF-16 path, so that every file is exactly the one the
// host named, whatever the ANSI code page; a written file replaces its target by MoveFileExW.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <optional>

#include "platform/files.h"
#include "platform/windows/wide_path.h"

namespace w2forms::platform {
namespace {

HANDLE Handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

std::optional<FileStamp> StampFile(std::u16string_view path) {
  const std::optional<std::wstring> name = WidePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!name || !GetFileAttributesExW(name->c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return std::nullopt;
  }
  const uint64_t written =
      uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
  return FileStamp{uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow,
                   static_cast<int64_t>(written)};
}

formats::Result<InputFile, FileError> InputFile::Open(std::u16string_view path) {
  const std::optional<std::wstring> name = WidePath(path);
  if (!name) return formats::Fail(FileError::CannotOpen);
  // Others may read and even replace the file meanwhile, as with a POSIX descriptor. A
  // folder does not open without FILE_FLAG_BACKUP_SEMANTICS, and a device or pipe is
  // refused below, so only a file on a disk is read.
  const HANDLE h = CreateFileW(name->c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return formats::Fail(FileError::CannotOpen);
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size) || size.QuadPart < 0) {
    CloseHandle(h);
    return formats::Fail(FileError::CannotOpen);
  }
  return InputFile(reinterpret_cast<std::intptr_t>(h), static_cast<uint64_t>(size.QuadPart));
}

InputFile::~InputFile() {
  if (handle_ != ClosedHandle) CloseHandle(Handle(handle_));
}

std::optional<size_t> InputFile::ReadAt(uint64_t offset, void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(INT64_MAX)) break;  // past any file: the end
    // ReadFile takes at most a DWORD of bytes at a time; the offset rides in OVERLAPPED.
    const DWORD want = count - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count - done);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(Handle(handle_), out + done, want, &got, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

formats::Result<MappedFile, FileError> MappedFile::Map(InputFile& file, uint64_t maxBytes) {
  const auto size = static_cast<size_t>(file.size());
  if (file.size() > maxBytes || size != file.size()) return formats::Fail(FileError::TooLarge);
  if (size == 0) return MappedFile(nullptr, 0);  // an empty file has no mapping
  // The mapping object covers the file as it is now; a view larger than that (the file has
  // shrunk since it was opened) is refused. The view keeps the object alive once closed.
  const HANDLE mapping =
      CreateFileMappingW(Handle(file.handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return formats::Fail(FileError::ReadFailed);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
  CloseHandle(mapping);
  if (view == nullptr) return formats::Fail(FileError::ReadFailed);
  return MappedFile(static_cast<const uint8_t*>(view), size);
}

MappedFile::~MappedFile() {
  if (data_) UnmapViewOfFile(data_);
}

namespace {

SystemReason ReasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return SystemReason::FolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return SystemReason::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SystemReason::DiskFull;
    case ERROR_WRITE_PROTECT: return SystemReason::ReadOnlyDisk;
    case ERROR_FILENAME_EXCED_RANGE: return SystemReason::NameTooLong;
    case ERROR_DIRECTORY: return SystemReason::IsAFolder;
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return SystemReason::InputOutput;
    default: return SystemReason::Other;
  }
}

WriteFailure FailureOf(WriteFailure::Step step, DWORD error) {
  return WriteFailure{step, ReasonOf(error), static_cast<uint32_t>(error)};
}

constexpr int NameAttempts = 100;

// A file's identity on Windows: the volume's serial number and the file's index on it, the
// same however the path is spelt (short names, case, links, another drive letter).
std::optional<BY_HANDLE_FILE_INFORMATION> IdentityOf(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return info;
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

struct ReplacementFile::Names {
  std::wstring target;
  std::wstring fresh;  // the new file, beside the target
};

formats::Result<ReplacementFile, WriteFailure> ReplacementFile::Create(
    std::u16string_view path, std::span<const std::u16string_view> inputs, Open) {
  const std::optional<std::wstring> target = WidePath(path);
  if (!target) return formats::Fail(FailureOf(WriteFailure::Step::Create, ERROR_PATH_NOT_FOUND));
  const DWORD attributes = GetFileAttributesW(target->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return formats::Fail(FailureOf(WriteFailure::Step::Create, ERROR_DIRECTORY));
  }
  // The call's own input, written over, would be lost with the call half done.
  if (const auto out = inputs.empty() ? std::nullopt : IdentityOf(*target)) {
    for (std::u16string_view input : inputs) {
      const std::optional<std::wstring> inputPath = WidePath(input);
      const auto in = inputPath ? IdentityOf(*inputPath) : std::nullopt;
      if (in && SameIdentity(*in, *out)) {
        return formats::Fail(WriteFailure{WriteFailure::Step::Create, SystemReason::IsAnInput, 0});
      }
    }
  }
  const size_t slash = target->find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target->substr(0, slash + 1);
  DWORD error = ERROR_FILE_EXISTS;
  const unsigned long long seed = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                                  GetTickCount64() ^ reinterpret_cast<std::uintptr_t>(&error);
  for (int attempt = 0; attempt < NameAttempts && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++attempt) {
    wchar_t name[40];
    std::swprintf(name, 40, L".w2forms-%016llx.tmp", seed * 0x9E3779B97F4A7C15ull + attempt);
    std::wstring fresh = folder + name;
    const HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      return ReplacementFile(reinterpret_cast<std::intptr_t>(h), new Names{*target, std::move(fresh)});
    }
    error = GetLastError();
  }
  return formats::Fail(FailureOf(WriteFailure::Step::Create, error));
}

ReplacementFile::~ReplacementFile() {
  if (handle_ != ClosedHandle) CloseHandle(Handle(handle_));
  if (names_ && !committed_) DeleteFileW(names_->fresh.c_str());
  delete names_;
}

bool ReplacementFile::Flush() {
  const uint8_t* p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    const DWORD want = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD wrote = 0;
    if (!WriteFile(Handle(handle_), p, want, &wrote, nullptr) || wrote == 0) {
      failure_ = FailureOf(WriteFailure::Step::Write, GetLastError());
      return false;
    }
    p += wrote;
    left -= wrote;
  }
  buffer_.clear();
  return true;
}

std::optional<WriteFailure> ReplacementFile::Commit() {
  if (!failure_ && handle_ == ClosedHandle) failure_ = FailureOf(WriteFailure::Step::Finish, ERROR_INVALID_HANDLE);
  if (!failure_ && Flush() && !FlushFileBuffers(Handle(handle_))) {
    failure_ = FailureOf(WriteFailure::Step::Finish, GetLastError());
  }
  if (handle_ != ClosedHandle) {
    const HANDLE h = Handle(handle_);
    handle_ = ClosedHandle;
    if (!CloseHandle(h) && !failure_) failure_ = FailureOf(WriteFailure::Step::Finish, GetLastError());
  }
  if (!failure_ && !MoveFileExW(names_->fresh.c_str(), names_->target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure_ = FailureOf(WriteFailure::Step::Finish, GetLastError());
  }
  if (failure_) {
    DeleteFileW(names_->fresh.c_str());
    return failure_;
  }
  committed_ = true;
  return std::nullopt;
}

// Windows has no flush of a folder: a move with MOVEFILE_WRITE_THROUGH returns once the move
// is on the disk, so each file is committed on its own.
std::vector<std::optional<WriteFailure>> ReplacementFile::CommitAll(
    std::span<ReplacementFile* const> files) {
  std::vector<std::optional<WriteFailure>> outcomes;
  outcomes.reserve(files.size());
  for (ReplacementFile* file : files) outcomes.push_back(file->Commit());
  return outcomes;
}

// Windows names files in UTF-16, so any text names one, unpaired surrogates included.
bool NamesAFile(std::u16string_view path) { return WidePath(path).has_value(); }

}  // namespace w2forms::platform
