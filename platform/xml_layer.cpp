#include "platform/xml_layer.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/strings.h"

XERCES_CPP_NAMESPACE_USE

namespace platform {

namespace {

static_assert(sizeof(XMLCh) == sizeof(char16_t));

const XMLCh* xc(const std::u16string& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }
std::u16string wt(const XMLCh* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// ---- the XML mutex and the library references ----

struct XmlMutex {
  std::mutex mutex;
  int references = 0;
};

// Created once, before its first use, and never destroyed: documents held in
// static storage may drop their references during the program's exit.
bool createXmlMutex(XmlMutex*& out) {
  static XmlMutex* const mutex = new XmlMutex;
  out = mutex;
  return out == nullptr;
}
bool lockXmlMutex(XmlMutex* mutex) {
  mutex->mutex.lock();
  return false;
}
bool unlockXmlMutex(XmlMutex* mutex) {
  mutex->mutex.unlock();
  return false;
}

XmlMutex* xmlMutex() {
  XmlMutex* mutex = nullptr;
  createXmlMutex(mutex);
  return mutex;
}

// One reference for the duration of an operation.
struct LibraryReference {
  LibraryReference() { xmlInitialize(); }
  ~LibraryReference() { xmlTerminate(); }
  LibraryReference(const LibraryReference&) = delete;
  LibraryReference& operator=(const LibraryReference&) = delete;
};

DOMImplementation* implementationNamed(const char16_t* name) {
  return DOMImplementationRegistry::getDOMImplementation(reinterpret_cast<const XMLCh*>(name));
}

// ---- parsing ----

// A parser that refuses a document type declaration outright: the scanner
// then reads no internal subset, declares no entity and fetches nothing.
class LockedDownParser : public XercesDOMParser {
 public:
  LockedDownParser() : XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager) {
    setDoNamespaces(false);
    setDoSchema(false);
    setLoadSchema(false);
    setValidationScheme(Val_Never);
    setLoadExternalDTD(false);
    setSkipDTDValidation(true);
    setDisableDefaultEntityResolution(true);
    setCreateEntityReferenceNodes(false);
    getScanner()->setDisallowDTD(true);
  }
};

// Whether elements nest deeper than the readers and the serialiser (which
// recurse) can take; walked without recursion.
bool nestsTooDeep(const DOMDocument* document) {
  int depth = 0;
  const DOMNode* node = document->getFirstChild();
  while (node) {
    if (const DOMNode* child = node->getFirstChild()) {
      if (++depth > kMaxXmlDepth) return true;
      node = child;
      continue;
    }
    while (node && !node->getNextSibling()) {
      node = node->getParentNode();
      --depth;
      if (node == document) return false;
    }
    if (node) node = node->getNextSibling();
  }
  return false;
}

std::u16string exceptionText(const char16_t* kind, const XMLCh* message) { return kind + wt(message); }

std::string countText(int errors, const char* what) {
  char count[150];
  std::snprintf(count, sizeof count, "%d error found when parsing %s", errors, what);
  return count;
}

// What a parse gave: the document (the caller's to release), or the number of
// errors counted, or the text of the library's exception.
struct ParseOutcome {
  DOMDocument* document = nullptr;
  int errors = 0;
  std::u16string exception;
};

ParseOutcome parseSource(const InputSource& source) {
  ParseOutcome outcome;
  LockedDownParser parser;
  HandlerBase handler;
  parser.setErrorHandler(&handler);
  try {
    parser.parse(source);
    outcome.errors = static_cast<int>(parser.getErrorCount());
    if (outcome.errors == 0) outcome.document = parser.adoptDocument();
    if (outcome.document && nestsTooDeep(outcome.document)) {
      outcome.document->release();
      outcome.document = nullptr;
    }
    if (!outcome.document && outcome.errors == 0) outcome.errors = 1;
  } catch (const OutOfMemoryException&) {
    outcome.exception = u"OutOfMemoryException: OutOfMemory";
  } catch (const XMLException& e) {
    outcome.exception = exceptionText(u"XMLException: ", e.getMessage());
  } catch (const SAXException& e) {
    outcome.exception = exceptionText(u"SAXException: ", e.getMessage());
  } catch (const DOMException& e) {
    outcome.exception = exceptionText(u"DOMException: ", e.getMessage());
  } catch (...) {
    outcome.exception = u"XMLException: ";
  }
  return outcome;
}

// The outcome of parsing a local file; a path the library cannot take is an
// exception of its own.
ParseOutcome parseLocalFile(const XMLCh* path) {
  try {
    LocalFileInputSource source(path);
    return parseSource(source);
  } catch (const XMLException& e) {
    ParseOutcome outcome;
    outcome.exception = exceptionText(u"XMLException: ", e.getMessage());
    return outcome;
  } catch (...) {
    ParseOutcome outcome;
    outcome.exception = u"OutOfMemoryException: OutOfMemory";
    return outcome;
  }
}

template <typename Holder>
std::shared_ptr<Holder> adopt(DOMDocument* document) {
  return document ? std::make_shared<Holder>(document) : nullptr;
}

// The caller's error text becomes the outcome's, when it has one.
void setError(std::u16string* out, const ParseOutcome& outcome, const char* what, const std::u16string& suffix) {
  if (!out || outcome.document) return;
  if (!outcome.exception.empty()) *out = outcome.exception;
  else if (outcome.errors > 0) *out = utf8ToWide(countText(outcome.errors, what).c_str()) + suffix;
}

DOMLSSerializer* makeSerializer(DOMImplementation* impl, bool pretty, bool declaration) {
  DOMLSSerializer* serializer = impl->createLSSerializer();
  DOMConfiguration* config = serializer->getDomConfig();
  if (pretty && config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  if (!declaration) config->setParameter(XMLUni::fgDOMXMLDeclaration, false);
  return serializer;
}

const DOMAttr* attributeNode(const DOMElement* element, const char* name) {
  if (!element || !element->hasAttributes()) return nullptr;
  XUTF8String key(name);
  return key.get() ? element->getAttributeNode(key.get()) : nullptr;
}

std::string toUtf8(const XMLCh* text) {
  if (!text || !*text) return std::string();
  try {
    TranscodeToStr bytes(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  } catch (...) {
    return std::string();
  }
}

}  // namespace

// ---- library references ----

void xmlInitialize() {
  XmlMutex* mutex = xmlMutex();
  lockXmlMutex(mutex);
  XMLPlatformUtils::Initialize("en_US");
  ++mutex->references;
  unlockXmlMutex(mutex);
}

void xmlTerminate() {
  XmlMutex* mutex = xmlMutex();
  lockXmlMutex(mutex);
  if (mutex->references > 0) {
    XMLPlatformUtils::Terminate();
    --mutex->references;
  }
  unlockXmlMutex(mutex);
}

int xmlReferenceCount() {
  XmlMutex* mutex = xmlMutex();
  lockXmlMutex(mutex);
  const int count = mutex->references;
  unlockXmlMutex(mutex);
  return count;
}

// ---- strings and holders ----

XWString::XWString(const std::u16string& text) {
  xmlInitialize();
  if (!text.empty()) text_ = XMLString::replicate(xc(text));
}

XWString::~XWString() {
  if (text_) XMLString::release(&text_);
  xmlTerminate();
}

XUTF8String::XUTF8String(const char* text) : XUTF8String(text ? std::string_view(text) : std::string_view()) {}

XUTF8String::XUTF8String(std::string_view text) {
  xmlInitialize();
  if (text.empty()) return;
  try {
    TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    text_ = wide.adopt();
  } catch (...) {
    text_ = nullptr;  // not UTF-8: matches nothing
  }
}

XUTF8String::~XUTF8String() {
  if (text_) XMLString::release(&text_);
  xmlTerminate();
}

std::string XUTF8String::ToString() const { return toUtf8(text_); }

XDOMDocHolder::XDOMDocHolder(DOMDocument* document) : document_(document) { xmlInitialize(); }

XDOMDocHolder::~XDOMDocHolder() {
  if (document_) document_->release();
  xmlTerminate();
}

// ---- wide operations ----

XmlWDocument xmlCreateDocument() {
  LibraryReference reference;
  DOMImplementation* impl = implementationNamed(u"Core");
  if (!impl) return nullptr;
  try {
    return adopt<XDOMDocWPtr>(impl->createDocument());
  } catch (...) {
    return nullptr;
  }
}

XmlWDocument xmlParseFile(const std::u16string& path, std::u16string* errorText) {
  LibraryReference reference;
  const ParseOutcome outcome = parseLocalFile(xc(path));
  setError(errorText, outcome, "file: ", path);
  return adopt<XDOMDocWPtr>(outcome.document);
}

XmlWDocument xmlParseBuffer(const char* bytes, std::size_t length, const std::u16string& encoding,
                            std::u16string* errorText) {
  LibraryReference reference;
  if (bytes && length == 0) length = std::strlen(bytes);
  ParseOutcome outcome;
  try {
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes ? bytes : ""), bytes ? length : 0,
                             "MutiByteBufId", false);
    if (!encoding.empty()) source.setEncoding(xc(encoding));
    outcome = parseSource(source);
  } catch (...) {
    outcome.exception = u"OutOfMemoryException: OutOfMemory";
  }
  setError(errorText, outcome, "xml. ", std::u16string());
  return adopt<XDOMDocWPtr>(outcome.document);
}

XmlWDocument xmlParseWString(const std::u16string& text, std::u16string* errorText) {
  if (text.empty()) return xmlParseBuffer("", 0, u"UTF-16LE", errorText);
  return xmlParseBuffer(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), u"UTF-16LE",
                        errorText);
}

