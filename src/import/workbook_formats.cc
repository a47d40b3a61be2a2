// The readers of every workbook format, each opened from the file as it needs it. A new
// format is a reader in formats/ and a line in Formats below.
#include "import/workbook_formats.h"

#include "formats/biff/workbook_error.h"
#include "formats/biff/xls_workbook.h"
#include "formats/csv/csv_reader.h"
#include "formats/ods/ods_reader.h"
#include "formats/ooxml/xlsx_reader.h"
#include "formats/package/package_error.h"
#include "formats/signatures.h"

namespace w2forms::import {
namespace {

using formats::Fail;
namespace biff = formats::biff;

formats::Result<OpenedReader, std::string> OpenXls(platform::InputFile file,
                                                   std::u16string_view) {
  // Mapped, not read: a large workbook is then held once, in the system's file cache.
  auto mapped = platform::MappedFile::Map(file, biff::MaxFileBytes);
  if (!mapped) {
    const biff::WorkbookError error = mapped.error() == platform::FileError::TooLarge
                                          ? biff::WorkbookError::TooLarge
                                          : biff::WorkbookError::CannotOpen;
    return Fail(std::string(biff::WorkbookErrorSentence(error)));
  }
  OpenedReader opened{std::move(mapped.value()), nullptr};
  auto book = biff::XlsWorkbook::OpenView(opened.mapped->bytes());
  if (!book) return Fail(std::string(biff::WorkbookErrorSentence(book.error())));
  opened.reader = std::make_unique<biff::XlsWorkbook>(std::move(book.value()));
  return opened;
}

formats::Result<OpenedReader, std::string> OpenXlsx(platform::InputFile file,
                                                    std::u16string_view) {
  // The reader reads the package through the file opened here, and keeps it open.
  auto reader = formats::ooxml::XlsxReader::Open(std::make_unique<platform::InputFile>(std::move(file)));
  if (!reader) return Fail(formats::package::PackageErrorMessage(reader.error()));
  return OpenedReader{std::nullopt, std::move(reader.value())};
}

formats::Result<OpenedReader, std::string> OpenOds(platform::InputFile file,
                                                   std::u16string_view) {
  // The sheets are listed when the workbook asks (see Workbook::Open).
  auto reader =
      formats::ods::OdsReader::OpenUnlisted(std::make_unique<platform::InputFile>(std::move(file)));
  if (!reader) return Fail(formats::package::PackageErrorMessage(reader.error()));
  return OpenedReader{std::nullopt, std::move(reader.value())};
}

// A text file's one sheet is named after the file, without its folder and extension, as
// spreadsheet programs name it.
std::u16string SheetNameOf(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"/\\");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::u16string(name);
}

formats::Result<OpenedReader, std::string> OpenCsv(platform::InputFile file,
                                                   std::u16string_view path) {
  namespace csv = formats::csv;
  auto reader = csv::CsvReader::Open(std::make_unique<platform::InputFile>(std::move(file)),
                                     SheetNameOf(path));
  if (!reader) return Fail(csv::CsvErrorSentence(reader.error()));
  return OpenedReader{std::nullopt, std::move(reader.value())};
}

constexpr std::u16string_view XlsNames[] = {u".xls"};
constexpr std::u16string_view XlsxNames[] = {u".xlsx"};
constexpr std::u16string_view OdsNames[] = {u".ods"};
constexpr std::u16string_view CsvNames[] = {u".csv", u".tsv", u".txt"};

// A zip that does not say it is OpenDocument is taken for the first zip format here.
const WorkbookFormat Formats[] = {
    {XlsNames, formats::StartsWithOle2, formats::StartsWithOle2, OpenXls},
    {XlsxNames, nullptr, formats::StartsWithZip, OpenXlsx},
    {OdsNames, formats::ods::StartsWithOpenDocument, formats::StartsWithZip, OpenOds},
    {CsvNames, nullptr, nullptr, OpenCsv},
};

}  // namespace

const WorkbookFormat* FormatNamed(std::u16string_view extension) {
  for (const WorkbookFormat& f : Formats) {
    for (std::u16string_view name : f.extensions) {
      if (name == extension) return &f;
    }
  }
  return nullptr;
}

const WorkbookFormat& FormatOf(std::span<const uint8_t> head, const WorkbookFormat& named) {
  for (const WorkbookFormat& f : Formats) {
    if (f.claims && f.claims(head)) return f;
  }
  for (const WorkbookFormat& f : Formats) {
    if (f.container && f.container(head)) return f;
  }
  return named;
}

}  // namespace w2forms::import
