/* The floor of the PDF export: bare libHaru drawing the same pages, with the same three 1-bit
 * background images, the same texts at the same places in the same fonts and sizes, and the
 * same rules and marks, from a draw list (pdf_pages.py drawlist writes one from any of our
 * PDFs). Nothing is measured, fitted or converted: the draw list holds final positions and
 * code-page bytes, and it is parsed before the timed run, which replays a binary list:
 *
 *   floor_pdf_haru compile DRAWLIST OUT.bin   the binary list of a draw list (not timed)
 *   floor_pdf_haru BINLIST ASSET_FOLDER OUT.pdf
 *
 * The font is set only when it changes. Texts that follow one another share one text object
 * where a Td relative to the text before lands exactly where the text's own position would
 * (the decimals libHaru writes add up to the ones it would write for the position, and so do
 * the doubles or floats a renderer reads them as); elsewhere
 * a text starts a text object of its own. That is the least page content libHaru writes for
 * these marks; which texts share is decided when the list is compiled, so the timed run
 * does no more than draw. A document of more than 32,766 pages gets the page-tree configuration that
 * libHaru needs for it, as ours does.
 *
 * Draw list lines (numbers in points, origin at the bottom left):
 *   N                 add a US legal portrait page
 *   I k x y w h       draw background k (0 W2-CopyB.bmp, 1 W2-CopyC.bmp, 2 W2-Copy2.bmp)
 *   F name size       font (a standard font, WinAnsiEncoding) and size for later texts
 *   T x y hex         show the bytes (hexadecimal) with their baseline starting at x, y
 *   f r g b / s r g b fill / stroke colour
 *   w width           line width
 *   M x y / L x y / S move to, line to, stroke
 * The binary list holds the same lines: the letter, then the numbers as 32-bit floats (k as
 * one), a font's name as a length byte and the name, a text's bytes as a 16-bit length and
 * the bytes; it begins with the page count. A text that goes on in the text object before it
 * is a 't' with its Td operands instead of its position.
 *
 * The backgrounds are read straight from the 1-bit BMPs into 1-bit rasters: a palette index
 * is white when its palette colour's average is above 128. */
#include <hpdf.h>
#include <hpdf_utils.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* user) {
  (void)user;
  fprintf(stderr, "floor_pdf_haru: libHaru error 0x%04x (detail %u)\n", (unsigned)error,
          (unsigned)detail);
  exit(1);
}

static uint32_t U32(const unsigned char* p) {
  return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* A 1-bit BI_RGB bitmap as a top-row-first raster of (w + 7) / 8 bytes a row. */
static HPDF_Image LoadOneBitBmp(HPDF_Doc doc, const char* folder, const char* name) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  const long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char* file = (unsigned char*)malloc((size_t)size);
  if (!file || fread(file, 1, (size_t)size, f) != (size_t)size || size < 62) return NULL;
  fclose(f);
  const uint32_t offBits = U32(file + 10), headerSize = U32(file + 14);
  const int32_t width = (int32_t)U32(file + 18), rawHeight = (int32_t)U32(file + 22);
  const unsigned bpp = file[28] | file[29] << 8;
  if (bpp != 1 || U32(file + 30) != 0 || width <= 0 || rawHeight == 0) return NULL;
  const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  const unsigned char* palette = file + 14 + headerSize;
  int white[2];
  for (int i = 0; i < 2; ++i) {
    white[i] = (palette[4 * i] + palette[4 * i + 1] + palette[4 * i + 2]) / 3 > 128;
  }
  const size_t stride = ((size_t)width + 31) / 32 * 4, rowBytes = ((size_t)width + 7) / 8;
  if (offBits + stride * (size_t)height > (size_t)size) return NULL;
  unsigned char* raster = (unsigned char*)malloc(rowBytes * (size_t)height);
  const unsigned char lastMask = (unsigned char)(0xFF00u >> (((width - 1) % 8) + 1));
  for (int32_t y = 0; y < height; ++y) {
    const unsigned char* src = file + offBits + stride * (size_t)(rawHeight < 0 ? y : height - 1 - y);
    unsigned char* dst = raster + rowBytes * (size_t)y;
    for (size_t i = 0; i < rowBytes; ++i) {
      const unsigned char b = src[i];
      dst[i] = (unsigned char)((white[1] ? b : 0) | (white[0] ? ~b : 0));
    }
    dst[rowBytes - 1] &= lastMask;
  }
  HPDF_Image image = HPDF_LoadRawImageFromMem(doc, raster, (HPDF_UINT)width, (HPDF_UINT)height,
                                              HPDF_CS_DEVICE_GRAY, 1);
  free(raster);
  free(file);
  return image;
}