bool xmlWriteFile(const XmlWDocument& document, const std::u16string& path, bool overwrite, bool pretty) {
  if (!document || !document->get()) return false;
  LibraryReference reference;
  if (std::ifstream(wstringToUtf8(path)).is_open() && !overwrite) return false;
  DOMImplementation* impl = implementationNamed(u"LS");
  if (!impl) return false;
  DOMLSSerializer* serializer = makeSerializer(impl, pretty, true);
  DOMLSOutput* output = impl->createLSOutput();
  LocalFileFormatTarget* target = nullptr;
  bool written = false;
  try {
    target = new LocalFileFormatTarget(xc(path));
    output->setEncoding(reinterpret_cast<const XMLCh*>(u"UTF-8"));
    output->setByteStream(target);
    written = serializer->write(document->get(), output);
  } catch (...) {
    written = false;
  }
  output->release();
  try {
    delete target;  // flushes and closes the file
  } catch (...) {
    written = false;
  }
  serializer->release();
  return written;
}

bool xmlWriteToString(const DOMNode* node, std::u16string& out) {
  if (!node) return false;
  LibraryReference reference;
  DOMImplementation* impl = implementationNamed(u"Core");
  if (!impl) return false;
  DOMLSSerializer* serializer = makeSerializer(impl, true, false);
  bool done = false;
  try {
    XMLCh* text = serializer->writeToString(node);
    if (text) {
      out = wt(text);
      XMLString::release(&text);
      done = true;
    }
  } catch (...) {
    done = false;
  }
  serializer->release();
  return done;
}

