// The shelf display of a scene: a display stand found by its geometry, the
// shelves laid out from it, the products on a shelf grouped into slots, and
// the switch between display and shelf mode.
//
// The display stands 600 long (x), 200 deep (y) and 1000 high: a frame
// design of a standard's workspace with its floor, two side walls and a back
// wall, and three shelves (one master and two copies) at 300, 600 and 900,
// all of board 3 thick. Every expected number below is worked out by hand
// from these faces.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/colour_model.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/model/pending_placement.h"
#include "fold/model/scene_designs.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/shelves/display_analysis.h"
#include "fold/shelves/shelf_layout.h"
#include "fold/shelves/shelf_modes.h"
#include "fold/undo/design_placements.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace shelf_display_test {

using engine::Point3D;

class ShelfDisplayTest : public SceneFixture {
 protected:
  // A design of no faces yet, of the standard's workspace unless told.
  SceneDesign* newDesign(float caliper, SceneDesign* master = nullptr, engine::EngineContext* source = nullptr) {
    SceneDesign* d = newDesign3D();
    d->masterDesign = master ? master : d;
    d->caliper = caliper;
    d->sourceWorkspace = source;
    appendSceneDesign(ws(), d);
    return d;
  }
  // A w x h rectangle of the design whose face axes u and v point along x
  // and y of the world, from the corner t.
  Face* addFace(SceneDesign* d, float w, float h, Point3D u, Point3D v, Point3D t) {
    Face* face = appendNewFace(&d->faces);
    engine::Item* first = nullptr;
    engine::Item** slot = &first;
    const engine::Point2D corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
      *slot = engine::makeLine(corners[i], corners[(i + 1) % 4]);
      slot = &(*slot)->next;
    }
    face->outline = first;
    keepOutline(first);
    const Point3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    face->frame.rotation = {{{u.x, u.y, u.z}, {v.x, v.y, v.z}, {n.x, n.y, n.z}}};
    face->frame.translation = t;
    if (!d->baseFace) d->baseFace = face;
    return face;
  }
  Face* addLevelFace(SceneDesign* d, float w, float h, Point3D t) { return addFace(d, w, h, kX, kY, t); }

  void setNumber(engine::EngineContext* w, const char* name, float value) {
    (void)engine::defineVariable(&w->variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(engine::setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  }

  // The display of the header; its frame design first. A taller stand
  // takes more shelves (one master and its copies), `spacing` apart.
  void addDisplay(int count = 3, float spacing = 300) {
    engine::EngineContext* own = standard.get();
    (void)engine::defineVariable(&own->variables.store, engine::engineStatus().statusCode, "STDR.");
    setNumber(own, "STDR.NPARTS", 1);
    for (const auto& [name, value] : {std::pair{"NSH", 3.0f}, {"LSH", 610.0f}, {"WSH", 205.0f}, {"H1", 299.9f},
                                      {"H2", 320.0f}, {"H4", 80.0f}})
      setNumber(own, name, value);
    frame = newDesign(3, nullptr, own);
    addLevelFace(frame, 600, 200, {0, 0, 0});                // the floor
    addFace(frame, 200, 1000, kY, kZ, {0, 0, 0});            // left wall
    addFace(frame, 200, 1000, kY, kZ, {600, 0, 0});          // right wall
    addFace(frame, 600, 1000, kX, kZ, {0, 200, 0});          // back wall
    shelves.assign(static_cast<std::size_t>(count), nullptr);
    shelves[0] = newDesign(3, nullptr, own);
    addLevelFace(shelves[0], 600, 200, {0, 0, spacing});
    for (int i = 1; i < count; ++i) {
      shelves[i] = newDesign(3, shelves[0], own);
      addLevelFace(shelves[i], 600, 200, {0, 0, spacing * float(i + 1)});
    }
  }
  // The gaps that mark a workspace with a shelf display.
  void markShelves() {
    (void)engine::defineVariable(&ws()->variables.store, engine::engineStatus().statusCode, "SHELF.");
    setNumber(ws(), "SHELF.GUT", 5);
    setNumber(ws(), "SHELF.VGUT", 10);
  }
  bool restore() { return restoreShelfDisplay(ws(), 'F', 2, 914.4f, 152.4f, 304.8f); }

  // A product box: a front and a back face (x by z) standing at y0 and
  // y0 + depth, its bottom at z0; copies share the first product's master.
  SceneDesign* addProduct(float x0, float y0, float z0, float length, float depth, float height,
                          SceneDesign* master = nullptr) {
    SceneDesign* d = newDesign(0, master, nullptr);
    addFace(d, length, height, kX, kZ, {x0, y0, z0});
    addFace(d, length, height, kX, kZ, {x0, y0 + depth, z0});
    return d;
  }

  static constexpr Point3D kX{1, 0, 0};
  static constexpr Point3D kY{0, 1, 0};
  static constexpr Point3D kZ{0, 0, 1};
  engine::WorkspacePtr standard = engine::makeWorkspace(engine::engineServices());
  SceneDesign* frame = nullptr;
  std::vector<SceneDesign*> shelves;
};

void expectBox(const engine::Box3D& box, Point3D min, Point3D max) {
  EXPECT_NEAR(box.min.x, min.x, 1e-3);
  EXPECT_NEAR(box.min.y, min.y, 1e-3);
  EXPECT_NEAR(box.min.z, min.z, 1e-3);
  EXPECT_NEAR(box.max.x, max.x, 1e-3);
  EXPECT_NEAR(box.max.y, max.y, 1e-3);
  EXPECT_NEAR(box.max.z, max.z, 1e-3);
}

TEST_F(ShelfDisplayTest, TheDisplayIsFoundByItsGeometry) {
  addDisplay();
  DisplayFrame f;
  ASSERT_TRUE(computeDisplayFrame(ws(), frame, &f));
  // x along the longest edges, y the other way, z up; the back wall (more
  // covered height) is on the +y side already.
  EXPECT_NEAR(f.xAxis.x, 1, 1e-5);
  EXPECT_NEAR(f.yAxis.y, 1, 1e-5);
  EXPECT_NEAR(f.zAxis.z, 1, 1e-5);

  ShelfCandidates found;
  ASSERT_EQ(findDisplayShelves(ws(), frame, &found), 4);
  // The floor joins (same area as the shelves), bottom to top. The walls
  // narrow each shelf to x 1.5..598.5 and y 0..198.5 (the back wall's inner
  // surface); the standard's LSH 610 and WSH 205 widen that by 6.5 on each
  // side in x and 6.5 towards the front.
  const SceneDesign* owners[] = {frame, shelves[0], shelves[1], shelves[2]};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].design, owners[i]);
    expectBox(found[i].box, {-5, -6.5f, 300.0f * float(i) - 1.5f}, {605, 198.5f, 300.0f * float(i) + 1.5f});
  }
}

