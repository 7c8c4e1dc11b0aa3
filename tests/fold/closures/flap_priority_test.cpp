// Layer offsets of stacked flaps, the turn into the stack plane and the one
// undo step of a flap priority.
#include "fold/closures/flap_priority.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/snapshot.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace flap_priority_test {

class FlapPriority : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(4);
    design->caliper = 0.5f;
  }
  Face* face(int n) {
    Face* f = design->faces;
    for (int i = 1; i < n; ++i) f = f->nextFace;
    return f;
  }
  StackEntry flap(int faceNumber, int foldNumber, float height, int order, int turnFlat = 0) {
    StackEntry e;
    e.face = face(faceNumber);
    e.design = design;
    e.fold = foldAt(design, foldNumber);
    e.height = height;
    e.order = order;
    e.turnFlat = turnFlat;
    return e;
  }
  static int foldStates(const StateSnapshot* step) {
    int n = 0;
    for (const FoldState* s = step ? step->foldStates : nullptr; s; s = s->next) ++n;
    return n;
  }
  SceneDesign* design = nullptr;
  const engine::Point3D up{0, 0, 1};
};

TEST_F(FlapPriority, TwoLayersAroundTheMiddleHeight) {
  Fold* f1 = foldAt(design, 1);
  Fold* f3 = foldAt(design, 3);
  f1->angle = 0.3f;
  f3->angle = -0.3f;
  foldAt(design, 2)->angle = -3.0f;  // 172 degrees: keeps its layer
  foldAt(design, 2)->layerOffset = 7.0f;
  // Flap 2 on fold 1 (its second face) over flap 4 on fold 3; flap 3 on the
  // nearly flat fold 2.
  std::vector<StackEntry> stack = {flap(2, 1, 0.2f, 1), flap(4, 3, 0.0f, 0), flap(3, 2, 0.1f, 0)};
  applyFlapPriority(ws(), stack.data(), 3, 2, up);
  // Middle height 0.1: levels +0.5 and -0.5, lifted by the height over the
  // middle in board thicknesses (0.2 and -0.2).
  EXPECT_NEAR(f1->layerDepth, 0.7f, 1e-6);
  EXPECT_NEAR(f1->layerOffset, -0.7f, 1e-6);  // second face, positive angle
  EXPECT_NEAR(f3->layerDepth, -0.7f, 1e-6);
  EXPECT_NEAR(f3->layerOffset, -0.7f, 1e-6);  // second face, negative angle
  EXPECT_EQ(foldAt(design, 2)->layerOffset, 7.0f);
  // Lying in the stack plane, no flap turns.
  EXPECT_FLOAT_EQ(f1->angle, 0.3f);
  EXPECT_FLOAT_EQ(f3->angle, -0.3f);
  ASSERT_NE(scene().undoSteps, nullptr);
  EXPECT_EQ(foldStates(scene().undoSteps), 3);
}

TEST_F(FlapPriority, ATurnedFlapTakesItsLayerFromTheFlatFlapsAndPassesItOn) {
  Fold* f1 = foldAt(design, 1);
  Fold* f2 = foldAt(design, 2);
  Fold* f3 = foldAt(design, 3);
  f1->angle = 0.3f;
  f2->angle = 0.4f;
  f3->angle = -0.5f;
  // Reference: flap 4, the last one not turned (height 0.5, layer 1).
  std::vector<StackEntry> stack = {flap(1, 1, 0.0f, 0), flap(4, 3, 0.5f, 1), flap(3, 2, 0.0f, 2, 1)};
  applyFlapPriority(ws(), stack.data(), 3, 3, up);
  // Three layers: h = (height - 0.5) / 0.5 + 1.5 (layer - 1) / 2.
  EXPECT_NEAR(f1->layerOffset, -1.75f, 1e-6);  // first face, positive angle
  EXPECT_NEAR(f1->layerDepth, -1.75f, 1e-6);
  EXPECT_NEAR(f2->layerOffset, 0.25f, 1e-6);  // second face, positive angle
  EXPECT_NEAR(f2->layerDepth, -0.25f, 1e-6);
  // Fold 3 borders the turned flap 3 (its first face): the turned flap's
  // layer replaces flap 4's.
  EXPECT_NEAR(f3->layerOffset, -0.25f, 1e-6);
  EXPECT_NEAR(f3->layerDepth, -0.25f, 1e-6);
}

TEST_F(FlapPriority, FlapsSpreadBeyondTwoBoardsChangeNothing) {
  Fold* f1 = foldAt(design, 1);
  f1->angle = 0.3f;
  f1->layerOffset = 4.0f;
  std::vector<StackEntry> stack = {flap(2, 1, 0.0f, 1), flap(4, 3, 1.01f, 0)};
  applyFlapPriority(ws(), stack.data(), 2, 2, up);
  EXPECT_EQ(f1->layerOffset, 4.0f);
  EXPECT_EQ(scene().undoSteps, nullptr);
  // Within two boards (and the 0.005 margin) the priority is set.
  stack[1].height = 1.004f;
  applyFlapPriority(ws(), stack.data(), 2, 2, up);
  EXPECT_NE(f1->layerOffset, 4.0f);
  EXPECT_NE(scene().undoSteps, nullptr);
}

