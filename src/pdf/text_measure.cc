// Text widths summed once per text.
#include "pdf/text_measure.h"

#include <cmath>
#include <string>

namespace w2forms::pdf {

void UseFont(HPDF_Page page, HPDF_Font font, double size) {
  const auto points = static_cast<HPDF_REAL>(size);
  if (HPDF_Page_GetCurrentFont(page) == font && HPDF_Page_GetCurrentFontSize(page) == points) {
    return;
  }
  HPDF_Page_SetFontAndSize(page, font, points);
}

double PageTextWidth(HPDF_Page page, std::string_view bytes) {
  double width = 0;
  for (size_t at = 0; at < bytes.size(); at += MaxShownBytes) {
    width += HPDF_Page_TextWidth(page, std::string(bytes.substr(at, MaxShownBytes)).c_str());
  }
  return width;
}

uint32_t GlyphUnits(HPDF_Font font, std::string_view bytes) {
  if (bytes.empty() || bytes.size() > MaxShownBytes) return 0;
  return HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                             static_cast<HPDF_UINT>(bytes.size()))
      .width;
}

double EstimatedWidth(uint64_t units, double size) {
  return static_cast<double>(units) * static_cast<double>(static_cast<HPDF_REAL>(size)) / 1000;
}

bool TooCloseToCall(double estimate, double limit) {
  // libHaru rounds the product and the quotient to single precision: a few parts in ten
  // million. A thousand times that keeps every estimate off by rounding on the safe side.
  return std::fabs(estimate - limit) <= 1e-4 * std::fabs(estimate) + 1e-6;
}

MeasuredText::MeasuredText(HPDF_Font font, std::string_view bytes)
    : font_(font), bytes_(bytes) {
  for (size_t at = 0; at < bytes.size(); at += MaxShownBytes) {
    const uint32_t units = GlyphUnits(font, bytes.substr(at, MaxShownBytes));
    if (at == 0) {
      firstUnits_ = units;
    } else {
      moreUnits_.push_back(units);
    }
  }
}

bool MeasuredText::WiderThan(HPDF_Page page, double size, double limit) const {
  double estimate = 0;
  if (!bytes_.empty()) estimate += EstimatedWidth(firstUnits_, size);
  for (uint32_t units : moreUnits_) estimate += EstimatedWidth(units, size);
  if (TooCloseToCall(estimate, limit)) {
    UseFont(page, font_, size);
    return PageTextWidth(page, bytes_) > limit;
  }
  return estimate > limit;
}

}  // namespace w2forms::pdf
