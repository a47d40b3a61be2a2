// The findings of a check as lines for people (text), as one JSON document for programs,
// or as the library's problems file (tsv), written as they come.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sheet_rows.h"

namespace w2cli {

enum class ReportFormat { Text, Json, Tsv };

// Where the records came from, to say where each finding stands.
struct CheckedSource {
  std::string name;  // the workbook or packed file as given, or "standard input"
  bool fromWorkbook = false;
};

// "row 3" ("row 1" for the heading row), or "record 3" for a packed file.
std::string Place(const CheckedSource& source, int row);

// One finding as a line of text: "BOOK: row 3, column B "Employee SSN (a)", box a: error: ...".
std::string TextLine(const CheckedSource& source, const Finding& finding);
// The same line appended to out.
void AppendTextLine(std::string& out, const CheckedSource& source, const Finding& finding);

// "2 errors and 9 warnings", "9 warnings" or "no problems".
std::string TallyWords(int errors, int warnings);

// Writes each finding to the stream at once in the chosen format, and the end of the report
// (the count line, or the JSON document's counts) at Close.
class ReportWriter final : public FindingSink {
 public:
  ReportWriter(std::FILE* out, const CheckedSource& source, ReportFormat format);
  bool WantsLines() const override { return format_ == ReportFormat::Tsv; }
  void Add(const Finding& finding) override;
  void Restart() override;
  void Close(const CheckCounts& counts);

 private:
  void Start();
  void Put(const std::string& text);
  void Hold();  // writes out what is held once it is more than the report may hold back
  void Flush();

  std::FILE* out_;
  CheckedSource source_;
  ReportFormat format_;
  int written_ = 0;
  std::string held_;
  bool flushed_ = false;
};

// Keeps the first findings of an import or print, for the refusal to list, and counts the
// rest.
class FindingList final : public FindingSink {
 public:
  explicit FindingList(size_t keep) : keep_(keep) {}
  bool WantsMore() const override { return kept_.size() < keep_; }
  void Add(const Finding& finding) override;
  void Restart() override;
  const std::vector<Finding>& kept() const { return kept_; }
  int left() const { return left_; }

 private:
  size_t keep_;
  std::vector<Finding> kept_;
  int left_ = 0;  // found but not kept
};

}  // namespace w2cli
