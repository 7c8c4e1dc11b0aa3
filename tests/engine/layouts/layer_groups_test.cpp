// Item lists split by layer, and the sizes parts keep when their geometry
// goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layouts/layer_groups.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layer_groups_test {

using engine::testing::LayerWorkspace;

// A tree with the user section :S:U next to :S:D, and top-level sections O3 (number 500), O5
// (number 700) and OX. The tests need both kinds of name: an O followed by digits gives a layer,
// while :S:U and OX do not.
struct Layers : LayerWorkspace {
  Layers() {
    ItemTreeNode* s = addSection("S", 100);
    addSection("U", 200, s);
    addSection("D", 100, s);
    for (int k : {3, 5}) addSection(("O" + std::to_string(k)).c_str(), int16_t(200 + 100 * k));
    addSection("OX", 1000);
  }
  // An entry for item n of the section.
  ItemListEntry* entry(const char* path, int16_t n) {
    // The entry takes its section from the cursor, so a path that is not in the tree built above
    // gives no usable entry.
    SectionCursor cursor;
    setSectionCursor(&workspace, section(path), &cursor);
    return newItemListEntryFor(cursor, n);
  }
};

// The result is -1 for a missing entry as well as for one without ranges, so a list that ends too
// early fails the comparison instead of crashing.
int firstNumber(const ItemListEntry* e) { return e && e->ranges ? e->ranges->first : -1; }

TEST(LayerGroups, EntriesGoToTheirLayersInOrder) {
  Layers w;
  ItemListEntry* list = nullptr;
  appendItemListEntry(w.entry(":O3", 100), &list);
  appendItemListEntry(w.entry(":S:U", 200), &list);
  appendItemListEntry(w.entry(":O3", 300), &list);
  appendItemListEntry(w.entry(":O5", 400), &list);
  appendItemListEntry(w.entry(":OX", 500), &list);  // no layer section: layer 0
  LayerItemLists groups = groupItemListByLayer(list);
  // Layers come out in rising order although layer 3 is met first in the list, and lists[i]
  // belongs to layers[i].
  EXPECT_EQ(groups.layers, (std::vector<int>{0, 3, 5}));
  ASSERT_EQ(groups.lists.size(), 3u);
  EXPECT_EQ(firstNumber(groups.lists[0]), 200);
  EXPECT_EQ(firstNumber(groups.lists[0]->next), 500);
  EXPECT_EQ(firstNumber(groups.lists[1]), 100);
  EXPECT_EQ(firstNumber(groups.lists[1]->next), 300);
  // The group's chain ends here although the entry with 300 is followed by the one with 400 in the
  // given list, so the groups hold entries of their own. That is why both releases below are
  // needed.
  EXPECT_EQ(groups.lists[1]->next->next, nullptr);
  EXPECT_EQ(firstNumber(groups.lists[2]), 400);
  // The given list is left as it was.
  EXPECT_EQ(firstNumber(list->next), 200);
  releaseLayerItemLists(groups);
  releaseItemList(&list);
  EXPECT_TRUE(groupItemListByLayer(nullptr).layers.empty());
}

TEST(LayerGroups, PartsWithoutGeometryKeepTheirFormerBox) {
  Layers w;
  w.setNumber("STDR.NPARTS", 4);
  w.workspace.partCount = 4;
  w.setNumber("STDR.P2.TYPE", kPartTypeOrdinary);
  w.setNumber("STDR.P3.TYPE", kPartTypeOutput);
  w.setNumber("STDR.P4.TYPE", kPartTypeRemainder);
  // Part 4 still holds geometry.
  ItemTreeNode* p4 = w.addSection("P4", 100, w.section(":S:U"));
  w.add(testkit::line({0, 0}, {5, 5}, {.type = 1, .number = 100}), p4);
  refreshNodePath(p4);
  const BoundingBox before{0, 50, 0, 20};
  // Boxes are indexed by part number, hence five entries for four parts.
  std::vector<BoundingBox> boxes(5, before);
  boxes[1] = BoundingBox{};  // no box before
  // The flag is cleared first so that the value read after the call can come only from the call
  // itself.
  setUndoFlag(0);
  // Only part 2 meets every condition: it had a box, it is an ordinary part and it has no geometry
  // left.
  EXPECT_EQ(keepStoredPartSizes(&w.workspace, boxes), 1);
  EXPECT_EQ(undoPartsChangedFlag(), 1);
  EXPECT_EQ(getPartSizeSection(&w.workspace, 1), nullptr);
  ASSERT_NE(getPartSizeSection(&w.workspace, 2), nullptr);
  EXPECT_FLOAT_EQ(getPartSizeSection(&w.workspace, 2)->box.xmax, 50.0f);
  EXPECT_EQ(getPartSizeSection(&w.workspace, 3), nullptr);  // an output part
  EXPECT_EQ(getPartSizeSection(&w.workspace, 4), nullptr);  // its geometry gives its box
  setUndoFlag(0);
}

}  // namespace layer_groups_test
}  // namespace
}  // namespace engine
