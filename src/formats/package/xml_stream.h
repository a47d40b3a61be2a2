// The expat driver: one part parsed as it inflates, chunk by chunk, its names resolved by
// the namespaces declared around them, and with any document type declaration refused.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "formats/package/package_error.h"
#include "formats/package/xml_names.h"
#include "formats/package/zip_archive.h"

namespace w2forms::formats::package {

// The value of an attribute without a namespace ("r", "t", "Target"), or null.
const char* FindAttribute(const char** attributes, std::string_view localName);

// Receives the events of one part. Text may arrive in several pieces. Names are given as
// the part writes them; the attributes leave out the namespace declarations, and every
// prefix of the names given is bound.
class XmlHandler {
 public:
  virtual void StartElement(const char* name, const char** attributes) = 0;
  virtual void EndElement(const char* name) = 0;
  virtual void Text(const char* text, int length) = 0;

  // An element name split by the namespaces in scope where it was reported. The element
  // being started was split already, to be checked.
  XmlName SplitName(const char* name) {
    if (name == started_) return startedSplit_;
    return scope_ ? scope_->Element(name) : XmlName{XmlNs::None, name};
  }
  // The same for an attribute name of the element being started: in no namespace
  // without a prefix.
  XmlName SplitAttributeName(const char* name) {
    // The prefixed attributes of the element being started were split to be checked.
    for (size_t i = 0; i < attributeSplitCount_; ++i) {
      if (attributeSplits_[i].name == name) return attributeSplits_[i].split;
    }
    return scope_ ? scope_->Attribute(name) : XmlName{XmlNs::None, name};
  }
  // The value of an attribute in a namespace ("table:name" in OpenDocument), or null.
  const char* FindAttribute(const char** attributes, XmlNs ns, std::string_view localName);
  static const char* FindAttribute(const char** attributes, std::string_view localName) {
    return package::FindAttribute(attributes, localName);
  }

  // Ends the parse; the part then fails with this error.
  void Stop(PackageError error);
  const std::optional<PackageError>& stopped() const { return stopped_; }

 protected:
  virtual ~XmlHandler() = default;

 private:
  friend class XmlStreamAccess;
  void* parser_ = nullptr;
  NamespaceScope* scope_ = nullptr;
  // The name of the element started last and its split, until an element ends.
  const char* started_ = nullptr;
  XmlName startedSplit_{};
  // The splits of its prefixed attributes, while its handler runs.
  const NamespaceScope::AttributeSplit* attributeSplits_ = nullptr;
  size_t attributeSplitCount_ = 0;
  std::optional<PackageError> stopped_;
};

// Inflates the part and feeds it to the handler; nothing when the whole part was read and
// was well-formed XML. Handlers that throw (out of memory) end the parse as TooLarge.
std::optional<PackageError> ParseXmlPart(ZipArchive& zip, const ZipEntry& entry,
                                      XmlHandler& handler);

}  // namespace w2forms::formats::package
