// The adapter over the library's workbook, import and rules.
#include "sheet_rows.h"

#include <algorithm>
#include <new>

#include "boundary/import_messages.h"
#include "boundary/write_failure_messages.h"
#include "import/input_kind.h"
#include "import/open_workbook.h"
#include "import/packed_file_export.h"
#include "import/workbook.h"
#include "os.h"
#include "platform/files.h"
#include "rules/packed_check.h"
#include "rules/problems_file.h"
#include "rules/reference_columns.h"
#include "rules/worksheet_check.h"
#include "text_convert.h"

namespace w2cli {

namespace import = w2forms::import;
namespace rules = w2forms::rules;

struct SheetReader::Book {
  import::Workbook workbook;
};

namespace {

constexpr const char* OutOfMemory = "there is not enough memory to read the workbook.";
// The first bytes tell a file's kind.
constexpr size_t KindBytes = 4096;

// The problem as a finding, into f: a sheet's findings pass through one Finding, whose
// strings keep their buffers from one to the next.
void ToFinding(const rules::Problem& p, int row, bool line, Finding& f) {
  f.error = p.severity == rules::Severity::Error;
  f.code.assign(rules::RuleCodeText(p.code));
  f.row = row;
  f.column = p.column;
  const auto columns = rules::ReferenceColumns();
  if (p.column >= 0 && static_cast<size_t>(p.column) < columns.size()) {
    const rules::ReferenceColumn& c = columns[static_cast<size_t>(p.column)];
    f.letters = rules::ColumnLetters(p.column);
    f.heading.assign(c.heading);
    f.box.assign(c.box);
    f.field.assign(c.field);
  } else {
    f.letters.clear();
    f.heading.clear();
    f.box.clear();
    f.field.clear();
  }
  f.value = p.value;
  f.problem = p.problem;
  f.expected = p.expected;
  f.line.clear();
  if (line) rules::AppendProblemLine(f.line, p, row);
}

// The rules' problems to the command's sink, counted.
class ToSink final : public rules::RestartableSink {
 public:
  explicit ToSink(FindingSink& sink) : sink_(sink) {}
  void Add(const rules::Problem& p, int row) override {
    if (sink_.WantsMore()) {
      ToFinding(p, row, sink_.WantsLines(), finding_);
      sink_.Add(finding_);
    } else {
      static const Finding counted;  // only counted: nothing of it is read
      sink_.Add(counted);
    }
  }
  bool WantsTexts() const override { return sink_.WantsMore(); }
  void Restart() override { sink_.Restart(); }

 private:
  FindingSink& sink_;
  Finding finding_;
};

// The import's failure in the command's words: a file the system refused is named with the
// reason, as the command's other outputs are; the rest in the library's sentence.
std::string ImportFailure(const import::ImportError& e, const std::string& out) {
  const bool file = e.code == import::ImportErrorCode::OutputNotCreated ||
                    e.code == import::ImportErrorCode::OutputNotWritten;
  if (!file || !e.writeFailure) return Utf16ToUtf8(w2forms::ImportMessage(e));
  std::string reason = Utf16ToUtf8(w2forms::WriteFailureSentence(*e.writeFailure));
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  if (reason.rfind("The path is ", 0) == 0) reason.replace(0, 12, "it is ");
  else if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return "cannot write '" + out + "': " + reason + "; a file that was there is unchanged.";
}

CheckCounts Counts(const rules::CheckSummary& s) {
  return {s.records, s.blankRows, s.tally.errors, s.tally.warnings};
}

// The check riding along the import, deciding at the end whether the file is put in place.
class CheckedImport final : public import::RowObserver {
 public:
  CheckedImport(rules::RestartableSink& sink, std::vector<int>* rows, bool allowErrors)
      : checker_(sink, rows), allowErrors_(allowErrors) {}
  bool Row(const import::Sheet& sheet, int row) override { return checker_.Row(sheet, row); }
  bool RecordRow(const import::Sheet& sheet, int row, const w2forms::W2Record& record, bool whole) override {
    return checker_.RecordRow(sheet, row, record, whole);
  }
  void Restart() override { checker_.Restart(); }
  bool Commit() override {
    summary_ = checker_.Finish();
    return summary_.tally.errors == 0 || allowErrors_;
  }
  const rules::CheckSummary& summary() const { return summary_; }

