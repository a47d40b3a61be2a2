// The small text operations some W-2 fields pass through before they are printed: SSN and
// EIN grouping, state abbreviations, the city line, check boxes and trimming.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "record/w2_record.h"

namespace w2forms::pdf {

// A numeric state field indexes this table: the states, the District of Columbia and the
// territories in the order of their full names, 1 AL to 58 WY; 0 means no state.
inline constexpr std::array<std::u16string_view, 59> StateCodeTable = {
    u"",   u"AL", u"AK", u"AS", u"AZ", u"AR", u"CA", u"CO", u"CT", u"DE", u"DC", u"FM",
    u"FL", u"GA", u"GU", u"HI", u"ID", u"IL", u"IN", u"IA", u"KS", u"KY", u"LA", u"ME",
    u"MH", u"MD", u"MA", u"MI", u"MN", u"MS", u"MO", u"MT", u"NE", u"NV", u"NH", u"NJ",
    u"NM", u"NY", u"NC", u"ND", u"MP", u"OH", u"OK", u"OR", u"PA", u"PR", u"RI", u"SC",
    u"SD", u"TN", u"TX", u"UT", u"VT", u"VA", u"VI", u"WA", u"WV", u"WI", u"WY"};

// The text without leading and trailing white space (the library's one classifier).
std::u16string TrimWhitespace(std::u16string_view text);

// Trimmed, every "-" removed. Nine characters are grouped NNN-NN-NNNN, masked XXX-XX-NNNN.
// Any other length is returned ungrouped; masked, all but its last four characters become
// "X", so a value of four characters or fewer is shown as it is. Masked, a value of nine
// digits among blanks, hyphens and dashes (en dash, minus sign...) is XXX-XX-NNNN too.
std::u16string FormatSsn(std::u16string_view value, bool mask);
// The same into ssn, whose buffer may serve record after record; so for the others below.
void FormatSsn(std::u16string_view value, bool mask, std::u16string& ssn);

// Every "-" removed, untrimmed; nine characters are grouped NN-NNNNNNN.
std::u16string FormatEin(std::u16string_view value);
void FormatEin(std::u16string_view value, std::u16string& ein);

// A two-letter abbreviation, or a number 0 to 58 into StateCodeTable; anything else keeps
// its first two characters upper-cased. A number past 58 gives the empty text.
std::u16string NormalizeStateCode(std::u16string_view value);
void NormalizeStateCode(std::u16string_view value, std::u16string& code);

// "City, ST ZIP", leaving out the parts that are absent and their separators.
std::u16string JoinCityStateZip(const W2Record& record, int cityIndex, int stateIndex,
                                int zipIndex);
void JoinCityStateZip(const W2Record& record, int cityIndex, int stateIndex, int zipIndex,
                      std::u16string& line);

// A check box is marked by "1", "true" or "on", trimmed and in any case.
bool IsFieldChecked(const W2Record& record, int index);

}  // namespace w2forms::pdf
