// Package relationships (OPC): a part's outgoing links live in the part "_rels/<name>.rels"
// beside it, each with an Id, a Type URI and a Target relative to the part's folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/package/package_error.h"
#include "formats/package/zip_archive.h"
#include "formats/result.h"

namespace w2forms::formats::ooxml {

// Every part is read through the zip and XML reader all packaged formats share.
using namespace package;

// The relationship types a workbook reader follows, in their transitional and strict forms.
inline constexpr std::string_view kOfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kOfficeDocumentTypeStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
inline constexpr std::string_view kSharedStringsType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view kSharedStringsTypeStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/sharedStrings";

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // a part name resolved from the package root, no leading "/"
};

// The relationships part of a source part: "" (the package itself) gives "_rels/.rels",
// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationshipsPartName(std::string_view sourcePart);

// A Target resolved against the source part's folder: an absolute target ("/xl/a.xml")
// from the root, "." and ".." segments folded. Nothing when it climbs above the root.
std::optional<std::string> ResolveTarget(std::string_view sourcePart, std::string_view target);

// The source part's internal relationships (external ones, links out of the package, are
// skipped). A missing relationships part is an empty list; a damaged one is an error.
Result<std::vector<Relationship>, PackageError> ReadRelationships(ZipArchive& zip,
                                                               std::string_view sourcePart);

}  // namespace w2forms::formats::ooxml