 private:
  rules::WorksheetChecker checker_;
  bool allowErrors_;
  rules::CheckSummary summary_;
};

}  // namespace

std::vector<ReferenceColumn> ReferenceLayout() {
  std::vector<ReferenceColumn> out;
  int i = 0;
  for (const rules::ReferenceColumn& c : rules::ReferenceColumns()) {
    out.push_back({rules::ColumnLetters(i++), std::string(c.heading), std::string(c.box),
                   std::string(c.example), c.kind == rules::ValueKind::Amount});
  }
  return out;
}

InputKind KindOfInput(const std::string& path, std::string* refusal) {
  if (path == "-") return InputKind::Packed;
  // Only the first bytes are read. A file that cannot be read is left to the reading that
  // follows, which says what is wrong with it.
  auto file = w2forms::platform::InputFile::Open(Utf8ToUtf16(path));
  if (!file) return InputKind::Packed;
  uint8_t head[KindBytes];
  const std::optional<size_t> got = file->ReadAt(0, head, sizeof head);
  if (!got) return InputKind::Packed;
  const import::InputKind kind = import::DetectInputKind({head, *got}, Utf8ToUtf16(path));
  if (kind == import::InputKind::PackedRecords) return InputKind::Packed;
  if (import::IsReadableWorkbook(kind)) return InputKind::Workbook;
  // Binary bytes: the packed file's reader refuses them and says where.
  if (std::find(head, head + *got, uint8_t{0}) != head + *got) return InputKind::Packed;
  *refusal = "'" + path + "' is neither a packed record file nor a workbook (.xls, .xlsx, .ods "
             "or .csv).";
  return InputKind::Refused;
}

SheetReader::SheetReader(std::unique_ptr<Book> book, std::vector<std::string> names, std::string path)
    : book_(std::move(book)), names_(std::move(names)), path_(std::move(path)) {}
SheetReader::~SheetReader() = default;

std::unique_ptr<SheetReader> SheetReader::Open(const std::string& path, std::string* error) {
  try {
    const std::u16string wide = Utf8ToUtf16(path);
    auto opened = import::OpenWorkbook(wide.c_str());
    if (!opened) {
      *error = Utf16ToUtf8(w2forms::ImportMessage(opened.error()));
      return nullptr;
    }
    auto book = std::make_unique<Book>(Book{std::move(opened.value())});
    std::vector<std::string> names;
    for (int i = 0; i < book->workbook.sheetCount(); ++i) {
      names.push_back(Utf16ToUtf8(book->workbook.sheetName(i)));
    }
    return std::unique_ptr<SheetReader>(new SheetReader(std::move(book), std::move(names), path));
  } catch (const std::bad_alloc&) {
    *error = OutOfMemory;
    return nullptr;
  }
}

std::optional<CheckCounts> SheetReader::Check(int index, FindingSink& sink, std::string* error) {
  try {
    ToSink to(sink);
    const auto summary = rules::CheckWorksheet(book_->workbook, index, to);
    if (!summary) {
      *error = Utf16ToUtf8(w2forms::ImportMessage(summary.error()));
      return std::nullopt;
    }
    return Counts(summary.value());
  } catch (const std::bad_alloc&) {
    *error = OutOfMemory;
    return std::nullopt;
  }
}

std::optional<CheckCounts> SheetReader::ImportChecked(int index, const std::string& out, bool allowErrors,
                                                      FindingSink& sink, std::vector<int>* recordRows,
                                                      bool* written, std::string* error) {
  try {
    ToSink to(sink);
    CheckedImport checked(to, recordRows, allowErrors);
    // The packed file never takes the workbook's place; a stop signal waits for the file.
    const std::u16string outPath = Utf8ToUtf16(out), bookPath = Utf8ToUtf16(path_);
    const std::u16string_view inputs[] = {bookPath};
    const LibraryCall call;
    const import::ImportOutcome outcome =
        import::ImportToPackedFile(book_->workbook, index, outPath, inputs, checked);
    if (outcome.error) {
      *error = ImportFailure(*outcome.error, out);
      return std::nullopt;
    }
    *written = checked.summary().tally.errors == 0 || allowErrors;
    return Counts(checked.summary());
  } catch (const std::bad_alloc&) {
    *error = OutOfMemory;
    return std::nullopt;
  }
}

CheckCounts CheckPacked(const std::u16string& packed, FindingSink& sink) {
  ToSink to(sink);
  return Counts(rules::CheckPackedText(packed, to));
}

}  // namespace w2cli
