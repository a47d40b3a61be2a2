// Workbook: the file opened once, its reader chosen by content, its sheets read on request.
#include "import/workbook.h"

#include <climits>

#include "formats/sheet/row_runs.h"
#include "formats/signatures.h"
#include "import/row_assembler.h"
#include "platform/files.h"

namespace w2forms::import {
namespace {

using formats::Fail;
namespace biff = formats::biff;
namespace ooxml = formats::ooxml;

ImportError LoadFailed(std::string reason) {
  return ImportError{ImportErrorCode::LoadFailed, std::move(reason)};
}

}  // namespace

Workbook::Workbook(Reader reader, std::optional<platform::MappedFile> mapped)
    : mapped_(std::move(mapped)), reader_(std::move(reader)) {
  const size_t count = std::visit(
      [](const auto& r) -> size_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, biff::XlsWorkbook>)
          return r.sheets().size();
        else
          return r->sheetCount();
      },
      reader_);
  sheets_.resize(count);
}

formats::Result<Workbook, ImportError> Workbook::Open(std::u16string_view path,
                                                      WorkbookFormat named) {
  auto file = platform::InputFile::Open(path);
  if (!file) return Fail(LoadFailed(biff::WorkbookErrorSentence(biff::WorkbookError::CannotOpen)));
  uint8_t head[sizeof formats::Ole2Signature] = {};
  const std::optional<size_t> got = file->ReadAt(0, head, sizeof head);
  if (!got) return Fail(LoadFailed(biff::WorkbookErrorSentence(biff::WorkbookError::CannotOpen)));
  const std::span<const uint8_t> start(head, *got);
  const WorkbookFormat format = formats::StartsWithOle2(start)  ? WorkbookFormat::Xls
                                : formats::StartsWithZip(start) ? WorkbookFormat::Xlsx
                                                                : named;
  if (format == WorkbookFormat::Xls) {
    // Mapped, not read: a large workbook is then held once, in the system's file cache.
    auto mapped = platform::MappedFile::Map(file.value(), biff::MaxFileBytes);
    if (!mapped) {
      const biff::WorkbookError error = mapped.error() == platform::FileError::TooLarge
                                            ? biff::WorkbookError::TooLarge
                                            : biff::WorkbookError::CannotOpen;
      return Fail(LoadFailed(biff::WorkbookErrorSentence(error)));
    }
    auto book = biff::XlsWorkbook::OpenView(mapped->bytes());
    if (!book) return Fail(LoadFailed(biff::WorkbookErrorSentence(book.error())));
    return Workbook(Reader(std::move(book.value())), std::move(mapped.value()));
  }
  // The reader reads the package through the file opened here, and keeps it open.
  auto reader = ooxml::XlsxReader::Open(std::make_unique<platform::InputFile>(std::move(file.value())));
  if (!reader) return Fail(LoadFailed(formats::package::PackageErrorMessage(reader.error())));
  return Workbook(Reader(std::move(reader.value())), std::nullopt);
}

int Workbook::sheetCount() const {
  return sheets_.size() > INT_MAX ? INT_MAX : static_cast<int>(sheets_.size());
}

const std::u16string& Workbook::sheetName(int index) const {
  const auto i = static_cast<size_t>(index);
  if (const auto* xls = std::get_if<biff::XlsWorkbook>(&reader_)) return xls->sheets()[i].name;
  return std::get<std::unique_ptr<ooxml::XlsxReader>>(reader_)->sheet(i).name;
}

formats::Result<const Sheet*, ImportError> Workbook::sheet(int index) {
  if (index < 0 || index >= sheetCount()) return Fail(ImportError{ImportErrorCode::SheetMissing});
  std::unique_ptr<TableSheet>& slot = sheets_[static_cast<size_t>(index)];
  if (slot) return static_cast<const Sheet*>(slot.get());
  const auto i = static_cast<size_t>(index);
  if (auto* xls = std::get_if<biff::XlsWorkbook>(&reader_)) {
    // A BIFF sheet has no row elements: a row stored twice shows as its cells in two runs.
    formats::CellTableSink table(xls->sharedStringCount());
    formats::RowRuns runs(table);
    if (auto error = xls->StreamSheet(i, runs)) {
      return Fail(ImportError{ImportErrorCode::SheetNotOpened,
                              runs.rowTwice() ? biff::RowStoredTwiceSentence(*runs.rowTwice())
                                              : std::string(biff::WorkbookErrorSentence(*error))});
    }
    table.cells.Finish();
    slot = std::make_unique<TableSheet>(xls->sheets()[i].name, std::move(table.cells));
  } else {
    auto& xlsx = std::get<std::unique_ptr<ooxml::XlsxReader>>(reader_);
    auto cells = xlsx->ReadSheet(i);
    if (!cells) {
      return Fail(ImportError{ImportErrorCode::SheetNotOpened, formats::package::PackageErrorMessage(cells.error())});
    }
    slot = std::make_unique<TableSheet>(xlsx->sheet(i).name, std::move(cells.value()));
  }
  return static_cast<const Sheet*>(slot.get());
}

formats::Result<StreamOutcome, ImportError> Workbook::streamSheet(int index,
                                                                  RowConsumer& consumer) {
  if (index < 0 || index >= sheetCount()) return Fail(ImportError{ImportErrorCode::SheetMissing});
  const auto i = static_cast<size_t>(index);
  RowAssembler rows(consumer);
  std::optional<std::string> failure;
  if (auto* xls = std::get_if<biff::XlsWorkbook>(&reader_)) {
    formats::RowRuns runs(rows);
    if (auto error = xls->StreamSheet(i, runs)) {
      failure = runs.rowTwice() ? biff::RowStoredTwiceSentence(*runs.rowTwice())
                                : std::string(biff::WorkbookErrorSentence(*error));
    }
  } else {
    auto& xlsx = std::get<std::unique_ptr<ooxml::XlsxReader>>(reader_);
    if (auto error = xlsx->StreamSheet(i, rows)) failure = formats::package::PackageErrorMessage(*error);
  }
  if (rows.ended()) return *rows.ended();
  if (failure) return Fail(ImportError{ImportErrorCode::SheetNotOpened, std::move(*failure)});
  return rows.Finish();
}

}  // namespace w2forms::import
