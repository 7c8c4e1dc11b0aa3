#pragma once
// The XML layer over Xerces-C: parsing files and texts into shared DOM
// documents, creating and writing documents, and the few element helpers the
// defaults files use.
//
// Parsing is locked down for files from outside: a document type declaration
// is refused (so no DTD, no entity declarations and no external entities are
// ever read), no schema is loaded and nothing is validated or fetched.
// A document whose elements nest deeper than kMaxXmlDepth is refused as well.
// Documents are owned by shared pointers that release them.
#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>

namespace defaults {

using WText = std::u16string;
using XmlDocument = std::shared_ptr<XERCES_CPP_NAMESPACE::DOMDocument>;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

inline constexpr int kMaxXmlDepth = 256;

// Starts the XML library once for the process.
void xmlInitialize();

// The document of a file (native path), or none when it is missing or not
// well-formed; the error text then names the count and the file.
XmlDocument xmlParseFile(const std::string& nativePath, WText* errorText = nullptr);
XmlDocument xmlParseBytes(const std::string& bytes);
XmlDocument xmlParseWString(const WText& text);
// A new empty document without a root element.
XmlDocument xmlCreateDocument();
// UTF-8 with an XML declaration, pretty-printed; an existing file is replaced
// only with replace set. True when written.
bool xmlWriteFile(const XmlDocument& document, const std::string& nativePath, bool replace);
// A new element appended as parent's last child (the document for the root).
DOMElement* xmlAppendElement(const XmlDocument& document, DOMNode* parent, const WText& name);
bool xmlSetAttribute(DOMElement* element, const WText& name, const WText& value);
bool xmlGetAttribute(const DOMElement* element, const WText& name, WText& value);
WText xmlNodeName(const DOMNode* node);
DOMElement* xmlFirstChildElement(const DOMNode* node);
DOMElement* xmlNextSiblingElement(const DOMNode* node);
// The node's markup, pretty-printed, without an XML declaration.
bool xmlSerializeNode(const DOMNode* node, WText& out);

}  // namespace defaults
