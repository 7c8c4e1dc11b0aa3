// Section services above the tree: transforming a section with its
// directional lines reversed, the names of the sections in the current
// section, and adding to an item list by toggling, refused on a locked
// overlay.
#include "engine/scan/section_tree_services.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_tree.h"
#include "../sections/tree_fixture.h"

namespace engine {
namespace {

using testing::numberedLine;
using testing::TreeWorkspace;

using Ranges = std::vector<std::pair<int, int>>;

Ranges rangesOf(const ItemListEntry* entry) {
  Ranges out;
  for (const NumberRange* r = entry ? entry->ranges : nullptr; r; r = r->next) out.emplace_back(r->first, r->last);
  return out;
}

int entryCount(const ItemList& list) {
  int n = 0;
  for (const ItemListEntry* e = list.first; e; e = e->next) ++n;
  return n;
}

TEST(SectionTreeServices, TransformingReversesDirectionalLinesOnly) {
  TreeWorkspace t;
  ItemTreeNode* sub = t.addSection("SUB", 200);
  Item* bevel = numberedLine(100);  // (0,0) -> (1,1)
  bevel->typeCode = 268;
  t.add(bevel, sub);
  t.add(numberedLine(300, 5.0f));  // (5,0) -> (6,1)
  Transform2D shift = identityTransform();
  shift.ox = 10.0f;
  transformSectionReversing(&t.workspace, shift, t.root());
  const LineItem* moved = asLine(findItem(findSectionNode(t.root(), 200), 100));
  ASSERT_NE(moved, nullptr);
  EXPECT_FLOAT_EQ(moved->geometry.start.x, 11.0f);  // shifted, then run backwards
  EXPECT_FLOAT_EQ(moved->geometry.start.y, 1.0f);
  EXPECT_FLOAT_EQ(moved->geometry.end.x, 10.0f);
  const LineItem* plain = asLine(findItem(t.root(), 300));
  EXPECT_FLOAT_EQ(plain->geometry.start.x, 15.0f);  // shifted only
  EXPECT_FLOAT_EQ(plain->geometry.end.x, 16.0f);
  EXPECT_FLOAT_EQ(t.root()->box.xmin, 10.0f);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 16.0f);
}

TEST(SectionTreeServices, NamesOfTheSectionsInTheCurrentSection) {
  TreeWorkspace t;
  CurrentContextScope scope(&t.workspace, nullptr);
  t.addSection("L1", 100);
  t.addSection("HIDE", 150);
  t.addSection("DIE", 300);
  t.addSection("LATE", 25200);  // above 251.00
  t.add(numberedLine(200));
  findSectionNode(t.root(), 150)->record->sectionClass = 98;
  std::string text = "old";
  sectionNamesText(&text);
  EXPECT_EQ(text, "L1 DIE");
  t.workspace.currentSection.section = findSectionNode(t.root(), 300);
  sectionNamesText(&text);
  EXPECT_EQ(text, "");
}

TEST(SectionTreeServices, ToggleAddsInOrderAndTakesOutSplittingRanges) {
  TreeWorkspace t;
  t.addSection("SUB", 500);
  SectionCursor top, inner;
  initSectionCursor(t.root(), &top);
  initSectionCursor(findSectionNode(t.root(), 500), &inner);
  ItemList list;
  EXPECT_EQ(toggleItemListElement(top, 300, &list), 1);
  EXPECT_EQ(toggleItemListElement(top, 100, &list), 1);
  EXPECT_EQ(toggleItemListElement(inner, 200, &list), 1);
  ASSERT_EQ(entryCount(list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{100, 100}, {300, 300}}));
  EXPECT_EQ(rangesOf(list.first->next), (Ranges{{200, 200}}));
  // Taking out of a wider range splits it, or moves its ends.
  list.first->ranges->last = 250;
  EXPECT_EQ(toggleItemListElement(top, 200, &list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{100, 199}, {201, 250}, {300, 300}}));
  EXPECT_EQ(toggleItemListElement(top, 100, &list), 2);
  EXPECT_EQ(toggleItemListElement(top, 250, &list), 2);
  EXPECT_EQ(rangesOf(list.first), (Ranges{{101, 199}, {201, 249}, {300, 300}}));
  // The last number of an entry takes the entry with it.
  EXPECT_EQ(toggleItemListElement(inner, 200, &list), 2);
  EXPECT_EQ(entryCount(list), 1);
  releaseItemList(&list.first);
}

TEST(SectionTreeServices, ALockedOverlayIsNotAddedTo) {
  TreeWorkspace t;
  t.addSection("O3", 300);
  t.addSection("O4", 400);
  t.workspace.overlayLocks[3] = 1;
  SectionCursor locked, open;
  initSectionCursor(findSectionNode(t.root(), 300), &locked);
  initSectionCursor(findSectionNode(t.root(), 400), &open);
  locked.workspace = open.workspace = &t.workspace;
  ItemList list;
  EXPECT_EQ(addItemToListUnlessLocked(&list, locked, 100), 0);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(addItemToListUnlessLocked(&list, open, 100), 1);
  EXPECT_EQ(addItemToListUnlessLocked(&list, open, 100), 2);
  EXPECT_EQ(list.first, nullptr);
}

}  // namespace
}  // namespace engine
