/*
 * Numbers plain item lists and turns them into section trees, splitting lists that are too long
 * for one section. Numbers are held in hundredths, so 100 stands for 1.00. The builders usually
 * empty the caller's list into a vector, number and insert the items, and hang the resulting trees
 * under a group node as named sub-sections. buildNumbered does the basic numbering, and the
 * splitters differ in how they choose the ranges: fixed chunks, square-root shares, runs of a path
 * or grid cells. Room is checked before the items are numbered, because the numbers are narrowed
 * to 16 bits.
 */
#include "engine/sections/tree_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kLargeChunk = 2990;
constexpr int kSinglePassLimit = 29900;

int listLength(const Item* list) {
  int n = 0;
  for (const Item* item = list; item; item = item->next) ++n;
  return n;
}

// Empties the caller's head, but the items keep their next links. The vector then holds the order,
// so the builders can cut the chain and restore it later.
std::vector<Item*> takeItems(Item** list) {
  std::vector<Item*> items;
  for (Item* item = *list; item; item = item->next) items.push_back(item);
  *list = nullptr;
  return items;
}

// Links the items back into one list in their order.
Item* relink(const std::vector<Item*>& items, size_t from = 0, size_t to = SIZE_MAX) {
  // The clamp lets the default upper bound stand for the end of the vector. The last item of the
  // range gets a null link, which cuts it off from what follows until the whole vector is linked
  // again.
  to = std::min(to, items.size());
  Item* head = nullptr;
  Item** tail = &head;
  for (size_t i = from; i < to; ++i) {
    *tail = items[i];
    tail = &items[i]->next;
  }
  *tail = nullptr;
  return head;
}

// Numbers items[from, to) from `first` by `step` into a new tree. The items
// stay linked in their order.
ItemTreeNode* buildNumbered(EngineContext* workspace, const std::vector<Item*>& items, size_t from, size_t to,
                            int first, int step) {
  // The first item founds the tree and the rest are inserted into it; an empty range gives null.
  // There is no range check here, so the caller must make sure the last number still fits.
  ItemTreeNode* tree = nullptr;
  int number = first;
  for (size_t i = from; i < to; ++i, number += step) {
    items[i]->number = static_cast<int16_t>(number);
    if (!tree) tree = makeItemNode(workspace, items[i]);
    else insertItemInSection(workspace, items[i], tree, nullptr);
  }
  return tree;
}

// Whether `count` items numbered from `first` by `step` stay within 300.00.
bool fits(int count, int first, int step) {
  // The last of count items lies count - 1 steps after the first: 300 items from 100 by 100 end at
  // 30000 and fit, 301 would end at 30100 and do not.
  return count <= 0 || first + static_cast<long>(count - 1) * step <= kLastItemNumber;
}

ItemTreeNode* newGroupNode() {
  ItemTreeNode* node = newItemNode();
  node->kind = kGroupNode;
  return node;
}

// The index goes into the name and the number sets the place in the parent; the two need not
// agree.
void addSubSection(ItemTreeNode* tree, const char* format, int index, int number, ItemTreeNode* parent) {
  char name[24];
  std::snprintf(name, sizeof name, format, index);
  defineSection(tree, name, static_cast<int16_t>(number), parent);
}

// A tree of the items numbered from 1.00 by their size step (one that needs
// more numbers is split into chunks).
ItemTreeNode* sizeStepTree(EngineContext* workspace, std::vector<Item*>& items, size_t from, size_t to) {
  int count = static_cast<int>(to - from);
  // At step 1 from 100, 29901 items end exactly at 30000. A longer range is cut out as its own
  // list for the chunk builder, so the caller has to link its vector again afterwards.
  if (count > kMaxItemsPerTree) {
    Item* chunk = relink(items, from, to);
    return buildLargeItemTree(workspace, &chunk);
  }
  return buildNumbered(workspace, items, from, to, 100, sizeStepForCount(count));
}

// Takes the items back out of a tree the builders made (number order).
Item* dissolveTree(ItemTreeNode** tree) {
  Item* items = nullptr;
  // The items are collected first, because the nodes leading to them are gone after the release.
  collectItemNodes(*tree, &items);
  releaseItemTree(tree);
  return items;
}

}  // namespace

int16_t sizeStepForCount(int count) {
  // Each limit keeps the last number within range for a start at 100: 299 items by 100 end at
  // 29900, and 2989 items by 10 end at 29980.
  if (count < 300) return 100;
  if (count < kLargeChunk) return 10;
  return 1;
}

