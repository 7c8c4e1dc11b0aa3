#pragma once
// The entries of the XML layer's module (libzoreza_xml_layer.so), the one
// part of the program linked to the DOM library. platform/xml_layer.cpp
// loads the module the first time an XML operation needs the library, so a
// program that reads no XML never loads it (nor the libraries it brings).
//
// The module does the work that calls into the library's own code; what a
// DOM node answers through its virtual functions, the layer does itself.
// Nothing throws out of an entry.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstddef>
#include <string>

namespace platform::xml_module {

// What a parse gave: the document (the caller's to release), or the number of
// errors counted, or the text of the library's exception.
struct ParseOutcome {
  XERCES_CPP_NAMESPACE::DOMDocument* document = nullptr;
  int errors = 0;
  std::u16string exception;
};

struct XmlLayerEntries {
  int version = 0;  // kEntriesVersion of the module
  // The library's own initialisation and termination (it counts them).
  void (*initialize)() = nullptr;
  void (*terminate)() = nullptr;
  // A copy of a NUL-terminated string in the library's memory; the string of
  // UTF-8 bytes transcoded (null when they are not UTF-8); their release.
  XMLCh* (*replicate)(const XMLCh* text) = nullptr;
  XMLCh* (*fromUtf8)(const char* bytes, std::size_t length) = nullptr;
  void (*release)(XMLCh* text) = nullptr;
  // The string as UTF-8 (empty for null or what does not transcode).
  std::string (*toUtf8)(const XMLCh* text) = nullptr;
  // A new empty document of the "Core" implementation, or null.
  XERCES_CPP_NAMESPACE::DOMDocument* (*createDocument)() = nullptr;
  // A local file (never a URL), or length bytes in memory in the named
  // encoding (null: as the document declares it), parsed locked down.
  ParseOutcome (*parseFile)(const XMLCh* path) = nullptr;
  ParseOutcome (*parseBuffer)(const char* bytes, std::size_t length, const XMLCh* encoding) = nullptr;
  // The document written to the file, UTF-8 with a declaration.
  bool (*writeFile)(XERCES_CPP_NAMESPACE::DOMDocument* document, const XMLCh* path, bool pretty) = nullptr;
  // The node's markup, indented, without a declaration.
  bool (*writeToString)(const XERCES_CPP_NAMESPACE::DOMNode* node, std::u16string& out) = nullptr;
  // A new element appended as parent's last child; null when refused.
  XERCES_CPP_NAMESPACE::DOMElement* (*appendElement)(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                      XERCES_CPP_NAMESPACE::DOMNode* parent,
                                                      const XMLCh* name) = nullptr;
  bool (*setAttribute)(XERCES_CPP_NAMESPACE::DOMElement* element, const XMLCh* name, const XMLCh* value) = nullptr;
};

inline constexpr int kEntriesVersion = 1;
// The module's one exported function and its file, found beside the library
// that loads it.
inline constexpr const char* kEntriesSymbol = "zorezaXmlLayerEntries";
inline constexpr const char* kModuleFile = "libzoreza_xml_layer.so";

}  // namespace platform::xml_module
