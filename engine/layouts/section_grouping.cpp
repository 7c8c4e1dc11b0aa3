/*
 * Splits the drawing items of a section into connected chains and gives each chain a numbered
 * sub-section, and shifts root entries to free a number. The split detaches the section's own
 * items, joins lines and curves into chains and keeps the rest as one further group. The items are
 * held by plain lists between leaving the section and going back in, so each path has to hand them
 * on or free them. Both functions collect the numbers first and change the tree afterwards.
 */
#include "engine/layouts/section_grouping.h"

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

constexpr float kChainTolerance = kPointTolerance;
constexpr float kTurnLimit = 0.317561f;
constexpr int kUpperNumber = 29900;
constexpr int kLastMovedNumber = 29000;
constexpr int16_t kGroupClass = 1000;

// Moves the items of the list one by one to the end of the other, clearing each next link first,
// so the tail stays the true last item.
void append(Item** head, Item** tail, Item* list) {
  while (list) {
    Item* item = list;
    list = list->next;
    item->next = nullptr;
    if (*tail) (*tail)->next = item;
    else *head = item;
    *tail = item;
  }
}

}  // namespace

int groupSectionItems(EngineContext* workspace, ItemTreeNode* section, bool reverse, bool straight) {
  if (!section) return 0;
  // Detaching changes the tree being walked, so the numbers are gathered before any item is taken
  // out.
  std::vector<int16_t> numbers;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) numbers.push_back(entry.item->number);
  });
  if (numbers.empty()) return 0;
  Item* paths = nullptr;
  Item* pathsTail = nullptr;
  Item* others = nullptr;
  Item* othersTail = nullptr;
  for (int16_t number : numbers) {
    Item* item = detachItem(section, number);
    if (!item) continue;
    item->next = nullptr;
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) append(&paths, &pathsTail, item);
    else append(&others, &othersTail, item);
  }
  Chain* chains = paths ? collectSectionChains(workspace, paths, straight ? kChainMatching : kChainMatchingWithinTurn,
                                               kTurnLimit, kChainTolerance)
                        : nullptr;
  // Joining one pair can bring new ends together, so the call is repeated until it reports no
  // further join.
  while (joinNearestChains(kChainTolerance, false, false, false, &chains) == 1) {
  }
  int chainCount = 0;
  for (Chain* c = chains; c; c = c->next) ++chainCount;
  const int groups = chainCount + (others ? 1 : 0);
  if (groups == 1) {
    Item* all = nullptr;
    Item* tail = nullptr;
    if (chains) {
      if (reverse) reverseItemList(&chains->items);
      append(&all, &tail, chains->items);
      // The items now belong to the new list, so the chain lets go of them before it is freed.
      chains->items = nullptr;
    }
    append(&all, &tail, others);
    freeChainList(chains);
    return insertNumberedItems(workspace, ItemListPtr(all), section, kUpperNumber) ? groups : 0;
  }
  // Group n gets 100 + (n - 1) * step: with a step of 100 the third one is 300, which is 3.00.
  const int16_t step = chooseItemNumberStep(100, kUpperNumber, groups, 0);
  int n = 1;
  auto addGroup = [&](Item* items) {
    const int16_t number = static_cast<int16_t>(100 + (n - 1) * step);
    const std::string name = "G" + std::to_string(n);
    ItemTreeNode* node = nullptr;
    insertItemInSection(workspace, newNamedSectionItem(name.c_str(), number), section, &node);
    ItemTreeNode* group = findSectionNode(section, number);
    ++n;
    // The items are in no section at this point, so they are freed here if the group could not be
    // made. Its number has already been used up and the next group takes the following one.
    if (!group) {
      freeItemList(&items);
      return;
    }
    group->record->sectionClass = kGroupClass;
    // Without room the list is freed with its handle.
    (void)insertNumberedItems(workspace, ItemListPtr(items), group, kUpperNumber);
  };
  for (Chain* c = chains; c; c = c->next) {
    if (reverse) reverseItemList(&c->items);
    Item* items = c->items;
    c->items = nullptr;
    addGroup(items);
  }
  freeChainList(chains);
  if (others) addGroup(others);
  return groups;
}

void makeRootRoom(EngineContext* workspace, int number) {
  if (!workspace || !workspace->root) return;
  std::vector<int16_t> numbers;
  forEachEntry(workspace->root, [&](const SectionEntry& entry) {
    const int16_t n = entry.number();
    if (n >= number && n <= kLastMovedNumber) numbers.push_back(n);
  });
  // Goes from the last number to the first, so each entry moves into a place already vacated. With
  // entries at 200 and 300, 300 goes to 400 before 200 goes to 300.
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    ItemTreeNode* node = detachEntry(workspace->root, *it);
    if (!node) continue;
    renumberDetachedEntry(node, static_cast<int16_t>(*it + 100));
    insertItemNode(node, workspace->root);
  }
}

}  // namespace engine
