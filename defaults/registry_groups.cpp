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

// The application's key of the current user, where its settings groups live.
WText programKey() {
  return u"Software\\Trevan\\Trevan Zoreza";
}

// The container's key below HKEY_CURRENT_USER: opened (create false) or
// created level by level (create true); null when it cannot be had.
pal::HKEY containerKey(CDefaultContainer& container, bool create) {
  WText path = programKey();
  for (const WText& part : pathParts(container.GetPath())) path += u"\\" + part;
  pal::HKEY key = nullptr;
  const long result = create ? pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, path, pal::KEY_ALL_ACCESS, &key)
                             : pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, path, 0, pal::KEY_READ, &key);
  return result == pal::ERROR_SUCCESS ? key : nullptr;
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

void readList(CStringArrayDefault& list, pal::HKEY key) {
  list.inUse = false;
  if (key == nullptr) return;
  DWORD type = 0;
  DWORD size = 0;
  if (pal::RegQueryValueEx(key, list.fileKey, &type, nullptr, &size) != pal::ERROR_SUCCESS) return;
  // One character more than reported, so that the data always ends.
  std::u16string data(size / sizeof(char16_t) + 1, u'\0');
  DWORD read = static_cast<DWORD>(data.size() * sizeof(char16_t));
  if (pal::RegQueryValueEx(key, list.fileKey, &type, reinterpret_cast<BYTE*>(data.data()), &read) !=
      pal::ERROR_SUCCESS) {
    list.stringList.clear();
    return;
  }
  data.resize(read / sizeof(char16_t));
  list.stringList = multiStringItems(data);
  list.inUse = true;
}

void readContainer(CDefaultContainer& container) {
  container.originKind = kOriginRegistry;
  pal::HKEY key = containerKey(container, false);
  for (auto& child : container.children) {
    if (auto* list = dynamic_cast<CStringArrayDefault*>(child.get()))
      readList(*list, key);
    else if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get()))
      readContainer(*inner);
  }
  if (key != nullptr) pal::RegCloseKey(key);
  container.inUse = true;
  container.loaded = true;
}

bool writeContainer(CDefaultContainer& container) {
  pal::HKEY key = nullptr;
  bool reached = true;
  for (auto& child : container.children) {
    if (auto* list = dynamic_cast<CStringArrayDefault*>(child.get())) {
      if (key == nullptr) key = containerKey(container, true);
      if (key == nullptr) {
        reached = false;
        continue;
      }
      const std::u16string data = ToMultiString(*list);
      (void)pal::RegSetValueEx(key, list->fileKey, pal::REG_MULTI_SZ,
                               reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(data.size() * sizeof(char16_t)));
    } else if (auto* inner = dynamic_cast<CDefaultContainer*>(child.get())) {
      reached = writeContainer(*inner) && reached;
    }
  }
  if (key != nullptr) pal::RegCloseKey(key);
  return reached;
}

}  // namespace

std::int32_t ReadFromRegistry(CDefaultContainer& group) {
  readContainer(group);
  return 0;
}

std::int32_t WriteToRegistry(CDefaultContainer& group) {
  return writeContainer(group) ? 0 : kReadFailed;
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
