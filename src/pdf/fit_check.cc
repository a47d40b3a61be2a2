// The copy's fitting, asked of a page that is never saved.
#include "pdf/fit_check.h"

#include <string>

#include "pdf/text_measure.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {

namespace {

// The scratch page records a font change for every size tried; a fresh document after this
// many fittings keeps a check of any number of rows in little memory.
constexpr int FittingsPerDocument = 10'000;

}  // namespace

FitCheck::FitCheck() { Open(); }

FitCheck::~FitCheck() { Close(); }

void FitCheck::Open() {
  // No error handler: a failure leaves the page null, and the check then measures nothing.
  doc_ = HPDF_New(nullptr, nullptr);
  if (doc_ == nullptr) return;
  font_ = HPDF_GetFont(doc_, "Times-Bold", "WinAnsiEncoding");
  page_ = font_ ? HPDF_AddPage(doc_) : nullptr;
  fittings_ = 0;
}

void FitCheck::Close() {
  if (doc_) HPDF_Free(doc_);
  doc_ = nullptr;
  page_ = nullptr;
  font_ = nullptr;
}

double FitCheck::Limit(const layout::TextCell& cell) {
  CellLimit& known = limits_[reinterpret_cast<uintptr_t>(&cell) / sizeof cell % limits_.size()];
  if (known.cell != &cell) {
    known.cell = &cell;
    known.limit = cell.primitive == layout::Primitive::Right ? RightFitLimit(cell.width)
                                                             : LeftFitLimit(cell.width);
  }
  return known.limit;
}

bool FitCheck::FitsByLength(const layout::TextCell& cell, size_t length) {
  // No glyph of the font is wider than the size itself (1000 thousandths), and a character
  // gives at most one byte: a text this short fits at the cell's size whatever it holds.
  return static_cast<double>(length) * cell.size * (1 + 1e-3) < Limit(cell);
}

FitVerdict FitCheck::Check(const layout::TextCell& cell, std::u16string_view text) {
  if (!ok() || FitsByLength(cell, text.size())) return {FitOutcome::Fits, cell.size};
  const bool right = cell.primitive == layout::Primitive::Right;
  const double limit = Limit(cell);
  const std::string bytes = right                                      ? RightFitBytes(text)
                            : cell.primitive == layout::Primitive::Fit ? FitTextBytes(text)
                                                                       : LineFitBytes(text);
  // A text that fits at the cell's size, by an estimate clear of the limit, is left there by
  // the primitives without a look at the page: the same verdict, without the page's work.
  const uint32_t units = GlyphUnits(font_, bytes);
  const double estimate = EstimatedWidth(units, cell.size);
  if (bytes.empty() || (units > 0 && estimate <= limit && !TooCloseToCall(estimate, limit))) {
    return {FitOutcome::Fits, cell.size};
  }
  if (++fittings_ > FittingsPerDocument) {
    Close();
    Open();
    if (!ok()) return {FitOutcome::Fits, cell.size};
  }
  if (right) {
    const Fitting f = FitRight(page_, font_, cell.size, cell.width, bytes);
    return {f.runsOut ? FitOutcome::RunsOut : FitOutcome::Fits, f.size};
  }
  const Fitting f = FitLeft(page_, font_, cell.size, cell.width, bytes);
  return {f.shownBytes < bytes.size() ? FitOutcome::Cut : FitOutcome::Fits, f.size};
}

}  // namespace w2forms::pdf
