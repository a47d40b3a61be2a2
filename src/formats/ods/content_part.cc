// Reading content.xml. A row or cell may stand for many (table:number-rows-repeated,
// table:number-columns-repeated): empty ones only move the position, so the million empty
// rows a writer puts after the data cost nothing, and copies of a cell that holds a value
// count against the caps a zip package's shared strings have, since a repeat count
// multiplies text as a shared string does.
#include "formats/ods/content_part.h"

#include <charconv>
#include <cstring>
#include <set>

#include "formats/ods/odf_values.h"
#include "formats/package/xml_stream.h"
#include "formats/sheet/cell_text_limit.h"
#include "formats/sheet/date_serial.h"
#include "formats/text/utf8.h"

namespace w2forms::formats::ods {
namespace {

using package::MakePackageError;
using package::PackageErrorCode;
using package::XmlHandler;
using package::XmlName;
using package::XmlNs;
using package::LocalIs;

// The rows and columns of a sheet in LibreOffice Calc and Excel; a cell past them is no
// sheet either program keeps.
constexpr uint64_t MaxRows = 1'048'576;
constexpr uint64_t MaxColumns = 16'384;
// LibreOffice Calc holds at most 10,000 sheets; a part listing more is no spreadsheet, and
// each name it lists would only cost memory.
constexpr size_t MaxSheets = 10'000;

// The attributes a table cell's value is read from, found in one pass over its attributes
// (this runs for every cell of the sheet).
struct CellAttributes {
  const char* columnsRepeated = nullptr;
  const char* formula = nullptr;
  const char* valueType = nullptr;
  const char* value = nullptr;
  const char* dateValue = nullptr;
  const char* timeValue = nullptr;
  const char* booleanValue = nullptr;
  const char* stringValue = nullptr;
  // LibreOffice marks a formula whose result is an error with its own calcext:value-type
  // beside a string type and an empty string value.
  bool errorResult = false;

  CellAttributes(const char** attributes, XmlHandler& names) {
    for (const char** a = attributes; *a; a += 2) {
      const XmlName name = names.SplitAttributeName(a[0]);
      const std::string_view local(name.local);
      const char* v = a[1];
      switch (name.ns) {
        case XmlNs::OdfTable:
          if (local == "number-columns-repeated") columnsRepeated = v;
          else if (local == "formula") formula = v;
          break;
        case XmlNs::OdfOffice:
          if (local == "value-type") valueType = v;
          else if (local == "value") value = v;
          else if (local == "date-value") dateValue = v;
          else if (local == "time-value") timeValue = v;
          else if (local == "boolean-value") booleanValue = v;
          else if (local == "string-value") stringValue = v;
          break;
        case XmlNs::Other:
          if (!errorResult && local == "value-type") errorResult = std::string_view(v) == "error";
          break;
        default: break;
      }
    }
  }
};

// A repeat count as ODF writes it (a positiveInteger); 0 when the text is none.
uint64_t ParseRepeat(const char* text) {
  if (!text) return 1;
  const std::string_view v(text);
  uint64_t n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return 0;
  return n;
}

struct Cell {
  CellKind kind = CellKind::Empty;
  double number = 0;
  bool boolean = false;
  std::u16string text;
  uint16_t column = 0;
  bool formulaWithoutValue = false;  // a NoValue that is a formula whose result is not stored
};

enum class Kind : unsigned char {
  Other, Skip, Styles, TableStyle, Spreadsheet, Table, Row, Cell, Paragraph
};

class ContentHandler final : public XmlHandler {
 public:
  // Lists the tables when target is nothing, else streams the cells of table `target`;
  // with throughPart, the rest of the part is then read as a listing is.
  ContentHandler(std::optional<size_t> target, bool throughPart,
                 const package::PackageLimits& limits, std::string part, CellSink* sink)
      : target_(target), throughPart_(throughPart), limits_(limits), part_(std::move(part)),
        sink_(sink) {}

