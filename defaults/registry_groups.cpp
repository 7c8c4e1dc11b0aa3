#include "defaults/registry_groups.h"

#include <vector>

#include "defaults/defaults_services.h"
#include "pal/registry.h"
#include "pal/win_error.h"

namespace defaults {

using pal::BYTE;
using pal::DWORD;

namespace {

constexpr std::int32_t kReadFailed = 2;
constexpr std::int32_t kLabelDefault = 22614;

struct SharedUserKey {
  pal::HKEY handle = nullptr;
  int users = 0;
};

SharedUserKey& sharedUserKey() {
  static SharedUserKey shared;
  return shared;
}

// The keys of a path: its parts between "\" separators, empty parts dropped.
std::vector<WText> pathParts(const WText& path) {
  std::vector<WText> parts;
  WText part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Creates path below parent one level at a time, closing the levels above
// on the way (never parent itself).
long createLevels(pal::HKEY parent, const WText& path, pal::HKEY& key) {
  key = nullptr;
  pal::HKEY current = parent;
  for (const WText& part : pathParts(path)) {
    pal::HKEY next = nullptr;
    const long result = pal::RegCreateKeyEx(current, part, pal::KEY_ALL_ACCESS, &next);
    if (current != parent) pal::RegCloseKey(current);
    if (result != pal::ERROR_SUCCESS) return result;
    current = next;
  }
  if (current == parent) return pal::ERROR_INVALID_PARAMETER;
  key = current;
  return pal::ERROR_SUCCESS;
}

// The items of a multi-string: the texts up to the first empty one.
std::vector<WText> multiStringItems(const std::u16string& data) {
  std::vector<WText> items;
  size_t at = 0;
  while (at < data.size()) {
    const size_t end = data.find(u'\0', at);
    const WText item = data.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
    if (item.empty()) break;
    items.push_back(item);
    if (end == std::u16string::npos) break;
    at = end + 1;
  }
  return items;
}

// Holds one use of the shared handle for a scope.
struct UserKeyUse {
  UserKeyUse(std::int32_t kind, DWORD access) { (void)openProgramUserKey(kind, access); }
  ~UserKeyUse() { releaseProgramUserKey(); }
  UserKeyUse(const UserKeyUse&) = delete;
  UserKeyUse& operator=(const UserKeyUse&) = delete;
};

}  // namespace

long openProgramUserKey(std::int32_t kind, DWORD access) {
  SharedUserKey& shared = sharedUserKey();
  if (++shared.users != 1 || (kind != kOriginUser && kind != kOriginSharedThenUser)) return pal::ERROR_SUCCESS;
  if (access == pal::KEY_ALL_ACCESS) return createLevels(pal::HKEY_CURRENT_USER, programRegistryKey(), shared.handle);
  return pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, programRegistryKey(), 0, access, &shared.handle);
}

void releaseProgramUserKey() {
  SharedUserKey& shared = sharedUserKey();
  if (shared.users <= 0) return;
  if (--shared.users == 0 && shared.handle != nullptr) {
    pal::RegCloseKey(shared.handle);
    shared.handle = nullptr;
  }
}

pal::HKEY programUserKey() { return sharedUserKey().handle; }

long CDefault::CreateRegistryKey(pal::HKEY& key) {
  key = nullptr;
  pal::HKEY shared = programUserKey();
  if (shared == nullptr) return pal::ERROR_INVALID_HANDLE;
  if (parent == nullptr) return createLevels(shared, GetPath(), key);
  pal::HKEY parentKey = nullptr;
  long result = parent->CreateRegistryKey(parentKey);
  if (result != pal::ERROR_SUCCESS) return result;
  result = createLevels(parentKey, GetName(), key);
  if (parentKey != shared) pal::RegCloseKey(parentKey);
  return result;
}

long CStringArrayDefault::ReadFromRegistry() {
  UserKeyUse use(kOriginUser, pal::KEY_READ);
  inUse = false;
  pal::HKEY shared = programUserKey();
  if (shared == nullptr || parent == nullptr) return pal::ERROR_INVALID_HANDLE;
  pal::HKEY key = nullptr;
  long result = pal::RegOpenKeyEx(shared, parent->GetPath(), 0, pal::KEY_READ, &key);
  if (result != pal::ERROR_SUCCESS) return result;
  DWORD type = 0;
  DWORD size = 0;
  result = pal::RegQueryValueEx(key, fileKey, &type, nullptr, &size);
  if (result == pal::ERROR_SUCCESS) {
    // One character more than reported, so that the data always ends.
    std::u16string data(size / sizeof(char16_t) + 1, u'\0');
    DWORD read = static_cast<DWORD>(data.size() * sizeof(char16_t));
    result = pal::RegQueryValueEx(key, fileKey, &type, reinterpret_cast<BYTE*>(data.data()), &read);
    if (result == pal::ERROR_SUCCESS) {
      data.resize(read / sizeof(char16_t));
      stringList = multiStringItems(data);
      inUse = true;
    } else {
      stringList.clear();
    }
  }
  pal::RegCloseKey(key);
  return result;
}

std::int32_t CDefaultContainer::ReadFromRegistry() {
  originKind = kOriginRegistry;
  try {
    for (auto& child : children) {
      if (auto* list = dynamic_cast<CStringArrayDefault*>(child.get()))
        (void)list->ReadFromRegistry();
      else if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get()))
        (void)inner->ReadFromRegistry();
    }
  } catch (const CDefaultsException&) {
    inUse = false;
    return kReadFailed;
  }
  inUse = true;
  loaded = true;
  return 0;
}

std::int32_t CDefaultContainer::WriteToRegistry() {
  try {
    for (auto& child : children) {
      if (auto* list = dynamic_cast<CStringArrayDefault*>(child.get())) {
        const std::u16string data = ToMultiString(*list);
        UserKeyUse use(kOriginUser, pal::KEY_ALL_ACCESS);
        pal::HKEY key = nullptr;
        if (CreateRegistryKey(key) != pal::ERROR_SUCCESS) continue;
        (void)pal::RegSetValueEx(key, list->fileKey, pal::REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size() * sizeof(char16_t)));
        if (key != programUserKey()) pal::RegCloseKey(key);
      } else if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get())) {
        (void)inner->WriteToRegistry();
      }
    }
  } catch (const CDefaultsException&) {
    return kReadFailed;
  }
  return 0;
}

CDefWindowPosInfo::CDefWindowPosInfo(CDefaultContainer* parent, const WText& key)
    : CDefaultData(parent, key) {
  labelId = kStrDefaultWindowPosition;
  Add<CStringArrayDefault>(u"WindowPosInfo", std::vector<WText>{}, std::string{}, kLabelDefault);
  Add<CStringArrayDefault>(u"WindowMaxState", std::vector<WText>{}, std::string{}, kLabelDefault);
}

WText CDefWindowPosInfo::LookupParentPath() const {
  const WText indexed = CDefaultData::LookupParentPath();
  return indexed.empty() ? WText(u"Application Data") : indexed;
}

CStringArrayDefault& CDefWindowPosInfo::PositionList() {
  return static_cast<CStringArrayDefault&>(*children[0]);
}
CStringArrayDefault& CDefWindowPosInfo::MaxStateList() {
  return static_cast<CStringArrayDefault&>(*children[1]);
}

}  // namespace defaults
