#include "defaults/defaults_xml_file.h"

#include "defaults/adf_file.h"
#include "platform/strings.h"

namespace defaults {

namespace {

std::vector<std::shared_ptr<CDefaultsXMLFile>>& xmlCache() {
  static std::vector<std::shared_ptr<CDefaultsXMLFile>> cache;
  return cache;
}

}  // namespace

DOMElement* CDefaultsXMLFile::rootElement() const {
  return document_ ? document_->get()->getDocumentElement() : nullptr;
}

bool CDefaultsXMLFile::parse(const std::string& nativePath) {
  document_ = platform::xmlParseFile(platform::utf8StringToWide(nativePath));
  return document_ != nullptr;
}

DOMElement* CDefaultsXMLFile::findElement(const WText& rootName, const WText& nodePath) const {
  DOMElement* element = rootElement();
  if (!element || xmlNodeName(element) != rootName) return nullptr;
  if (nodePath.empty()) return element;
  std::size_t from = 0;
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

bool CDefaultsXMLSaveFile::create(const WText& targetPath) {
  target_ = targetPath;
  document_ = xmlCreateDocument();
  return document_ != nullptr;
}

bool CDefaultsXMLSaveFile::writeTo(const std::string& nativePath) {
  return platform::xmlWriteFile(document_, platform::utf8StringToWide(nativePath), true, true);
}

std::shared_ptr<CDefaultsXMLFile> CDefaultsXMLSaveFile::takeDocument() {
  return std::make_shared<CDefaultsXMLFile>(target_, std::move(document_));
}

void CDefaultsFileCache::add(std::shared_ptr<CDefaultsXMLFile> file) {
  if (!file) return;
  remove(file->path());
  xmlCache().push_back(std::move(file));
}

std::shared_ptr<CDefaultsXMLFile> CDefaultsFileCache::find(const WText& path) {
  for (const auto& file : xmlCache())
    if (samePathNoCase(file->path(), path)) return file;
  return nullptr;
}

void CDefaultsFileCache::remove(const WText& path) {
  auto& cache = xmlCache();
  std::erase_if(cache, [&](const auto& file) { return samePathNoCase(file->path(), path); });
}

}  // namespace defaults
