// The cell readers: how a worksheet cell (number, text, boolean or nothing) becomes the
// text of a W-2 field. None of them fails: an unusable cell gives the empty string.
#pragma once

#include <string>

#include "import/spreadsheet.h"

namespace w2forms::import {

// The text without the white space (no-break spaces included) at either end, and without
// any no-break space left inside it. Other inner white space stays.
std::u16string TrimCellText(std::u16string text);

// Amounts: fixed-point with exactly two decimals, the binary value rounded correctly to
// the nearest hundredth (0.995 is stored as a little less and gives 0.99; a value exactly
// halfway, such as 0.125, goes to the even hundredth), never an exponent, "-" kept for
// negative zero and for negatives that round to zero. A NaN or an infinity has no such
// form and gives the empty string.
std::u16string TwoDecimalForm(double value);
// Whole numbers: truncated toward zero to a signed 64-bit integer. A value beyond that
// range gives the nearest end of it (saturation, never undefined behaviour); a NaN gives
// the empty string, and so does an infinity.
std::u16string WholeNumberForm(double value);
// The same with a signed 32-bit integer, for flags.
std::u16string WholeNumber32Form(double value);

// Each reader takes a sheet, a 0-based row and a 0-based column.
// Text cells only: numbers and booleans give the empty string.
std::u16string CellAsText(const Sheet& sheet, int row, int col);
// Numbers in two-decimal form, booleans as "1" or "0".
std::u16string CellAsGeneral(const Sheet& sheet, int row, int col);
// Numbers in two-decimal form; booleans give the empty string.
std::u16string CellAsMoney(const Sheet& sheet, int row, int col);
// Numbers in whole-number form (64-bit); booleans give the empty string.
std::u16string CellAsWholeNumber(const Sheet& sheet, int row, int col);
// Numbers in whole-number form (32-bit), booleans and yes/no words as "1" or "0".
std::u16string CellAsFlag(const Sheet& sheet, int row, int col);
// An SSN or EIN: as CellAsWholeNumber, blanks become hyphens, and a value of 7 or 8
// characters gets back the leading zeros that a number cell lost.
std::u16string CellAsNineDigitId(const Sheet& sheet, int row, int col);
// A ZIP code: as CellAsWholeNumber, and a value of 3 or 4 characters gets back its
// leading zeros.
std::u16string CellAsZipCode(const Sheet& sheet, int row, int col);
// Text upper-cased (a to z only); numbers in whole-number form.
std::u16string CellAsUpper(const Sheet& sheet, int row, int col);
// A box 14 line, which may be a description or an amount: a number keeps its cents, so
// a whole number fitting the 64-bit whole-number form is written in it (100 gives 100)
// and any other number in two-decimal form (123.45 gives 123.45). Text as
// CellAsWholeNumber; booleans give the empty string.
std::u16string CellAsBox14Amount(const Sheet& sheet, int row, int col);

}  // namespace w2forms::import
