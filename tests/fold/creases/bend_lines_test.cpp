// The bend lines of a face: one per rib of its curve entries with the end
// ribs marked as borders and shared end ribs listed once, the ribs of a copy
// cut to six; and the lines across an edge-fold face between the joints of
// its two main folds.
#include "fold/creases/bend_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"

namespace fold {
namespace {
namespace bend_lines_test {

using engine::Item;
using engine::Point2D;

class BendLines : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    face = newFace();
    design->faces = face;
  }
  void TearDown() override {
    engine::freeItemList(&lines);
    engine::freeItemList(&outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  // An entry with ribs across x = x0 .. x0 + n - 1 from y = 0 to y = 1.
  void entry(int index, float x0, int n) {
    if (!face->curveData) face->curveData = newFaceCurve();
    CurveEntry& e = face->curveData->entries[index];
    e.ribCount = n;
    e.ribs = newArray<Rib>(n);
    for (int k = 0; k < n; ++k) e.ribs[k].segment = engine::straightSegment({x0 + k, 0}, {x0 + k, 1});
    face->curveData->entryCount = std::max(face->curveData->entryCount, index + 1);
  }
  std::vector<const engine::LineItem*> listed() const {
    std::vector<const engine::LineItem*> out;
    for (const Item* i = lines; i; i = i->next) out.push_back(engine::asLine(i));
    return out;
  }
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  Item* lines = nullptr;
  Item* outline = nullptr;
};

TEST_F(BendLines, OneLinePerRibWithTheBordersMarkedAndSharedEndsOnce) {
  entry(0, 0, 3);
  entry(1, 2, 3);  // its first rib is the first entry's last
  EXPECT_EQ(faceBendLines(design, face, &lines), 5);
  const auto l = listed();
  ASSERT_EQ(l.size(), 5u);
  std::vector<int> markers;
  for (const engine::LineItem* line : l) markers.push_back(line->marker);
  EXPECT_EQ(markers, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(l[3]->geometry.start.x, 3.0f);
}

TEST_F(BendLines, ACopyKeepsSixRibsOfAnEntry) {
  entry(0, 0, 8);
  design->state[kStateCopyIndex] = 1;
  EXPECT_EQ(faceBendLines(design, face, &lines), 6);
  EXPECT_EQ(face->curveData->entries[0].ribCount, 6);
}

TEST_F(BendLines, AnEdgeFoldFaceIsCrossedBetweenTheJointsOfItsMainFolds) {
  // The face: the square (0, 0)..(10, 10). Its two main folds run along y = 0
  // and y = 10 in three pieces each (joints at x = 3 and 7 and, beyond the
  // face, at 20).
  face->kind = 4;
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  Item** slot = &outline;
  for (int i = 0; i < 4; ++i) {
    *slot = engine::makeLine(corners[i], corners[(i + 1) % 4]);
    slot = &(*slot)->next;
  }
  face->outline = outline;
  const auto mainFold = [&](float y, bool reversed) {
    Fold* f = newFold();
    f->groupRole = 1;
    std::vector<float> xs{0, 3, 7, 20, 25};
    if (reversed) std::reverse(xs.begin(), xs.end());
    Item** s = &f->joinedLine;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      *s = engine::makeLine({xs[i], y}, {xs[i + 1], y});
      s = &(*s)->next;
    }
    f->start = {xs.front(), y};
    f->end = {xs.back(), y};
    return f;
  };
  Fold* bottom = mainFold(0, false);
  Fold* top = mainFold(10, true);  // running the other way
  const auto edgeFold = [&](float y) {
    Fold* f = newFold();
    f->groupRole = 4;
    f->face1 = face;
    f->middle = {5, y};
    return f;
  };
  Fold* e1 = edgeFold(0.1f);
  Fold* e2 = edgeFold(9.9f);
  design->folds = bottom;
  bottom->nextFold = top;
  top->nextFold = e1;
  e1->nextFold = e2;
  design->foldOrder = bottom;
  bottom->nextInOrder = top;
  top->nextInOrder = e1;
  e1->nextInOrder = e2;
  // The joints (3, 7, 20) pair with (3, 7, 20) of the reversed top fold;
  // the line at x = 20 lies outside the face.
  EXPECT_EQ(edgeFoldCrossLines(design, face, &lines), 2);
  const auto l = listed();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_FLOAT_EQ(l[0]->geometry.start.x, 3.0f);
  EXPECT_FLOAT_EQ(l[0]->geometry.end.x, 3.0f);
  EXPECT_FLOAT_EQ(l[1]->geometry.end.x, 7.0f);
  face->outline = nullptr;
}

}  // namespace bend_lines_test
}  // namespace
}  // namespace fold
