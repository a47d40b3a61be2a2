// Whether a text fits the cell the copy prints it in, decided by the copy's own fitting on a
// scratch page, for the data check's "too long for its box".
#pragma once

#include <hpdf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdf/copy_layout.h"

namespace w2forms::pdf {

enum class FitOutcome {
  Fits,     // at the cell's size, or shrunk but above the floor
  Cut,      // a left-aligned text cut at its end even at the floor size
  RunsOut,  // a right-aligned text still too wide at the floor size: it runs out to the left
};

struct FitVerdict {
  FitOutcome outcome = FitOutcome::Fits;
  double size = 0;  // the size the copy prints it at
};

// A scratch libHaru document with one page in the copy's font. Measures nothing when the
// document could not be made (ok() is false); every verdict is then Fits.
class FitCheck {
 public:
  FitCheck();
  ~FitCheck();
  FitCheck(const FitCheck&) = delete;
  FitCheck& operator=(const FitCheck&) = delete;

  bool ok() const { return page_ != nullptr; }
  // Whether a text of this many characters fits the cell at its size whatever it holds, so
  // that Check would say Fits without measuring it.
  bool FitsByLength(const layout::TextCell& cell, size_t length);
  // The text as it reaches the cell's primitive (CopyTexts gives it).
  FitVerdict Check(const layout::TextCell& cell, std::u16string_view text);

 private:
  void Open();
  void Close();

  HPDF_Doc doc_ = nullptr;
  HPDF_Page page_ = nullptr;
  HPDF_Font font_ = nullptr;
  int fittings_ = 0;  // on the page of this document
  // The fitting limits of the cells asked about, by the cell's address: a check asks about
  // the same few dozen cells for every record.
  struct CellLimit {
    const layout::TextCell* cell = nullptr;
    double limit = 0;
  };
  std::array<CellLimit, 64> limits_{};
  double Limit(const layout::TextCell& cell);
};

}  // namespace w2forms::pdf
