#include "defaults/defaults_services.h"

#include <optional>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "platform/cloud_docs.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace defaults {

namespace {

struct ResolvedPaths {
  WText shared;
  WText user;
};

ResolvedPaths& resolvedPaths() {
  static ResolvedPaths paths;
  return paths;
}

WText& errorText() {
  static WText text;
  return text;
}

WText lower(WText text) {
  platform::lowerWStringInPlace(text);
  return text;
}

bool endsWithNoCase(const WText& text, const WText& ending) {
  return text.size() >= ending.size() && lower(text.substr(text.size() - ending.size())) == lower(ending);
}

WText trimmed(WText text) {
  platform::trimLeft(text);
  platform::trimRight(text);
  return text;
}

std::size_t lastSeparator(const WText& path) {
  return path.rfind(isRepoPath(path) ? u'/' : u'\\');
}

// Reads one value of the machine key; throws the framework's messages.
WText readDefaultsValue(std::int32_t kind) {
  const WText keyName = kDefaultsRegistryKey;
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, keyName, 0, pal::KEY_READ, &key) != pal::ERROR_SUCCESS)
    throw CDefaultsException(kStrCannotOpenKey, keyName);
  const WText valueName = kind == kOriginShared ? u"SYSTEMDFLT" : u"USERDFLT";
  pal::DWORD type = 0;
  pal::DWORD size = 0;
  long missing = pal::RegQueryValueEx(key, valueName, &type, nullptr, &size);
  WText value;
  if (missing == pal::ERROR_SUCCESS) platform::regStringValue(value, valueName.c_str(), key, false);
  pal::RegCloseKey(key);
  if (missing != pal::ERROR_SUCCESS)
    throw CDefaultsException(kind == kOriginShared ? kStrSharedValueNotSet : kStrUserValueNotSet,
                             keyName + u"\\" + valueName);
  if (value.empty())
    throw CDefaultsException(kind == kOriginShared ? kStrSharedValueEmpty : kStrUserValueEmpty,
                             keyName + u"\\" + valueName);
  return value;
}

std::vector<long> versionParts(const WText& text) {
  std::vector<long> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t cut = text.find(u'.', from);
    WText part = text.substr(from, cut == WText::npos ? WText::npos : cut - from);
    parts.push_back(platform::wstringToLong(part));
    if (cut == WText::npos) break;
    from = cut + 1;
  }
  return parts;
}

}  // namespace

std::int32_t GetSharedDefaultsOriginKind() { return kOriginShared; }

WText CloudResourcesRoot() { return {}; }

WText CloudDefaultsFolder() {
  WText root = CloudResourcesRoot();
  return root.empty() ? WText() : root + u"Defaults";
}

WText resolveDefaultsFile(std::int32_t kind) {
  if (kind == kOriginPackage) {
    WText root = CloudResourcesRoot();
    return root.empty() ? WText() : root + u"Defaults/CadDefaults.zip";
  }
  if (kind != kOriginShared && kind != kOriginUser) return {};
  WText& known = kind == kOriginShared ? resolvedPaths().shared : resolvedPaths().user;
  if (!known.empty()) return known;
  WText value = readDefaultsValue(kind);
  known = value;
  return known;
}

WText defaultsFileFaultText(std::int32_t kind) {
  try {
    (void)resolveDefaultsFile(kind);
  } catch (const CDefaultsException& e) {
    return e.text();
  }
  return {};
}

void resetResolvedDefaultsPaths() { resolvedPaths() = {}; }

std::int32_t resolveContainerFile(CDefaultContainer& container, WText& path, std::int32_t kind) {
  if (kind == kOriginShared || kind == kOriginUser || kind == kOriginPackage)
    path = resolveDefaultsFile(kind);
  else
    path = container.filePath;
  return path.empty() ? kLoadNotDone : kLoadDone;
}

const WText& lastDefaultsErrorText() { return errorText(); }

void setDefaultsErrorText(std::int32_t stringId, const WText& path) {
  errorText() = fillMessage(loadResourceString(stringId), path);
}

void setDefaultsErrorMessage(const WText& text) { errorText() = text; }

// ---- path parts --------------------------------------------------------------

bool isRepoPath(const WText& path) { return platform::StartsWithRepoScheme(platform::wstringToUtf8(path)); }

WText fileNamePart(const WText& path) {
  std::size_t cut = lastSeparator(path);
  return trimmed(cut == WText::npos ? path : path.substr(cut + 1));
}

WText folderPart(const WText& path) {
  std::size_t cut = lastSeparator(path);
  return cut == WText::npos ? WText() : trimmed(path.substr(0, cut));
}

WText extensionPart(const WText& path) {
  std::size_t cut = path.rfind(u'.');
  return cut == WText::npos ? WText() : trimmed(path.substr(cut));
}

