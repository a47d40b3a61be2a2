// The copy's fitting, asked of a page that is never saved.
#include "pdf/fit_check.h"

#include <string>

#include "pdf/text_primitives.h"

namespace w2forms::pdf {

FitCheck::FitCheck() {
  // No error handler: a failure leaves the page null, and the check then measures nothing.
  doc_ = HPDF_New(nullptr, nullptr);
  if (doc_ == nullptr) return;
  font_ = HPDF_GetFont(doc_, "Times-Bold", "WinAnsiEncoding");
  page_ = font_ ? HPDF_AddPage(doc_) : nullptr;
}

FitCheck::~FitCheck() {
  if (doc_) HPDF_Free(doc_);
}

FitVerdict FitCheck::Check(const layout::TextCell& cell, std::u16string_view text) {
  if (!ok()) return {FitOutcome::Fits, cell.size};
  switch (cell.primitive) {
    case layout::Primitive::Right: {
      const Fitting f = FitRight(page_, font_, cell.size, cell.width, RightFitBytes(text));
      return {f.runsOut ? FitOutcome::RunsOut : FitOutcome::Fits, f.size};
    }
    case layout::Primitive::Fit:
    case layout::Primitive::Line: {
      const std::string bytes =
          cell.primitive == layout::Primitive::Fit ? FitTextBytes(text) : LineFitBytes(text);
      const Fitting f = FitLeft(page_, font_, cell.size, cell.width, bytes);
      return {f.shownBytes < bytes.size() ? FitOutcome::Cut : FitOutcome::Fits, f.size};
    }
  }
  return {FitOutcome::Fits, cell.size};
}

}  // namespace w2forms::pdf
