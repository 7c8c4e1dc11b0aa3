#include "engine/sections/section_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "tree_fixture.h"

namespace engine {
namespace {
namespace section_tree_test {

using testing::directNumbers;
using testing::nameOf;
using testing::numberedLine;
using testing::TreeWorkspace;

// A leaf's bucket: its numbers ascend and are its items' numbers, its span
// is theirs, and (holding more than one) its box is the union of theirs.
void checkLeaf(const ItemTreeNode* leaf) {
  const int count = leafCount(leaf);
  ASSERT_GE(count, 1);
  ASSERT_LE(count, kLeafCapacity);
  BoundingBox box;
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(leafNumber(leaf, i), leafItem(leaf, i)->number);
    if (i > 0) {
      EXPECT_LE(leafNumber(leaf, i - 1), leafNumber(leaf, i));
    }
    unionBox(leafItemBox(leaf, i), &box);
  }
  EXPECT_EQ(leaf->firstNumber, leafNumber(leaf, 0));
  EXPECT_EQ(leaf->lastNumber, leafNumber(leaf, count - 1));
  EXPECT_TRUE(boxesIdentical(leaf->box, box));
}

// Checks the tree's invariants below a section root and returns its depth.
int checkSubtree(const ItemTreeNode* node, const ItemTreeNode* section) {
  if (node->kind == kLeafNode) {
    if (node != section) checkLeaf(node);
    return 1;
  }
  if (node->kind == kExternalNode) return 1;
  const ItemTreeNode* f = node->first;
  const ItemTreeNode* g = node->second;
  if (!f) return 1;
  EXPECT_EQ(f->parent, node);
  if (g) {
    EXPECT_EQ(g->parent, node);
  }
  if (node->record && node != section) return 1;  // a sub-section: checked on its own
  if (!node->record) {
    EXPECT_NE(g, nullptr) << "a plain group has two children";
    if (!g) return 1;
    EXPECT_EQ(node->firstNumber, f->firstNumber);
    EXPECT_EQ(node->lastNumber, g->lastNumber);
  }
  if (g) {
    EXPECT_LT(f->lastNumber, g->firstNumber);
    BoundingBox expected = f->box;
    unionBox(g->box, &expected);
    EXPECT_TRUE(boxesIdentical(node->box, expected));
    bool sectionBelow = f->kind >= kSectionNode || g->kind >= kSectionNode;
    EXPECT_EQ(node->kind == kSectionNode, sectionBelow || node->record != nullptr);
  }
  return 1 + std::max(checkSubtree(f, section), g ? checkSubtree(g, section) : 0);
}

// Visits the leaves of the section's own tree (not of its sub-sections).
void forEachLeafBelow(const ItemTreeNode* node, const std::function<void(const ItemTreeNode*)>& visit,
                      const ItemTreeNode* section = nullptr) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    visit(node);
    return;
  }
  if (node->record && section) return;
  forEachLeafBelow(node->first, visit, node);
  forEachLeafBelow(node->second, visit, node);
}

