// Element and attribute names as expat reports them with namespace processing on: a
// namespace URI, a separator and the local name, or the bare local name when the name is
// in no namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace w2forms::formats::package {

// Expat joins a namespace URI and a local name with this character; it cannot occur in
// an XML name or URI.
inline constexpr char kNsSeparator = '\x01';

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
  const char* local;  // NUL-terminated, inside expat's name
};

// The namespace a URI names (never None).
XmlNs NamespaceOf(std::string_view uri);

// Splits a name by comparing it with the URIs of the namespaces told apart.
XmlName SplitXmlName(const char* expatName);

// Whether a local name is the literal; stops at the first difference, so it never reads
// past the name's end and needs no strlen (this runs for every element of a sheet).
template <size_t N>
bool LocalIs(const char* local, const char (&literal)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (local[i] != literal[i]) return false;
  }
  return true;
}

// The namespace declarations around the element being parsed, kept so that an element
// name's namespace is known from eight bytes of the name instead of a comparison with
// whole URIs, which would otherwise cost more than the rest of a sheet's cell.
//
// Every element name is the URI of one of the bindings in scope (or of the xml prefix,
// bound from the start), the separator and a local name of at least one character. While
// a default namespace is declared, no name goes without a URI, so none is shorter than the
// shortest URI in scope plus two: the bytes up to there can be read in any name. An offset
// is then looked for where eight of them tell apart every two bindings whose names would
// split differently; names of two other namespaces that share their eight bytes are
// compared in full. Where no offset serves (very short URIs, no default namespace,
// bindings too many to track), every name is compared in full as SplitXmlName does.
class NamespaceScope {
 public:
  NamespaceScope();

  // Expat's namespace declaration events; a null uri undeclares the default namespace.
  // Declarations end in the reverse order of their start.
  void Declare(const char* prefix, const char* uri);
  void EndDeclaration();

  XmlName Split(const char* name) {
    if (dirty_) Settle();
    if (windowAt_ >= 0) {
      uint64_t window;
      std::memcpy(&window, name + windowAt_, sizeof window);
      // Names of one namespace usually follow each other.
      const Binding& last = bindings_[lastMatch_];
      if (last.window == window && last.alone) return {last.ns, name + last.uriLength + 1};
      for (size_t i = count_; i-- > 0;) {
        const Binding& b = bindings_[i];
        if (b.window != window) continue;
        if (!b.alone) break;
        lastMatch_ = i;
        return {b.ns, name + b.uriLength + 1};
      }
    }
    return SplitXmlName(name);
  }

 private:
  // Enough for the namespaces Excel declares on a worksheet; a part that nests more falls
  // back to whole comparisons until it closes them.
  static constexpr size_t kMaxBindings = 16;
  // The bytes of a URI and its separator kept for finding the offset; an offset lies
  // within them.
  static constexpr size_t kHeadBytes = 64;
  // Past this many changes of the bindings in one part the offset is no longer looked for:
  // finding it costs up to a few microseconds, and a part could declare a namespace on
  // every element.
  static constexpr uint32_t kMaxSettles = 10'000;

  struct Binding {
    bool isDefault;
    bool undeclares;  // xmlns="": unprefixed names are in no namespace
    XmlNs ns;
    size_t uriLength;
    char head[kHeadBytes];  // the URI and the separator, as far as they go
    uint64_t window;        // head's eight bytes at windowAt_
    bool alone;             // no binding that splits differently has the same window
  };

  void Push(bool isDefault, const char* uri, size_t length);
  void Settle();
  bool TryOffset(size_t at);

  Binding bindings_[kMaxBindings + 1];  // the xml prefix first
  size_t count_ = 0;
  size_t untracked_ = 0;  // declarations past kMaxBindings, still in scope
  uint32_t settles_ = 0;
  bool dirty_ = true;
  int windowAt_ = -1;  // -1: names are split by comparison
  size_t lastMatch_ = 0;  // the binding of the last name split by its window
};

}  // namespace w2forms::formats::package