void buildItemTreeIn(EngineContext* workspace, Item** list, int16_t step, ItemTreeNode** out) {
  *out = nullptr;
  int count = listLength(*list);
  if (count == 0) return;
  int s = step > 0 ? step : sizeStepForCount(count);
  // A requested step that does not fit is dropped, not reduced: 400 items at step 100 would reach
  // 40000, so they go to the chunk builder, which numbers them 1 to 400.
  if (!fits(count, 100, s)) {
    // More items than the numbers of one section hold at this step.
    *out = buildLargeItemTree(workspace, list);
    return;
  }
  std::vector<Item*> items = takeItems(list);
  *out = buildNumbered(workspace, items, 0, items.size(), 100, s);
}

void buildItemTree(Item** list, int16_t step, ItemTreeNode** out) {
  buildItemTreeIn(currentWorkspace(), list, step, out);
}

// The items must carry their final numbers already, since they are inserted as they stand.
void buildItemTreeKeepNumbers(EngineContext* workspace, Item** list, ItemTreeNode** out) {
  *out = nullptr;
  std::vector<Item*> items = takeItems(list);
  for (Item* item : items) {
    if (!*out) *out = makeItemNode(workspace, item);
    else insertItemInSection(workspace, item, *out, nullptr);
  }
}

bool insertNumberedItems(EngineContext* workspace, ItemListPtr&& list, ItemTreeNode* section, int upper) {
  int count = listLength(list.get());
  if (count == 0) return true;
  int last = lastItemNumber(section);
  int step = chooseItemNumberStep(last, upper, count, viewItemNumberStep());
  // Numbering never starts below 100, even if the section is empty or its numbers are low. That
  // lift can push the end further out, so the range is tested again below even though a step was
  // found.
  int first = std::max(last + step, 100);
  if (step == 0 || !fits(count, first, step)) {
    engineStatus().statusCode.set(status::UILSPA);
    return false;
  }
  // The handle is emptied only here, after the checks, so the failure path leaves the list in it.
  std::vector<Item*> items = takeItems(list.head());
  int number = first;
  for (Item* item : items) {
    item->number = static_cast<int16_t>(number);
    number += step;
    insertItemInSection(workspace, item, section, nullptr);
  }
  return true;
}

bool renumberSectionItems(EngineContext* workspace, Item** list, ItemTreeNode* section) {
  Item* stored = nullptr;
  collectItemNodes(section, &stored);
  // Stored and new items are counted together, since they share one fresh numbering from 100.
  int count = listLength(stored) + listLength(*list);
  int step = chooseStepForRoom(100, 29900, count);
  if (step == 0 || !fits(count, 100, step)) {
    engineStatus().statusCode.set(status::UILSPA);
    return false;
  }
  // The copies have to exist before the section is cleared, because stored refers to the section's
  // own items. The new list goes behind them, so the old items keep their order and come first.
  Item* copies = copyItemList(stored);
  clearItemNode(section);
  appendItemChain(*list, &copies);
  *list = nullptr;
  std::vector<Item*> items = takeItems(&copies);
  int number = 100;
  for (Item* item : items) {
    item->number = static_cast<int16_t>(number);
    number += step;
    insertItemInSection(workspace, item, section, nullptr);
  }
  return true;
}

ItemTreeNode* buildLargeItemTree(EngineContext* workspace, Item** list) {
  std::vector<Item*> items = takeItems(list);
  size_t n = items.size();
  if (n == 0) return nullptr;
  // Starting at 1 instead of 100 with step 1 lets one tree hold the whole list, up to number
  // 29900.
  if (n <= static_cast<size_t>(kSinglePassLimit)) return buildNumbered(workspace, items, 0, n, 1, 1);
  // Rounds up, so a remainder gets a chunk of its own: 29901 items make 11 chunks, the last with a
  // single item.
  size_t chunks = (n + kLargeChunk - 1) / kLargeChunk;
  if (chunks > static_cast<size_t>(kLastItemNumber)) {
    // Not even the chunks can be numbered: the items stay with the caller.
    *list = relink(items);
    engineStatus().statusCode.set(status::UILSPA);
    return nullptr;
  }
  ItemTreeNode* group = newGroupNode();
  for (size_t i = 0; i < chunks; ++i) {
    size_t from = i * kLargeChunk;
    size_t to = std::min(n, from + kLargeChunk);
    // A full chunk has 2990 items and takes step 1, so it runs from 100 to 3089. A shorter last
    // chunk may get a wider step.
    ItemTreeNode* tree = buildNumbered(workspace, items, from, to, 100, sizeStepForCount(static_cast<int>(to - from)));
    addSubSection(tree, "S%d", static_cast<int>(i + 1), static_cast<int>(i + 1), group);
  }
  relink(items);  // the items stay linked in list order
  return group;
}

