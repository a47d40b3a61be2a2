// Namespace declarations and the names they resolve.
#include "formats/package/xml_names.h"

namespace w2forms::formats::package {
namespace {

struct KnownNs {
  std::string_view uri;
  XmlNs ns;
};
constexpr KnownNs kKnownNamespaces[] = {
    {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", XmlNs::Main},
    {"http://purl.oclc.org/ooxml/spreadsheetml/main", XmlNs::Main},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     XmlNs::OfficeRelationships},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", XmlNs::OfficeRelationships},
    {"http://schemas.openxmlformats.org/package/2006/relationships",
     XmlNs::PackageRelationships},
    {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", XmlNs::OdfOffice},
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", XmlNs::OdfTable},
    {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", XmlNs::OdfText},
    {"urn:oasis:names:tc:opendocument:xmlns:style:1.0", XmlNs::OdfStyle},
};

// What the xml prefix is bound to in every document, without a declaration; no other
// prefix may be bound to it.
constexpr std::string_view kXmlPrefixUri = "http://www.w3.org/XML/1998/namespace";
// What the xmlns prefix stands for; nothing may be bound to it.
constexpr std::string_view kXmlnsPrefixUri = "http://www.w3.org/2000/xmlns/";

}  // namespace

XmlNs NamespaceOf(std::string_view uri) {
  for (const KnownNs& k : kKnownNamespaces) {
    if (uri == k.uri) return k.ns;
  }
  return XmlNs::Other;
}

NamespaceScope::NamespaceScope() {
  // Bound in every document without a declaration.
  Push("xml", kXmlPrefixUri, 0);
}

bool NamespaceScope::StartElement(const char* name, const char** attributes, uint32_t depth,
                                  XmlName& split, bool& declares) {
  // The declarations first: they hold for the element's own names.
  declares = false;
  for (const char** a = attributes; *a; a += 2) {
    if (!IsNamespaceDeclaration(a[0])) continue;
    declares = true;
    if (!Declare(a[0], a[1], depth)) return false;
  }
  if (!CheckPrefixedAttributes(attributes)) return false;
  return SplitElement(name, split);
}

bool NamespaceScope::Declare(const char* attribute, const char* uri, uint32_t depth) {
  std::string_view prefix;
  if (attribute[5] == ':') {
    prefix = attribute + 6;
    // A prefix is a name without a colon of its own.
    if (prefix.empty() || !StartsLocalName(prefix[0]) || prefix.find(':') != prefix.npos)
      return false;
  }
  const std::string_view u(uri);
  const bool isXmlUri = u == kXmlPrefixUri;
  if (!prefix.empty()) {
    if (u.empty()) return false;  // a prefix cannot be undeclared
    if (prefix == "xmlns") return false;
    if ((prefix == "xml") != isXmlUri) return false;
  } else if (isXmlUri) {
    return false;
  }
  if (u == kXmlnsPrefixUri) return false;
  return Push(prefix, u, depth);
}

bool NamespaceScope::Push(std::string_view prefix, std::string_view uri, uint32_t depth) {
  // The xml prefix's binding is no declaration of the part's.
  if (count_ > kMaxBindings || prefix.size() + uri.size() > kMaxBindingBytes - bytes_)
    return false;
  if (count_ == bindings_.size()) bindings_.emplace_back();
  Binding& b = bindings_[count_];
  b.prefix.assign(prefix);
  b.uri.assign(uri);
  b.ns = uri.empty() ? XmlNs::None : NamespaceOf(uri);
  b.depth = depth;
  b.uriClass = static_cast<uint32_t>(count_);
  for (size_t i = 0; i < count_; ++i) {
    if (bindings_[i].uri == uri) {
      b.uriClass = bindings_[i].uriClass;
      break;
    }
  }
  ++count_;
  bytes_ += prefix.size() + uri.size();
  Changed();
  return true;
}

void NamespaceScope::Pop(uint32_t depth) {
  while (count_ > 1 && bindings_[count_ - 1].depth == depth) {
    --count_;
    bytes_ -= bindings_[count_].prefix.size() + bindings_[count_].uri.size();
  }
  Changed();
}

void NamespaceScope::Changed() {
  for (CacheEntry& e : cache_) e = {};
  topDepth_ = bindings_[count_ - 1].depth;
  defaultNs_ = XmlNs::None;
  for (size_t i = count_; i-- > 0;) {
    if (bindings_[i].prefix.empty()) {
      defaultNs_ = bindings_[i].ns;
      break;
    }
  }
}

const NamespaceScope::Binding* NamespaceScope::FindSlowly(std::string_view prefix) const {
  // The default namespace's bindings have no prefix, and a prefix is never empty.
  for (size_t i = count_; i-- > 0;) {
    if (bindings_[i].prefix == prefix) return &bindings_[i];
  }
  return nullptr;
}

bool NamespaceScope::CheckPrefixedAttributes(const char** attributes) {
  prefixed_.clear();
  attributeSplits_.clear();
  for (const char** a = attributes; *a; a += 2) {
    const char* colon = std::strchr(a[0], ':');
    if (!colon || IsNamespaceDeclaration(a[0])) continue;
    XmlName n;
    const Binding* b = SplitAt(a[0], colon, n);
    if (!b) return false;
    const Prefixed p{b->uriClass, n.local};
    // A tag has a few attributes; namespace-aware parsers refuse one written twice as
    // two prefixes of one URI, as XML refuses one written twice under one name.
    for (const Prefixed& q : prefixed_) {
      if (q.uriClass == p.uriClass && std::strcmp(q.local, p.local) == 0) return false;
    }
    prefixed_.push_back(p);
    attributeSplits_.push_back({a[0], n});
  }
  return true;
}

}  // namespace w2forms::formats::package
