#pragma once
// The registry of the pull-down menus that programs define: entry 0 is the
// menu bar, entries 1 .. count - 1 the named menus in the order they were
// begun. A menu goes from 2 (being defined) to 1 (complete) to 3 (shown or
// finished). Records of deleted menus stay allocated past the count and are
// reused by the next menu begun.
//
// This holds the registry's records and the operations the interpreter needs
// of it (beginning, finding, completing and deleting menus); the items of a
// menu and the menu bar are kept by the pull-down statements. Engine thread
// only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMaxPullDownMenus = 50;

enum PullDownState : int32_t {
  kPullDownComplete = 1,
  kPullDownDefining = 2,
  kPullDownFinished = 3,
};

struct PullDownMenu {
  std::string name;  // trimmed, at most 50 characters
  int32_t state = kPullDownDefining;
  int32_t itemCount = 0;
  int32_t dataCount = 0;
};

struct PullDownRegistry {
  std::vector<std::unique_ptr<PullDownMenu>> menus;  // allocated records; [0] the menu bar
  int32_t count = 0;                                 // registered menus, the bar included
  PullDownMenu* current = nullptr;
};

// The engine's one registry (created with the menu bar registered).
PullDownRegistry& pullDownMenus();
// Forgets every menu; the menu bar is registered again.
void resetPullDownMenus(PullDownRegistry& r);

// Registers a new menu of that name (state 2, no items); it is not made
// current. Null when the registry holds its 50 menus.
PullDownMenu* beginPullDown(PullDownRegistry& r, std::string_view name);
// The first named menu whose trimmed name equals the trimmed name, or null.
PullDownMenu* findPullDown(PullDownRegistry& r, std::string_view name);
// Removes the named menu: the menus after it move one place down and its
// record waits past the count for reuse.
void deletePullDown(PullDownRegistry& r, std::string_view name);

}  // namespace engine