TEST(FlapTurn, OnlySmallTiltsAreTurnedSignedBySideAndFoldDirection) {
  const engine::Point3D axis{0, 0, 1};
  const engine::Point3D along{1, 0, 0}, back{-1, 0, 0};
  auto tilted = [](float t, float side) {
    return engine::Point3D{0, side * std::sin(t), side * std::cos(t)};
  };
  struct Case {
    float tilt, side;
    engine::Point3D fold;
    float expected;
  } cases[] = {
      {0.05f, 1, along, 0.05f},  {0.05f, 1, back, -0.05f}, {0.05f, -1, along, 0.05f},
      {0.05f, -1, back, -0.05f}, {5e-6f, 1, along, 0.0f},  // below 1e-5: left
      {0.11f, 1, along, 0.0f},                             // sin 0.11 above 0.1: left
  };
  for (const Case& c : cases)
    EXPECT_NEAR(flapTurnCorrection(tilted(c.tilt, c.side), axis, c.fold), c.expected, 1e-6)
        << c.tilt << " side " << c.side;
}

// ---- Grouping, order and layer numbers

struct Flaps {
  std::vector<StackEntry> stack;
  std::vector<FlapWork> work;
  void add(int id, float area, engine::Point2D tangent, float z, int under = 0) {
    StackEntry e;
    e.order = 100 + id;  // the stack finder's order
    e.facePoint = {0, 0, z};
    e.underCursor = under;
    stack.push_back(e);
    FlapWork w;
    w.area = area;
    w.tangent = tangent;
    work.push_back(w);
  }
  int32_t layer(FlapOverlapTest overlaps = nullptr) {
    return layerFlapStack(stack.data(), work.data(), int32_t(stack.size()), engine::Point3D{0, 0, 1},
                          overlaps);
  }
};

bool alwaysOverlap(const StackEntry&, const FlapWork&, const StackEntry&, const FlapWork&, float) {
  return true;
}

TEST(FlapLayers, EqualAreasKeepTheirOrderALargerFlapComesFirst) {
  struct Case {
    float second;
    int firstArea;  // area of the flap ending first
  } cases[] = {{100.0f, 100}, {100.01f, 100}, {101.0f, 101}};
  for (const Case& c : cases) {
    Flaps f;
    f.add(1, 100.0f, {1, 0}, 0);
    f.add(2, c.second, {1, 0}, 0);
    EXPECT_EQ(f.layer(), 2);
    EXPECT_EQ(int(f.work[0].area), c.firstArea) << c.second;
    // A level stack of one group without overlap: all on layer 0.
    EXPECT_EQ(f.stack[0].order, 0);
    EXPECT_EQ(f.stack[1].order, 0);
  }
}

TEST(FlapLayers, TheLargerGroupLiesFirstAndTheOtherGroupAboveOrBelow) {
  Flaps f;
  f.add(1, 100.0f, {1, 0}, 0.0f, 1);  // under the cursor, across the other
  f.add(2, 300.0f, {0, 1}, 0.5f);
  EXPECT_EQ(f.layer(), 2);
  // The other group (flap 2, larger) is the main group and moves first.
  EXPECT_EQ(f.work[0].area, 300.0f);
  EXPECT_EQ(f.work[0].group, 1);
  EXPECT_EQ(f.stack[0].order, 0);
  EXPECT_EQ(f.stack[1].order, 1);
}

TEST(FlapLayers, OverlappingFlapsOnOneFoldLineShareTwoLayers) {
  Flaps f;
  f.add(1, 300.0f, {1, 0}, 0);
  f.add(2, 200.0f, {1, 0}, 0);
  f.add(3, 100.0f, {1, 0}, 0);
  f.work[1].foldStart = {0, 0};
  f.work[1].foldEnd = {10, 0};
  f.work[2].foldStart = {20, 0.004f};
  f.work[2].foldEnd = {30, 0};
  EXPECT_EQ(f.layer(alwaysOverlap), 2);
  EXPECT_EQ(f.stack[0].order, 0);
  EXPECT_EQ(f.stack[1].order, 1);
  EXPECT_EQ(f.stack[2].order, 1);
  f.work[2].foldStart = {20, 1};
  EXPECT_EQ(f.layer(alwaysOverlap), 3);
  // A group of one flap never overlaps: one flap alone gets no more layers
  // than it has flaps.
  Flaps one;
  one.add(1, 100.0f, {1, 0}, 0);
  EXPECT_EQ(one.layer(alwaysOverlap), 1);
}

}  // namespace flap_priority_test
}  // namespace
}  // namespace fold