TEST(SectionTree, ThreeInsertionsShapeAndLookups) {
  TreeWorkspace t;
  t.add(numberedLine(200, 2));
  t.add(numberedLine(100));
  t.add(numberedLine(300, 4));
  // One leaf holds the three in number order.
  ItemTreeNode* root = t.root();
  ASSERT_NE(root->first, nullptr);
  EXPECT_EQ(root->second, nullptr);
  ItemTreeNode* leaf = root->first;
  EXPECT_EQ(leaf->kind, kLeafNode);
  ASSERT_EQ(leafCount(leaf), 3);
  EXPECT_EQ(leaf->firstNumber, 100);
  EXPECT_EQ(leaf->lastNumber, 300);
  EXPECT_EQ(root->firstNumber, 0);  // a section keeps its own number
  EXPECT_FLOAT_EQ(root->box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(root->box.xmax, 5.0f);
  for (int16_t n : {100, 200, 300}) {
    EXPECT_EQ(findItemByNumber(root, n), leaf);
    ASSERT_NE(findItem(root, n), nullptr);
    EXPECT_EQ(findItem(root, n)->number, n);
    EXPECT_EQ(leafItem(leaf, leafIndexOf(leaf, n)), findItem(root, n));
  }
  EXPECT_FLOAT_EQ(leafItemBox(leaf, 2).xmin, 4.0f);
  EXPECT_EQ(findItemByNumber(root, 150), nullptr);
  EXPECT_EQ(leafIndexOf(leaf, 150), -1);
  EXPECT_EQ(findItemByNumber(nullptr, 100), nullptr);
  checkSubtree(root, root);
}

// Leaves fill up to their capacity; a full leaf is halved where an item
// falls inside it, an entry whose number falls inside a leaf cuts it there,
// and two leaves emptied to a quarter become one.
TEST(SectionTree, LeavesFillSplitAndMerge) {
  TreeWorkspace t;
  const int16_t full = kLeafCapacity;
  for (int16_t n = 1; n <= 4 * full; ++n) t.add(numberedLine(static_cast<int16_t>(n * 100), float(n)));
  int leaves = 0;
  forEachLeafBelow(t.root(), [&](const ItemTreeNode* leaf) {
    ++leaves;
    EXPECT_EQ(leafCount(leaf), full);
  });
  EXPECT_EQ(leaves, 4);
  checkSubtree(t.root(), t.root());

  // Between two numbers of a full leaf: the leaf is halved.
  t.add(numberedLine(150, 1.5f));
  EXPECT_EQ(leafCount(findItemByNumber(t.root(), 150)), full / 2 + 1);
  EXPECT_EQ(leafCount(findItemByNumber(t.root(), 100)), full / 2 + 1);
  checkSubtree(t.root(), t.root());

  // A section numbered inside a leaf: the leaf is cut at the section.
  ItemTreeNode* sub = t.addSection("MID", 2050);
  EXPECT_EQ(findSectionNode(t.root(), 2050), sub);
  EXPECT_EQ(findItemByNumber(t.root(), 2000)->lastNumber, 2000);
  EXPECT_EQ(findItemByNumber(t.root(), 2100)->firstNumber, 2100);
  std::vector<int> expected;
  for (int16_t n = 1; n <= 4 * full; ++n) {
    expected.push_back(n * 100);
    if (n == 1) expected.push_back(150);
    if (n == 20) expected.push_back(2050);
  }
  EXPECT_EQ(directNumbers(t.root()), expected);
  checkSubtree(t.root(), t.root());

  // An item numbered just after a leaf, before a section that follows it,
  // joins that leaf.
  TreeWorkspace u;
  u.add(numberedLine(100));
  u.addSection("S", 900);
  u.add(numberedLine(200));
  EXPECT_EQ(leafCount(findItemByNumber(u.root(), 200)), 2);
  checkSubtree(u.root(), u.root());

  TreeWorkspace w;
  for (int16_t n = 1; n <= 2 * full; ++n) w.add(numberedLine(n, float(n)));
  const int quarter = full / 4;
  std::vector<int> kept;
  for (int16_t n = 1; n <= 2 * full; ++n) {
    if (n % full > 0 && n % full <= full - quarter) deleteItemByNumber(w.root(), n);
    else kept.push_back(n);
  }
  leaves = 0;
  forEachLeafBelow(w.root(), [&](const ItemTreeNode*) { ++leaves; });
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(directNumbers(w.root()), kept);
  EXPECT_FLOAT_EQ(w.root()->box.xmin, float(full - quarter + 1));
  checkSubtree(w.root(), w.root());
}

TEST(SectionTree, LeafRootGrowsInPlaceAndMatchesOnlyItsNumber) {
  CurrentContextScope none(nullptr, nullptr);
  ItemTreeNode* root = makeItemNode(nullptr, numberedLine(500));
  ItemTreeNode* const same = root;
  // A single-leaf root answers only to its own number.
  EXPECT_EQ(findItemByNumber(root, 500), root);
  EXPECT_EQ(findItemByNumber(root, 700), nullptr);
  deleteItemByNumber(root, 700);
  EXPECT_EQ(leafCount(root), 1);
  // Copying a section next to it finds a free number and terminates.
  ItemTreeNode* section = newNamedSectionNode("A");
  section->firstNumber = section->lastNumber = 500;
  makeSectionNameUnique(section, root);
  EXPECT_EQ(section->firstNumber, 501);
  freeItemTree(&section);

  insertItemNode(makeItemNode(nullptr, numberedLine(300)), root);
  EXPECT_EQ(root, same);
  EXPECT_EQ(root->kind, kGroupNode);
  EXPECT_EQ(root->first->firstNumber, 300);
  EXPECT_EQ(root->second->firstNumber, 500);
  ASSERT_NE(loneLeafItem(root->second), nullptr);
  EXPECT_EQ(loneLeafItem(root->second)->number, 500);
  freeItemTree(&root);

  ItemTreeNode* lone = makeItemNode(nullptr, numberedLine(100));
  deleteItemByNumber(lone, 100);  // the root stays, empty
  EXPECT_EQ(leafCount(lone), 0);
  EXPECT_EQ(lone->kind, kSectionNode);
  freeItemTree(&lone);
}

TEST(SectionTree, DeletingTheOnlyItemEmptiesTheSection) {
  TreeWorkspace t;
  ItemTreeNode* sub = t.addSection("SUB", 900);
  t.add(numberedLine(100, 3), sub);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 4.0f);
  deleteItemByNumber(sub, 100);
  EXPECT_EQ(sub->first, nullptr);
  EXPECT_EQ(sub->second, nullptr);
  EXPECT_TRUE(boxIsVoid(sub->box));
  EXPECT_EQ(sub->firstNumber, 900);
  EXPECT_EQ(sub->lastNumber, 900);
  EXPECT_TRUE(isNodeEmpty(sub));
  deleteItemByNumber(sub, 100);  // absent: nothing
}

// A section "FRAME" of the class numbered 100 in the root, holding a line.
ItemTreeNode* addFrame(TreeWorkspace& t, int16_t sectionClass) {
  SectionItem* item = newNamedSectionItem("FRAME", 100);
  item->typeCode = sectionClass;
  ItemTreeNode* frame = t.add(item);
  t.add(numberedLine(100, 0), frame);
  return frame;
}

TEST(SectionTree, ClassBoxedByFirstKeepsTheSectionBox) {
  TreeWorkspace t;
  ItemTreeNode* frame = addFrame(t, kClassBoxedByFirst);
  ItemTreeNode* group = newItemNode();
  ItemTreeNode* leaf = makeItemNode(&t.workspace, numberedLine(200, 50));
  // Assemble a group of the frame section and a leaf by hand.
  unlinkItemNode(frame);
  group->kind = kSectionNode;
  group->first = frame;
  group->second = leaf;
  frame->parent = group;
  leaf->parent = group;
  refreshNodePath(leaf);
  EXPECT_TRUE(boxesIdentical(group->box, frame->box));
  EXPECT_FLOAT_EQ(group->box.xmax, 1.0f);
  freeItemTree(&group);
}

