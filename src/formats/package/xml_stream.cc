// The expat driver. The part is inflated straight into expat's own buffer, so the parse
// holds one chunk of the part at a time however large the part is.
#include "formats/package/xml_stream.h"

#include <expat.h>

#include <cstring>
#include <optional>
#include <vector>

#include "formats/package/read_ahead.h"

namespace w2forms::formats::package {
namespace {

// Large enough that the per-call overhead of expat and minizip vanishes, small enough to
// stay in cache.
constexpr int kChunkBytes = 128 * 1024;
// A part this large (a worksheet of some thousands of rows) inflates on a second thread
// beside its parse, when a processor is to spare for it; a smaller one is parsed before the
// thread would have started.
constexpr uint64_t kReadAheadBytes = 1024 * 1024;
// expat holds a start tag whole, its names and attribute values, until the tag ends; so an
// element name or attribute of hundreds of megabytes in a small compressed part would cost
// twice its size or more. No writer of a workbook makes a tag of more than a few kilobytes
// (the root element's namespace declarations are the longest), so a part whose unfinished
// tag outgrows this is not the XML it must be.
constexpr uint64_t kMaxTagBytes = 1024 * 1024;

}  // namespace

const char* FindAttribute(const char** attributes, std::string_view localName) {
  for (const char** a = attributes; *a; a += 2) {
    if (localName == a[0]) return a[1];
  }
  return nullptr;
}

const char* XmlHandler::FindAttribute(const char** attributes, XmlNs ns,
                                      std::string_view localName) {
  for (const char** a = attributes; *a; a += 2) {
    const XmlName name = SplitAttributeName(a[0]);
    if (name.ns == ns && localName == name.local) return a[1];
  }
  return nullptr;
}

// One part's parse: the handler and the namespaces around the element being parsed.
struct XmlParse {
  explicit XmlParse(XmlHandler& h) : handler(h) {}

  XmlHandler& handler;
  NamespaceScope scope;
  uint32_t depth = 0;
  std::vector<const char*> attributes;  // a tag's attributes but its declarations

  const char** WithoutDeclarations(const char** given) {
    attributes.clear();
    for (const char** a = given; *a; a += 2) {
      if (IsNamespaceDeclaration(a[0])) continue;
      attributes.push_back(a[0]);
      attributes.push_back(a[1]);
    }
    attributes.push_back(nullptr);
    return attributes.data();
  }
};

class XmlStreamAccess {
 public:
  static void SetParser(XmlHandler& h, void* parser, NamespaceScope* scope) {
    h.parser_ = parser;
    h.scope_ = scope;
    h.started_ = nullptr;
  }

  // Nothing is called before the handler, so that the common tag costs no more than the
  // test of its names.
  static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes) {
    auto& p = *static_cast<XmlParse*>(user);
    ++p.depth;
    XmlName split;
    if (!p.scope.StartPlain(name, attributes, split)) return StartOther(p, name, attributes);
    Deliver(p.handler, name, attributes, split);
  }
  // A tag that declares namespaces or has prefixed names.
  [[gnu::noinline]] static void StartOther(XmlParse& p, const char* name, const char** attributes) {
    XmlName split;
    bool declares = false;
    const char** given = attributes;
    // The declarations and the attribute list kept grow as a part declares; memory running
    // out there must not unwind through expat.
    try {
      if (!p.scope.StartElement(name, attributes, p.depth, split, declares))
        return Refuse(p, PackageErrorCode::DamagedPart);
      if (declares) given = p.WithoutDeclarations(attributes);
    } catch (...) {  // std::bad_alloc
      return Refuse(p, PackageErrorCode::OutOfMemory);
    }
    XmlHandler& h = p.handler;
    const auto& splits = p.scope.attributeSplits();
    h.attributeSplits_ = splits.data();
    h.attributeSplitCount_ = splits.size();
    Deliver(h, name, given, split);
    h.attributeSplitCount_ = 0;
  }
  static void Deliver(XmlHandler& h, const char* name, const char** attributes, XmlName split) {
    h.started_ = name;
    h.startedSplit_ = split;
    try {
      h.StartElement(name, attributes);
    } catch (...) {  // std::bad_alloc is all a handler throws
      OutOfMemory(h);
    }
  }
  // Kept out of the callbacks, whose every call would otherwise make room for the error.
  [[gnu::noinline, gnu::cold]] static void OutOfMemory(XmlHandler& h) {
    h.Stop(MakePackageError(PackageErrorCode::OutOfMemory));
  }
  // Kept out of the start of every element, which it would otherwise burden with the
  // error's construction.
  [[gnu::noinline, gnu::cold]] static void Refuse(XmlParse& p, PackageErrorCode code) {
    // A refused tag ends the parse before its handler saw it; expat may still report the
    // end of that element, which the handler must not see either.
    auto parser = static_cast<XML_Parser>(p.handler.parser_);
    XML_SetElementHandler(parser, nullptr, nullptr);
    XML_SetCharacterDataHandler(parser, nullptr);
    p.handler.Stop(MakePackageError(code));
  }

