// The flap stack gathered at a picked face, and the answers of the flap
// priority before any layer is set, on boards of 1 mm lying flat (each a
// design of one face placed by its frame's translation; the face normal
// then points down, -z).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/flap_priority_pick.h"
#include "fold/mating/flap_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace flap_priority_stack_test {

class FlapPriorityStack : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
  }
  void TearDown() override {
    for (SceneDesign* d = sceneOf(&ws)->designs; d; d = d->nextDesign)
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    engine::releaseWorkspace(&ws);
  }
  Face* board(float x0, float y0, float x1, float y1, float z) {
    SceneDesign* design = newDesign3D();
    design->caliper = 1.0f;
    appendSceneDesign(&ws, design);
    Face* face = testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) engine::appendItem(&face->outline, engine::makeLine(p[k], p[(k + 1) % 4]));
    face->frame.translation.z = z;
    return face;
  }
  SceneDesign* designOf(Face* face) {
    for (SceneDesign* d = sceneOf(&ws)->designs; d; d = d->nextDesign)
      if (d->faces == face) return d;
    return nullptr;
  }
  int32_t collect(Face* face, StackEntry* entries, engine::Point3D* axis, int32_t room = kMaxFlapStack,
                  int32_t* overflow = nullptr) {
    int32_t layered = 7;
    const int32_t n = collectFlapStack(&ws, nullptr, designOf(face), face, room, true, -1, -1, entries, axis,
                                       &layered, overflow);
    EXPECT_EQ(layered, 0);
    return n;
  }
  int32_t priority(Face* face, int32_t* kind) {
    return setFlapPriority(&ws, nullptr, designOf(face), face, -1, -1, kind);
  }

  engine::EngineContext ws{engine::engineServices()};
};

TEST_F(FlapPriorityStack, BoardsWithinTheThicknessToleranceFormTheStack) {
  Face* top = board(0, 0, 40, 30, 0);
  Face* under = board(10, 5, 50, 25, -1);  // 1 below: 0.8 x (1 + 1) + 1.5 = 3.1 reaches it
  board(0, 0, 40, 30, -4);                 // 4 below: beyond the reach
  StackEntry entries[kMaxFlapStack];
  engine::Point3D axis;
  ASSERT_EQ(collect(top, entries, &axis), 2);
  EXPECT_EQ(entries[0].face, top);
  EXPECT_EQ(entries[0].order, 1);  // the picked face
  EXPECT_FLOAT_EQ(entries[0].height, 0.0f);
  EXPECT_EQ(entries[1].face, under);
  EXPECT_EQ(entries[1].order, 0);
  EXPECT_NEAR(entries[1].height, 1.0f, testkit::kComputedTolerance);  // measured along the downward normal
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(entries[k].underCursor, 1);
    EXPECT_EQ(entries[k].fold, nullptr);
    EXPECT_EQ(entries[k].turnFlat, 0);
  }
  EXPECT_NEAR(axis.z, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(entries[0].stackNormal.z, -1.0f, testkit::kRoundingTolerance);

  // Room for one in the wide mode: the other board is counted as left out.
  int32_t overflow = 0;
  EXPECT_EQ(collect(top, entries, &axis, 1, &overflow), 1);
  EXPECT_EQ(overflow, 1);
}

TEST_F(FlapPriorityStack, ABoardStandingAcrossOrHiddenIsNoPartOfIt) {
  Face* top = board(0, 0, 40, 30, 0);
  Face* across = board(0, 0, 40, 30, -1);
  // Turned a quarter about x: its normal lies in the board's plane.
  across->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  Face* hidden = board(0, 0, 40, 30, -1);
  designOf(hidden)->state[kStateHidden] = 1;
  StackEntry entries[kMaxFlapStack];
  engine::Point3D axis;
  EXPECT_EQ(collect(top, entries, &axis), 1);
  int32_t kind = 9;
  EXPECT_EQ(priority(top, &kind), kFlapPriorityAlone);
  EXPECT_EQ(kind, 0);
}

