// Element and attribute names as a part writes them, "prefix:local" or "local", and the
// namespace declarations in scope that give a prefix its meaning. Expat parses without its
// namespace processing (which would build a "uri local" string for every start tag); the
// names are resolved here instead, by their prefix.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace w2forms::formats::package {

// The namespaces a workbook reader tells apart. SpreadsheetML and the office relationships
// each have a transitional and a strict URI; both mean the same here. The Odf ones are
// OpenDocument's office, table, text and style vocabularies.
enum class XmlNs : unsigned char {
  None,
  Main,
  OfficeRelationships,
  PackageRelationships,
  OdfOffice,
  OdfTable,
  OdfText,
  OdfStyle,
  Other
};

struct XmlName {
  XmlNs ns;
  const char* local;  // NUL-terminated, inside the name as written
};

// The namespace a URI names (never None).
XmlNs NamespaceOf(std::string_view uri);

// Whether a local name is the literal; stops at the first difference, so it never reads
// past the name's end and needs no strlen (this runs for every element of a sheet).
template <size_t N>
bool LocalIs(const char* local, const char (&literal)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (local[i] != literal[i]) return false;
  }
  return true;
}

// Whether an attribute name declares a namespace: "xmlns" or "xmlns:p".
inline bool IsNamespaceDeclaration(const char* name) {
  return name[0] == 'x' && name[1] == 'm' && name[2] == 'l' && name[3] == 'n' &&
         name[4] == 's' && (name[5] == '\0' || name[5] == ':');
}

// The namespace declarations around the element being parsed. Each is scoped to the
// element that makes it, by that element's depth. What a namespace-aware parser refuses is
// refused here too: a prefix bound to nothing, a prefix undeclared (xmlns:p=""), the xml
// and xmlns prefixes and URIs bound otherwise than they are, a name with a second colon or
// with a prefix or local name missing, and one attribute written twice under two prefixes
// of one URI.
class NamespaceScope {
 public:
  // A part that declares more than this at once, or URIs longer in all, is no workbook's:
  // Excel declares about ten namespaces on a worksheet and LibreOffice some forty on a
  // content part. Past them the part is refused, which bounds what a lookup that misses
  // its cache and every declaration cost.
  static constexpr size_t kMaxBindings = 256;
  static constexpr size_t kMaxBindingBytes = 1024 * 1024;

  NamespaceScope();

  // A start tag that declares nothing and whose names have no prefix, as nearly every tag
  // of a sheet: true, with its name's split. False sends it to StartElement.
  bool StartPlain(const char* name, const char** attributes, XmlName& split) const {
    // The element's name first: a part that prefixes its names prefixes them all.
    for (const char* c = name; *c; ++c) {
      if (*c == ':') return false;
    }
    for (const char** a = attributes; *a; a += 2) {
      const char* n = a[0];
      // Most attributes of a sheet are one letter long: r, s, t.
      if (n[1] == '\0') {
        if (n[0] == ':') return false;
        continue;
      }
      if (n[0] == 'x' && n[1] == 'm') return false;  // a declaration, maybe
      for (const char* c = n; *c; ++c) {
        if (*c == ':') return false;
      }
    }
    split = {defaultNs_, name};
    return true;
  }

  // Takes a start tag: the declarations among its attributes, then its name and its
  // prefixed attributes checked against them. `depth` is the element's, the outermost
  // element being at depth 1. False when the tag is refused; else `split` is the element's
  // name split and `declares` tells whether any attribute was a declaration.
  bool StartElement(const char* name, const char** attributes, uint32_t depth, XmlName& split,
                    bool& declares);
  // Ends the declarations made by the element at `depth`.
  void EndElement(uint32_t depth) {
    if (depth == topDepth_) Pop(depth);
  }

  // A name split by its prefix: an element name without one is in the innermost default
  // namespace (or none), an attribute name without one in none. False when the name is no
  // qualified name or its prefix is bound to nothing.
  bool SplitElement(const char* name, XmlName& out) { return Split(name, false, out); }
  bool SplitAttribute(const char* name, XmlName& out) { return Split(name, true, out); }
  // The same, for a name that has passed them already; an unbound prefix gives Other.
  XmlName Element(const char* name) {
    XmlName n;
    return SplitElement(name, n) ? n : XmlName{XmlNs::Other, name};
  }
  XmlName Attribute(const char* name) {
    XmlName n;
    return SplitAttribute(name, n) ? n : XmlName{XmlNs::Other, name};
  }

