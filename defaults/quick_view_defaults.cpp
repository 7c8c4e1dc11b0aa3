#include "defaults/quick_view_defaults.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "defaults/defaults_services.h"
#include "platform/strings.h"

namespace defaults {

namespace {

std::string utf8(const WText& text) {
  return platform::wstringToUtf8(text);
}
WText wide(const std::string& text) {
  return platform::utf8ToWide(text.c_str());
}

std::string errorText() {
  return utf8(lastDefaultsErrorText());
}

// The group's lists read from one level; false when its file exists and
// cannot be read.
bool readLevel(std::int32_t kind, std::int32_t level, std::vector<QuickViewRecord>* out) {
  CQuickViews3D group(nullptr);
  WText path;
  try {
    if (resolveContainerFile(group, path, kind) != kLoadDone) return true;
  } catch (const CDefaultsException&) {
    return true;  // no file named for this level
  }
  std::error_code fault;
  if (!std::filesystem::exists(std::filesystem::path(utf8(path)), fault)) return true;
  const std::int32_t status = group.Load(kind, 0);
  if (status == kLoadNoFile) return true;
  if (status != kLoadDone) return false;
  const std::vector<WText>& names = group.Names().stringList;
  const std::vector<WText>& angles = group.Angles().stringList;
  for (std::size_t i = 0; i < names.size(); ++i)
    out->push_back({utf8(names[i]), i < angles.size() ? utf8(angles[i]) : std::string(), level});
  return true;
}

}  // namespace

CQuickViews3D::CQuickViews3D(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  labelId = kLabel;
  Add<CStringArrayDefault>(u"QuickViewNames", kLabel);
  Add<CStringArrayDefault>(u"QuickViewAngles", kLabel);
}

CStringArrayDefault& CQuickViews3D::Names() {
  return static_cast<CStringArrayDefault&>(*children[0]);
}
CStringArrayDefault& CQuickViews3D::Angles() {
  return static_cast<CStringArrayDefault&>(*children[1]);
}

std::vector<QuickViewRecord> collectQuickViews(std::string* error) {
  std::vector<QuickViewRecord> shared;
  std::vector<QuickViewRecord> user;
  if (!readLevel(sharedDefaultsOrigin(), kQuickViewShared, &shared) ||
      !readLevel(kOriginUser, kQuickViewUser, &user)) {
    if (error != nullptr) *error = errorText();
    return {};
  }
  std::set<std::string> taken;
  for (const QuickViewRecord& r : shared) taken.insert(r.name);
  for (QuickViewRecord& r : user) {
    if (taken.count(r.name) != 0) {
      for (int n = 1;; ++n) {
        char number[24];
        std::snprintf(number, sizeof number, " (%d)", n);
        if (taken.count(r.name + number) == 0) {
          r.name += number;
          break;
        }
      }
    }
    taken.insert(r.name);
    shared.push_back(std::move(r));
  }
  return shared;
}

bool saveUserQuickViews(const std::vector<QuickViewRecord>& views, std::string* error) {
  CTrevalnixUserDefaults set;
  WText path;
  try {
    if (resolveContainerFile(set, path, kOriginUser) != kLoadDone) {
      if (error != nullptr) *error = errorText();
      return false;
    }
  } catch (const CDefaultsException& e) {
    if (error != nullptr) *error = utf8(e.GetMessage());
    return false;
  }
  std::error_code missing;
  if (std::filesystem::exists(std::filesystem::path(utf8(path)), missing) &&
      set.Load(kOriginUser, 1) != kLoadDone) {
    if (error != nullptr) *error = errorText();
    return false;
  }
  CQuickViews3D probe(nullptr);
  auto* group = dynamic_cast<CQuickViews3D*>(FindNodeOfSameClass(set, probe));
  if (group == nullptr) {
    if (error != nullptr) *error = errorText();
    return false;
  }
  group->Names().stringList.clear();
  group->Angles().stringList.clear();
  for (const QuickViewRecord& v : views) {
    group->Names().stringList.push_back(wide(v.name));
    group->Angles().stringList.push_back(wide(v.angles));
  }
  group->SetInUse();
  group->UpdateParentInUse();
  group->SetChanged(true);
  if (set.SaveWithVersion(path, kOriginUser, false) != kLoadDone) {
    if (error != nullptr) *error = errorText();
    return false;
  }
  return true;
}

}  // namespace defaults
