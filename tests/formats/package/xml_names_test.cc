// Names split by the namespaces in scope must split as a whole comparison splits them,
// whatever the part declares around them.
#include "formats/package/xml_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "formats/byte_source.h"
#include "formats/package/xml_stream.h"
#include "formats/package/zip_archive.h"
#include "formats/package/zip_builder.h"

namespace w2forms::formats::package {
namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr const char* kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Splits every element name both ways, at its start and at its end.
class BothWays final : public XmlHandler {
 public:
  int names = 0;
  int mainNames = 0;
  void StartElement(const char* name, const char**) override { Check(name); }
  void EndElement(const char* name) override { Check(name); }
  void Text(const char*, int) override {}

 private:
  void Check(const char* name) {
    const XmlName fast = SplitName(name);
    const XmlName full = SplitXmlName(name);
    ++names;
    if (full.ns == XmlNs::Main) ++mainNames;
    EXPECT_EQ(static_cast<int>(fast.ns), static_cast<int>(full.ns)) << name;
    EXPECT_EQ(fast.local, full.local) << name;
  }
};

// Parses one part holding `xml`; the counts of names seen and of SpreadsheetML names.
std::pair<int, int> SplitAll(const std::string& xml) {
  const std::string zip = w2test::BuildZip({{"part.xml", xml}});
  auto archive = ZipArchive::Open(std::make_unique<MemorySource>(std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(zip.data()), zip.size())),
                                  PackageLimits{});
  if (!archive) {
    ADD_FAILURE() << "no archive";
    return {};
  }
  BothWays handler;
  const std::optional<PackageError> failure = ParseXmlPart(*archive, *archive->Find("part.xml"), handler);
  EXPECT_FALSE(failure.has_value()) << xml;
  return {handler.names, handler.mainNames};
}

std::string Ns(const char* prefix, const char* uri) {
  return std::string(" xmlns") + (*prefix ? ":" : "") + prefix + "=\"" + uri + "\"";
}

TEST(NamespaceScope, SplitsAsAWholeComparisonWhateverIsDeclared) {
  // The namespaces Excel declares on a worksheet; the last three share their first 52
  // bytes, so their names are told apart only by a whole comparison.
  const std::string excel =
      Ns("", kMain) + Ns("r", kRels) +
      Ns("mc", "http://schemas.openxmlformats.org/markup-compatibility/2006") +
      Ns("x14ac", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac") +
      Ns("xr", "http://schemas.microsoft.com/office/spreadsheetml/2014/revision") +
      Ns("xr2", "http://schemas.microsoft.com/office/spreadsheetml/2015/revision2");
  const struct {
    const char* what;
    std::string xml;
    int mainNames;
  } cases[] = {
      {"Excel's namespaces, a name in each",
       "<worksheet" + excel + "><sheetData><row><c><v>1</v></c><xr:a/><xr2:b/><x14ac:c/>"
       "<mc:d/><r:e/><xml:f/></row></sheetData></worksheet>", 10},
      {"the default namespace undeclared, then back",
       "<worksheet" + Ns("", kMain) + "><c/><x" + Ns("", "") + "><c/><v><c/></v></x><c/></worksheet>", 6},
      {"no default namespace: short names with none",
       "<x:worksheet" + Ns("x", kMain) + "><c/><x:c/><v/></x:worksheet>", 4},
      {"URIs too short for a window", "<a" + Ns("", "u") + Ns("m", kMain) + "><m:c/><c/></a>", 2},
      {"a URI that only ends unlike SpreadsheetML's",
       "<c" + Ns("", kMain) + Ns("p", (std::string(kMain) + "x").c_str()) + "><p:c/><c/></c>", 4},
      {"both SpreadsheetML URIs and the relationships",
       "<c" + Ns("", kMain) + Ns("s", kStrictMain) + Ns("r", kRels) + "><s:c/><r:c/><c/></c>", 6},
      {"the default namespace changed inside and back",
       "<c" + Ns("", kMain) + "><c" + Ns("", kRels) + "><c/></c><c" + Ns("", kStrictMain) +
           "><c/></c><c/></c>", 8},
      {"a prefix bound again to another URI",
       "<s:c" + Ns("s", kMain) + Ns("", kRels) + "><s:c" + Ns("s", kRels) + "><s:c/></s:c><s:c/></s:c>", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [names, mainNames] = SplitAll(c.xml);
    EXPECT_GT(names, 0);
    EXPECT_EQ(mainNames, c.mainNames);
  }
}

// A name in a heap block of exactly its size, so that reading past it is caught.
struct ExactName {
  explicit ExactName(const std::string& text) : bytes(new char[text.size() + 1]) {
    std::memcpy(bytes.get(), text.c_str(), text.size() + 1);
  }
  std::unique_ptr<char[]> bytes;
};

TEST(NamespaceScope, NamesInNoNamespaceAreNeverReadPastTheirEnd) {
  // Wherever a name can go without a URI, the scope must not read the bytes a URI would
  // have taken; only SpreadsheetML names here are long.
  const std::string main = std::string(kMain) + kNsSeparator + "c";
  const struct {
    const char* what;
    void (*declare)(NamespaceScope&);
    std::string name;
    XmlNs ns;
  } cases[] = {
      {"nothing declared", [](NamespaceScope&) {}, "c", XmlNs::None},
      {"the default undeclared",
       [](NamespaceScope& s) { s.Declare(nullptr, kMain), s.Declare(nullptr, nullptr); }, "c",
       XmlNs::None},
      {"only a prefix declared", [](NamespaceScope& s) { s.Declare("x", kMain); }, "c",
       XmlNs::None},
      {"the default declaration ended",
       [](NamespaceScope& s) { s.Declare("x", kMain), s.Declare(nullptr, kMain), s.EndDeclaration(); },
       "c", XmlNs::None},
      {"the default declared", [](NamespaceScope& s) { s.Declare(nullptr, kMain); }, main,
       XmlNs::Main},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NamespaceScope scope;
    c.declare(scope);
    const ExactName name(c.name);
    const XmlName split = scope.Split(name.bytes.get());
    EXPECT_EQ(static_cast<int>(split.ns), static_cast<int>(c.ns));
    EXPECT_STREQ(split.local, "c");
  }
}

TEST(NamespaceScope, MoreDeclarationsThanTrackedAndTheirEnd) {
  // Twenty nested declarations, past what the scope tracks, each with names inside and
  // after it; then names again once they have all ended.
  std::string xml = "<w" + Ns("", kMain) + ">";
  for (int i = 0; i < 20; ++i)
    xml += "<c" + Ns(("p" + std::to_string(i)).c_str(),
                     ("http://example.com/namespace/number/" + std::to_string(i)).c_str()) +
           "><p" + std::to_string(i) + ":c/><v/>";
  for (int i = 0; i < 20; ++i) xml += "<c/></c>";
  xml += "<c/><v/></w>";
  const auto [names, mainNames] = SplitAll(xml);
  EXPECT_EQ(names, 2 * (1 + 20 * 3 + 20 + 2));
  EXPECT_EQ(mainNames, 2 * (1 + 20 * 2 + 20 + 2));
}

}  // namespace
}  // namespace w2forms::formats::package
