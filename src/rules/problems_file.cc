// Writing the problems file.
#include "rules/problems_file.h"

#include "rules/reference_columns.h"

namespace w2forms::rules {
namespace {

// A tab or line break would end the field or the line: it goes as a blank.
void AppendField(std::string& line, std::string_view text) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\t' && c != '\n' && c != '\r') continue;
    line.append(text, plain, i - plain);
    line += ' ';
    plain = i + 1;
  }
  line.append(text, plain);
}

}  // namespace

std::string Sentence(const Problem& p) { return p.problem + "; expected: " + p.expected + "."; }

void AppendProblemLine(std::string& line, const Problem& p, int row) {
  line += p.severity == Severity::Error ? "error" : "warning";
  line += '\t';
  line += RuleCodeText(p.code);
  line += '\t';
  line += std::to_string(row);
  line += '\t';
  const auto columns = ReferenceColumns();
  if (p.column >= 0 && static_cast<size_t>(p.column) < columns.size()) {
    line += ColumnLetters(p.column);
    line += '\t';
    line += columns[static_cast<size_t>(p.column)].box;
  } else {
    line += '\t';
  }
  line += '\t';
  AppendField(line, p.value);
  line += '\t';
  // The sentence as Sentence() makes it, without a copy of its own.
  AppendField(line, p.problem);
  line += "; expected: ";
  AppendField(line, p.expected);
  line += ".\n";
}

std::string ProblemLine(const Problem& p, int row) {
  std::string line;
  AppendProblemLine(line, p, row);
  return line;
}

formats::Result<ProblemsFile, platform::WriteFailure> ProblemsFile::Create(std::u16string_view path) {
  auto file = platform::ReplacementFile::Create(path);
  if (!file) return formats::Fail(file.error());
  return ProblemsFile(std::u16string(path), std::move(file.value()));
}

void ProblemsFile::Add(const Problem& problem, int row) {
  if (!file_) return;
  line_.clear();
  AppendProblemLine(line_, problem, row);
  file_->Write(line_.data(), line_.size());
}

void ProblemsFile::Restart() {
  // The new file goes uncommitted, which removes it; a fresh one takes its place.
  file_.reset();
  auto file = platform::ReplacementFile::Create(path_);
  if (file) file_.emplace(std::move(file.value()));
  else failure_ = file.error();
}

std::optional<platform::WriteFailure> ProblemsFile::Commit() {
  if (!file_) return failure_;
  return file_->Commit();
}

}  // namespace w2forms::rules
