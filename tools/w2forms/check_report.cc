// Formatting the check's findings.
#include "check_report.h"

namespace w2cli {
namespace {

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (byte < 0x20) {
      static constexpr char Hex[] = "0123456789abcdef";
      out += "\\u00";
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The report is held back up to this size, so that a worksheet read a second time (its rows
// stored out of order) starts its report afresh; a longer report is written as it grows.
constexpr size_t HeldBytes = 256 * 1024;

}  // namespace

void ReportWriter::Put(const std::string& text) {
  held_ += text;
  if (held_.size() > HeldBytes) Flush();
}

void ReportWriter::Flush() {
  std::fputs(held_.c_str(), out_);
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

std::string TextLine(const CheckedSource& source, const Finding& f) {
  std::string text = source.name + ": " + Place(source, f.row);
  if (f.column >= 0) {
    text += ", column " + f.letters + " \"" + f.heading + "\"";
    text += f.box == "Void" ? ", the Void mark" : ", box " + f.box;
  }
  text += f.error ? ": error: " : ": warning: ";
  return text + f.problem + "; expected: " + f.expected + ".\n";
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
    case ReportFormat::Text: return Put(TextLine(source_, f));
    case ReportFormat::Tsv: return Put(f.line);
    case ReportFormat::Json: break;
  }
  std::string json = written_ == 1 ? "\n  {" : ",\n  {";
  json += "\"severity\": " + Json(f.error ? "error" : "warning") + ", \"code\": " + Json(f.code);
  json += std::string(source_.fromWorkbook ? ", \"row\": " : ", \"record\": ") + std::to_string(f.row);
  if (f.column >= 0) {
    json += ", \"column\": " + Json(f.letters) + ", \"heading\": " + Json(f.heading) +
            ", \"box\": " + Json(f.box) + ", \"field\": " + Json(f.field);
  }
  json += ", \"value\": " + Json(f.value) + ", \"problem\": " + Json(f.problem) +
          ", \"expected\": " + Json(f.expected) + "}";
  Put(json);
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