ItemTreeNode* buildItemTreeSqrtSplit(EngineContext* workspace, Item** list) {
  int n = listLength(*list);
  if (n == 0) return nullptr;
  if (n < 300) {
    std::vector<Item*> items = takeItems(list);
    return buildNumbered(workspace, items, 0, items.size(), 100, 100);
  }
  int groups = static_cast<int>(std::sqrt(static_cast<double>(n)));
  // The step is settled before the list is taken, so a failure leaves the caller's list whole.
  int sectionStep = chooseItemNumberStep(100, 29900, groups, 100);
  if (sectionStep == 0) return nullptr;  // "UILSPA"; the list stays with the caller
  std::vector<Item*> items = takeItems(list);
  ItemTreeNode* group = newGroupNode();
  size_t from = 0;
  for (int e = 1; e <= groups; ++e) {
    // The difference of two rounded-down products spreads the remainder, and the shares add up to
    // n. With 1000 items in 31 groups, the first three take 32 and the fourth takes 33. There are
    // never more groups than items, so no share is empty.
    size_t take = static_cast<size_t>(static_cast<long>(n) * e / groups - static_cast<long>(n) * (e - 1) / groups);
    ItemTreeNode* tree = sizeStepTree(workspace, items, from, from + take);
    addSubSection(tree, "S%d", e, e * sectionStep, group);
    from += take;
  }
  relink(items);
  return group;
}

ItemTreeNode* buildItemTreeByRuns(EngineContext* workspace, Item** list) {
  int n = listLength(*list);
  if (n == 0) return nullptr;
  if (n <= 1000) {
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, list, 0, &tree);
    return tree;
  }
  // Run ends: after an item whose successor does not start at its end, once
  // the run holds at least 100 items.
  std::vector<Item*> items = takeItems(list);
  std::vector<size_t> ends;
  size_t runStart = 0;
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    const LineItem* a = asLine(items[i]);
    const LineItem* b = asLine(items[i + 1]);
    // The end of one line must meet the start of the next in list order. An item that is not a
    // line counts as a break on either side.
    bool joined = a && b && pointsCoincide(a->geometry.end, b->geometry.start);
    // i + 1 - runStart is the length of the run including item i. A break after 50 items is passed
    // over and the run goes on to the first break at 100 items or more. The final run may be
    // shorter.
    if (!joined && i + 1 - runStart >= 100) {
      ends.push_back(i + 1);
      runStart = i + 1;
    }
  }
  ends.push_back(items.size());
  if (ends.size() == 1) {
    Item* all = relink(items);
    return buildItemTreeSqrtSplit(workspace, &all);
  }
  int sectionStep = chooseItemNumberStep(100, 29900, static_cast<int>(ends.size()), 100);
  if (sectionStep == 0) {
    *list = relink(items);
    return nullptr;
  }
  ItemTreeNode* group = newGroupNode();
  size_t from = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    // Linking just this range gives the run its own list with a proper end. The chain across runs
    // is restored after the loop.
    Item* run = relink(items, from, ends[k]);
    ItemTreeNode* tree = buildItemTreeSqrtSplit(workspace, &run);
    addSubSection(tree, "S%d", static_cast<int>(k + 1), static_cast<int>(k + 1) * sectionStep, group);
    from = ends[k];
  }
  relink(items);
  return group;
}

