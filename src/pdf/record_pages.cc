// Adding the instructions page and the copies page of one record.
#include "pdf/record_pages.h"

#include <new>

#include "pdf/copy_overlay.h"
#include "pdf/instructions_fixed_part.h"
#include "pdf/instructions_page.h"
#include "pdf/page_content.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {
namespace {

HPDF_Page AddLegalPage(HPDF_Doc document, SharedResources& resources) {
  HPDF_Page page = HPDF_AddPage(document);
  if (page == nullptr || !resources.Use(page)) return nullptr;
  HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LEGAL, HPDF_PAGE_PORTRAIT);
  HoldContentCompactly(page);
  return page;
}

// The record's part in the page's own content; the fixed part after it, drawn into a stream
// of its own on the document's first instructions page and shown from there on every later
// one, so that a reader draws every page as if each had drawn it.
bool AddInstructionsPage(HPDF_Doc document, const W2Record& record, SharedPageParts& shared) {
  HPDF_Page page = AddLegalPage(document, shared.resources);
  if (!page) return false;
  DrawInstructionsRecordPart(document, page, record);
  CloseText(page);
  FinishContent(page);
  if (shared.instructionsFixedPart != nullptr) {
    return ShowSharedContent(page, shared.instructionsFixedPart);
  }
  HPDF_Dict fixedPart = StartSharedContent(page);
  if (fixedPart == nullptr) return false;
  PutInstructionsFixedPart(document, page);
  shared.instructionsFixedPart = fixedPart;
  return true;
}

bool AddPagePair(HPDF_Doc document, const W2Record& record, const BackgroundImages& images,
                 SharedPageParts& shared, bool maskSsn) {
  if (!AddInstructionsPage(document, record, shared)) return false;

  HPDF_Page copies = AddLegalPage(document, shared.resources);
  if (!copies) return false;
  const float height = HPDF_Page_GetHeight(copies);
  for (const CopySlot& slot : CopySlots) {
    HPDF_Page_DrawImage(copies, images.*slot.image, 0,
                        height - static_cast<float>(slot.bottomBelowTop),
                        static_cast<float>(BackgroundWidth), static_cast<float>(BackgroundHeight));
  }
  // Values go over the artwork, so every overlay follows all four backgrounds.
  for (const CopySlot& slot : CopySlots) {
    DrawCopyOverlay(document, copies, record, slot.x0, slot.y0, maskSsn);
  }
  CloseText(copies);
  FinishContent(copies);
  return true;
}

}  // namespace

bool PreparePageTree(HPDF_Doc document, uint64_t pageCount) {
  if (pageCount <= MaxPagesInOneNode) return true;
  return HPDF_SetPagesConfiguration(document, PagesPerTreeNode) == HPDF_OK;
}

bool AddRecordPages(HPDF_Doc document, const W2Record& record, const BackgroundImages& images,
                    SharedPageParts& shared, bool maskSsn) {
  if (AddPagePair(document, record, images, shared, maskSsn)) return true;
  // The dictionaries and arrays shared between pages are made through libHaru's internal
  // calls, which leave a refused allocation in the document's error without calling its
  // error handler.
  if (HPDF_GetError(document) == HPDF_FAILD_TO_ALLOC_MEM) throw std::bad_alloc();
  return false;
}

}  // namespace w2forms::pdf
