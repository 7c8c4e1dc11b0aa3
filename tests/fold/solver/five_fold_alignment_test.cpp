// Five-fold vertex groups that share a fold turned so that the shared fold
// stands at the same position in both.
#include "fold/solver/five_fold_alignment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"

namespace fold {
namespace {
namespace five_fold_alignment_test {

using engine::Point2D;

constexpr float kPi = 3.1415927f;

class FiveFoldAlignment : public ::testing::Test {
 protected:
  void SetUp() override { design = newDesign3D(); }
  void TearDown() override { freeDesignList(design, kFreeDesignsOnly); }

  Fold* fold(Point2D from, Point2D to) {
    Fold* f = newFold();
    f->start = from;
    f->end = to;
    f->middle = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }
  // A fold leaving the vertex at the angle (degrees), 10 long.
  Fold* ray(Point2D vertex, float degrees) {
    const float a = degrees * kPi / 180;
    return fold(vertex, {vertex.x + 10 * std::cos(a), vertex.y + 10 * std::sin(a)});
  }
  // A kind-10 group at the vertex; each fold's angle slot holds its index
  // so that the slots can be followed.
  FoldGroup* vertex(Point2D at, std::array<Fold*, 5> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = 10;
    g->foldCount = 5;
    g->vertex = at;
    for (int k = 0; k < 5; ++k) {
      g->folds[k] = folds[k];
      g->angles[k] = static_cast<float>(k);
    }
    // Appended, so that list order is creation order.
    FoldGroup** link = &design->foldGroups;
    while (*link) link = &(*link)->next;
    *link = g;
    return g;
  }
  static std::vector<int> order(const FoldGroup* g, const std::array<Fold*, 5>& folds) {
    std::vector<int> out;
    for (int k = 0; k < 5; ++k)
      for (int m = 0; m < 5; ++m)
        if (g->folds[k] == folds[m]) out.push_back(m);
    return out;
  }
  static std::vector<int> slots(const FoldGroup* g) {
    std::vector<int> out;
    for (int k = 0; k < 5; ++k) out.push_back(static_cast<int>(g->angles[k]));
    return out;
  }
  SceneDesign* design = nullptr;
};

// Vertex A at the origin: folds at 0, 30, 60, 180 and 270 degrees, whose
// narrowest pair of sectors (30 + 30) flanks fold 1.
TEST_F(FiveFoldAlignment, ANeighbourOfBothNarrowestFoldsGoesToPositionOne) {
  // B at (20, 0): 150, 170, 180 (the fold shared with A), 270 and 0
  // degrees; its narrowest pair (20 + 10) flanks fold 1, and the shared
  // fold lies one after it, A's one before.
  Fold* shared = fold({0, 0}, {20, 0});
  const Point2D a{0, 0}, b{20, 0};
  const std::array<Fold*, 5> af{shared, ray(a, 30), ray(a, 60), ray(a, 180), ray(a, 270)};
  const std::array<Fold*, 5> bf{ray(b, 150), ray(b, 170), shared, ray(b, 270), ray(b, 0)};
  FoldGroup* ga = vertex(a, af);
  FoldGroup* gb = vertex(b, bf);

  alignDesignFiveFoldClosures(design);
  // A keeps its direction round p = 0: [p - 1, p, p + 1, p + 2, p + 3];
  // B is reversed round p = 2: [p + 1, p, p - 1, p - 2, p - 3].
  EXPECT_EQ(order(ga, af), (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(order(gb, bf), (std::vector<int>{3, 2, 1, 0, 4}));
  EXPECT_EQ(slots(ga), (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(slots(gb), (std::vector<int>{3, 2, 1, 0, 4}));
  EXPECT_EQ(ga->alternateStart, 1);
  EXPECT_EQ(gb->alternateStart, 1);

  // Once turned they stay.
  EXPECT_EQ(alignFiveFoldClosures(design->foldGroups), 1);
  EXPECT_EQ(order(ga, af), (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(order(gb, bf), (std::vector<int>{3, 2, 1, 0, 4}));
}

TEST_F(FiveFoldAlignment, AFoldAcrossFromBothNarrowestFoldsGoesToPositionZero) {
  // B at (0, -20): 300, 320, 340, 90 (the fold shared with A's 270) and
  // 180 degrees; narrowest pair (20 + 20) round fold 1, the shared fold two
  // after it; in A it lies three after.
  Fold* shared = fold({0, 0}, {0, -20});
  const Point2D a{0, 0}, b{0, -20};
  const std::array<Fold*, 5> af{ray(a, 0), ray(a, 30), ray(a, 60), ray(a, 180), shared};
  const std::array<Fold*, 5> bf{ray(b, 300), ray(b, 320), ray(b, 340), shared, ray(b, 180)};
  FoldGroup* ga = vertex(a, af);
  FoldGroup* gb = vertex(b, bf);

  EXPECT_EQ(alignFiveFoldClosures(design->foldGroups), 1);
  EXPECT_EQ(order(ga, af), (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(order(gb, bf), (std::vector<int>{3, 2, 1, 0, 4}));
  EXPECT_EQ(slots(gb), (std::vector<int>{3, 2, 1, 0, 4}));
  EXPECT_EQ(ga->alternateStart, 2);
  EXPECT_EQ(gb->alternateStart, 2);
  // Groups of alternate start 2 are not looked at again.
  EXPECT_EQ(alignFiveFoldClosures(design->foldGroups), 0);
  EXPECT_EQ(order(gb, bf), (std::vector<int>{3, 2, 1, 0, 4}));
}

TEST_F(FiveFoldAlignment, GroupsWithoutASharedFoldOrOfAnotherKindStay) {
  const Point2D a{0, 0}, b{50, 0};
  const std::array<Fold*, 5> af{ray(a, 0), ray(a, 30), ray(a, 60), ray(a, 180), ray(a, 270)};
  const std::array<Fold*, 5> bf{ray(b, 0), ray(b, 30), ray(b, 60), ray(b, 180), ray(b, 270)};
  FoldGroup* ga = vertex(a, af);
  FoldGroup* gb = vertex(b, bf);
  // A kind-6 group holding A's fold 0 at B's neighbouring position is no
  // five-fold vertex.
  FoldGroup* gc = vertex({0, 0}, {ray(a, 200), af[0], ray(a, 220), ray(a, 300), ray(a, 310)});
  gc->kind = 6;
  EXPECT_EQ(alignFiveFoldClosures(design->foldGroups), 0);
  EXPECT_EQ(order(ga, af), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(order(gb, bf), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ga->alternateStart, 0);
  EXPECT_EQ(gc->alternateStart, 0);
}

}  // namespace five_fold_alignment_test
}  // namespace
}  // namespace fold
