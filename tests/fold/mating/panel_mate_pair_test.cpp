// The panel-mate pair made from the tool's record: the moving board is laid
// on the fixed one (flat) or stood on it by an edge (hinge), one undo step
// puts it back. Expected frames are worked by hand: a board of 1 mm lying
// in z = 0 (40 x 30) and a second board of 1 mm either above it, tilted
// 0.1 rad about x, or standing along y = 10 leaning 0.05 rad.
#include "fold/mating/panel_mate_pair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/history/apply_snapshot.h"
#include "fold/mating/panel_mate.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace panel_mate_pair_test {

using engine::Point2D;
using engine::Point3D;

Point3D worldOf(const Face* face, Point2D p) {
  Point3D out;
  engine::transformPoint2DTo3D(p, face->frame, &out);
  return out;
}

void expectAt(const Point3D& p, float x, float y, float z) {
  testkit::expectNear(p, {x, y, z});
}

int32_t undoSteps(const Scene3D* scene) {
  int32_t n = 0;
  for (const StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

int32_t mateCount(const SceneDesign* design) {
  int32_t n = 0;
  for (const Mate* m = design->mates; m; m = m->nextInDesign) ++n;
  return n;
}

class PanelMatePair : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    scene = sceneOf(&ws);
    lying = addDesign(1.0f);
    floor = testing::appendNewFace(&lying->faces);
    floor->outline = testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType);
    floor->frame = engine::Frame3D{};
    other = addDesign(1.0f);
    panel = testing::appendNewFace(&other->faces);
    for (auto [d, f] : {std::pair{lying, floor}, std::pair{other, panel}}) {
      d->baseFace = f;
      d->baseFaceNumber = 1;
    }
  }
  void TearDown() override {
    for (SceneDesign* d : {lying, other})
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    engine::releaseWorkspace(&ws);
  }

  SceneDesign* addDesign(float caliper) {
    SceneDesign* design = newDesign3D();
    design->caliper = caliper;
    appendSceneDesign(&ws, design);
    return design;
  }

  // The second board above the first at z = 3, turned 0.1 rad about x.
  void tiltedAbove() {
    engine::freeItemList(&panel->outline);
    panel->outline = testkit::rectangle(10, 5, 50, 25, testkit::kMadeLineType);
    const float c = std::cos(0.1f), s = std::sin(0.1f);
    panel->frame.rotation = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    panel->frame.translation = {0, 0, 3};
  }

  // The second board standing on y = 10 from z = 0 up, leaning 0.05 rad.
  void leaningWall() {
    engine::freeItemList(&panel->outline);
    panel->outline = testkit::rectangle(0, 0, 40, 20, testkit::kMadeLineType);
    const float c = std::cos(0.05f), s = std::sin(0.05f);
    panel->frame.rotation = {{{1, 0, 0}, {0, -s, c}, {0, -c, -s}}};
    panel->frame.translation = {0, 10, 0};
  }

  PanelMateState* flatRecord() {
    PanelMateState* state = panelMateRecord(scene, true);
    state->movingDesign = other;
    state->fixedDesign = lying;
    state->movingFace = panel;
    state->fixedFace = floor;
    state->cursorPoint = {20, 10};
    state->overlap = testkit::rectangle(10, 5, 40, 25, testkit::kMadeLineType);
    return state;
  }

  engine::EngineContext ws{engine::engineServices()};
  Scene3D* scene = nullptr;
  SceneDesign* lying = nullptr;
  SceneDesign* other = nullptr;
  Face* floor = nullptr;
  Face* panel = nullptr;
};

