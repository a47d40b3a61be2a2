// The instructions page's fixed part kept from one document for the next.
#include "pdf/instructions_fixed_part.h"

#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <hpdf_pages.h>

#include "pdf/instructions_page.h"
#include "pdf/page_content.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {
namespace {

struct KeptPart {
  std::string boldName, regularName;
  DeflatedContent content;
};

// A document names its fonts in the order its pages first use them, so what the record's
// part of the first instructions page drew decides the names; four namings cover every
// order of the two fonts with room to spare.
class KeptParts {
 public:
  std::shared_ptr<const KeptPart> Find(std::string_view bold, std::string_view regular) {
    std::lock_guard lock(mutex_);
    for (const auto& part : parts_) {
      if (part->boldName == bold && part->regularName == regular) return part;
    }
    return nullptr;
  }
  void Keep(std::shared_ptr<const KeptPart> part) {
    std::lock_guard lock(mutex_);
    if (parts_.size() >= Most) return;
    for (const auto& kept : parts_) {
      if (kept->boldName == part->boldName && kept->regularName == part->regularName) return;
    }
    parts_.push_back(std::move(part));
  }

 private:
  static constexpr size_t Most = 4;
  std::mutex mutex_;
  std::vector<std::shared_ptr<const KeptPart>> parts_;
};

KeptParts& Kept() {
  static KeptParts kept;
  return kept;
}

void KeepDrawn(HPDF_Page page, const char* boldName, const char* regularName) {
  std::optional<DeflatedContent> content = CopyDeflatedContent(page);
  if (!content) return;
  try {
    Kept().Keep(std::make_shared<const KeptPart>(
        KeptPart{boldName, regularName, std::move(*content)}));
  } catch (const std::bad_alloc&) {
    // Not kept: the next document draws the part again.
  }
}

}  // namespace

void PutInstructionsFixedPart(HPDF_Doc document, HPDF_Page page) {
  HPDF_Font bold = HPDF_GetFont(document, "Helvetica-Bold", "WinAnsiEncoding");
  HPDF_Font regular = HPDF_GetFont(document, "Helvetica", "WinAnsiEncoding");
  // Named in the order the drawing would name them, the title's bold first, so that asking
  // changes nothing the drawing would write.
  const char* boldName = bold != nullptr ? HPDF_Page_GetLocalFontName(page, bold) : nullptr;
  const char* regularName =
      regular != nullptr ? HPDF_Page_GetLocalFontName(page, regular) : nullptr;
  const bool named = boldName != nullptr && regularName != nullptr;
  if (named) {
    const std::shared_ptr<const KeptPart> kept = Kept().Find(boldName, regularName);
    if (kept && SetDeflatedContent(page, kept->content.bytes, kept->content.plainSize)) return;
  }
  DrawInstructionsFixedPart(document, page);
  CloseText(page);
  FinishContent(page);
  if (named) KeepDrawn(page, boldName, regularName);
}

}  // namespace w2forms::pdf
