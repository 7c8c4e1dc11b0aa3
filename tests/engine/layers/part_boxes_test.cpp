// Part boxes measured from the part sections, and the cache kept up to date
// with the changed areas pushed into a view's change region.
#include "engine/layers/part_boxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/design_plot/part_name_labels.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/plot/text_measure.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace part_boxes_test {

using engine::testing::LayerWorkspace;

void expectBox(const BoundingBox& box, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_NEAR(box.xmin, xmin, engine::kPointToleranceD);
  EXPECT_NEAR(box.xmax, xmax, engine::kPointToleranceD);
  EXPECT_NEAR(box.ymin, ymin, engine::kPointToleranceD);
  EXPECT_NEAR(box.ymax, ymax, engine::kPointToleranceD);
}

// Parts 1..3 on layers 0 (":S:U"), 1, 2 (class 98: the parts container) and
// 3. Part 1 has items on layers 0 and 3 and a hidden copy (class 99) on
// layer 1; part 2 lies on layer 0 only; part 3 is a layout part whose
// section in the container holds its sheet's edge.
struct PartBoxes : ::testing::Test {
  void SetUp() override {
    w.setNumber("STDR.NPARTS", 3);
    w.setNumber("ZNOL", 3);
    w.setNumber("STDR.P3.TYPE", kPartTypeLayout);
    w.setNumber("STDR.P3.NSHEET", 1);
    ws().partCount = 3;
    ItemTreeNode* s = w.addLayer("S", 100);
    w.addLayer("D", 100, 0, s);
    user = w.addLayer("U", 200, 0, w.section(":S"));
    layers[1] = w.addLayer("O1", 200);
    layers[2] = w.addLayer("O2", 300, kPartsContainerClass);
    layers[3] = w.addLayer("O3", 400);
    line(partOn(w.section(":S:U"), 1, 100), {0, 0}, {100, 50});
    line(partOn(w.section(":O3"), 1, 100), {200, 10}, {300, 80});
    line(partOn(w.section(":O1"), 1, 100, kHiddenPartClass), {-500, -500}, {900, 900});
    line(partOn(w.section(":S:U"), 2, 200), {400, 0}, {450, 30});
    ItemTreeNode* sheet = partOn(w.section(":O2"), 3, 100);
    line(partOn(sheet, 0, 100, 0, "EDGE"), {0, -300}, {600, -100});
  }
  EngineContext& ws() { return w.workspace; }
  ItemTreeNode* partOn(ItemTreeNode* layer, int n, int16_t number, int16_t sectionClass = 0,
                       const char* name = nullptr) {
    const std::string text = name ? name : "P" + std::to_string(n);
    return w.addLayer(text.c_str(), number, sectionClass, layer);
  }
  void line(ItemTreeNode* section, Point2D a, Point2D b) {
    LineItem* item = makeLine(a, b);
    item->number = 100;
    w.add(item, section);
  }
  // Empties part n's section on layer 0 and 3 (its items are deleted).
  void emptyPart1() {
    for (const char* path : {":S:U:P1", ":O3:P1"}) {
      ItemTreeNode* section = w.section(path);
      ASSERT_NE(section, nullptr) << path;
      deleteItemByNumber(section, 100);
      refreshNodePath(section);
    }
  }
  LayerWorkspace w;
  ItemTreeNode* user = nullptr;
  ItemTreeNode* layers[4] = {};
};

TEST_F(PartBoxes, APartsBoxJoinsItsSectionsOnEveryLayerButHiddenCopies) {
  BoundingBox box;
  EXPECT_EQ(getPartBoxEx(&ws(), nullptr, 3, 1, false, &box), kPartBoxFromItems);
  expectBox(box, 0, 300, 0, 80);
  // Up to layer 0 only.
  EXPECT_EQ(getPartBox(&ws(), nullptr, 0, 1, &box), kPartBoxFromItems);
  expectBox(box, 0, 100, 0, 50);
  // The layout part's section lies in the container: left out on request.
  EXPECT_EQ(getPartBoxEx(&ws(), nullptr, 3, 3, false, &box), kPartBoxFromItems);
  expectBox(box, 0, 600, -300, -100);
  EXPECT_EQ(getPartBoxEx(&ws(), nullptr, 3, 3, true, &box), kPartBoxFromSize);
  EXPECT_TRUE(boxIsVoid(box));
  // The layout's cached box is its sheet's edge.
  EXPECT_EQ(getPartBoxForUpdate(&ws(), nullptr, 3, 3, true, &box), kPartBoxFromItems);
  expectBox(box, 0, 600, -300, -100);
  // Only layers of class 2 or less count from the sections.
  EXPECT_EQ(getPartBoxFromSections(&ws(), 3, 3, &box), kPartBoxFromItems);
  EXPECT_TRUE(boxIsVoid(box));
}