TEST_F(ShelfDisplayTest, EdgesOfOneDirectionMakeNoFrame) {
  SceneDesign* strip = newDesign(3, nullptr, standard.get());
  addLevelFace(strip, 600, 8, {0, 0, 0});  // the short edges are not counted
  DisplayFrame f;
  EXPECT_FALSE(computeDisplayFrame(ws(), strip, &f));
  ShelfCandidates found;
  EXPECT_EQ(findDisplayShelves(ws(), strip, &found), 0);
}

TEST_F(ShelfDisplayTest, OpeningLaysTheShelvesOutFromTheDisplay) {
  addDisplay();
  EXPECT_FALSE(restore());  // no "SHELF.GUT": no shelves
  EXPECT_EQ(scene().shelves, nullptr);
  EXPECT_FALSE(hasDisplayParts(ws()));

  markShelves();
  ASSERT_TRUE(restore());
  const ShelfDisplay* record = scene().shelves;
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(isDisplayMode(ws()));
  EXPECT_TRUE(hasDisplayParts(ws()));
  EXPECT_EQ(record->displayParts.size(), 4u);
  EXPECT_EQ(record->shelfCount, 4);
  EXPECT_FLOAT_EQ(record->gap, 5);
  EXPECT_FLOAT_EQ(record->topGap, 10);
  EXPECT_FLOAT_EQ(record->length, 610);  // the bottom shelf's box
  EXPECT_FLOAT_EQ(record->width, 205);
  EXPECT_EQ(record->dimensionLetter, 'F');
  EXPECT_EQ(record->laidOut, 1);
  // Measured 300 apart; "H1" 299.9 lies within a thousandth and is taken,
  // "H2" 320 does not; the top shelf's pitch is its "H4" 80.
  const float pitches[] = {299.9f, 300, 300, 80};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(record->shelves[i].pitch, pitches[i], 1e-3) << i;
  EXPECT_EQ(record->shelves[1].displayDesign, shelves[0]);
  EXPECT_EQ(scene().undoSteps, nullptr);  // nothing moved: no step
  EXPECT_TRUE(isShelfFixture(ws(), shelves[2]));
}

