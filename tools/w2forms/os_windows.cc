// The operating-system seam on Windows (w2forms.exe): UTF-16 paths for every file, the wide
// command line, and a console control handler that removes the temporary files on Ctrl-C.
// (The private folder of those files is removed with them.)
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os.h"

namespace w2cli {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  }
  return out;
}

std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return "it does not exist";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_SHARING_VIOLATION: return "another program has it open";
    case ERROR_WRITE_PROTECT: return "the file system is read-only";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    default: break;
  }
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", n);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  return message.empty() ? "Windows error " + std::to_string(error) : Utf8(message);
}

// A handle that closes itself.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (ok()) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

HANDLE OpenExisting(const std::string& path, DWORD access) {
  return CreateFileW(Wide(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The live temporary files, for the console control handler, which Windows runs on a thread
// of its own; the mutex keeps it from seeing a half-published path. They all stand in one
// folder of our own under the user's temporary folder, made with the first and removed with
// the last.
constexpr int TempSlots = 8;
std::mutex g_tempLock;
std::wstring g_tempPaths[TempSlots];
bool g_tempInUse[TempSlots];
std::wstring g_privateFolder;  // with its closing backslash; empty when there is none
int g_liveTemps = 0;
// The library's calls now running, and whether a stop has come: the handler waits for the
// calls, whose hidden replacement files beside their targets the command cannot name.
std::atomic<int> g_libraryCalls{0};
std::atomic<bool> g_stopping{false};

// Removes whatever the private folder holds (the library's hidden replacement file beside its
// target included) and the folder; true when it is gone. Called with g_tempLock held.
bool EmptyPrivateFolder() {
  if (g_privateFolder.empty()) return true;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((g_privateFolder + L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") DeleteFileW((g_privateFolder + name).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  if (!RemoveDirectoryW(g_privateFolder.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  g_privateFolder.clear();
  return true;
}

BOOL WINAPI RemoveTempsOnStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  g_stopping = true;
  while (g_libraryCalls.load() > 0) Sleep(20);
  // A file the library still has open cannot be deleted until it is closed, which happens
  // within moments; so each is tried for up to two seconds.
  for (int attempt = 0; attempt < 40; ++attempt) {
    bool left = false;
    {
      const std::lock_guard<std::mutex> lock(g_tempLock);
      for (int i = 0; i < TempSlots; ++i) {
        if (!g_tempInUse[i]) continue;
        if (DeleteFileW(g_tempPaths[i].c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
          g_tempInUse[i] = false;
        } else {
          left = true;
        }
      }
      if (!EmptyPrivateFolder()) left = true;
    }
    if (!left) break;
    Sleep(50);
  }
  return FALSE;  // then the default handler ends the program, as without us
}

}  // namespace

FileKind KindOf(const std::string& path, std::string* reason) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (reason != nullptr) *reason = Reason(GetLastError());
    return FileKind::Missing;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
  const Handle h(OpenExisting(path, 0));
  if (h.ok() && GetFileType(h.h) != FILE_TYPE_DISK) return FileKind::Other;
  return FileKind::Regular;
}

bool SameFile(const std::string& a, const std::string& b) {
  const Handle ha(OpenExisting(a, 0)), hb(OpenExisting(b, 0));
  if (!ha.ok() || !hb.ok()) return false;
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!GetFileInformationByHandle(ha.h, &ia) || !GetFileInformationByHandle(hb.h, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool CanRead(const std::string& path, std::string* reason) {
  const Handle h(OpenExisting(path, GENERIC_READ));
  if (h.ok()) return true;
  *reason = Reason(GetLastError());
  return false;
}

bool CanCreateIn(const std::string& folder, std::string* reason) {
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    *reason = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                  ? "the folder does not exist"
                  : Reason(error);
    return false;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *reason = "it is not a folder";
    return false;
  }
  // Windows's permissions are not told by attributes: making a file there is the test.
  wchar_t probe[MAX_PATH];
  if (GetTempFileNameW(Wide(folder).c_str(), L"w2f", 0, probe) == 0) {
    *reason = Reason(GetLastError());
    return false;
  }
  DeleteFileW(probe);
  return true;
}

std::optional<std::string> ReadBounded(const std::string& path, size_t limit, std::string* error) {
  const bool standardInput = path == "-";
  const std::string shown = standardInput ? "standard input" : "'" + path + "'";
  const std::string tooLarge = "cannot read " + shown +
                               ": it is larger than a packed record file can be (" +
                               std::to_string(limit / (1024 * 1024)) + " MB).";
  std::string bytes;
  if (standardInput) {
    _setmode(_fileno(stdin), _O_BINARY);
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
      if (bytes.size() + n > limit) {
        *error = tooLarge;
        return std::nullopt;
      }
      bytes.append(buffer, n);
    }
    if (std::ferror(stdin)) {
      *error = "cannot read standard input.";
      return std::nullopt;
    }
    return bytes;
  }
  const FileKind kind = KindOf(path, nullptr);
  if (kind == FileKind::Directory || kind == FileKind::Other) {
    *error = "cannot read " + shown + ": it is " +
             (kind == FileKind::Directory ? "a folder" : "not a regular file (a device or a pipe)") +
             "; name a packed record file.";
    return std::nullopt;
  }
  const Handle h(OpenExisting(path, GENERIC_READ));
  LARGE_INTEGER size{};
  if (!h.ok() || !GetFileSizeEx(h.h, &size)) {
    *error = "cannot read " + shown + ": " + Reason(GetLastError()) + ".";
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    *error = tooLarge;
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(h.h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      *error = "cannot read " + shown + ": " + Reason(GetLastError()) + ".";
      return std::nullopt;
    }
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

bool WriteStandardOutput(std::string_view bytes) {
  // Bytes as they are: no CR before each LF in a PDF or a packed file.
  _setmode(_fileno(stdout), _O_BINARY);
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

std::optional<std::string> ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::nullopt;
    if (n < path.size()) return Utf8(path.substr(0, n));
    if (path.size() >= 32768) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

bool WriteReplacing(const std::string& path, std::string_view bytes, std::string* reason) {
  const std::wstring target = Wide(path);
  // Only a regular file is replaced, never a folder or a device such as NUL.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = "it is a folder";
    return false;
  }
  if (GetFileType(Handle(OpenExisting(path, 0)).h) == FILE_TYPE_CHAR) {
    *reason = "it is not a regular file (a device)";
    return false;
  }
  const size_t cut = target.find_last_of(L"\\/:");
  const std::wstring folder = cut == std::wstring::npos ? L"" : target.substr(0, cut + 1);
  // A new name in the target's folder: CREATE_NEW never takes over a file already there.
  static unsigned serial = 0;
  std::wstring fresh;
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    fresh = folder + L".w2forms-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount() + serial++) + L".new";
    h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      if (error != ERROR_FILE_EXISTS) break;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    *reason = Reason(error);
    return false;
  }
  error = 0;
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr)) error = GetLastError();
    else if (wrote == 0) error = ERROR_DISK_FULL;
    else done += wrote;
  }
  if (error == 0 && !FlushFileBuffers(h)) error = GetLastError();
  if (!CloseHandle(h) && error == 0) error = GetLastError();
  if (error == 0) {
    // The new file takes the place, not the attributes, of the old one; made hidden so that
    // no one opens it half-written, it is shown again before the move.
    SetFileAttributesW(fresh.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(fresh.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error = GetLastError();
    }
  }
  if (error != 0) {
    DeleteFileW(fresh.c_str());
    *reason = Reason(error);
    return false;
  }
  return true;
}

unsigned ProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Files are opened as handles, of which a process may hold millions.
size_t OpenFilesToSpare() { return SIZE_MAX; }

TempFile::TempFile(std::string_view suffix) {
  wchar_t system[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, system);
  if (n == 0 || n > MAX_PATH) {
    error_ = "the temporary folder's path is too long.";
    return;
  }
  const std::lock_guard<std::mutex> lock(g_tempLock);
  for (int i = 0; i < TempSlots && slot_ < 0; ++i) {
    if (!g_tempInUse[i]) slot_ = i;
  }
  if (slot_ < 0) {
    error_ = "too many temporary files at once.";
    return;
  }
  // The user's own temporary folder, which Windows gives to that user alone, and in it a
  // folder of ours. CREATE_NEW and CreateDirectoryW never take over what is there already; a
  // clash only tries the next name.
  static unsigned serial = 0;
  DWORD lastError = 0;
  for (int attempt = 0; attempt < 100 && g_privateFolder.empty(); ++attempt) {
    const std::wstring name = std::wstring(system, n) + L"w2forms-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount() + serial++);
    if (CreateDirectoryW(name.c_str(), nullptr)) {
      g_privateFolder = name + L"\\";
    } else if ((lastError = GetLastError()) != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (g_privateFolder.empty()) {
    error_ = "cannot create a private folder in '" + Utf8(std::wstring(system, n)) + "': " +
             Reason(lastError) + ".";
    slot_ = -1;
    return;
  }
  const std::wstring wideSuffix = Wide(std::string(suffix));
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::wstring name = g_privateFolder + std::to_wstring(serial++) + wideSuffix;
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      lastError = GetLastError();
      if (lastError != ERROR_FILE_EXISTS) break;
      continue;
    }
    CloseHandle(h);
    path_ = Utf8(name);
    g_tempPaths[slot_] = name;
  }
  if (path_.empty()) {
    error_ = "cannot create a temporary file in '" + Utf8(g_privateFolder) + "': " +
             Reason(lastError) + ".";
    slot_ = -1;
    if (g_liveTemps == 0) EmptyPrivateFolder();
    return;
  }
  g_tempInUse[slot_] = true;
  ++g_liveTemps;
}

TempFile::~TempFile() {
  if (path_.empty()) return;
  const std::lock_guard<std::mutex> lock(g_tempLock);
  if (g_tempInUse[slot_]) DeleteFileW(g_tempPaths[slot_].c_str());
  g_tempInUse[slot_] = false;
  if (--g_liveTemps == 0) {
    EmptyPrivateFolder();
  }
}

LibraryCall::LibraryCall() {
  g_libraryCalls.fetch_add(1);
  if (!g_stopping.load()) return;
  // The stop's handler ends the program once the calls still running are done.
  g_libraryCalls.fetch_sub(1);
  Sleep(INFINITE);
}

LibraryCall::~LibraryCall() { g_libraryCalls.fetch_sub(1); }

namespace {
void InstallStopHandler() { SetConsoleCtrlHandler(RemoveTempsOnStop, TRUE); }
}  // namespace

}  // namespace w2cli

// The wide command line, so that every argument arrives as typed whatever the ANSI code
// page holds; the command works in UTF-8 from here on.
extern "C" int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> utf8;
  for (int i = 0; i < argc; ++i) utf8.push_back(w2cli::Utf8(argv[i]));
  std::vector<char*> args;
  for (std::string& a : utf8) args.push_back(a.data());
  args.push_back(nullptr);
  w2cli::InstallStopHandler();
  return w2cli::Main(argc, args.data());
}
