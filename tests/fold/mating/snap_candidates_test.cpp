// Tables of snap candidates tidied before the tab-into-slot tool chooses from
// them: duplicates dropped and the table put in scene order, candidates on
// stacked boards merged into one across the plies, facing fold tabs reduced
// to one of each pair; worked by hand on unit-square faces stacked along z.
#include <gtest/gtest.h>

#include <vector>

#include "fold/mating/snap_candidate.h"
#include "fold/mating/snap_state.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace snap_candidates_test {

class SnapCandidates : public testing::SceneFixture {
 protected:
  // A design of one unit face lifted to height z, with the caliper.
  SceneDesign* plyAt(float z, float caliper = 0.5f) {
    SceneDesign* design = addDesign(1);
    design->caliper = caliper;
    design->faces->frame.translation.z = z;
    return design;
  }

  static SnapCandidate candidate(SceneDesign* design, int32_t kind = kSnapOutlineTab, float width = 0.8f,
                                 engine::Point2D position = {0.5f, 0.5f}) {
    SnapCandidate c;
    c.design = design;
    c.face = design->faces;
    c.kind = kind;
    c.width = width;
    c.width2 = width;
    c.depth = 1.0f;
    c.position = position;
    c.direction = {0.0f, 1.0f};
    return c;
  }
};

