// The worksheet interface the import reads through: the operations that the cell readers,
// the row mapping and the export ask of a sheet. Nothing here writes a workbook.
#pragma once

#include <span>
#include <string_view>

#include "formats/sheet/cell_table.h"

namespace w2forms::import {

using formats::CellKind;

// One cell as the cell readers take it: its kind and the value of that kind.
struct CellValue {
  CellKind kind = CellKind::Empty;
  double number = 0;         // a Number's value
  bool boolean = false;      // a Boolean's value
  std::u16string_view text;  // a Text's characters up to the first NUL, as readStr gives them
  // A NoValue that is a formula whose result the workbook does not hold. The import reads it
  // as empty, as any NoValue; only the check tells it apart.
  bool formulaWithoutValue = false;
  // A Text whose every character is printable ASCII (U+0020 to U+007E), so it holds no NUL,
  // no control character and no no-break space: the readers then skip looking for them.
  // Set only by a sheet that has looked; false is always safe.
  bool printableAscii = false;
};

// A worksheet; owned by its workbook and valid while the workbook lives.
class Sheet {
 public:
  virtual const char16_t* name() const = 0;  // null when the sheet has no name
  // Number, Text and Boolean carry a value; NoValue (a formatted blank, an error value, a
  // formula without a usable result) and Empty (no cell) do not.
  virtual CellKind cellType(int row, int col) const = 0;
  // The cell's text, or null when it holds none (number and boolean cells included). The
  // pointer stays valid while the workbook lives.
  virtual const char16_t* readStr(int row, int col) const = 0;
  virtual double readNum(int row, int col) const = 0;  // 0 when not a number
  virtual bool readBool(int row, int col) const = 0;   // false when not a boolean
  // One past the last row that holds a cell.
  virtual int lastRow() const = 0;

  // The cell's kind and value in one call, valid as long as readStr's text; what cellType
  // and the read of that kind give. A sheet that can answer it at once overrides it: the
  // import asks it for every cell of every row.
  virtual CellValue cell(int row, int col) const {
    CellValue c;
    c.kind = cellType(row, col);
    switch (c.kind) {
      case CellKind::Number: c.number = readNum(row, col); break;
      case CellKind::Boolean: c.boolean = readBool(row, col); break;
      case CellKind::Text:
        if (const char16_t* s = readStr(row, col)) c.text = s;
        break;
      default: break;
    }
    return c;
  }

  // The row's cells from column A, one for each place of out, as cell() gives each. A sheet
  // that can answer at once overrides it: the data check asks it for every record's cells.
  virtual void cells(int row, std::span<CellValue> out) const {
    for (size_t c = 0; c < out.size(); ++c) out[c] = cell(row, static_cast<int>(c));
  }

 protected:
  ~Sheet() = default;
};

// Receives the rows of a sheet that a workbook hands over one at a time
// (Workbook::streamSheet).
class RowConsumer {
 public:
  // Row `row` (0-based), which holds at least one cell, presented as a sheet in which only
  // that row has cells; valid during the call only. Rows come in increasing order; the rows
  // skipped between two calls hold no cell. False stops the stream.
  virtual bool Row(const Sheet& sheet, int row) = 0;

 protected:
  ~RowConsumer() = default;
};

enum class StreamOutcome {
  Read,       // every row was handed over
  Unordered,  // the sheet stores a row after a later one: it must be read whole instead
  Stopped,    // the consumer said stop
};

}  // namespace w2forms::import
