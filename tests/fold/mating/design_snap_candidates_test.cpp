// Tidying a design's candidate table: outline tabs that a notch cuts into.
#include "fold/mating/design_snap_candidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/mating/snap_candidate.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/outline_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_snap_candidates_test {

// Both widths are set equal, which describes a feature with parallel sides; fields not passed in
// keep their defaults.
SnapCandidate feature(int32_t kind, Face* face, float width, float depth, engine::Point2D position,
                      engine::Point2D direction) {
  SnapCandidate c;
  c.kind = kind;
  c.face = face;
  c.width = c.width2 = width;
  c.depth = depth;
  c.position = position;
  c.direction = direction;
  return c;
}

TEST(DesignSnapCandidates, TabsTouchedByNotchesAreDropped) {
  // These addresses point to no real faces. They work only because faces are compared by pointer
  // here; reading through one would crash.
  Face* const face = reinterpret_cast<Face*>(0x10);
  Face* const other = reinterpret_cast<Face*>(0x20);
  // A tab 20 wide and 10 deep on the base from (40, 0) to (60, 0), standing
  // toward -y: its rectangle spans x 40..60, y -10..0.
  const SnapCandidate tab = feature(kSnapOutlineTab, face, 20, 10, {50, 0}, {1, 0});
  struct Case {
    const char* what;
    SnapCandidate notch;
    bool dropped;
  };
  // A notch reaches half its width to either side of its position, along its direction. With width
  // 3 at x 63 it spans 61.5 to 64.5, which is 1.5 from the tab's edge at 60; at x 65 it starts at
  // 63.5, which is 3.5 away. A notch running across the tab is measured against half the tab's
  // depth of 10: a width of 3 stays below 5, a width of 5 does not.
  const Case cases[] = {
      {"end 1.5 beside the rectangle", feature(kSnapOutlineNotch, face, 3, 30, {63, -5}, {1, 0}), true},
      {"end 3.5 beside it", feature(kSnapOutlineNotch, face, 3, 30, {65, -5}, {1, 0}), false},
      {"narrow and across the tab", feature(kSnapOutlineNotch, face, 3, 30, {50, -5}, {0, 1}), false},
      {"across but as wide as half the depth", feature(kSnapOutlineNotch, face, 5, 30, {50, -5}, {0, 1}),
       true},
      {"on another face", feature(kSnapOutlineNotch, other, 3, 30, {63, -5}, {1, 0}), false},
      {"a hole, not a notch", feature(kSnapHookOrHole, face, 3, 30, {63, -5}, {1, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The leading tab lies on the other face and below the start index, so it must survive and the
    // tested tab stays at index 1.
    std::vector<SnapCandidate> table{feature(kSnapOutlineTab, other, 5, 5, {0, 0}, {1, 0}), tab, c.notch};
    int32_t count = 3;
    dropTabsOverNotches(table.data(), 1, &count);  // the entry before 1 is not looked at
    EXPECT_EQ(count, c.dropped ? 2 : 3);
    // Removal closes the gap, so after a drop the notch has moved down from index 2 to index 1.
    EXPECT_EQ(table[1].kind, c.dropped ? c.notch.kind : kSnapOutlineTab);
  }
}

// Once the first tab is removed, the second slides into its slot, so a loop that always stepped on
// would miss it. Each tab has its own notch 1.5 away: the tabs end at x 60 and 90, the notches
// start at 61.5 and 91.5. The tab at x 200 is near neither and stays last.
TEST(DesignSnapCandidates, NeighbouringTabsOverNotchesAreBothDropped) {
  Face* const face = reinterpret_cast<Face*>(0x10);
  std::vector<SnapCandidate> table{
      feature(kSnapOutlineTab, face, 20, 10, {50, 0}, {1, 0}),
      feature(kSnapOutlineTab, face, 20, 10, {80, 0}, {1, 0}),
      feature(kSnapOutlineNotch, face, 3, 30, {63, -5}, {1, 0}),
      feature(kSnapOutlineNotch, face, 3, 30, {93, -5}, {1, 0}),
      feature(kSnapOutlineTab, face, 10, 10, {200, 0}, {1, 0}),
  };
  int32_t count = 5;
  dropTabsOverNotches(table.data(), 0, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(table[0].kind, kSnapOutlineNotch);
  EXPECT_EQ(table[1].kind, kSnapOutlineNotch);
  EXPECT_FLOAT_EQ(table[2].position.x, 200.0f);
}

// A flap face hanging on one fold from (0, 0) to (20, 0).
struct FlapOnFold {
  SceneDesign design;
  Face flap;
  Face body;
  // The fold's line, end points, middle and direction are all filled in by hand and must agree
  // with each other; a change to the length of 20 has to be made in each of them.
  FlapOnFold() {
    design.caliper = 1.0f;
    design.folds = newFold();
    Fold* fold = design.folds;
    fold->lineItems = engine::makeLine({0, 0}, {20, 0});
    fold->start = {0, 0};
    fold->end = {20, 0};
    fold->middle = {10, 0};
    fold->direction = {1, 0};
    fold->face1 = &flap;
    fold->face2 = &body;
  }
  // The folds are heap records while both faces are plain members, so only the fold list is freed,
  // including a second fold chained on by a test.
  ~FlapOnFold() { freeFoldList(&design.folds); }
  std::vector<SnapCandidate> flapTab(const std::vector<engine::Point2D>& outline,
                                     std::vector<SnapCandidate> table = {}) {
    testing::OwnedList items(testing::polyline(outline));
    // The number of entries in use is taken before the table grows to full size, because
    // afterwards size() no longer tells it. The call appends at count, and the table is then cut
    // back to the new count.
    int32_t count = static_cast<int32_t>(table.size());
    table.resize(kMaxSnapCandidates);
    addFlapTabCandidate(&design, &flap, items.items, &count, table.data());
    table.resize(count);
    return table;
  }
};

TEST(DesignSnapCandidates, SymmetricFlapOnOneFoldIsATab) {
  FlapOnFold f;
  const std::vector<engine::Point2D> rectangle{{0, -10}, {20, -10}, {20, 0}, {0, 0}};
  const std::vector<SnapCandidate> tabs = f.flapTab(rectangle);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0].kind, kSnapOutlineTab);
  EXPECT_EQ(tabs[0].face, &f.flap);
  // The width is the length of the fold, the depth is the flap's height of 10, and the position is
  // the middle of the fold.
  EXPECT_NEAR(tabs[0].width, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].width2, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].depth, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].position.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].position.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(tabs[0].direction.x, 1.0f, testkit::kRoundingTolerance);

  // A hole along the fold leaves the flap a tab; one across it does not.
  EXPECT_EQ(f.flapTab(rectangle, {feature(kSnapHookOrHole, &f.flap, 8, 1, {10, -1}, {1, 0})}).size(), 2u);
  // The sizes include the hole passed in, so 2 means a tab was added and 1 means only the hole is
  // there.
  EXPECT_EQ(f.flapTab(rectangle, {feature(kSnapHookOrHole, &f.flap, 8, 1, {10, -1}, {0, 1})}).size(), 1u);
  // This hole also runs along the fold, but 8 away from it on a flap 10 deep instead of 1 away,
  // and that rules the tab out.
  EXPECT_EQ(f.flapTab(rectangle, {feature(kSnapHookOrHole, &f.flap, 8, 1, {10, -8}, {1, 0})}).size(), 1u);
}