TEST(SectionTree, UnlinkKeepsSectionNodesAndCollapsesGroups) {
  TreeWorkspace t;
  ItemTreeNode* sub = t.addSection("SUB", 5000);
  ItemTreeNode* a = t.addSection("A", 100, sub);
  t.add(numberedLine(200, 2), sub);
  SectionRecord* record = sub->record;
  unlinkItemNode(a);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(sub->record, record);  // the section node keeps its record
  EXPECT_EQ(sub->first->firstNumber, 200);
  EXPECT_EQ(sub->second, nullptr);
  EXPECT_FLOAT_EQ(sub->box.xmin, 2.0f);
  freeItemTree(&a);

  // In a plain group the sibling's content takes the group's place; the
  // unlinked leaf takes its items along.
  TreeWorkspace u;
  const int16_t count = 4 * kLeafCapacity;
  for (int16_t n = 1; n <= count; ++n) u.add(numberedLine(n, float(n)));
  ItemTreeNode* leaf = findItemByNumber(u.root(), kLeafCapacity + 1);
  ItemTreeNode* group = leaf->parent;
  ASSERT_EQ(group->record, nullptr);
  ItemTreeNode* sibling = group->first == leaf ? group->second : group->first;
  int16_t siblingFirst = sibling->firstNumber;
  unlinkItemNode(leaf);
  EXPECT_EQ(group->firstNumber, siblingFirst);
  for (int16_t n = 1; n <= count; ++n)
    EXPECT_EQ(findItemByNumber(u.root(), n) != nullptr, n < leaf->firstNumber || n > leaf->lastNumber) << n;
  checkSubtree(u.root(), u.root());
  freeItemTree(&leaf);
}

// A section left alone in a plain group keeps its node: pointers held to
// the sections of a tree stay good while the entries beside them are taken
// out, whatever order the tree was built and emptied in.
TEST(SectionTree, SectionsKeepTheirNodesWhenSiblingsAreTakenOut) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    TreeWorkspace t;
    std::vector<int16_t> numbers;
    for (int16_t n = 1; n <= 8; ++n) numbers.push_back(static_cast<int16_t>(100 * n));
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<std::pair<int16_t, ItemTreeNode*>> sections;
    std::vector<int16_t> items;
    for (int16_t n : numbers) {
      if ((n / 100) % 2) {
        sections.emplace_back(n, t.addSection(("S" + std::to_string(n / 100)).c_str(), n));
      } else {
        t.add(numberedLine(n, float(n)));
        items.push_back(n);
      }
    }
    std::shuffle(items.begin(), items.end(), random);
    for (int16_t n : items) {
      ItemTreeNode* out = detachEntry(t.root(), n);
      ASSERT_NE(out, nullptr);
      freeItemTree(&out);
      for (const auto& [number, node] : sections) {
        ASSERT_EQ(findSectionNode(t.root(), number), node) << trial << " " << n << " " << number;
        EXPECT_EQ(node->record->parentSection, t.root());
      }
      checkSubtree(t.root(), t.root());
    }
  }
}

TEST(SectionTree, ManyInsertionsStayOrderedAndShallow) {
  TreeWorkspace t;
  std::vector<int16_t> numbers;
  for (int16_t n = 1; n <= 4000; ++n) numbers.push_back(n);
  std::mt19937 random(7);
  std::shuffle(numbers.begin(), numbers.end(), random);
  for (int16_t n : numbers) t.add(numberedLine(n, float(n % 97)));
  // Random order behaves like a random search tree: about 4.3 ln n at most.
  EXPECT_LE(checkSubtree(t.root(), t.root()), 50);
  for (int16_t n = 1; n <= 4000; ++n) ASSERT_NE(findItemByNumber(t.root(), n), nullptr) << n;
  for (int16_t n = 1; n <= 4000; n += 2) deleteItemByNumber(t.root(), n);
  checkSubtree(t.root(), t.root());
  for (int16_t n = 1; n <= 4000; ++n) EXPECT_EQ(findItemByNumber(t.root(), n) != nullptr, n % 2 == 0) << n;

  // Ascending inserts stay shallow as well.
  TreeWorkspace ascending;
  for (int16_t n = 1; n <= 4000; ++n) ascending.add(numberedLine(n));
  EXPECT_LE(checkSubtree(ascending.root(), ascending.root()), 20);
}