  std::vector<OdsSheet> sheets;
  // The target table was read to its end, and the part was not to be read through.
  bool finished() const { return finished_; }
  // The parse was stopped by a fault in the target table's cells (or by the sink), not by
  // the part.
  bool cellsFailed() const { return cellsFailed_; }

  void StartElement(const char* name, const char** attributes) override {
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    stack_.push_back(Classify(SplitName(name), attributes));
    if (stack_.back() == Kind::Skip) skip_ = 1;
  }

  void EndElement(const char*) override {
    if (skip_ > 0 && --skip_ > 0) return;
    if (stack_.empty()) return;
    const Kind kind = stack_.back();
    stack_.pop_back();
    switch (kind) {
      case Kind::Cell: EndCell(); break;
      case Kind::Row: EndRow(); break;
      case Kind::Paragraph: inParagraph_ = false; break;
      case Kind::TableStyle: tableStyle_.clear(); break;
      case Kind::Styles: inStyles_ = false; break;
      case Kind::Spreadsheet: inSpreadsheet_ = false; break;
      case Kind::Table:
        inTable_ = false;
        if (inTarget_ && !throughPart_) {
          // The rest of the part holds nothing of this sheet.
          finished_ = true;
          Stop(MakePackageError(PackageErrorCode::TooLarge));
        }
        inTarget_ = false;
        break;
      default: break;
    }
  }

  void Text(const char* text, int length) override {
    if (skip_ > 0 || !inParagraph_) return;
    for (int i = 0; i < length; ++i) {
      const char c = text[i];
      // White space in a paragraph collapses to one blank, and none opens it (ODF 1.2
      // part 1, 6.1.2): a writer spells out the blanks it means with text:s.
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        if (!lastSpace_) Append(' ');
        lastSpace_ = true;
      } else {
        Append(c);
        lastSpace_ = false;
      }
    }
  }

 private:
  Kind Classify(XmlName n, const char** attributes) {
    switch (n.ns) {
      case XmlNs::OdfOffice:
        if (LocalIs(n.local, "automatic-styles")) {
          inStyles_ = true;
          return Kind::Styles;
        }
        if (LocalIs(n.local, "spreadsheet")) {
          inSpreadsheet_ = true;
          return Kind::Spreadsheet;
        }
        // A comment's text is no part of the cell's.
        if (LocalIs(n.local, "annotation")) return Kind::Skip;
        return Kind::Other;
      case XmlNs::OdfStyle:
        if (inStyles_ && LocalIs(n.local, "style")) {
          const char* family = FindAttribute(attributes, XmlNs::OdfStyle, "family");
          const char* styleName = FindAttribute(attributes, XmlNs::OdfStyle, "name");
          if (family && styleName && std::string_view(family) == "table") {
            tableStyle_ = styleName;
            return Kind::TableStyle;
          }
        } else if (!tableStyle_.empty() && LocalIs(n.local, "table-properties")) {
          const char* display = FindAttribute(attributes, XmlNs::OdfTable, "display");
          if (display && std::string_view(display) == "false") hiddenStyles_.insert(tableStyle_);
        }
        return Kind::Other;
      case XmlNs::OdfTable: return ClassifyTable(n.local, attributes);
      case XmlNs::OdfText: return ClassifyText(n.local, attributes);
      default:
        // Drawings, charts and forms inside a cell hold no cell text.
        return inCell_ ? Kind::Skip : Kind::Other;
    }
  }