WText parentFolderPart(const WText& path) {
  std::size_t cut = path.find_last_of(u"\\/:");
  return cut == WText::npos ? WText(u".\\") : path.substr(0, cut + 1);
}

WText lastPathPart(const WText& path) {
  std::size_t cut = path.find_last_of(u"\\/:");
  return cut == WText::npos ? path : path.substr(cut + 1);
}

WText stripTrailingSeparators(const WText& path) {
  WText out = path;
  while (!out.empty() && (out.back() == u'\\' || out.back() == u'/')) out.pop_back();
  return out;
}

WText stripExtension(const WText& path) {
  std::size_t cut = path.rfind(u'.');
  return cut == WText::npos ? path : path.substr(0, cut);
}

WText replaceSlashes(const WText& path) {
  WText out = path;
  for (char16_t& c : out)
    if (c == u'/') c = u'_';
  return out;
}

bool isZipPath(const WText& path) { return lower(extensionPart(path)) == u".zip"; }
bool isAdfPath(const WText& path) { return lower(extensionPart(path)) == u".adf"; }

WText pickHigherVersion(const WText& first, const WText& second) {
  std::vector<long> a = versionParts(first);
  std::vector<long> b = versionParts(second);
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i >= a.size()) return second;
    if (a[i] != b[i]) return a[i] > b[i] ? first : second;
  }
  return first;
}

// ---- framework services --------------------------------------------------------

WText UserDefaultsFolder(CDefaultContainer&) {
  WText path;
  try {
    path = resolveDefaultsFile(kOriginUser);
  } catch (const CDefaultsException&) {
    return {};
  }
  std::size_t cut = path.rfind(isRepoPath(path) ? u'/' : u'\\');
  return cut == WText::npos ? WText() : path.substr(0, cut);
}

WText MatchDefaultsFileExtension(const WText& writtenFile, const WText& path) {
  std::size_t dot = path.rfind(u'.');
  if (dot == WText::npos) return path;
  if (endsWithNoCase(writtenFile, u".zip") && endsWithNoCase(path, u".adf")) return path.substr(0, dot) + u".zip";
  if (endsWithNoCase(writtenFile, u".adf") && endsWithNoCase(path, u".zip")) return path.substr(0, dot) + u".adf";
  return path;
}

std::u16string ToMultiString(const CStringArrayDefault& list) {
  std::u16string buffer;
  for (const WText& item : list.stringList) {
    buffer += item;
    buffer += u'\0';
  }
  buffer += u'\0';
  return buffer;
}

WText GetSetFileNameForKind(CParameterSetTableData& set, std::int32_t kind) {
  WText name = set.GetPathNameText();
  return set.originKind == kOriginPackage && kind != kOriginPackage ? replaceSlashes(name) : name;
}

WText MakeSetFileNameWithCount(CParameterSetTableData& set, const WText& name, int count) {
  const WText extension = set.GetFileExtension();
  const bool hasExtension = endsWithNoCase(name, extension);
  if (count <= 0) return hasExtension ? name : name + extension;
  WText stem = hasExtension ? name.substr(0, name.size() - extension.size()) : name;
  return fillMessage(u"%s(%d)", stem, &count) + extension;
}

bool StripOwnPath(CDefaultContainer& container, const WText& path, WText& rest) {
  WText bare = path;
  while (!bare.empty() && bare.back() == u'@') bare.pop_back();
  const WText own = container.GetPath();
  if (bare == own) {
    rest.clear();
    return true;
  }
  if (bare.size() > own.size() && bare.compare(0, own.size(), own) == 0 && bare[own.size()] == u'\\') {
    rest = bare.substr(own.size() + 1);
    return true;
  }
  return false;
}

WText GetSecondChildText(CDefaultContainer& group) {
  if (group.children.size() < 2) return {};
  auto* value = dynamic_cast<CCADDefault*>(group.children[1].get());
  return value ? value->valueText : WText();
}

// ---- engine variables ------------------------------------------------------------

// The engine front end's variable creation, as far as the defaults need it:
// parses the dotted name (groups end in ".") and creates the variable with its
// missing parent groups in the workspace's store. 1 when the status stayed
// blank; the status is reset to blank either way. The front end itself (its
// engine lock and current-context registers) is not part of this build; this
// runs on the caller's thread with the workspace passed in.
static int engineCreateVariable(engine::EngineContext* workspace, const std::string& name) {
  if (!workspace) return 0;
  engine::engineStatus().statusCode.clear();
  int answer =
      engine::defineVariable(&workspace->variables.store, engine::engineStatus().statusCode, name) == 1 ? 1
                                                                                                        : 0;
  engine::engineStatus().statusCode.clear();
  return answer;
}

void createEngineVariable(engine::EngineContext* workspace, const std::string& name) {
  for (std::size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
       dot = name.find('.', dot + 1))
    engineCreateVariable(workspace, name.substr(0, dot + 1));
  engineCreateVariable(workspace, name);
}

}  // namespace defaults
