// The small questions asked about canvas parts: shown, hidden by layers,
// document-plot kind, empty, locks, dimensions and where sections lie.
#include "engine/layouts/part_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace part_queries_test {

using engine::testing::LayerWorkspace;
using engine::testing::nameOf;

// A canvas of three parts with the layers ":S" (user section "U"), ":O1"
// (class 11, numbered 2.00), ":O2" (class 11, 3.00) and ":O3" (class 13,
// 4.00).
struct PartQueries : ::testing::Test {
  // "ZNOL" goes with the number of ":O" layers, ":S" not included; a test that adds ":O4" raises
  // it to 4.
  void SetUp() override {
    w.workspace.mode = 1;
    w.setNumber("STDR.NPARTS", 3);
    w.setNumber("ZNOL", 3);
    w.workspace.partCount = 3;
    ItemTreeNode* s = w.addLayer("S", 100);
    w.addLayer("D", 100, 0, s);
    w.addLayer("U", 200, 0, w.section(":S"));
    w.addLayer("O1", 200, 11);
    w.addLayer("O2", 300, 11);
    w.addLayer("O3", 400, 13);
  }
  // Returns the part's section on the layer and makes it only when the lookup fails, so calling it
  // twice gives no duplicate. The number matters only when the section is made.
  ItemTreeNode* partOn(const char* layer, int n, int16_t number = 100) {
    const std::string name = "P" + std::to_string(n);
    if (ItemTreeNode* found = w.section((std::string(layer) + ":" + name).c_str())) return found;
    return w.addLayer(name.c_str(), number, 0, w.section(layer));
  }
  // Items get the fixed number 100, so the tests use one line per section.
  void line(ItemTreeNode* section, float x) {
    LineItem* item = makeLine({x, 0}, {x + 10, 10});
    item->number = 100;
    w.add(item, section);
  }
  void lineOn(const char* layer, int n) { line(partOn(layer, n), 0); }
  // A view whose filter shows only the root sections numbered low..high.
  void showOnly(EngineView& view, int16_t low, int16_t high) {
    // The filter is reset before the new range goes in, so that the range of an earlier call is
    // not just overwritten. The tests reset it once more at their end for the same reason.
    resetItemFilter(&view.filter);
    view.filter.categories = newCategoryRange(kCatItems, low, high);
  }
  LayerWorkspace w;
};

// The range 200 to 200 shows ":O1" but not ":O2", and one shown layer is enough to keep the part
// visible. The range 100 to 100 hides both.
TEST_F(PartQueries, ADocumentPlotIsHiddenOnlyByHiddenPlotLayers) {
  lineOn(":O1", 2);
  lineOn(":O2", 2);
  EngineView view;
  showOnly(view, 200, 200);  // O1 shown, O2 not
  EXPECT_FALSE(partHiddenByLayers(&w.workspace, &view, 2));
  showOnly(view, 100, 100);  // both hidden
  EXPECT_TRUE(partHiddenByLayers(&w.workspace, &view, 2));
  // A section on a layer of another class keeps it visible.
  lineOn(":O3", 2);
  // ":O3" at 4.00 is itself outside the filter's range. The part still does not count as hidden,
  // so it is the layer's class that decides here, not whether the layer is shown.
  EXPECT_FALSE(partHiddenByLayers(&w.workspace, &view, 2));
  // Layer 0 is not looked at; a part without sections is not hidden.
  EXPECT_FALSE(partHiddenByLayers(&w.workspace, &view, 1));
  resetItemFilter(&view.filter);
}

// Changes one condition at a time and compares the complete flag list, which has one entry per
// part number and an unused entry 0.
TEST_F(PartQueries, ShownFlagsLeaveOutEmptyDeletedSelectedAndHiddenPlots) {
  for (int n = 1; n <= 3; ++n) w.workspace.parts[size_t(n)].box = BoundingBox{0, 10, 0, 10};
  // A default box marks the part as empty, so its flag stays 0 throughout.
  w.workspace.parts[3].box = BoundingBox{};
  lineOn(":O1", 2);
  w.setNumber("STDR.P2.TYPE", kPartTypeDocPlot);
  EngineView view;
  showOnly(view, 100, 100);
  std::vector<uint8_t> flags;
  shownPartFlags(&w.workspace, &view, &flags);
  // Part 2 is a document plot whose only layer, ":O1" at 2.00, is filtered out. Part 1 is of
  // another type and does not depend on the layers.
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 0, 0}));
  showOnly(view, 100, 200);
  shownPartFlags(&w.workspace, &view, &flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 1, 0}));
  // Selection mode 0 takes the selected part out of the flags; with mode 1 below it is back in.
  w.workspace.selectedPart = 1;
  w.workspace.selectionMode = 0;
  shownPartFlags(&w.workspace, &view, &flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 0}));
  w.workspace.selectionMode = 1;
  w.setNumber("STDR.P2.DEL", 1);
  // The deleted state is cached per part, so the cache is set to -1 to have the changed "DEL"
  // variable read.
  w.workspace.parts[2].deletedCache = -1;
  shownPartFlags(&w.workspace, &view, &flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 0, 0}));
  resetItemFilter(&view.filter);
}