TEST_F(PartBoxes, BadArgumentsLeaveTheBoxAndADeletedPartIsEmpty) {
  const BoundingBox marked{1, 2, 3, 4};
  struct Case {
    int layers, n;
  };
  for (const Case& c : {Case{-1, 1}, Case{251, 1}, Case{3, 251}, Case{3, 4}, Case{3, 0}}) {
    BoundingBox box = marked;
    EXPECT_EQ(getPartBoxEx(&ws(), nullptr, c.layers, c.n, false, &box), kPartBoxBadArguments) << c.layers << " " << c.n;
    expectBox(box, 1, 2, 3, 4);
  }
  EXPECT_EQ(getPartBoxEx(nullptr, nullptr, 3, 1, false, nullptr), kPartBoxBadArguments);
  w.setNumber("STDR.P2.DEL", 1);
  ws().parts[2].deletedCache = -1;
  BoundingBox box = marked;
  EXPECT_EQ(getPartBoxEx(&ws(), nullptr, 3, 2, false, &box), kPartBoxDeleted);
  EXPECT_TRUE(boxIsVoid(box));
}

// With a view the box is raised by 5.8 / scale for the name label; an empty
// box stays empty.
TEST_F(PartBoxes, AViewRaisesTheTopByTheLabelBand) {
  EngineView view;
  view.transform = Transform2D{0, 0, 2, 0, 0, 2};
  BoundingBox box;
  EXPECT_EQ(getPartBoxEx(&ws(), &view, 0, 2, false, &box), kPartBoxFromItems);
  expectBox(box, 400, 450, 0, 30 + 2.9f);
  EXPECT_EQ(getPartBoxEx(&ws(), &view, 3, 3, true, &box), kPartBoxFromSize);
  EXPECT_TRUE(boxIsVoid(box));
}

// A part that loses its items keeps its last box as its size section and
// reports it with code 1; the second time it is found empty the size section
// is written again only in mode 2; when its items come back the size section
// goes.
TEST_F(PartBoxes, ThePartsCacheKeepsTheSizeOfAPartWithoutItems) {
  EngineView view;
  view.changeRegion = std::make_unique<ViewChangeRegion>();
  updatePartBoxes(&ws(), &view, 1);
  expectBox(ws().parts[1].box, 0, 300, 0, 80);
  expectBox(ws().parts[3].box, 0, 600, -300, -100);
  EXPECT_EQ(ws().parts[1].boxStale, 0);
  // Each new box is pushed; slot 0 and the empty slots are not.
  EXPECT_EQ(view.changeRegion->boxes.size(), 3u);
  EXPECT_GE(view.changeRegion->level, 6);

  // Nothing moved: nothing is pushed.
  view.changeRegion->boxes.clear();
  updatePartBoxes(&ws(), &view, 1);
  EXPECT_TRUE(view.changeRegion->boxes.empty());

  emptyPart1();
  setUndoFlag(0);
  updatePartBoxes(&ws(), &view, 1);
  ItemTreeNode* size = getPartSizeSection(&ws(), 1);
  ASSERT_NE(size, nullptr);
  expectBox(size->box, 0, 300, 0, 80);
  EXPECT_EQ(ws().parts[1].boxStale, 1);
  EXPECT_EQ(undoPartsChangedFlag(), 1);
  BoundingBox box;
  EXPECT_EQ(getPartBoxEx(&ws(), nullptr, 3, 1, false, &box), kPartBoxFromSize);
  expectBox(box, 0, 300, 0, 80);

  // The second time: the size section stays as it is unless mode is 2.
  ws().parts[1].box = BoundingBox{0, 10, 0, 10};
  updatePartBoxes(&ws(), &view, 1);
  expectBox(getPartSizeSection(&ws(), 1)->box, 0, 300, 0, 80);
  ws().parts[1].box = BoundingBox{0, 10, 0, 10};
  updatePartBoxes(&ws(), &view, 2);
  expectBox(getPartSizeSection(&ws(), 1)->box, 0, 10, 0, 10);

  // Its items come back: the size section goes, the box is the items'.
  line(w.section(":S:U:P1"), {5, 5}, {50, 60});
  refreshNodePath(w.section(":S:U:P1"));
  updatePartBoxes(&ws(), &view, 1);
  EXPECT_EQ(getPartSizeSection(&ws(), 1), nullptr);
  expectBox(ws().parts[1].box, 5, 50, 5, 60);
  EXPECT_EQ(ws().parts[1].boxStale, 0);
}

