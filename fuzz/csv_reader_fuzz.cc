// Fuzzes the text file reader: encodings, delimiters, quotes and records, every cell kept.
#include <cstddef>
#include <cstdint>

#include "formats/csv/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace w2forms::formats;
  auto reader = csv::CsvReader::Open(std::make_unique<MemorySource>(std::span<const uint8_t>(data, size)), u"fuzz");
  if (!reader) return 0;
  auto cells = ReadCells(*reader.value(), 0);
  if (!cells) return 0;
  volatile size_t sink = 0;
  for (uint32_t row = 0; row < cells->rowExtent() && row < 64; ++row) {
    for (uint32_t col = 0; col < 64; ++col) {
      const StoredCell* c = cells->Find(row, col);
      if (c && c->kind == CellKind::Text) sink = sink + cells->String(c->text).size();
    }
  }
  return 0;
}
