/* The floor of an .xlsx import: the parts an import must read whole, inflated with minizip
 * and tokenised by expat with namespace processing on and empty handlers, as a reader of the
 * sheet must at least do. No cell is looked at. Without PART those parts are the shared
 * strings (when the workbook has them: the sheet's text cells index into them) and then the
 * sheet; with PART, that one part alone.
 *
 *   floor_xlsx_expat BOOK.xlsx [PART]      (the sheet defaults to xl/worksheets/sheet1.xml) */
#include <expat.h>
#include <minizip/unzip.h>
#include <stdio.h>

static void XMLCALL NoStart(void* u, const XML_Char* n, const XML_Char** a) {
  (void)u, (void)n, (void)a;
}
static void XMLCALL NoEnd(void* u, const XML_Char* n) { (void)u, (void)n; }
static void XMLCALL NoText(void* u, const XML_Char* s, int len) { (void)u, (void)s, (void)len; }

/* The bytes of XML parsed, or -1 when the part would not inflate or parse. */
static long long ParsePart(unzFile unz) {
  if (unzOpenCurrentFile(unz) != UNZ_OK) return -1;
  XML_Parser p = XML_ParserCreateNS(NULL, '\x01');
  XML_SetElementHandler(p, NoStart, NoEnd);
  XML_SetCharacterDataHandler(p, NoText);
  enum { Chunk = 128 * 1024 };
  long long bytes = 0;
  for (;;) {
    void* buf = XML_GetBuffer(p, Chunk);
    const int n = unzReadCurrentFile(unz, buf, Chunk);
    if (n < 0 || XML_ParseBuffer(p, n, n == 0) != XML_STATUS_OK) {
      bytes = -1;
      break;
    }
    if (n == 0) break;
    bytes += n;
  }
  XML_ParserFree(p);
  unzCloseCurrentFile(unz);
  return bytes;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: floor_xlsx_expat BOOK.xlsx [PART]\n");
    return 2;
  }
  const char* sheet = argc == 3 ? argv[2] : "xl/worksheets/sheet1.xml";
  unzFile unz = unzOpen64(argv[1]);
  if (!unz) {
    fprintf(stderr, "floor_xlsx_expat: cannot open %s\n", argv[1]);
    return 1;
  }
  long long bytes = 0;
  if (argc == 2 && unzLocateFile(unz, "xl/sharedStrings.xml", 0) == UNZ_OK) {
    const long long n = ParsePart(unz);
    if (n < 0) {
      fprintf(stderr, "floor_xlsx_expat: xl/sharedStrings.xml did not parse\n");
      return 1;
    }
    bytes += n;
  }
  if (unzLocateFile(unz, sheet, 0) != UNZ_OK) {
    fprintf(stderr, "floor_xlsx_expat: no %s in %s\n", sheet, argv[1]);
    return 1;
  }
  const long long n = ParsePart(unz);
  if (n < 0) {
    fprintf(stderr, "floor_xlsx_expat: %s did not parse\n", sheet);
    return 1;
  }
  bytes += n;
  unzClose(unz);
  printf("%lld bytes of XML\n", bytes);
  return 0;
}
