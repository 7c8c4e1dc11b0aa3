// The edge-band runs of a face: where the walk of a ring starts, where a
// run ends (the next item, a sharp joint, a jump in length at a fine corner
// cosine) and the holes' runs, turned clockwise, ahead of the outline's.
#include "fold/strips/edge_band_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace edge_band_runs_test {

using engine::Point2D;

struct Edge {
  Point2D from;
  std::int16_t type;
};

// A closed ring through the points, each line of its own type.
engine::Item* ring(const std::vector<Edge>& edges) {
  std::vector<Point2D> corners;
  std::vector<int16_t> types;
  for (const Edge& e : edges) {
    corners.push_back(e.from);
    types.push_back(e.type);
  }
  return testkit::polygonOfTypes(corners, types);
}

struct TestFace {
  Face face;
  ~TestFace() {
    engine::freeItemList(&face.outline);
    engine::freeLoopList(&face.holes);
  }
};

struct Runs {
  explicit Runs(engine::Chain* c) : first(c) {}
  ~Runs() { engine::freeChainList(first); }
  // Per run, the start points of its items.
  std::vector<std::vector<Point2D>> starts() const {
    std::vector<std::vector<Point2D>> out;
    for (const engine::Chain* c = first; c; c = c->next) {
      out.emplace_back();
      for (const engine::Item* i = c->items; i; i = i->next) out.back().push_back(engine::itemStartPointValue(i));
    }
    return out;
  }
  engine::Chain* first;
};

void expectStarts(const std::vector<std::vector<Point2D>>& got, const std::vector<std::vector<Point2D>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << "run " << r;
    for (size_t k = 0; k < want[r].size(); ++k) {
      EXPECT_NEAR(got[r][k].x, want[r][k].x, testkit::kComputedTolerance) << "run " << r << " item " << k;
      EXPECT_NEAR(got[r][k].y, want[r][k].y, testkit::kComputedTolerance) << "run " << r << " item " << k;
    }
  }
}

constexpr std::int16_t kBand = kEdgeBandLineType;

TEST(EdgeBandRuns, NoEdgeBandOnTheOutlineGivesNothing) {
  TestFace f;
  f.face.outline = ring({{{0, 0}, 1}, {{40, 0}, 1}, {{40, 20}, 1}, {{0, 20}, 1}});
  // A banded hole alone does not count.
  f.face.holes = engine::newLoop();
  f.face.holes->items = ring({{{10, 5}, kBand}, {{10, 15}, kBand}, {{20, 15}, kBand}, {{20, 5}, kBand}});
  EXPECT_EQ(collectEdgeBandRuns(nullptr, &f.face, 0.865f), nullptr);
  EXPECT_EQ(collectEdgeBandRuns(nullptr, nullptr, 0.865f), nullptr);
}

TEST(EdgeBandRuns, WalkStartsAfterACutAndSplitsAtSharpCornersAndOtherTypes) {
  TestFace f;
  // Bottom: a crease, then two collinear bands; the right side a band (a
  // right-angle corner before it), the top a cut, the left a band ending
  // the ring. Walked from the band after the cut (the left side).
  f.face.outline = ring({{{0, 0}, 2},
                         {{10, 0}, kBand},
                         {{25, 0}, kBand},
                         {{40, 0}, kBand},
                         {{40, 20}, 1},
                         {{0, 20}, kBand}});
  Runs runs(collectEdgeBandRuns(nullptr, &f.face, 0.865f));
  expectStarts(runs.starts(), {{{0, 20}}, {{10, 0}, {25, 0}}, {{40, 0}}});
  // The copies are the face's items, not the items themselves.
  EXPECT_NE(runs.first->items, f.face.outline->next->next->next->next->next);
}

TEST(EdgeBandRuns, RingOfBandsOnlyIsWalkedFromItsFirstItem) {
  TestFace f;
  f.face.outline = ring({{{10, 0}, kBand}, {{20, 0}, kBand}, {{20, 10}, kBand}, {{0, 10}, kBand}, {{0, 0}, kBand}});
  Runs runs(collectEdgeBandRuns(nullptr, &f.face, 0.865f));
  // The last item (0,0)-(10,0) continues the first straight on, but the
  // walk started at the first item: it ends the ring in a run of its own.
  expectStarts(runs.starts(), {{{10, 0}}, {{20, 0}}, {{20, 10}}, {{0, 10}}, {{0, 0}}});
}

TEST(EdgeBandRuns, LengthJumpSplitsOnlyAtAFineCornerCosine) {
  struct Case {
    float cosine;
    std::vector<std::vector<Point2D>> starts;
  };
  const Case cases[] = {
      // Two 10 mm items then a 30 mm one, all along one line: split before the 30 mm item.
      {0.97f, {{{0, 0}, {10, 0}}, {{20, 0}}, {{50, 20}}}},
      {0.9f, {{{0, 0}, {10, 0}, {20, 0}}, {{50, 20}}}},
  };
  for (const Case& c : cases) {
    TestFace f;
    f.face.outline = ring({{{0, 0}, kBand}, {{10, 0}, kBand}, {{20, 0}, kBand}, {{50, 0}, 1}, {{50, 20}, kBand}, {{0, 20}, 1}});
    Runs runs(collectEdgeBandRuns(nullptr, &f.face, c.cosine));
    SCOPED_TRACE(c.cosine);
    // Walked from (0,0), the band after the cut down the left side.
    expectStarts(runs.starts(), c.starts);
  }
}

TEST(EdgeBandRuns, HoleRunsComeFirstTurnedClockwise) {
  TestFace f;
  f.face.outline = ring({{{0, 0}, 1}, {{40, 0}, kBand}, {{40, 20}, 1}, {{0, 20}, 1}});
  // A counter-clockwise hole, all bands.
  f.face.holes = engine::newLoop();
  f.face.holes->items = ring({{{10, 5}, kBand}, {{20, 5}, kBand}, {{20, 15}, kBand}, {{10, 15}, kBand}});
  Runs runs(collectEdgeBandRuns(nullptr, &f.face, 0.865f));
  // Reversed, the hole runs (10,5) <- (20,5) ...: its items start where the
  // originals ended, in reverse order, first the original last item.
  expectStarts(runs.starts(), {{{10, 5}}, {{10, 15}}, {{20, 15}}, {{20, 5}}, {{40, 0}}});
  // The hole's own items are untouched.
  EXPECT_NEAR(engine::itemStartPointValue(f.face.holes->items).x, 10.0f, 1e-6);
  EXPECT_NEAR(engine::itemStartPointValue(f.face.holes->items).y, 5.0f, 1e-6);
}

}  // namespace edge_band_runs_test
}  // namespace
}  // namespace fold
