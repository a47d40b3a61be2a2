/* The public header is plain C: this file is compiled as C11. */
#include "w2forms.h"

int w2forms_header_compiles_as_c(void) {
  w2_char16 buf[64];
  return W2CreatePdf(0, 0, 0, 0, buf, 64) == W2_PDF_NO_OUTPUT_PATH;
}
