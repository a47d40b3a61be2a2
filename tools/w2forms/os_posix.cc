// The operating-system seam on Linux and other POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "os.h"

namespace w2cli {
namespace {

std::string Reason(int error) {
  switch (error) {
    case ENOENT: return "it does not exist";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOTDIR: return "a part of the path is not a folder";
    case EROFS: return "the file system is read-only";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file would be larger than allowed";
    default: return std::strerror(error);
  }
}

// The live temporary files, for the signal handler. Fixed arrays: a handler may only call
// async-signal-safe functions such as unlink, and must not see a half-written path. They all
// stand in one private folder (mode 0700), made with the first and removed with the last.
constexpr int TempSlots = 8;
constexpr size_t TempPathRoom = 4096;
char g_tempPaths[TempSlots][TempPathRoom];
volatile sig_atomic_t g_tempInUse[TempSlots];
char g_privateFolder[TempPathRoom];
volatile sig_atomic_t g_privateFolderMade = 0;
int g_liveTemps = 0;
// Every signal whose default action ends the program and that a user, a terminal, a pipe or
// a timer sends in the ordinary course. SIGPIPE is ignored instead (see InstallStopHandlers).
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
// The library's calls now running, and the first stop signal that came during one. Lock-free
// atomics, which a handler may touch.
std::atomic<int> g_libraryCalls{0};
std::atomic<int> g_heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Empties the private folder and removes it, with async-signal-safe calls only. Besides our
// own files it may hold one whose name we cannot know: the hidden replacement file that the
// library writes beside its target and moves over it. opendir and readdir may not be called
// in a handler, so on Linux the folder is read with the getdents64 system call itself;
// elsewhere such a file stays, and so does the (private) folder that holds it.
void EmptyPrivateFolder() {
  for (int i = 0; i < TempSlots; ++i) {
    if (g_tempInUse[i]) unlink(g_tempPaths[i]);
  }
  if (!g_privateFolderMade) return;
#ifdef __linux__
  const int dir = open(g_privateFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) static char entries[8192];
    for (int rounds = 0; rounds < 64; ++rounds) {
      const long n = syscall(SYS_getdents64, dir, entries, sizeof entries);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        struct Entry {
          uint64_t ino;
          int64_t off;
          unsigned short reclen;
          unsigned char type;
          char name[1];
        };
        const auto* e = reinterpret_cast<const Entry*>(entries + at);
        const bool dots = e->name[0] == '.' && (e->name[1] == '\0' || (e->name[1] == '.' && e->name[2] == '\0'));
        if (!dots) unlinkat(dir, e->name, 0);
        at += e->reclen;
      }
    }
    close(dir);
  }
#endif
  rmdir(g_privateFolder);
}

// Removes our files and ends the program as the signal asks (a core dump for SIGQUIT). In a
// handler the signal is blocked until the handler returns, so the raise takes effect then.
void StopNow(int sig) {
  EmptyPrivateFolder();
  signal(sig, SIG_DFL);
  raise(sig);
}

// A library call that is saving writes its new file under a hidden name beside the target,
// a name the command cannot know: ended mid-save, the file would stay there, full of social
// security numbers. So a stop during a call is held, and the call's end carries it out.
void OnStop(int sig) {
  if (g_libraryCalls.load() > 0) {
    int none = 0;
    g_heldSignal.compare_exchange_strong(none, sig);
    if (g_libraryCalls.load() > 0) return;
    // The last call ended between the two looks, possibly before it could see the signal.
  }
  StopNow(sig);
}

void InstallStopHandlers() {
  for (int sig : StopSignals) {
    struct sigaction action {}, previous {};
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // SIGHUP under nohup stays ignored
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    for (int other : StopSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
  // A reader that closes standard output early (head) must not end the program by SIGPIPE
  // before its files are removed: the write fails with EPIPE instead, an ordinary failure.
  signal(SIGPIPE, SIG_IGN);
}

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : StopSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

FileKind KindOf(const std::string& path, std::string* reason) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (reason != nullptr) *reason = Reason(errno);
    return FileKind::Missing;
  }
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Directory;
  return FileKind::Other;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CanRead(const std::string& path, std::string* reason) {
  if (access(path.c_str(), R_OK) == 0) return true;
  *reason = Reason(errno);
  return false;
}

bool CanCreateIn(const std::string& folder, std::string* reason) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    *reason = errno == ENOENT ? "the folder does not exist" : Reason(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *reason = "it is not a folder";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    *reason = Reason(errno);
    return false;
  }
  return true;
}