/* ---- compile: the text draw list to the binary one ------------------------------------ */

/* What libHaru writes for v, in hundred-thousandths. */
static int64_t Written(HPDF_REAL v) {
  char s[HPDF_REAL_LEN + 2];
  *HPDF_FToA(s, v, s + sizeof s - 1) = 0;
  const char* p = s;
  const int negative = *p == '-';
  if (negative) ++p;
  int64_t units = 0;
  int decimals = -1;
  for (; *p; ++p) {
    if (*p == '.') {
      decimals = 0;
      continue;
    }
    units = units * 10 + (*p - '0');
    if (decimals >= 0) ++decimals;
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 5; ++d) units *= 10;
  return negative ? -units : units;
}


static int Hex(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

/* A renderer reads the decimals as the nearest double, digit by digit into a double, or as
 * floats; a relative move must land on the position's own value in each of them. */
static double NearestDouble(int64_t units) { return (double)units / 100000; }

static double DigitByDigit(int64_t units) {
  const int negative = units < 0;
  if (negative) units = -units;
  double value = (double)(units / 100000), scale = 0.1;
  int64_t fraction = units % 100000, place = 10000;
  while (fraction != 0) {
    value = value + scale * (double)(fraction / place);
    fraction %= place;
    place /= 10;
    scale *= 0.1;
  }
  return negative ? -value : value;
}

static int AddsUpTo(int64_t from, int64_t by, int64_t to) {
  const float sum = (float)NearestDouble(from) + (float)NearestDouble(by);
  return from + by == to && NearestDouble(from) + NearestDouble(by) == NearestDouble(to) &&
         DigitByDigit(from) + DigitByDigit(by) == DigitByDigit(to) &&
         sum == (float)NearestDouble(to);
}

static void PutFloats(FILE* out, const float* v, int n) { fwrite(v, sizeof(float), (size_t)n, out); }

static int Compile(const char* listPath, const char* binPath) {
  FILE* list = fopen(listPath, "r");
  FILE* out = fopen(binPath, "wb");
  if (!list || !out) {
    perror(list ? binPath : listPath);
    return 1;
  }
  uint32_t pages = 0;
  fwrite(&pages, sizeof pages, 1, out);  /* filled in at the end */
  char* line = NULL;
  size_t cap = 0;
  ssize_t len;
  unsigned char bytes[HPDF_LIMIT_MAX_STRING_LEN];
  /* Where the text object's current line starts, as the decimals written add up. */
  int inText = 0;
  int64_t writtenX = 0, writtenY = 0;
  while ((len = getline(&line, &cap, list)) > 0) {
    const char op = line[0];
    float v[5];
    if (op != 'T' && op != 'f' && op != 'F') inText = 0;
    if (op != 'T') fputc(op, out);
    switch (op) {
      case 'N':
        ++pages;
        break;
      case 'I':
        if (sscanf(line + 2, "%f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) goto bad;
        PutFloats(out, v, 5);
        break;
      case 'F': {
        char name[64];
        if (sscanf(line + 2, "%63s %f", name, &v[0]) != 2) goto bad;
        const unsigned char n = (unsigned char)strlen(name);
        fputc(n, out);
        fwrite(name, 1, n, out);
        PutFloats(out, v, 1);
        break;
      }
      case 'T': {
        char* p = line + 2;
        v[0] = strtof(p, &p);
        v[1] = strtof(p, &p);
        while (*p == ' ') ++p;
        uint16_t n = 0;
        while (p[0] && p[0] != '\n' && n < HPDF_LIMIT_MAX_STRING_LEN) {
          bytes[n++] = (unsigned char)(Hex(p[0]) << 4 | Hex(p[1]));
          p += 2;
        }
        /* The Td operands that move the line start by the difference of the decimals. */
        const int64_t toX = Written(v[0]), toY = Written(v[1]);
        const float dx = (float)((double)(toX - writtenX) / 100000.0);
        const float dy = (float)((double)(toY - writtenY) / 100000.0);
        if (inText && AddsUpTo(writtenX, Written(dx), toX) && AddsUpTo(writtenY, Written(dy), toY)) {
          fputc('t', out);
          v[0] = dx;
          v[1] = dy;
        } else {
          fputc('T', out);
          inText = 1;
        }
        writtenX = toX;
        writtenY = toY;
        PutFloats(out, v, 2);
        fwrite(&n, sizeof n, 1, out);
        fwrite(bytes, 1, n, out);
        break;
      }
      case 'f':
      case 's':
        if (sscanf(line + 2, "%f %f %f", &v[0], &v[1], &v[2]) != 3) goto bad;
        PutFloats(out, v, 3);
        break;
      case 'w':
        if (sscanf(line + 2, "%f", &v[0]) != 1) goto bad;
        PutFloats(out, v, 1);
        break;
      case 'M':
      case 'L':
        if (sscanf(line + 2, "%f %f", &v[0], &v[1]) != 2) goto bad;
        PutFloats(out, v, 2);
        break;
      case 'S':
        break;
      default:
        goto bad;
    }
  }
  fseek(out, 0, SEEK_SET);
  fwrite(&pages, sizeof pages, 1, out);
  free(line);
  fclose(list);
  return fclose(out) == 0 ? 0 : 1;
bad:
  fprintf(stderr, "floor_pdf_haru: unknown draw list line: %s", line);
  return 1;
}

/* ---- replay ------------------------------------------------------------------------------ */

struct Reader {
  const unsigned char* at;
  const unsigned char* end;
};

static float Float(struct Reader* r) {
  float v;
  memcpy(&v, r->at, sizeof v);
  r->at += sizeof v;
  return v;
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "compile") == 0) return Compile(argv[2], argv[3]);
  if (argc != 4) {
    fprintf(stderr, "usage: floor_pdf_haru compile DRAWLIST OUT.bin\n"
                    "       floor_pdf_haru BINLIST ASSET_FOLDER OUT.pdf\n");
    return 2;
  }
  FILE* list = fopen(argv[1], "rb");
  if (!list) {
    perror(argv[1]);
    return 1;
  }
  fseek(list, 0, SEEK_END);
  const long size = ftell(list);
  fseek(list, 0, SEEK_SET);
  unsigned char* data = (unsigned char*)malloc((size_t)size);
  if (!data || size < 4 || fread(data, 1, (size_t)size, list) != (size_t)size) {
    fprintf(stderr, "floor_pdf_haru: cannot read %s\n", argv[1]);
    return 1;
  }
  fclose(list);
  uint32_t pageCount;
  memcpy(&pageCount, data, sizeof pageCount);

  HPDF_Doc doc = HPDF_New(OnError, NULL);
  HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
  if (pageCount > 32766) HPDF_SetPagesConfiguration(doc, 8192);
  HPDF_Image images[3] = {LoadOneBitBmp(doc, argv[2], "W2-CopyB.bmp"),
                          LoadOneBitBmp(doc, argv[2], "W2-CopyC.bmp"),
                          LoadOneBitBmp(doc, argv[2], "W2-Copy2.bmp")};
  if (!images[0] || !images[1] || !images[2]) {
    fprintf(stderr, "floor_pdf_haru: a background could not be loaded\n");
    return 1;
  }

  struct { char name[64]; HPDF_Font font; } fonts[8];
  int fontCount = 0;
  HPDF_Page page = NULL;
  HPDF_Font wanted = NULL, current = NULL;
  float wantedSize = 0, currentSize = 0;
  int inText = 0;
  long pages = 0, texts = 0, textObjects = 0;
  char bytes[HPDF_LIMIT_MAX_STRING_LEN + 1];
  struct Reader r = {data + 4, data + size};
  while (r.at < r.end) {
    const char op = (char)*r.at++;
    if (op != 'T' && op != 't' && op != 'f' && op != 'F' && inText) {
      /* text state and colour stay inside the text object */
      HPDF_Page_EndText(page);
      inText = 0;
    }
    switch (op) {
      case 'N':
        page = HPDF_AddPage(doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LEGAL, HPDF_PAGE_PORTRAIT);
        current = NULL;
        ++pages;
        break;
      case 'I': {
        const int k = (int)Float(&r);
        const float x = Float(&r), y = Float(&r), w = Float(&r), h = Float(&r);
        HPDF_Page_DrawImage(page, images[k], x, y, w, h);
        break;
      }
      case 'F': {
        const unsigned char n = *r.at++;
        char name[64];
        memcpy(name, r.at, n);
        name[n] = 0;
        r.at += n;
        int i = 0;
        while (i < fontCount && strcmp(fonts[i].name, name) != 0) ++i;
        if (i == fontCount) {
          strcpy(fonts[i].name, name);
          fonts[i].font = HPDF_GetFont(doc, name, "WinAnsiEncoding");
          ++fontCount;
        }
        wanted = fonts[i].font;
        wantedSize = Float(&r);
        break;
      }
      case 'T':
      case 't': {
        const float x = Float(&r), y = Float(&r);
        uint16_t n;
        memcpy(&n, r.at, sizeof n);
        r.at += sizeof n;
        memcpy(bytes, r.at, n);
        bytes[n] = 0;
        r.at += n;
        if (op == 'T' && inText) HPDF_Page_EndText(page);
        if (op == 'T' || !inText) {
          HPDF_Page_BeginText(page);
          inText = 1;
          ++textObjects;
        }
        if (wanted != current || wantedSize != currentSize) {
          HPDF_Page_SetFontAndSize(page, wanted, wantedSize);
          current = wanted;
          currentSize = wantedSize;
        }
        HPDF_Page_MoveTextPos(page, x, y);
        HPDF_Page_ShowText(page, bytes);
        ++texts;
        break;
      }
      case 'f':
      case 's': {
        const float a = Float(&r), b = Float(&r), c = Float(&r);
        if (op == 'f') {
          HPDF_Page_SetRGBFill(page, a, b, c);
        } else {
          HPDF_Page_SetRGBStroke(page, a, b, c);
        }
        break;
      }
      case 'w':
        HPDF_Page_SetLineWidth(page, Float(&r));
        break;
      case 'M':
      case 'L': {
        const float x = Float(&r), y = Float(&r);
        if (op == 'M') {
          HPDF_Page_MoveTo(page, x, y);
        } else {
          HPDF_Page_LineTo(page, x, y);
        }
        break;
      }
      case 'S':
        HPDF_Page_Stroke(page);
        break;
      default:
        fprintf(stderr, "floor_pdf_haru: the binary list is damaged\n");
        return 1;
    }
  }
  if (inText) HPDF_Page_EndText(page);
  free(data);
  if (HPDF_SaveToFile(doc, argv[3]) != HPDF_OK) return 1;
  HPDF_Free(doc);
  printf("%ld pages, %ld texts in %ld text objects\n", pages, texts, textObjects);
  return 0;
}
