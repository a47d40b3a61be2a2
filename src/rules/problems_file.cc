// Writing the problems file.
#include "rules/problems_file.h"

#include "rules/reference_columns.h"

namespace w2forms::rules {
namespace {

void AppendField(std::string& line, std::string_view text) {
  for (const char c : text) line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

}  // namespace

std::string Sentence(const Problem& p) { return p.problem + "; expected: " + p.expected + "."; }

std::string ProblemLine(const Problem& p, int row) {
  std::string line = p.severity == Severity::Error ? "error" : "warning";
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
  AppendField(line, Sentence(p));
  line += '\n';
  return line;
}

formats::Result<ProblemsFile, platform::WriteFailure> ProblemsFile::Create(std::u16string_view path) {
  auto file = platform::ReplacementFile::Create(path);
  if (!file) return formats::Fail(file.error());
  return ProblemsFile(std::u16string(path), std::move(file.value()));
}

void ProblemsFile::Add(const Problem& problem, int row) {
  if (!file_) return;
  const std::string line = ProblemLine(problem, row);
  file_->Write(line.data(), line.size());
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
