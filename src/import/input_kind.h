// What kind of file a host was given where a workbook or a packed record file belongs, told
// by its first bytes and its name, so that a CSV or OpenDocument file is named for what it
// is instead of being read as packed records. The one place that knows which kinds the
// library reads: a kind that gains a reader changes here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace w2forms::import {

enum class InputKind {
  PackedRecords,  // no workbook's signature, and a separator (0x1E, 0x1F), or empty
  Xls,            // a compound file (OLE2): an .xls workbook
  Xlsx,           // a zip package that is no OpenDocument file
  Ods,            // an OpenDocument spreadsheet (its zip starts with the mimetype entry)
  Csv,            // text named .csv, or lines of text with commas, semicolons or tabs
  Other,          // anything else
};

// head: the file's first bytes (a few kilobytes suffice); name: its path.
InputKind DetectInputKind(std::span<const uint8_t> head, std::u16string_view name);

// Whether the library reads a workbook of this kind (every kind of workbook above).
bool IsReadableWorkbook(InputKind kind);

}  // namespace w2forms::import
