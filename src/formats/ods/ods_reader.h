// An OpenDocument spreadsheet (.ods, ODF 1.2): opened with its sheet list from content.xml,
// each sheet's cells read only when asked for.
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

  size_t sheetCount() const override { return sheets_.size(); }
  const std::u16string& sheetName(size_t index) const override { return sheets_[index].name; }
  bool sheetHidden(size_t index) const override { return sheets_[index].hidden; }
  std::optional<std::string> StreamCells(size_t index, CellSink& sink) override;

  // The cells of a sheet handed to the sink as the part inflates; nothing when the whole
  // sheet was read.
  std::optional<PackageError> StreamSheet(size_t index, CellSink& sink);

 private:
  explicit OdsReader(ZipArchive zip) : zip_(std::move(zip)) {}

  ZipArchive zip_;
  std::vector<OdsSheet> sheets_;
};

}  // namespace w2forms::formats::ods