TEST_F(FlapPriorityStack, AnswersBeforeAnyLayerIsSet) {
  Face* top = board(0, 0, 40, 30, 0);
  board(10, 5, 50, 25, -1);
  int32_t kind = 9;
  // The two boards lie a board's thickness apart: already layered.
  EXPECT_EQ(priority(top, &kind), kFlapPriorityLayered);
  EXPECT_EQ(kind, 0);
  // Nothing picked, or a copy picked.
  EXPECT_EQ(setFlapPriority(&ws, nullptr, nullptr, nullptr, 5, 5, &kind), kFlapPriorityNothing);
  designOf(top)->state[kStateCopyIndex] = 1;
  EXPECT_EQ(priority(top, &kind), kFlapPriorityNothing);
  designOf(top)->state[kStateCopyIndex] = 0;

  // Closure faces are refused before the stack is looked at.
  SceneDesign* design = designOf(top);
  design->closureData = newBlock<ClosureData>();
  ClosureData& closure = *design->closureData;
  Mate glue;
  struct Case {
    int32_t closureKind;
    uint8_t erect;
    uint8_t fourPanel;
    bool panelFace;
    bool glueFace;
    int32_t answer;
    int32_t kindOut;
  } cases[] = {
      {12, 1, 0, true, false, kFlapPriorityClosureFace, 0},  // an erected closure's panel
      {12, 0, 0, true, false, kFlapPriorityClosure, 12},     // not erected: a closure face all the same
      {0, 1, 1, false, true, kFlapPriorityGlueMate, 0},      // the four-panel glue mate's face
      {0, 0, 1, false, true, kFlapPriorityLayered, 0},       // not erected: the stack decides
  };
  for (const Case& c : cases) {
    closure.closureKind = c.closureKind;
    closure.erectFlag = c.erect;
    closure.qFourPanelGlue = c.fourPanel;
    closure.elements[11] = c.panelFace ? top : nullptr;
    glue.face = c.glueFace ? top : nullptr;
    closure.qgluemate = &glue;
    kind = 9;
    EXPECT_EQ(priority(top, &kind), c.answer) << c.closureKind << " erect " << int(c.erect);
    EXPECT_EQ(kind, c.kindOut);
  }
  closure.qgluemate = nullptr;
}

// Flaps of one design on folds (angles between the faces, pi flat): a flap
// that opens beyond 160 degrees from a face of the stack is part of that
// face's plane and is dropped; a small flap folded onto a larger one whose
// fold line lies well inside it lies on it.
TEST_F(FlapPriorityStack, OpenedOutFlapsAreDroppedAndFlapsOnFlapsMarked) {
  SceneDesign* design = newDesign3D();
  design->caliper = 1.0f;
  appendSceneDesign(&ws, design);
  auto face = [&](float x0, float y0, float x1, float y1) {
    Face* f = testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) engine::appendItem(&f->outline, engine::makeLine(p[k], p[(k + 1) % 4]));
    return f;
  };
  auto fold = [&](Face* one, Face* two, engine::Point2D start, engine::Point2D end, float angle) {
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = newFold();
    (*slot)->face1 = one;
    (*slot)->face2 = two;
    (*slot)->start = start;
    (*slot)->end = end;
    (*slot)->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    (*slot)->angle = angle;
    return *slot;
  };
  Face* large = face(0, 0, 40, 40);
  Face* small = face(10, 10, 20, 20);  // its fold line's middle (15, 15) lies 15 inside the large flap
  Face* back = face(0, 0, 5, 5);
  Fold* smallFold = fold(small, large, {10, 15}, {20, 15}, 0.0f);  // folded flat onto the large flap
  Fold* backFold = fold(back, large, {0, 0}, {5, 0}, 2.97f);       // opened to 170 degrees
  StackEntry entries[3] = {{large, design}, {small, design, smallFold}, {back, design, backFold}};
  int32_t count = 3;
  filterStackedFlaps(entries, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].face, large);
  EXPECT_EQ(entries[0].turnFlat, 2);
  EXPECT_EQ(entries[1].face, small);
  EXPECT_EQ(entries[1].turnFlat, 1);

  // Near the large flap's edge (within caliper + 2) the small flap does not
  // count as lying on it.
  smallFold->start = {1, 2};
  smallFold->end = {1, 8};
  smallFold->middle = {1, 5};
  count = 2;
  filterStackedFlaps(entries, &count);
  EXPECT_EQ(entries[0].turnFlat, 0);
  EXPECT_EQ(entries[1].turnFlat, 0);
}

}  // namespace flap_priority_stack_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace flap_priority_stack_test {

