// The problems file that the check exports write for the host: UTF-8, one problem a line,
// seven fields separated by tabs, in the manner of the packed record file (no header, no
// quoting): severity ("error" or "warning"), the rule's code, the worksheet row (1 for the
// heading row) or the packed record's number, the column letter, the W-2 box ("Void" for
// column A), the value as read (an SSN by its last four digits), and the sentence. A tab or
// line break inside a value or sentence is written as a blank. A field that does not apply
// is empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/result.h"
#include "platform/files.h"
#include "rules/worksheet_check.h"

namespace w2forms::rules {

// The sentence of a problem: what is wrong and what the form expects.
std::string Sentence(const Problem& problem);

// One line of the file, its line feed included.
std::string ProblemLine(const Problem& problem, int row);
// The same line appended to line.
void AppendProblemLine(std::string& line, const Problem& problem, int row);

// The file at a path, replaced only when it is whole (Commit); returns errors as values.
class ProblemsFile final : public RestartableSink {
 public:
  static formats::Result<ProblemsFile, platform::WriteFailure> Create(std::u16string_view path);

  void Add(const Problem& problem, int row) override;
  void Restart() override;
  std::optional<platform::WriteFailure> Commit();

 private:
  ProblemsFile(std::u16string path, platform::ReplacementFile file)
      : path_(std::move(path)), file_(std::move(file)) {}

  std::u16string path_;
  std::optional<platform::ReplacementFile> file_;
  std::optional<platform::WriteFailure> failure_;  // of a restart's new file
  std::string line_;  // each problem's, its buffer reused
};

}  // namespace w2forms::rules
