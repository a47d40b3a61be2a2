// Reading a worksheet part's cells.
#include "formats/ooxml/worksheet_part.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "formats/ooxml/cell_reference.h"
#include "formats/ooxml/number_text.h"
#include "formats/ooxml/rich_text.h"
#include "formats/ooxml/string_escapes.h"
#include "formats/package/xml_stream.h"
#include "formats/text/white_space.h"

namespace w2forms::formats::ooxml {
namespace {

enum class ValueType : unsigned char {
  Number, SharedString, InlineString, FormulaString, Boolean, Error, Date
};

// One branch on the first letter, as for the element names: a sheet's cells switch between
// these types from column to column.
std::optional<ValueType> ParseValueType(const char* t) {
  switch (t[0]) {
    case 'n': if (LocalIs(t, "n")) return ValueType::Number; break;
    case 's':
      if (LocalIs(t, "s")) return ValueType::SharedString;
      if (LocalIs(t, "str")) return ValueType::FormulaString;
      break;
    case 'i': if (LocalIs(t, "inlineStr")) return ValueType::InlineString; break;
    case 'b': if (LocalIs(t, "b")) return ValueType::Boolean; break;
    case 'e': if (LocalIs(t, "e")) return ValueType::Error; break;
    case 'd': if (LocalIs(t, "d")) return ValueType::Date; break;
  }
  return std::nullopt;
}

// XML white space around a <v> (space, tab, CR, LF); a value is never padded otherwise.
std::string_view TrimXmlSpace(std::string_view v) {
  auto space = [](char c) { return static_cast<unsigned char>(c) <= 0x20 && text::IsWhiteSpace(c); };
  while (!v.empty() && space(v.front())) v.remove_prefix(1);
  while (!v.empty() && space(v.back())) v.remove_suffix(1);
  return v;
}

// An xsd:double as SpreadsheetML writes numbers, white space trimmed already; infinities
// and NaN are no cell value.
std::optional<double> ParseNumber(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  return ParseFiniteDouble(v);
}

bool IsAttribute(const char* name, char letter) { return name[0] == letter && name[1] == 0; }

class WorksheetHandler final : public XmlHandler {
 public:
  WorksheetHandler(const std::vector<std::u16string>& sharedStrings, DateSystem dateSystem,
                   uint64_t maxCells, std::string part, CellSink& sink)
      : shared_(sharedStrings),
        dateSystem_(dateSystem),
        maxCells_(maxCells),
        part_(std::move(part)),
        sink_(sink) {}

  void StartElement(const char* name, const char** attributes) override {
    stack_.push_back(Classify(name, attributes));
  }

  // The element's kind was settled when it started, so its end needs no name matching.
  void EndElement(const char*) override {
    const Kind kind = stack_.back();
    stack_.pop_back();
    switch (kind) {
      case Kind::Other: return;
      case Kind::SheetData: inSheetData_ = false; return;
      case Kind::Row: inRow_ = false; return;
      case Kind::Cell: EndCell(); return;
      case Kind::Value: inValue_ = false; return;
      case Kind::Inline: inInline_ = false; return;
      case Kind::InlineText: inlineText_.End("t"); return;
      case Kind::InlinePhonetic: inlineText_.End("rPh"); return;
    }
  }

  void Text(const char* text, int length) override {
    if (inValue_) {
      // A value is a number, an index or a formula's text: none is longer than a cell's text.
      if (static_cast<size_t>(length) > MaxCellTextXmlBytes - value_.size()) valueTooLong_ = true;
      else value_.append(text, static_cast<size_t>(length));
    } else if (inInline_) {
      inlineText_.Text(text, length);
    }
  }

 private:
  enum class Kind : unsigned char {
    Other, SheetData, Row, Cell, Value, Inline, InlineText, InlinePhonetic
  };

