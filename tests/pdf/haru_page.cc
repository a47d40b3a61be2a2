// The libHaru test document and the font metric tables.
#include "pdf/haru_page.h"

#include <gtest/gtest.h>

#include <map>

#include "pdf/text_primitives.h"

namespace w2test {

// Sets up a libHaru document of blank legal portrait pages for tests to draw on, then saves it to
// a temporary directory and returns the file opened for reading. Drawing has to be finished before
// the first Saved() call, because later calls return the same cached file. The width helpers add
// up fixed metrics, so expected widths don't depend on libHaru's own measuring.
HaruDocument::HaruDocument(int pages) : doc_(HPDF_New(nullptr, nullptr)) {
  for (int i = 0; i < pages; ++i) {
    HPDF_Page page = HPDF_AddPage(doc_);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LEGAL, HPDF_PAGE_PORTRAIT);
    pages_.push_back(page);
  }
}

HaruDocument::~HaruDocument() { HPDF_Free(doc_); }

const PdfFile& HaruDocument::Saved() {
  if (!saved_) {
    // As a page is finished: the text object the primitives leave open is ended.
    for (HPDF_Page page : pages_) w2forms::pdf::CloseText(page);
    const std::string path = (dir_ / "out.pdf").string();
    EXPECT_EQ(HPDF_SaveToFile(doc_, path.c_str()), HPDF_OK);
    saved_ = std::make_unique<PdfFile>(path);
  }
  // The document owns this object, so the reference must not outlive it.
  return *saved_;
}

namespace {

double Width(const std::map<char, int>& metrics, const std::string& bytes, double size) {
  int units = 0;
  for (char c : bytes) {
    auto it = metrics.find(c);
    if (it == metrics.end()) {
      // The test fails here, but the loop goes on and reports further unknown bytes too.
      ADD_FAILURE() << "no metric for byte " << static_cast<int>(static_cast<unsigned char>(c));
      continue;
    }
    units += it->second;
  }
  // For example, "1.5" in Times Bold at 10 pt is 500 + 250 + 500 = 1250 units, or 12.5 pt.
  return units * size / 1000.0;
}

}  // namespace

double TimesBoldWidth(const std::string& bytes, double size) {
  static const std::map<char, int> metrics = {
      {'0', 500}, {'1', 500}, {'2', 500}, {'3', 500}, {'4', 500}, {'5', 500}, {'6', 500},
      {'7', 500}, {'8', 500}, {'9', 500}, {'.', 250}, {',', 250}, {' ', 250}, {'-', 333},
      {'X', 722}, {'e', 444}, {'\xE9', 444}};
  return Width(metrics, bytes, size);
}

double HelveticaWidth(const std::string& bytes, double size) {
  static const std::map<char, int> metrics = {
      {'0', 556}, {'1', 556}, {'2', 556}, {'3', 556}, {'4', 556}, {'5', 556}, {'6', 556},
      {'7', 556}, {'8', 556}, {'9', 556}, {' ', 278}};
  return Width(metrics, bytes, size);
}

}  // namespace w2test