TEST_F(PartBoxes, ADeletedPartsBoxEmptiesWithoutARedrawAndSmallMovesAreNotPushed) {
  EngineView view;
  view.changeRegion = std::make_unique<ViewChangeRegion>();
  updatePartBoxes(&ws(), &view, 1);
  view.changeRegion->boxes.clear();
  // A cached box off by less than 0.005 on every side counts as unmoved.
  ws().parts[2].box.xmax += 0.004f;
  updatePartBoxes(&ws(), &view, 1);
  EXPECT_TRUE(view.changeRegion->boxes.empty());

  w.setNumber("STDR.P2.DEL", 1);
  ws().parts[2].deletedCache = -1;
  updatePartBoxes(&ws(), &view, 1);
  EXPECT_TRUE(boxIsVoid(ws().parts[2].box));
  EXPECT_EQ(ws().parts[2].boxStale, 1);
  EXPECT_TRUE(view.changeRegion->boxes.empty());

  // A full region takes no more boxes; a view without one takes none.
  view.changeRegion->full = 1;
  addRedrawBox(&ws(), &view, BoundingBox{0, 1, 0, 1});
  EXPECT_TRUE(view.changeRegion->boxes.empty());
  EngineView plain;
  addPartRedrawBox(&ws(), &plain, 1);
  addRedrawBox(&ws(), &plain, BoundingBox{0, 1, 0, 1});
  EXPECT_EQ(plain.changeRegion, nullptr);
}

// The name is measured at 6.38 and scaled down into the area; a long name
// that cannot be legible loses four characters at a time for "...".
TEST_F(PartBoxes, APartsNameIsFittedIntoAnAreaAndShortenedWhenTooLong) {
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(&ws(), fontNumber);
  const auto measured = [font](const std::string& text) {
    float width = 0.0f, height = 0.0f;
    measureText(font, 0.0f, text, kPartNameHeight, width, height);
    return std::pair<float, float>{width, height};
  };
  std::string name;
  PartNameLabel label;
  BoundingBox text;
  EXPECT_FALSE(fitPartNameLabel(&ws(), 1, &name, &label, &text, BoundingBox{0, 1000, 0, 1000}));

  w.setText("STDR.P1.NAME$", "Carton");
  const auto [width, height] = measured("Carton");
  ASSERT_GT(width, 0.0f);
  ASSERT_TRUE(fitPartNameLabel(&ws(), 1, &name, &label, &text, BoundingBox{0, 1000, 0, 1000}));
  EXPECT_EQ(name, "Carton");
  EXPECT_FLOAT_EQ(label.height, kPartNameHeight);
  EXPECT_EQ(label.fontNumber, fontNumber);
  expectBox(text, 500 - width / 2, 500 + width / 2, 500 - height / 2, 500 + height / 2);
  // Half as wide as the name: half as high.
  ASSERT_TRUE(fitPartNameLabel(&ws(), 1, &name, &label, &text, BoundingBox{10, 10 + width / 2, 0, 100}));
  EXPECT_NEAR(label.height, kPartNameHeight / 2, engine::kPointToleranceD);
  EXPECT_NEAR(text.xmax - text.xmin, width / 2, engine::kPointToleranceD);

  // 40 characters that do not fit at 2.61 while their 36-character
  // shortening does: 29 characters and "..." remain.
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  const std::string thirtySix = forty.substr(0, 33) + "...";
  const float area = 0.43f * measured(thirtySix).first;
  ASSERT_LT(area / measured(forty).first, kPartNameLeastHeight / kPartNameHeight);
  w.setText("STDR.P1.NAME$", forty);
  ASSERT_TRUE(fitPartNameLabel(&ws(), 1, &name, &label, &text, BoundingBox{0, area, 0, 1000}));
  EXPECT_EQ(name, forty.substr(0, 29) + "...");
  EXPECT_NEAR(label.width, area, 0.01);
  EXPECT_NEAR(label.height, kPartNameHeight * area / measured(thirtySix).first, engine::kPointToleranceD);

  // A short name that cannot be legible is not shown.
  const std::string twenty = forty.substr(0, 20);
  w.setText("STDR.P1.NAME$", twenty);
  EXPECT_FALSE(fitPartNameLabel(&ws(), 1, &name, &label, &text,
                                BoundingBox{0, 0.3f * measured(twenty).first, 0, 1000}));
}

