// One whole call as a host makes it, for the address-space scan (scripts/address_space_scan.sh):
//   address_space_probe pdf OUT.pdf ASSET_FOLDER RECORDS.packed
//   address_space_probe import BOOK OUT.packed      (a workbook of any format the import reads)
// prints what the call returned and exits 0, so that a scan under a lowered `ulimit -v` can
// tell a call that ended in a status from one that died. Exit 3: the probe itself ran out of
// memory before or after the call, which says nothing about the library.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "w2forms.h"

namespace {

std::u16string FromUtf8(const std::string& bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto b = uint8_t(bytes[i]);
    const int tail = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = tail ? b & (0x3F >> tail) : b;
    for (int k = 1; k <= tail && i + k < bytes.size(); ++k) cp = (cp << 6) | (uint8_t(bytes[i + k]) & 0x3F);
    if (cp >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += size_t(tail) + 1;
  }
  return out;
}

void Print(const char* what, int32_t result, const w2_char16* msg) {
  std::printf("%s=%d message=", what, int(result));
  for (const w2_char16* p = msg; *p; ++p) std::putchar(*p < 0x80 ? char(*p) : '?');
  std::putchar('\n');
}

int Run(int argc, char** argv) {
  w2_char16 msg[512] = {0};
  if (argc == 5 && std::strcmp(argv[1], "pdf") == 0) {
    std::ifstream in(argv[4], std::ios::binary);
    const std::u16string records = FromUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
    const std::u16string out = FromUtf8(argv[2]), assets = FromUtf8(argv[3]);
    const int32_t status = W2CreatePdf(out.c_str(), assets.c_str(), records.c_str(), 0, msg, 512);
    Print("status", status, msg);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "import") == 0) {
    const std::u16string book = FromUtf8(argv[2]), out = FromUtf8(argv[3]);
    const int32_t sheets = W2ExcelSheetCount(book.c_str(), msg, 512);
    Print("sheets", sheets, msg);
    int32_t records = 0, blanks = 0;
    msg[0] = 0;
    const int32_t result = W2ExcelImportToPackedFile(book.c_str(), 0, out.c_str(), &records, &blanks, msg, 512);
    Print("import", result, msg);
    return 0;
  }
  std::fprintf(stderr, "usage: %s pdf OUT ASSETS RECORDS | import BOOK OUT\n", argv[0]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return 3;  // the probe's own strings; exceptions never leave the exports
  }
}