std::optional<std::string> ReadBounded(const std::string& path, size_t limit, std::string* error) {
  const bool standardInput = path == "-";
  const std::string shown = standardInput ? "standard input" : "'" + path + "'";
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + shown + ": " + Reason(errno) + ".";
    return std::nullopt;
  }
  struct stat st {};
  if (!standardInput) {
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const bool folder = S_ISDIR(st.st_mode);
      close(fd);
      *error = "cannot read " + shown + ": it is " +
               (folder ? "a folder" : "not a regular file (a device or a pipe)") +
               "; name a packed record file.";
      return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
      close(fd);
      *error = "cannot read " + shown + ": it is larger than a packed record file can be (" +
               std::to_string(limit / (1024 * 1024)) + " MB).";
      return std::nullopt;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      if (!standardInput) close(fd);
      *error = "cannot read " + shown + ": " + Reason(saved) + ".";
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      if (!standardInput) close(fd);
      *error = "cannot read " + shown + ": it is larger than a packed record file can be (" +
               std::to_string(limit / (1024 * 1024)) + " MB).";
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  if (!standardInput) close(fd);
  return bytes;
}

bool WriteStandardOutput(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::optional<std::string> ExecutablePath() {
  // The kernel's link to the running executable.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.string();
}

namespace {

// A chain of links longer than this is taken for a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a link at path leads to, link by link, by the rule of the kernel's
// fs.protected_symlinks whether or not the system has it on: in a folder that everyone may
// write to and that keeps files to their owners (/tmp), only a link of the writer's own or of
// the folder's owner is followed, so that no other user can send the output over a file of
// their choosing. A link to nothing, or a loop, is refused too rather than replaced.
std::optional<std::string> FollowLinks(std::string path, std::string* reason) {
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
      if (hops > 0 && (errno == ENOENT || errno == ENOTDIR)) {
        *reason = "it is a link that leads to no file";
        return std::nullopt;
      }
      return path;
    }
    if (!S_ISLNK(link.st_mode)) return path;
    if (hops == MaxLinkHops) {
      *reason = "it is a link that leads round in a loop";
      return std::nullopt;
    }
    const std::string folder = FolderOfPath(path);
    struct stat dir {};
    if (stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
        link.st_uid != geteuid() && link.st_uid != dir.st_uid) {
      *reason = "it is a link that another user made in a shared folder, which is not followed";
      return std::nullopt;
    }
    std::string to(static_cast<size_t>(link.st_size > 0 ? link.st_size : 0) + 256, '\0');
    const ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) {
      *reason = "it is a link that leads to no file";
      return std::nullopt;
    }
    to.resize(static_cast<size_t>(n));
    path = to[0] == '/' ? to : folder + "/" + to;
  }
}

}  // namespace

bool WriteReplacing(const std::string& given, std::string_view bytes, std::string* reason) {
  // A link is followed (by the rule above): the file it names is replaced, and the link stays.
  const std::optional<std::string> followed = FollowLinks(given, reason);
  if (!followed) return false;
  const std::string path = *followed;
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  // Only a regular file is replaced: a move over a device such as /dev/null or over a FIFO
  // would put a plain file in its place.
  if (exists && !S_ISREG(old.st_mode)) {
    *reason = S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file (a device or a pipe)";
    return false;
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string fresh = folder + ".w2forms-XXXXXX";  // short: fits beside a target of any name
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    // Only the main thread writes outputs, so reading the umask by setting it back is safe.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // Ctrl-C is held until the new file is moved or removed: it holds social security numbers
  // and must not be left beside the target under a hidden name.
  const sigset_t stop = StopSet();
  sigset_t held;
  sigprocmask(SIG_BLOCK, &stop, &held);
  int saved = 0;
  const int fd = mkostemp(fresh.data(), O_CLOEXEC);  // mode 0600 until it is complete
  if (fd < 0) {
    saved = errno;
  } else {
    for (size_t done = 0; saved == 0 && done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) saved = n < 0 ? errno : ENOSPC;
      else done += static_cast<size_t>(n);
    }
    if (saved == 0 && fchmod(fd, mode) != 0) saved = errno;
    if (saved == 0 && fsync(fd) != 0) saved = errno;
    if (close(fd) != 0 && saved == 0) saved = errno;
    if (saved == 0 && rename(fresh.c_str(), path.c_str()) != 0) saved = errno;
    if (saved != 0) unlink(fresh.c_str());
  }
  sigprocmask(SIG_SETMASK, &held, nullptr);
  if (saved != 0) *reason = Reason(saved);
  return saved == 0;
}