TEST(SectionTree, SubSectionsOccupyOneNumber) {
  TreeWorkspace t;
  t.add(numberedLine(100));
  t.addSection("SUB", 200);
  t.add(numberedLine(300, 2));
  // Splits move a section's record to another node: find it again by number.
  ItemTreeNode* sub = findItemByNumber(t.root(), 200);
  t.add(numberedLine(100, 10), sub);  // the same number inside the sub-section
  t.add(numberedLine(150, 12), sub);
  EXPECT_EQ(sub->kind, kSectionNode);
  EXPECT_EQ(nameOf(sub), "SUB       ");
  EXPECT_EQ(sub->record->parentSection, t.root());
  EXPECT_EQ(findItemByNumber(t.root(), 200), sub);
  EXPECT_EQ(findItemByNumber(t.root(), 150), nullptr);  // never inside a sub-section
  EXPECT_EQ(directNumbers(t.root()), (std::vector<int>{100, 200, 300}));
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 13.0f);

  Item* items = nullptr;
  collectItemNodes(t.root(), &items);
  std::vector<int> order;
  for (Item* e = items; e; e = e->next) order.push_back(e->number);
  EXPECT_EQ(order, (std::vector<int>{100, 100, 150, 300}));

  ItemTreeNode* detached = nullptr;
  detachItemByNumber(t.root(), 200, &detached);
  EXPECT_EQ(detached, sub);
  EXPECT_EQ(sub->record->parentSection, nullptr);
  EXPECT_EQ(directNumbers(t.root()), (std::vector<int>{100, 300}));
  Item* subItems = nullptr;
  collectItemNodes(detached, &subItems);
  releaseItemTree(&detached);  // the items stay with the caller
  EXPECT_EQ(detached, nullptr);
  EXPECT_EQ(countItems(subItems), 2);
  freeItemList(&subItems);
}

SectionItem* externalItem(const char* name, int16_t n, const char* file, int16_t part = 0) {
  SectionItem* item = newNamedSectionItem(name, n);
  item->external = 1;
  std::snprintf(item->fileName.data(), item->fileName.size(), "%s", file);
  item->placement = identityTransform();
  item->placement.ox = 100.0f;
  item->partNumber = part;
  return item;
}

// A section of items 1.00..6.00 with sub-section S at 3.50 holding 1.00 and
// 2.00, and an external section at 8.00.
struct EntryTree : TreeWorkspace {
  ItemTreeNode* sub = nullptr;
  EntryTree() {
    for (int16_t n = 100; n <= 600; n += 100) add(numberedLine(n, n / 100.0f));
    sub = addSection("S", 350);
    add(numberedLine(100, 50.0f), sub);
    add(numberedLine(200, 51.0f), sub);
    ItemTreeNode* ext = addSection("EXT", 800);
    ext->kind = kExternalNode;
  }
  SectionEntry entry(int16_t n) { return findEntry(root(), n); }
  std::vector<int> entryNumbers(ItemTreeNode* section) {
    std::vector<int> out;
    forEachEntry(section, [&](const SectionEntry& e) { out.push_back(e.number()); });
    return out;
  }
};

TEST(SectionTree, EntriesAreItemsOrSubSections) {
  EntryTree t;
  // The walk gives the direct entries in order, a sub-section as one entry.
  EXPECT_EQ(t.entryNumbers(t.root()), (std::vector<int>{100, 200, 300, 350, 400, 500, 600, 800}));
  std::vector<int> firstThree;
  forEachEntry(t.root(), [&](const SectionEntry& e) {
    firstThree.push_back(e.number());
    return firstThree.size() < 3;
  });
  EXPECT_EQ(firstThree, (std::vector<int>{100, 200, 300}));
  std::vector<float> below;
  forEachItemBelow(t.root(), [&](const Item* item) { below.push_back(asLine(item)->geometry.start.x); });
  EXPECT_EQ(below, (std::vector<float>{1, 2, 3, 50, 51, 4, 5, 6}));

  struct Case {
    int16_t number;
    bool item, section;
  };
  for (const Case& c : {Case{100, true, false}, Case{350, false, true}, Case{800, false, true},
                        Case{150, false, false}, Case{700, false, false}}) {
    SCOPED_TRACE(c.number);
    const SectionEntry e = t.entry(c.number);
    EXPECT_EQ(e.item != nullptr, c.item);
    EXPECT_EQ(e.section != nullptr, c.section);
    EXPECT_EQ(hasEntry(t.root(), c.number), c.item || c.section);
    EXPECT_EQ(findItem(t.root(), c.number) != nullptr, c.item);
    EXPECT_EQ(findSectionNode(t.root(), c.number) != nullptr, c.section);
  }
  // A sub-section's items are its own entries, not its parent's.
  EXPECT_FLOAT_EQ(asLine(findItem(t.sub, 200))->geometry.start.x, 51.0f);
  EXPECT_EQ(findSectionNode(t.root(), 350), t.sub);
  EXPECT_FLOAT_EQ(entryBox(t.entry(200)).xmin, 2.0f);
}

