// One resource dictionary for all the pages of a document.
#pragma once

#include <hpdf.h>

namespace w2forms::pdf {

// libHaru gives every page a resource dictionary of its own: a ProcSet array of five names
// and a dictionary each for the fonts and the images, every entry a block with a 128-byte
// key, about 2 KB a page held until the save. The pages of a W-2 document use the same few
// fonts and the three backgrounds, so they share one dictionary, stored once and referred to
// by every page. A resource's name (F1, X2) then means the same on every page, which is what
// lets pages share a content stream.
//
// The shared dictionary belongs to the document, which writes and frees it; this object
// only points to it and must not outlive the document.
class SharedResources {
 public:
  // Gives a newly added page the shared dictionary in place of its own, making the shared
  // one on the first call. False when memory runs out; the page may then keep its own
  // dictionary, whose names differ from the shared one's, so nothing shared may be drawn on
  // it.
  bool Use(HPDF_Page page);

 private:
  bool Create(HPDF_Page page);
  HPDF_Dict resources_ = nullptr;
  HPDF_Dict fonts_ = nullptr;
  HPDF_Dict images_ = nullptr;
};

}  // namespace w2forms::pdf