  Kind ClassifyTable(const char* local, const char** attributes) {
    if (LocalIs(local, "table")) {
      // A table inside a table is a cell's sub-table, no sheet.
      if (!inSpreadsheet_ || inTable_) return Kind::Skip;
      if (sheets.size() >= MaxSheets) {
        Stop(MakePackageError(PackageErrorCode::TooLarge));
        return Kind::Skip;
      }
      const size_t index = sheets.size();
      const char* name = FindAttribute(attributes, XmlNs::OdfTable, "name");
      const char* style = FindAttribute(attributes, XmlNs::OdfTable, "style-name");
      sheets.push_back(OdsSheet{name ? text::Utf8ToUtf16(name) : std::u16string(),
                                style && hiddenStyles_.count(style) > 0});
      if (!target_ || *target_ != index) return Kind::Skip;  // its rows are not wanted
      inTable_ = inTarget_ = true;
      return Kind::Table;
    }
    if (!inTarget_) return Kind::Other;
    if (LocalIs(local, "table-row") && !inRow_) {
      StartRow(attributes);
      return Kind::Row;
    }
    if ((LocalIs(local, "table-cell") || LocalIs(local, "covered-table-cell")) && inRow_ &&
        !inCell_) {
      StartCell(attributes);
      return Kind::Cell;
    }
    return inCell_ ? Kind::Skip : Kind::Other;
  }

  Kind ClassifyText(const char* local, const char** attributes) {
    if (!inCell_) return Kind::Other;
    if (LocalIs(local, "p") || LocalIs(local, "h")) {
      if (inParagraph_) return Kind::Other;
      // Paragraphs of one cell are its lines.
      if (paragraphs_++ > 0) Append('\n');
      inParagraph_ = true;
      lastSpace_ = true;
      return Kind::Paragraph;
    }
    if (!inParagraph_) return Kind::Other;
    if (LocalIs(local, "s")) {
      const uint64_t count = ParseRepeat(FindAttribute(attributes, XmlNs::OdfText, "c"));
      for (uint64_t i = 0; i < count && !textTooLong_; ++i) Append(' ');
      lastSpace_ = false;
    } else if (LocalIs(local, "tab")) {
      Append('\t');
      lastSpace_ = false;
    } else if (LocalIs(local, "line-break")) {
      Append('\n');
      lastSpace_ = true;
    } else if (LocalIs(local, "note")) {
      return Kind::Skip;  // a footnote's text stands elsewhere on a printed page
    }
    return Kind::Other;
  }

  void Append(char c) {
    if (text_.size() >= MaxCellTextXmlBytes) {
      textTooLong_ = true;
      return;
    }
    text_ += c;
  }

  // The faults of the target table's cells; the part's own are the parse's.
  void CellsFail(PackageErrorCode code, std::string part = {}) {
    if (!stopped()) cellsFailed_ = true;
    Stop(MakePackageError(code, std::move(part)));
  }
  void Damaged() { CellsFail(PackageErrorCode::DamagedPart, part_); }
  void TooLarge() { CellsFail(PackageErrorCode::TooLarge); }

  void StartRow(const char** attributes) {
    inRow_ = true;
    column_ = 0;
    rowRepeat_ = ParseRepeat(FindAttribute(attributes, XmlNs::OdfTable, "number-rows-repeated"));
    if (rowRepeat_ == 0) return Damaged();
    rowCells_.clear();
    rowChars_ = 0;
  }

