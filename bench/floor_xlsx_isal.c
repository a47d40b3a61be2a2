/* The floor of an .xlsx import that inflates with ISA-L: the same parts as floor_xlsx_expat,
 * tokenised by expat with the same settings (namespace processing on, empty handlers), but
 * each deflated part's raw bytes, as minizip reads them, inflated by isal_inflate, which also
 * keeps the CRC-32 that is checked at the part's end. A stored part is read through minizip.
 *
 *   floor_xlsx_isal BOOK.xlsx [PART]      (the sheet defaults to xl/worksheets/sheet1.xml) */
#include <expat.h>
#include <isa-l/igzip_lib.h>
#include <minizip/unzip.h>
#include <stdio.h>
#include <stdlib.h>

static void XMLCALL NoStart(void* u, const XML_Char* n, const XML_Char** a) {
  (void)u, (void)n, (void)a;
}
static void XMLCALL NoEnd(void* u, const XML_Char* n) { (void)u, (void)n; }
static void XMLCALL NoText(void* u, const XML_Char* s, int len) { (void)u, (void)s, (void)len; }

enum { Chunk = 128 * 1024, InputBytes = 32 * 1024 };

struct Inflater {
  struct inflate_state state;
  int inputEnded;
  unsigned char input[InputBytes];
};

/* Up to Chunk bytes of the part into buf; -1 when its deflate data is damaged or cut. */
static int InflateChunk(unzFile unz, struct Inflater* in, char* buf) {
  struct inflate_state* st = &in->state;
  st->next_out = (uint8_t*)buf;
  st->avail_out = Chunk;
  while (st->avail_out > 0 && st->block_state != ISAL_BLOCK_FINISH) {
    if (st->avail_in == 0 && !in->inputEnded) {
      const int got = unzReadCurrentFile(unz, in->input, InputBytes);
      if (got < 0) return -1;
      in->inputEnded = got == 0;
      st->next_in = in->input;
      st->avail_in = (uint32_t)got;
    }
    const uint32_t inBefore = st->avail_in, outBefore = st->avail_out;
    if (isal_inflate(st) < 0) return -1;
    if (st->avail_in == inBefore && st->avail_out == outBefore && st->block_state != ISAL_BLOCK_FINISH)
      return -1;
  }
  return Chunk - (int)st->avail_out;
}

/* The bytes of XML parsed, or -1 when the part would not inflate, parse or match its CRC. */
static long long ParsePart(unzFile unz, struct Inflater* in) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(unz, &info, NULL, 0, NULL, 0, NULL, 0) != UNZ_OK) return -1;
  const int deflated = info.compression_method == Z_DEFLATED;
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(unz, &method, &level, deflated) != UNZ_OK) return -1;
  isal_inflate_init(&in->state);
  in->state.crc_flag = ISAL_GZIP_NO_HDR;
  in->inputEnded = 0;
  XML_Parser p = XML_ParserCreateNS(NULL, '\x01');
  XML_SetElementHandler(p, NoStart, NoEnd);
  XML_SetCharacterDataHandler(p, NoText);
  long long bytes = 0;
  for (;;) {
    char* buf = XML_GetBuffer(p, Chunk);
    const int n = deflated ? InflateChunk(unz, in, buf) : unzReadCurrentFile(unz, buf, Chunk);
    if (n < 0 || XML_ParseBuffer(p, n, n == 0) != XML_STATUS_OK) {
      bytes = -1;
      break;
    }
    if (n == 0) break;
    bytes += n;
  }
  XML_ParserFree(p);
  if (unzCloseCurrentFile(unz) != UNZ_OK) bytes = -1;
  if (deflated && (in->state.crc != (uint32_t)info.crc || (uint64_t)bytes != info.uncompressed_size))
    bytes = -1;
  return bytes;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: floor_xlsx_isal BOOK.xlsx [PART]\n");
    return 2;
  }
  const char* sheet = argc == 3 ? argv[2] : "xl/worksheets/sheet1.xml";
  unzFile unz = unzOpen64(argv[1]);
  if (!unz) {
    fprintf(stderr, "floor_xlsx_isal: cannot open %s\n", argv[1]);
    return 1;
  }
  struct Inflater* in = malloc(sizeof *in);
  if (!in) return 1;
  long long bytes = 0;
  if (argc == 2 && unzLocateFile(unz, "xl/sharedStrings.xml", 0) == UNZ_OK) {
    const long long n = ParsePart(unz, in);
    if (n < 0) {
      fprintf(stderr, "floor_xlsx_isal: xl/sharedStrings.xml did not parse\n");
      return 1;
    }
    bytes += n;
  }
  if (unzLocateFile(unz, sheet, 0) != UNZ_OK) {
    fprintf(stderr, "floor_xlsx_isal: no %s in %s\n", sheet, argv[1]);
    return 1;
  }
  const long long n = ParsePart(unz, in);
  if (n < 0) {
    fprintf(stderr, "floor_xlsx_isal: %s did not parse\n", sheet);
    return 1;
  }
  bytes += n;
  free(in);
  unzClose(unz);
  printf("%lld bytes of XML\n", bytes);
  return 0;
}
