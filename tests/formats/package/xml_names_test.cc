// Names resolved by their prefixes must split as a namespace-aware parser splits them,
// whatever the part declares around them, and what such a parser refuses must damage the
// part.
#include "formats/package/xml_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/byte_source.h"
#include "formats/package/xml_stream.h"
#include "formats/package/zip_archive.h"
#include "formats/package/zip_builder.h"

namespace w2forms::formats::package {
namespace {

// Each URI stands for one label in the expected strings, but the labels are not one to one: kMain
// and kStrictMain both read as "main", and kXml reads as "other".
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr const char* kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kXml = "http://www.w3.org/XML/1998/namespace";

// The switch has no default, so a compiler that checks switches over enums can point out a new
// enumerator lacking its label. The "?" is reached only by a value that no case lists.
const char* NsName(XmlNs ns) {
  switch (ns) {
    case XmlNs::None: return "none";
    case XmlNs::Main: return "main";
    case XmlNs::OfficeRelationships: return "rels";
    case XmlNs::PackageRelationships: return "pkg";
    case XmlNs::OdfOffice: return "office";
    case XmlNs::OdfTable: return "table";
    case XmlNs::OdfText: return "text";
    case XmlNs::OdfStyle: return "style";
    case XmlNs::Other: return "other";
  }
  return "?";
}

// Writes down every element as its handler sees it: the name split at its start (with its
// attributes split) and again at its end, which must agree.
class Recorder final : public XmlHandler {
 public:
  // Elements in the order they start, parted by single spaces, each followed by its attributes in
  // brackets: <c r="A1"/> under the default namespace kMain adds "main:c[none:r=A1]". The expected
  // strings hold no xmlns declarations, so a handler must not be given them as attributes.
  std::string seen;
  void StartElement(const char* name, const char** attributes) override {
    const XmlName n = SplitName(name);
    seen += std::string(seen.empty() ? "" : " ") + NsName(n.ns) + ":" + n.local;
    // Names and values alternate up to a null pointer, so a[1] is the value of the name at a[0].
    for (const char** a = attributes; *a; a += 2) {
      // Attributes need their own split because the default namespace does not apply to them: an
      // unprefixed r on a main:c is "none:r".
      const XmlName an = SplitAttributeName(a[0]);
      seen += std::string("[") + NsName(an.ns) + ":" + an.local + "=" + a[1] + "]";
    }
    // Pushed here and popped in EndElement, so the back is always the innermost open element.
    starts_.push_back(n);
  }
  void EndElement(const char* name) override {
    const XmlName n = SplitName(name);
    // The end tag has to resolve while the element's own declarations still hold. If they were
    // dropped too early, <s:c> ending would split differently from its start. The casts make a
    // failure print plain numbers.
    EXPECT_EQ(static_cast<int>(n.ns), static_cast<int>(starts_.back().ns)) << name;
    EXPECT_STREQ(n.local, starts_.back().local);
    starts_.pop_back();
  }
  void Text(const char*, int) override {}

