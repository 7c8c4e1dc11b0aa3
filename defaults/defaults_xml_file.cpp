/*
 * Loads, searches, builds and saves defaults XML documents, and keeps loaded ones in a
 * process-wide list looked up by name without regard to case. A save file builds a new document,
 * writes it out, then can hand it over as a readable file object for the cache.
 */
#include "defaults/defaults_xml_file.h"

#include "platform/strings.h"

namespace defaults {

namespace {

std::vector<std::shared_ptr<CDefaultsXMLFile>>& defaultsXMLFiles() {
  static std::vector<std::shared_ptr<CDefaultsXMLFile>> files;
  return files;
}

}  // namespace

DOMElement* CDefaultsXMLFile::GetRootElement() const {
  return document_ ? xmlFirstChildElement(document_->get()) : nullptr;
}

bool CDefaultsXMLFile::Parse(const std::string& nativePath) {
  // Parsing into a local first means a failed parse leaves the current document in place.
  XmlDocument parsed = platform::xmlParseFile(platform::utf8StringToWide(nativePath));
  if (!parsed) return false;
  document_ = std::move(parsed);
  return true;
}

DOMElement* CDefaultsXMLFile::FindElement(const WText& rootName, const WText& nodePath) const {
  DOMElement* element = GetRootElement();
  if (!element || xmlNodeName(element) != rootName) return nullptr;
  if (nodePath.empty()) return element;
  std::size_t from = 0;
  // Each path part is matched against the Name attribute of child elements, not their tags. For
  // A\B, the first pass has cut 1 and part A, the second starts at 2 and takes B. The first match
  // at each level is final, with no backtracking.
  while (element) {
    std::size_t cut = nodePath.find(u'\\', from);
    WText part = nodePath.substr(from, cut == WText::npos ? WText::npos : cut - from);
    DOMElement* child = xmlFirstChildElement(element);
    WText name;
    while (child && !(xmlGetAttribute(child, u"Name", name) && name == part)) child = xmlNextSiblingElement(child);
    element = child;
    if (cut == WText::npos) break;
    from = cut + 1;
  }
  return element;
}

bool CDefaultsXMLSaveFile::Create(const WText& name) {
  name_ = name;
  document_ = xmlCreateDocument();
  return document_ != nullptr;
}

bool CDefaultsXMLSaveFile::Save(const std::string& nativePath) {
  if (!document_) return false;
  return platform::xmlWriteFile(document_, platform::utf8StringToWide(nativePath), true, true);
}

std::shared_ptr<CDefaultsXMLFile> CDefaultsXMLSaveFile::TakeDocument() {
  // Moves the document out, so Save must come before this.
  return std::make_shared<CDefaultsXMLFile>(name_, std::move(document_));
}

std::shared_ptr<CDefaultsXMLFile> findCachedXMLFile(const WText& name) {
  for (const auto& file : defaultsXMLFiles())
    if (samePathNoCase(file->GetName(), name)) return file;
  return nullptr;
}

void cacheXMLFile(std::shared_ptr<CDefaultsXMLFile> file) {
  if (!file) return;
  // Dropping first lets a newer file replace the one cached under the same non-empty name.
  dropCachedXMLFile(file->GetName());
  defaultsXMLFiles().push_back(std::move(file));
}

void dropCachedXMLFile(const WText& name) {
  if (name.empty()) return;
  // Callers still holding a shared_ptr keep their file alive after it leaves the list.
  std::erase_if(defaultsXMLFiles(), [&](const auto& file) { return samePathNoCase(file->GetName(), name); });
}

}  // namespace defaults
