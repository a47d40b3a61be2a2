// The caps that keep a hostile or broken package from exhausting the machine. Every one is
// checked against what the zip's central directory declares before anything is inflated,
// and again against the bytes really produced while inflating.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w2forms::formats::package {

// A sheet at the cell cap below, written as Excel writes it (about 40 bytes of XML a
// cell), needs some 650 MB; a gibibyte leaves room for long texts and formulas.
inline constexpr uint64_t kMaxPartBytes = uint64_t{1} << 30;
// The parts one import inflates: the relationships, the workbook, its shared strings and
// one sheet. Two of them at the part cap is more than any payroll workbook holds.
inline constexpr uint64_t kMaxTotalBytes = uint64_t{2} << 30;
// 16 bytes a cell in memory: 16 million cells (256 MB) is over 250,000 employees of 60
// columns, far beyond a payroll run, and still within a desktop's memory.
inline constexpr uint64_t kMaxCells = 16'000'000;
// A workbook has a handful of parts per sheet; a central directory listing more than this
// is not a workbook, and its index would only waste memory.
inline constexpr uint64_t kMaxZipEntries = 100'000;

// A shared string costs its object (24 bytes in a 32-bit process, 32 in a 64-bit one) and,
// past a few characters, a block of its own: 2 million short strings are some 128 MB,
// and as many as a payroll of 100,000 employees with 20 distinct texts each can use.
// Without this cap a 2.6 MB package of 16 million empty strings takes gigabytes.
inline constexpr uint64_t kMaxSharedStrings = 2'000'000;
// Their characters together: 32 million UTF-16 units are 64 MB, several times the text of
// the largest payroll workbook, where 2,000 strings at the cell cap would otherwise pass.
inline constexpr uint64_t kMaxSharedStringChars = 32'000'000;

struct PackageLimits {
  uint64_t partBytes = kMaxPartBytes;
  uint64_t totalBytes = kMaxTotalBytes;
  uint64_t cells = kMaxCells;
  uint64_t sharedStrings = kMaxSharedStrings;
  uint64_t sharedStringChars = kMaxSharedStringChars;
};

}  // namespace w2forms::formats::package
