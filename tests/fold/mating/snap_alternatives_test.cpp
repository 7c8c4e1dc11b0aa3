// Fitting a moving snap candidate onto a fixed one: the trials' orientations,
// the alternatives kept and their order, and the width and thickness codes.
#include "fold/mating/snap_alternatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_candidate.h"
#include "fold/mating/snap_state.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace snap_alternatives_test {

using engine::Frame3D;
using Rows = std::array<std::array<float, 3>, 3>;

Frame3D rotation(const Rows& rows) {
  Frame3D f;
  f.rotation = rows;
  return f;
}

const Rows kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Rows kHalfZ{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
const Rows kHalfY{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
const Rows kHalfX{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

void expectRotation(const Frame3D& f, const Rows& rows) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(f.rotation[i][j], rows[i][j], testkit::kRoundingTolerance) << i << "," << j;
}

TEST(SnapAlternatives, TrialOrientationsByKind) {
  struct Case {
    int32_t moving, fixed;
    bool fits;
    std::array<int, 4> m, f;
  };
  const Case cases[] = {
      {kSnapOutlineTab, kSnapHookOrHole, true, {0, 0, 0, 0}, {0, 1, 2, 3}},
      {kSnapMergedTabs, kSnapFlapSlot, true, {0, 0, 0, 0}, {0, 1, 2, 3}},
      {kSnapHookOrHole, kSnapOutlineTab, true, {0, 1, 2, 3}, {0, 0, 0, 0}},
      {kSnapOutlineNotch, kSnapMergedNotches, true, {0, 2, 1, 1}, {1, 1, 0, 2}},
      {kSnapHookOrHole, kSnapHookOrHole, false, {}, {}},  // a slot against a slot
      {kSnapOutlineTab, kSnapOutlineTab, false, {}, {}},
      {kSnapOutlineNotch, kSnapOutlineTab, false, {}, {}},
      {kSnapOutlineTab, kSnapOutlineNotch, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.moving << " onto " << c.fixed);
    std::array<int, 4> m{}, f{};
    ASSERT_EQ(snapTrialOrientations(c.moving, c.fixed, &m, &f), c.fits);
    if (!c.fits) continue;
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(f, c.f);
  }
}

TEST(SnapAlternatives, SmallestTurnFirstAndItsHalfTurnSecond) {
  // A tab turned half about z onto a slot whose four orientations are the
  // identity and the half turns about z, y and x: the second trial needs no
  // turn, so it comes first; the slot's fourth orientation, the half turn of
  // the second, comes second.
  const std::array<Frame3D, 4> moving{rotation(kHalfZ), rotation(kHalfZ), rotation(kHalfZ), rotation(kHalfZ)};
  std::array<Frame3D, 4> fixed{rotation(kIdentity), rotation(kHalfZ), rotation(kHalfY), rotation(kHalfX)};
  for (Frame3D& f : fixed) f.translation = {5, 6, 7};
  std::array<Frame3D, 4> out;
  ASSERT_EQ(orderSnapAlternatives(kSnapOutlineTab, kSnapHookOrHole, moving, fixed, &out), 4);
  expectRotation(out[0], kIdentity);
  expectRotation(out[1], kHalfY);  // half z then half x
  expectRotation(out[2], kHalfX);  // half z then half y
  expectRotation(out[3], kHalfZ);
  EXPECT_NEAR(out[0].translation.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out[0].translation.z, 7.0f, testkit::kRoundingTolerance);

  // Against a flap slot (kind 7) the cyclic order stays.
  ASSERT_EQ(orderSnapAlternatives(kSnapOutlineTab, kSnapFlapSlot, moving, fixed, &out), 4);
  expectRotation(out[1], kHalfX);
  expectRotation(out[2], kHalfY);
}

TEST(SnapAlternatives, RepeatedRotationsAreKeptOnce) {
  const std::array<Frame3D, 4> moving{};
  std::array<Frame3D, 4> fixed{rotation(kHalfX), rotation(kIdentity), rotation(kHalfX), rotation(kIdentity)};
  fixed[2].translation = {1, 0, 0};  // translations are not compared
  std::array<Frame3D, 4> out;
  ASSERT_EQ(orderSnapAlternatives(kSnapOutlineTab, kSnapHookOrHole, moving, fixed, &out), 2);
  expectRotation(out[0], kIdentity);
  expectRotation(out[1], kHalfX);
}

TEST(SnapAlternatives, InterlockingSlotsTurnHalfAboutTheirAxis) {
  const std::array<Frame3D, 4> same{};
  std::array<Frame3D, 4> out;
  ASSERT_EQ(orderSnapAlternatives(kSnapOutlineNotch, kSnapOutlineNotch, same, same, &out), 1);
  expectRotation(out[0], kHalfZ);
}

TEST(SnapAlternatives, WidthAndThicknessCodes) {
  SceneDesign board;
  board.caliper = 3.0f;
  auto candidate = [&](int32_t kind, float width) {
    SnapCandidate c;
    c.design = &board;
    c.kind = kind;
    c.width = c.width2 = width;
    return c;
  };
  struct Case {
    SnapCandidate moving, fixed;
    int32_t code;
    float tab, slot;
  };
  const Case cases[] = {
      {candidate(kSnapOutlineTab, 10), candidate(kSnapHookOrHole, 14.5f), kSnapWidthsDiffer, 10, 14.5f},
      {candidate(kSnapOutlineTab, 10), candidate(kSnapHookOrHole, 13.9f), kSnapFits, 10, 13.9f},
      // A moving slot: the tab's width still comes first.
      {candidate(kSnapHookOrHole, 14.5f), candidate(kSnapOutlineTab, 10), kSnapWidthsDiffer, 10, 14.5f},
      // Interlocking slots in 3 mm board: the thickness against the width.
      {candidate(kSnapOutlineNotch, 3.5f), candidate(kSnapOutlineNotch, 3.5f), kSnapFits, 3, 3.5f},
      {candidate(kSnapOutlineNotch, 4.2f), candidate(kSnapOutlineNotch, 4.2f), kSnapThicknessDiffers, 3,
       4.2f},
  };
  for (const Case& c : cases) {
    float tab = 0, slot = 0;
    EXPECT_EQ(snapFitMeasures(c.moving, c.fixed, &tab, &slot), c.code);
    EXPECT_FLOAT_EQ(tab, c.tab);
    EXPECT_FLOAT_EQ(slot, c.slot);
  }
  // A merged stack's own thickness stands in for the caliper.
  SnapCandidate stacked = candidate(kSnapMergedNotches, 3.2f);
  stacked.thickness = 6.0f;
  float tab = 0, slot = 0;
  // |6 - 3.5| exceeds 1 and |3 - 3.2| is smaller: the stack's thickness is shown.
  EXPECT_EQ(snapFitMeasures(stacked, candidate(kSnapOutlineNotch, 3.5f), &tab, &slot), kSnapThicknessDiffers);
  EXPECT_FLOAT_EQ(tab, 6.0f);
  EXPECT_FLOAT_EQ(slot, 3.5f);
}

class SnapAlignment : public testing::SceneFixture {
 protected:
  SnapCandidate feature(SceneDesign* design, int32_t kind, engine::Point2D at) {
    SnapCandidate c;
    c.design = design;
    c.face = design->faces;
    c.kind = kind;
    c.width = c.width2 = 0.4f;
    c.depth = 0.3f;
    c.position = at;
    c.direction = {0.0f, 1.0f};
    return c;
  }
  static float turn(const Frame3D& f) {
    return std::acos(
        std::clamp((f.rotation[0][0] + f.rotation[1][1] + f.rotation[2][2] - 1.0f) / 2.0f, -1.0f, 1.0f));
  }
};

TEST_F(SnapAlignment, TabOntoSlotMovesTheSelectedDesignAndSteps) {
  SceneDesign* moving = addDesign(1);
  SceneDesign* fixed = addDesign(1);
  fixed->caliper = 0.0f;  // the slot's frame then sits on its face
  moving->state[kStateSelection] = 1;
  SnapState* state = ensureSnapState(ws());
  ASSERT_NE(state, nullptr);
  state->chosenOnSelected = feature(moving, kSnapOutlineTab, {0.2f, 0.5f});
  state->chosenOnUnselected = feature(fixed, kSnapHookOrHole, {0.8f, 0.5f});

  ASSERT_EQ(computeSnapAlternatives(ws(), nullptr, false), kSnapFits);
  ASSERT_EQ(state->alternativeCount, 4);
  EXPECT_EQ(state->alternativeIndex, 0);
  // The tab stands on its face, the slot lies in its own: the best turn is a
  // quarter turn, and it brings the tab's centre onto the slot's.
  EXPECT_NEAR(turn(state->alternatives[0]), 1.5707964f, testkit::kRoundingTolerance);
  for (int k = 1; k < 4; ++k) EXPECT_GE(turn(state->alternatives[k]), turn(state->alternatives[0]) - 1e-5f);
  engine::Point3D centre{0.2f, 0.5f, 0.0f};
  engine::transformPoint3D(centre, state->alternatives[0], &centre);
  EXPECT_NEAR(centre.x, 0.8f, testkit::kRoundingTolerance);
  EXPECT_NEAR(centre.y, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(centre.z, 0.0f, testkit::kRoundingTolerance);
  // The second shown is the first's half turn.
  Frame3D inverse, relative;
  engine::invertTransform3D(state->alternatives[0], &inverse);
  engine::composeTransforms3D(inverse, state->alternatives[1], &relative);
  EXPECT_NEAR(turn(relative), 3.1415927f, testkit::kComputedTolerance);
  expectRotation(moving->faces->frame, state->alternatives[0].rotation);
  expectRotation(fixed->faces->frame, kIdentity);

  // Hovering computes without moving anything.
  const Frame3D placed = moving->faces->frame;
  state->hoverState = kSnapHoverUnselected;
  state->hover = feature(fixed, kSnapHookOrHole, {0.5f, 0.5f});
  EXPECT_EQ(computeSnapAlternatives(ws(), nullptr, true), kSnapFits);
  expectRotation(moving->faces->frame, placed.rotation);
  EXPECT_FLOAT_EQ(moving->faces->frame.translation.x, placed.translation.x);
  state->hoverState = kSnapNoHover;
  ASSERT_EQ(computeSnapAlternatives(ws(), nullptr, true), kSnapFits);

  // Stepping needs highlighted designs; then it undoes the shown placement
  // and shows the next, round in both directions.
  EXPECT_EQ(cycleSnapAlternative(ws(), 1), 0);
  scene().foldSelection = newSelectionEntry();
  scene().foldSelection->design = moving;
  state->movingDesigns = newSelectionEntry();
  state->movingDesigns->design = moving;
  const std::array<Frame3D, 4> shown = state->alternatives;
  for (const auto& [step, index] : {std::pair{1, 1}, {-1, 0}, {-1, 3}, {1, 0}}) {
    SCOPED_TRACE(index);
    ASSERT_EQ(cycleSnapAlternative(ws(), step), 1);
    EXPECT_EQ(state->alternativeIndex, index);
    expectRotation(moving->faces->frame, shown[index].rotation);
    EXPECT_NEAR(moving->faces->frame.translation.x, shown[index].translation.x, testkit::kRoundingTolerance);
  }

  endSnapTabSlot(ws());
  EXPECT_EQ(sceneSnapState(ws()), nullptr);
  EXPECT_EQ(scene().foldSelection, nullptr);
  EXPECT_EQ(cycleSnapAlternative(ws(), 1), 0);
  endSnapTabSlot(ws());  // nothing to end
}

TEST_F(SnapAlignment, NothingStoredForKindsThatDoNotFit) {
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  EXPECT_EQ(computeSnapAlternatives(ws(), nullptr, false), 0);  // no snap state
  SnapState* state = ensureSnapState(ws());
  state->chosenOnSelected = feature(a, kSnapHookOrHole, {0.2f, 0.5f});
  state->chosenOnUnselected = feature(b, kSnapHookOrHole, {0.8f, 0.5f});
  EXPECT_EQ(computeSnapAlternatives(ws(), nullptr, false), kSnapKindsMismatch);
  EXPECT_EQ(state->alternativeCount, 0);
  expectRotation(a->faces->frame, kIdentity);
}

}  // namespace snap_alternatives_test
}  // namespace
}  // namespace fold
