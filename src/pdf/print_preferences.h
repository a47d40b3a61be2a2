// What the PDF asks of the viewer that prints it.
#pragma once

#include <hpdf.h>

namespace w2forms::pdf {

// Asks for printing at actual size (a printer's "fit to page" would shrink the copies
// across the sheet's perforations) and for duplex flipped on the long edge, so that each
// instructions page lands upright on the back of its copies. False when libHaru refused.
bool SetPrintPreferences(HPDF_Doc document);

}  // namespace w2forms::pdf
