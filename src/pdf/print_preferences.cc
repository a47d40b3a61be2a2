// The catalog's viewer preferences: no print scaling, duplex on the long edge.
#include "pdf/print_preferences.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>

namespace w2forms::pdf {

bool SetPrintPreferences(HPDF_Doc document) {
  // libHaru 2.3 writes /PrintScaling /None, but knows no duplex preference: that entry (PDF
  // 1.7, table 150) goes into the same dictionary by hand.
  if (HPDF_SetViewerPreference(document, HPDF_PRINT_SCALING_NONE) != HPDF_OK) return false;
  const auto preferences = static_cast<HPDF_Dict>(
      HPDF_Dict_GetItem(document->catalog, "ViewerPreferences", HPDF_OCLASS_DICT));
  if (preferences == nullptr ||
      HPDF_Dict_AddName(preferences, "Duplex", "DuplexFlipLongEdge") != HPDF_OK) {
    return false;
  }
  // The entry is PDF 1.7's; libHaru marked the file 1.6 for /PrintScaling.
  if (document->pdf_version < HPDF_VER_17) document->pdf_version = HPDF_VER_17;
  return true;
}

}  // namespace w2forms::pdf