TEST_F(PanelMatePair, FlatPairLaysTheBoardOnTheOtherInOneStep) {
  tiltedAbove();
  const engine::Frame3D before = panel->frame;
  flatRecord();
  ASSERT_EQ(makePanelMate(&ws), 1);
  EXPECT_EQ(undoSteps(scene), 1);

  // Level, one caliper above (half of each board), the cursor point kept
  // over where it was: (20, 10) was at y = 10 cos 0.1 = 9.950042.
  const float y0 = 10.0f * std::cos(0.1f) - 10.0f;
  expectAt(worldOf(panel, {20, 10}), 20, 10 + y0, 1);
  expectAt(worldOf(panel, {10, 5}), 10, 5 + y0, 1);
  expectAt(worldOf(panel, {50, 25}), 50, 25 + y0, 1);
  EXPECT_NEAR(panel->frame.rotation[2][2], 1.0f, testkit::kRoundingTolerance);

  // The pair: A on the fixed board (kind 1), B on the moving one (kind 3),
  // one name, consecutive numbers, partners of each other.
  const Mate* a = lying->mates;
  const Mate* b = other->mates;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->kind, kFlatPairMateKindA);
  EXPECT_EQ(b->kind, kFlatPairMateKindB);
  EXPECT_STREQ(a->name.data(), "Mate1");
  EXPECT_STREQ(b->name.data(), "Mate1");
  EXPECT_EQ(b->mateNumber, a->mateNumber + 1);
  EXPECT_EQ(a->partner, b);
  EXPECT_EQ(b->partner, a);
  EXPECT_EQ(floor->mates, a);
  EXPECT_EQ(panel->mates, b);
  // A face's normal points against its frame's z: the moving board lies on
  // the fixed face's side 1.
  EXPECT_EQ(a->sideFlag, 1);
  // Both mate points are the same world point.
  const Point3D pa = worldOf(floor, a->anchor);
  expectAt(worldOf(panel, b->anchor), pa.x, pa.y, 1);
  EXPECT_EQ(scene->panelMate->mateMade, a);

  // The record now answers "already mated", and a second click makes
  // nothing.
  EXPECT_EQ(analysePanelMate(&ws), kPanelMateAlreadyMated);
  EXPECT_EQ(makePanelMate(&ws), kPanelMateAlreadyMated);
  EXPECT_EQ(undoSteps(scene), 1);
  EXPECT_EQ(mateCount(lying), 1);

  // One Undo puts the board back and takes the pair away.
  EXPECT_NE(applySnapshot(&ws, kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(mateCount(lying), 0);
  EXPECT_EQ(mateCount(other), 0);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(panel->frame.rotation[r][k], before.rotation[r][k], testkit::kRoundingTolerance);
  EXPECT_NEAR(panel->frame.translation.z, 3.0f, testkit::kRoundingTolerance);
}

// The fixed board placed twice: the copy gets the A mate too, open and
// alone, and Undo takes it away with the pair; a second pair on the same
// place makes no second copy.
TEST_F(PanelMatePair, AMateOfADesignPlacedTwiceIsRepeatedOnTheCopy) {
  tiltedAbove();
  SceneDesign* twin = addDesign(1.0f);
  Face* twinFloor = testing::appendNewFace(&twin->faces);
  twinFloor->outline = testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType);
  twin->baseFace = twinFloor;
  twin->baseFaceNumber = 1;
  lying->masterDesign = lying;
  twin->masterDesign = lying;
  flatRecord();
  ASSERT_EQ(makePanelMate(&ws), 1);
  ASSERT_EQ(mateCount(twin), 1);
  const Mate* a = lying->mates;
  const Mate* copy = twin->mates;
  EXPECT_EQ(copy->kind, a->kind);
  EXPECT_STREQ(copy->name.data(), a->name.data());
  EXPECT_EQ(copy->anchor.x, a->anchor.x);
  EXPECT_EQ(copy->anchor.y, a->anchor.y);
  EXPECT_EQ(copy->face, twinFloor);
  EXPECT_EQ(twinFloor->mates, copy);
  EXPECT_EQ(copy->design, twin);
  EXPECT_EQ(copy->state, 0);
  EXPECT_EQ(copy->partner, nullptr);
  EXPECT_EQ(copy->partnerDesign, nullptr);
  EXPECT_EQ(copy->partnerSlots[1], nullptr);
  EXPECT_NE(copy->items, a->items);
  EXPECT_EQ(mateCount(other), 1) << "the moving board has no copies";
  // Already there: no second copy.
  EXPECT_EQ(copyMateToDesignCopies(&ws, lying, a, nullptr), 0);
  EXPECT_EQ(mateCount(twin), 1);

  EXPECT_NE(applySnapshot(&ws, kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(mateCount(lying), 0);
  EXPECT_EQ(mateCount(twin), 0);
  EXPECT_EQ(twinFloor->mates, nullptr);
  engine::freeItemList(&twinFloor->outline);
}

TEST_F(PanelMatePair, FlatPairBelowAndFacing) {
  // Upside down under the fixed board, 4 below it: it comes up to one
  // caliper below, still upside down (the pair is mirrored).
  panel->outline = testkit::rectangle(10, 5, 50, 25, testkit::kMadeLineType);
  panel->frame.rotation = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  panel->frame.translation = {0, 30, -4};
  flatRecord();
  ASSERT_EQ(makePanelMate(&ws), 1);
  expectAt(worldOf(panel, {20, 10}), 20, 20, -1);
  expectAt(worldOf(panel, {50, 25}), 50, 5, -1);
  EXPECT_NEAR(panel->frame.rotation[2][2], -1.0f, testkit::kRoundingTolerance);
  const Mate* a = lying->mates;
  const Mate* b = other->mates;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->sideFlag, 2);
  EXPECT_EQ(b->sideFlag, 2);  // the faces look at each other: the same side
  // The pair's placement from B's face to A's is mirrored.
  const engine::Transform2D& t = b->partnerFrame;
  EXPECT_LT(t.a * t.d - t.b * t.c, 0.0f);
  EXPECT_NEAR(t.a * b->anchor.x + t.b * b->anchor.y + t.ox, a->anchor.x, engine::kPointTolerance);
  EXPECT_NEAR(t.c * b->anchor.x + t.d * b->anchor.y + t.oy, a->anchor.y, engine::kPointTolerance);
}

TEST_F(PanelMatePair, HingePairStandsTheWallOnTheBoard) {
  leaningWall();
  ASSERT_TRUE(previewPanelMate(&ws, other, panel, lying, floor, {20, 3}, false));
  PanelMateState* state = scene->panelMate;
  state->movingDesign = other;
  state->fixedDesign = lying;
  state->movingFace = panel;
  state->fixedFace = floor;
  ASSERT_EQ(makePanelMate(&ws), 1);
  EXPECT_EQ(undoSteps(scene), 1);
  // Upright on y = 10, its bottom edge on the board's upper surface
  // (z = 0.5); the marker centre (20, 0) on the hinge point (20, 10).
  expectAt(worldOf(panel, {20, 0}), 20, 10, 0.5f);
  expectAt(worldOf(panel, {0, 0}), 0, 10, 0.5f);
  expectAt(worldOf(panel, {0, 20}), 0, 10, 20.5f);
  expectAt(worldOf(panel, {40, 20}), 40, 10, 20.5f);
  EXPECT_NEAR(panel->frame.rotation[2][1], -1.0f, testkit::kRoundingTolerance);  // the normal kept to -y

  const Mate* a = lying->mates;
  const Mate* b = other->mates;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->kind, kHingePairMateKindA);
  EXPECT_EQ(b->kind, kHingePairMateKindB);
  EXPECT_NEAR(a->anchor.x, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(a->anchor.y, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(b->anchor.x, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(b->anchor.y, 0.0f, engine::kPointTolerance);
  EXPECT_EQ(a->sideFlag, 1);

  EXPECT_NE(applySnapshot(&ws, kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(mateCount(other), 0);
  expectAt(worldOf(panel, {0, 20}), 0, 10 - 20 * std::sin(0.05f), 20 * std::cos(0.05f));
}

TEST_F(PanelMatePair, NothingToMakeOrRefused) {
  // No record, or a record without a preview: nothing, no step.
  EXPECT_EQ(makePanelMate(&ws), 0);
  tiltedAbove();
  PanelMateState* state = flatRecord();
  engine::freeItemList(&state->overlap);
  EXPECT_EQ(makePanelMate(&ws), 0);
  // Hinge faces that both carry mates already: 11.
  leaningWall();
  ASSERT_TRUE(previewPanelMate(&ws, other, panel, lying, floor, {20, 3}, false));
  Mate* onFloor = newMate();
  Mate* onWall = newMate();
  onFloor->design = lying;
  onWall->design = other;
  appendMate(lying, onFloor);
  addMateToFace(floor, onFloor);
  appendMate(other, onWall);
  addMateToFace(panel, onWall);
  EXPECT_EQ(makePanelMate(&ws), kPanelMateAlreadyMated);
  EXPECT_EQ(undoSteps(scene), 0);
  EXPECT_NEAR(panel->frame.translation.z, 0.0f, 1e-6f);
}

TEST(PanelMateNames, NextFreeNumberAfterTheLargest) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  newScene3D(&ws.scene3d);
  SceneDesign* design = newDesign3D();
  appendSceneDesign(&ws, design);
  char name[32];
  nextMateName(&ws, 1, name, sizeof name);
  EXPECT_STREQ(name, "Mate1");
  for (const char* given : {"Mate4", "Glue9", "Mate12x", "Mate"}) {
    Mate* m = newMate();
    setMateName(m, given);
    appendMate(design, m);
  }
  nextMateName(&ws, 1, name, sizeof name);
  EXPECT_STREQ(name, "Mate13");
  nextMateName(&ws, 2, name, sizeof name);
  EXPECT_STREQ(name, "Mate14");
  engine::releaseWorkspace(&ws);
}

}  // namespace panel_mate_pair_test
}  // namespace
}  // namespace fold
