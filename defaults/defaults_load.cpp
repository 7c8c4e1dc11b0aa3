// Loading the defaults: which file holds a node (by origin kind), in which
// form it is written (a zip package holding one XML document, or the text
// form), and where the node's own section lies (found by the node's path).
#include <map>

#include "defaults/adf_file.h"
#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/defaults_xml_file.h"
#include "defaults/zip_files.h"
#include "platform/cloud_docs.h"
#include "platform/strings.h"

namespace defaults {

namespace {

std::map<std::int32_t, WText>& labelPathIndex() {
  static std::map<std::int32_t, WText> index;
  return index;
}

// Walks "\"-separated parts with FindChild; null at the first missing part or
// at a part that is not a container (except the last).
CDefault* walkParts(CDefault& from, const WText& path, std::int32_t kind) {
  CDefault* node = &from;
  std::size_t start = 0;
  while (node) {
    std::size_t cut = path.find(u'\\', start);
    WText part = path.substr(start, cut == WText::npos ? WText::npos : cut - start);
    node = node->FindChild(part, kind);
    if (cut == WText::npos) break;
    start = cut + 1;
  }
  return node;
}

// The parsed package of a ".zip" path: from the cache, or extracted and parsed.
std::shared_ptr<CDefaultsXMLFile> packageDocument(const WText& path) {
  if (auto cached = findCachedXMLFile(path)) return cached;
  std::string archive;
  std::unique_ptr<platform::CINetDocContext> repoDoc;
  const std::string utf8 = platform::wstringToUtf8(path);
  if (platform::StartsWithRepoScheme(utf8)) {
    platform::StatusWord status;
    repoDoc = platform::OpenRepoDocContext(utf8, false, status, false);
    if (repoDoc) archive = repoDoc->GetLocalPath();
  } else {
    archive = nativeDefaultsPath(path);
  }
  std::shared_ptr<CDefaultsXMLFile> file;
  const std::string temp = archive.empty() ? std::string() : extractPackageEntry(archive, ".xml");
  if (!temp.empty()) {
    auto parsed = std::make_shared<CDefaultsXMLFile>(path, nullptr);
    if (parsed->Parse(temp)) {
      cacheXMLFile(parsed);
      file = parsed;
    }
    removeFile(temp);
  }
  if (repoDoc) {
    platform::StatusWord status;
    (void)repoDoc->Close(status);
  }
  return file;
}

// Files written before the groups stood in the tree keep each group as a
// section of its own at the top, under the group's name. When a
// container's own section is missing, its groups are read from such
// sections: the container itself when its path is more than its name, else
// (and when that is missing too) each child folder, group or table in turn.
// A table's items are its file's, never sections of their own.
template <class FindTop, class Read>
void readTopLevelSections(CDefaultContainer& container, bool self, const FindTop& findTop, const Read& read) {
  if (self && findTop(container)) {
    read(container);
    return;
  }
  if (dynamic_cast<CTableDefaults*>(&container) != nullptr) return;
  for (auto& child : container.children)
    if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get()); inner != nullptr && !inner->IsTableItem()) {
      inner->originKind = container.originKind;
      readTopLevelSections(*inner, true, findTop, read);
    }
}

bool pathIsMoreThanName(CDefaultContainer& container) { return container.GetPath() != container.GetName(); }

std::int32_t readPackage(CDefaultContainer& container, const WText& path) {
  std::shared_ptr<CDefaultsXMLFile> file = packageDocument(path);
  DOMElement* root = file ? file->GetRootElement() : nullptr;
  if (!root) return kLoadNotDone;
  const WText rootName = xmlNodeName(root);
  if (rootName == u"DEFAULTS") {
    WText last, highest;
    if (container.IsVersionedRoot() && xmlGetAttribute(root, u"LastSavedVersion", last) &&
        xmlGetAttribute(root, u"HighestSavedVersion", highest))
      container.SetSavedVersions(highest, last);
    if (DOMElement* element = file->FindElement(rootName, container.GetPath())) {
      container.ReadXML(*file, element);
    } else {
      DOMElement* found = nullptr;
      readTopLevelSections(
          container, pathIsMoreThanName(container),
          [&](CDefaultContainer& node) { return (found = file->FindElement(rootName, node.GetName())) != nullptr; },
          [&](CDefaultContainer& node) { node.ReadXML(*file, found); });
    }
    return kLoadDone;
  }
  if (rootName == u"PARAMETERS") {
    if (DOMElement* element = file->FindElement(rootName, container.GetName())) container.ReadXML(*file, element);
    return kLoadDone;
  }
  return kLoadNotDone;
}

