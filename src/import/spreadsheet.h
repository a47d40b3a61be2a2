// The workbook interface the import reads through: a book made by one factory per format,
// loaded from a path, handing out its sheets. Nothing here writes a workbook.
#pragma once

namespace w2forms::import {

// Values of Sheet::cellType. Only the first three carry a value.
enum CellType : int {
  CELLTYPE_EMPTY = 0,
  CELLTYPE_NUMBER = 1,
  CELLTYPE_STRING = 2,
  CELLTYPE_BOOLEAN = 3,
  CELLTYPE_BLANK = 4,  // formatted but empty
  CELLTYPE_ERROR = 5,  // an error value, or a formula without a usable cached result
};

// A worksheet; owned by its book and valid until the book is released.
class Sheet {
 public:
  virtual const char16_t* name() const = 0;  // null when the sheet has no name
  virtual int cellType(int row, int col) const = 0;
  // The cell's text, or null when it holds none (number and boolean cells included). The
  // pointer stays valid until the book is released.
  virtual const char16_t* readStr(int row, int col) const = 0;
  virtual double readNum(int row, int col) const = 0;  // 0 when not a number
  virtual bool readBool(int row, int col) const = 0;   // false when not a boolean
  // One past the last row that holds a cell.
  virtual int lastRow() const = 0;

 protected:
  ~Sheet() = default;
};

class Book {
 public:
  // Reads the workbook at a UTF-16 path; false when it cannot be read.
  virtual bool load(const char16_t* path) = 0;
  // After a failed load: a short English sentence saying what is wrong; null before.
  virtual const char* errorMessage() const = 0;
  virtual int sheetCount() const = 0;
  // The sheet at a 0-based index, or null. Its cells are read on first request.
  virtual Sheet* getSheet(int index) = 0;
  // Destroys the book and its sheets.
  virtual void release() = 0;

 protected:
  ~Book() = default;
};

// A new, empty book for Excel 97-2003 workbooks (.xls), or null when none can be made.
Book* xlCreateBookW() noexcept;
// A new, empty book for Office Open XML workbooks (.xlsx), or null.
Book* xlCreateXMLBookW() noexcept;

}  // namespace w2forms::import
