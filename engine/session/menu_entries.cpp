// Menu entry records and their free lists.
#include "engine/session/menu_entries.h"

#include "engine/session/text_screen.h"

namespace engine {
namespace {

// The last record of a free list, cleared, or a new one.
template <typename T>
std::unique_ptr<T> takeRecord(std::vector<std::unique_ptr<T>>& freeList) {
  if (freeList.empty()) return std::make_unique<T>();
  // Assigning a fresh T below wipes what the last user left, so callers get the same defaults as
  // from the heap.
  std::unique_ptr<T> record = std::move(freeList.back());
  freeList.pop_back();
  *record = T{};
  return record;
}

}  // namespace

std::unique_ptr<MenuEntry> newMenuEntry(MenuRecordPools& pools, const MenuForm& form) {
  std::unique_ptr<MenuEntry> entry = takeRecord(pools.entries);
  // Set after the record is taken, because clearing it has reset the flag to 0.
  entry->defaultFlag = form.defaultFlag;
  return entry;
}

std::unique_ptr<MenuMember> newMemberNode(MenuRecordPools& pools) { return takeRecord(pools.members); }

std::unique_ptr<ChangeNode> newChangeNode(MenuRecordPools& pools) { return takeRecord(pools.changes); }

std::unique_ptr<VariableListItem> newVariableListItem(MenuRecordPools& pools) { return takeRecord(pools.items); }

void releaseItemsOfKind(MenuRecordPools& pools, VariableItemList& list) {
  VariableItemList kept;
  for (std::unique_ptr<VariableListItem>& item : list) {
    // Items are dereferenced unchecked, so the list must not hold null pointers.
    if (item->kind == 2 || item->kind == 3) {
      pools.items.push_back(std::move(item));
    } else {
      kept.push_back(std::move(item));
    }
  }
  // Replaces the list, whose pointers have all been moved out and are null by now.
  list = std::move(kept);
}

void releaseAllItems(MenuRecordPools& pools, VariableItemList& list) {
  for (std::unique_ptr<VariableListItem>& item : list) pools.items.push_back(std::move(item));
  list.clear();
}

void freeFormEntries(MenuRecordPools& pools, MenuForm& form) {
  // Walks all slots, not just those up to entryCount, because addMenuEntry can fill a slot before
  // the count is raised. Moving an entry out leaves its slot null, so the next addMenuEntry there
  // takes a fresh record.
  for (std::unique_ptr<MenuEntry>& entry : form.entries) {
    if (!entry) continue;
    // Members go back first: left inside the entry, they would be destroyed when takeRecord clears
    // it, and not be reused.
    for (std::unique_ptr<MenuMember>& member : entry->members) {
      member->text.clear();
      pools.members.push_back(std::move(member));
    }
    entry->members.clear();
    entry->text.clear();
    pools.entries.push_back(std::move(entry));
  }
  form.entryCount = 0;
}

void freeChangeList(MenuRecordPools& pools, MenuForm& form) {
  for (std::unique_ptr<ChangeNode>& change : form.changeList) {
    change->text.clear();
    pools.changes.push_back(std::move(change));
  }
  form.changeList.clear();
}

// Only records lying in the free lists are destroyed; those still owned by a form or a list are
// not touched.
void emptyMenuFreeLists(MenuRecordPools& pools) { pools = MenuRecordPools{}; }

}  // namespace engine
