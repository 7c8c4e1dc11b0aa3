// Intervals merged into a list, and the free spans between the upright
// panels of a folded design.
#include "fold/faces/free_spans.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace free_spans_test {

std::vector<Interval> listOf(std::initializer_list<Interval> intervals) { return intervals; }

void expectIntervals(const std::vector<Interval>& got, const std::vector<Interval>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].start, want[i].start) << i;
    EXPECT_FLOAT_EQ(got[i].end, want[i].end) << i;
  }
}

TEST(Intervals, MergeWithin0005AndKeepTheirOrder) {
  struct Case {
    const char* what;
    std::vector<Interval> before;
    Interval added;
    std::vector<Interval> after;
  };
  const Case cases[] = {
      {"0.004 apart merge", {{0, 1}}, {1.004f, 2}, {{0, 2}}},
      {"0.006 apart stay", {{0, 1}}, {1.006f, 2}, {{0, 1}, {1.006f, 2}}},
      {"a bridge joins two", {{0, 1}, {2, 3}, {5, 6}}, {0.5f, 2.5f}, {{0, 3}, {5, 6}}},
      {"inserted in order", {{0, 1}, {5, 6}}, {2, 3}, {{0, 1}, {2, 3}, {5, 6}}},
      {"before the first", {{5, 6}}, {1, 2}, {{1, 2}, {5, 6}}},
      {"into an empty list", {}, {1, 2}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Interval> list = c.before;
    insertInterval(c.added.start, c.added.end, &list);
    expectIntervals(list, c.after);
  }
}

TEST(Intervals, AFullListTakesNoNewIntervalButStillMerges) {
  std::vector<Interval> list;
  for (int i = 0; i < kMaxIntervals; ++i) insertInterval(float(2 * i), float(2 * i) + 1.0f, &list);
  ASSERT_EQ(list.size(), size_t(kMaxIntervals));
  insertInterval(100.0f, 101.0f, &list);
  EXPECT_EQ(list.size(), size_t(kMaxIntervals));
  insertInterval(0.5f, 2.5f, &list);  // joins the first two
  ASSERT_EQ(list.size(), size_t(kMaxIntervals - 1));
  EXPECT_FLOAT_EQ(list[0].start, 0.0f);
  EXPECT_FLOAT_EQ(list[0].end, 3.0f);
}

class FreeSpans : public ::testing::Test {
 protected:
  ~FreeSpans() override {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  // An upright panel 10 wide and 20 high standing across x at x0 (its face
  // x along y), or across y at y0 (its face x along x).
  void wall(bool acrossX, float at) {
    Face* face = testing::appendNewFace(&design->faces);
    face->outline = testkit::rectangle(0, 0, 10, 20);
    if (acrossX) {
      face->frame.rotation = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
      face->frame.translation = {at, 0, 0};
    } else {
      face->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
      face->frame.translation = {0, at, 0};
    }
  }
  SceneDesign* design = newDesign3D();
};

TEST_F(FreeSpans, TheWidestGapsBetweenUprightPanels) {
  // Caliper 1: each panel's box is 1 thick about its plane, 0 to 20 high:
  // it reaches below 1 + 2 and above 2 + 2 and is thin (0.05235987 x 20 +
  // 1.5 + 0.005 = 2.55 against 1). Panels across x at 0, 30 and 40 give
  // [-0.5, 0.5], [29.5, 30.5], [39.5, 40.5]; across y at 0 and 50 give
  // [-0.5, 0.5], [49.5, 50.5]. All frames lie along the axes already.
  design->caliper = 1.0f;
  wall(true, 0);
  wall(true, 30);
  wall(true, 40);
  wall(false, 0);
  wall(false, 50);
  float out[4] = {};
  EXPECT_EQ(findFreeSpans(nullptr, design, 2.0f, out), 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 29.5f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], 49.5f);
  // Below a height the panels do not reach above, nothing is free.
  float none[4] = {};
  EXPECT_EQ(findFreeSpans(nullptr, design, 30.0f, none), 2);
  EXPECT_FLOAT_EQ(none[0], 0.0f);
}

TEST_F(FreeSpans, AFlatDesignHasNone) {
  design->caliper = 1.0f;
  Face* face = testing::appendNewFace(&design->faces);
  face->outline = testkit::rectangle(0, 0, 10, 20);
  float out[4] = {};
  EXPECT_EQ(findFreeSpans(nullptr, design, 0.0f, out), 0);
}

}  // namespace free_spans_test
}  // namespace
}  // namespace fold