// Two cartons' flaps closing onto one place: each a 40 x 30 flap lying at
// z = 0 on a fold to an upright base, the first folded along x, the second
// along y. Level, of equal areas and in two groups (their folds cross):
// with equal area sums the other group (the second flap's) is the main one
// and takes layer 0, the picked flap layer 1; about the middle that is -0.5
// and +0.5 board thicknesses, signed as the flap is its fold's first face.
TEST_F(FlapPriorityStack, CrossingFlapsAtOneHeightGetALayerEach) {
  auto carton = [&](const engine::Frame3D& baseFrame, engine::Point2D start, engine::Point2D end) {
    SceneDesign* design = newDesign3D();
    design->caliper = 1.0f;
    appendSceneDesign(&ws, design);
    Face* flap = testing::appendNewFace(&design->faces);
    Face* base = testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const engine::Point2D q[4] = {{0, 0}, {40, 0}, {40, -30}, {0, -30}};
    for (int k = 0; k < 4; ++k) {
      engine::appendItem(&flap->outline, engine::makeLine(p[k], p[(k + 1) % 4]));
      engine::appendItem(&base->outline, engine::makeLine(q[k], q[(k + 1) % 4]));
    }
    base->frame = baseFrame;
    Fold* fold = newFold();
    design->folds = fold;
    fold->face1 = flap;
    fold->face2 = base;
    fold->start = start;
    fold->end = end;
    fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    fold->direction = {(end.x - start.x) / 40.0f, (end.y - start.y) / 40.0f};
    fold->angle = 1.5707964f;  // a right angle between flap and base
    return flap;
  };
  engine::Frame3D upright = engine::kZeroFrame3D;
  upright.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};  // the plane y = 0, standing up
  Face* first = carton(upright, {0, 0}, {40, 0});
  engine::Frame3D side = engine::kZeroFrame3D;
  side.rotation = {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};  // the plane x = 0
  Face* second = carton(side, {0, 0}, {0, 40});

  StackEntry entries[kMaxFlapStack];
  engine::Point3D axis;
  ASSERT_EQ(collect(first, entries, &axis), 2);
  EXPECT_EQ(entries[1].face, second);
  EXPECT_NE(entries[0].fold, nullptr);
  EXPECT_NE(entries[1].fold, nullptr);
  EXPECT_NEAR(std::fabs(axis.z), 1.0f, testkit::kRoundingTolerance);  // across both folds
  EXPECT_NEAR(entries[0].height, entries[1].height, testkit::kRoundingTolerance);

  int32_t kind = 9;
  ASSERT_EQ(priority(first, &kind), kFlapPrioritySet);
  EXPECT_EQ(kind, 0);
  const Fold* firstFold = designOf(first)->folds;
  const Fold* secondFold = designOf(second)->folds;
  EXPECT_NEAR(firstFold->layerDepth, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(firstFold->layerOffset, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(secondFold->layerDepth, -0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(secondFold->layerOffset, -0.5f, testkit::kRoundingTolerance);
  // Once layered, a second click finds the flaps at different heights or
  // keeps them as they are; it never stacks them further.
  const int32_t again = priority(first, &kind);
  EXPECT_TRUE(again == kFlapPrioritySet || again == kFlapPriorityLayered) << again;
  EXPECT_NEAR(std::fabs(firstFold->layerDepth - secondFold->layerDepth), 1.0f, testkit::kRoundingTolerance);
}

}  // namespace flap_priority_stack_test
}  // namespace
}  // namespace fold
