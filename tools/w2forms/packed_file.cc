// Reading a packed record file, and the temporary file of `print`.
#include "packed_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "text_convert.h"

namespace w2cli {
namespace {

constexpr char16_t RecordSeparator = u'\x1e';

// The library takes the records as a NUL-terminated string, so a NUL in the file would
// silently drop every record after it; such a file is refused instead.
bool FindNul(const std::string& bytes, size_t* offset) {
  const size_t at = bytes.find('\0');
  if (at == std::string::npos) return false;
  *offset = at;
  return true;
}

int CountRecords(std::u16string_view text) {
  int records = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(RecordSeparator, start);
    const size_t stop = end == std::u16string_view::npos ? text.size() : end;
    if (stop > start) ++records;
    if (end == std::u16string_view::npos) return records;
    start = end + 1;
  }
}

// The path of the live temporary file, for the signal handler. A fixed array: the handler
// may only call async-signal-safe functions such as unlink.
char g_tempPath[4096];

void RemoveTempAndReraise(int sig) {
  if (g_tempPath[0] != '\0') unlink(g_tempPath);
  signal(sig, SIG_DFL);
  raise(sig);
}

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

std::optional<PackedText> ReadPackedFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read '" + path + "': " + std::strerror(errno) + ".";
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read '" + path + "'.";
    return std::nullopt;
  }
  size_t nul = 0;
  if (FindNul(bytes, &nul)) {
    *error = "'" + path + "' holds a NUL byte at offset " + std::to_string(nul) +
             "; a packed record file never does.";
    return std::nullopt;
  }
  PackedText packed;
  packed.text = Utf8ToUtf16(bytes);
  packed.records = CountRecords(packed.text);
  return packed;
}

TempPackedFile::TempPackedFile() {
  const char* dir = getenv("TMPDIR");
  std::string pattern = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += "w2forms-XXXXXX.w2p";
  if (pattern.size() >= sizeof g_tempPath) {
    error_ = "the temporary folder's path is too long.";
    return;
  }
  // Signals are held while the path is published so that no handler sees half of it.
  sigset_t stop, old;
  sigemptyset(&stop);
  for (int sig : StopSignals) sigaddset(&stop, sig);
  sigprocmask(SIG_BLOCK, &stop, &old);
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) {
    error_ = "cannot create a temporary file in '" + pattern.substr(0, pattern.rfind('/')) +
             "': " + std::strerror(errno) + ".";
  } else {
    close(fd);
    path_ = pattern;
    std::memcpy(g_tempPath, path_.c_str(), path_.size() + 1);
    for (int sig : StopSignals) {
      struct sigaction action {}, previous {};
      sigaction(sig, nullptr, &previous);
      if (previous.sa_handler == SIG_IGN) continue;  // e.g. SIGHUP under nohup stays ignored
      action.sa_handler = RemoveTempAndReraise;
      sigemptyset(&action.sa_mask);
      sigaction(sig, &action, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

TempPackedFile::~TempPackedFile() {
  if (path_.empty()) return;
  for (int sig : StopSignals) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler == RemoveTempAndReraise) signal(sig, SIG_DFL);
  }
  g_tempPath[0] = '\0';
  unlink(path_.c_str());
}

}  // namespace w2cli
