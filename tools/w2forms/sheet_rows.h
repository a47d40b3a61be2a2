// The library's C++ interface as the command uses it, for what the exports never show: the
// worksheet names in one opening, the worksheet row of each record, and the check riding
// along the import, so that a workbook is read once. The one place where the command reaches
// the library's internals; what it prints still goes through W2CreatePdf.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace w2cli {

// One problem of the form's rules, in UTF-8.
struct Finding {
  bool error = false;
  std::string code;     // the rule's stable code, e.g. ssn.never-issued
  int row = 0;          // the worksheet row (1: the headings), or the packed record's number
  int column = -1;      // 0-based, or -1
  std::string letters;  // the column's letters, heading, box and field name, or empty
  std::string heading, box, field;
  std::string value;     // as read, an SSN by its last four digits
  std::string problem;   // what is wrong
  std::string expected;  // what the form expects
  std::string line;      // the problems file's line, its line feed included, when wanted
};

class FindingSink {
 public:
  // Whether the next finding is wanted whole; when not, it is only counted (a list that
  // keeps the first few has no use for the rest).
  virtual bool WantsMore() const { return true; }
  // Whether the findings' line of the problems file is wanted.
  virtual bool WantsLines() const { return false; }
  virtual void Add(const Finding& finding) = 0;
  // The rows come again from the first: forget what was added.
  virtual void Restart() = 0;

 protected:
  ~FindingSink() = default;
};

struct CheckCounts {
  int records = 0, blankRows = 0, errors = 0, warnings = 0;
};

// One reference column, for the template and the column reference.
struct ReferenceColumn {
  std::string letters, heading, box, example;
  bool amount = false;
};
std::vector<ReferenceColumn> ReferenceLayout();

// What a file given as a packed record file or a workbook is (the library's readers say which
// kinds of workbook they read); a refusal sentence for a file of no kind the command reads,
// so that no such file is ever read as packed records.
enum class InputKind { Packed, Workbook, Refused };
InputKind KindOfInput(const std::string& path, std::string* refusal);

class SheetReader {
 public:
  // The workbook opened once, or nothing with *error holding the library's own sentence.
  static std::unique_ptr<SheetReader> Open(const std::string& path, std::string* error);
  ~SheetReader();

  const std::vector<std::string>& SheetNames() const { return names_; }

  // The form's rules over worksheet index, the findings in row order; nothing with *error
  // set when the sheet cannot be read or holds no record.
  std::optional<CheckCounts> Check(int index, FindingSink& sink, std::string* error);

  // The import of worksheet index into the packed record file at out, with the check in the
  // same reading; the file replaces one at out only when the check finds no error or
  // allowErrors is set (*written says which). recordRows gets each record's worksheet row.
  std::optional<CheckCounts> ImportChecked(int index, const std::string& out, bool allowErrors,
                                           FindingSink& sink, std::vector<int>* recordRows,
                                           bool* written, std::string* error);

 private:
  struct Book;
  SheetReader(std::unique_ptr<Book> book, std::vector<std::string> names, std::string path);

  std::unique_ptr<Book> book_;
  std::vector<std::string> names_;
  std::string path_;  // the workbook's, as given
};

// The form's rules over packed record text; the findings' rows are record numbers.
CheckCounts CheckPacked(const std::u16string& packed, FindingSink& sink);

}  // namespace w2cli
