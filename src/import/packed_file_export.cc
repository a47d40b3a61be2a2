// The packed file export: rows skipped or turned into records, counted, and written.
#include "import/packed_file_export.h"

#include <optional>

#include "import/cell_readers.h"
#include "import/open_workbook.h"
#include "import/row_to_record.h"
#include "record/packed_file_writer.h"

namespace w2forms::import {

bool IsBlankRow(const Sheet& sheet, int row) {
  for (int col = 0; col < ImportColumnCount; ++col) {
    const CellValue cell = sheet.cell(row, col);
    switch (cell.kind) {
      case CellKind::Number:
      case CellKind::Boolean:
        return false;
      case CellKind::Text:
        if (!TrimsToNothing(cell.text)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

namespace {

// Takes rows in increasing order and writes each one that is not blank as the next record;
// the heading row is skipped, and the rows a sheet skips between two rows it holds count as
// blank. The packed file is created at the first row, or at the end for a sheet of none; it
// replaces the file at the path only when Finish commits it whole.
class RowExport final : public RowConsumer {
 public:
  RowExport(std::u16string_view outFilePath, uint64_t maxFileBytes,
            std::span<const std::u16string_view> inputs, RowObserver* observer = nullptr)
      : path_(outFilePath), maxFileBytes_(maxFileBytes), inputs_(inputs), observer_(observer) {}

  // Creates the file now; false when it cannot be.
  bool Create() {
    if (!writer_ && !notCreated_) {
      if (auto writer = PackedFileWriter::Create(path_, inputs_)) {
        writer_.emplace(std::move(writer.value()));
        writer_->SetMaxBytes(maxFileBytes_);
      } else {
        notCreated_ = true;
        createFailure_ = writer.error();
      }
    }
    return writer_.has_value();
  }

  bool Row(const Sheet& sheet, int row) override {
    if (!Create()) return false;
    if (observer_ && !observer_->Row(sheet, row)) return false;
    if (row == 0) return true;  // the column headings
    blanks_ += row - next_;
    next_ = row + 1;
    if (IsBlankRow(sheet, row)) {
      ++blanks_;
      return true;
    }
    if (!RowToW2Record(sheet, row, record_)) {
      box14Full_ = row;
      return false;
    }
    added_ = writer_->Add(record_);
    return added_ == PackedAdd::Added;
  }

  bool notCreated() const { return notCreated_; }
  ImportError NotCreated() const {
    return ImportError{ImportErrorCode::OutputNotCreated, std::nullopt, createFailure_};
  }

  ImportOutcome Finish() {
    if (!Create()) return {{}, NotCreated()};
    if (box14Full_ >= 0) {
      // Printed without its codes, the employee's W-2 would lack box 14b unseen.
      return {{}, ImportError{ImportErrorCode::Box14bNoFreeLine, std::nullopt, std::nullopt,
                              box14Full_ + 1}};
    }
    // A file cut short must never pass for the whole import, since the host would print
    // W-2s from it: the writer is dropped uncommitted, which leaves the old file as it was.
    if (added_ == PackedAdd::TooLarge) return {{}, ImportError{ImportErrorCode::OutputTooLarge}};
    if (observer_ && !observer_->Commit()) return {{writer_->recordCount(), blanks_}, std::nullopt};
    if (const auto failure = writer_->Commit()) {
      return {{}, ImportError{ImportErrorCode::OutputNotWritten, std::nullopt, *failure}};
    }
    const ImportCounts counts{writer_->recordCount(), blanks_};
    if (counts.records == 0) return {counts, ImportError{ImportErrorCode::NoDataRows}};
    return {counts, std::nullopt};
  }

 private:
  std::u16string_view path_;
  uint64_t maxFileBytes_;
  std::span<const std::u16string_view> inputs_;  // files the export reads, never replaced
  RowObserver* observer_;
  std::optional<PackedFileWriter> writer_;
  std::optional<platform::WriteFailure> createFailure_;
  W2Record record_;  // each row's fields, in buffers kept from row to row
  int32_t blanks_ = 0;
  int next_ = 1;
  PackedAdd added_ = PackedAdd::Added;
  bool notCreated_ = false;
  int box14Full_ = -1;  // the row whose box 14b codes found no free box 14 line
};

// The sheet read row by row, so that its size costs no memory. Nothing when it must be
// read whole instead: its rows are out of order, or the file cannot be made (the whole read
// then gives the same refusals in the same order as ever). The streaming writer is dropped,
// uncommitted, before a whole read makes the file afresh.
std::optional<ImportOutcome> StreamSheetToPackedFile(Workbook& book, int32_t sheetIndex,
                                                     std::u16string_view outFilePath,
                                                     std::span<const std::u16string_view> inputs,
                                                     RowObserver* observer) {
  RowExport rows(outFilePath, MaxPackedFileBytes, inputs, observer);
  const auto streamed = book.streamSheet(sheetIndex, rows);
  if (!streamed) return ImportOutcome{{}, streamed.error()};
  switch (streamed.value()) {
    case StreamOutcome::Read:
      return rows.Finish();
    case StreamOutcome::Stopped:
      if (rows.notCreated()) return std::nullopt;
      return rows.Finish();
    case StreamOutcome::Unordered:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ImportOutcome ExportSheetToPackedFile(const Sheet& sheet, std::u16string_view outFilePath,
                                      uint64_t maxFileBytes,
                                      std::span<const std::u16string_view> inputs,
                                      RowObserver* observer) {
  RowExport rows(outFilePath, maxFileBytes, inputs, observer);
  if (!rows.Create()) return {{}, rows.NotCreated()};
  // Row 0 holds the column headings, which only an observer reads. A blank row is counted
  // and never ends the scan.
  const int rowExtent = sheet.lastRow();
  for (int row = observer ? 0 : 1; row < rowExtent && rows.Row(sheet, row); ++row) {
  }
  return rows.Finish();
}

namespace {

ImportOutcome ImportOpened(Workbook& book, int32_t sheetIndex, std::u16string_view outFilePath,
                           std::span<const std::u16string_view> inputs, RowObserver* observer) {
  if (auto streamed = StreamSheetToPackedFile(book, sheetIndex, outFilePath, inputs, observer)) {
    return *streamed;
  }
  const auto sheet = book.sheet(sheetIndex);
  if (!sheet) return {{}, sheet.error()};
  if (observer) observer->Restart();
  return ExportSheetToPackedFile(*sheet.value(), outFilePath, MaxPackedFileBytes, inputs, observer);
}

}  // namespace

ImportOutcome ImportToPackedFile(Workbook& book, int32_t sheetIndex, std::u16string_view outFilePath,
                                 std::span<const std::u16string_view> inputs, RowObserver& observer) {
  if (outFilePath.empty()) return {{}, ImportError{ImportErrorCode::NoOutputPath}};
  return ImportOpened(book, sheetIndex, outFilePath, inputs, &observer);
}

ImportOutcome ImportToPackedFile(const char16_t* workbookPath, int32_t sheetIndex,
                                 const char16_t* outFilePath) {
  if (outFilePath == nullptr || outFilePath[0] == 0) {
    return {{}, ImportError{ImportErrorCode::NoOutputPath}};
  }
  // One sheet is read: its reading lists the sheets, where only a reading of the cells can.
  auto book = OpenWorkbook(workbookPath, SheetListing::WithSheet);
  if (!book) return {{}, book.error()};
  // The packed file must never take the workbook's place.
  const std::u16string_view inputs[] = {workbookPath};
  return ImportOpened(book.value(), sheetIndex, outFilePath, inputs, nullptr);
}

}  // namespace w2forms::import
