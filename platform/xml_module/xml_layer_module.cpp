// The XML layer's module: the calls into Xerces-C that platform/xml_layer.cpp
// makes through XmlLayerEntries once the module is loaded.
#include <xercesc/dom/DOM.hpp>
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

#include "platform/xml_layer.h"
#include "platform/xml_module/xml_layer_entries.h"

XERCES_CPP_NAMESPACE_USE

namespace platform::xml_module {

namespace {

// Null gives an empty string, otherwise the text is copied up to its first NUL. The cast relies on
// XMLCh being a 16-bit code unit like char16_t.
std::u16string wt(const XMLCh* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

DOMImplementation* implementationNamed(const char16_t* name) {
  return DOMImplementationRegistry::getDOMImplementation(reinterpret_cast<const XMLCh*>(name));
}

// ---- parsing ----

// A parser that refuses a document type declaration outright: the scanner
// then reads no internal subset, declares no entity and fetches nothing.
class LockedDownParser : public XercesDOMParser {
 public:
  // The null argument passes no validator of the caller's. The library's memory manager exists
  // only once initialize has run, so that entry must come before any parse.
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
  // Counts levels below the document's own children, text nodes included. For a root holding one
  // empty child, depth goes 0, then 1 at the child; climbing back gives 0 at the root and -1 at
  // the document, where the walk ends with false.
  int depth = 0;
  const DOMNode* node = document->getFirstChild();
  while (node) {
    if (const DOMNode* child = node->getFirstChild()) {
      if (++depth > kMaxXmlDepth) return true;
      node = child;
      continue;
    }
    // A node without a next sibling ends its level, so climb until an ancestor has one. Reaching
    // the document means the whole tree has been seen.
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

ParseOutcome parseSource(const InputSource& source) {
  ParseOutcome outcome;
  LockedDownParser parser;
  HandlerBase handler;
  // HandlerBase ignores ordinary errors and throws on fatal ones. The first kind therefore shows
  // up in the parser's error count, the second as the SAXException caught below.
  parser.setErrorHandler(&handler);
  try {
    parser.parse(source);
    outcome.errors = static_cast<int>(parser.getErrorCount());
    // Adopting takes the tree from the parser, which would otherwise destroy it on leaving this
    // function.
    if (outcome.errors == 0) outcome.document = parser.adoptDocument();
    if (outcome.document && nestsTooDeep(outcome.document)) {
      outcome.document->release();
      outcome.document = nullptr;
    }
    // Without a document there must be some sign of failure: a tree released for its depth, or
    // none delivered at all, counts as one error.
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
    // Nothing is known about this exception, so the prefix stands alone; being non-empty, it still
    // marks the parse as failed.
    outcome.exception = u"XMLException: ";
  }
  return outcome;
}

// The outcome of parsing a local file; a path the library cannot take is an
// exception of its own.
ParseOutcome parseFile(const XMLCh* path) {
  try {
    // parseSource turns what the parse throws into an outcome itself, so the handlers here chiefly
    // serve this constructor.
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

ParseOutcome parseBuffer(const char* bytes, std::size_t length, const XMLCh* encoding) {
  ParseOutcome outcome;
  try {
    // The final false leaves the bytes with the caller. They need to live only for this call,
    // since the parse is finished before it returns.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), length, "MutiByteBufId", false);
    if (encoding) source.setEncoding(encoding);
    outcome = parseSource(source);
  } catch (...) {
    outcome.exception = u"OutOfMemoryException: OutOfMemory";
  }
  return outcome;
}

// The serializer belongs to the caller, who must release it. The XML declaration is on by default
// in the library, so it is only ever switched off here.
DOMLSSerializer* makeSerializer(DOMImplementation* impl, bool pretty, bool declaration) {
  DOMLSSerializer* serializer = impl->createLSSerializer();
  DOMConfiguration* config = serializer->getDomConfig();
  if (pretty && config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  if (!declaration) config->setParameter(XMLUni::fgDOMXMLDeclaration, false);
  return serializer;
}

bool writeFile(DOMDocument* document, const XMLCh* path, bool pretty) {
  DOMImplementation* impl = implementationNamed(u"LS");
  if (!impl) return false;
  DOMLSSerializer* serializer = makeSerializer(impl, pretty, true);
  DOMLSOutput* output = impl->createLSOutput();
  LocalFileFormatTarget* target = nullptr;
  bool written = false;
  try {
    // Opening the file can throw; target then stays null, and the cleanup below still runs.
    target = new LocalFileFormatTarget(path);
    output->setEncoding(reinterpret_cast<const XMLCh*>(u"UTF-8"));
    output->setByteStream(target);
    written = serializer->write(document, output);
  } catch (...) {
    written = false;
  }
  // The output only points to the target and does not own it, so it is released first and the
  // target deleted separately.
  output->release();
  try {
    delete target;  // flushes and closes the file
  } catch (...) {
    written = false;
  }
  serializer->release();
  return written;
}

bool writeToString(const DOMNode* node, std::u16string& out) {
  DOMImplementation* impl = implementationNamed(u"Core");
  if (!impl) return false;
  DOMLSSerializer* serializer = makeSerializer(impl, true, false);
  bool done = false;
  try {
    XMLCh* text = serializer->writeToString(node);
    if (text) {
      // The text is in the library's memory, so it is copied before its release. On failure out
      // keeps its earlier value.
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

DOMDocument* createDocument() {
  DOMImplementation* impl = implementationNamed(u"Core");
  if (!impl) return nullptr;
  try {
    return impl->createDocument();
  } catch (...) {
    return nullptr;
  }
}

DOMElement* appendElement(DOMDocument* document, DOMNode* parent, const XMLCh* name) {
  try {
    // An invalid name throws here, and a parent that may not take the element throws at
    // appendChild. In the second case the element stays unattached in the document's memory and
    // goes when the document is released.
    DOMElement* element = document->createElement(name);
    parent->appendChild(element);
    return element;
  } catch (...) {
    return nullptr;
  }
}

bool setAttribute(DOMElement* element, const XMLCh* name, const XMLCh* value) {
  try {
    // An attribute of the same name has its value replaced.
    element->setAttribute(name, value);
    return true;
  } catch (...) {
    return false;
  }
}

// ---- strings ----

XMLCh* replicate(const XMLCh* text) { return XMLString::replicate(text); }

XMLCh* fromUtf8(const char* bytes, std::size_t length) {
  try {
    TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(bytes), length, "UTF-8");
    // adopt hands the buffer over to the caller, who frees it through the release entry.
    return wide.adopt();
  } catch (...) {
    return nullptr;  // not UTF-8: matches nothing
  }
}

// Only this function's copy of the pointer is nulled; the caller must drop its own.
void release(XMLCh* text) { XMLString::release(&text); }

std::string toUtf8(const XMLCh* text) {
  if (!text || !*text) return std::string();
  try {
    TranscodeToStr bytes(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  } catch (...) {
    return std::string();
  }
}

void initialize() { XMLPlatformUtils::Initialize("en_US"); }
void terminate() { XMLPlatformUtils::Terminate(); }

// The table holds nothing but addresses and a number, so building it while the module loads needs
// no initialised library. An entry left out here would stay null.
const XmlLayerEntries kEntries = [] {
  XmlLayerEntries e;
  e.version = kEntriesVersion;
  e.initialize = &initialize;
  e.terminate = &terminate;
  e.replicate = &replicate;
  e.fromUtf8 = &fromUtf8;
  e.release = &release;
  e.toUtf8 = &toUtf8;
  e.createDocument = &createDocument;
  e.parseFile = &parseFile;
  e.parseBuffer = &parseBuffer;
  e.writeFile = &writeFile;
  e.writeToString = &writeToString;
  e.appendElement = &appendElement;
  e.setAttribute = &setAttribute;
  return e;
}();

}  // namespace

}  // namespace platform::xml_module

// C linkage keeps the name unmangled, so that a lookup by kEntriesSymbol finds it. The table is
// static: the caller never frees it and may use it only while the module stays loaded.
extern "C" __attribute__((visibility("default"))) const platform::xml_module::XmlLayerEntries* zorezaXmlLayerEntries() {
  return &platform::xml_module::kEntries;
}