// Each block builds its own flap and departs from the accepted 20 by 10 rectangle in one respect,
// so an empty result points to that respect alone.
TEST(DesignSnapCandidates, FlapsThatAreNoTabs) {
  {
    // Leaning to one side: a tab by its measures, but not symmetric.
    FlapOnFold f;
    EXPECT_TRUE(f.flapTab({{0, -10}, {15, -10}, {20, 0}, {0, 0}}).empty());
  }
  {
    FlapOnFold f;  // higher than 60
    EXPECT_TRUE(f.flapTab({{0, -61}, {20, -61}, {20, 0}, {0, 0}}).empty());
  }
  {
    FlapOnFold f;  // curved
    // The outline stays straight; the count alone makes the face curved.
    f.flap.curveCount = 1;
    EXPECT_TRUE(f.flapTab({{0, -10}, {20, -10}, {20, 0}, {0, 0}}).empty());
  }
  {
    FlapOnFold f;  // hanging on two folds
    Fold* second = newFold();
    // The second fold has no line of its own: naming the flap as one of its faces is enough to
    // make it count.
    second->face1 = &f.flap;
    f.design.folds->nextFold = second;
    EXPECT_TRUE(f.flapTab({{0, -10}, {20, -10}, {20, 0}, {0, 0}}).empty());
  }
}

}  // namespace design_snap_candidates_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace design_snap_candidates_test {

