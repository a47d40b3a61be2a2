// Values as a problem list shows them: a social security number only by its last four
// digits, wherever it stands (a shifted worksheet puts the numbers in other columns). Row and
// column already say whose number it is; a problem list gets mailed and pasted.
#pragma once

#include <string>
#include <string_view>

namespace w2forms::rules {

// Every digit but the last four as X ("XXX-XX-0001"), other characters kept, so that a
// misplaced hyphen or a letter still shows.
std::u16string MaskedSsn(std::u16string_view s);

// Whether the text has an SSN's shape: nine digits, hyphens after the third and fifth or
// none, blanks around it allowed.
bool IsSsnShaped(std::u16string_view s);

// The text in UTF-8 for a problem list: masked when it stands in the SSN column, has an
// SSN's shape, or holds a run of nine or more digits anywhere.
std::string Shown(int column, std::u16string_view s);

}  // namespace w2forms::rules