TEST_F(PartQueries, DocumentPlotKindTakesTheLastLayerHoldingMaterial) {
  // Part 1 on a class-11 layer and a later class-13 layer.
  lineOn(":O1", 1);
  lineOn(":O3", 1);
  // A class-11 layer stands for kind 1 and a class-13 layer for kind 2. Part 1 lies on both, and
  // the later layer wins.
  EXPECT_EQ(documentPlotKind(&w.workspace, 1, kPartTypeOrdinary), 2);
  // Part 2 on nothing: type 6 starts as 1, others as 0.
  EXPECT_EQ(documentPlotKind(&w.workspace, 2, kPartTypeDocPlot), 1);
  EXPECT_EQ(documentPlotKind(&w.workspace, 2, kPartTypeOrdinary), 0);
  // Any layer: the last non-empty plot layer.
  EXPECT_EQ(documentPlotKind(&w.workspace, -1, kPartTypeOrdinary), 2);
  // n = 0: only the layers of the code the type wants.
  EXPECT_EQ(documentPlotKind(&w.workspace, 0, kPartTypeRemainder), 1);
  EXPECT_EQ(documentPlotKind(&w.workspace, 0, kPartTypeOutput), 2);
  EXPECT_EQ(documentPlotKind(&w.workspace, 0, kPartTypeOrdinary), 0);
}

// Part number 0 asks about the design as a whole, and there the part's type matters: the line in
// output part 3 does not count for the design but does count for part 3 itself.
TEST_F(PartQueries, TheDesignIsEmptyWhenOnlyPartsOfOtherTypesHoldItems) {
  EXPECT_TRUE(isPartEmpty(&w.workspace, 0));
  w.setNumber("STDR.P3.TYPE", kPartTypeOutput);
  lineOn(":S:U", 3);
  EXPECT_TRUE(isPartEmpty(&w.workspace, 0));
  EXPECT_FALSE(isPartEmpty(&w.workspace, 3));
  EXPECT_TRUE(isPartEmpty(&w.workspace, 1));
  // Part 1 has no special type, so its line fills both the part and the design.
  lineOn(":S:U", 1);
  EXPECT_FALSE(isPartEmpty(&w.workspace, 0));
  EXPECT_FALSE(isPartEmpty(&w.workspace, 1));
  // Live index 2 is part 3 once part 2 is deleted.
  w.setNumber("STDR.P2.DEL", 1);
  w.workspace.parts[2].deletedCache = -1;
  EXPECT_FALSE(isPartEmpty(&w.workspace, 2));
}

// Part 0 takes its locks from the workspace array, any other part from its own text variable, a
// list of layer numbers separated by blanks.
TEST_F(PartQueries, LocksComeFromTheWorkspaceOrThePart) {
  w.workspace.overlayLocks[2] = 1;
  w.setText("STDR.P1.OVSLK$", "1 3");
  EXPECT_EQ(partLockOnLayer(&w.workspace, 0, 2), 1);
  EXPECT_EQ(partLockOnLayer(&w.workspace, 0, 1), 0);
  EXPECT_EQ(partLockOnLayer(&w.workspace, 1, 3), 1);
  // The workspace lock on layer 2 is not inherited by part 1, and part 2, which has no list, is
  // locked nowhere.
  EXPECT_EQ(partLockOnLayer(&w.workspace, 1, 2), 0);
  EXPECT_EQ(partLockOnLayer(&w.workspace, 2, 1), 0);
  // A layer number far outside the list must give 0 like any other unlocked layer.
  EXPECT_EQ(partLockOnLayer(&w.workspace, 1, 251), 0);
}

