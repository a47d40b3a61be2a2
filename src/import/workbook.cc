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

Workbook::Workbook(OpenedReader opened) : opened_(std::move(opened)) {
  sheets_.resize(opened_.reader->sheetCount());
}

formats::Result<Workbook, ImportError> Workbook::Open(std::u16string_view path,
                                                      const WorkbookFormat& named) {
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
  return Workbook(std::move(opened.value()));
}

int Workbook::sheetCount() const {
  return sheets_.size() > INT_MAX ? INT_MAX : static_cast<int>(sheets_.size());
}

const std::u16string& Workbook::sheetName(int index) const {
  return opened_.reader->sheetName(static_cast<size_t>(index));
}

formats::Result<const Sheet*, ImportError> Workbook::sheet(int index) {
  if (index < 0 || index >= sheetCount()) return Fail(ImportError{ImportErrorCode::SheetMissing});
  const auto i = static_cast<size_t>(index);
  std::unique_ptr<TableSheet>& slot = sheets_[i];
  if (slot) return static_cast<const Sheet*>(slot.get());
  auto cells = formats::ReadCells(*opened_.reader, i);
  if (!cells) return Fail(ImportError{ImportErrorCode::SheetNotOpened, cells.error()});
  slot = std::make_unique<TableSheet>(opened_.reader->sheetName(i), std::move(cells.value()));
  return static_cast<const Sheet*>(slot.get());
}

formats::Result<StreamOutcome, ImportError> Workbook::streamSheet(int index,
                                                                  RowConsumer& consumer) {
  if (index < 0 || index >= sheetCount()) return Fail(ImportError{ImportErrorCode::SheetMissing});
  RowAssembler rows(consumer);
  std::optional<std::string> failure = opened_.reader->StreamCells(static_cast<size_t>(index), rows);
  if (rows.ended()) return *rows.ended();
  if (failure) return Fail(ImportError{ImportErrorCode::SheetNotOpened, std::move(*failure)});
  return rows.Finish();
}

}  // namespace w2forms::import
