/*
 * Checks which sections and items a walk yields when layers, parts, a filter or image loading
 * affect it. The tests fill a workspace with numbered sections and items, start a walk at the
 * root, set its layer flags or part mode where needed before the first step, and compare the
 * sequence of numbers. Where one workspace is shown inside another, the shown one is declared
 * first, so that it is destroyed last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/range_lists.h"
#include "engine/images/raster_image.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"
#include "testkit/filter_probe.h"
#include "tests/engine/layers/layers_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace walk_layers_test {

using testkit::chainRanges;

using Ranges = testkit::RangePairs;
using testing::LayerWorkspace;
using testing::numberedLine;

// The numbers of the items a walk yields, with "S<n>" for sections; SECTION
// and END items are freed.
std::vector<std::string> walkNumbers(ItemWalk* walk) {
  std::vector<std::string> out;
  // The walk is run to its end here, and callers do not end it afterwards. Tests that hold a walk
  // without running it through call endItemWalk themselves.
  while (Item* item = nextWalkItem(&walk)) {
    if (item->kind == ItemKind::Section) out.push_back("S" + std::to_string(item->number));
    else if (item->kind != ItemKind::End) out.push_back(std::to_string(item->number));
    // Other items are left alone because the workspace still holds them; the image test reads its
    // item after the walk. The number was taken above, before the free.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  return out;
}

TEST(VisibleLayerRanges, ShownLayersInLayerOrder) {
  LayerWorkspace ws;
  ws.addLayer("S", 100);
  ws.addLayer("O1", 300);
  ws.addLayer("O2", 200);
  LayerTable table;
  table.count = 3;  // layer 3 has no section
  RangeNode* chain = nullptr;
  // No layer is shown yet. With true the chain still receives the range 10-20, while the call with
  // false below yields no chain at all.
  visibleLayerItemRanges(&ws.workspace, table, &chain, true);
  EXPECT_EQ(chainRanges(chain), (Ranges{{10, 20}}));
  freeRangeChain(&chain);
  visibleLayerItemRanges(&ws.workspace, table, &chain, false);
  EXPECT_EQ(chain, nullptr);

  // Layer 2 stays hidden, so 200 is missing from the result. O1 has the number 300, which shows
  // that a layer is found through its section's name and not its place among the numbers.
  table.shown[0] = table.shown[1] = table.shown[3] = 1;
  visibleLayerItemRanges(&ws.workspace, table, &chain, true);
  EXPECT_EQ(chainRanges(chain), (Ranges{{10, 20}, {100, 100}, {300, 300}, {100, 100}}));
  EXPECT_EQ(chain->category, kCatItems);
  EXPECT_EQ(chain->nextCategory, nullptr);
  freeRangeChain(&chain);
}

// Root: S (1.00), O1 (2.00, class 1), O2 (3.00, class 5), O3 (4.00); three
// layers.
struct LayerWalk : LayerWorkspace {
  LayerWalk() {
    addLayer("S", 100);
    addLayer("O1", 200, 1);
    addLayer("O2", 300, 5);
    addLayer("O3", 400);
    // The count covers O1 to O3; S comes on top of it as layer 0.
    setNumber("ZNOL", 3);
  }
  ItemWalk* start(const ItemFilter* filter) {
    SectionCursor c;
    setSectionCursor(&workspace, root(), &c);
    ItemWalk* walk = nullptr;
    startItemWalk(c, nullptr, engine::kPointTolerance, filter, false, identityTransform(), false, &walk);
    return walk;
  }
  static std::vector<int> selected(const ItemWalk* walk) {
    std::vector<int> out;
    for (int i = 0; i < kWalkLayerFlags; ++i)
      if (walk->layerFlags[size_t(i)]) out.push_back(i);
    return out;
  }
};

TEST(WalkLayerSet, FromTheSelectionVariableOrTheLayers) {
  testing::StatusGuard guard;
  LayerWalk ws;
  ItemWalk* walk = ws.start(nullptr);
  loadWalkLayerSet(&ws.workspace, walk);
  EXPECT_EQ(LayerWalk::selected(walk), (std::vector<int>{0, 1, 3}));  // O2's class is above 2

  ws.setText("STDR.LAYSL$", "");
  loadWalkLayerSet(&ws.workspace, walk);
  EXPECT_EQ(LayerWalk::selected(walk), (std::vector<int>{0}));
  ws.setText("STDR.LAYSL$", "2 251 7");
  // A load replaces the earlier flags instead of adding to them. Layer 0 is set although the text
  // does not list it, 7 is accepted although there are three layers, and 251 sets none of the
  // flags read here.
  loadWalkLayerSet(&ws.workspace, walk);
  EXPECT_EQ(LayerWalk::selected(walk), (std::vector<int>{0, 2, 7}));

  walk->layersFixed = true;  // fixed flags are kept
  ws.setText("STDR.LAYSL$", "1");
  loadWalkLayerSet(&ws.workspace, walk);
  EXPECT_EQ(LayerWalk::selected(walk), (std::vector<int>{0, 2, 7}));
  endItemWalk(&walk);
}

TEST(WalkLayerSet, FilterTakesInTheSelectedLayerSections) {
  testing::StatusGuard guard;
  LayerWalk ws;
  ItemFilterPtr filter = newItemFilter();
  filter->categories = parseRangeList("200", kCatItems);  // O1 only
  ItemWalk* walk = ws.start(filter.get());
  ws.setText("STDR.LAYSL$", "1 3 9");
  loadWalkLayerSet(&ws.workspace, walk);
  Ranges items;
  // The filter's own range 200 comes first, followed by 100 for layer 0 and 400 for layer 3. Layer
  // 1 is O1, whose number 200 is already covered, so it is not added a second time.
  for (const RangeNode* r = findFilterCategory(&walk->frame->filter, kCatItems); r; r = r->nextRange)
    items.emplace_back(r->low, r->high);
  EXPECT_EQ(items, (Ranges{{200, 200}, {100, 100}, {400, 400}}));  // layer 9 has no section
  // The selected layer without a section is passed over and leaves no error status.
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  endItemWalk(&walk);
}

// A canvas: O2 holding the part sections P3 (3.01), P4 (4.01) and the plain
// section X (9.01); parts 1..5.
struct Canvas : LayerWorkspace {
  // An item's number is its section's number plus one, so 301 in a result means that the walk went
  // into P3, while S300 alone would show just the section itself.
  Canvas() {
    workspace.partCount = 5;
    ItemTreeNode* o2 = addLayer("O2", 200);
    add(numberedLine(301), addLayer("P3", 300, 0, o2));
    add(numberedLine(401), addLayer("P4", 400, 0, section("O2")));
    add(numberedLine(901), addLayer("X", 900, 0, section("O2")));
  }
  std::vector<std::string> walk(int partMode) {
    SectionCursor c;
    setSectionCursor(&workspace, root(), &c);
    ItemWalk* w = nullptr;
    startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &w);
    // Mode 6 is set through the engine's own function, which is given the workspace; the other
    // modes are written straight into the walk. Both happen before the first step.
    if (partMode == 6) setWalkWorkspacePartMode(&workspace, w);
    else w->partMode = int16_t(partMode);
    return walkNumbers(w);
  }
};

TEST(WalkPartModes, ActivePartSet) {
  testing::StatusGuard guard;
  Canvas ws;
  const std::vector<std::string> all{"S0", "S200", "S300", "301", "S400", "401", "S900", "901"};
  EXPECT_EQ(ws.walk(6), all);
  // The range includes both ends, so part 4 falls outside and S400 and 401 disappear. X belongs to
  // no part and stays.
  ws.workspace.activeParts = std::vector<PartNumberRange>{{1, 3}};
  EXPECT_EQ(ws.walk(6), (std::vector<std::string>{"S0", "S200", "S300", "301", "S900", "901"}));

  // A walk of the root takes the active part set without being told.
  SectionCursor c;
  setSectionCursor(&ws.workspace, ws.root(), &c);
  ItemWalk* w = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &w);
  EXPECT_EQ(w->partMode, 6);
  endItemWalk(&w);
}

TEST(WalkPartModes, PartsOfTheOrdinaryType) {
  testing::StatusGuard guard;
  Canvas ws;
  // Mode 8 then leaves P4 out. Unlike mode 6 it also drops X, which belongs to no part, yet O2 is
  // still yielded as the section that contains P3.
  setPartType(&ws.workspace, 4, kPartTypeLayout);
  // P3 has no stored type (an ordinary part); X belongs to no part.
  EXPECT_EQ(ws.walk(8), (std::vector<std::string>{"S0", "S200", "S300", "301"}));
}

TEST(WalkPartModes, OverlayLocksOfTheParts) {
  testing::StatusGuard guard;
  Canvas ws;
  // The lock names layer 2, the one that holds P4, so P4 is skipped. P3 lies in the same layer but
  // has no lock of its own and stays.
  ws.setText("STDR.P4.OVSLK$", "2");
  EXPECT_EQ(ws.walk(1), (std::vector<std::string>{"S0", "S200", "S300", "301", "S900", "901"}));
  // In mode 7 this lock takes out X as well. P3 is still walked, because a section of a part
  // follows that part's lock and not this one.
  ws.workspace.overlayLocks[2] = 1;  // the workspace's own lock holds sections of no part
  EXPECT_EQ(ws.walk(7), (std::vector<std::string>{"S0", "S200", "S300", "301"}));
}

TEST(WalkPartItems, ExternalSectionsKeepToTheirPartsSections) {
  testing::StatusGuard guard;
  // The placed design: top-level sections A (1.00), B (2.00), C (3.00); its
  // item type for part 5 lists B.
  LayerWorkspace content;
  for (int16_t n : {100, 200, 300}) content.add(numberedLine(int16_t(n + 1)), content.addLayer("A", n));
  // The first entry carries a different ID on purpose: part 5 has to be matched by ID and not by
  // position. Its list then names 2, which is section 200.
  content.setNumber("TYPES.I1.ID", 4);
  content.setNumber("TYPES.I2.ID", 5);
  content.setText("TYPES.I2.OV$", "2");

  // E5 places it as part 5, E0 (class 0) as a whole.
  LayerWorkspace outer;
  outer.addLayer("E5", 100, 5);
  outer.addLayer("E0", 200, 0);
  for (const char* name : {"E5", "E0"})
    testing::makeExternal(outer.section(name), &content.workspace, identityTransform());
  SectionCursor c;
  setSectionCursor(&outer.workspace, outer.root(), &c);
  ItemWalk* w = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &w);
  // Under E5, S100 is followed by S200 and 201 alone, while E0 yields all three sections. The root
  // of the placed design adds no S0 of its own.
  EXPECT_EQ(walkNumbers(w), (std::vector<std::string>{"S0", "S100", "S200", "201", "S200", "S100", "101", "S200",
                                                      "201", "S300", "301"}));
}

}  // namespace walk_layers_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace walk_layers_test {

TEST(WalkImages, UndecodableImageIsYieldedWithoutPixels) {
  testing::StatusGuard guard;
  LayerWorkspace ws;
  auto* image = newItemOf<ImageItem>();
  image->number = 100;
  image->pixels = std::make_shared<ImagePixels>();
  image->pixels->storedKind = 2;
  image->pixels->storedData = {1, 2, 3, 4};
  ws.add(image);
  SectionCursor c;
  setSectionCursor(&ws.workspace, ws.root(), &c);
  ItemWalk* w = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &w);
  // This makes the walk try to decode the image, and four arbitrary bytes do not decode. The item
  // must still be yielded, with its pixels marked as not valid and no error status set.
  w->loadImages = true;
  EXPECT_EQ(walkNumbers(w), (std::vector<std::string>{"S0", "100"}));
  EXPECT_FALSE(image->pixels->pixelsValid);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

}  // namespace walk_layers_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace walk_layers_test {

TEST(WalkLayerSet, PlacedPartKeepsToTheSelectedLayers) {
  testing::StatusGuard guard;
  // The canvas placed: layers O1 and O2 each holding the sections of parts 3
  // and 4.
  LayerWorkspace canvas;
  canvas.workspace.partCount = 4;
  canvas.setNumber("ZNOL", 2);
  // This gives the items 103 and 104 in O1 and 203 and 204 in O2. Both layers have sections
  // numbered 300 and 400, so the item number is what tells the layers apart.
  for (int16_t layer : {100, 200}) {
    const std::string name = "O" + std::to_string(layer / 100);
    canvas.addLayer(name.c_str(), layer);
    for (int16_t part : {300, 400}) {
      const std::string partName = "P" + std::to_string(part / 100);
      ItemTreeNode* section = canvas.addLayer(partName.c_str(), part, 0, canvas.section(name.c_str()));
      canvas.add(numberedLine(int16_t(layer + part / 100)), section);
    }
  }
  // The selection is stored in the placed canvas, not in the outer workspace where the walk
  // starts.
  canvas.setText("STDR.LAYSL$", "2");

  LayerWorkspace outer;
  outer.addLayer("PART3", 100, 1001);
  ItemTreeNode* placed = testing::makeExternal(outer.section("PART3"), &canvas.workspace, identityTransform());
  // Two limits now apply together: layer 2 leaves 203 and 204, and part 3 leaves 203. O1 still
  // appears as the second S100, but nothing inside it is yielded.
  placed->record->ref->partNumber = 3;
  SectionCursor c;
  setSectionCursor(&outer.workspace, outer.root(), &c);
  ItemWalk* w = nullptr;
  startItemWalk(c, nullptr, engine::kPointTolerance, nullptr, false, identityTransform(), false, &w);
  // Only part 3 of layer O2 (item 2.03 in P3 of O2).
  EXPECT_EQ(walkNumbers(w), (std::vector<std::string>{"S0", "S100", "S100", "S200", "S300", "203"}));
}

}  // namespace walk_layers_test
}  // namespace
}  // namespace engine
