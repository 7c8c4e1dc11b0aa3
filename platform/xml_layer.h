#pragma once
// The XML layer over Xerces-C, through which the defaults files and the
// mapping rules of the drawing import reach the DOM library. Two flavours
// that differ in the strings they take: wide (UTF-16) for the defaults,
// UTF-8 narrow strings for the import.
//
// The library stays initialised while anything of it is in use: every
// operation takes a library reference for its duration, and every document
// holder and every XWString / XUTF8String keeps one for its lifetime; the
// last reference dropped terminates the library, the next one starts it
// again. Initialisation and termination are serialised by one process-wide
// mutex; documents and nodes are not shared between threads.
//
// Parsing is locked down for files from outside: a document type
// declaration is a fatal error (so no DTD, no entity declaration and no
// external entity is ever read), no schema is loaded, nothing is validated
// or fetched, a path is always a local file (never a URL), and a document
// whose elements nest deeper than kMaxXmlDepth is refused. A failed parse
// gives no document and an error text; nothing throws out of the layer.
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

using XERCES_CPP_NAMESPACE::DOMDocument;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;
using XERCES_CPP_NAMESPACE::DOMNodeList;
using XmlChar = XMLCh;

inline constexpr int kMaxXmlDepth = 256;

// Takes / drops one library reference: only the first really initialises
// the library (locale "en_US"), only the matching last really terminates it.
void xmlInitialize();
void xmlTerminate();
// The references held now (0: the library is down).
int xmlReferenceCount();

// A library string transcoded from a wide string ("UTF-16LE"); an empty
// string gives null. Keeps a library reference while it lives.
class XWString {
 public:
  explicit XWString(const std::u16string& text);
  virtual ~XWString();
  XWString(const XWString&) = delete;
  XWString& operator=(const XWString&) = delete;
  const XmlChar* get() const { return text_; }

 private:
  XmlChar* text_ = nullptr;
};

// A library string transcoded from a UTF-8 text; empty or null gives null.
class XUTF8String {
 public:
  explicit XUTF8String(const char* text);
  explicit XUTF8String(std::string_view text);
  virtual ~XUTF8String();
  XUTF8String(const XUTF8String&) = delete;
  XUTF8String& operator=(const XUTF8String&) = delete;
  const XmlChar* get() const { return text_; }
  // The text again as UTF-8 (empty for null).
  std::string ToString() const;

 private:
  XmlChar* text_ = nullptr;
};

// The holder of one parsed or created document: keeps a library reference,
// and when destroyed releases the document and then drops the reference.
class XDOMDocHolder {
 public:
  explicit XDOMDocHolder(DOMDocument* document);
  virtual ~XDOMDocHolder();
  XDOMDocHolder(const XDOMDocHolder&) = delete;
  XDOMDocHolder& operator=(const XDOMDocHolder&) = delete;
  DOMDocument* get() const { return document_; }
  DOMDocument* operator->() const { return document_; }

 private:
  DOMDocument* document_;
};
// Documents of the wide operations and of the UTF-8 operations.
class XDOMDocWPtr : public XDOMDocHolder {
  using XDOMDocHolder::XDOMDocHolder;
};
class XDOMUTF8DocPtr : public XDOMDocHolder {
  using XDOMDocHolder::XDOMDocHolder;
};
using XmlWDocument = std::shared_ptr<XDOMDocWPtr>;
using XmlUtf8Document = std::shared_ptr<XDOMUTF8DocPtr>;

// ---- wide operations ----

// A new empty document (no root element); empty when the library has no
// "Core" implementation.
XmlWDocument xmlCreateDocument();
// The document of a file, or empty. On a failure the error text (when given)
// becomes "<n> error found when parsing file: <path>" for n counted errors,
// or the kind and message of the library's exception ("SAXException: ..."
// for a fatal syntax error); after a success it is left as it was.
XmlWDocument xmlParseFile(const std::u16string& path, std::u16string* errorText = nullptr);
// XML held in memory: length bytes (0: up to the first NUL byte) in the
// named encoding (empty: as the document declares it). A failure's count text
// is "<n> error found when parsing xml. ".
XmlWDocument xmlParseBuffer(const char* bytes, std::size_t length, const std::u16string& encoding,
                            std::u16string* errorText = nullptr);
// xmlParseBuffer of the string's 16-bit units as "UTF-16LE".
XmlWDocument xmlParseWString(const std::u16string& text, std::u16string* errorText = nullptr);
// Writes the whole document (UTF-8 with an XML declaration; indented with
// pretty set). An existing file is replaced only with overwrite set. True
// when written.
bool xmlWriteFile(const XmlWDocument& document, const std::u16string& path, bool overwrite, bool pretty);
// The node's markup, indented, without an XML declaration; false when there
// is no node or the library gives no string.
bool xmlWriteToString(const DOMNode* node, std::u16string& out);
// A new element of that name appended as parent's last child (the document
// itself for the root); null when document or parent is missing or the
// library refuses it.
DOMElement* xmlAppendElement(const XmlWDocument& document, DOMNode* parent, const std::u16string& name);
bool xmlSetAttribute(DOMElement* element, const std::u16string& name, const std::u16string& value);
// The node itself when it has that name, else its first direct child of
// that name, else null.
DOMNode* xmlFindChildNamed(DOMNode* node, const std::u16string& name);
// The child list when the node has children, else null.
DOMNodeList* xmlChildNodes(const DOMNode* node);
DOMElement* xmlFirstChildElement(const DOMNode* node);
DOMElement* xmlNextSiblingElement(const DOMNode* node);
std::u16string xmlNodeName(const DOMNode* node);  // empty for null
// True and the value when the element has an attribute of that name.
bool xmlGetAttribute(const DOMElement* element, const std::u16string& name, std::u16string& value);
std::u16string xmlTranscodeToWString(const XmlChar* text);  // empty for null

// ---- UTF-8 operations ----

// As xmlParseFile, for a UTF-8 path and a UTF-8 error text.
XmlUtf8Document xmlParseFileUtf8(const char* path, std::string* errorText = nullptr);
// Depth first: the node itself when its name equals name (a null or empty
// name matches a node with an empty name), else the first match among its
// children's subtrees in document order, else null.
DOMNode* xmlFindNodeUtf8(DOMNode* node, const char* name);
bool xmlAttributeUtf8(const DOMElement* element, const char* name, std::string& value);
// The value as a decimal integer (leading digits, as the C library reads
// them); false when missing or out of the 32-bit range (the conversion then
// gives the largest or smallest value); out unchanged on false.
bool xmlAttributeInt(const DOMElement* element, const char* name, std::int32_t& out);
// The value as a floating-point number; false when missing or infinite.
bool xmlAttributeDouble(const DOMElement* element, const char* name, double& out);
// Copies the value into buffer (size at least 1): a value of size bytes or
// more is cut to fewer than size bytes, at a character boundary, and
// terminated. False (buffer unchanged) when missing.
bool xmlAttributeText(const DOMElement* element, const char* name, char* buffer, std::size_t size);

}  // namespace platform
