// Fuzzes the OpenDocument reader from the zip container up: open, then read every sheet
// and look at every cell it kept; and opened as an import opens it, its first sheet read
// with the sheet list pending.
#include <cstddef>
#include <cstdint>

#include "formats/ods/ods_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace w2forms::formats;
  // Small caps keep each run quick; the reader's checks are the same at any size.
  package::PackageLimits limits;
  limits.partBytes = 8 << 20;
  limits.totalBytes = 32 << 20;
  limits.cells = 200'000;
  limits.sharedStringChars = 1 << 20;
  const std::span<const uint8_t> bytes(data, size);
  if (auto unlisted = ods::OdsReader::OpenUnlisted(std::make_unique<MemorySource>(bytes), limits)) {
    (void)ReadCells(*unlisted.value(), 0);
    for (size_t i = 0; i < unlisted.value()->sheetCount(); ++i) (void)unlisted.value()->sheetName(i);
  }
  auto reader = ods::OdsReader::Open(std::make_unique<MemorySource>(bytes), limits);
  if (!reader) {
    (void)package::PackageErrorMessage(reader.error());
    return 0;
  }
  for (size_t i = 0; i < reader.value()->sheetCount(); ++i) {
    (void)reader.value()->sheetName(i);
    auto cells = ReadCells(*reader.value(), i);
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
