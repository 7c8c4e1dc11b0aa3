// The remembered sizes of canvas parts, the boxes of sections without them,
// the extents of a canvas by layer and the design dimensions of parts.
#include <gtest/gtest.h>

#include <string>

#include "engine/layers/layout_parts.h"
#include "engine/layers/part_sizes.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace size_sections_test {

using engine::testing::LayerWorkspace;

// A workspace with the sections "S:U" and "S:D" that the size functions work on. It has no
// "PARTSIZES" at first; storing the first size makes it.
struct Canvas : LayerWorkspace {
  ItemTreeNode* design = nullptr;
  Canvas() {
    ItemTreeNode* s = addSection("S", 100);
    addSection("U", 200, s);
    design = addSection("D", 100, s);
  }
  // Looked up by path at each call, so it also finds a section that was made after the canvas was
  // set up.
  ItemTreeNode* sizes() { return section(":S:D:PARTSIZES"); }
  int sizeSectionsOf(int part) {
    int count = 0;
    // The blank added to the name in the comparison ends it, since section names are padded with
    // blanks; a longer name that merely begins with "P3SIZE" is not counted.
    const std::string name = "P" + std::to_string(part) + "SIZE";
    forEachEntry(sizes(), [&](const SectionEntry& e) {
      if (e.section && testing::nameOf(e.section).rfind(name + " ", 0) == 0) ++count;
    });
    return count;
  }
  // A line from (x0, y0) to (x1, y1) numbered n in the section.
  void line(ItemTreeNode* section, int16_t n, Point2D a, Point2D b) {
    add(testkit::line(a, b, {.type = 1, .number = n}), section);
    refreshNodePath(section);
  }
};

TEST(SizeSections, StoringTwiceKeepsOneSectionAndItsNumber) {
  Canvas w;
  // The box is given as xmin, xmax, ymin, ymax. Part 3 gets the number 30, ten times its part
  // number, as long as that number is free.
  setPartSizeSection(&w.workspace, 3, {10, 60, 20, 50});
  ItemTreeNode* size = getPartSizeSection(&w.workspace, 3);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->firstNumber, 30);
  EXPECT_EQ(size->record->sectionClass, 99);
  // "PARTSIZES" was made 0.10 after the last entry of "S:D".
  EXPECT_EQ(w.sizes()->firstNumber, 10);
  setPartSizeSection(&w.workspace, 3, {0, 5, 0, 7});
  // The section is fetched again rather than reached through the earlier pointer, because the
  // second store may have replaced the node.
  size = getPartSizeSection(&w.workspace, 3);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->firstNumber, 30);
  EXPECT_EQ(w.sizeSectionsOf(3), 1);
  // Four items after two stores show that the old content is replaced; adding to it would leave
  // eight.
  EXPECT_EQ(testing::directNumbers(size), (std::vector<int>{100, 200, 300, 400}));
  BoundingBox box;
  getPartSizeBox(&w.workspace, 3, &box);
  EXPECT_FLOAT_EQ(box.xmax, 5.0f);
  EXPECT_FLOAT_EQ(box.ymax, 7.0f);
  // An empty box stores nothing and leaves the size as it was.
  setPartSizeSection(&w.workspace, 3, {5, 0, 0, 1});
  getPartSizeBox(&w.workspace, 3, &box);
  EXPECT_FLOAT_EQ(box.ymax, 7.0f);
}

TEST(SizeSections, ATakenNumberGoesPastTheLastEntry) {
  Canvas w;
  setPartSizeSection(&w.workspace, 1, {0, 1, 0, 1});
  // This line takes 30, the number part 3 would get. The last entry is then 45, so the size goes
  // to 45 + 10 = 55.
  w.line(w.sizes(), 30, {0, 0}, {1, 1});
  w.line(w.sizes(), 45, {0, 0}, {1, 1});
  setPartSizeSection(&w.workspace, 3, {0, 1, 0, 1});
  ASSERT_NE(getPartSizeSection(&w.workspace, 3), nullptr);
  EXPECT_EQ(getPartSizeSection(&w.workspace, 3)->firstNumber, 55);
}

TEST(SizeSections, MissingSizesGiveTheEmptyBoxAndDeletingRemovesThem) {
  Canvas w;
  // Starts as a valid box, so the test shows that a missing size overwrites it. The limits that
  // come back are inverted, with the minimum above the maximum, which marks the box as empty.
  BoundingBox box{0, 1, 0, 1};
  getPartSizeBox(&w.workspace, 2, &box);
  EXPECT_FLOAT_EQ(box.xmin, 1e10f);
  EXPECT_FLOAT_EQ(box.xmax, -1e10f);
  EXPECT_FLOAT_EQ(box.ymin, 1e10f);
  EXPECT_FLOAT_EQ(box.ymax, -1e10f);
  EXPECT_FALSE(deletePartSizeSection(&w.workspace, 2));
  setPartSizeSection(&w.workspace, 2, {0, 1, 0, 1});
  EXPECT_TRUE(deletePartSizeSection(&w.workspace, 2));
  EXPECT_EQ(getPartSizeSection(&w.workspace, 2), nullptr);
  // Without "S:D" nothing is stored.
  LayerWorkspace bare;
  setPartSizeSection(&bare.workspace, 1, {0, 1, 0, 1});
  EXPECT_EQ(getPartSizeSection(&bare.workspace, 1), nullptr);
}