TEST(SectionTree, DetachingReplacingAndRenumberingEntries) {
  EntryTree t;
  // An item comes out alone; a section number gives no item.
  EXPECT_EQ(detachItem(t.root(), 350), nullptr);
  EXPECT_EQ(detachSectionNode(t.root(), 600), nullptr);
  Item* six = detachItem(t.root(), 600);
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six->number, 600);
  EXPECT_FALSE(hasEntry(t.root(), 600));
  freeItem(&six);
  EXPECT_EQ(t.entryNumbers(t.root()), (std::vector<int>{100, 200, 300, 350, 400, 500, 800}));

  // A section comes out with its content and goes back under a new number.
  ItemTreeNode* sub = detachSectionNode(t.root(), 350);
  ASSERT_EQ(sub, t.sub);
  renumberDetachedEntry(sub, 900);
  insertItemNode(sub, t.root());
  EXPECT_EQ(findSectionNode(t.root(), 900), t.sub);
  EXPECT_EQ(t.entryNumbers(t.sub), (std::vector<int>{100, 200}));
  // So does an item, numbered with it.
  ItemTreeNode* moved = detachEntry(t.root(), 100);
  ASSERT_NE(moved, nullptr);
  renumberDetachedEntry(moved, 150);
  insertItemNode(moved, t.root());
  ASSERT_NE(findItem(t.root(), 150), nullptr);
  EXPECT_EQ(findItem(t.root(), 150)->number, 150);
  EXPECT_EQ(t.entryNumbers(t.root()), (std::vector<int>{150, 200, 300, 400, 500, 800, 900}));

  // An item put in another's place, or changed where it stands: the boxes follow.
  Item* far = numberedLine(500, 70.0f);
  EXPECT_TRUE(replaceItemEntry(&t.workspace, t.root(), far));
  EXPECT_EQ(findItem(t.root(), 500), far);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 71.0f);
  asLine(far)->geometry.end.x = 90.0f;
  refreshItemEntry(t.root(), 500);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 90.0f);
  // A section number, or a SECTION item, is not replaced.
  Item* line = numberedLine(900);
  EXPECT_FALSE(replaceItemEntry(&t.workspace, t.root(), line));
  freeItem(&line);

  // Copies of entries keep their numbers; a section's copy takes its content.
  ItemTreeNode* copy = copyEntryNode(findEntry(t.root(), 900));
  renumberDetachedEntry(copy, 950);
  insertItemNode(copy, t.root());
  EXPECT_EQ(t.entryNumbers(findSectionNode(t.root(), 950)), (std::vector<int>{100, 200}));
  EXPECT_NE(findSectionNode(t.root(), 950), t.sub);
}

TEST(SectionTree, ExternalSectionsHoldTheirWorkspace) {
  TreeWorkspace t;
  ItemTreeNode* node = t.add(externalItem("EXT", 100, "C:\\lib\\lid.xrq"));
  EXPECT_EQ(node->kind, kExternalNode);
  ASSERT_NE(node->record->ref, nullptr);
  EngineContext* lid = node->record->ref->workspace;
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(lid->fileTitle, "lid.xrq");
  EXPECT_EQ(lid->useCount, 1);
  EXPECT_EQ(t.workspace.nextWorkspace, lid);
  EXPECT_EQ(t.root()->kind, kSectionNode);

  // The content's box, placed: refreshed once the design is there.
  lid->root = newNamedSectionNode("");
  insertItemInSection(lid, numberedLine(100, 5), lid->root, nullptr);
  refreshExternalSections(t.root());
  node = findItemByNumber(t.root(), 100);
  EXPECT_FLOAT_EQ(node->box.xmin, 105.0f);
  EXPECT_FLOAT_EQ(t.root()->box.xmax, 106.0f);

  // A second reference to the same file shares the workspace.
  t.add(externalItem("EXT2", 200, "D:\\LID.XRQ"));
  EXPECT_EQ(lid->useCount, 2);
  deleteItemByNumber(t.root(), 100);
  EXPECT_EQ(lid->useCount, 1);
  EXPECT_EQ(t.workspace.nextWorkspace, lid);
  deleteItemByNumber(t.root(), 200);  // the last use: the workspace goes
  EXPECT_EQ(t.workspace.nextWorkspace, nullptr);

  // A part of the same workspace counts no use and touches no workspace.
  ItemTreeNode* part = t.add(externalItem("P1", 300, "self.xrq", 1));
  EXPECT_EQ(part->record->ref->workspace, &t.workspace);
  EXPECT_EQ(t.workspace.useCount, 0);
  deleteItemByNumber(t.root(), 300);
  EXPECT_EQ(t.workspace.useCount, 0);
  EXPECT_EQ(t.workspace.nextWorkspace, nullptr);
}

TEST(SectionTree, InsertingBesideASectionKeepsItsNodeAndCursors) {
  TreeWorkspace t;
  EngineView view;
  constructEngineView(&view);
  initEngineView(&view);
  CurrentContextScope current(&t.workspace, &view);
  t.add(numberedLine(100));
  ItemTreeNode* sub = t.addSection("SUB", 500);
  t.add(numberedLine(450, 5), sub);
  view.targetCursor.section = sub;
  view.sectionCursor.section = sub;
  t.workspace.savedCursor.section = sub;
  t.add(numberedLine(900, 3));  // goes beside the section: a new group takes both
  t.add(numberedLine(700, 6));
  EXPECT_EQ(findItemByNumber(t.root(), 500), sub);
  EXPECT_EQ(nameOf(sub), "SUB       ");
  EXPECT_EQ(sub->record->parentSection, t.root());
  EXPECT_EQ(view.targetCursor.section, sub);
  EXPECT_EQ(view.sectionCursor.section, sub);
  EXPECT_EQ(t.workspace.savedCursor.section, sub);
  EXPECT_EQ(directNumbers(t.root()), (std::vector<int>{100, 500, 700, 900}));
  EXPECT_EQ(directNumbers(sub), (std::vector<int>{450}));
  checkSubtree(t.root(), t.root());
  destructEngineViewMembers(&view);
}

// Insertion orders that degenerate unbalanced search trees.
enum class Order { Ascending, Descending, AlternatingEnds, Bisection, Shuffled };

