// Splitting expat's names into namespace and local name.
#include "formats/package/xml_names.h"

#include <algorithm>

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

// What the xml prefix is bound to in every document, without a declaration.
constexpr std::string_view kXmlPrefixUri = "http://www.w3.org/XML/1998/namespace";

}  // namespace

XmlNs NamespaceOf(std::string_view uri) {
  for (const KnownNs& k : kKnownNamespaces) {
    if (uri == k.uri) return k.ns;
  }
  return XmlNs::Other;
}

XmlName SplitXmlName(const char* expatName) {
  // Every known URI starts with "http" or "urn"; comparing the whole prefix in place avoids
  // a scan for the separator in the common case.
  if (expatName[0] == 'h' || expatName[0] == 'u') {
    for (const KnownNs& k : kKnownNamespaces) {
      if (std::strncmp(expatName, k.uri.data(), k.uri.size()) == 0 &&
          expatName[k.uri.size()] == kNsSeparator)
        return {k.ns, expatName + k.uri.size() + 1};
    }
  }
  const char* sep = std::strchr(expatName, kNsSeparator);
  if (!sep) return {XmlNs::None, expatName};
  return {XmlNs::Other, sep + 1};
}

NamespaceScope::NamespaceScope() { Push(false, kXmlPrefixUri.data(), kXmlPrefixUri.size()); }

void NamespaceScope::Declare(const char* prefix, const char* uri) {
  Push(prefix == nullptr, uri, uri ? std::strlen(uri) : 0);
}

void NamespaceScope::Push(bool isDefault, const char* uri, size_t length) {
  dirty_ = true;
  if (untracked_ > 0 || count_ == std::size(bindings_)) {
    ++untracked_;
    return;
  }
  Binding& b = bindings_[count_++];
  b = Binding{};
  b.isDefault = isDefault;
  b.undeclares = uri == nullptr;
  if (uri) {
    b.ns = NamespaceOf(std::string_view(uri, length));
    b.uriLength = length;
    const size_t kept = std::min(length, kHeadBytes);
    std::memcpy(b.head, uri, kept);
    if (kept < kHeadBytes) b.head[kept] = kNsSeparator;
  }
}

void NamespaceScope::EndDeclaration() {
  dirty_ = true;
  if (untracked_ > 0) --untracked_;
  else if (count_ > 1) --count_;  // the xml prefix stays
}

void NamespaceScope::Settle() {
  dirty_ = false;
  windowAt_ = -1;
  lastMatch_ = 0;
  if (untracked_ > 0 || settles_ >= kMaxSettles) return;
  ++settles_;
  const Binding* innermostDefault = nullptr;
  for (size_t i = count_; i-- > 0 && !innermostDefault;) {
    if (bindings_[i].isDefault) innermostDefault = &bindings_[i];
  }
  if (!innermostDefault || innermostDefault->undeclares) return;
  size_t shortest = kHeadBytes - 1;  // a window lies within the bytes kept
  for (size_t i = 0; i < count_; ++i) {
    if (!bindings_[i].undeclares) shortest = std::min(shortest, bindings_[i].uriLength);
  }
  // The window ends within the separator of the shortest URI, the last byte every name
  // of every binding is known to have; the next one may already be a local name's end.
  if (shortest + 1 < sizeof(uint64_t)) return;
  for (size_t at = 0; at + sizeof(uint64_t) <= shortest + 1; ++at) {
    if (TryOffset(at)) {
      windowAt_ = static_cast<int>(at);
      return;
    }
  }
}

bool NamespaceScope::TryOffset(size_t at) {
  for (size_t i = 0; i < count_; ++i) {
    Binding& b = bindings_[i];
    // A name's bytes before its end are never 0, so an undeclaration matches no name.
    b.window = 0;
    if (!b.undeclares) std::memcpy(&b.window, b.head + at, sizeof b.window);
    b.alone = true;
  }
  for (size_t i = 0; i < count_; ++i) {
    Binding& a = bindings_[i];
    if (a.undeclares) continue;
    for (size_t j = i + 1; j < count_; ++j) {
      Binding& b = bindings_[j];
      if (b.undeclares || a.window != b.window) continue;
      if (a.ns == b.ns && a.uriLength == b.uriLength) continue;  // they split alike
      // Names of namespaces no reader looks into may be compared in full; the others'
      // must be told apart here.
      if (a.ns != XmlNs::Other || b.ns != XmlNs::Other) return false;
      a.alone = b.alone = false;
    }
  }
  return true;
}

}  // namespace w2forms::formats::package
