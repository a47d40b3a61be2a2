// What the command needs from the operating system, behind one seam: os_posix.cc here, a
// Windows file beside it for w2forms.exe. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace w2cli {

// The command itself, with its arguments in UTF-8; each system's entry point (main, or
// wmain on Windows) calls it.
int Main(int argc, char** argv);

enum class FileKind { Missing, Regular, Directory, Other };

// What stands at path; *reason gets the system's words when it cannot be looked at (a
// folder on the way that may not be searched, for instance).
FileKind KindOf(const std::string& path, std::string* reason);

// True when both paths name one existing file (the same device and inode), however they are
// spelt. A path that does not exist is no file's twin.
bool SameFile(const std::string& a, const std::string& b);

// Whether the file can be opened for reading; when not, *reason says why.
bool CanRead(const std::string& path, std::string* reason);

// Whether a new file can be made in folder; when not, *reason says why in a few words.
bool CanCreateIn(const std::string& folder, std::string* reason);

// The whole of a regular file, or of standard input for "-", up to limit bytes. Refuses a
// folder, a device or a pipe named by path without reading from it, and anything longer
// than limit; *error then holds a sentence naming the path.
std::optional<std::string> ReadBounded(const std::string& path, size_t limit, std::string* error);

// Standard output for bytes: no newline translation. False when a write failed.
bool WriteStandardOutput(std::string_view bytes);

bool StandardErrorIsTerminal();

// The file of the running program, whatever name or PATH entry started it.
std::optional<std::string> ExecutablePath();

// Puts bytes at path as one step: they go to a new file beside it (so that the move stays on
// one file system), which is flushed to the disk and then moved over path; it gets the mode of
// the file it replaces, or a new file's usual mode. On any failure only the new file is
// removed, so that a file already at path stays as it was (a full disk must not cost the
// last good copy), and *reason says why in a few words.
bool WriteReplacing(const std::string& path, std::string_view bytes, std::string* reason);

// The processors the command may run print jobs on.
unsigned ProcessorCount();

// How many files the command may hold open at once beyond the few it keeps open anyway:
// the system's limit on open files, which on POSIX systems is first raised as far as the
// hard limit lets it. The most there is to say where a system sets no limit that matters.
size_t OpenFilesToSpare();

// Held around each call of the library. A call that saves writes its new file under a hidden
// name beside the target and moves it over the target only when it is complete; a stop
// signal (Ctrl-C, a termination, a closed terminal, a timer) that came during the call would
// leave that file behind, full of social security numbers. So such a signal waits until no
// call is running; then the command's private files go and the program stops as the signal
// asks. A call that would start after the signal does not start. On Windows the same holds
// for Ctrl-C, Ctrl-Break and the console's closing.
class LibraryCall {
 public:
  LibraryCall();
  ~LibraryCall();
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;
};

// A fresh private file (readable by its owner only: it holds social security numbers) in the
// system's temporary folder, removed when the object goes and also when the program is
// stopped by a signal while it exists (see LibraryCall). At most eight at a time.
class TempFile {
 public:
  explicit TempFile(std::string_view suffix);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  int slot_ = -1;
};

}  // namespace w2cli