TEST_F(PartQueries, DimensionsOfAPartAndOfTheDesign) {
  w.setNumber("STDR.P1.L", 300);
  w.setNumber("STDR.P1.D", 50);
  w.setNumber("W", 7);
  Dimensions d;
  // The result is the number of dimensions found, here length and depth. The missing width is set
  // to 0 and its flag tells it from a real 0.
  EXPECT_EQ(getPartDimensions(&w.workspace, 1, &d), 2);
  EXPECT_FLOAT_EQ(d.length, 300);
  EXPECT_TRUE(d.lengthFound);
  EXPECT_FALSE(d.widthFound);
  EXPECT_FLOAT_EQ(d.width, 0);
  EXPECT_FLOAT_EQ(d.depth, 50);
  // For part 0 the variables have no part prefix, so the plain "W" is the only one found.
  EXPECT_EQ(getPartDimensions(&w.workspace, 0, &d), 1);
  EXPECT_TRUE(d.widthFound);
  EXPECT_FLOAT_EQ(d.width, 7);
}

// Layout part 3 places parts 1 and 2: the dimensions they share within 0.01.
TEST_F(PartQueries, ALayoutKeepsTheDimensionsItsPlacedPartsShare) {
  // Makes the layout usable step by step, so that each missing piece (part section, "LAYOUT",
  // placements) is shown to give 0 before the next is added.
  w.setNumber("STDR.P3.TYPE", kPartTypeLayout);
  w.setNumber("STDR.P3.NSHEET", 1);
  w.setNumber("STDR.P1.L", 300);
  // 300 and 300.005 lie within the tolerance and count as the same length; widths of 200 and 210
  // do not.
  w.setNumber("STDR.P2.L", 300.005f);
  w.setNumber("STDR.P1.W", 200);
  w.setNumber("STDR.P2.W", 210);
  Dimensions d;
  EXPECT_EQ(getLayoutDimensions(&w.workspace, 3, &d), 0);  // no part section yet
  ItemTreeNode* container = w.addLayer("O4", 500, kPartsContainerClass);
  w.setNumber("ZNOL", 4);
  ItemTreeNode* p3 = w.addLayer("P3", 100, 0, container);
  EXPECT_EQ(getLayoutDimensions(&w.workspace, 3, &d), 0);  // no LAYOUT
  ItemTreeNode* layout = w.addLayer("LAYOUT", 200, 0, w.section(":O4:P3"));
  (void)p3;
  EXPECT_EQ(getLayoutDimensions(&w.workspace, 3, &d), 0);  // nothing placed
  EXPECT_FALSE(d.lengthFound);
  int16_t number = 100;
  // Each placement is a section "N1P1" or "N1P2" holding an external reference that carries the
  // part number, a file name and a box. The sections are numbered 100 and 200 so that they do not
  // collide.
  for (int part : {1, 2}) {
    const std::string name = "N1P" + std::to_string(part);
    ItemTreeNode* placement = w.addLayer(name.c_str(), number, 0, w.section(":O4:P3:LAYOUT"));
    auto* ref = newNamedSectionItem("REF", 200);
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = int16_t(part);
    ref->box = BoundingBox{0, 1, 0, 1};
    w.add(ref, placement);
    number = int16_t(number + 100);
  }
  (void)layout;
  EXPECT_EQ(getLayoutDimensions(&w.workspace, 3, &d), 1);
  EXPECT_TRUE(d.lengthFound);
  // Of two lengths that agree, the first part's is kept unchanged, with no averaging.
  EXPECT_FLOAT_EQ(d.length, 300);
  EXPECT_FALSE(d.widthFound);
  // Neither part defines a depth, and a dimension missing from both is not shared.
  EXPECT_FALSE(d.depthFound);
  // Another part type reads its own variables.
  EXPECT_EQ(getLayoutDimensions(&w.workspace, 1, &d), 2);
}