DOMElement* xmlAppendElement(const XmlWDocument& document, DOMNode* parent, const std::u16string& name) {
  if (!document || !document->get() || !parent) return nullptr;
  LibraryReference reference;
  try {
    XWString tag(name);
    DOMElement* element = document->get()->createElement(tag.get());
    parent->appendChild(element);
    return element;
  } catch (...) {
    return nullptr;
  }
}

bool xmlSetAttribute(DOMElement* element, const std::u16string& name, const std::u16string& value) {
  if (!element) return false;
  LibraryReference reference;
  try {
    element->setAttribute(xc(name), xc(value));
    return true;
  } catch (...) {
    return false;
  }
}

DOMNode* xmlFindChildNamed(DOMNode* node, const std::u16string& name) {
  if (!node) return nullptr;
  LibraryReference reference;
  if (XMLString::equals(node->getNodeName(), xc(name))) return node;
  for (DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
    if (XMLString::equals(child->getNodeName(), xc(name))) return child;
  return nullptr;
}

DOMNodeList* xmlChildNodes(const DOMNode* node) {
  return node && node->hasChildNodes() ? node->getChildNodes() : nullptr;
}

DOMElement* xmlFirstChildElement(const DOMNode* node) {
  for (DOMNode* child = node ? node->getFirstChild() : nullptr; child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::ELEMENT_NODE) return static_cast<DOMElement*>(child);
  return nullptr;
}

DOMElement* xmlNextSiblingElement(const DOMNode* node) {
  for (DOMNode* next = node ? node->getNextSibling() : nullptr; next; next = next->getNextSibling())
    if (next->getNodeType() == DOMNode::ELEMENT_NODE) return static_cast<DOMElement*>(next);
  return nullptr;
}

std::u16string xmlNodeName(const DOMNode* node) { return node ? wt(node->getNodeName()) : std::u16string(); }

bool xmlGetAttribute(const DOMElement* element, const std::u16string& name, std::u16string& value) {
  if (!element || !element->hasAttributes()) return false;
  const DOMAttr* attribute = element->getAttributeNode(xc(name));
  if (!attribute) return false;
  value = wt(attribute->getValue());
  return true;
}

std::u16string xmlTranscodeToWString(const XmlChar* text) { return wt(text); }

// ---- UTF-8 operations ----

XmlUtf8Document xmlParseFileUtf8(const char* path, std::string* errorText) {
  LibraryReference reference;
  ParseOutcome outcome;
  XUTF8String name(path);
  if (name.get()) outcome = parseLocalFile(name.get());
  else outcome.errors = 1;  // no path, or one that is not UTF-8
  if (errorText && !outcome.document) {
    // The path exactly as the caller passed it.
    if (!outcome.exception.empty()) *errorText = wstringToUtf8(outcome.exception);
    else *errorText = countText(outcome.errors, "file: ") + (path ? path : "");
  }
  return adopt<XDOMUTF8DocPtr>(outcome.document);
}

DOMNode* xmlFindNodeUtf8(DOMNode* node, const char* name) {
  if (!node) return nullptr;
  LibraryReference reference;
  XUTF8String key(name);
  const XMLCh* wanted = key.get() ? key.get() : XMLUni::fgZeroLenString;
  // Depth first in document order, without recursion.
  DOMNode* at = node;
  while (at) {
    if (XMLString::equals(at->getNodeName(), wanted)) return at;
    if (DOMNode* child = at->getFirstChild()) {
      at = child;
      continue;
    }
    while (at != node && !at->getNextSibling()) at = at->getParentNode();
    if (at == node) return nullptr;
    at = at->getNextSibling();
  }
  return nullptr;
}

bool xmlAttributeUtf8(const DOMElement* element, const char* name, std::string& value) {
  LibraryReference reference;
  const DOMAttr* attribute = attributeNode(element, name);
  if (!attribute) return false;
  value = toUtf8(attribute->getValue());
  return true;
}

bool xmlAttributeInt(const DOMElement* element, const char* name, std::int32_t& out) {
  std::string text;
  if (!xmlAttributeUtf8(element, name, text)) return false;
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (value == INT32_MAX || value == INT32_MIN) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool xmlAttributeDouble(const DOMElement* element, const char* name, double& out) {
  std::string text;
  if (!xmlAttributeUtf8(element, name, text)) return false;
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) return false;
  out = value;
  return true;
}

bool xmlAttributeText(const DOMElement* element, const char* name, char* buffer, std::size_t size) {
  std::string text;
  if (!buffer || size == 0 || !xmlAttributeUtf8(element, name, text)) return false;
  truncateUtf8(buffer, text.c_str(), size);
  return true;
}

}  // namespace platform
