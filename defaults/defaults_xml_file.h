#pragma once
// The XML form of the defaults as files: a parsed document held under a name
// (CDefaultsXMLFile), a document being built for a save (CDefaultsXMLSaveFile),
// and the process-wide registry of parsed documents, searched by name without
// regard to case and changed only by replacing or dropping a name, so that a
// package is parsed once. Documents with a document type declaration are
// refused by the XML layer (no DTD, entity or external file is ever read).
#include <memory>
#include <string>
#include <vector>

#include "defaults/adf_file.h"
#include "defaults/defaults_strings.h"
#include "platform/xml_layer.h"

namespace defaults {

// The defaults read and write their files through the wide side of the XML layer.
using XmlDocument = platform::XmlWDocument;
using platform::DOMElement;
using platform::DOMNode;
using platform::xmlAppendElement;
using platform::xmlCreateDocument;
using platform::xmlFirstChildElement;
using platform::xmlGetAttribute;
using platform::xmlNextSiblingElement;
using platform::xmlNodeName;
using platform::xmlParseBuffer;
using platform::xmlParseWString;
using platform::xmlSetAttribute;
using platform::xmlWriteToString;

class CDefaultsXMLFile : public CDefaultsFileBase {
 public:
  CDefaultsXMLFile(WText name, XmlDocument document) : name_(std::move(name)), document_(std::move(document)) {}
  WText GetName() const override { return name_; }
  virtual void SetName(const WText& name) { name_ = name; }
  // Replaces the document by the parse of a file (native path); a file that
  // does not parse leaves the document held and answers false.
  bool Parse(const std::string& nativePath);
  // The document's first child element, or null.
  DOMElement* GetRootElement() const;
  // The element of a "\"-separated node path below a root of the given name
  // (case counts): each part selects the first child element whose "Name"
  // equals it exactly. An empty path gives the root element; a missing part
  // gives null.
  DOMElement* FindElement(const WText& rootName, const WText& nodePath) const;
  const XmlDocument& document() const { return document_; }

 private:
  WText name_;
  XmlDocument document_;
};

class CDefaultsXMLSaveFile : public CDefaultsFileBase {
 public:
  // Sets the name (the file being written) and makes an empty document.
  bool Create(const WText& name);
  WText GetName() const override { return name_; }
  const XmlDocument& GetDocument() const { return document_; }
  // Writes the document pretty-printed to a native path, replacing a file
  // there; false without a document.
  bool Save(const std::string& nativePath);
  // Hands the document over as a parsed file of the same name; the save file
  // keeps none.
  std::shared_ptr<CDefaultsXMLFile> TakeDocument();

 private:
  WText name_;
  XmlDocument document_;
};

// The registry of parsed files.
std::shared_ptr<CDefaultsXMLFile> findCachedXMLFile(const WText& name);
// Replaces every file of the same name by file (nothing for null).
void cacheXMLFile(std::shared_ptr<CDefaultsXMLFile> file);
// Drops every file of that name (nothing for an empty name).
void dropCachedXMLFile(const WText& name);

}  // namespace defaults
