// Box 14 of the 2026 form, split into 14a "Other" and 14b "Treasury tipped occupation code".
// A record has no field of its own for 14b: it carries 14b in one of its four box 14 lines,
// so that a record of 60 fields from any host keeps its meaning and its packed form.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/w2_record.h"

namespace w2forms {

inline constexpr std::array<int, 4> Box14LineFields = {field::box14Line1, field::box14Line2,
                                                       field::box14Line3, field::box14Line4};

// A box 14 line that begins with "14b" (or "14B", after any white space) and then a blank
// or a colon is a 14b line; its text is what follows, without the colon and the white space
// around it ("14b 102" and "14b: 102 305" hold "102" and "102 305"). Nothing for any other
// line, which belongs to 14a.
std::optional<std::u16string_view> Box14bText(std::u16string_view line);

// The box 14 line that carries a 14b text: "14b " and the text.
std::u16string Box14bLine(std::u16string_view text);

// Box 14b holds the Treasury tipped occupation codes of the occupations in which the
// employee received tips: each a three-digit number, and at most two of them (the IRS's
// instructions have the employer report any two of three or more). The codes stand apart
// by blanks or commas. A check of a record asks this; the copy prints the text as it is.
enum class TippedOccupationCodes { Valid, NotThreeDigits, MoreThanTwo };
TippedOccupationCodes CheckTippedOccupationCodes(std::u16string_view text);

// A record's box 14 as the form shows it: the 14a lines in their order (a 14b line leaves
// no gap), and the texts of its 14b lines joined by a blank.
struct Box14Parts {
  std::vector<std::u16string_view> other;  // into the record's fields
  std::u16string tippedOccupationCodes;
};
Box14Parts SplitBox14(const W2Record& record);

}  // namespace w2forms
