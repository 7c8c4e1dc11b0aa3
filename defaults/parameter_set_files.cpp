// Parameter-set files: a set's content group is kept in a file of its own
// (root "PARAMETERS"), named by the set's PathName and found beside the
// defaults file the set was read from. The content is read once, when
// someone asks for it (origin kind 5), and written beside the file its
// tree is saved to.
#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"

namespace defaults {

namespace {

bool isPlainFileName(const WText& name) {
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/:") == WText::npos;
}

WText joined(const WText& folder, char16_t separator, const WText& name) {
  return folder.empty() ? WText() : folder + separator + name;
}

// The name beside a file: the file's folder (up to its last "\" or "/",
// kept) followed by the name; empty when the file has no folder.
WText besideFile(const WText& file, const WText& name) {
  const std::size_t cut = file.find_last_of(u"\\/");
  return cut == WText::npos ? WText() : file.substr(0, cut + 1) + name;
}

// The name in the package folder of the set's table (the cloud defaults
// folder when the table names none); the bare name for a set of no table.
WText inPackageFolder(CParameterSetTableData& set, const WText& name) {
  if (set.ownerTable == nullptr) return name;
  const WText folder = set.ownerTable->GetPackageFolder();
  return joined(folder.empty() ? getRepoDefaultsFolder() : folder, u'/', name);
}

}  // namespace

WText GetSetFilePath(CParameterSetTableData& set, std::int32_t kind) {
  const WText name = set.GetPathNameText();
  if (kind == kOriginNotLoaded) return name;
  if (!isPlainFileName(name)) return {};
  try {
    switch (kind) {
      case kOriginShared:
      case kOriginUser: return besideFile(resolveDefaultsFile(kind), name);
      case kOriginExample:
      case kOriginUserFile: {
        auto* root = dynamic_cast<CDefaultContainer*>(&GetRoot(set));
        return root != nullptr ? besideFile(root->filePath, name) : WText();
      }
      case kOriginPackage: return inPackageFolder(set, name);
      default: return {};
    }
  } catch (const CDefaultsException&) {
    return {};
  }
}

WText GetSetFileSavePath(CParameterSetTableData& set, std::int32_t kind, const WText& writtenFile) {
  WText name = MatchDefaultsFileExtension(writtenFile, set.GetPathNameText());
  const bool plainKind = kind == kOriginNotLoaded || kind == kOriginShared || kind == kOriginUser ||
                         kind == kOriginUserFile;
  if (plainKind && set.originKind == kOriginPackage) name = slashesToUnderscores(name);
  if (kind == kOriginNotLoaded) return name;
  if (!isPlainFileName(name)) return {};
  try {
    switch (kind) {
      case kOriginShared:
      case kOriginUser: return besideFile(resolveDefaultsFile(kind), name);
      case kOriginUserFile: return besideFile(writtenFile, name);
      case kOriginPackage: return inPackageFolder(set, name);
      default: return {};
    }
  } catch (const CDefaultsException&) {
    return {};
  }
}

std::int32_t CParameterSetTableData::Load(std::int32_t kind, int flag) {
  std::int32_t status = kLoadDone;
  if (kind != kOriginParameterSet) {
    if (!loaded) status = CTableData::Load(kind, flag);
    originKind = kind;
  } else if (!content->loaded) {
    // The set's own file, beside the file the set itself came from; the
    // item's origin kind stays.
    const WText path = GetSetFilePath(*this, originKind);
    status = path.empty() ? kLoadNotDone : content->LoadFile(path);
    if (status == kLoadDone) {
      content->loaded = true;
      content->inUse = true;
    } else {
      content->loaded = false;
      content->inUse = false;
    }
    AfterSetLoaded();
  }
  loaded = true;
  inUse = status == kLoadDone;
  return status;
}

}  // namespace defaults