 private:
  std::vector<XmlName> starts_;
};

// An empty failure means the part was parsed to its end. After a failure, seen keeps the elements
// that were started before it.
struct Parsed {
  std::optional<PackageError> failure;
  std::string seen;
};

// Runs the text through the real path, zipped as the only part and read back by ParseXmlPart. The
// string zip is declared before archive and so destroyed after it, which matters because the
// source is given a span over its bytes.
Parsed Parse(const std::string& xml) {
  const std::string zip = w2test::BuildZip({{"part.xml", xml}});
  auto archive = ZipArchive::Open(std::make_unique<MemorySource>(std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(zip.data()), zip.size())),
                                  PackageLimits{});
  if (!archive) {
    // ASSERT macros return without a value and cannot be used in a function that returns one, so
    // the failure is recorded and an empty result given.
    ADD_FAILURE() << "no archive";
    return {};
  }
  Recorder handler;
  Parsed p;
  p.failure = ParseXmlPart(*archive, *archive->Find("part.xml"), handler);
  p.seen = handler.seen;
  return p;
}

// The leading space lets declarations be strung together right after an element's name. Ns("p",
// "u") gives xmlns:p="u" and Ns("", "u") gives xmlns="u". The URI is not escaped, so it must hold
// no quote, ampersand or less-than sign.
std::string Ns(const char* prefix, const std::string& uri) {
  return std::string(" xmlns") + (*prefix ? ":" : "") + prefix + "=\"" + uri + "\"";
}

TEST(NamespaceScope, SplitsNamesByTheDeclarationsInScope) {
  // The namespaces Excel declares on a worksheet.
  const std::string excel =
      Ns("", kMain) + Ns("r", kRels) +
      Ns("mc", "http://schemas.openxmlformats.org/markup-compatibility/2006") +
      Ns("x14ac", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac") +
      Ns("xr", "http://schemas.microsoft.com/office/spreadsheetml/2014/revision");
  // Several cases use a name again after an inner element has ended, to show that the outer
  // binding is back. With the prefix s bound to kMain outside and kRels inside, the four s:c read
  // main, rels, rels, main. The case with a prefix declared after its use requires all
  // declarations of a tag to be taken in before its names are split.
  const struct {
    const char* what;
    std::string xml;
    const char* seen;
  } cases[] = {
      {"Excel's namespaces, a name in each",
       "<worksheet" + excel + " xr:uid=\"{1}\"><c r=\"A1\"/><xr:a/><x14ac:b/><mc:d/><r:e/>"
       "<xml:f/></worksheet>",
       "main:worksheet[other:uid={1}] main:c[none:r=A1] other:a other:b other:d rels:e other:f"},
      {"nothing declared: no namespace", "<worksheet><c t=\"s\"/></worksheet>",
       "none:worksheet none:c[none:t=s]"},
      {"namespaces declared on inner elements, ended with them",
       "<a><b" + Ns("", kMain) + Ns("p", kRels) + "><c/><p:d/></b><c/></a>",
       "none:a main:b main:c rels:d none:c"},
      {"the default namespace undeclared, then back",
       "<worksheet" + Ns("", kMain) + "><c/><x" + Ns("", "") + "><c/></x><c/></worksheet>",
       "main:worksheet main:c none:x none:c main:c"},
      {"the default namespace redeclared inside and back",
       "<c" + Ns("", kMain) + "><c" + Ns("", kRels) + "><c/></c><c" + Ns("", kStrictMain) +
           "><c/></c><c/></c>",
       "main:c rels:c rels:c main:c main:c main:c"},
      {"prefixed SpreadsheetML, no default namespace",
       "<x:worksheet" + Ns("x", kMain) + "><x:c r=\"B2\"/><c/></x:worksheet>",
       "main:worksheet main:c[none:r=B2] none:c"},
      {"a prefix bound to the strict SpreadsheetML URI",
       "<s:worksheet" + Ns("s", kStrictMain) + "><s:sheetData/></s:worksheet>",
       "main:worksheet main:sheetData"},
      {"a URI that only ends unlike SpreadsheetML's",
       "<c" + Ns("", kMain) + Ns("p", std::string(kMain) + "x") + "><p:c/><c/></c>",
       "main:c other:c main:c"},
      {"a prefix bound again to another URI inside",
       "<s:c" + Ns("s", kMain) + "><s:c" + Ns("s", kRels) + "><s:c/></s:c><s:c/></s:c>",
       "main:c rels:c rels:c main:c"},
      {"a prefixed attribute, its prefix declared after it in the same tag",
       "<sheet r:id=\"rId1\" name=\"S\"" + Ns("r", kRels) + "/>",
       "none:sheet[rels:id=rId1][none:name=S]"},
      {"one local name under two URIs",
       "<c" + Ns("a", kMain) + Ns("b", kRels) + " a:id=\"1\" b:id=\"2\"/>",
       "none:c[main:id=1][rels:id=2]"},
      {"the xml prefix declared as it is bound anyway",
       "<c" + Ns("xml", kXml) + " xml:space=\"preserve\"/>", "none:c[other:space=preserve]"},
      {"an OpenDocument part with unusual prefixes",
       "<o:document-content" + Ns("o", kOffice) + Ns("tb", kTable) + Ns("t", kText) +
           "><tb:table-cell o:value-type=\"float\" tb:number-columns-repeated=\"2\"><t:p/>"
           "</tb:table-cell></o:document-content>",
       "office:document-content table:table-cell[office:value-type=float]"
       "[table:number-columns-repeated=2] text:p"},
      {"a prefix of more than eight letters",
       "<spreadsheetml:c" + Ns("spreadsheetml", kMain) + "/>", "main:c"},
  };
  // EXPECT lets the remaining cases run after one fails, and the trace names the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = Parse(c.xml);
    EXPECT_FALSE(p.failure.has_value()) << c.xml;
    EXPECT_EQ(p.seen, c.seen) << c.xml;
  }
}

TEST(NamespaceScope, ManyPrefixesInUseTogether) {
  // As many declarations as a part may have in scope, far more prefixes than the lookup
  // caches, declared nested, each used inside its element and after the inner ones ended.
  std::string xml = "<w" + Ns("", kMain) + ">";
  std::string seen = "main:w";
  // The default namespace declared on w takes one binding, which leaves kMaxBindings - 1 for the
  // prefixes.
  constexpr int kNested = static_cast<int>(NamespaceScope::kMaxBindings) - 1;
  for (int i = 0; i < kNested; ++i) {
    const std::string p = "p" + std::to_string(i);
    // Level i opens an unprefixed c, which declares p and i, and uses that prefix at once in an
    // empty child. Odd levels share kRels and even ones have a URI of their own, so level 0 adds
    // "main:c other:c" and level 1 "main:c rels:c".
    xml += "<c" + Ns(p.c_str(), i % 2 ? kRels : "http://example.com/n/" + std::to_string(i)) +
           "><" + p + ":c/>";
    seen += std::string(" main:c ") + (i % 2 ? "rels" : "other") + ":c";
  }
  // Runs from the innermost level outwards. Each v is written before its own c closes but after
  // all deeper ones have, so prefix i must still resolve once the later bindings are gone.
  for (int i = kNested; i-- > 0;) {
    xml += "<p" + std::to_string(i) + ":v/></c>";
    seen += std::string(" ") + (i % 2 ? "rels" : "other") + ":v";
  }
  // With every prefix ended, the default namespace of w must still hold.
  xml += "<c/></w>";
  seen += " main:c";
  const Parsed p = Parse(xml);
  EXPECT_FALSE(p.failure.has_value());
  EXPECT_EQ(p.seen, seen);
}

// These texts are well-formed as plain XML, so only the namespace rules, or the limit on bindings,
// can refuse them.
TEST(NamespaceScope, WhatANamespaceAwareParserRefusesDamagesThePart) {
  const std::string tooMany = [] {
    std::string xml;
    // The <= makes one declaration more than kMaxBindings, all nested and so in scope together.
    // The matching end tags below keep the count the only fault.
    for (size_t i = 0; i <= NamespaceScope::kMaxBindings; ++i)
      xml += "<c" + Ns(("p" + std::to_string(i)).c_str(), "u:" + std::to_string(i)) + ">";
    for (size_t i = 0; i <= NamespaceScope::kMaxBindings; ++i) xml += "</c>";
    return xml;
  }();
  const struct {
    const char* what;
    std::string xml;
  } cases[] = {
      {"an element's prefix bound to nothing", "<a><p:b/></a>"},
      {"an attribute's prefix bound to nothing", "<a><b p:r=\"1\"/></a>"},
      {"a prefix used after its declaration ended",
       "<a><b" + Ns("p", kMain) + "/><p:c/></a>"},
      {"a prefix undeclared", "<a" + Ns("p", kMain) + "><b" + Ns("p", "") + "/></a>"},
      {"the xml prefix bound to another URI", "<a" + Ns("xml", kMain) + "/>"},
      {"another prefix bound to the xml URI", "<a" + Ns("x", kXml) + "/>"},
      {"the default namespace bound to the xml URI", "<a" + Ns("", kXml) + "/>"},
      {"the xmlns prefix declared", "<a" + Ns("xmlns", "http://www.w3.org/2000/xmlns/") + "/>"},
      {"a prefix bound to the xmlns URI", "<a" + Ns("x", "http://www.w3.org/2000/xmlns/") + "/>"},
      {"an element of the xmlns prefix", "<xmlns:a/>"},
      {"a name of two colons", "<a" + Ns("p", kMain) + "><p:b:c/></a>"},
      {"a name opening with a colon", "<a><:b/></a>"},
      {"a local name opening with a digit", "<a" + Ns("p", kMain) + "><p:1/></a>"},
      {"a declared prefix opening with a digit", "<a xmlns:1p=\"u\"/>"},
      {"one attribute under two prefixes of one URI",
       "<a" + Ns("p", kRels) + Ns("q", kRels) + " p:id=\"1\" q:id=\"2\"/>"},
      {"more declarations in scope than a workbook makes", tooMany},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = Parse(c.xml);
    // ASSERT, because the lines below read through failure, which must hold a value.
    ASSERT_TRUE(p.failure.has_value()) << c.xml;
    EXPECT_EQ(p.failure->code, PackageErrorCode::DamagedPart);
    EXPECT_EQ(p.failure->part, "part.xml");
  }
}

}  // namespace
}  // namespace w2forms::formats::package
