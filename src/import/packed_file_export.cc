// The packed file export: rows skipped or turned into records, counted, and written.
#include "import/packed_file_export.h"

#include <optional>

#include "import/cell_readers.h"
#include "import/open_workbook.h"
#include "import/row_to_record.h"
#include "record/packed_file_writer.h"

namespace w2forms::import {
namespace {

void Store(int32_t* out, int32_t value) {
  if (out) *out = value;
}

}  // namespace

bool IsBlankRow(const Sheet& sheet, int row) {
  for (int col = 0; col < W2FieldCount; ++col) {
    switch (sheet.cellType(row, col)) {
      case CELLTYPE_NUMBER:
      case CELLTYPE_BOOLEAN:
        return false;
      case CELLTYPE_STRING: {
        const char16_t* text = sheet.readStr(row, col);
        if (text && !TrimCellText(text).empty()) return false;
        break;
      }
      default:
        break;
    }
  }
  return true;
}

int32_t ExportSheetToPackedFile(const Sheet& sheet, std::u16string_view outFilePath,
                                int32_t* outRecordCount, int32_t* outBlankRows,
                                const MessageBuffer& msg) {
  Store(outRecordCount, 0);
  Store(outBlankRows, 0);
  std::optional<PackedFileWriter> writer = PackedFileWriter::Create(outFilePath);
  if (!writer) {
    msg.Write(u"The temporary Excel import file could not be created.");
    return 0;
  }
  int32_t blanks = 0;
  bool written = true;
  // Row 0 holds the column headings. A blank row is counted and never ends the scan.
  const int rowExtent = sheet.lastRow();
  for (int row = 1; row < rowExtent && written; ++row) {
    if (IsBlankRow(sheet, row)) {
      ++blanks;
    } else {
      written = writer->Add(RowToW2Record(sheet, row));
    }
  }
  // A file cut short by a full disk must never pass for the whole import: the host would
  // print W-2s from it.
  if (!writer->Close() || !written) {
    msg.Write(u"The temporary Excel import file could not be written.");
    return 0;
  }
  const int32_t records = writer->recordCount();
  Store(outRecordCount, records);
  Store(outBlankRows, blanks);
  if (records > 0) return 1;
  msg.Write(
      u"No W-2 data rows were found. The first row should contain column headings and W-2 "
      u"data should begin on the second row.");
  return 0;
}

int32_t ImportToPackedFile(const char16_t* workbookPath, int32_t sheetIndex,
                           const char16_t* outFilePath, int32_t* outRecordCount,
                           int32_t* outBlankRows, const MessageBuffer& msg) {
  Store(outRecordCount, 0);
  Store(outBlankRows, 0);
  if (outFilePath == nullptr || outFilePath[0] == 0) {
    msg.Write(u"No temporary import output path was provided.");
    return 0;
  }
  const BookHandle book = OpenWorkbook(workbookPath, msg);
  if (!book) return 0;
  const Sheet* sheet = SelectWorksheet(*book, sheetIndex, msg);
  if (!sheet) return 0;
  return ExportSheetToPackedFile(*sheet, outFilePath, outRecordCount, outBlankRows, msg);
}

}  // namespace w2forms::import