  Kind Classify(const char* name, const char** attributes) {
    const XmlName n = SplitName(name);
    if (n.ns != XmlNs::Main) return Kind::Other;
    if (inInline_) {
      inlineText_.Start(n.local);
      if (LocalIs(n.local, "t")) return Kind::InlineText;
      if (LocalIs(n.local, "rPh")) return Kind::InlinePhonetic;
      return Kind::Other;
    }
    // One branch on the first letter: the elements of a cell come in an order that
    // varies from column to column, which a chain of comparisons mispredicts.
    const char* local = n.local;
    switch (local[0]) {
      case 'c':
        if (local[1] == '\0' && inRow_ && !inCell_) {
          StartCell(attributes);
          return inCell_ ? Kind::Cell : Kind::Other;
        }
        break;
      case 'v':
        if (local[1] == '\0' && inCell_) {
          inValue_ = true;
          hasValue_ = true;
          return Kind::Value;
        }
        break;
      case 'f':
        if (local[1] == '\0' && inCell_) hasFormula_ = true;
        break;
      case 'i':
        if (LocalIs(local, "is") && inCell_) {
          inInline_ = true;
          hasInline_ = true;
          return Kind::Inline;
        }
        break;
      case 'r':
        if (LocalIs(local, "row") && inSheetData_ && !inRow_) {
          StartRow(attributes);
          return Kind::Row;
        }
        break;
      case 's':
        if (LocalIs(local, "sheetData") && !inSheetData_) {
          inSheetData_ = true;
          return Kind::SheetData;
        }
        break;
    }
    return Kind::Other;
  }

  void Damaged() { Stop(MakePackageError(PackageErrorCode::DamagedPart, part_)); }
  // A sink that wants no more cells ends the parse; the error only ends it, the sink has
  // its own account of why.
  void Given(bool more) {
    ++cellsGiven_;
    if (!more) Stop(MakePackageError(PackageErrorCode::TooLarge));
  }

  void StartRow(const char** attributes) {
    inRow_ = true;
    nextColumn_ = 0;
    const char* r = nullptr;
    for (const char** a = attributes; *a; a += 2) {
      if (IsAttribute(a[0], 'r')) r = a[1];
    }
    // A row without its number follows the previous row.
    if (r) {
      const auto number = ParseRowNumber(r);
      if (!number) return Damaged();
      row_ = *number;
    } else {
      row_ = rowSeen_ ? row_ + 1 : 0;
      if (row_ >= kMaxSheetRows) return Damaged();
    }
    rowSeen_ = true;
    // A row stored twice would merge two employees cell by cell (one's SSN, the other's
    // wages), whichever way a reader took them, so it is refused by its number.
    if (rowsGiven_.empty()) rowsGiven_.resize(kMaxSheetRows);
    if (rowsGiven_[row_]) {
      PackageError twice = MakePackageError(PackageErrorCode::RowTwice, part_);
      twice.row = row_;
      return Stop(std::move(twice));
    }
    rowsGiven_[row_] = true;
  }

  void StartCell(const char** attributes) {
    const char* r = nullptr;
    const char* t = nullptr;
    for (const char** a = attributes; *a; a += 2) {
      if (IsAttribute(a[0], 'r')) r = a[1];
      else if (IsAttribute(a[0], 't')) t = a[1];
    }
    if (r) {
      const auto ref = ParseCellReference(r);
      if (!ref) return Damaged();
      cellRow_ = ref->row;
      cellColumn_ = ref->column;
    } else {
      // A cell without its reference follows the previous cell of its row.
      if (nextColumn_ >= kMaxSheetColumns) return Damaged();
      cellRow_ = row_;
      cellColumn_ = static_cast<uint16_t>(nextColumn_);
    }
    nextColumn_ = cellColumn_ + 1u;
    if (t) {
      const auto type = ParseValueType(t);
      if (!type) return Damaged();
      type_ = *type;
    } else {
      type_ = ValueType::Number;
    }
    inCell_ = true;
    hasValue_ = hasInline_ = hasFormula_ = valueTooLong_ = false;
    value_.clear();
  }