unsigned ProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

size_t OpenFilesToSpare() {
  // Standard streams, the workbook, the backgrounds and the library's own reads.
  constexpr rlim_t KeptOpen = 32;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  // The soft limit is often 1,024 under a far higher hard one: raising it is what the hard
  // limit is there to allow.
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return limit.rlim_cur > KeptOpen ? static_cast<size_t>(limit.rlim_cur - KeptOpen) : 0;
}

TempFile::TempFile(std::string_view suffix) {
  // Signals are held while a path is published so that no handler sees half of it.
  const sigset_t stop = StopSet();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &stop, &old);
  if (!g_privateFolderMade) {
    const char* dir = getenv("TMPDIR");
    std::string pattern = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "w2forms-XXXXXX";
    if (pattern.size() + 32 >= TempPathRoom) {
      error_ = "the temporary folder's path is too long.";
    } else if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700: it will hold SSNs
      error_ = "cannot create a private folder in '" + pattern.substr(0, pattern.rfind('/')) +
               "': " + Reason(errno) + ".";
    } else {
      std::memcpy(g_privateFolder, pattern.c_str(), pattern.size() + 1);
      g_privateFolderMade = 1;
    }
  }
  for (int i = 0; i < TempSlots && slot_ < 0 && error_.empty(); ++i) {
    if (!g_tempInUse[i]) slot_ = i;
  }
  std::string path = std::string(g_privateFolder) + "/XXXXXX" + std::string(suffix);
  const int fd = slot_ < 0 ? -1 : mkstemps(path.data(), static_cast<int>(suffix.size()));
  if (!error_.empty()) {
    // said above
  } else if (slot_ < 0) {
    error_ = "too many temporary files at once.";
  } else if (fd < 0) {
    error_ = "cannot create a temporary file in '" + std::string(g_privateFolder) + "': " +
             Reason(errno) + ".";
    slot_ = -1;
  } else {
    close(fd);
    path_ = path;
    std::memcpy(g_tempPaths[slot_], path_.c_str(), path_.size() + 1);
    g_tempInUse[slot_] = 1;
    ++g_liveTemps;
  }
  if (path_.empty() && g_liveTemps == 0 && g_privateFolderMade) {
    rmdir(g_privateFolder);
    g_privateFolderMade = 0;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

TempFile::~TempFile() {
  if (path_.empty()) return;
  const sigset_t stop = StopSet();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &stop, &old);
  unlink(path_.c_str());
  g_tempInUse[slot_] = 0;
  if (--g_liveTemps == 0) {
    // The last one takes the folder with it, and anything the library left in it.
    EmptyPrivateFolder();
    g_privateFolderMade = 0;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

LibraryCall::LibraryCall() {
  g_libraryCalls.fetch_add(1);
  const int held = g_heldSignal.load();
  if (held == 0) return;
  // A stop came while another call ran: this one does not start.
  if (g_libraryCalls.fetch_sub(1) == 1) StopNow(held);
  for (;;) pause();  // the call still running stops the program when it ends
}

LibraryCall::~LibraryCall() {
  if (g_libraryCalls.fetch_sub(1) != 1) return;
  const int held = g_heldSignal.load();
  if (held == 0) return;
  const sigset_t stop = StopSet();
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  EmptyPrivateFolder();
  signal(held, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, held);
  raise(held);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the signal, pending since the raise, ends us here
  _exit(128 + held);
}

}  // namespace w2cli

// Arguments arrive as the bytes the user typed, which the command takes as UTF-8.
int main(int argc, char** argv) {
  w2cli::InstallStopHandlers();
  return w2cli::Main(argc, argv);
}