// A layer whose last entry is below 150.00 gets the new section at 15000. ":O2" already reaches
// 16000, so there the section goes 0.10 behind it, at 16010.
TEST_F(PartQueries, APartSectionIsMadeAt150OrJustAfterTheLast) {
  ItemTreeNode* layer = w.section(":O1");
  w.addLayer("X", 12000, 0, layer);
  ItemTreeNode* made = partSectionInLayer(&w.workspace, w.section(":O1"), 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(nameOf(made).substr(0, 2), "P4");
  EXPECT_EQ(made->firstNumber, 15000);
  // Found again, not made twice.
  EXPECT_EQ(partSectionInLayer(&w.workspace, w.section(":O1"), 4), w.section(":O1:P4"));
  w.addLayer("Y", 16000, 0, w.section(":O2"));
  made = partSectionInLayer(&w.workspace, w.section(":O2"), 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->firstNumber, 16010);
  // Layer 0 files into its user section.
  made = partSectionInLayer(&w.workspace, w.section(":S"), 5);
  // The root layer keeps its parts one level deeper, inside "U", so the new section appears below
  // that.
  EXPECT_EQ(made, w.section(":S:U:P5"));
  // Part 0 has no section of its own, so nothing is made.
  EXPECT_EQ(partSectionInLayer(&w.workspace, w.section(":O1"), 0), nullptr);
}

// Builds one chain below ":O1" and one below ":S:U". In the root layer the user section is one
// level deeper, so the same rule ends one level further down the path.
TEST_F(PartQueries, TheGroupSectionIsTwoLevelsBelowTheUserSection) {
  ItemTreeNode* p1 = partOn(":O1", 1);
  w.addLayer("S1", 100, 0, p1);
  w.addLayer("L", 100, 0, w.section(":O1:P1:S1"));
  w.addLayer("M", 100, 0, w.section(":O1:P1:S1:L"));
  // From any depth the answer climbs to the same group section; a section at or above that level,
  // as in the next two checks, is returned as it is.
  EXPECT_EQ(groupSectionOf(&w.workspace, w.section(":O1:P1:S1:L:M")), w.section(":O1:P1:S1"));
  EXPECT_EQ(groupSectionOf(&w.workspace, w.section(":O1:P1:S1")), w.section(":O1:P1:S1"));
  EXPECT_EQ(groupSectionOf(&w.workspace, w.section(":O1:P1")), w.section(":O1:P1"));
  ItemTreeNode* u1 = partOn(":S:U", 1);
  w.addLayer("S2", 100, 0, u1);
  w.addLayer("K", 100, 0, w.section(":S:U:P1:S2"));
  EXPECT_EQ(groupSectionOf(&w.workspace, w.section(":S:U:P1:S2:K")), w.section(":S:U:P1:S2"));
}

// The list has one entry per layer that holds the part. An entry points to the section containing
// the part's section and gives the latter's number as a range.
TEST_F(PartQueries, PartItemsListNamesThePartsSectionInEveryLayer) {
  lineOn(":S:U", 2);
  lineOn(":O3", 2);
  ItemListEntry* list = partItemsList(&w.workspace, nullptr, 2);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->next, nullptr);
  EXPECT_EQ(list->cursor.section, w.section(":S:U"));
  EXPECT_EQ(list->ranges->first, w.section(":S:U:P2")->firstNumber);
  EXPECT_EQ(list->next->cursor.section, w.section(":O3"));
  releaseItemList(&list);
  // A filter showing only ":O3"; a layer of class 3 is passed over.
  ItemFilter filter;
  // 400 is the number of ":O3" at the root, so ":S" is filtered out and one entry remains.
  filter.categories = newCategoryRange(kCatItems, 400, 400);
  list = partItemsList(&w.workspace, &filter, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_EQ(list->cursor.section, w.section(":O3"));
  // The caller owns the list and has to release it before the variable is used again.
  releaseItemList(&list);
  // With the only shown layer passed over, the result is null rather than an empty entry.
  w.section(":O3")->record->sectionClass = 3;
  EXPECT_EQ(partItemsList(&w.workspace, &filter, 2), nullptr);
  resetItemFilter(&filter);
  EXPECT_EQ(partItemsList(&w.workspace, nullptr, 0), nullptr);
}

TEST_F(PartQueries, LooseConstructionIsToldFromConstructionInParts) {
  // Makes a construction item of the given type, with a fixed number and direction, since the type
  // and the place are what these checks vary.
  auto con = [](int16_t type) {
    auto* item = newItemOf<ConItem>();
    item->typeCode = type;
    item->number = 500;
    item->vector = {1, 0};
    return item;
  };
  // With no construction at all the answer is false: some has to be found outside the parts.
  EXPECT_FALSE(hasLooseConstructionOnly(&w.workspace));
  w.add(con(1), w.section(":S:U"));
  EXPECT_TRUE(hasLooseConstructionOnly(&w.workspace));
  // Type 31 is passed over; type 35 outside a part does not count.
  ItemTreeNode* p1 = partOn(":O1", 1);
  w.add(con(31), p1);
  EXPECT_TRUE(hasLooseConstructionOnly(&w.workspace));
  // Type 7 counts, so once it lies in a part the answer turns to false, although the loose item in
  // "U" is still there.
  w.add(con(7), w.section(":O1:P1"));
  EXPECT_FALSE(hasLooseConstructionOnly(&w.workspace));
  w.workspace.partCount = 0;
  EXPECT_FALSE(hasLooseConstructionOnly(&w.workspace));
}

}  // namespace part_queries_test
}  // namespace
}  // namespace engine