  void EndCell() {
    inCell_ = false;
    inValue_ = inInline_ = false;
    // The cap counts every cell given to the sink, as the table holding them would.
    if (cellsGiven_ >= maxCells_) return Stop(MakePackageError(PackageErrorCode::TooLarge));
    if (valueTooLong_) return Stop(MakePackageError(PackageErrorCode::CellTextTooLong));
    if (type_ == ValueType::InlineString && hasInline_) {
      if (!inlineText_.TakeInto(text_)) return Stop(MakePackageError(PackageErrorCode::CellTextTooLong));
      Given(sink_.Text(cellRow_, cellColumn_, text_));
      return;
    }
    // An empty <v> is how openpyxl stores a formula it never calculated; only a text
    // result can be empty.
    const bool textResult =
        type_ == ValueType::FormulaString || type_ == ValueType::InlineString;
    if (type_ == ValueType::Error) {
      Given(sink_.NoValue(cellRow_, cellColumn_));
      return;
    }
    // The value as every type but a text reads it.
    const std::string_view v = TrimXmlSpace(value_);
    if (!hasValue_ || (!textResult && v.empty())) {
      Given(hasFormula_ ? sink_.FormulaWithoutValue(cellRow_, cellColumn_)
                        : sink_.NoValue(cellRow_, cellColumn_));
      return;
    }
    switch (type_) {
      case ValueType::Number: {
        const auto number = ParseNumber(v);
        if (!number) return Damaged();
        Given(sink_.Number(cellRow_, cellColumn_, *number));
        return;
      }
      case ValueType::SharedString: {
        uint32_t index = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() ||
            index >= shared_.size())
          return Damaged();
        Given(sink_.SharedText(cellRow_, cellColumn_, index, shared_[index]));
        return;
      }
      case ValueType::InlineString:  // a writer that put the text in <v> after all
      case ValueType::FormulaString: {
        XstringToUtf16(value_, text_);
        if (text_.size() > MaxCellTextChars) return Stop(MakePackageError(PackageErrorCode::CellTextTooLong));
        Given(sink_.Text(cellRow_, cellColumn_, text_));
        return;
      }
      case ValueType::Boolean: {
        if (v == "1" || v == "true") Given(sink_.Boolean(cellRow_, cellColumn_, true));
        else if (v == "0" || v == "false") Given(sink_.Boolean(cellRow_, cellColumn_, false));
        else Damaged();
        return;
      }
      case ValueType::Date: {
        const auto serial = IsoDateToSerial(v, dateSystem_);
        if (!serial) return Damaged();
        Given(sink_.Number(cellRow_, cellColumn_, *serial));
        return;
      }
      case ValueType::Error:
        Given(sink_.NoValue(cellRow_, cellColumn_));
        return;
    }
  }

  const std::vector<std::u16string>& shared_;
  DateSystem dateSystem_;
  uint64_t maxCells_;
  std::string part_;
  CellSink& sink_;
  uint64_t cellsGiven_ = 0;
  std::u16string text_;  // the text handed to the sink, which may keep it

  std::vector<Kind> stack_;  // one entry per open element
  std::string value_;  // the current <v>, reused from cell to cell
  RichTextCollector inlineText_;
  uint32_t row_ = 0;
  uint32_t cellRow_ = 0;
  uint32_t nextColumn_ = 0;
  uint16_t cellColumn_ = 0;
  ValueType type_ = ValueType::Number;
  bool rowSeen_ = false;
  std::vector<bool> rowsGiven_;  // by row number, once the first <row> comes
  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inValue_ = false;
  bool hasValue_ = false;
  bool hasFormula_ = false;  // the cell has an <f>: a missing <v> is a result never calculated
  bool inInline_ = false;
  bool hasInline_ = false;
  bool valueTooLong_ = false;
};

}  // namespace

std::optional<PackageError> StreamWorksheetPart(ZipArchive& zip, const ZipEntry& entry,
                                             const std::vector<std::u16string>& sharedStrings,
                                             DateSystem dateSystem, CellSink& sink) {
  WorksheetHandler handler(sharedStrings, dateSystem, zip.limits().cells, entry.name, sink);
  return ParseXmlPart(zip, entry, handler);
}

Result<CellTable, PackageError> ReadWorksheetPart(ZipArchive& zip, const ZipEntry& entry,
                                               const std::vector<std::u16string>& sharedStrings,
                                               DateSystem dateSystem) {
  CellTableSink sink(static_cast<uint32_t>(sharedStrings.size()));
  if (auto failure = StreamWorksheetPart(zip, entry, sharedStrings, dateSystem, sink))
    return Fail(*failure);
  sink.cells.Finish();
  return std::move(sink.cells);
}

}  // namespace w2forms::formats::ooxml