  void StartCell(const char** attributes) {
    inCell_ = true;
    paragraphs_ = 0;
    inParagraph_ = false;
    textTooLong_ = false;
    text_.clear();
    cell_.kind = CellKind::Empty;
    cell_.number = 0;
    cell_.boolean = false;
    cell_.formulaWithoutValue = false;
    cell_.text.clear();  // its buffer kept from cell to cell
    hasStringValue_ = false;
    const CellAttributes cell(attributes, *this);
    columnRepeat_ = ParseRepeat(cell.columnsRepeated);
    if (columnRepeat_ == 0) return Damaged();
    const std::string_view t = cell.valueType ? cell.valueType : "";
    const auto text = [](const char* v) { return v ? std::string_view(v) : std::string_view(); };
    // A formula typed as a number whose value attribute is missing was never calculated.
    const auto uncalculated = [&](const char* value) {
      if (cell.formula == nullptr || value != nullptr) return false;
      cell_.kind = CellKind::NoValue;
      cell_.formulaWithoutValue = true;
      return true;
    };
    std::optional<double> number;
    if (t == "float" || t == "percentage" || t == "currency") {
      if (uncalculated(cell.value)) return;
      number = ParseOdfNumber(text(cell.value));
    } else if (t == "date") {
      if (uncalculated(cell.dateValue)) return;
      number = IsoDateToSerial(text(cell.dateValue), DateSystem::Excel1900);
    } else if (t == "time") {
      if (uncalculated(cell.timeValue)) return;
      number = ParseOdfDuration(text(cell.timeValue));
    } else if (t == "boolean") {
      const std::string_view b = text(cell.booleanValue);
      if (b != "true" && b != "false" && b != "1" && b != "0") return Damaged();
      cell_.kind = CellKind::Boolean;
      cell_.boolean = b == "true" || b == "1";
      return;
    } else if (t == "string" && cell.errorResult) {
      cell_.kind = CellKind::NoValue;
      return;
    } else if (t == "string") {
      cell_.kind = CellKind::Text;
      if (cell.stringValue) {
        stringValue_ = cell.stringValue;
        hasStringValue_ = true;
      }
      return;
    } else {
      // No value type: an empty cell, or a formula whose result is an error.
      untyped_ = true;
      formula_ = cell.formula != nullptr;
      return;
    }
    if (!number) return Damaged();
    cell_.kind = CellKind::Number;
    cell_.number = *number;
    // LibreOffice keeps a boolean it took from another format as the formula TRUE() or
    // FALSE() with a float result, and writes it to .xlsx as the boolean it is.
    if (cell.formula) {
      const std::string_view formula(cell.formula);
      if (formula == "of:=TRUE()" || formula == "of:=FALSE()") {
        cell_.kind = CellKind::Boolean;
        cell_.boolean = formula == "of:=TRUE()";
      }
    }
  }

  void EndCell() {
    inCell_ = false;
    inParagraph_ = false;
    const bool untyped = untyped_;
    untyped_ = false;
    if (textTooLong_) return CellsFail(PackageErrorCode::CellTextTooLong);
    if (untyped) {
      // A formula without a typed result shows an error's text, which is no value (as an
      // error cell of .xlsx); without any text it holds no result at all. A writer that
      // gives other text without its type means text.
      if (formula_) {
        cell_.kind = CellKind::NoValue;
        cell_.formulaWithoutValue = text_.empty() && paragraphs_ == 0;
      } else if (!text_.empty()) cell_.kind = CellKind::Text;
    }
    const uint64_t first = column_;
    column_ = first + columnRepeat_ > MaxColumns + 1 ? MaxColumns + 1 : first + columnRepeat_;
    if (cell_.kind == CellKind::Empty) return;
    if (first + columnRepeat_ > MaxColumns) return Damaged();
    if (cell_.kind == CellKind::Text) {
      text::Utf8ToUtf16(hasStringValue_ ? std::string_view(stringValue_) : std::string_view(text_),
                        cell_.text);
      if (cell_.text.size() > MaxCellTextChars) return CellsFail(PackageErrorCode::CellTextTooLong);
    }
    for (uint64_t k = 0; k < columnRepeat_ && !stopped(); ++k) {
      cell_.column = static_cast<uint16_t>(first + k);
      if (k > 0 && !Charge(cell_)) return;
      if (rowRepeat_ > 1) {
        // Kept for the row's copies; the first copy is charged here.
        rowChars_ += cell_.text.size() + 1;
        if (rowChars_ > limits_.sharedStringChars) return TooLarge();
        rowCells_.push_back(cell_);
      } else {
        Emit(row_, cell_, /*mayTake=*/columnRepeat_ == 1);
      }
    }
  }

  void EndRow() {
    inRow_ = false;
    for (uint64_t r = 0; r < rowRepeat_ && !rowCells_.empty() && !stopped(); ++r) {
      for (Cell& c : rowCells_) {
        if (r > 0 && !Charge(c)) return;
        Emit(row_ + r, c);
        if (stopped()) return;
      }
    }
    row_ = row_ + rowRepeat_ > MaxRows + 1 ? MaxRows + 1 : row_ + rowRepeat_;
  }

