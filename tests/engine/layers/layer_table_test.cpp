/*
 * Checks the layers of a workspace, which are root sections: "S" is layer 0, the main design, and
 * "O1" to "O250" are the further ones. Variables hold the layer count and names, while the
 * sections hold the class and the place in the root. The layer table gathers both, and storing it
 * turns its shown flags into the number ranges of a view's filter. Later tests add layers until
 * the limits refuse them, and make section paths on demand. The engine status is shared state, so
 * some tests check that it stays blank and one clears it at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/filters/range_lists.h"
#include "engine/layers/layer_table.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/layer_filters.h"
#include "testkit/filter_probe.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layer_table_test {

using testkit::rangesOf;

using Ranges = testkit::RangePairs;
using testing::LayerWorkspace;

// Root: S (1.00, holding U), O2 (2.00), O1 (5.00); two layers.
struct Layers : LayerWorkspace {
  ItemTreeNode* u;
  // O2 stands before O1 in the root, so drawing order and layer number give different answers.
  // ZNOL counts the "O" layers only, not "S".
  Layers() {
    ItemTreeNode* s = addLayer("S", 100);
    u = addLayer("U", 150, 0, s);
    addLayer("O2", 200, 3);
    addLayer("O1", 500, 1);
    setNumber("ZNOL", 2);
  }
};

TEST(LayerTable, CountFollowsTheSplitRule) {
  LayerWorkspace ws;
  // Above 100 the count is split: ZNOL stops at 100 and ZNOL2 holds the full 150. A count of 80
  // fits in ZNOL, so ZNOL2 is deleted.
  setLayerCount(&ws.workspace, 150);
  float znol = 0, znol2 = 0;
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "ZNOL", znol);
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "ZNOL2", znol2);
  EXPECT_EQ(znol, 100);
  EXPECT_EQ(znol2, 150);
  EXPECT_EQ(layerCount(&ws.workspace), 150);
  setLayerCount(&ws.workspace, 80);
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "ZNOL2"));
  EXPECT_EQ(layerCount(&ws.workspace), 80);
  // ZNOL2 wins over the 80 still in ZNOL, and the count read is held to 250.
  ws.setNumber("ZNOL2", 300);
  EXPECT_EQ(layerCount(&ws.workspace), 250);
  EXPECT_EQ(layerCount(nullptr), 0);
}

TEST(LayerTable, NamesPathsAndSections) {
  Layers ws;
  char text[16];
  // The path of layer 0 leads to its work section U, while its section name is only ":S". For the
  // other layers the two have the same form.
  layerPathName(0, text);
  EXPECT_STREQ(text, ":S:U");
  layerPathName(7, text);
  EXPECT_STREQ(text, ":O7");
  layerSectionName(0, text);
  EXPECT_STREQ(text, ":S");
  layerSectionName(250, text);
  EXPECT_STREQ(text, ":O250");

  EXPECT_EQ(findLayerSection(&ws.workspace, 0)->firstNumber, 100);
  EXPECT_EQ(findLayerSection(&ws.workspace, 1)->firstNumber, 500);
  EXPECT_EQ(findLayerWorkSection(&ws.workspace, 0), ws.u);
  EXPECT_EQ(findLayerSection(&ws.workspace, 3), nullptr);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());  // a failed lookup leaves no status

  // The layer of a node is that of its top-level section.
  ItemTreeNode* deep = ws.addLayer("X", 100, 0, findLayerSection(&ws.workspace, 2));
  ItemTreeNode* leaf = ws.add(testing::numberedLine(101), deep);
  EXPECT_EQ(topLevelSection(leaf), findLayerSection(&ws.workspace, 2));
  EXPECT_EQ(layerNumberOfNode(leaf), 2);
  EXPECT_EQ(layerNumberOfNode(ws.u), 0);
  EXPECT_EQ(topLevelSection(ws.root()), nullptr);
  SectionCursor c;
  setSectionCursor(&ws.workspace, deep, &c);
  // X itself was added with class 0; the 3 comes from O2 above it.
  EXPECT_EQ(linkedSectionClass(c), 3);
}

TEST(LayerTable, SectionNamesOfLayers) {
  const struct {
    const char* name;
    int result;
    int n;
  } cases[] = {{"O12", 1, 12}, {":O3", 1, 3}, {"S", 1, 0}, {"S ", 1, 0}, {":S:U", 1, 0},
               {"SHEET", 0, -1}, {"O", 0, -1}, {"O251", 0, -1}, {"OX", 0, -1}, {"P3", 0, -1}};
  for (const auto& c : cases) {
    int n = -1;
    EXPECT_EQ(parseLayerSectionName(c.name, &n), c.result) << c.name;
    EXPECT_EQ(n, c.n) << c.name;
  }

  // Overlay indexes of root sections; a sheet layout counts its layout layers.
  LayerWorkspace ws;
  int16_t number = 0;
  for (const char* name : {"S", "O4", "L1", "DIE", "L1O7"}) ws.addLayer(name, number += 100);
  ItemTreeNode* s = ws.section("S");
  ItemTreeNode* o4 = ws.section("O4");
  ItemTreeNode* l1 = ws.section("L1");
  ItemTreeNode* die = ws.section("DIE");
  ItemTreeNode* sheetOverlay = ws.section("L1O7");
  EXPECT_EQ(layerIndexOfSection(&ws.workspace, s), 0);
  EXPECT_EQ(layerIndexOfSection(&ws.workspace, o4), 4);
  EXPECT_LT(layerIndexOfSection(&ws.workspace, l1), 0);
  // Mode 3 changes the answers for the same sections: "L1" was negative and is now 0, while "O4"
  // turns negative.
  ws.workspace.mode = 3;
  EXPECT_EQ(layerIndexOfSection(&ws.workspace, l1), 0);
  EXPECT_EQ(layerIndexOfSection(&ws.workspace, die), 2);
  EXPECT_EQ(layerIndexOfSection(&ws.workspace, sheetOverlay), 29);
  EXPECT_LT(layerIndexOfSection(&ws.workspace, o4), 0);
}

TEST(LayerTable, LayerNumbersInDrawingOrder) {
  Layers ws;
  int numbers[3] = {-1, -1, -1};
  // The result counts the layers without the main design, so 2 goes with three entries: 0 for S,
  // then 2 and 1 in root order.
  ASSERT_EQ(getLayerNumbers(&ws.workspace, numbers), 2);
  EXPECT_EQ(std::vector<int>(numbers, numbers + 3), (std::vector<int>{0, 2, 1}));
  int16_t items[4] = {-1, -1, -1, -1};
  getLayerItemNumbers(&ws.workspace, items);
  // This array is indexed by layer number instead, so O1's 500 comes before O2's 200. The fourth
  // entry is not written.
  EXPECT_EQ(std::vector<int16_t>(items, items + 4), (std::vector<int16_t>{100, 500, 200, -1}));

  ws.setNumber("ZNOL", 3);  // layer 3 has no section
  EXPECT_EQ(getLayerNumbers(&ws.workspace, numbers), 0);
}

TEST(LayerTable, UniqueNames) {
  Layers ws;
  ws.setText("O1N$", "Graphics (2)");
  // A number in parentheses at the end is taken off first, then the name gets one more than the
  // highest number in use for it. With "Graphics (2)" present, "Graphics" becomes 3; "A" is not in
  // use and starts at 2. "(12)" has nothing before the parentheses and "(1x)" is no number, so
  // both are kept whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Graphics", "Graphics (3)"}, {"Graphics (3)", "Graphics (3)"}, {"A(12)", "A (2)"},
      {"(12)", "(12) (2)"},         {"A(1x)", "A(1x) (2)"}};
  for (const auto& [in, out] : cases) {
    std::string name = in;
    makeUniqueLayerName(&ws.workspace, nullptr, name);
    EXPECT_EQ(name, out) << in;
  }
  // Names are compared without regard to case, and an empty name does not count as existing.
  EXPECT_TRUE(layerNameExists(&ws.workspace, "GRAPHICS (2)"));
  EXPECT_FALSE(layerNameExists(&ws.workspace, ""));
}

TEST(LayerTable, ClassesFromNames) {
  // The words count in either order and anywhere in the name; a name that matches nothing gets
  // class 1.
  EXPECT_EQ(layerClassFromName("Dimension and annotation"), 3);
  EXPECT_EQ(layerClassFromName("annotation, dimensions"), 3);
  EXPECT_EQ(layerClassFromName("my print image graphics"), 8);
  EXPECT_EQ(layerClassFromName("stock color"), 12);
  EXPECT_EQ(layerClassFromName("Notes"), 1);

  LayerWorkspace ws;
  ws.addLayer("O1", 200);
  ws.addLayer("O2", 300, 5);
  ws.addLayer("O3", 400);
  ItemTreeNode* o1 = ws.section("O1");
  ItemTreeNode* o2 = ws.section("O2");
  ItemTreeNode* o3 = ws.section("O3");
  ws.setNumber("ZNOL", 3);
  ws.setText("O1N$", "Varnish");
  ws.setText("O2N$", "Bleed");
  assignLayerClassesByName(&ws.workspace);
  EXPECT_EQ(o1->record->sectionClass, 10);
  EXPECT_EQ(o2->record->sectionClass, 5);  // already classified
  EXPECT_EQ(o3->record->sectionClass, 1);  // no name
  std::string found;
  // The search gives back the section name "O2", not the layer's display name. The second call
  // passes an empty name and finds O3 by the class 1 it was just given.
  ASSERT_TRUE(findLayerByClassOrName(&ws.workspace, ws.root(), true, 0, "Bleed", &found));
  EXPECT_EQ(found, "O2");
  ASSERT_TRUE(findLayerByClassOrName(&ws.workspace, ws.root(), true, 1, "", &found));
  EXPECT_EQ(found, "O3");
  EXPECT_FALSE(findLayerByClassOrName(&ws.workspace, ws.root(), true, 7, "", &found));
}

TEST(LayerTable, FillAndStoreTheTable) {
  Layers ws;
  ws.setNumber("ZNOL", 3);  // layer 3 is missing: the count is repaired
  ws.setText("O2N$", std::string(200, 'n'));
  ItemFilterPtr view = newItemFilter();
  // The view shows number 2.00 only, which is O2, so just shown[2] is set below.
  view->categories = parseRangeList("200", kCatItems);
  LayerTable table;
  fillLayerTable(&ws.workspace, view.get(), &table);
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(layerCount(&ws.workspace), 2);
  EXPECT_EQ(table.names[0], "S");
  // The stored name has 200 characters; the table keeps 131.
  EXPECT_EQ(table.names[2].size(), 131u);
  EXPECT_EQ(table.classes[2], 3);
  EXPECT_EQ((std::vector<int>{table.shown[0], table.shown[1], table.shown[2]}), (std::vector<int>{0, 0, 1}));

  LayerTable none;
  fillLayerTable(&ws.workspace, nullptr, &none);
  EXPECT_EQ(none.shown[2], 0);  // without a filter nothing is shown

  table.shown[0] = 1;
  storeLayerTable(&ws.workspace, table, view.get(), true);
  // S gives 100 and O2 gives 200. The 10 to 20 range comes from the last argument being true; the
  // calls that pass false do not add it.
  EXPECT_EQ(rangesOf(*view, kCatItems), (Ranges{{10, 20}, {100, 100}, {200, 200}}));
  // Hiding every layer hides them all rather than dropping the selection.
  table.shown.fill(0);
  storeLayerTable(&ws.workspace, table, view.get(), false);
  EXPECT_EQ(rangesOf(*view, kCatItems), (Ranges{{0, 0}}));

  ws.workspace.mode = 3;  // sheet layouts keep no layer table
  LayerTable untouched;
  untouched.count = 9;
  fillLayerTable(&ws.workspace, view.get(), &untouched);
  EXPECT_EQ(untouched.count, 9);
}

// A new layer follows the root's last item, keeps its name and class, shows
// besides what the view showed, is unlocked and may become current; there is
// no 251st.
TEST(LayerTable, AddingALayer) {
  Layers ws;
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  view->filter.categories = parseRangeList("200", kCatItems);  // O2 shown
  // A lock left in slot 3 before layer 3 exists; adding the layer must clear it, or the new layer
  // would start locked.
  ws.workspace.overlayLocks[3] = 1;
  EXPECT_EQ(engine::addLayer(&ws.workspace, view.get(), "Dimensions", 4, true), 3);
  ItemTreeNode* o3 = ws.section("O3");
  ASSERT_NE(o3, nullptr);
  // The root's last item is O1 at 500, and the new section takes the next full hundred.
  EXPECT_EQ(o3->firstNumber, 600);
  EXPECT_EQ(o3->record->sectionClass, 4);
  EXPECT_EQ(layerName(&ws.workspace, 3), "Dimensions");
  EXPECT_EQ(layerCount(&ws.workspace), 3);
  EXPECT_EQ(ws.workspace.currentLayer, 3);
  EXPECT_EQ(ws.workspace.overlayLocks[3], 0);
  EXPECT_EQ(rangesOf(view->filter, kCatItems), (Ranges{{200, 200}, {600, 600}}));

  // The view may be null, and with the last argument false the current layer stays 3.
  EXPECT_EQ(engine::addLayer(&ws.workspace, nullptr, "Plain", 1, false), 4);
  EXPECT_EQ(ws.workspace.currentLayer, 3);

  // The main design and 250 layers fill the root's numbers 1.00..251.00.
  LayerWorkspace full;
  full.addLayer("S", 100);
  // Each call returns the new layer's number. Layer n lands at 100 + n * 100, so layer 250 reaches
  // 25100.
  for (int n = 1; n <= 250; ++n) ASSERT_EQ(engine::addLayer(&full.workspace, nullptr, "More", 1, false), n);
  EXPECT_EQ(full.section("O250")->firstNumber, 25100);
  float znol = 0;
  getNumberVariable(full.variables(), engine::engineStatus().statusCode, "ZNOL", znol);
  EXPECT_EQ(znol, 100.0f);  // older readers see 100
  EXPECT_EQ(engine::addLayer(&full.workspace, nullptr, "Too many", 1, false), -1);
  EXPECT_EQ(layerCount(&full.workspace), 250);
  // A root whose numbers up to 251.00 are used takes no further layer.
  ws.addLayer("END", 25100);
  EXPECT_EQ(engine::addLayer(&ws.workspace, nullptr, "Late", 1, false), 5);
  EXPECT_EQ(engine::addLayer(&ws.workspace, nullptr, "Later", 1, false), -1);
  // A refused layer is not counted.
  EXPECT_EQ(layerCount(&ws.workspace), 5);
  // The status outlives this test's workspaces, so it is cleared for later tests that expect it
  // blank.
  engineStatus().statusCode.clear();
}

// Items directly in the root (outside every layer, as designs of other
// programs hold them) show with the main design: a range per run of them
// between the layer sections. The base items 0.10 to 0.20 stay with the
// include-main switch.
TEST(LayerTable, ItemsOutsideTheLayersShowWithTheMainDesign) {
  Layers ws;
  for (int16_t number : {int16_t(15), int16_t(300), int16_t(400), int16_t(600)}) {
    auto* text = newItemOf<TextItem>();
    text->number = number;
    ws.add(text);
  }
  // Items 300 and 400 both lie between O2 at 200 and O1 at 500, so they form one range; 600 comes
  // after O1 and forms its own. Item 15 is a base item and is left out.
  EXPECT_EQ(looseRootRanges(&ws.workspace), (std::vector<std::pair<int16_t, int16_t>>{{300, 400}, {600, 600}}));
  ItemFilterPtr view = newItemFilter();
  LayerTable table;
  table.count = 2;
  table.shown[0] = 1;
  storeLayerTable(&ws.workspace, table, view.get(), false);
  EXPECT_EQ(rangesOf(*view, kCatItems), (Ranges{{100, 100}, {300, 400}, {600, 600}}));
  table.shown[0] = 0;
  table.shown[1] = 1;
  storeLayerTable(&ws.workspace, table, view.get(), false);
  // With the main design hidden the loose ranges go too, leaving only O1.
  EXPECT_EQ(rangesOf(*view, kCatItems), (Ranges{{500, 500}}));
}

TEST(LayerTable, ClassFlagsAndFilters) {
  ItemFilterPtr f = newItemFilter();
  uint8_t flags[25] = {};
  flags[0] = flags[1] = flags[2] = flags[6] = flags[24] = 1;
  classFilterFromFlags(f.get(), flags, 25);
  // Flag i stands for class i + 1: flags 0 to 2 give 1..3, flag 6 gives 7 and flag 24 gives 25.
  // The ranges 0..0 and 100..32767 are added for classes that have no flag. The 25 passed to
  // rangesOf picks the filter category and is not the flag count.
  EXPECT_EQ(rangesOf(*f, 25), (Ranges{{0, 0}, {100, 32767}, {1, 3}, {7, 7}, {25, 25}}));
  uint8_t back[25] = {};
  classFlagsFromFilter(f.get(), back, 25);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 25), std::vector<uint8_t>(flags, flags + 25));
  ItemFilterPtr all = newItemFilter();
  classFlagsFromFilter(all.get(), back, 25);
  // A new filter has no class ranges, which reads as shown rather than hidden.
  EXPECT_EQ(back[10], 1);
}

TEST(LayerTable, UnlockedLayersAndEmptiness) {
  LayerWorkspace ws;
  ws.addLayer("PANEL", 100, 8);
  ws.addLayer("O1", 200, 8);
  ws.addLayer("O2", 300, 8);
  ItemTreeNode* o1 = ws.section("O1");
  ItemTreeNode* o2 = ws.section("O2");
  ws.workspace.overlayLocks[1] = 1;
  bool sawLocked = false;
  // PANEL has the class and comes first in the root, but it is no layer, so an unlocked layer is
  // preferred to it. It is the answer only once O1 and O2 are both locked.
  EXPECT_EQ(findUnlockedLayerOfClass(&ws.workspace, 0, 8, &sawLocked), o2);
  EXPECT_TRUE(sawLocked);
  ws.workspace.overlayLocks[2] = 1;
  EXPECT_EQ(findUnlockedLayerOfClass(&ws.workspace, 0, 8, &sawLocked)->firstNumber, 100);  // the non-layer
  ws.workspace.overlayLocks.fill(0);
  EXPECT_EQ(findUnlockedLayerOfClass(&ws.workspace, 0, 8, &sawLocked), o1);
  EXPECT_FALSE(sawLocked);

  EXPECT_TRUE(isLayerEmpty(&ws.workspace, false, ":O1"));
  // A layer that does not exist counts as empty.
  EXPECT_TRUE(isLayerEmpty(&ws.workspace, false, ":O9"));
  ws.add(testing::numberedLine(101), ws.addLayer("P2", 100, 0, o1));
  EXPECT_FALSE(isLayerEmpty(&ws.workspace, false, ":O1"));
  // In a canvas only the current part's section counts.
  ws.workspace.partCount = 3;
  ws.workspace.currentPartNumber = 1;
  // O1 holds no P1 section, so it is empty for part 1, although P2 in it holds a line.
  EXPECT_TRUE(isLayerEmpty(&ws.workspace, true, ":O1"));
  ws.workspace.currentPartNumber = 2;
  EXPECT_FALSE(isLayerEmpty(&ws.workspace, true, ":O1"));
  ws.workspace.currentPartNumber = 0;
  EXPECT_TRUE(isLayerEmpty(&ws.workspace, true, ":O1"));  // only part sections hold items
}

TEST(LayerTable, HiddenCurrentLayerIsLeft) {
  LayerWorkspace ws;
  ws.addLayer("O1", 200, kHiddenLayerClass);
  ws.setNumber("ZNOL", 1);
  setCurrentLayer(&ws.workspace, 1);
  leaveHiddenCurrentLayer(&ws.workspace);
  float current = -1;
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "CUROL", current);
  // Both records of the current layer go back to the main design: the CUROL variable and the
  // workspace's own field.
  EXPECT_EQ(current, 0);
  EXPECT_EQ(ws.workspace.currentLayer, 0);
}

}  // namespace layer_table_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace layer_table_test {

TEST(LayerSections, PathsAreMadeAsNeeded) {
  testing::LayerWorkspace ws;
  ws.addLayer("S", 100);
  ws.add(testing::numberedLine(101), ws.section("S"));
  std::string path = ":S:U1:KNIFE", name;
  // Each call takes the first name off the front and leaves the rest with its leading colon, until
  // the path is empty.
  splitFirstPathName(path, &name);
  EXPECT_EQ(name, "S");
  EXPECT_EQ(path, ":U1:KNIFE");
  splitFirstPathName(path, &name);
  splitFirstPathName(path, &name);
  EXPECT_EQ(name, "KNIFE");
  EXPECT_TRUE(path.empty());

  SectionCursor out;
  ensureSectionPath(&ws.workspace, ws.root(), ":S:U1:X", false, 0, 0, &out);
  ASSERT_NE(out.section, nullptr);
  EXPECT_EQ(ws.section(":S:U1")->firstNumber, 15000);
  EXPECT_EQ(ws.section(":S:U1:X")->firstNumber, 100);  // one above the empty section's last number
  EXPECT_EQ(out.section, ws.section(":S:U1:X"));
  EXPECT_EQ(ensureSectionPathNode(&ws.workspace, ws.root(), "S:NEXT", false, 0, 0)->firstNumber, 15100);  // after U1
  // The last argument asks for a number of its own. In the next call the flag is true and the 900
  // is used instead of the 777.
  EXPECT_EQ(ensureSectionPathNode(&ws.workspace, ws.root(), "S:FIXED", false, 0, 777)->firstNumber, 777);
  EXPECT_EQ(ensureSectionPathNode(&ws.workspace, ws.root(), "S:KNIFE1", true, 900, 777)->firstNumber, 900);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST(LayerSections, LayersFoundOrMadeByClassOrName) {
  testing::LayerWorkspace ws;
  ws.addLayer("S", 100);
  ws.addLayer("O1", 200, 3);
  ws.addLayer("KEEP", 25200);  // above 251.01: new layers go below it
  ws.setNumber("ZNOL", 1);
  std::string section;
  // The result is 1 for a layer found, 2 for one made and 0 for a class text that cannot be used.
  // Class 0 means the main design, and the paths given back have no leading colon.
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "0", "", &section), 1);
  EXPECT_EQ(section, "S:U");
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "3", "", &section), 1);
  EXPECT_EQ(section, "O1");
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "7", "", &section), 2);
  EXPECT_EQ(section, "O2");
  EXPECT_EQ(ws.section("O2")->firstNumber, 300);
  EXPECT_EQ(ws.section("O2")->record->sectionClass, 7);
  std::string name;
  getStringVariableStd(ws.variables(), engine::engineStatus().statusCode, "O2N$", name);
  // No name was passed, so the new layer is named after its class text.
  EXPECT_EQ(name, "7");
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "NL", "Notes", &section), 2);
  EXPECT_EQ(section, "O3");
  // "Notes" exists since the call before, so it is found and no fourth layer is made.
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "-4", "Notes", &section), 1);
  EXPECT_EQ(layerForClassOrName(&ws.workspace, ws.root(), "x", "", &section), 0);
  EXPECT_EQ(layerCount(&ws.workspace), 3);

  // The 100th layer is refused.
  ws.setNumber("ZNOL", 99);
  int n = 0;
  // The refused number 100 is still reported in n, but no section is made. This limit is lower
  // than the 250 that engine::addLayer reaches.
  EXPECT_FALSE(newLayerSection(false, &ws.workspace, ws.root(), 400, 1, &n, &section));
  EXPECT_EQ(n, 100);
  EXPECT_EQ(ws.section("O100"), nullptr);
}

TEST(LayerSections, WhatALayerHolds) {
  testing::LayerWorkspace ws;
  ws.addLayer("O1", 100, 2);
  ws.setNumber("ZNOL", 1);
  Item* line = testing::numberedLine(101);
  line->typeCode = 4;
  ws.add(line, ws.section("O1"));
  ws.addLayer("SUB", 200, 12, ws.section("O1"));
  EXPECT_TRUE(layerHasLinesOfType(&ws.workspace, 1, 4));
  EXPECT_FALSE(layerHasLinesOfType(&ws.workspace, 1, 5));
  EXPECT_TRUE(layerHasSectionsOfClass(&ws.workspace, 1, 12));
  EXPECT_FALSE(layerHasSectionsOfClass(&ws.workspace, 1, 2));  // the layer itself does not count
  EXPECT_TRUE(layerHasItemsOfKind(&ws.workspace, 1, 1, 1, false));
  EXPECT_FALSE(layerHasItemsOfKind(&ws.workspace, 1, 3, 8, false));
  // There is no layer 2 here, and the answer is simply false.
  EXPECT_FALSE(layerHasItemsOfKind(&ws.workspace, 2, 1, 13, false));
}

}  // namespace layer_table_test
}  // namespace
}  // namespace engine
