// Tidying a design's candidate table: outline tabs that a notch cuts into.
#include "fold/mating/design_snap_candidates.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/mating/snap_candidate.h"

namespace fold {
namespace {

// Builds a candidate from the fields these tests vary; width2 always equals width, and the other
// fields keep SnapCandidate's defaults.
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
  // The two addresses only tell one face from another. No Face exists there, so the code under
  // test may compare these pointers but not read through them.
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
  // A notch 3 wide along x reaches 1.5 to each side of its position. At x = 63 it spans 61.5..64.5
  // and starts 1.5 beyond the tab's edge at 60, which still counts as touching; at x = 65 it
  // starts at 63.5, which is 3.5 off and too far.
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
    // Entry 0 is a tab before the start index, so it must survive in every case; the tab under
    // test sits at 1 and the notch behind it.
    std::vector<SnapCandidate> table{feature(kSnapOutlineTab, other, 5, 5, {0, 0}, {1, 0}), tab, c.notch};
    int32_t count = 3;
    dropTabsOverNotches(table.data(), 1, &count);  // the entry before 1 is not looked at
    EXPECT_EQ(count, c.dropped ? 2 : 3);
    // A dropped tab closes the gap it leaves, so the notch moves down from entry 2 to entry 1.
    EXPECT_EQ(table[1].kind, c.dropped ? c.notch.kind : kSnapOutlineTab);
  }
}

// The tabs span x 40..60 and 70..90, and each has a notch starting 1.5 beyond its right edge.
// Dropping the first moves the second into its place, so a loop that stepped on after a drop would
// miss it. The tab at 200 has no notch near and must stay.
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

}  // namespace
}  // namespace fold
