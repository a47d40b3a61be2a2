// Reading a relationships part and resolving its targets.
#include "formats/ooxml/package_relationships.h"

#include "formats/package/xml_stream.h"

namespace w2forms::formats::ooxml {
namespace {

class RelationshipsHandler final : public XmlHandler {
 public:
  std::vector<Relationship> relationships;
  std::string_view source;
  std::string part;

  void StartElement(const char* name, const char** attributes) override {
    const XmlName n = SplitName(name);
    if (n.ns != XmlNs::PackageRelationships) return;
    if (depth_++ == 0 && !LocalIs(n.local, "Relationships")) {
      Stop(MakePackageError(PackageErrorCode::DamagedPart, part));
      return;
    }
    if (!LocalIs(n.local, "Relationship")) return;
    const char* id = FindAttribute(attributes, "Id");
    const char* type = FindAttribute(attributes, "Type");
    const char* target = FindAttribute(attributes, "Target");
    const char* mode = FindAttribute(attributes, "TargetMode");
    if (!id || !type || !target) {
      Stop(MakePackageError(PackageErrorCode::DamagedPart, part));
      return;
    }
    if (mode && std::string_view(mode) == "External") return;
    auto resolved = ResolveTarget(source, target);
    if (!resolved) {
      Stop(MakePackageError(PackageErrorCode::DamagedPart, part));
      return;
    }
    relationships.push_back(Relationship{id, type, std::move(*resolved)});
  }
  void EndElement(const char*) override {}
  void Text(const char*, int) override {}

 private:
  int depth_ = 0;
};

}  // namespace

std::string RelationshipsPartName(std::string_view sourcePart) {
  const size_t slash = sourcePart.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : sourcePart.substr(0, slash + 1);
  const std::string_view file =
      slash == std::string_view::npos ? sourcePart : sourcePart.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

std::optional<std::string> ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::vector<std::string_view> segments;
  auto push = [&](std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find_first_of("/\\", start);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view s = path.substr(start, end - start);
      if (s == "..") {
        if (segments.empty()) return false;
        segments.pop_back();
      } else if (!s.empty() && s != ".") {
        segments.push_back(s);
      }
      start = end + 1;
    }
    return true;
  };
  if (target.empty()) return std::nullopt;
  if (target.front() != '/' && target.front() != '\\') {
    const size_t slash = sourcePart.rfind('/');
    if (slash != std::string_view::npos && !push(sourcePart.substr(0, slash)))
      return std::nullopt;
  }
  if (!push(target) || segments.empty()) return std::nullopt;
  std::string out;
  for (std::string_view s : segments) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

Result<std::vector<Relationship>, PackageError> ReadRelationships(ZipArchive& zip,
                                                               std::string_view sourcePart) {
  const std::string relsName = RelationshipsPartName(sourcePart);
  const ZipEntry* entry = zip.Find(relsName);
  if (!entry) return std::vector<Relationship>{};
  RelationshipsHandler handler;
  handler.source = sourcePart;
  handler.part = entry->name;
  if (auto failure = ParseXmlPart(zip, *entry, handler)) return Fail(*failure);
  return std::move(handler.relationships);
}

}  // namespace w2forms::formats::ooxml
