// The sentences of the check exports' own failures; a workbook's are the import's.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace w2forms {

enum class CheckFailure {
  NoProblemsPath,      // the problems file's path is null or empty
  NoRecords,           // the packed records are null or empty
  ProblemsNotCreated,  // the problems file could not be created (writeFailure says why)
  ProblemsNotWritten,  // a write, the close or the replace failed (writeFailure says why)
};

std::u16string CheckMessage(CheckFailure failure,
                            const std::optional<platform::WriteFailure>& writeFailure = std::nullopt);

}  // namespace w2forms
