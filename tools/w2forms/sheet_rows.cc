// The adapter over the import's workbook, cell readers and row mapping.
#include "sheet_rows.h"

#include <cmath>

#include <new>

#include "boundary/import_messages.h"
#include "import/cell_readers.h"
#include "import/open_workbook.h"
#include "import/packed_file_export.h"
#include "import/row_to_record.h"
#include "import/workbook.h"
#include "text_convert.h"

namespace w2cli {

namespace import = w2forms::import;

struct SheetReader::Book {
  import::Workbook workbook;
};

namespace {

constexpr const char* OutOfMemory = "there is not enough memory to read the workbook.";

Fields ToFields(const w2forms::W2Record& record) { return Fields(record.begin(), record.end()); }

}  // namespace

SheetReader::SheetReader(std::unique_ptr<Book> book, std::vector<std::string> names)
    : book_(std::move(book)), names_(std::move(names)) {}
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
    return std::unique_ptr<SheetReader>(new SheetReader(std::move(book), std::move(names)));
  } catch (const std::bad_alloc&) {
    *error = OutOfMemory;
    return nullptr;
  }
}

std::optional<SheetContent> SheetReader::Read(int index, std::string* error) {
  try {
    const auto sheet = book_->workbook.sheet(index);
    if (!sheet) {
      *error = Utf16ToUtf8(w2forms::ImportMessage(sheet.error()));
      return std::nullopt;
    }
    const import::Sheet& cells = *sheet.value();
    SheetContent content;
    std::u16string heading;
    for (int col = 0; col < w2forms::W2FieldCount; ++col) {
      // A heading that is a whole number (box 9's "9", which a CSV holds as a number) reads
      // as that number, not with two decimals.
      const import::CellValue cell = cells.cell(0, col);
      if (cell.kind == import::CellKind::Number && cell.number == std::trunc(cell.number)) {
        import::CellAsWholeNumber(cell, heading);
      } else {
        import::CellAsGeneral(cell, heading);
      }
      content.headings.push_back(Utf16ToUtf8(heading));
    }
    content.firstRow = ToFields(import::RowToW2Record(cells, 0));
    // The export's own scan: row 0 holds the headings, blank rows are skipped and counted.
    for (int row = 1; row < cells.lastRow(); ++row) {
      if (import::IsBlankRow(cells, row)) {
        ++content.blankRows;
      } else {
        content.rows.push_back({row + 1, ToFields(import::RowToW2Record(cells, row))});
      }
    }
    // Refused as the import refuses it, in its words.
    if (content.rows.empty()) {
      *error = Utf16ToUtf8(w2forms::ImportMessage({import::ImportErrorCode::NoDataRows}));
      return std::nullopt;
    }
    return content;
  } catch (const std::bad_alloc&) {
    *error = OutOfMemory;
    return std::nullopt;
  }
}

}  // namespace w2cli
