// An Office Open XML workbook (.xlsx): opened with its sheet list, each sheet's cells read
// only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/ooxml/workbook_part.h"
#include "formats/ooxml/worksheet_part.h"
#include "formats/package/package_error.h"
#include "formats/package/package_limits.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"
#include "formats/sheet/cell_table.h"
#include "formats/sheet/workbook_reader.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;

class XlsxReader final : public WorkbookReader {
 public:
  // Opens the package and reads its relationships and workbook part (the sheet names);
  // checks that every sheet's part is there, but reads none of them.
  // The package is read from source, which the reader keeps: an open file is read through
  // it and never opened a second time.
  static Result<std::unique_ptr<XlsxReader>, PackageError> Open(std::unique_ptr<ByteSource> source,
                                                             const PackageLimits& limits = {});
  // The same from bytes in memory, which must outlive the reader.
  static Result<std::unique_ptr<XlsxReader>, PackageError> OpenMemory(const uint8_t* data,
                                                                   size_t size,
                                                                   const PackageLimits& limits = {});

  size_t sheetCount() const override { return workbook_.sheets.size(); }
  const std::u16string& sheetName(size_t index) const override { return workbook_.sheets[index].name; }
  bool sheetHidden(size_t index) const override { return workbook_.sheets[index].hidden; }
  std::optional<std::string> StreamCells(size_t index, CellSink& sink) override;
  const WorkbookSheet& sheet(size_t index) const { return workbook_.sheets[index]; }
  DateSystem dateSystem() const { return workbook_.dateSystem; }

  // The cells of one sheet (index below sheetCount). The shared strings are read with the
  // first sheet that is read, and kept for the others.
  Result<CellTable, PackageError> ReadSheet(size_t index);
  // The same cells handed to the sink as the part inflates, without holding them; nothing
  // when the whole sheet was read.
  std::optional<PackageError> StreamSheet(size_t index, formats::CellSink& sink);

 private:
  explicit XlsxReader(ZipArchive zip) : zip_(std::move(zip)) {}
  static Result<std::unique_ptr<XlsxReader>, PackageError> Load(ZipArchive zip);
  std::optional<PackageError> LoadSharedStrings();

  ZipArchive zip_;
  WorkbookPart workbook_;
  std::vector<std::string> sheetParts_;  // parallel to workbook_.sheets
  std::string sharedStringsPart_;        // empty when the workbook has none
  std::optional<std::vector<std::u16string>> sharedStrings_;
};

}  // namespace w2forms::formats::ooxml
