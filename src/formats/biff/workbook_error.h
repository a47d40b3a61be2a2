// What can go wrong reading an Excel 97-2003 workbook, and the sentence a clerk is shown.
#pragma once

#include <cstdint>
#include <string>

namespace w2forms::formats::biff {

enum class WorkbookError {
  CannotOpen,
  TooLarge,
  NotExcel97,
  Encrypted,
  OlderVersion,
  BadHeader,
  BrokenChain,
  Truncated,
  BadDirectory,
  BadRecord,
  BadSharedStrings,
  CellTextTooLong,  // a text longer than MaxCellTextChars
  BadSheetOffset,
  TooManyCells,
};

// A short English sentence ending in a full stop, in plain ASCII (the host reads it in the
// ANSI code page).
const char* WorkbookErrorSentence(WorkbookError error);

// The sentence for a worksheet that stores the cells of one row (from 0) in two places.
std::string RowStoredTwiceSentence(uint32_t row);

}  // namespace w2forms::formats::biff
