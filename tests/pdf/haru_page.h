// A libHaru document with US legal pages to draw on, saved and read back for inspection,
// and the Adobe font metrics the expected positions are computed with.
#pragma once

#include <hpdf.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace w2test {

class HaruDocument {
 public:
  explicit HaruDocument(int pages = 1);
  ~HaruDocument();
  HaruDocument(const HaruDocument&) = delete;
  HaruDocument& operator=(const HaruDocument&) = delete;

  HPDF_Doc doc() const { return doc_; }
  HPDF_Page page(int i = 0) const { return pages_.at(i); }
  HPDF_Font font(const char* name) const { return HPDF_GetFont(doc_, name, "WinAnsiEncoding"); }
  // Saves the document once and opens the saved file.
  const PdfFile& Saved();

 private:
  HPDF_Doc doc_;
  std::vector<HPDF_Page> pages_;
  TempDir dir_;
  std::unique_ptr<PdfFile> saved_;
};

// Widths in thousandths of the font size, from the Adobe Font Metrics of the standard
// Type 1 fonts (Times-Bold.afm, Helvetica.afm); only the characters the tests use.
double TimesBoldWidth(const std::string& bytes, double size);
double HelveticaWidth(const std::string& bytes, double size);

inline constexpr double PageHeight = 1008.0;  // US legal, points
inline constexpr double PositionTolerance = 1e-3;  // libHaru writes few decimals

// The baseline of a text whose first line's top is y inches below the page top.
inline double Baseline(double y, double size, int line = 0) {
  return PageHeight - 72.0 * y - size - line * 1.1 * size;
}

}  // namespace w2test
