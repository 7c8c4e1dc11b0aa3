/*
 * Gives the program XML documents by calling a separately loaded module through a table of
 * function entries, while reading and searching work directly on the DOM nodes. An operation that
 * needs the library takes a reference, runs the module's function and wraps a resulting document
 * in a holder, which takes its own reference before the operation's one is dropped. Parse results
 * travel as an outcome with a document, an exception text or an error count, from which the
 * caller's error text is made. If the module cannot be loaded, operations fail with empty results
 * and parses report the reason. One mutex guards the reference count together with starting and
 * stopping the library.
 */
#include "platform/xml_layer.h"

#include <xercesc/util/XMLString.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "pal/shared_module.h"
#include "platform/strings.h"
#include "platform/xml_module/xml_layer_entries.h"

XERCES_CPP_NAMESPACE_USE

namespace platform {

namespace {

using xml_module::ParseOutcome;
using xml_module::XmlLayerEntries;

// The casts between the library's strings and std::u16string below depend on both character types
// having the same size.
static_assert(sizeof(XMLCh) == sizeof(char16_t));

// The pointer is valid only while the string lives and stays unchanged, so it suits arguments of a
// single call.
const XMLCh* xc(const std::u16string& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }
std::u16string wt(const XMLCh* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// ---- the module ----

// The module of the library's calls, loaded at the first operation that needs
// the library and kept for the rest of the process; no entries, and the
// reason, when it cannot be loaded.
struct XmlModule {
  const XmlLayerEntries* entries = nullptr;
  std::u16string failure;  // the exception text of every operation then
};

XmlModule loadXmlModule() {
  // Beside the library that holds this code (or the program it is linked
  // into), else where the build made it.
  XmlModule m;
  std::string error;
  // The address of a function in this code tells the loader which binary to look beside.
  m.entries = static_cast<const XmlLayerEntries*>(pal::loadModuleEntriesBeside(
      reinterpret_cast<const void*>(&xmlInitialize), ZOREZA_XML_MODULE_DIR, xml_module::kModuleFile,
      xml_module::kEntriesSymbol, xml_module::kEntriesVersion, error));
  // Set exactly when entries is null, and worded like a library exception, so error texts have one
  // form whatever the cause.
  if (m.entries == nullptr) m.failure = u"XMLException: the XML library could not be loaded: " + utf8ToWide(error.c_str());
  return m;
}

const XmlModule& xmlModule() {
  // A function-local static is initialised once even with several threads. A failed load is kept
  // too, so it is not tried again in this process.
  static const XmlModule module = loadXmlModule();
  return module;
}

// The entries, loading the module the first time; null when it did not load.
const XmlLayerEntries* entries() { return xmlModule().entries; }

// ---- the XML mutex and the library references ----

struct XmlMutex {
  // Held over every change of references and over the matching initialize or terminate call, so
  // that no thread sees one without the other.
  std::mutex mutex;
  int references = 0;
};

// Created once, before its first use, and never destroyed: documents held in
// static storage may drop their references during the program's exit.
XmlMutex* xmlMutex() {
  static XmlMutex* const mutex = new XmlMutex;
  return mutex;
}

// One reference for the duration of an operation.
struct LibraryReference {
  // Declare it first in an operation: locals are destroyed in reverse order, so strings made after
  // it are released while the library is still up.
  LibraryReference() { xmlInitialize(); }
  ~LibraryReference() { xmlTerminate(); }
  LibraryReference(const LibraryReference&) = delete;
  LibraryReference& operator=(const LibraryReference&) = delete;
};

std::string countText(int errors, const char* what) {
  char count[150];
  // Callers append the path to the result themselves, so a long path is not cut by this buffer.
  std::snprintf(count, sizeof count, "%d error found when parsing %s", errors, what);
  return count;
}

// A parse of the module's, or the reason the module did not load.
template <typename Parse>
ParseOutcome parseWith(Parse parse) {
  // Without the module the parse is not run, and the outcome carries just the load failure as its
  // exception text.
  if (const XmlLayerEntries* e = entries()) return parse(*e);
  ParseOutcome outcome;
  outcome.exception = xmlModule().failure;
  return outcome;
}

template <typename Holder>
std::shared_ptr<Holder> adopt(DOMDocument* document) {
  // A null document becomes an empty pointer, so callers need to test only the pointer; otherwise
  // the holder takes over releasing the document.
  return document ? std::make_shared<Holder>(document) : nullptr;
}

// The caller's error text becomes the outcome's, when it has one.
void setError(std::u16string* out, const ParseOutcome& outcome, const char* what, const std::u16string& suffix) {
  if (!out || outcome.document) return;
  // An exception text wins over the count. Two errors in "a.xml" give "2 error found when parsing
  // file: a.xml".
  if (!outcome.exception.empty()) *out = outcome.exception;
  else if (outcome.errors > 0) *out = utf8ToWide(countText(outcome.errors, what).c_str()) + suffix;
}

std::string toUtf8(const XMLCh* text) {
  const XmlLayerEntries* e = entries();
  return e && text && *text ? e->toUtf8(text) : std::string();
}

const DOMAttr* attributeNode(const DOMElement* element, const char* name) {
  if (!element || !element->hasAttributes()) return nullptr;
  XUTF8String key(name);
  // A null key, as from an empty name, means no lookup. The node found belongs to the element, so
  // it outlives the key.
  return key.get() ? element->getAttributeNode(key.get()) : nullptr;
}

}  // namespace

// ---- library references ----

void xmlInitialize() {
  XmlMutex* mutex = xmlMutex();
  std::lock_guard lock(mutex->mutex);
  // Runs for each reference, not only the first, and under the lock. The mutex is not recursive,
  // so nothing called here may come back into the three reference functions.
  if (const XmlLayerEntries* e = entries()) e->initialize();
  // Counted even when the module did not load, so that each later xmlTerminate still has its
  // partner.
  ++mutex->references;
}

void xmlTerminate() {
  XmlMutex* mutex = xmlMutex();
  std::lock_guard lock(mutex->mutex);
  // A call too many at zero is ignored and does not reach the library.
  if (mutex->references > 0) {
    if (const XmlLayerEntries* e = entries()) e->terminate();
    --mutex->references;
  }
}

int xmlReferenceCount() {
  XmlMutex* mutex = xmlMutex();
  std::lock_guard lock(mutex->mutex);
  return mutex->references;
}

// ---- strings and holders ----

XWString::XWString(const std::u16string& text) {
  // The reference comes first because the copy is made by the library, which must be running by
  // then.
  xmlInitialize();
  if (const XmlLayerEntries* e = entries(); e && !text.empty()) text_ = e->replicate(xc(text));
}

XWString::~XWString() {
  // A non-null text can only have come from the module, so entries() is not null here. It is
  // released before the reference is dropped, while the library is still up.
  if (text_) entries()->release(text_);
  xmlTerminate();
}

// Null is turned into an empty view first, since a string_view must not be built from a null
// pointer.
XUTF8String::XUTF8String(const char* text) : XUTF8String(text ? std::string_view(text) : std::string_view()) {}

XUTF8String::XUTF8String(std::string_view text) {
  xmlInitialize();
  if (const XmlLayerEntries* e = entries(); e && !text.empty()) text_ = e->fromUtf8(text.data(), text.size());
}

XUTF8String::~XUTF8String() {
  if (text_) entries()->release(text_);
  xmlTerminate();
}

std::string XUTF8String::ToString() const { return toUtf8(text_); }

// The operation that produced the document still holds its reference here, so the count cannot
// fall to zero during the handover.
XDOMDocHolder::XDOMDocHolder(DOMDocument* document) : document_(document) { xmlInitialize(); }

XDOMDocHolder::~XDOMDocHolder() {
  // Releasing needs a running library, and the next line may drop the last reference.
  if (document_) document_->release();
  xmlTerminate();
}

// ---- wide operations ----

XmlWDocument xmlCreateDocument() {
  LibraryReference reference;
  const XmlLayerEntries* e = entries();
  return e ? adopt<XDOMDocWPtr>(e->createDocument()) : nullptr;
}

XmlWDocument xmlParseFile(const std::u16string& path, std::u16string* errorText) {
  LibraryReference reference;
  const ParseOutcome outcome = parseWith([&](const XmlLayerEntries& e) { return e.parseFile(xc(path)); });
  setError(errorText, outcome, "file: ", path);
  return adopt<XDOMDocWPtr>(outcome.document);
}

XmlWDocument xmlParseBuffer(const char* bytes, std::size_t length, const std::u16string& encoding,
                            std::u16string* errorText) {
  LibraryReference reference;
  // Null bytes skip this and are parsed as an empty buffer below.
  if (bytes && length == 0) length = std::strlen(bytes);
  const ParseOutcome outcome = parseWith([&](const XmlLayerEntries& e) {
    return e.parseBuffer(bytes ? bytes : "", bytes ? length : 0, encoding.empty() ? nullptr : xc(encoding));
  });
  setError(errorText, outcome, "xml. ", std::u16string());
  return adopt<XDOMDocWPtr>(outcome.document);
}

XmlWDocument xmlParseWString(const std::u16string& text, std::u16string* errorText) {
  if (text.empty()) return xmlParseBuffer("", 0, u"UTF-16LE", errorText);
  // The length is counted in bytes: "<a/>" has 4 units and passes 8. It must be explicit, because
  // plain Latin letters have a zero byte in UTF-16 and a search for NUL would stop after the first
  // one.
  return xmlParseBuffer(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), u"UTF-16LE",
                        errorText);
}

bool xmlWriteFile(const XmlWDocument& document, const std::u16string& path, bool overwrite, bool pretty) {
  if (!document || !document->get()) return false;
  LibraryReference reference;
  // The stream is a temporary that closes at the end of this condition, so the file is not held
  // open when writing starts.
  if (std::ifstream(wstringToUtf8(path)).is_open() && !overwrite) return false;
  const XmlLayerEntries* e = entries();
  return e && e->writeFile(document->get(), xc(path), pretty);
}

bool xmlWriteToString(const DOMNode* node, std::u16string& out) {
  if (!node) return false;
  LibraryReference reference;
  const XmlLayerEntries* e = entries();
  return e && e->writeToString(node, out);
}

DOMElement* xmlAppendElement(const XmlWDocument& document, DOMNode* parent, const std::u16string& name) {
  if (!document || !document->get() || !parent) return nullptr;
  LibraryReference reference;
  const XmlLayerEntries* e = entries();
  if (!e) return nullptr;
  XWString tag(name);
  // The document owns the new element, so the pointer is good only while the document's holder
  // lives.
  return e->appendElement(document->get(), parent, tag.get());
}

bool xmlSetAttribute(DOMElement* element, const std::u16string& name, const std::u16string& value) {
  if (!element) return false;
  LibraryReference reference;
  const XmlLayerEntries* e = entries();
  return e && e->setAttribute(element, xc(name), xc(value));
}

DOMNode* xmlFindChildNamed(DOMNode* node, const std::u16string& name) {
  if (!node) return nullptr;
  // Takes no library reference of its own and relies on the one kept by the holder of the node's
  // document. The search below covers direct children, not deeper levels.
  if (XMLString::equals(node->getNodeName(), xc(name))) return node;
  for (DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
    if (XMLString::equals(child->getNodeName(), xc(name))) return child;
  return nullptr;
}

DOMNodeList* xmlChildNodes(const DOMNode* node) {
  return node && node->hasChildNodes() ? node->getChildNodes() : nullptr;
}

DOMElement* xmlFirstChildElement(const DOMNode* node) {
  // Steps over text, comments and other nodes, such as the white space between tags. Together with
  // xmlNextSiblingElement this gives a loop over the child elements, which ends at null.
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
  // A missing attribute leaves value as it was, while one that is present but empty gives true and
  // an empty value.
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
  // The name is null for two different reasons, so the module is checked before the path is
  // blamed; a bad path is reported as one error.
  if (name.get()) outcome = parseWith([&](const XmlLayerEntries& e) { return e.parseFile(name.get()); });
  else if (entries() == nullptr) outcome.exception = xmlModule().failure;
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
  const XMLCh* wanted = key.get() ? key.get() : reinterpret_cast<const XMLCh*>(u"");
  // Depth first in document order, without recursion.
  DOMNode* at = node;
  // For a root a with children b and d, and c inside b, the order is a, b, c, d: down to the first
  // child, else up to the nearest ancestor with a next sibling.
  while (at) {
    if (XMLString::equals(at->getNodeName(), wanted)) return at;
    if (DOMNode* child = at->getFirstChild()) {
      at = child;
      continue;
    }
    while (at != node && !at->getNextSibling()) at = at->getParentNode();
    // Back at the start means its subtree is finished. Stopping before the step to a sibling keeps
    // the search inside the given node.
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
  // Reading stops at the first character that does not fit: "42px" gives 42, and text without
  // leading digits gives 0 and still counts as a success.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  // The two limits stand for overflow: 3000000000 is clamped to 2147483647 and refused. The limits
  // themselves are refused as well, so 2147483646 is the largest value accepted.
  if (value == INT32_MAX || value == INT32_MIN) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool xmlAttributeDouble(const DOMElement* element, const char* name, double& out) {
  std::string text;
  if (!xmlAttributeUtf8(element, name, text)) return false;
  const double value = std::strtod(text.c_str(), nullptr);
  // Overflow such as "1e999" arrives here as infinity and leaves out unchanged; text without a
  // number gives 0 and true.
  if (std::isinf(value)) return false;
  out = value;
  return true;
}

bool xmlAttributeText(const DOMElement* element, const char* name, char* buffer, std::size_t size) {
  std::string text;
  // The buffer is checked before the attribute is read, and it is not written to unless a value
  // was found.
  if (!buffer || size == 0 || !xmlAttributeUtf8(element, name, text)) return false;
  truncateUtf8(buffer, text.c_str(), size);
  return true;
}

}  // namespace platform
