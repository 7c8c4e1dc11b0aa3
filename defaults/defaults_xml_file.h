#pragma once
// The XML form of the defaults as files: a parsed document with the path it
// stands for (CDefaultsXMLFile), a document being built for a save
// (CDefaultsXMLSaveFile), and the process-wide cache of parsed documents
// (CDefaultsFileCache), searched by path without regard to case, living for
// the run and only ever replaced.
#include <memory>
#include <string>
#include <vector>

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

class CDefaultsXMLFile {
 public:
  CDefaultsXMLFile(WText path, XmlDocument document) : path_(std::move(path)), document_(std::move(document)) {}
  const WText& path() const { return path_; }
  DOMElement* rootElement() const;
  // Replaces the document by the parse of a file (native path).
  bool parse(const std::string& nativePath);
  // The element of a "\"-separated node path below a root of the given name:
  // each part selects the first child element whose "Name" equals it exactly.
  // An empty path gives the root element; a missing part gives null.
  DOMElement* findElement(const WText& rootName, const WText& nodePath) const;
  const XmlDocument& document() const { return document_; }

 private:
  WText path_;
  XmlDocument document_;
};

class CDefaultsXMLSaveFile {
 public:
  bool create(const WText& targetPath);
  bool writeTo(const std::string& nativePath);
  std::shared_ptr<CDefaultsXMLFile> takeDocument();
  const XmlDocument& document() const { return document_; }
  const WText& targetPath() const { return target_; }

 private:
  WText target_;
  XmlDocument document_;
};

class CDefaultsFileCache {
 public:
  static void add(std::shared_ptr<CDefaultsXMLFile> file);
  static std::shared_ptr<CDefaultsXMLFile> find(const WText& path);
  static void remove(const WText& path);
};

}  // namespace defaults