class DesignCandidates : public testing::SceneFixture {
 protected:
  // A face 100 wide and 50 high with a tab 20 wide and 15 deep out of its
  // bottom edge.
  void tabbedOutline(Face* face) {
    outline_.items =
        testing::polyline({{0, 0}, {40, 0}, {40, -15}, {60, -15}, {60, 0}, {100, 0}, {100, 50}, {0, 50}});
    // The face borrows this list and outline_ keeps ownership, so a later call on another face
    // would replace the list under the first.
    face->outline = outline_.items;
  }
  // A rectangular hole 20 x 3 with its lower left corner at (x, y).
  static void addHole(Face* face, float x, float y) {
    engine::Loop* hole = engine::newLoop();
    hole->items = testing::polyline({{x, y}, {x + 20, y}, {x + 20, y + 3}, {x, y + 3}});
    // Holes are put in at the front, so the one added last comes first in the face's list.
    hole->next = face->holes;
    face->holes = hole;
  }
  testing::OwnedList outline_;
};

TEST_F(DesignCandidates, HolesThenOutlineFeaturesOfEachFace) {
  SceneDesign* design = addDesign(1);
  Face* face = design->faces;
  tabbedOutline(face);
  addHole(face, 40, 20);
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  int32_t count = 0;
  collectSnapCandidates(ws(), design, table.data(), &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(table[0].kind, kSnapHookOrHole);
  EXPECT_NEAR(table[0].width, 20.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(table[0].depth, 3.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(table[0].position.x, 50.0f, testkit::kChainedTolerance);
  // The position is the centre of the hole: from y 20 to 23 that is 21.5.
  EXPECT_NEAR(table[0].position.y, 21.5f, testkit::kChainedTolerance);
  // The long side may be followed either way round, so only the size of the x component is
  // checked.
  EXPECT_NEAR(std::fabs(table[0].direction.x), 1.0f, testkit::kComputedTolerance);
  EXPECT_EQ(table[1].kind, kSnapOutlineTab);
  EXPECT_NEAR(table[1].width, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(table[1].depth, 15.0f, testkit::kComputedTolerance);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(table[i].design, design);

  // Appended after what the table held; a torn design gives nothing.
  collectSnapCandidates(ws(), design, table.data(), &count);
  // count is both input and output, so the same two candidates are written again behind the first
  // two.
  EXPECT_EQ(count, 4);
  design->state[15] = 1;
  EXPECT_EQ(collectFaceSnapCandidates(design, face, kMaxSnapCandidates, table.data()), 0);
  collectSnapCandidates(ws(), design, table.data(), &count);
  EXPECT_EQ(count, 4);
}

// The piece's outline matches the hole corner for corner, from (40, 20) to (60, 23), and the piece
// is curved, which turns the plain hole into a piece hole.
TEST_F(DesignCandidates, HoleOnACurvedFacesOutlineIsFilledByThatPiece) {
  SceneDesign* design = addDesign(2);
  Face* face = design->faces;
  Face* piece = face->nextFace;
  tabbedOutline(face);
  addHole(face, 40, 20);
  testing::OwnedList pieceOutline(testing::polyline({{40, 20}, {60, 20}, {60, 23}, {40, 23}}));
  piece->outline = pieceOutline.items;
  piece->curveCount = 2;
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  ASSERT_GE(collectFaceSnapCandidates(design, face, kMaxSnapCandidates, table.data()), 1);
  EXPECT_EQ(table[0].kind, kSnapPieceHole);
  EXPECT_EQ(table[0].holePiece, 2);
  face->outline = nullptr;
  // The piece's outline list is freed when the test body ends, before the fixture is torn down, so
  // the design must not keep a pointer to it.
  piece->outline = nullptr;
}

TEST_F(DesignCandidates, TableStopsAtThreeHundred) {
  SceneDesign* design = addDesign(1);
  Face* face = design->faces;
  tabbedOutline(face);
  // The holes stand in rows of 20, spaced 30 across and 10 up, so at 20 by 3 none overlap. With
  // 310 of them the holes alone exceed the table, even before the tab is counted.
  for (int i = 0; i < 310; ++i) addHole(face, 200.0f + 30.0f * (i % 20), 10.0f * (i / 20));
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  int32_t count = 0;
  collectSnapCandidates(ws(), design, table.data(), &count);
  EXPECT_EQ(count, kMaxSnapCandidates);
  // The limit passed in is respected as well, not only the table's full size.
  EXPECT_EQ(collectFaceSnapCandidates(design, face, 3, table.data()), 3);
}

TEST_F(DesignCandidates, WorkingOutlineRunsAlongTheFoldLine) {
  SceneDesign* design = addDesign(2);
  Face* face = design->faces;
  EXPECT_EQ(engine::countItems(faceWorkingOutline(design, face).get()), 4);  // a copy

  // Inner items round the face; the fold's piece on this side runs from
  // (0, 0) to (60, 0) along the bottom edge.
  face->innerItems = testing::polyline({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  Fold* fold = design->folds;
  fold->nearFace = face;
  fold->loops = engine::newLoop();
  // This is an open run of one line with type 2, which lets the fold's piece be told apart from
  // the type-1 sides in the result.
  fold->loops->items = testing::polyline({{0, 0}, {60, 0}}, 2, false);
  const engine::ItemListPtr w = faceWorkingOutline(design, face);
  // The bottom side from (0, 0) to (100, 0) is cut at 60. Its rest, from (60, 0), comes first,
  // then the three other sides, and the fold's piece from (0, 0) closes the outline, making five
  // lines out of four.
  const std::vector<engine::Point2D> starts{{60, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
  ASSERT_EQ(engine::countItems(w.get()), 5);
  EXPECT_EQ(testing::lineTypes(w.get()), (std::vector<int16_t>{1, 1, 1, 1, 2}));
  int i = 0;
  for (const engine::Item* item = w.get(); item; item = item->next, ++i) {
    const engine::LineItem* line = engine::asLine(item);
    EXPECT_NEAR(line->geometry.start.x, starts[i].x, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(line->geometry.start.y, starts[i].y, testkit::kComputedTolerance) << i;
  }
  EXPECT_EQ(engine::countItems(face->innerItems), 4);  // the face's own list stays
}

TEST_F(DesignCandidates, BoardsLyingOnAFaceWithCandidatesAddTheirs) {
  SceneDesign* design = addDesign(1);
  // The tab gives the lower face a candidate of its own, which the board on top needs in order to
  // be considered.
  tabbedOutline(design->faces);
  // A second board lying flat on the first with a hole of its own.
  SceneDesign* board = addDesign(1);
  Face* on = board->faces;
  testing::OwnedList boardOutline(testing::polyline({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  on->outline = boardOutline.items;
  addHole(on, 40, 20);
  for (SceneDesign* d : {design, board}) d->caliper = 0.5f;
  // The offset equals one caliper of 0.5, so the two boards touch.
  on->frame.translation.z = 0.5f;
  std::vector<SnapCandidate> table(kMaxSnapCandidates);
  int32_t count = 0;
  collectSnapCandidates(ws(), design, table.data(), &count);
  int32_t fromBoard = 0;
  for (int32_t i = 0; i < count; ++i)
    if (table[i].design == board) {
      ++fromBoard;
      EXPECT_EQ(table[i].kind, kSnapHookOrHole);
    }
  // The board's outline is a plain rectangle without tabs or notches, so its hole is all it can
  // contribute.
  EXPECT_EQ(fromBoard, 1);
  // A board far off the face adds nothing.
  on->frame.translation.z = 30.0f;
  // Candidates are appended, so without this reset the board's entry from the first run would
  // still be within the count and fail the check.
  count = 0;
  collectSnapCandidates(ws(), design, table.data(), &count);
  for (int32_t i = 0; i < count; ++i) EXPECT_NE(table[i].design, board);
  on->outline = nullptr;
}

}  // namespace design_snap_candidates_test
}  // namespace
}  // namespace fold
