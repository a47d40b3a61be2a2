// Opening an OpenDocument package: its mimetype says what kind of document it is, and the
// content part holds the spreadsheet.
#include "formats/ods/ods_reader.h"

#include <algorithm>
#include <string_view>

#include "formats/signatures.h"

namespace w2forms::formats::ods {
namespace {

using package::MakePackageError;
using package::PackageErrorCode;

constexpr std::string_view MimetypeEntry = "mimetype";
constexpr std::string_view OpenDocumentType = "application/vnd.oasis.opendocument.";
constexpr std::string_view SpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
// The local file header is 30 bytes before its name [APPNOTE 4.3.7].
constexpr size_t LocalHeaderBytes = 30;

}  // namespace

bool StartsWithOpenDocument(std::span<const uint8_t> head) {
  if (!StartsWithZip(head)) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(head.data()), head.size());
  const size_t nameAt = LocalHeaderBytes;
  if (bytes.size() < nameAt + MimetypeEntry.size() + OpenDocumentType.size()) return false;
  // Stored without an extra field, so the type follows the name directly.
  return bytes.substr(nameAt, MimetypeEntry.size()) == MimetypeEntry &&
         bytes.substr(nameAt + MimetypeEntry.size(), OpenDocumentType.size()) == OpenDocumentType;
}

Result<std::unique_ptr<OdsReader>, PackageError> OdsReader::OpenPackage(
    std::unique_ptr<ByteSource> source, const package::PackageLimits& limits) {
  auto zip = ZipArchive::Open(std::move(source), limits);
  if (!zip) return Fail(zip.error());
  std::unique_ptr<OdsReader> reader(new OdsReader(std::move(zip.value())));
  ZipArchive& z = reader->zip_;
  // A text document or a presentation is a package too: only a spreadsheet has sheets.
  if (const ZipEntry* mimetype = z.Find(MimetypeEntry)) {
    auto part = z.Open(*mimetype);
    if (!part) return Fail(part.error());
    char type[128] = {};
    const long n = part->Read(type, sizeof type);
    if (n < 0) return Fail(part->error());
    if (std::string_view(type, static_cast<size_t>(n)).rfind(SpreadsheetType, 0) != 0)
      return Fail(MakePackageError(PackageErrorCode::NotOpenDocumentSpreadsheet));
  }
  reader->content_ = z.Find("content.xml");
  if (!reader->content_) return Fail(MakePackageError(PackageErrorCode::MissingPart, "content.xml"));
  return reader;
}

Result<std::unique_ptr<OdsReader>, PackageError> OdsReader::OpenUnlisted(
    std::unique_ptr<ByteSource> source, const package::PackageLimits& limits) {
  return OpenPackage(std::move(source), limits);
}

Result<std::unique_ptr<OdsReader>, PackageError> OdsReader::Open(
    std::unique_ptr<ByteSource> source, const package::PackageLimits& limits) {
  auto reader = OpenPackage(std::move(source), limits);
  if (!reader) return reader;
  auto sheets = ReadSheetList(reader.value()->zip_, *reader.value()->content_);
  if (!sheets) return Fail(sheets.error());
  reader.value()->sheets_ = std::move(sheets.value());
  reader.value()->listed_ = true;
  return reader;
}

std::optional<std::string> OdsReader::ListSheets() {
  if (listed_) return std::nullopt;
  auto sheets = ReadSheetList(zip_, *content_);
  if (!sheets) return PackageErrorMessage(sheets.error());
  sheets_ = std::move(sheets.value());
  listed_ = true;
  return std::nullopt;
}

std::optional<PackageError> OdsReader::StreamSheet(size_t index, CellSink& sink) {
  listingFailed_ = false;
  TableRead read = StreamTable(zip_, *content_, index, sink, /*throughPart=*/!listed_);
  if (!listed_) {
    // What was read past is known, even of a part that failed after it.
    if (read.sheets.size() > sheets_.size()) sheets_ = std::move(read.sheets);
    listed_ = read.listed;
    listingFailed_ = read.failure && !read.cellsFailed;
  }
  return read.failure;
}

std::optional<std::string> OdsReader::StreamCells(size_t index, CellSink& sink) {
  if (auto error = StreamSheet(index, sink)) return PackageErrorMessage(*error);
  return std::nullopt;
}

}  // namespace w2forms::formats::ods
