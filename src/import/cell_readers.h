// The cell readers: how a worksheet cell (number, text, boolean or nothing) becomes the
// text of a W-2 field. None of them fails: an unusable cell gives the empty string.
//
// Each reader, and each form the readers build on, writes its text into `out`, replacing
// whatever out held: an import keeps one string per field and reuses its buffer from row to
// row instead of allocating sixty strings a row. `out` must not be the text being read.
#pragma once

#include <string>
#include <string_view>

#include "import/spreadsheet.h"

namespace w2forms::import {

// The text without the white space (no-break spaces included) at either end, and without
// any no-break space left inside it. Other inner white space stays.
void TrimCellText(std::u16string_view text, std::u16string& out);
// True when TrimCellText leaves nothing of the text: it holds only white space.
bool TrimsToNothing(std::u16string_view text);

// Amounts: fixed-point with exactly two decimals, the binary value rounded correctly to
// the nearest hundredth (0.995 is stored as a little less and gives 0.99; a value exactly
// halfway, such as 0.125, goes to the even hundredth), never an exponent, "-" kept for
// negative zero and for negatives that round to zero. A NaN or an infinity has no such
// form and gives the empty string.
void TwoDecimalForm(double value, std::u16string& out);
// Whole numbers: truncated toward zero to a signed 64-bit integer. A value beyond that
// range gives the nearest end of it (saturation, never undefined behaviour); a NaN gives
// the empty string, and so does an infinity.
void WholeNumberForm(double value, std::u16string& out);
// The same with a signed 32-bit integer, for flags.
void WholeNumber32Form(double value, std::u16string& out);

// Each reader takes one cell (Sheet::cell).
// Text cells only: numbers and booleans give the empty string.
void CellAsText(const CellValue& cell, std::u16string& out);
// Numbers in two-decimal form, booleans as "1" or "0".
void CellAsGeneral(const CellValue& cell, std::u16string& out);
// Numbers in two-decimal form; booleans give the empty string.
void CellAsMoney(const CellValue& cell, std::u16string& out);
// Numbers in whole-number form (64-bit); booleans give the empty string.
void CellAsWholeNumber(const CellValue& cell, std::u16string& out);
// Numbers in whole-number form (32-bit), booleans and yes/no words as "1" or "0".
void CellAsFlag(const CellValue& cell, std::u16string& out);
// An SSN or EIN: as CellAsWholeNumber, blanks become hyphens, and a value of 7 or 8
// characters gets back the leading zeros that a number cell lost.
void CellAsNineDigitId(const CellValue& cell, std::u16string& out);
// A ZIP code: as CellAsWholeNumber, and a value of 3 or 4 characters gets back its
// leading zeros.
void CellAsZipCode(const CellValue& cell, std::u16string& out);
// Text upper-cased (a to z only); numbers in whole-number form.
void CellAsUpper(const CellValue& cell, std::u16string& out);
// A box 14 line, which may be a description or an amount: a number keeps its cents, so
// a whole number fitting the 64-bit whole-number form is written in it (100 gives 100)
// and any other number in two-decimal form (123.45 gives 123.45). Text as
// CellAsWholeNumber; booleans give the empty string.
void CellAsBox14Amount(const CellValue& cell, std::u16string& out);

}  // namespace w2forms::import
