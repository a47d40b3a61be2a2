// Opening a package: package relationships to the workbook part, the workbook's own
// relationships to its sheets and shared strings.
#include "formats/ooxml/xlsx_reader.h"

#include <string_view>
#include <unordered_map>

#include "formats/ooxml/package_relationships.h"
#include "formats/ooxml/shared_strings.h"
#include "formats/ooxml/worksheet_part.h"
#include "formats/signatures.h"

namespace w2forms::formats::ooxml {
namespace {

const Relationship* FindByType(const std::vector<Relationship>& rels, std::string_view a,
                               std::string_view b) {
  for (const Relationship& r : rels) {
    if (r.type == a || r.type == b) return &r;
  }
  return nullptr;
}

}  // namespace

Result<std::unique_ptr<XlsxReader>, PackageError> XlsxReader::Open(std::unique_ptr<ByteSource> source,
                                                                const PackageLimits& limits) {
  // A password-protected workbook is not a zip: Excel wraps the encrypted package in a
  // compound file [MS-OFFCRYPTO].
  uint8_t head[sizeof Ole2Signature] = {};
  const std::optional<size_t> got = source->ReadAt(0, head, sizeof head);
  if (!got) return Fail(MakePackageError(PackageErrorCode::CannotOpen));
  if (StartsWithOle2(std::span<const uint8_t>(head, *got))) {
    return Fail(MakePackageError(PackageErrorCode::Encrypted));
  }
  auto zip = ZipArchive::Open(std::move(source), limits);
  if (!zip) return Fail(zip.error());
  return Load(std::move(zip.value()));
}

Result<std::unique_ptr<XlsxReader>, PackageError> XlsxReader::OpenMemory(const uint8_t* data,
                                                                      size_t size,
                                                                      const PackageLimits& limits) {
  return Open(std::make_unique<MemorySource>(std::span<const uint8_t>(data, size)), limits);
}

Result<std::unique_ptr<XlsxReader>, PackageError> XlsxReader::Load(ZipArchive zip) {
  std::unique_ptr<XlsxReader> reader(new XlsxReader(std::move(zip)));
  ZipArchive& z = reader->zip_;

  // A zip with neither the content types nor the package relationships is some other kind
  // of zip; one with only the first is a package that lost a part.
  const std::string packageRels = RelationshipsPartName("");
  if (!z.Find(packageRels)) {
    if (!z.Find("[Content_Types].xml")) return Fail(MakePackageError(PackageErrorCode::NotWorkbook));
    return Fail(MakePackageError(PackageErrorCode::MissingPart, packageRels));
  }
  auto rels = ReadRelationships(z, "");
  if (!rels) return Fail(rels.error());
  const Relationship* office = FindByType(*rels, kOfficeDocumentType, kOfficeDocumentTypeStrict);
  if (!office) return Fail(MakePackageError(PackageErrorCode::NotWorkbook));
  const std::string workbookName = office->target;
  const ZipEntry* workbookEntry = z.Find(workbookName);
  if (!workbookEntry) return Fail(MakePackageError(PackageErrorCode::MissingPart, workbookName));

  auto workbook = ReadWorkbookPart(z, *workbookEntry);
  if (!workbook) return Fail(workbook.error());
  reader->workbook_ = std::move(workbook.value());

  const std::string workbookRelsName = RelationshipsPartName(workbookName);
  if (!z.Find(workbookRelsName) && !reader->workbook_.sheets.empty())
    return Fail(MakePackageError(PackageErrorCode::MissingPart, workbookRelsName));
  auto workbookRels = ReadRelationships(z, workbookName);
  if (!workbookRels) return Fail(workbookRels.error());

  // The relationships by id, so that the sheets are matched in linear time whatever their
  // number; of two with one id, the later stands, as it always has.
  std::unordered_map<std::string_view, const Relationship*> byId;
  byId.reserve(workbookRels->size());
  for (const Relationship& r : *workbookRels) byId[r.id] = &r;
  for (const WorkbookSheet& sheet : reader->workbook_.sheets) {
    const auto found = byId.find(sheet.relationshipId);
    if (found == byId.end()) return Fail(MakePackageError(PackageErrorCode::DamagedPart, workbookRelsName));
    const Relationship* rel = found->second;
    if (!z.Find(rel->target)) return Fail(MakePackageError(PackageErrorCode::MissingPart, rel->target));
    reader->sheetParts_.push_back(rel->target);
  }
  if (const Relationship* sst =
          FindByType(*workbookRels, kSharedStringsType, kSharedStringsTypeStrict)) {
    if (!z.Find(sst->target)) return Fail(MakePackageError(PackageErrorCode::MissingPart, sst->target));
    reader->sharedStringsPart_ = sst->target;
  }
  return reader;
}

std::optional<PackageError> XlsxReader::LoadSharedStrings() {
  if (sharedStrings_) return std::nullopt;
  std::vector<std::u16string> strings;
  if (!sharedStringsPart_.empty()) {
    auto read = ReadSharedStrings(zip_, *zip_.Find(sharedStringsPart_));
    if (!read) return read.error();
    strings = std::move(read.value());
  }
  sharedStrings_ = std::move(strings);
  return std::nullopt;
}

Result<CellTable, PackageError> XlsxReader::ReadSheet(size_t index) {
  if (auto failure = LoadSharedStrings()) return Fail(*failure);
  const ZipEntry* entry = zip_.Find(sheetParts_.at(index));
  return ReadWorksheetPart(zip_, *entry, *sharedStrings_, workbook_.dateSystem);
}

std::optional<PackageError> XlsxReader::StreamSheet(size_t index, formats::CellSink& sink) {
  if (auto failure = LoadSharedStrings()) return failure;
  const ZipEntry* entry = zip_.Find(sheetParts_.at(index));
  return StreamWorksheetPart(zip_, *entry, *sharedStrings_, workbook_.dateSystem, sink);
}

std::optional<std::string> XlsxReader::StreamCells(size_t index, CellSink& sink) {
  if (auto error = StreamSheet(index, sink)) return PackageErrorMessage(*error);
  return std::nullopt;
}

}  // namespace w2forms::formats::ooxml