Item* gridSplitItems(EngineContext* workspace, Item** list, const BoundingBox& box, int columns, int rows,
                     ItemTreeNode** out) {
  *out = nullptr;
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  float width = (box.xmax - box.xmin) / static_cast<float>(columns);
  float height = (box.ymax - box.ymin) / static_cast<float>(rows);
  // The cell index of a coordinate, clamped before conversion (a box without
  // width or height puts everything in the first cell).
  auto index = [](float offset, float size, int upper) {
    // Written as a negated comparison so that a size that is not a number also ends up in cell 0.
    if (!(size > 0.0f)) return 0;
    float k = offset / size;
    if (!(k >= 0.0f)) return 0;
    return k >= static_cast<float>(upper) ? upper : static_cast<int>(k);
  };
  std::vector<std::vector<Item*>> cells(static_cast<size_t>(columns) * rows);
  std::vector<Item*> leftover;
  int placed = 0;
  for (Item* item : takeItems(list)) {
    BoundingBox b;
    itemBox(item, &b);
    // The lower corner picks the cell and is held inside the grid. The upper corner may reach one
    // past the last cell, so an item touching the box's far edge still counts as next to its cell.
    int i0 = std::min(index(b.xmin - box.xmin, width, columns), columns - 1);
    int i1 = index(b.xmax - box.xmin, width, columns);
    int j0 = std::min(index(b.ymin - box.ymin, height, rows), rows - 1);
    int j1 = index(b.ymax - box.ymin, height, rows);
    // An item may reach into the neighbouring cell but no further. With cells 10 wide, one from 8
    // to 12 goes into cell 0, while one from 8 to 21 is left over.
    if (i1 - i0 > 1 || j1 - j0 > 1) {
      leftover.push_back(item);
    } else {
      cells[static_cast<size_t>(j0) * columns + i0].push_back(item);
      ++placed;
    }
  }
  // More than half as many items as cells must be placed: a 10 by 10 grid needs at least 51.
  if (static_cast<long>(placed) * 2 > static_cast<long>(columns) * rows) {
    ItemTreeNode* tree = newGroupNode();
    int rowNumber = 0;
    for (int j = 0; j < rows; ++j) {
      ItemTreeNode* row = nullptr;
      int cellNumber = 0;
      for (int i = 0; i < columns; ++i) {
        std::vector<Item*>& cell = cells[static_cast<size_t>(j) * columns + i];
        // Empty cells take no number, while the name keeps the column index. Items in columns 0
        // and 4 alone give S0 at 100 and S4 at 200. The row group is created at its first filled
        // cell, so empty rows leave no node.
        if (cell.empty()) continue;
        if (!row) row = newGroupNode();
        ItemTreeNode* cellTree = sizeStepTree(workspace, cell, 0, cell.size());
        addSubSection(cellTree, "S%d", i, ++cellNumber * 100, row);
      }
      if (row) addSubSection(row, "S%d", j, ++rowNumber * 100, tree);
    }
    *out = tree;
  } else {
    // Placed items go behind the spanning ones, cell by cell, so the returned list is no longer in
    // its original order.
    for (const std::vector<Item*>& cell : cells) leftover.insert(leftover.end(), cell.begin(), cell.end());
  }
  return relink(leftover);
}

ItemTreeNode* buildSpatialItemTree(EngineContext* workspace, Item** list, ItemTreeNode* section) {
  int n = listLength(*list);
  if (n < 1000) {
    if (section) {
      insertNumberedItems(workspace, ItemListPtr(std::exchange(*list, nullptr)), section, 29900);
      return section;
    }
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, list, 0, &tree);
    return tree;
  }
  BoundingBox box;
  itemListBox(*list, &box);
  float w = box.xmax - box.xmin;
  float h = box.ymax - box.ymin;
  int columns = 48, rows = 48;
  if (w + h > 0.0f) {
    // About 90 cells are shared out by the box's proportions, plus 3 for each side: a 200 by 100
    // box gets 63 columns and 33 rows. A square gets 48 by 48, the same as the default for a box
    // without extent.
    columns = 3 + static_cast<int>(90.0f * w / (w + h));
    rows = 3 + static_cast<int>(90.0f * h / (w + h));
  }
  std::vector<ItemTreeNode*> kept;
  Item* remaining = *list;
  *list = nullptr;
  for (int pass = 1; remaining; ++pass) {
    ItemTreeNode* tree = nullptr;
    remaining = gridSplitItems(workspace, &remaining, box, columns, rows, &tree);
    if (tree) kept.push_back(tree);
    if (!remaining) break;
    // Each pass uses a third of the columns and rows, so the cells grow and items that spanned too
    // many before can find a place. From 48 the counts go 16, 5, 2. When they stop changing, or
    // after the fifth pass, the rest is built without a grid.
    int nextColumns = std::max(2, columns / 3);
    int nextRows = std::max(2, rows / 3);
    if ((nextColumns == columns && nextRows == rows) || pass == 5) {
      ItemTreeNode* rest = nullptr;
      buildItemTreeIn(workspace, &remaining, 0, &rest);
      if (rest) kept.push_back(rest);
      break;
    }
    columns = nextColumns;
    rows = nextRows;
  }
  if (!section && kept.size() == 1) return kept.front();
  if (section && kept.empty()) return section;
  ItemTreeNode* result = section ? section : newGroupNode();
  // In a given section the kept trees follow its last number.
  int last = section ? lastItemNumber(section) : 0;
  // A new group has room for the few kept trees at 100, 200 and so on; a given section may have
  // none left, which shows as step 0.
  int step = section ? chooseItemNumberStep(last, 29900, static_cast<int>(kept.size()), 100) : 100;
  if (step == 0) {
    // No room in the section: the items go back to the caller.
    for (ItemTreeNode*& tree : kept) appendItemChain(dissolveTree(&tree), list);
    // The section is returned here just as on success. A list head that is not null tells the
    // caller that the items came back, in the order of the dissolved trees.
    return section;
  }
  for (size_t k = 0; k < kept.size(); ++k)
    addSubSection(kept[k], "B%d", static_cast<int>(k + 1), last + static_cast<int>(k + 1) * step, result);
  return result;
}

}  // namespace engine
