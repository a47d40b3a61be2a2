// The packed record file as the host handles it: read back and decoded from UTF-8, and
// the temporary one that `print` imports into and removes afterwards.
#pragma once

#include <optional>
#include <string>

namespace w2cli {

struct PackedText {
  std::u16string text;
  int records = 0;  // non-empty pieces between record separators, as the library counts them
};

// Reads the whole file. On failure returns nothing and sets *error to a sentence.
std::optional<PackedText> ReadPackedFile(const std::string& path, std::string* error);

// A fresh, private (mode 0600: it holds social security numbers) file in $TMPDIR or /tmp,
// removed when the object goes, and also when the program is stopped by SIGINT, SIGTERM or
// SIGHUP while it exists. Only one may exist at a time.
class TempPackedFile {
 public:
  TempPackedFile();
  ~TempPackedFile();
  TempPackedFile(const TempPackedFile&) = delete;
  TempPackedFile& operator=(const TempPackedFile&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

}  // namespace w2cli
