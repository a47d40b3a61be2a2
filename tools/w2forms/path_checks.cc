// Path checks before the library is called.
#include "path_checks.h"

#include <filesystem>
#include <fstream>

#include "os.h"
#include "text_convert.h"
#include "utf8_path.h"

namespace w2cli {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string FolderOf(const std::string& path) {
  const std::string parent = Utf8Of(PathOf(path).parent_path());
  return parent.empty() ? "." : parent;
}

constexpr const char* Bitmaps[] = {"W2-CopyB.bmp", "W2-CopyC.bmp", "W2-Copy2.bmp"};

}  // namespace

// A packed record file separates its fields by U+001F and its records by U+001E, which no
// text a spreadsheet program writes holds; its first record shows one within a few KB.
bool HoldsRecordSeparators(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  char head[64 * 1024];
  in.read(head, sizeof head);
  const std::string_view bytes(head, static_cast<size_t>(in.gcount()));
  return bytes.find_first_of("\x1e\x1f") != std::string_view::npos;
}

bool IsWorkbookName(const std::string& path) {
  const std::string ext = Lower(Utf8Of(PathOf(path).extension()));
  if (ext == ".xls" || ext == ".xlsx" || ext == ".ods") return true;
  return (ext == ".csv" || ext == ".tsv" || ext == ".txt") && !HoldsRecordSeparators(path);
}

std::optional<std::string> CheckWorkbookPath(const std::string& book) {
  if (!IsWorkbookName(book)) return std::nullopt;
  std::string reason;
  switch (KindOf(book, &reason)) {
    case FileKind::Regular:
      if (CanRead(book, &reason)) return std::nullopt;
      return "cannot open the workbook '" + book + "': " + reason + ".";
    case FileKind::Missing: return "cannot open the workbook '" + book + "': " + reason + ".";
    case FileKind::Directory: return "cannot open the workbook '" + book + "': it is a folder.";
    case FileKind::Other: return "cannot open the workbook '" + book + "': it is not a regular file.";
  }
  return std::nullopt;
}

std::optional<std::string> CheckLibraryCanName(const std::string& path) {
  if (path == "-" || Utf16ToUtf8(Utf8ToUtf16(path)) == path) return std::nullopt;
  return "cannot write '" + path + "': its name is not UTF-8 text, which the library cannot take.";
}

std::optional<std::string> CheckOutputPath(const std::string& out) {
  if (out == "-") return std::nullopt;
  std::string reason;
  if (KindOf(out, &reason) == FileKind::Directory) {
    return "cannot write '" + out + "': it is a folder; name a file.";
  }
  const std::string folder = FolderOf(out);
  if (!CanCreateIn(folder, &reason)) {
    return "cannot write '" + out + "': " +
           (reason == "the folder does not exist" ? "the folder '" + folder + "' does not exist"
                                                  : "the folder '" + folder + "': " + reason) +
           ".";
  }
  return std::nullopt;
}

std::optional<std::string> CheckNotAnInput(const std::string& out, const std::vector<std::string>& inputs) {
  for (const std::string& in : inputs) {
    if (in != "-" && out != "-" && SameFile(in, out)) {
      return "will not write '" + out + "': it is the input '" + in +
             "' itself, which would be lost; choose another output.";
    }
  }
  return std::nullopt;
}

std::vector<std::string> WithAssetBitmaps(std::vector<std::string> inputs, const std::string& assetFolder) {
  for (const char* bitmap : Bitmaps) inputs.push_back(Utf8Of(PathOf(assetFolder) / bitmap));
  return inputs;
}

std::optional<std::string> CheckAssetFolder(const std::string& folder) {
  std::string reason;
  const FileKind kind = KindOf(folder, &reason);
  if (kind == FileKind::Missing) return "the asset folder '" + folder + "' cannot be used: " + reason + ".";
  if (kind != FileKind::Directory) return "the asset folder '" + folder + "' is not a folder.";
  for (const char* bitmap : Bitmaps) {
    const std::string path = Utf8Of(PathOf(folder) / bitmap);
    if (KindOf(path, &reason) != FileKind::Regular) {
      return "the asset folder '" + folder + "' has no " + bitmap +
             " (it needs W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp).";
    }
  }
  return std::nullopt;
}

}  // namespace w2cli
