// Helpers shared by the tests: folders, test data, UTF-16 literals and PDF inspection.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace w2test {

// The source tree (tests run with it as their working folder).
std::filesystem::path SourceDir();
// A file under tests/data.
std::filesystem::path TestData(const std::string& relative);

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::u16string U16(const std::string& utf8);
std::string Utf8(const std::u16string& text);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// True when /dev/full is there to show a full disk: it accepts the open and fails every write
// that reaches it with ENOSPC.
bool HaveDevFull();

// A bottom-up 24-bit BMP file of w x h pixels; pixel(x, y) gives 0xRRGGBB, y from the top.
std::string MakeBmp24(int width, int height, const std::function<uint32_t(int x, int y)>& pixel);
// Writes W2-CopyB.bmp, W2-CopyC.bmp and W2-Copy2.bmp (small 24-bit images) into folder.
void WriteTestAssets(const std::filesystem::path& folder, int width = 83, int height = 34);

// One operator of a page's content stream with its operands, as qpdf parses them.
struct ContentOp {
  std::string op;
  std::vector<double> numbers;  // numeric operands in order
  std::vector<std::string> names;  // name operands without the slash
  std::vector<std::string> strings;  // string operands, decoded to their bytes
};

// A string shown by Tj inside BT ... ET, with the text state in force.
struct TextRun {
  std::string font;  // the font's BaseFont, e.g. "Times-Bold"
  double size = 0;
  double x = 0, y = 0;  // the Td position in points, origin bottom-left
  std::string bytes;
};

// An image drawn with "w 0 0 h x y cm /Name Do".
struct ImagePlacement {
  int objectId = 0;
  double x = 0, y = 0, width = 0, height = 0;
};

struct ImageInfo {
  int objectId = 0;
  int width = 0, height = 0, bitsPerComponent = 0;
  std::string colorSpace;
  std::string filter;
};

// One of the streams a page's /Contents names, in order.
struct ContentStreamInfo {
  int objectId = 0;
  std::string filter;  // the first /Filter, "" for none
};

class PdfFile {
 public:
  explicit PdfFile(const std::filesystem::path& path);
  ~PdfFile();
  int pageCount() const;
  std::array<double, 4> mediaBox(int page) const;  // 0-based page
  std::vector<ContentOp> ops(int page) const;
  std::vector<TextRun> textRuns(int page) const;
  std::vector<ImagePlacement> images(int page) const;
  std::vector<ImageInfo> imageObjects() const;  // every image XObject of the file
  std::vector<ContentStreamInfo> contentStreams(int page) const;
  // The catalog's /ViewerPreferences, each entry's value as the file writes it ("/None").
  std::map<std::string, std::string> viewerPreferences() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace w2test
