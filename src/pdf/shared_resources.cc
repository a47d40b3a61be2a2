// The document's one resource dictionary, handed to each page as it is added.
#include "pdf/shared_resources.h"

#include <initializer_list>

#include <hpdf_objects.h>
#include <hpdf_pages.h>

namespace w2forms::pdf {
namespace {

HPDF_PageAttr Attr(HPDF_Page page) { return static_cast<HPDF_PageAttr>(page->attr); }

}  // namespace

bool SharedResources::Create(HPDF_Page page) {
  HPDF_MMgr mmgr = page->mmgr;
  HPDF_Dict resources = HPDF_Dict_New(mmgr);
  // Once in the cross-reference table the dictionary is the document's, also on failure.
  if (resources == nullptr || HPDF_Xref_Add(Attr(page)->xref, resources) != HPDF_OK) return false;
  // The same entries as libHaru gives a page's own dictionary, ProcSet first; the font and
  // image dictionaries are made now, since a page would otherwise make its own on first use
  // and put it in place of the shared one.
  HPDF_Array procSet = HPDF_Array_New(mmgr);
  if (procSet == nullptr || HPDF_Dict_Add(resources, "ProcSet", procSet) != HPDF_OK) return false;
  for (const char* name : {"PDF", "Text", "ImageB", "ImageC", "ImageI"}) {
    if (HPDF_Array_Add(procSet, HPDF_Name_New(mmgr, name)) != HPDF_OK) return false;
  }
  HPDF_Dict fonts = HPDF_Dict_New(mmgr);
  if (fonts == nullptr || HPDF_Dict_Add(resources, "Font", fonts) != HPDF_OK) return false;
  HPDF_Dict images = HPDF_Dict_New(mmgr);
  if (images == nullptr || HPDF_Dict_Add(resources, "XObject", images) != HPDF_OK) return false;
  resources_ = resources;
  fonts_ = fonts;
  images_ = images;
  return true;
}

bool SharedResources::Use(HPDF_Page page) {
  HPDF_PageAttr attr = Attr(page);
  // A page that has named a resource already has names of its own.
  if (attr->fonts != nullptr || attr->xobjects != nullptr || attr->ext_gstates != nullptr) {
    return false;
  }
  if (resources_ == nullptr && !Create(page)) return false;
  // Frees the page's own dictionary; the page refers to the shared one.
  if (HPDF_Dict_Add(page, "Resources", resources_) != HPDF_OK) return false;
  attr->fonts = fonts_;
  attr->xobjects = images_;
  return true;
}

}  // namespace w2forms::pdf