// The shown parts' boxes, each raised by the label band; a hidden layout
// part and the part selected by the user interface are left out.
TEST_F(PartBoxes, TheVisiblePartsBoxJoinsTheShownParts) {
  EngineView view;
  view.changeRegion = std::make_unique<ViewChangeRegion>();
  updatePartBoxes(&ws(), &view, 1);
  const Transform2D half{0, 0, 0.5f, 0, 0, 0.5f};
  BoundingBox box;
  ASSERT_TRUE(getVisiblePartsBox(&ws(), nullptr, half, &box));
  expectBox(box, 0, 600, -300, 80 + 11.6f);
  w.section(":O2:P3")->record->sectionClass = kHiddenPartClass;
  ws().selectedPart = 1;
  ASSERT_TRUE(getVisiblePartsBox(&ws(), nullptr, half, &box));
  expectBox(box, 400, 450, 0, 30 + 11.6f);
  ws().selectionMode = 1;
  ASSERT_TRUE(getVisiblePartsBox(&ws(), nullptr, half, &box));
  expectBox(box, 0, 450, 0, 80 + 11.6f);
  ws().partCount = 0;
  EXPECT_FALSE(getVisiblePartsBox(&ws(), nullptr, half, &box));
}

// A design without V-notches or bevels keeps its boxes and remembers that;
// a box that holds a bevelled outline whole is not grown.
TEST(PartRuleWidths, OnlyBoxesThatAnOutlineCrossesGrowByTheirRules) {
  LayerWorkspace plain;
  plain.workspace.partCount = 1;
  ItemTreeNode* s = plain.addLayer("S", 100);
  ItemTreeNode* part = plain.addLayer("P1", 100, 0, plain.addLayer("U", 200, 0, s));
  LineItem* cut = makeLine({0, 0}, {100, 0});
  cut->number = 100;
  cut->typeCode = 1;
  plain.add(cut, part);
  BoundingBox box{0, 60, 0, 50};
  extendBoxForRuleWidths(&plain.workspace, nullptr, 1, &box);
  expectBox(box, 0, 60, 0, 50);
  EXPECT_EQ(plain.workspace.bendOutlineValid, 1);

  LayerWorkspace w;
  w.workspace.partCount = 1;
  w.setNumber("STDR.NPARTS", 1);
  w.setNumber("DB1.BOARD.CAL", 2);
  s = w.addLayer("S", 100);
  part = w.addLayer("P1", 100, 0, w.addLayer("U", 200, 0, s));
  struct Edge {
    Point2D a, b;
    int16_t type;
  };
  int16_t number = 100;
  for (const Edge& e : {Edge{{0, 50}, {100, 50}, 1}, Edge{{100, 50}, {100, 0}, 267}, Edge{{100, 0}, {0, 0}, 1},
                        Edge{{0, 0}, {0, 50}, 267}}) {
    LineItem* line = makeLine(e.a, e.b);
    line->number = number;
    number = int16_t(number + 10);
    line->typeCode = e.type;
    line->pointage = e.type == 267 ? 214 : 2;
    w.add(line, part);
  }
  // Drawn clockwise, the bevels' other faces lie outside the rectangle, one
  // caliper away. The left one's outline reaches across the edge of a box
  // that holds only the left part: that bevel, moved by the caliper, grows
  // the box to -2.
  box = BoundingBox{0, 60, 0, 50};
  extendBoxForRuleWidths(&w.workspace, nullptr, 1, &box);
  expectBox(box, -2, 60, 0, 50);
  // A box that holds the whole outline is not grown.
  box = BoundingBox{-10, 110, -10, 60};
  extendBoxForRuleWidths(&w.workspace, nullptr, 1, &box);
  expectBox(box, -10, 110, -10, 60);
}

}  // namespace part_boxes_test
}  // namespace
}  // namespace engine