  static void XMLCALL End(void* user, const XML_Char* name) {
    auto& p = *static_cast<XmlParse*>(user);
    XmlHandler& h = p.handler;
    try {
      h.EndElement(name);
    } catch (...) {  // std::bad_alloc is all a handler throws
      OutOfMemory(h);
    }
    // The name given may be the next element's, in the storage expat reuses.
    h.started_ = nullptr;
    p.scope.EndElement(p.depth--);
  }
  static void XMLCALL Chars(void* user, const XML_Char* text, int length) {
    XmlHandler& h = static_cast<XmlParse*>(user)->handler;
    try {
      h.Text(text, length);
    } catch (...) {  // std::bad_alloc is all a handler throws
      OutOfMemory(h);
    }
  }
  // No workbook part has a DTD; refusing every one leaves no room for entity expansion
  // (the "billion laughs") or external entities.
  static void XMLCALL Doctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*,
                              int) {
    static_cast<XmlParse*>(user)->handler.Stop(MakePackageError(PackageErrorCode::DocumentType));
  }
};

void XmlHandler::Stop(PackageError error) {
  if (stopped_) return;
  stopped_ = std::move(error);
  if (parser_) XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

std::optional<PackageError> ParseXmlPart(ZipArchive& zip, const ZipEntry& entry,
                                      XmlHandler& handler) {
  auto reader = zip.Open(entry);
  if (!reader) return reader.error();
  // Declared after the reader, so that the thread has ended before the reader closes.
  std::optional<ReadAhead> ahead;
  if (entry.size >= kReadAheadBytes && ProcessorToSpare()) {
    PartReader* part = &reader.value();
    ahead.emplace([part](char* buffer, size_t capacity) { return part->Read(buffer, capacity); },
                  kChunkBytes);
  }

  struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
  };
  // Without expat's namespace processing, which would join every name to its URI; the
  // parse resolves the prefixes itself.
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return MakePackageError(PackageErrorCode::OutOfMemory);
  XML_Parser p = parser.get();
  XmlParse parse(handler);
  XML_SetUserData(p, &parse);
  XML_SetElementHandler(p, &XmlStreamAccess::Start, &XmlStreamAccess::End);
  XML_SetCharacterDataHandler(p, &XmlStreamAccess::Chars);
  XML_SetStartDoctypeDeclHandler(p, &XmlStreamAccess::Doctype);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  XmlStreamAccess::SetParser(handler, p, &parse.scope);

  // A stopped handler names the part it failed in, unless it already named one.
  auto failure = [&](PackageError e) {
    XmlStreamAccess::SetParser(handler, nullptr, nullptr);
    if (e.part.empty() && e.code != PackageErrorCode::TooLarge && e.code != PackageErrorCode::OutOfMemory)
      e.part = entry.name;
    return e;
  };
  uint64_t fed = 0;
  for (;;) {
    void* buffer = XML_GetBuffer(p, kChunkBytes);
    if (!buffer) return failure(MakePackageError(PackageErrorCode::OutOfMemory));
    char* into = static_cast<char*>(buffer);
    const long n = ahead ? ahead->Read(into) : reader->Read(into, kChunkBytes);
    if (n < 0) return failure(reader->error());
    const bool last = n == 0;
    if (XML_ParseBuffer(p, static_cast<int>(n), last) != XML_STATUS_OK) {
      if (handler.stopped()) return failure(*handler.stopped());
      if (XML_GetErrorCode(p) == XML_ERROR_NO_MEMORY) return failure(MakePackageError(PackageErrorCode::OutOfMemory));
      return failure(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
    }
    if (last) break;
    // Between two buffers expat's position is the start of the token it could not finish.
    fed += static_cast<uint64_t>(n);
    const XML_Index at = XML_GetCurrentByteIndex(p);
    if (at >= 0 && fed - static_cast<uint64_t>(at) > kMaxTagBytes) {
      return failure(MakePackageError(PackageErrorCode::DamagedPart, entry.name));
    }
  }
  XmlStreamAccess::SetParser(handler, nullptr, nullptr);
  if (handler.stopped()) return failure(*handler.stopped());
  if (ahead) ahead->Stop();  // the reader is the parse's alone again
  return reader->Finish();
}

}  // namespace w2forms::formats::package
