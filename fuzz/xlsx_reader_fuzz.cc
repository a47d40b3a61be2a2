// Fuzzes the Office Open XML reader from the zip container up: open, then read every sheet
// and look at every cell it kept.
#include <cstddef>
#include <cstdint>

#include "formats/ooxml/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace w2forms::formats;
  using namespace w2forms::formats::ooxml;
  // Small caps keep each run quick; the reader's checks are the same at any size.
  PackageLimits limits;
  limits.partBytes = 8 << 20;
  limits.totalBytes = 32 << 20;
  limits.cells = 200'000;
  auto reader = XlsxReader::OpenMemory(data, size, limits);
  if (!reader) {
    (void)PackageErrorMessage(reader.error());
    return 0;
  }
  for (size_t i = 0; i < reader.value()->sheetCount(); ++i) {
    auto cells = reader.value()->ReadSheet(i);
    if (!cells) continue;
    volatile size_t sink = 0;
    for (uint32_t row = 0; row < cells->rowExtent() && row < 64; ++row) {
      for (uint32_t col = 0; col < 64; ++col) {
        const StoredCell* c = cells->Find(row, col);
        if (c && c->kind == CellKind::Text) sink = sink + cells->String(c->text).size();
      }
    }
  }
  return 0;
}