TEST_F(ShelfDisplayTest, TheSwitchHidesAndShowsTheDisplayAsOneStep) {
  addDisplay();
  markShelves();
  ASSERT_TRUE(restore());
  EXPECT_EQ(enterDisplayMode(ws()), 0);  // there already: nothing changes
  EXPECT_EQ(scene().undoSteps, nullptr);

  // No shelf design on the search path: no boards can be made, and shelf
  // mode shows the products only.
  const int32_t designs = countSceneDesigns(&scene());
  bool opened = false;
  EXPECT_EQ(buildShelfBoards(ws(), &opened), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(countSceneDesigns(&scene()), designs);
  ASSERT_TRUE(toggleToShelfMode(ws()));
  EXPECT_FALSE(isDisplayMode(ws()));
  for (const SceneDesign* d : scene().shelves->displayParts) EXPECT_NE(d->state[kStateHidden], 0);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);
  EXPECT_EQ(scene().undoRecordingMode, 0);

  EXPECT_EQ(enterDisplayMode(ws()), 1);
  EXPECT_TRUE(isDisplayMode(ws()));
  for (const SceneDesign* d : scene().shelves->displayParts) EXPECT_EQ(d->state[kStateHidden], 0);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 2);
  EXPECT_EQ(enterDisplayMode(ws()), 0);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 2);
}

// Shelf mode entered without a layout ends the tools' pending placement:
// its design goes back where it stood and the placement mode is cleared.
TEST_F(ShelfDisplayTest, ShelfModeWithoutALayoutEndsAPendingPlacement) {
  addDisplay();
  markShelves();
  SceneDesign* placed = newDesign(3);
  addLevelFace(placed, 50, 50, {2000, 0, 0});
  ASSERT_TRUE(restore());
  scene().shelves->laidOut = 0;
  auto* placement = new PendingPlacement;
  placement->before = newSnapshot();
  ASSERT_FALSE(recordDesignPlacement(ws(), placement->before, placed));
  scene().pendingPlacement = placement;
  scene().toolPlacementMode = 1;
  placed->faces->frame.translation = {2000, 400, 0};
  ASSERT_TRUE(toggleToShelfMode(ws()));
  EXPECT_EQ(scene().pendingPlacement, nullptr);
  EXPECT_EQ(scene().toolPlacementMode, 0);
  EXPECT_EQ(scene().shelves->laidOut, 0);
  EXPECT_NEAR(placed->faces->frame.translation.x, 2000, 1e-3);
  EXPECT_NEAR(placed->faces->frame.translation.y, 0, 1e-3);
}