  // A copy of a cell made by a repeat count costs what a shared string would.
  bool Charge(const Cell& c) {
    copiedChars_ += c.text.size() + 1;
    if (copiedChars_ > limits_.sharedStringChars) {
      TooLarge();
      return false;
    }
    return true;
  }

  // With mayTake the sink may take the cell's text, which is read no more; a copy's text
  // is copied for it.
  void Emit(uint64_t row, Cell& c, bool mayTake = false) {
    if (row >= MaxRows || cellsGiven_ >= limits_.cells) return TooLarge();
    ++cellsGiven_;
    const auto r = static_cast<uint32_t>(row);
    bool more = true;
    switch (c.kind) {
      case CellKind::Number: more = sink_->Number(r, c.column, c.number); break;
      case CellKind::Boolean: more = sink_->Boolean(r, c.column, c.boolean); break;
      case CellKind::NoValue:
        more = c.formulaWithoutValue ? sink_->FormulaWithoutValue(r, c.column) : sink_->NoValue(r, c.column);
        break;
      case CellKind::Text:
        if (mayTake) {
          more = sink_->Text(r, c.column, c.text);
        } else {
          textCopy_ = c.text;
          more = sink_->Text(r, c.column, textCopy_);
        }
        break;
      case CellKind::Empty: break;
    }
    // A sink that wants no more cells knows why; the error only ends the parse.
    if (!more) TooLarge();
  }

  const std::optional<size_t> target_;
  const bool throughPart_;
  const package::PackageLimits& limits_;
  const std::string part_;
  CellSink* sink_;

  std::vector<Kind> stack_;
  uint32_t skip_ = 0;  // depth inside an element whose content is skipped
  bool inStyles_ = false, inSpreadsheet_ = false, inTable_ = false, inTarget_ = false;
  bool inRow_ = false, inCell_ = false, inParagraph_ = false;
  bool finished_ = false;
  bool cellsFailed_ = false;
  std::string tableStyle_;  // the table style being read
  std::set<std::string> hiddenStyles_;

  uint64_t row_ = 0, column_ = 0;
  uint64_t rowRepeat_ = 1, columnRepeat_ = 1;
  std::vector<Cell> rowCells_;  // a repeated row's cells, kept for its copies
  uint64_t rowChars_ = 0;
  uint64_t copiedChars_ = 0;
  uint64_t cellsGiven_ = 0;

  Cell cell_;
  std::string text_;  // the cell's paragraphs, as UTF-8
  std::string stringValue_;  // office:string-value, which stands for the paragraphs
  bool hasStringValue_ = false;
  std::u16string textCopy_;
  uint32_t paragraphs_ = 0;
  bool lastSpace_ = true;
  bool textTooLong_ = false;
  bool untyped_ = false, formula_ = false;
};

}  // namespace

Result<std::vector<OdsSheet>, PackageError> ReadSheetList(ZipArchive& zip, const ZipEntry& content) {
  ContentHandler handler(std::nullopt, false, zip.limits(), content.name, nullptr);
  if (auto failure = package::ParseXmlPart(zip, content, handler)) return Fail(*failure);
  return std::move(handler.sheets);
}

TableRead StreamTable(ZipArchive& zip, const ZipEntry& content, size_t index, CellSink& sink,
                      bool throughPart) {
  ContentHandler handler(index, throughPart, zip.limits(), content.name, &sink);
  auto failure = package::ParseXmlPart(zip, content, handler);
  TableRead read;
  read.listed = !failure;
  read.sheets = std::move(handler.sheets);
  if (!handler.finished()) {
    read.cellsFailed = failure.has_value() && handler.cellsFailed();
    read.failure = std::move(failure);
  }
  return read;
}

}  // namespace w2forms::formats::ods