 private:
  struct Binding {
    std::string prefix;  // empty: the default namespace
    std::string uri;     // empty: the default namespace undeclared
    XmlNs ns;
    uint32_t depth;
    uint32_t uriClass;  // the index of the outermost binding in scope of the same URI
  };
  // Prefixes of up to eight bytes, the only ones any writer uses, are found through this
  // cache, emptied whenever the bindings change.
  struct CacheEntry {
    uint64_t key = 0;  // 0: empty
    uint32_t binding = 0;
  };
  static constexpr size_t kCacheBits = 6;

  bool Split(const char* name, bool attribute, XmlName& out) {
    // Most elements of a sheet have one-letter names: c, v, t.
    if (name[1] == '\0' && name[0] != ':') {
      out = {attribute ? XmlNs::None : defaultNs_, name};
      return true;
    }
    const char* colon = std::strchr(name, ':');
    if (!colon) {
      out = {attribute ? XmlNs::None : defaultNs_, name};
      return true;
    }
    const Binding* b = SplitAt(name, colon, out);
    return b != nullptr;
  }
  // A prefixed name split at its first colon; its binding, or null when the name is no
  // qualified name or its prefix is bound to nothing.
  const Binding* SplitAt(const char* name, const char* colon, XmlName& out) {
    const size_t prefixLength = static_cast<size_t>(colon - name);
    if (prefixLength == 0 || !StartsLocalName(colon[1])) return nullptr;
    const char* local = colon + 1;
    const size_t localLength = std::strcspn(local, ":");
    if (local[localLength] != '\0') return nullptr;  // a second colon
    const Binding* b = Find(name, prefixLength, prefixLength + 1 + localLength);
    if (b) out = {b->ns, local};
    return b;
  }

  // Whether a byte may start a local name, as far as its first byte tells; the name as a
  // whole is known to be an XML name already.
  static bool StartsLocalName(char c) {
    // The bytes of a name that cannot start one (digits, '-', '.', ':') and its end all lie
    // below the letters, '_' and the bytes of other characters.
    return static_cast<unsigned char>(c) >= 'A';
  }

  // The innermost binding of a prefix, or null.
  const Binding* Find(const char* prefix, size_t length, size_t nameLength) {
    if (length > sizeof(uint64_t)) return FindSlowly(std::string_view(prefix, length));
    // The prefix's bytes, the first in the lowest; read at once where the name and its
    // terminator span eight bytes.
    uint64_t key = 0;
    if (std::endian::native == std::endian::little && nameLength + 1 >= sizeof key) {
      std::memcpy(&key, prefix, sizeof key);
      if (length < sizeof key) key &= ~uint64_t{0} >> (64 - 8 * length);
    } else {
      for (size_t i = 0; i < length; ++i)
        key |= uint64_t{static_cast<unsigned char>(prefix[i])} << (8 * i);
    }
    // No name holds a zero byte, so the key tells the prefix's length too, and an empty
    // entry's zero key matches none.
    CacheEntry& e = cache_[(key * 0x9E3779B97F4A7C15u) >> (64 - kCacheBits)];
    if (e.key == key) return &bindings_[e.binding];
    const Binding* b = FindSlowly(std::string_view(prefix, length));
    if (b) e = {key, static_cast<uint32_t>(b - bindings_.data())};
    return b;
  }
  const Binding* FindSlowly(std::string_view prefix) const;
  bool Declare(const char* attribute, const char* uri, uint32_t depth);
  bool CheckPrefixedAttributes(const char** attributes);
  bool Push(std::string_view prefix, std::string_view uri, uint32_t depth);
  void Pop(uint32_t depth);
  void Changed();

  std::vector<Binding> bindings_;  // the first count_ are in scope; the rest keep storage
  size_t count_ = 0;
  size_t bytes_ = 0;  // of the prefixes and URIs in scope
  uint32_t topDepth_ = 0;  // the depth of the innermost binding's element
  XmlNs defaultNs_ = XmlNs::None;
  struct Prefixed {
    uint32_t uriClass;
    const char* local;
  };
  std::vector<Prefixed> prefixed_;  // one start tag's prefixed attributes, being checked
 public:
  // The splits of the last tag's prefixed attributes, by their names, as StartElement left
  // them (valid while the tag is being started).
  struct AttributeSplit {
    const char* name;
    XmlName split;
  };
  const std::vector<AttributeSplit>& attributeSplits() const { return attributeSplits_; }

 private:
  std::vector<AttributeSplit> attributeSplits_;
  CacheEntry cache_[size_t{1} << kCacheBits];
};

}  // namespace w2forms::formats::package