TEST(SizeSections, ContentBoxLeavesSizeSectionsOut) {
  Canvas w;
  setPartSizeSection(&w.workspace, 1, {0, 100, 0, 100});
  BoundingBox box;
  getSectionContentBox(w.sizes(), &box);
  EXPECT_TRUE(boxIsVoid(box));
  // With a line beside it, the size section of 0..100 still adds nothing: xmax is the line's 3,
  // not 100.
  w.line(w.sizes(), 500, {-5, 2}, {3, 4});
  getSectionContentBox(w.sizes(), &box);
  EXPECT_FLOAT_EQ(box.xmin, -5.0f);
  EXPECT_FLOAT_EQ(box.xmax, 3.0f);
}

// The layers that must stay out lie on sides where they would move a checked limit: O1 and O3 to
// the left, O2 to the right. O4 lies below and moves the ymin of one box but not of the other.
TEST(SizeSections, CanvasExtentsCountTheRightLayers) {
  Canvas w;
  w.setNumber("ZNOL", 4);
  w.line(w.section(":S:U"), 100, {0, 0}, {10, 10});
  w.line(w.addLayer("O1", 300, 11), 100, {-100, 0}, {-90, 1});      // document plots
  ItemTreeNode* container = w.addLayer("O2", 400, kPartsContainerClass);
  w.line(container, 100, {500, 0}, {600, 1});
  ItemTreeNode* inPlace = w.addLayer("O3", 500, 1);
  w.line(inPlace, 100, {-500, 0}, {-400, 1});
  // The "INPLACEREP" section, nested one level down in "X", is what keeps O3 out; its line would
  // otherwise pull xmin to -500.
  w.addSection("INPLACEREP", 200, w.addSection("X", 300, inPlace));
  w.line(w.addLayer("O4", 600, 5), 100, {0, -50}, {20, -40});        // counts in all only
  BoundingBox all, main;
  getCanvasExtents(&w.workspace, 0, false, &all, &main);
  EXPECT_FLOAT_EQ(all.xmin, 0.0f);
  EXPECT_FLOAT_EQ(all.xmax, 20.0f);
  EXPECT_FLOAT_EQ(all.ymin, -50.0f);
  EXPECT_FLOAT_EQ(main.ymin, 0.0f);
  EXPECT_FLOAT_EQ(main.xmax, 10.0f);
  // The flag lets the parts container O2 count, and xmax goes from 20 to 600.
  getCanvasExtents(&w.workspace, 0, true, &all, &main);
  EXPECT_FLOAT_EQ(all.xmax, 600.0f);
  // The size sections in "S:D" count, unless the part being placed has one.
  setPartSizeSection(&w.workspace, 2, {0, 40, 0, 5});
  getCanvasExtents(&w.workspace, 2, false, &all, &main);
  EXPECT_FLOAT_EQ(main.xmax, 40.0f);
  // The size section of part 2 is there in both calls, and just this count differs. With it at 2
  // the part is among those of the canvas, its own size is left out, and xmax falls from 40 back
  // to the line's 10.
  w.workspace.partCount = 2;
  getCanvasExtents(&w.workspace, 2, false, &all, &main);
  EXPECT_FLOAT_EQ(main.xmax, 10.0f);
}

TEST(SizeSections, DimensionsAreMadeOnlyForValuesAboveZero) {
  Canvas w;
  w.setNumber("STDR.P2.TYPE", 1);
  // The values come as length, width, depth. Zero and negative ones make no new variable, so just
  // "W" appears.
  setPartDimensions(&w.workspace, 2, 0, 30, -1);
  float value = 0;
  platform::StatusWord status;
  EXPECT_EQ(getNumberVariable(w.variables(), status, "STDR.P2.L", value), 0);
  EXPECT_EQ(getNumberVariable(w.variables(), status, "STDR.P2.D", value), 0);
  // The two failed lookups used the same status word, so it is cleared before the next one.
  status.clear();
  ASSERT_EQ(getNumberVariable(w.variables(), status, "STDR.P2.W", value), 1);
  EXPECT_FLOAT_EQ(value, 30.0f);
  w.setNumber("STDR.P2.L", 12);
  // A variable that exists is overwritten even by 0; the rule about values above zero concerns
  // making new ones.
  setPartDimensions(&w.workspace, 2, 0, 0, 0);
  ASSERT_EQ(getNumberVariable(w.variables(), status, "STDR.P2.L", value), 1);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // Part 0 stands for the design itself, whose dimensions have plain names without "STDR.P".
  setPartDimensions(&w.workspace, 0, 5, 6, 7);
  ASSERT_EQ(getNumberVariable(w.variables(), status, "D", value), 1);
  EXPECT_FLOAT_EQ(value, 7.0f);
}

}  // namespace size_sections_test
}  // namespace
}  // namespace engine
