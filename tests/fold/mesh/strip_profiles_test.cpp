// Strip ends cut at the stations of a fold's profile, measured from either
// end, put into the outline in place of the stretch they cover, and the
// profile each run's ends take; stations worked out by hand.
#include "fold/mesh/strip_profiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "fold/mesh/edge_fold_runs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace strip_profiles_test {

using engine::Point2D;

// The y of every element end of a list along the y axis.
std::vector<float> endYs(const engine::Item* list) {
  std::vector<float> out;
  for (const engine::Item* e = list; e; e = e->next) out.push_back(engine::lineEndPointValue(e).y);
  return out;
}

void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], testkit::kComputedTolerance) << i;
}

const std::array<float, 6> kEqual = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
const std::array<float, 6> kUneven = {0, 0.1f, 0.3f, 0.6f, 0.7f, 1};

TEST(FitFoldProfile, FiveSegmentsAtTheStationsFromEitherEnd) {
  struct Case {
    std::array<float, 6> profile;
    int end;
    std::vector<float> ends;
  } cases[] = {
      {kEqual, kProfileFromStart, {2, 4, 6, 8, 10}},
      {kEqual, kProfileFromEnd, {2, 4, 6, 8, 10}},
      {kUneven, kProfileFromStart, {1, 3, 6, 7, 10}},
      {kUneven, kProfileFromEnd, {3, 4, 7, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    // Two elements that continue one another count as one end.
    engine::Item* list = testkit::path({{0, 0}, {0, 4}, {0, 10}}, 14);
    fitFoldProfile(c.profile, c.end, nullptr, &list);
    expectNear(endYs(list), c.ends);
    for (const engine::Item* e = list; e; e = e->next) {
      EXPECT_EQ(e->typeCode, 1);
      EXPECT_EQ(e->pen, kProfileLayer);
    }
    engine::freeItemList(&list);
  }
}

TEST(FitFoldProfile, TheOutlineTakesTheProfileInPlaceOfTheStretchItCovers) {
  // The strip end runs down the square's right side, against the outline.
  engine::Item* outline = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1);
  engine::Item* list = testkit::path({{10, 10}, {10, 0}}, 14);
  fitFoldProfile(kEqual, kProfileFromStart, &outline, &list);
  EXPECT_EQ(engine::countItems(outline), 8);
  EXPECT_NEAR(engine::itemListLength(outline), 40.0, testkit::kComputedTolerance);
  // The right side runs up in five steps of 2, then the rest of the square.
  int onRight = 0;
  float lastY = -1;
  for (const engine::Item* e = outline; e; e = e->next) {
    if (e->pen != kProfileLayer) continue;
    ++onRight;
    EXPECT_NEAR(engine::itemStartPointValue(e).x, 10.0f, testkit::kRoundingTolerance);
    EXPECT_GT(engine::lineEndPointValue(e).y, lastY);
    lastY = engine::lineEndPointValue(e).y;
  }
  EXPECT_EQ(onRight, 5);
  // The list itself keeps its own way, downwards.
  expectNear(endYs(list), {8, 6, 4, 2, 0});
  engine::freeItemList(&list);
  engine::freeItemList(&outline);

  // A profile ending at the outline's start replaces the stretch it
  // covers, not the rest of the outline.
  outline = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1);
  list = testkit::path({{0, 0}, {0, 2}}, 14);
  fitFoldProfile(kEqual, kProfileFromStart, &outline, &list);
  EXPECT_EQ(engine::countItems(outline), 9);
  EXPECT_NEAR(engine::itemListLength(outline), 40.0, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::itemListSignedArea(outline), 100.0, testkit::kChainedTolerance);
  engine::freeItemList(&list);
  engine::freeItemList(&outline);

  // A profile whose ends are off the outline leaves it alone.
  outline = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1);
  list = testkit::path({{5, 2}, {5, 8}}, 14);
  fitFoldProfile(kEqual, kProfileFromStart, &outline, &list);
  EXPECT_EQ(engine::countItems(outline), 4);
  engine::freeItemList(&list);
  engine::freeItemList(&outline);
}

TEST(PlaceFoldProfiles, TheEndProfileIsTheNextRunsUnlessBothAreOneFold) {
  for (bool joined : {false, true}) {
    SCOPED_TRACE(joined);
    std::vector<EdgeFoldRun> runs(2);
    runs[0].profile = kEqual;
    runs[1].profile = kUneven;
    runs[0].joinFlag = joined ? 1 : 0;
    for (EdgeFoldRun& run : runs) {
      run.foldRun.reset(testkit::path({{0, -1}, {5, -1}}, 2));
      run.startProfile.reset(testkit::path({{0, 0}, {0, 10}}, 14));
      run.endProfile.reset(testkit::path({{0, 0}, {0, 10}}, 14));
    }
    placeFoldProfiles(runs, nullptr);
    expectNear(endYs(runs[0].startProfile.get()), {2, 4, 6, 8, 10});
    // Its own profile from the end, or the next run's.
    expectNear(endYs(runs[0].endProfile.get()),
               joined ? std::vector<float>{2, 4, 6, 8, 10} : std::vector<float>{3, 4, 7, 9, 10});
    EdgeFoldDivision division;
    division.runs = std::move(runs);
    freeEdgeFoldDivision(&division);
  }
}

}  // namespace strip_profiles_test
}  // namespace
}  // namespace fold