TEST_F(SnapCandidates, OrderPutsDesignsInSceneOrderAndDropsDuplicates) {
  SceneDesign* first = addDesign(2);
  SceneDesign* second = addDesign(2);
  std::vector<SnapCandidate> table = {
      candidate(second),
      candidate(first, kSnapOutlineTab, 0.8f, {0.2f, 0.5f}),
      candidate(second),                                         // the same as the first entry
      candidate(second, kSnapOutlineTab, 0.8f, {0.503f, 0.5f}),  // within 0.005: the same again
      candidate(second, kSnapOutlineNotch),                      // another kind
      candidate(second, kSnapOutlineTab, 0.82f),                 // widths 0.02 apart
  };
  int32_t count = static_cast<int32_t>(table.size());
  orderSnapCandidates(ws(), table.data(), &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(table[0].design, first);
  EXPECT_EQ(table[1].design, second);
  EXPECT_EQ(table[1].kind, kSnapOutlineTab);
  EXPECT_FLOAT_EQ(table[1].width, 0.8f);
  EXPECT_EQ(table[2].kind, kSnapOutlineNotch);
  EXPECT_FLOAT_EQ(table[3].width, 0.82f);
}

TEST_F(SnapCandidates, TwoPliesMergeIntoOneAcrossTheStack) {
  SceneDesign* lower = plyAt(0.0f);
  SceneDesign* upper = plyAt(1.0f);
  std::vector<SnapCandidate> table = {candidate(upper), candidate(lower)};
  int32_t count = 2;
  groupSnapCandidates(ws(), table.data(), &count);
  ASSERT_EQ(count, 1);
  const SnapCandidate& merged = table[0];
  EXPECT_EQ(merged.kind, kSnapMergedTabs);
  EXPECT_EQ(merged.plyCount, 2);
  // Face normals point along -z: the stack is ordered from the upper board.
  EXPECT_EQ(merged.design, upper);
  EXPECT_EQ(merged.plyDesigns[0], upper);
  EXPECT_EQ(merged.plyDesigns[1], lower);
  EXPECT_EQ(merged.otherFace, lower->faces);
  // Boards of 0.5 at z 0 and 1: the stack runs from -0.25 to 1.25.
  EXPECT_NEAR(merged.thickness, 1.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(merged.centre.x, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(merged.centre.y, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(merged.centre.z, 0.5f, testkit::kRoundingTolerance);
  EXPECT_EQ(merged.groupState, kSnapGroupHead);
  EXPECT_EQ(merged.manyPlies, 0);
}

TEST_F(SnapCandidates, ASeventhPlyIsLeftOutAndMarked) {
  std::vector<SnapCandidate> table;
  std::vector<SceneDesign*> plies;
  for (int i = 0; i < 7; ++i) {
    plies.push_back(plyAt(float(i)));
    table.push_back(candidate(plies.back()));
  }
  int32_t count = 7;
  groupSnapCandidates(ws(), table.data(), &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(table[0].plyCount, 6);
  EXPECT_EQ(table[0].manyPlies, 1);
  EXPECT_NEAR(table[0].thickness, 5.5f, testkit::kComputedTolerance);  // z 0 to 5 and half a board each side
  EXPECT_EQ(table[1].plyCount, 0);
  EXPECT_EQ(table[1].design, plies[6]);
}

TEST_F(SnapCandidates, WhatMerges) {
  struct Case {
    const char* what;
    int32_t kindA;
    float widthA;
    int32_t kindB;
    float widthB;
    float gap;
    int32_t count;
    int32_t mergedKind;
  } cases[] = {
      {"notches merge as notches", kSnapOutlineNotch, 3, kSnapOutlineNotch, 3, 1, 1, kSnapMergedNotches},
      {"a tab and a notch stay apart", kSnapOutlineTab, 3, kSnapOutlineNotch, 3, 1, 2, -1},
      {"widths within 0.2", kSnapOutlineTab, 3, kSnapOutlineTab, 3.15f, 1, 1, kSnapMergedTabs},
      {"widths 0.3 apart", kSnapOutlineTab, 3, kSnapOutlineTab, 3.3f, 1, 2, -1},
      {"holes within 2.0", kSnapHookOrHole, 3, kSnapHookOrHole, 4.5f, 1, 1, kSnapHookOrHole},
      {"a hole only with a hole", kSnapHookOrHole, 3, kSnapMergedNotches, 3, 1, 2, -1},
      {"beyond 0.8 x 1 + 1.5", kSnapOutlineTab, 3, kSnapOutlineTab, 3, 2.31f, 2, -1},
      {"fold tabs never merge", kSnapFoldTab, 3, kSnapFoldTab, 3, 1, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float base = 10.0f * (&c - cases);
    SnapCandidate table[2] = {candidate(plyAt(base)), candidate(plyAt(base + c.gap))};
    table[0].kind = c.kindA;
    table[0].width = c.widthA;
    table[1].kind = c.kindB;
    table[1].width = c.widthB;
    int32_t count = 2;
    groupSnapCandidates(ws(), table, &count);
    EXPECT_EQ(count, c.count);
    if (c.count == 1) EXPECT_EQ(table[0].kind, c.mergedKind);
  }
}

TEST_F(SnapCandidates, AMergedCandidateReplacesTheCopiesItAbsorbed) {
  SceneDesign* lower = plyAt(0.0f);
  SceneDesign* upper = plyAt(1.0f);
  upper->state[kStateSelection] = 1;
  SnapState* state = ensureSnapState(ws());
  ASSERT_NE(state, nullptr);
  state->candidates[0] = candidate(lower);
  state->candidates[1] = candidate(upper);
  state->candidateCount = 2;
  state->hover = candidate(upper);
  state->chosenOnUnselected = candidate(lower);
  groupSnapCandidates(ws(), state->candidates.data(), &state->candidateCount);
  ASSERT_EQ(state->candidateCount, 1);
  EXPECT_EQ(state->hover.plyCount, 2);
  EXPECT_EQ(state->hover.kind, kSnapMergedTabs);
  EXPECT_EQ(state->chosenOnUnselected.plyCount, 2);
  EXPECT_EQ(state->countOnSelected, 1);  // the merged one is carried by the upper design
  EXPECT_EQ(state->countOnUnselected, 0);
}

TEST_F(SnapCandidates, OfFacingFoldTabsTheOneFacingAwayGoes) {
  SceneDesign* design = addDesign(2);
  Face* down = design->faces->nextFace;
  down->frame.rotation = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};  // turned over: normal +z
  SnapCandidate up = candidate(design, kSnapFoldTab, 3.0f, {0.0f, 0.0f});
  SnapCandidate facing = candidate(design, kSnapFoldTab, 3.0f, {1.0f, 0.0f});
  facing.face = down;
  facing.direction = {0.0f, -1.0f};
  SnapCandidate alone = candidate(design, kSnapFoldTab, 3.0f, {0.0f, 50.0f});  // same direction: no pair
  SnapCandidate dropped = candidate(design, kSnapOutlineTab, 0.0f);
  SnapCandidate table[] = {up, facing, alone, dropped};
  int32_t count = 4;
  pairSlotCandidates(table, 0, &count);
  ASSERT_EQ(count, 2);
  // The pair's reference is -z, the normal of the unturned face: its tab
  // stays.
  EXPECT_EQ(table[0].face, design->faces);
  EXPECT_FLOAT_EQ(table[1].position.y, 50.0f);

  // Too far apart across (0.6 x the two depths = 1.2): both stay.
  SnapCandidate far = facing;
  far.position = {1.3f, 0.0f};
  SnapCandidate apart[] = {up, far};
  count = 2;
  pairSlotCandidates(apart, 0, &count);
  EXPECT_EQ(count, 2);
}

TEST(SnapIndices, SortMovesIndicesWithValues) {
  int32_t indices[] = {10, 11, 12, 13, 14};
  float values[] = {3.0f, -1.0f, 3.0f, 0.5f, -1.0f};
  sortIndicesByValue(indices, values, 5);
  const int32_t expected[] = {11, 14, 13, 10, 12};  // equal values keep their order
  for (int i = 0; i < 5; ++i) EXPECT_EQ(indices[i], expected[i]) << i;
  EXPECT_FLOAT_EQ(values[0], -1.0f);
  EXPECT_FLOAT_EQ(values[4], 3.0f);
}

}  // namespace snap_candidates_test
}  // namespace
}  // namespace fold
