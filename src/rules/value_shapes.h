// The values whose shape alone tells them apart (an SSN, an EIN, a state code, a ZIP code):
// a row of data tells itself from a heading row by them, and records whose values all stand
// some columns away from their places show a worksheet shifted under its headings.
#pragma once

#include <array>

#include <string_view>

#include "record/w2_record.h"
#include "rules/problem.h"

namespace w2forms::rules {

// Columns moved by more than this are not looked for in the values.
inline constexpr int LargestValueShift = 3;

// Whether a row holds an employee's values (identifiers, states, ZIP codes of their shapes,
// at their places or a few columns away) rather than headings.
bool LooksLikeData(const W2Record& row);

// How many of a record's shaped values fit their shape when its columns are taken to stand
// `shift` columns right of their places (left when negative), for each shift from
// -LargestValueShift to LargestValueShift.
using ShiftScores = std::array<int, 2 * LargestValueShift + 1>;
void AddShiftScores(const W2Record& record, ShiftScores& scores);
// The shaped values of one record, the most that can fit at any shift.
int ShapedValuesPerRecord();

// The shift the scores of `records` records show clearly (most values fit when shifted, few
// where they stand), or 0.
int ClearShift(const ShiftScores& scores, int records);

// The problem of a shift, found in the first record, whose column A is firstColumnA.
Problem ShiftProblem(int shift, std::u16string_view firstColumnA);

}  // namespace w2forms::rules
