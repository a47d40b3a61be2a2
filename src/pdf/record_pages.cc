// Adding the instructions page and the copies page of one record.
#include "pdf/record_pages.h"

#include "pdf/copy_overlay.h"
#include "pdf/instructions_page.h"
#include "pdf/page_content.h"
#include "pdf/text_primitives.h"

namespace w2forms::pdf {
namespace {

HPDF_Page AddLegalPage(HPDF_Doc document) {
  HPDF_Page page = HPDF_AddPage(document);
  if (page) {
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LEGAL, HPDF_PAGE_PORTRAIT);
    HoldContentCompactly(page);
  }
  return page;
}

}  // namespace

bool PreparePageTree(HPDF_Doc document, uint64_t pageCount) {
  if (pageCount <= MaxPagesInOneNode) return true;
  return HPDF_SetPagesConfiguration(document, PagesPerTreeNode) == HPDF_OK;
}

bool AddRecordPages(HPDF_Doc document, const W2Record& record, const BackgroundImages& images,
                    bool maskSsn) {
  HPDF_Page instructions = AddLegalPage(document);
  if (!instructions) return false;
  DrawInstructionsPage(document, instructions, record);
  CloseText(instructions);
  FinishContent(instructions);

  HPDF_Page copies = AddLegalPage(document);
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

}  // namespace w2forms::pdf