std::int32_t readText(CDefaultContainer& container, const WText& path) {
  CDefaultsADFFile reader;
  WText reason;
  if (!openDefaultsADFFile(reader, path, false, reason)) return kLoadNotDone;
  WText first;
  reader.ReadLine(first);
  const bool isDefaults = first.starts_with(u"DEFAULTS");
  if (!isDefaults && !first.starts_with(u"PARAMETERS")) return kLoadNotDone;
  if (reader.SeekSection(isDefaults ? container.GetPath() : container.GetName())) {
    container.ReadADF(reader);
  } else if (isDefaults) {
    readTopLevelSections(
        container, pathIsMoreThanName(container),
        [&](CDefaultContainer& node) { return reader.SeekSection(node.GetName()); },
        [&](CDefaultContainer& node) { node.ReadADF(reader); });
  }
  return kLoadDone;
}

}  // namespace

// ---- paths -------------------------------------------------------------------

WText CDefault::LookupParentPath() const {
  auto it = labelPathIndex().find(GetLabelId());
  return it == labelPathIndex().end() ? WText() : it->second;
}

WText CDefault::GetPath() { return parent ? parent->GetPath() : WText(); }

WText CDefaultContainer::GetPath() {
  if (!cachedPath.empty()) return cachedPath;
  WText above = parent ? parent->GetPath() : LookupParentPath();
  cachedPath = above.empty() ? GetName() : above + u"\\" + GetName();
  return cachedPath;
}

void IndexLabelPaths(CDefaultContainer& container) {
  // A nested group that shares its parent's display name (the hatch group's
  // placement groups) would otherwise replace the parent's own registration.
  if (container.parent && container.GetLabelId() != container.parent->GetLabelId())
    labelPathIndex()[container.GetLabelId()] = container.parent->GetPath();
  for (auto& child : container.children)
    if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get())) IndexLabelPaths(*inner);
}

void clearLabelPathIndex() { labelPathIndex().clear(); }

CDefaultContainer* CDefaultContainer::FindByPath(const WText& path) {
  const std::size_t at = path.find(u'@');
  const WText bare = path.substr(0, at);
  const WText own = GetPath();
  WText relative;
  if (bare == own) {
    relative.clear();
  } else if (bare.size() > own.size() && bare.compare(0, own.size(), own) == 0 && bare[own.size()] == u'\\') {
    relative = bare.substr(own.size() + 1);
  } else {
    return nullptr;
  }
  if (relative.empty()) return this;
  const std::int32_t kind = at != WText::npos && at + 1 == path.size() ? kOriginUser : kOriginSharedThenUser;
  return dynamic_cast<CDefaultContainer*>(walkParts(*this, relative, kind));
}

CDefault* FindAtPath(CDefault& node, const WText& path) {
  const WText own = node.GetPath();
  if (path == own) return &node;
  if (own.empty()) return walkParts(node, path, kOriginSharedThenUser);
  if (path.size() > own.size() && path.compare(0, own.size(), own) == 0 && path[own.size()] == u'\\')
    return walkParts(node, path.substr(own.size() + 1), kOriginSharedThenUser);
  return nullptr;
}

// ---- loading -------------------------------------------------------------------

std::int32_t CDefaultContainer::Load(std::int32_t kind, int flag) { return LoadKind(kind, flag); }

std::int32_t CDefaultContainer::LoadKind(std::int32_t kind, int flag) {
  originKind = kind;
  if (kind == kOriginRefused) {
    loaded = true;
    return kLoadNotDone;
  }
  if (kind == kOriginSharedThenUser || kind == kOriginUserThenShared) {
    const bool userLast = kind == kOriginSharedThenUser;
    Load(userLast ? kOriginShared : kOriginUser, flag);
    Load(userLast ? kOriginUser : kOriginShared, flag);
    return kLoadDone;
  }
  std::int32_t status = kLoadNotDone;
  try {
    WText path;
    if (resolveContainerFile(*this, path, kind) != kLoadDone) return kLoadNotDone;
    status = LoadFile(path);
    inUse = true;
  } catch (const CDefaultsException&) {
    inUse = false;
    return kLoadNoFile;
  }
  loaded = true;
  return status;
}

std::int32_t CDefaultContainer::LoadFile(const WText& path) {
  const std::int32_t status = hasZipExtension(path) ? readPackage(*this, path) : readText(*this, path);
  loaded = true;
  inUse = true;
  if (status != kLoadDone && originKind != kOriginUser) {
    const WText own = GetPath();
    setDefaultsErrorText(kStrCannotRestore, own.empty() ? path : path + u"(" + own + u")");
  }
  return status;
}

}  // namespace defaults