TEST_F(ShelfDisplayTest, BoardsAreLaidOnTheShelvesAndShownInShelfMode) {
  addDisplay();
  // The shelf design and three boards, stacked 300 apart 10 above the
  // shelves, hidden (display mode).
  SceneDesign* shelfDesign = newDesign(3);
  shelfDesign->loadKind = 1;
  shelfDesign->fileName = "C:\\SHELVES\\SHELFDESIGN.XRQ";
  std::array<SceneDesign*, 4> boards{shelfDesign};
  addLevelFace(shelfDesign, 600, 200, {0, 0, 10});
  for (int i = 1; i < 4; ++i) {
    boards[i] = newDesign(3, shelfDesign);
    addLevelFace(boards[i], 600, 200, {0, 0, 300.0f * float(i) + 10.0f});
  }
  for (SceneDesign* b : boards) b->state[kStateHidden] = 1;
  markShelves();
  ASSERT_TRUE(restore());
  const ShelfDisplay* record = scene().shelves;
  ASSERT_EQ(record->shelfCount, 4);
  EXPECT_EQ(findShelfDesign(ws()), shelfDesign);
  // Each board's top goes onto the middle of its shelf's top (x 300, y 96,
  // 1.5 above the face): its face plane lands on the shelf's, 4 to the front.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record->shelves[i].board, boards[i]);
    const Point3D& t = boards[i]->faces->frame.translation;
    EXPECT_NEAR(t.x, 0, 1e-3);
    EXPECT_NEAR(t.y, -4, 1e-3);
    EXPECT_NEAR(t.z, 300.0f * float(i), 1e-3);
  }
  EXPECT_FLOAT_EQ(record->length, 600);  // the shelf design's face
  EXPECT_FLOAT_EQ(record->width, 200);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 1);  // the boards' moves
  EXPECT_TRUE(isDisplayMode(ws()));
  EXPECT_TRUE(isShelfFixture(ws(), boards[3]));

  ASSERT_TRUE(toggleToShelfMode(ws()));
  EXPECT_FALSE(isDisplayMode(ws()));
  for (const SceneDesign* b : boards) EXPECT_EQ(b->state[kStateHidden], 0);
  for (const SceneDesign* d : record->displayParts) EXPECT_NE(d->state[kStateHidden], 0);
  // The board added last is highlighted; the others share one colour.
  EXPECT_NE(boards[0]->outsideMaterial.baseColour, boards[1]->outsideMaterial.baseColour);
  EXPECT_EQ(boards[1]->outsideMaterial.baseColour, boards[3]->outsideMaterial.baseColour);
  EXPECT_EQ(boards[1]->insideMaterial.baseColour, boards[1]->outsideMaterial.baseColour);
  EXPECT_EQ(countSnapshots(scene().undoSteps), 2);

  EXPECT_EQ(enterDisplayMode(ws()), 1);
  for (const SceneDesign* b : boards) EXPECT_NE(b->state[kStateHidden], 0);
  for (const SceneDesign* d : record->displayParts) EXPECT_EQ(d->state[kStateHidden], 0);
}

// Products of two sizes stand on the shelves at 300 and 600 (tops 301.5
// and 601.5): three small ones 100 x 50 x 150 side by side 10 apart and a
// big one 200 x 100 x 250 on the first, one small one on the second. The
// small ones form one slot (10 is below 0.25 x 100 + 2 x 5), the big one a
// slot of its own; both modes leave them standing where they are. Slot
// boxes are measured in the frame of the shelf's face (its plane at 0, its
// top at 1.5).
TEST_F(ShelfDisplayTest, ProductsOfTwoSizesStandInSlotsOnTheirShelves) {
  addDisplay();
  markShelves();
  SceneDesign* small = addProduct(0, 50, 301.5f, 100, 50, 150);
  addProduct(110, 50, 301.5f, 100, 50, 150, small);
  addProduct(220, 50, 301.5f, 100, 50, 150, small);
  SceneDesign* big = addProduct(350, 50, 301.5f, 200, 100, 250);
  SceneDesign* upper = addProduct(200, 20, 601.5f, 100, 50, 150, small);
  ASSERT_TRUE(restore());
  const ShelfDisplay* record = scene().shelves;
  ASSERT_EQ(record->shelfCount, 4);
  const Shelf& first = record->shelves[1];
  ASSERT_EQ(first.slotCount, 2);
  EXPECT_EQ(first.slots[0].firstUnit, small);
  expectBox(first.slots[0].unionBox, {0, 50, 1.5f}, {320, 100, 151.5f});
  EXPECT_EQ(first.slots[0].columns, 3);
  EXPECT_EQ(first.slots[0].rows, 1);
  EXPECT_FLOAT_EQ(first.slots[0].unitLength, 100);
  EXPECT_FLOAT_EQ(first.slots[0].unitDepth, 50);
  EXPECT_FLOAT_EQ(first.slots[0].unitHeight, 150);
  EXPECT_EQ(first.slots[1].firstUnit, big);
  expectBox(first.slots[1].unionBox, {350, 50, 1.5f}, {550, 150, 251.5f});
  EXPECT_NEAR(first.pitch, 300, 1e-3);  // 250 + 10 stays below the measured pitch
  ASSERT_EQ(record->shelves[2].slotCount, 1);
  EXPECT_EQ(record->shelves[2].slots[0].firstUnit, upper);
  EXPECT_EQ(record->shelves[0].slotCount, 0);  // the floor holds nothing
  EXPECT_EQ(record->shelves[3].slotCount, 0);
  EXPECT_FALSE(isShelfFixture(ws(), big));

  ASSERT_TRUE(toggleToShelfMode(ws()));
  EXPECT_EQ(enterDisplayMode(ws()), 1);
  for (const SceneDesign* d : {small, big, upper}) {
    EXPECT_EQ(d->state[kStateHidden], 0);
    EXPECT_TRUE(isOnShelf(record, d));
  }
  EXPECT_NEAR(big->faces->frame.translation.x, 350, 1e-3);
  EXPECT_NEAR(big->faces->frame.translation.z, 301.5f, 1e-3);
}

