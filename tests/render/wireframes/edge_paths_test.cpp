// Edge path records, sorted point lists and a line clipped to a face.
#include "render/wireframes/edge_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "testkit/geometry_kit.h"

namespace render {
namespace {
namespace edge_paths_test {

TEST(EdgePathRecords, NewRecordsAreEmpty) {
  fold::EdgePathNode* line = newline3d();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->start.x, 0.0f);
  EXPECT_EQ(line->end.z, 0.0f);
  EXPECT_EQ(line->screenLine, nullptr);
  EXPECT_EQ(line->next, nullptr);
  fold::EdgePath* path = newpath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->first, nullptr);
  EXPECT_EQ(path->nodeCount, 0);
  EXPECT_EQ(path->number, 0);
  path->first = line;
  fold::freeEdgePaths(&path);
  EXPECT_EQ(path, nullptr);
}

// Keys in descending order, in a known shuffle and with ties come out
// ascending and relinked, with the count.
TEST(PointLists, SortAscendingByKey) {
  for (const std::vector<float>& keys : {std::vector<float>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                         std::vector<float>{3, 7, 1, 9, 4, 4, 0.5f, 8, 2, 6},
                                         std::vector<float>{1}, std::vector<float>{2, 1}}) {
    std::vector<PointListRecord> records(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      records[i].key = keys[i];
      records[i].next = i + 1 < keys.size() ? &records[i + 1] : nullptr;
    }
    PointListRecord* head = &records[0];
    std::int32_t count = 0;
    ASSERT_TRUE(sortPointList(nullptr, &head, &count));
    EXPECT_EQ(count, static_cast<std::int32_t>(keys.size()));
    std::vector<float> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<float> got;
    for (const PointListRecord* r = head; r; r = r->next) got.push_back(r->key);
    EXPECT_EQ(got, sorted);
  }
}

struct ClipToFace : ::testing::Test {
  void SetUp() override {
    face = fold::newFace();
    face->frame = engine::Frame3D{};
    face->outline = testkit::square(-5, -5, 10);
  }
  void TearDown() override {
    engine::freeItemList(&face->outline);
    fold::freeFace(&face);
  }
  fold::Face* face = nullptr;
};

TEST_F(ClipToFace, ALineThroughTheCentreOfATenBySquareSpansIt) {
  float lo = 0, hi = 0;
  EXPECT_EQ(clipLineToFace({0, 0, 0}, {1, 0, 0}, *face, 0.0f, &lo, &hi), 1);
  EXPECT_NEAR(lo, -5.0f, 1e-4f);
  EXPECT_NEAR(hi, 5.0f, 1e-4f);
  // From a point off centre along a diagonal: the corners at +-5 sqrt 2
  // about the centre, measured from the point (1, 1).
  const float r = std::sqrt(0.5f);
  EXPECT_EQ(clipLineToFace({1, 1, 0}, {r, r, 0}, *face, 0.0f, &lo, &hi), 1);
  EXPECT_NEAR(lo, -6.0f * std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(hi, 4.0f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(ClipToFace, TheFacesFrameTakesTheLineIntoItsPlane) {
  // The face stood up in the plane x = 3: its x axis along y, its y axis up.
  face->frame.rotation = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  face->frame.translation = {3, 0, 0};
  float lo = 0, hi = 0;
  EXPECT_EQ(clipLineToFace({3, 2, 0}, {0, 0, 1}, *face, 0.0f, &lo, &hi), 1);
  EXPECT_NEAR(lo, -5.0f, 1e-4f);
  EXPECT_NEAR(hi, 5.0f, 1e-4f);
}

TEST_F(ClipToFace, AMissIsZeroUnlessItPassesWithinTheToleranceOfAnItemsStart) {
  float lo = 0, hi = 0;
  EXPECT_EQ(clipLineToFace({0, 5.2f, 0}, {1, 0, 0}, *face, 0.0f, &lo, &hi), 0);
  EXPECT_EQ(lo, 1e10f);
  EXPECT_EQ(hi, -1e10f);
  // The line y = 5.2 passes 0.2 from the square's two upper corners.
  EXPECT_EQ(clipLineToFace({0, 5.2f, 0}, {1, 0, 0}, *face, 0.3f, &lo, &hi), 2);
  EXPECT_NEAR(lo, -5.0f, 1e-4f);
  EXPECT_NEAR(hi, 5.0f, 1e-4f);
  EXPECT_EQ(clipLineToFace({0, 5.5f, 0}, {1, 0, 0}, *face, 0.3f, &lo, &hi), 0);
}

}  // namespace edge_paths_test
}  // namespace
}  // namespace render
