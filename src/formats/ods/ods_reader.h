// An OpenDocument spreadsheet (.ods, ODF 1.2): its sheet list from content.xml, each sheet's
// cells read only when asked for. The list stands nowhere but among the cells, so listing
// the sheets reads the whole part; a reader opened to read one sheet learns the list while
// it reads that sheet, in the same pass.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/ods/content_part.h"
#include "formats/package/package_error.h"
#include "formats/package/package_limits.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"
#include "formats/sheet/workbook_reader.h"

namespace w2forms::formats::ods {

// Whether a file's first bytes are an OpenDocument package: a zip whose first entry is the
// stored "mimetype" naming an OpenDocument type (ODF 1.2 part 3, 3.3), which puts the name
// and the type at fixed offsets.
bool StartsWithOpenDocument(std::span<const uint8_t> head);

class OdsReader final : public WorkbookReader {
 public:
  // Opens the package and lists the sheets of its content part. The package is read from
  // source, which the reader keeps.
  static Result<std::unique_ptr<OdsReader>, PackageError> Open(
      std::unique_ptr<ByteSource> source, const package::PackageLimits& limits = {});
  // Opens the package without reading its content part: the sheets are pending until
  // ListSheets() or a StreamCells() that reads the part through.
  static Result<std::unique_ptr<OdsReader>, PackageError> OpenUnlisted(
      std::unique_ptr<ByteSource> source, const package::PackageLimits& limits = {});

  size_t sheetCount() const override { return sheets_.size(); }
  const std::u16string& sheetName(size_t index) const override { return sheets_[index].name; }
  bool sheetHidden(size_t index) const override { return sheets_[index].hidden; }
  std::optional<std::string> StreamCells(size_t index, CellSink& sink) override;
  bool sheetsPending() const override { return !listed_; }
  std::optional<std::string> ListSheets() override;
  bool listingFailed() const override { return listingFailed_; }

  // The cells of a sheet handed to the sink as the part inflates; nothing when the whole
  // sheet was read. While the sheets are pending the part is read through after the sheet,
  // and an index past its tables reads no cell.
  std::optional<PackageError> StreamSheet(size_t index, CellSink& sink);

 private:
  explicit OdsReader(ZipArchive zip) : zip_(std::move(zip)) {}
  static Result<std::unique_ptr<OdsReader>, PackageError> OpenPackage(
      std::unique_ptr<ByteSource> source, const package::PackageLimits& limits);

  ZipArchive zip_;
  const ZipEntry* content_ = nullptr;  // content.xml, in zip_'s directory
  std::vector<OdsSheet> sheets_;
  bool listed_ = false;
  bool listingFailed_ = false;
};

}  // namespace w2forms::formats::ods