std::vector<int16_t> insertionOrder(Order order, int count) {
  std::vector<int16_t> sorted;
  for (int i = 1; i <= count; ++i) sorted.push_back(static_cast<int16_t>(i));
  std::vector<int16_t> out;
  switch (order) {
    case Order::Ascending: return sorted;
    case Order::Descending: return {sorted.rbegin(), sorted.rend()};
    case Order::AlternatingEnds:
      for (int low = count / 2, high = low + 1; low >= 0 || high < count; --low, ++high) {
        if (low >= 0) out.push_back(sorted[size_t(low)]);
        if (high < count) out.push_back(sorted[size_t(high)]);
      }
      return out;
    case Order::Bisection: {
      std::vector<std::pair<int, int>> spans{{0, count - 1}};
      for (size_t i = 0; i < spans.size(); ++i) {
        auto [l, h] = spans[i];
        if (l > h) continue;
        int m = (l + h) / 2;
        out.push_back(sorted[size_t(m)]);
        spans.push_back({l, m - 1});
        spans.push_back({m + 1, h});
      }
      return out;
    }
    case Order::Shuffled:
      std::shuffle(sorted.begin(), sorted.end(), std::mt19937(11));
      return sorted;
  }
  return out;
}

// A height-balanced tree of n leaves is at most 1.44 log2(n + 2) deep.
int depthBound(int n) { return static_cast<int>(1.45 * std::log2(n + 2.0)) + 1; }

TEST(SectionTree, DepthStaysLogarithmicForEveryOrder) {
  const int count = 30000;
  for (Order order : {Order::Ascending, Order::Descending, Order::AlternatingEnds, Order::Bisection,
                      Order::Shuffled}) {
    SCOPED_TRACE(static_cast<int>(order));
    TreeWorkspace t;
    const std::vector<int16_t> numbers = insertionOrder(order, count);
    for (int16_t n : numbers) t.add(numberedLine(n, float(n % 89)));
    EXPECT_LE(checkSubtree(t.root(), t.root()), depthBound(count));
    Item* items = nullptr;
    collectItemNodes(t.root(), &items);
    int seen = 0;
    for (const Item* e = items; e; e = e->next) EXPECT_EQ(e->number, ++seen);
    EXPECT_EQ(seen, count);
    // Removing in the same order (one end at a time for the first three)
    // keeps the bound.
    for (size_t i = 0; i < numbers.size(); i += 3) deleteItemByNumber(t.root(), numbers[i]);
    EXPECT_LE(checkSubtree(t.root(), t.root()), depthBound(count - count / 3));
    for (size_t i = 0; i < numbers.size(); ++i)
      ASSERT_EQ(findItemByNumber(t.root(), numbers[i]) != nullptr, i % 3 != 0) << numbers[i];
  }
}

// Number queries, section visits and window visits answer as a plain scan of
// the entries would, on a tree built in shuffled order with sub-sections
// among the items.
TEST(SectionTree, OrderedQueriesAgreeWithAPlainScan) {
  TreeWorkspace t;
  std::vector<int16_t> numbers;
  for (int16_t n : insertionOrder(Order::Shuffled, 600)) numbers.push_back(static_cast<int16_t>(n * 10));
  std::vector<int> sections;
  for (int16_t n : numbers) {
    if (n % 70 == 0) {
      ItemTreeNode* sub = t.addSection("S", n);
      t.add(numberedLine(100, float(n)), sub);
      sections.push_back(n);
    } else {
      t.add(numberedLine(n, float(n % 97)));
    }
  }
  std::sort(numbers.begin(), numbers.end());
  std::sort(sections.begin(), sections.end());
  for (int n = -5; n <= 6015; n += 3) {
    SCOPED_TRACE(n);
    auto after = std::lower_bound(numbers.begin(), numbers.end(), n);
    EXPECT_EQ(entryNumberAtOrAfter(t.root(), n), after == numbers.end() ? kNoItemNumber : *after);
    auto before = std::upper_bound(numbers.begin(), numbers.end(), n);
    EXPECT_EQ(entryNumberAtOrBefore(t.root(), n), before == numbers.begin() ? 0 : *(before - 1));
    EXPECT_EQ(countEntriesBetween(t.root(), n, n + 100), std::upper_bound(numbers.begin(), numbers.end(), n + 100) -
                                                            std::lower_bound(numbers.begin(), numbers.end(), n));
  }
  EXPECT_EQ(lastEntryNumber(t.root()), numbers.back());

  std::vector<int> seen;
  forEachSectionEntry(t.root(), [&](ItemTreeNode* sub) { seen.push_back(sub->firstNumber); });
  EXPECT_EQ(seen, sections);
  seen.clear();
  forEachSectionEntry(t.root(), [&](ItemTreeNode* sub) {
    seen.push_back(sub->firstNumber);
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{sections[0], sections[1]}));

  // Items below meeting a window: the sub-sections' items count, in order.
  const BoundingBox window{10.0f, 30.0f, 0.5f, 0.8f};
  std::vector<const Item*> expected, met;
  forEachItemBelow(t.root(), [&](const Item* item) {
    BoundingBox box;
    itemBox(item, &box);
    if (!(box.xmax < window.xmin || box.xmin > window.xmax || box.ymax < window.ymin || box.ymin > window.ymax))
      expected.push_back(item);
  });
  forEachItemMeeting(t.root(), window, [&](const Item* item) { met.push_back(item); });
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(met, expected);

  // Renumbering gives the entries and their items step multiples in order.
  renumberEntries(t.root(), 10);
  std::vector<int> renumbered;
  forEachEntry(t.root(), [&](const SectionEntry& e) {
    renumbered.push_back(e.number());
    if (e.item) {
      EXPECT_EQ(findItem(t.root(), e.number()), e.item);
    }
  });
  ASSERT_EQ(renumbered.size(), numbers.size());
  for (size_t i = 0; i < renumbered.size(); ++i) ASSERT_EQ(renumbered[i], int(10 * (i + 1)));
  checkSubtree(t.root(), t.root());
}

