// Workbook: the file opened once, its reader chosen by content, its sheets read on request.
#include "import/workbook.h"

#include <climits>

#include "formats/biff/workbook_error.h"
#include "import/row_assembler.h"

namespace w2forms::import {
namespace {

using formats::Fail;

ImportError LoadFailed(std::string reason) {
  return ImportError{ImportErrorCode::LoadFailed, std::move(reason)};
}

}  // namespace

Workbook::Workbook(OpenedReader opened) : opened_(std::move(opened)) {}

formats::Result<Workbook, ImportError> Workbook::Open(std::u16string_view path,
                                                      const WorkbookFormat& named,
                                                      SheetListing listing) {
  const auto cannotOpen = [] {
    return Fail(LoadFailed(formats::biff::WorkbookErrorSentence(
        formats::biff::WorkbookError::CannotOpen)));
  };
  auto file = platform::InputFile::Open(path);
  if (!file) return cannotOpen();
  uint8_t head[SignatureBytes] = {};
  const std::optional<size_t> got = file->ReadAt(0, head, sizeof head);
  if (!got) return cannotOpen();
  const WorkbookFormat& format = FormatOf(std::span<const uint8_t>(head, *got), named);
  auto opened = format.open(std::move(file.value()), path);
  if (!opened) return Fail(LoadFailed(opened.error()));
  if (listing == SheetListing::OnOpen) {
    if (auto failure = opened->reader->ListSheets()) return Fail(LoadFailed(std::move(*failure)));
  }
  return Workbook(std::move(opened.value()));
}

int Workbook::sheetCount() const {
  const size_t count = opened_.reader->sheetCount();
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

std::optional<ImportError> Workbook::RefuseIndex(int index) {
  formats::WorkbookReader& reader = *opened_.reader;
  if (index < 0) {
    // A workbook that cannot be read says so before any index is judged.
    if (auto failure = reader.ListSheets()) return LoadFailed(std::move(*failure));
    return ImportError{ImportErrorCode::SheetMissing};
  }
  if (!reader.sheetsPending() && index >= sheetCount())
    return ImportError{ImportErrorCode::SheetMissing};
  return std::nullopt;
}

std::optional<ImportError> Workbook::ReadFailure(size_t index,
                                                 std::optional<std::string> failure) const {
  const formats::WorkbookReader& reader = *opened_.reader;
  if (failure) {
    if (reader.listingFailed()) return LoadFailed(std::move(*failure));
    return ImportError{ImportErrorCode::SheetNotOpened, std::move(*failure)};
  }
  // A pending list read through without the sheet.
  if (index >= reader.sheetCount()) return ImportError{ImportErrorCode::SheetMissing};
  return std::nullopt;
}

const std::u16string& Workbook::sheetName(int index) const {
  return opened_.reader->sheetName(static_cast<size_t>(index));
}

formats::Result<const Sheet*, ImportError> Workbook::sheet(int index) {
  if (auto refused = RefuseIndex(index)) return Fail(std::move(*refused));
  const auto i = static_cast<size_t>(index);
  if (i < sheets_.size() && sheets_[i]) return static_cast<const Sheet*>(sheets_[i].get());
  auto cells = formats::ReadCells(*opened_.reader, i);
  std::optional<std::string> failure;
  if (!cells) failure = std::move(cells.error());
  if (auto error = ReadFailure(i, std::move(failure))) return Fail(std::move(*error));
  if (sheets_.size() <= i) sheets_.resize(i + 1);
  sheets_[i] = std::make_unique<TableSheet>(opened_.reader->sheetName(i), std::move(cells.value()));
  return static_cast<const Sheet*>(sheets_[i].get());
}

formats::Result<StreamOutcome, ImportError> Workbook::streamSheet(int index,
                                                                  RowConsumer& consumer) {
  if (auto refused = RefuseIndex(index)) return Fail(std::move(*refused));
  const auto i = static_cast<size_t>(index);
  RowAssembler rows(consumer);
  std::optional<std::string> failure = opened_.reader->StreamCells(i, rows);
  if (rows.ended()) return *rows.ended();
  if (auto error = ReadFailure(i, std::move(failure))) return Fail(std::move(*error));
  return rows.Finish();
}

}  // namespace w2forms::import
