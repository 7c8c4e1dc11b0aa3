#include "defaults/xml_layer.h"

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/strings.h"

XERCES_CPP_NAMESPACE_USE

namespace defaults {

namespace {

static_assert(sizeof(XMLCh) == sizeof(char16_t));

const XMLCh* xc(const WText& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }
WText wt(const XMLCh* text) { return text ? WText(reinterpret_cast<const char16_t*>(text)) : WText(); }

struct DocumentRelease {
  void operator()(DOMDocument* document) const {
    if (document) document->release();
  }
};

// Counts errors; a fatal one stops the parse.
class CountingErrorHandler : public DOMErrorHandler {
 public:
  bool handleError(const DOMError& error) override {
    ++errors;
    return error.getSeverity() == DOMError::DOM_SEVERITY_WARNING;
  }
  int errors = 0;
};

DOMImplementation* implementation() {
  xmlInitialize();
  static const XMLCh ls[] = {chLatin_L, chLatin_S, chNull};
  return DOMImplementationRegistry::getDOMImplementation(ls);
}

void lockDown(DOMConfiguration* config, CountingErrorHandler* handler) {
  config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
  config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
  config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  config->setParameter(XMLUni::fgXercesSchema, false);
  config->setParameter(XMLUni::fgXercesLoadSchema, false);
  config->setParameter(XMLUni::fgDOMValidate, false);
  config->setParameter(XMLUni::fgDOMValidateIfSchema, false);
  config->setParameter(XMLUni::fgDOMNamespaces, false);
  config->setParameter(XMLUni::fgDOMErrorHandler, handler);
  config->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);
}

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

XmlDocument parseBuffer(const char* data, std::size_t size, int* errorCount) {
  DOMImplementationLS* ls = implementation();
  if (!ls) return nullptr;
  DOMLSParser* parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  CountingErrorHandler handler;
  DOMDocument* document = nullptr;
  try {
    lockDown(parser->getDomConfig(), &handler);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), size, "defaults", false);
    Wrapper4InputSource input(&source, false);
    document = parser->parse(&input);
    if (document && (handler.errors != 0 || nestsTooDeep(document))) {
      document->release();
      document = nullptr;
    }
  } catch (...) {
    if (document) document->release();
    document = nullptr;
    ++handler.errors;
  }
  parser->release();
  if (errorCount) *errorCount = handler.errors ? handler.errors : (document ? 0 : 1);
  return XmlDocument(document, DocumentRelease());
}

DOMLSSerializer* prettySerializer(DOMImplementationLS* ls, bool declaration) {
  DOMLSSerializer* serializer = ls->createLSSerializer();
  DOMConfiguration* config = serializer->getDomConfig();
  if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  config->setParameter(XMLUni::fgDOMXMLDeclaration, declaration);
  return serializer;
}

}  // namespace

void xmlInitialize() {
  static const bool started = [] {
    XMLPlatformUtils::Initialize();
    return true;
  }();
  (void)started;
}

XmlDocument xmlParseBytes(const std::string& bytes) { return parseBuffer(bytes.data(), bytes.size(), nullptr); }

XmlDocument xmlParseFile(const std::string& nativePath, WText* errorText) {
  std::ifstream in(nativePath, std::ios::binary);
  int errors = 1;
  XmlDocument document;
  if (in) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    document = parseBuffer(bytes.data(), bytes.size(), &errors);
  }
  if (!document && errorText) {
    *errorText = platform::utf8StringToWide(std::to_string(errors) + " error found when parsing file: " + nativePath);
  }
  return document;
}

XmlDocument xmlParseWString(const WText& text) {
  return xmlParseBytes(platform::wstringToUtf8(text));
}

XmlDocument xmlCreateDocument() {
  DOMImplementation* impl = implementation();
  if (!impl) return nullptr;
  try {
    return XmlDocument(impl->createDocument(), DocumentRelease());
  } catch (...) {
    return nullptr;
  }
}

bool xmlWriteFile(const XmlDocument& document, const std::string& nativePath, bool replace) {
  if (!document) return false;
  std::error_code ec;
  if (!replace && std::filesystem::exists(nativePath, ec)) return false;
  DOMImplementationLS* ls = implementation();
  DOMLSSerializer* serializer = prettySerializer(ls, true);
  DOMLSOutput* output = ls->createLSOutput();
  bool written = false;
  try {
    MemBufFormatTarget target;
    static const XMLCh utf8[] = {chLatin_U, chLatin_T, chLatin_F, chDash, chDigit_8, chNull};
    output->setEncoding(utf8);
    output->setByteStream(&target);
    written = serializer->write(document.get(), output);
    if (written) {
      std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(target.getRawBuffer()),
                static_cast<std::streamsize>(target.getLen()));
      out.close();
      written = static_cast<bool>(out);
    }
  } catch (...) {
    written = false;
  }
  output->release();
  serializer->release();
  return written;
}

DOMElement* xmlAppendElement(const XmlDocument& document, DOMNode* parent, const WText& name) {
  if (!document || !parent) return nullptr;
  try {
    DOMElement* element = document->createElement(xc(name));
    parent->appendChild(element);
    return element;
  } catch (...) {
    return nullptr;
  }
}

bool xmlSetAttribute(DOMElement* element, const WText& name, const WText& value) {
  if (!element) return false;
  try {
    element->setAttribute(xc(name), xc(value));
    return true;
  } catch (...) {
    return false;
  }
}

bool xmlGetAttribute(const DOMElement* element, const WText& name, WText& value) {
  if (!element) return false;
  const DOMAttr* attribute = element->getAttributeNode(xc(name));
  if (!attribute) return false;
  value = wt(attribute->getValue());
  return true;
}

WText xmlNodeName(const DOMNode* node) { return node ? wt(node->getNodeName()) : WText(); }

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

bool xmlSerializeNode(const DOMNode* node, WText& out) {
  if (!node) return false;
  DOMImplementationLS* ls = implementation();
  DOMLSSerializer* serializer = prettySerializer(ls, false);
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

}  // namespace defaults