// Heights as the balancing keeps them: a plain group's is one more than its
// higher child's (leaves and sub-sections count 0); sibling heights differ
// by at most one.
int checkHeights(const ItemTreeNode* node, const ItemTreeNode* section) {
  if (!node || node->kind == kLeafNode || (node->record && node != section)) return 0;
  if (!node->first) return 0;
  const int f = checkHeights(node->first, section);
  const int g = node->second ? checkHeights(node->second, section) : 0;
  if (node->second) {
    EXPECT_LE(std::abs(f - g), 1);
  }
  const int height = 1 + std::max(f, g);
  if (node != section) {
    EXPECT_EQ(node->height, height);
  }
  return height;
}

// A run built at once gives the same content, walk and invariants as the
// same items inserted one by one, and the tree keeps balancing afterwards.
TEST(SectionTree, RunBuiltAtOnceMatchesOneByOneInsertion) {
  struct Case {
    const char* name;
    std::vector<int16_t> before;  // inserted one by one first (0: a section)
    std::vector<int16_t> run;
  };
  std::vector<int16_t> ascending;
  for (int16_t n = 1; n <= 1000; ++n) ascending.push_back(n);
  std::vector<int16_t> above;
  for (int16_t n = 501; n <= 1500; ++n) above.push_back(n);
  const std::vector<Case> cases = {
      {"empty section", {}, ascending},
      {"single item", {}, {7}},
      {"above a section and items", {0, 10, 20}, above},
      {"content above the run", {250, 2500}, above},
      {"not ascending", {}, {5, 3, 9, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeWorkspace bulk, single;
    for (TreeWorkspace* t : {&bulk, &single}) {
      for (int16_t n : c.before) {
        if (n == 0) t->addSection("S", 300);
        else t->add(numberedLine(n, float(n % 37)));
      }
    }
    std::vector<Item*> run;
    for (int16_t n : c.run) {
      run.push_back(numberedLine(n, float(n % 37)));
      single.add(numberedLine(n, float(n % 37)));
    }
    insertItemRunInSection(&bulk.workspace, run.data(), static_cast<int>(run.size()), bulk.root());
    EXPECT_TRUE(std::all_of(run.begin(), run.end(), [](Item* e) { return e == nullptr; }));
    EXPECT_EQ(directNumbers(bulk.root()), directNumbers(single.root()));
    EXPECT_TRUE(boxesIdentical(bulk.root()->box, single.root()->box));
    EXPECT_EQ(bulk.root()->kind, single.root()->kind);
    const int count = static_cast<int>(c.before.size() + c.run.size());
    EXPECT_LE(checkSubtree(bulk.root(), bulk.root()), depthBound(count));
    checkHeights(bulk.root(), bulk.root());
    // More insertions and removals keep the bound.
    for (int16_t n = 2000; n < 2400; ++n) bulk.add(numberedLine(n));
    for (int16_t n : c.run) deleteItemByNumber(bulk.root(), n);
    EXPECT_LE(checkSubtree(bulk.root(), bulk.root()), depthBound(count + 400));
    checkHeights(bulk.root(), bulk.root());
  }
}

TEST(SectionTree, SectionsAmongManyItemsKeepTheirNodes) {
  TreeWorkspace t;
  std::vector<ItemTreeNode*> sections;
  for (int16_t n : insertionOrder(Order::AlternatingEnds, 3000)) {
    if (n % 100 == 0) sections.push_back(t.addSection("S", n));
    else t.add(numberedLine(n));
  }
  EXPECT_LE(checkSubtree(t.root(), t.root()), depthBound(3000));
  for (ItemTreeNode* section : sections) {
    EXPECT_EQ(findItemByNumber(t.root(), section->firstNumber), section);
    EXPECT_EQ(section->record->parentSection, t.root());
  }
  EXPECT_EQ(t.root()->kind, kSectionNode);
}

TEST(SectionTree, CopyTreeWithSectionsAndTransform) {
  TreeWorkspace t;
  CurrentContextScope current(&t.workspace, nullptr);
  t.add(numberedLine(100));
  t.addSection("INNER", 200);
  t.add(numberedLine(300, 2));
  t.add(numberedLine(100, 4), findItemByNumber(t.root(), 200));
  auto* con = newItemOf<ConItem>();
  con->number = 400;
  t.add(con);
  EXPECT_EQ(t.root()->noExtent, 1);

  Transform2D shift = identityTransform();
  shift.ox = 10.0f;
  ItemTreeNode* copy = copyItemTree(t.root(), &shift);
  EXPECT_EQ(directNumbers(copy), (std::vector<int>{100, 200, 300, 400}));
  ItemTreeNode* inner = findItemByNumber(copy, 200);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(nameOf(inner), "INNER     ");
  EXPECT_EQ(inner->record->parentSection, copy);
  Item* copied = findItem(inner, 100);
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(asLine(copied)->geometry.start.x, 14.0f);
  EXPECT_NE(copied, findItem(findSectionNode(t.root(), 200), 100));
  EXPECT_FLOAT_EQ(copy->box.xmin, 10.0f);
  EXPECT_EQ(copy->noExtent, 1);
  freeItemTree(&copy);
  EXPECT_EQ(copy, nullptr);

  // A leaf's copy holds copies of its items under their numbers.
  ItemTreeNode* leaf = findItemByNumber(t.root(), 300);
  ItemTreeNode* leafCopy = copyItemTree(leaf);
  EXPECT_EQ(leafCopy->kind, kLeafNode);
  ASSERT_EQ(leafCount(leafCopy), leafCount(leaf));
  EXPECT_EQ(leafNumber(leafCopy, 0), 300);
  EXPECT_EQ(leafItem(leafCopy, 0)->number, 300);
  EXPECT_NE(leafItem(leafCopy, 0), leafItem(leaf, 0));
  checkLeaf(leafCopy);
  freeItemTree(&leafCopy);
}

// An image placed in an image frame keeps the frame's box in a leaf of its
// own: no other item joins that leaf, and a run of items with an image is
// inserted one by one.
TEST(SectionTree, AnImageInAFrameKeepsTheFramesBox) {
  TreeWorkspace t;
  ItemTreeNode* frame = addFrame(t, kClassImageFrame);
  t.add(numberedLine(200, 9.0f), frame);
  const BoundingBox frameBox = frame->box;
  auto* image = newItemOf<ImageItem>();
  image->number = 300;
  image->corners = {Point2D{3, 0}, Point2D{4, 0}, Point2D{4, 0.5f}, Point2D{3, 0.5f}};
  ItemTreeNode* leaf = t.add(image, frame);
  EXPECT_EQ(leafCount(leaf), 1);
  EXPECT_TRUE(boxesIdentical(leafItemBox(leaf, 0), frameBox));
  t.add(numberedLine(400, 2.0f), frame);
  EXPECT_NE(findItemByNumber(frame, 400), leaf);
  EXPECT_EQ(leafCount(leaf), 1);
  EXPECT_TRUE(boxesIdentical(leaf->box, frameBox));
  EXPECT_EQ(directNumbers(frame), (std::vector<int>{100, 200, 300, 400}));

  auto* second = newItemOf<ImageItem>();
  second->number = 600;
  std::vector<Item*> run{numberedLine(500, 1.0f), second, numberedLine(700, 5.0f)};
  insertItemRunInSection(&t.workspace, run.data(), static_cast<int>(run.size()), frame);
  ItemTreeNode* secondLeaf = findItemByNumber(frame, 600);
  EXPECT_EQ(leafCount(secondLeaf), 1);
  EXPECT_TRUE(boxesIdentical(secondLeaf->box, frameBox));
  EXPECT_EQ(directNumbers(frame), (std::vector<int>{100, 200, 300, 400, 500, 600, 700}));
  checkSubtree(frame, frame);
}

TEST(SectionTree, InsertingAtACursorUndoesItsTransform) {
  TreeWorkspace t;
  SectionCursor cursor;
  cursor.workspace = &t.workspace;
  cursor.section = t.root();
  cursor.hasTransform = 1;
  rotationTransform(1.5707963267948966, cursor.transform);  // a quarter turn
  auto* line = newItemOf<LineItem>();
  line->number = 100;
  line->geometry.start = {1.0f, 0.0f};
  line->geometry.end = {2.0f, 0.0f};
  line->geometry.length = 1.0f;
  Item* text = newItemOf<TextItem>();
  text->number = 200;
  asText(text)->placement.position = {0.0f, 3.0f};
  insertAtCursorInWorkspace(&t.workspace, line, cursor, nullptr);
  insertAtCursorInWorkspace(&t.workspace, text, cursor, nullptr);
  const SegmentGeom& stored = asLine(findItem(t.root(), 100))->geometry;
  EXPECT_NEAR(stored.start.x, 0.0f, 1e-6);
  EXPECT_NEAR(stored.start.y, -1.0f, 1e-6);
  EXPECT_NEAR(stored.end.y, -2.0f, 1e-6);
  const Point2D& position = asText(findItem(t.root(), 200))->placement.position;
  EXPECT_NEAR(position.x, 3.0f, 1e-6);
  EXPECT_NEAR(position.y, 0.0f, 1e-6);
}

TEST(SectionTree, ClearAndEmptiness) {
  TreeWorkspace t;
  EXPECT_TRUE(isNodeEmpty(t.root()));
  EXPECT_TRUE(isNodeEmptyAndFree(nullptr));
  auto* mask = newItemOf<MaskItem>();
  mask->number = 100;
  ItemTreeNode* leaf = t.add(mask);
  EXPECT_EQ(leaf->noExtent, 1);
  EXPECT_TRUE(boxIsVoid(leaf->box));
  EXPECT_TRUE(isNodeEmpty(t.root()));          // no extent ...
  EXPECT_FALSE(isNodeEmptyAndFree(t.root()));  // ... but not free
  t.add(numberedLine(200));
  EXPECT_FALSE(isNodeEmpty(t.root()));
  ItemTreeNode* line = findItemByNumber(t.root(), 200);
  EXPECT_EQ(line, leaf);  // the line went into the mask's leaf
  EXPECT_EQ(leaf->noExtent, 1);
  EXPECT_FALSE(boxIsVoid(leaf->box));
  clearItemNode(line);
  EXPECT_EQ(leafCount(line), 0);
  EXPECT_EQ(line->kind, kGroupNode);
  clearItemNode(t.root());
  EXPECT_EQ(t.root()->first, nullptr);
  EXPECT_NE(t.root()->record, nullptr);
}

}  // namespace section_tree_test
}  // namespace
}  // namespace engine
