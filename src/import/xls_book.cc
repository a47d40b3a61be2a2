// XlsBook: loading a file through the BIFF8 reader and serving its sheets.
#include "import/xls_book.h"

#include <new>
#include <string>

#include "platform/files.h"
#include "platform/text/utf8.h"

namespace w2forms::import {

using platform::biff::WorkbookError;
using platform::biff::XlsWorkbook;

void XlsBook::Fail(WorkbookError error) {
  error_ = platform::biff::WorkbookErrorSentence(error);
}

bool XlsBook::load(const char16_t* path) noexcept {
  workbook_.reset();
  sheets_.clear();
  error_ = nullptr;
  try {
    if (!path) {
      Fail(WorkbookError::CannotOpen);
      return false;
    }
    // A path with an unpaired surrogate names no file that can be opened.
    const std::optional<std::string> utf8 = platform::Utf16ToUtf8Strict(path);
    if (!utf8) {
      Fail(WorkbookError::CannotOpen);
      return false;
    }
    auto bytes = platform::ReadWholeFile(*utf8, platform::biff::MaxFileBytes);
    if (!bytes) {
      switch (bytes.error()) {
        case platform::FileError::TooLarge: Fail(WorkbookError::TooLarge); break;
        case platform::FileError::CannotOpen:
        case platform::FileError::ReadFailed: Fail(WorkbookError::CannotOpen); break;
      }
      return false;
    }
    auto book = XlsWorkbook::Open(std::move(*bytes));
    if (!book) {
      Fail(book.error());
      return false;
    }
    workbook_.emplace(std::move(*book));
    sheets_.resize(workbook_->sheets().size());
    return true;
  } catch (...) {  // std::bad_alloc is all that can come from below
    workbook_.reset();
    sheets_.clear();
    Fail(WorkbookError::OutOfMemory);
    return false;
  }
}

int XlsBook::sheetCount() const noexcept {
  // Each BOUNDSHEET takes at least 12 bytes of a stream below MaxFileBytes: far below INT_MAX.
  return static_cast<int>(sheets_.size());
}

Sheet* XlsBook::getSheet(int index) noexcept {
  if (!workbook_ || index < 0 || static_cast<size_t>(index) >= sheets_.size()) return nullptr;
  auto& slot = sheets_[static_cast<size_t>(index)];
  if (slot) return slot.get();
  try {
    auto cells = workbook_->ReadSheet(static_cast<size_t>(index));
    if (!cells) {
      Fail(cells.error());
      return nullptr;
    }
    slot = std::make_unique<TableSheet>(workbook_->sheets()[static_cast<size_t>(index)].name,
                                        std::move(*cells));
    return slot.get();
  } catch (...) {
    Fail(WorkbookError::OutOfMemory);
    return nullptr;
  }
}

Book* xlCreateBookW() noexcept {
  try {
    return new XlsBook();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace w2forms::import
