// Formatting the check's findings.
#include "check_report.h"

namespace w2cli {
namespace {

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The text as a JSON string, appended to out.
void AppendJson(std::string& out, std::string_view text) {
  out += '"';
  size_t plain = 0;  // the start of the characters that go out as they are
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c != '"' && c != '\\' && byte >= 0x20) continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else {
      static constexpr char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    }
  }
  out.append(text, plain);
  out += '"';
}

std::string Json(std::string_view text) {
  std::string out;
  AppendJson(out, text);
  return out;
}

// The report is held back up to this size, so that a worksheet read a second time (its rows
// stored out of order) starts its report afresh; a longer report is written as it grows.
constexpr size_t HeldBytes = 256 * 1024;

}  // namespace

void ReportWriter::Put(const std::string& text) {
  held_ += text;
  Hold();
}

void ReportWriter::Hold() {
  if (held_.size() > HeldBytes) Flush();
}

void ReportWriter::Flush() {
  std::fwrite(held_.data(), 1, held_.size(), out_);
  flushed_ = flushed_ || !held_.empty();
  held_.clear();
}

std::string TallyWords(int errors, int warnings) {
  if (errors == 0 && warnings == 0) return "no problems";
  if (errors == 0) return Plural(warnings, "warning", "warnings");
  if (warnings == 0) return Plural(errors, "error", "errors");
  return Plural(errors, "error", "errors") + " and " + Plural(warnings, "warning", "warnings");
}

std::string Place(const CheckedSource& source, int row) {
  return (source.fromWorkbook ? "row " : "record ") + std::to_string(row);
}

void AppendTextLine(std::string& out, const CheckedSource& source, const Finding& f) {
  out += source.name;
  out += ": ";
  out += Place(source, f.row);
  if (f.column >= 0) {
    out += ", column ";
    out += f.letters;
    out += " \"";
    out += f.heading;
    out += '"';
    if (f.box == "Void") {
      out += ", the Void mark";
    } else {
      out += ", box ";
      out += f.box;
    }
  }
  out += f.error ? ": error: " : ": warning: ";
  out += f.problem;
  out += "; expected: ";
  out += f.expected;
  out += ".\n";
}

std::string TextLine(const CheckedSource& source, const Finding& f) {
  std::string text;
  AppendTextLine(text, source, f);
  return text;
}

ReportWriter::ReportWriter(std::FILE* out, const CheckedSource& source, ReportFormat format)
    : out_(out), source_(source), format_(format) {
  Start();
}

void ReportWriter::Start() {
  if (format_ == ReportFormat::Json) {
    Put("{\"source\": " + Json(source_.name) + ", \"kind\": " +
                  Json(source_.fromWorkbook ? "workbook" : "packed") + ", \"problems\": [");
  }
}

void ReportWriter::Add(const Finding& f) {
  ++written_;
  switch (format_) {
    case ReportFormat::Text: AppendTextLine(held_, source_, f); return Hold();
    case ReportFormat::Tsv: held_ += f.line; return Hold();
    case ReportFormat::Json: break;
  }
  // Written straight into what is held: a report of a large sheet has a finding or more a row.
  std::string& json = held_;
  json += written_ == 1 ? "\n  {" : ",\n  {";
  // key is the member's name with what goes before it, quotes and colon included.
  const auto member = [&json](std::string_view key, std::string_view text) {
    json += key;
    AppendJson(json, text);
  };
  member("\"severity\": ", f.error ? "error" : "warning");
  member(", \"code\": ", f.code);
  json += source_.fromWorkbook ? ", \"row\": " : ", \"record\": ";
  json += std::to_string(f.row);
  if (f.column >= 0) {
    member(", \"column\": ", f.letters);
    member(", \"heading\": ", f.heading);
    member(", \"box\": ", f.box);
    member(", \"field\": ", f.field);
  }
  member(", \"value\": ", f.value);
  member(", \"problem\": ", f.problem);
  member(", \"expected\": ", f.expected);
  json += '}';
  Hold();
}

// A second reading repeats every finding from the first row. What is held back is dropped;
// what was written already cannot be taken back, so the text report says that the findings
// come again.
void ReportWriter::Restart() {
  held_.clear();
  written_ = 0;
  if (!flushed_) return Start();
  if (format_ == ReportFormat::Text) {
    Put(source_.name + ": the worksheet stores its rows out of order; its problems follow "
        "again, read in row order.\n");
  }
}

void ReportWriter::Close(const CheckCounts& c) {
  switch (format_) {
    case ReportFormat::Text:
      Put(source_.name + ": " + Plural(c.records, "record", "records") + ", " +
                           TallyWords(c.errors, c.warnings) + ".\n");
      return Flush();
    case ReportFormat::Tsv: return Flush();
    case ReportFormat::Json: break;
  }
  Put(std::string(written_ == 0 ? "]" : "\n]") + ", \"records\": " + std::to_string(c.records) +
                ", \"blankRows\": " + std::to_string(c.blankRows) + ", \"errors\": " +
                std::to_string(c.errors) + ", \"warnings\": " + std::to_string(c.warnings) + "}\n");
  Flush();
}

void FindingList::Add(const Finding& f) {
  if (kept_.size() < keep_) kept_.push_back(f);
  else ++left_;
}

void FindingList::Restart() {
  kept_.clear();
  left_ = 0;
}

}  // namespace w2cli