// A stand of nine shelves 100 apart and its floor: the walk keeps the
// first seven, bottom to top (the floor, then the shelves at 100 .. 600).
TEST_F(ShelfDisplayTest, AtMostSevenShelvesAreTaken) {
  addDisplay(9, 100);
  ShelfCandidates found;
  ASSERT_EQ(findDisplayShelves(ws(), frame, &found), kMaxShelves);
  for (int i = 0; i < kMaxShelves; ++i) {
    SCOPED_TRACE(i);
    expectBox(found[i].box, {-5, -6.5f, 100.0f * float(i) - 1.5f}, {605, 198.5f, 100.0f * float(i) + 1.5f});
  }
  markShelves();
  ASSERT_TRUE(restore());
  EXPECT_EQ(scene().shelves->shelfCount, kMaxShelves);
}

// Products on the shelf at 300 (its top face at 301.5), measured from the
// shelf face with gap 5 and top gap 10.
class ShelfSlots : public ShelfDisplayTest {
 protected:
  void SetUp() override {
    ShelfDisplayTest::SetUp();
    addDisplay();
    markShelves();
    ASSERT_TRUE(restore());
  }
  Shelf& shelf() { return scene().shelves->shelves[1]; }
  static constexpr float kTop = 301.5f;
};

TEST_F(ShelfSlots, ProductsRestWithin3OfTheShelf) {
  // Two unlike products: 2 above the top rests, 4 above does not.
  SceneDesign* near = addProduct(0, 50, kTop + 2, 100, 50, 150);
  addProduct(300, 50, kTop + 4, 100, 50, 150);
  collectShelfSlots(ws(), 1, true, false);
  ASSERT_EQ(shelf().slotCount, 1);
  EXPECT_EQ(shelf().slots[0].firstUnit, near);
  EXPECT_TRUE(isOnShelf(scene().shelves, near));
}

TEST_F(ShelfSlots, AClearSpaceWiderThanAQuarterAndTwoGapsSplitsASlot) {
  // 0.25 x 100 + 2 x 5 = 35: products 50 apart split, 20 apart stay
  // together.
  SceneDesign* a = addProduct(0, 50, kTop, 100, 50, 150);
  SceneDesign* b = addProduct(150, 50, kTop, 100, 50, 150, a);
  SceneDesign* c = addProduct(300, 50, kTop, 100, 50, 150, a);
  SceneDesign* d = addProduct(420, 50, kTop, 100, 50, 150, a);
  collectShelfSlots(ws(), 1, true, false);
  ASSERT_EQ(shelf().slotCount, 3);
  const std::vector<std::vector<SceneDesign*>> expected = {{a}, {b}, {c, d}};
  for (int s = 0; s < 3; ++s) {
    std::vector<SceneDesign*> units;
    for (const FoldSelectionEntry* u = shelf().slots[s].units; u; u = u->nextGroup) units.push_back(u->design);
    EXPECT_EQ(units, expected[s]) << s;
  }
}

