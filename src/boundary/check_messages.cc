// The check exports' sentences, in one switch.
#include "boundary/check_messages.h"

#include "boundary/write_failure_messages.h"

namespace w2forms {

std::u16string CheckMessage(CheckFailure failure, const std::optional<platform::WriteFailure>& writeFailure) {
  const std::u16string why = writeFailure ? u" " + WriteFailureSentence(*writeFailure) : u"";
  switch (failure) {
    case CheckFailure::NoProblemsPath: return u"No problems file path was provided.";
    case CheckFailure::NoRecords: return u"There are no W-2 records to check.";
    case CheckFailure::ProblemsNotCreated: return u"The problems file could not be created." + why;
    case CheckFailure::ProblemsNotWritten: return u"The problems file could not be written." + why;
  }
  return u"The problems file could not be written.";
}

}  // namespace w2forms
