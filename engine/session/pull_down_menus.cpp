// The registry of pull-down menus.
#include "engine/session/pull_down_menus.h"

#include <algorithm>

namespace engine {
namespace {

constexpr size_t kNameLimit = 50;

// Leading blanks skipped, at most 50 characters, trailing blanks dropped.
std::string_view trimmedName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name = name.substr(first, kNameLimit);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

}  // namespace

PullDownRegistry& pullDownMenus() {
  static PullDownRegistry registry = [] {
    PullDownRegistry r;
    resetPullDownMenus(r);
    return r;
  }();
  return registry;
}

void resetPullDownMenus(PullDownRegistry& r) {
  r.menus.clear();
  r.menus.push_back(std::make_unique<PullDownMenu>());
  r.count = 1;
  r.current = nullptr;
}

PullDownMenu* beginPullDown(PullDownRegistry& r, std::string_view name) {
  if (r.count >= kMaxPullDownMenus) return nullptr;
  if (static_cast<size_t>(r.count) >= r.menus.size()) r.menus.push_back(std::make_unique<PullDownMenu>());
  PullDownMenu& menu = *r.menus[static_cast<size_t>(r.count++)];
  menu = PullDownMenu{};
  menu.name = std::string(trimmedName(name));
  return &menu;
}

PullDownMenu* findPullDown(PullDownRegistry& r, std::string_view name) {
  const std::string_view wanted = trimmedName(name);
  for (int32_t i = 1; i < r.count; ++i) {
    PullDownMenu* menu = r.menus[static_cast<size_t>(i)].get();
    if (menu->name == wanted) return menu;
  }
  return nullptr;
}

void deletePullDown(PullDownRegistry& r, std::string_view name) {
  PullDownMenu* menu = findPullDown(r, name);
  if (menu == nullptr) return;
  const auto first = r.menus.begin() + 1;
  const auto last = r.menus.begin() + r.count;
  const auto at = std::find_if(first, last, [menu](const auto& m) { return m.get() == menu; });
  std::rotate(at, at + 1, last);  // the record waits at the last used place
  (*(last - 1))->itemCount = 0;
  if (r.current == menu) r.current = nullptr;
  --r.count;
}

}  // namespace engine