TEST_F(ShelfSlots, ColumnsAndRowsCountTheDistinctPositions) {
  // Three columns 100 long, four rows 40 deep at y 0, 50, 100, 150.
  SceneDesign* first = nullptr;
  std::vector<SceneDesign*> all;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) {
      all.push_back(addProduct(100.0f * float(column), 50.0f * float(row), kTop, 100, 40, 150, first));
      if (!first) first = all.back();
    }
  collectShelfSlots(ws(), 1, true, false);
  ASSERT_EQ(shelf().slotCount, 1);
  EXPECT_EQ(shelf().slots[0].columns, 3);
  EXPECT_EQ(shelf().slots[0].rows, 4);

  // One missing: 11 < 3 x 4, and 3 x 100/300 > 4 x 40/190 drops a column.
  all.back()->faces->frame.translation.z += 1000;  // no longer on the shelf
  all.back()->faces->nextFace->frame.translation.z += 1000;
  collectShelfSlots(ws(), 1, true, false);
  EXPECT_EQ(shelf().slots[0].columns, 2);
  EXPECT_EQ(shelf().slots[0].rows, 4);
}

TEST_F(ShelfSlots, ThePitchFollowsTheTallestProductUnlessLocked) {
  addProduct(100, 50, kTop, 100, 50, 150);
  shelf().pitch = 120;  // below the product: 150 + 10
  collectShelfSlots(ws(), 1, true, false);
  EXPECT_NEAR(shelf().pitch, 160, 1e-3);
  collectShelfSlots(ws(), 1, true, false);  // 150 is no longer above it
  EXPECT_NEAR(shelf().pitch, 160, 1e-3);
  collectShelfSlots(ws(), 1, true, true);  // forced
  EXPECT_NEAR(shelf().pitch, 160, 1e-3);

  scene().shelves->heightsLocked = 1;
  addProduct(300, 50, kTop, 100, 50, 400);
  collectShelfSlots(ws(), 1, true, true);
  EXPECT_NEAR(shelf().pitch, 160, 1e-3);
}

// A shelf holds twelve slots: a thirteenth unlike product finds none and is
// left off the shelf; like products with clear spaces between them stop
// splitting at twelve, the last slot keeping the rest.
TEST_F(ShelfSlots, TwelveSlotsAtMost) {
  std::vector<SceneDesign*> unlike;
  for (int k = 0; k < 13; ++k) unlike.push_back(addProduct(45.0f * float(k), 50, kTop, 40, 40, 100));
  collectShelfSlots(ws(), 1, true, false);
  ASSERT_EQ(shelf().slotCount, kMaxShelfSlots);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(shelf().slots[k].firstUnit, unlike[k]) << k;
  EXPECT_FALSE(isOnShelf(scene().shelves, unlike[12]));
  for (SceneDesign* d : unlike)
    for (Face* f = d->faces; f; f = f->nextFace) f->frame.translation.z += 2000;

  // 25 long, 20 apart: 20 exceeds 0.25 x 25 + 2 x 5 = 16.25 every time.
  std::vector<SceneDesign*> like{addProduct(0, 50, kTop, 25, 40, 100)};
  for (int k = 1; k < 13; ++k) like.push_back(addProduct(45.0f * float(k), 50, kTop, 25, 40, 100, like[0]));
  collectShelfSlots(ws(), 1, true, false);
  ASSERT_EQ(shelf().slotCount, kMaxShelfSlots);
  int units = 0;
  for (const FoldSelectionEntry* u = shelf().slots[11].units; u; u = u->nextGroup) ++units;
  EXPECT_EQ(units, 2);
  for (SceneDesign* d : like) EXPECT_TRUE(isOnShelf(scene().shelves, d));
  expectBox(shelf().slots[11].unionBox, {495, 50, 1.5f}, {565, 90, 101.5f});  // in the face's frame
}

TEST(ShelfValues, DistinctValuesStayInOrderWithinTheirCapacity) {
  float values[3] = {};
  int32_t count = 0;
  for (const float v : {5.0f, 1.0f, 5.3f, 3.0f, 9.0f}) insertDistinctValue(v, 0.5f, values, &count, 3);
  ASSERT_EQ(count, 3);  // 5.3 lies within 0.5 of 5; 9 finds the array full
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[1], 3.0f);
  EXPECT_EQ(values[2], 5.0f);
}

}  // namespace shelf_display_test
}  // namespace
}  // namespace fold::testing
