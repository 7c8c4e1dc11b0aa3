// Folds ordered along a face's outline, curved folds fitted into it, the
// nearest bend end, crooked bend ends trimmed and degenerate pieces dropped.
#include "fold/placement/outline_fold_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace outline_fold_order_test {

using engine::Item;
using engine::Point2D;
using engine::Point3D;

// Sums the cross products of the item chords, so the result is an area only when the list closes
// on itself. An arc would count as its straight chord, and the absolute value hides which way the
// loop runs. An empty list gives 0.
double shoelace(const Item* list) {
  double sum = 0.0;
  for (const Item* e = list; e; e = e->next) {
    const Point2D a = engine::curveItemStart(*e), b = engine::curveItemEnd(*e);
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::fabs(sum) / 2.0;
}

// Owns the folds it makes and frees them when the test scope ends, also when an ASSERT leaves the
// test early. Copying is deleted because two copies would free the same folds twice.
struct Folds {
  std::vector<Fold*> folds;
  // Folds are kept in the order of the calls, which the sorting test relies on when it fills its
  // entries by index.
  Fold* add(const std::vector<Point2D>& points, int16_t kind = 0) {
    Fold* f = newFold();
    f->lineItems = testkit::path(points);
    f->kind = kind;
    folds.push_back(f);
    return f;
  }
  Folds() = default;
  Folds(const Folds&) = delete;
  Folds& operator=(const Folds&) = delete;
  ~Folds() {
    for (Fold* f : folds) freeFold(&f);
  }
};

// A 20 x 10 face whose bottom edge is a crease: its copy starts at the top
// edge (20,10)-(0,10), then runs down the left side, along the bottom and
// up the right side. Places by hand: a fold at the top's (13.5,10) at 6.5,
// the left side's (0,5) at 25, the bottom's (5,0) at 35, the right's
// (20,5) at 55.
TEST(SortFoldsAlongOutline, FoldsSortByPlaceWithTheirDirectionAndAMateFoldFirst) {
  // The places are running lengths along the copy up to each fold's middle: the top covers 0 to
  // 20, the left side 20 to 30, the bottom 30 to 50 and the right side 50 to 60. The left fold's
  // middle at y = 5 is thus 20 + 5 = 25, and the bottom one's at x = 5 is 30 + 5 = 35.
  Face* face = newFace();
  face->outline = testkit::pathOfTypes({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, {2, 1, 1, 1});
  Folds f;
  Fold* bottom = f.add({{2, 0}, {8, 0}});
  Fold* left = f.add({{0, 2}, {0, 8}});  // against the outline, which runs down there
  Fold* right = f.add({{20, 3}, {20, 7}});
  Fold* top = f.add({{15, 10}, {12, 10}});
  struct Case {
    const char* name;
    int16_t rightKind, topKind;
    std::vector<Fold*> order;
  } cases[] = {
      {"by place", 0, 0, {top, left, bottom, right}},
      {"one mate fold first", 9, 0, {right, top, left, bottom}},
      {"two mate folds without gusset data stay", 9, 9, {top, left, bottom, right}},
  };
  for (const Case& c : cases) {
    // The folds are shared by all cases, so both kinds are written each time, also back to 0.
    // Otherwise a mate kind would leak into the next case.
    right->kind = c.rightKind;
    top->kind = c.topKind;
    OutlineFoldEntry entries[4];
    // The entries start as bottom, left, right, top, which matches none of the expected orders, so
    // a sort that did nothing would fail every case.
    for (int k = 0; k < 4; ++k) entries[k].fold = f.folds[size_t(k)];
    sortFoldsAlongOutline(nullptr, face, entries, 4);
    std::vector<Fold*> order;
    for (const OutlineFoldEntry& e : entries) order.push_back(e.fold);
    EXPECT_EQ(order, c.order) << c.name;
    for (const OutlineFoldEntry& e : entries) {
      if (e.fold == left) {
        EXPECT_NEAR(e.position, 25.0f, testkit::kChainedTolerance);
        // The fold is drawn upwards from y = 2 to y = 8 while the outline runs down, so its
        // ordered ends are swapped: start at 8, end at 2. The span stays 6.
        EXPECT_EQ(e.reversed, 1);
        EXPECT_EQ(e.orderedStart.y, 8.0f);
        EXPECT_EQ(e.orderedEnd.y, 2.0f);
        EXPECT_NEAR(e.span, 6.0f, testkit::kComputedTolerance);
      }
      if (e.fold == bottom) {
        EXPECT_NEAR(e.position, 35.0f, testkit::kChainedTolerance);
        EXPECT_EQ(e.reversed, 0);
      }
      if (e.fold == top) {
        EXPECT_NEAR(e.position, 6.5f, testkit::kChainedTolerance);
        EXPECT_EQ(e.reversed, 0);
      }
      // Holds in the mate case too: the fold moves to the front of the order but keeps its place
      // of 55.
      if (e.fold == right) EXPECT_NEAR(e.position, 55.0f, testkit::kChainedTolerance);
    }
  }
  engine::freeItemList(&face->outline);
  freeFace(&face);
}

TEST(FitCurvedFoldsToOutline, TheStretchACurvedFoldRunsAlongIsReplacedWhenLonger) {
  // The notch adds a triangle of base 10 and height 1 below the square, so the area is 105 and the
  // outline 30 + 2 x 5.099 = 40.198 long. Replacing the notch by the straight fold brings these to
  // 100 and 40.
  const std::vector<Point2D> notched{{0, 0}, {5, -1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<Point2D> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const float notch = 2.0f * std::sqrt(26.0f);  // the two sides of the notch
  // In the case where the outline is kept, the fold is 10.198 long against a stretch of 10, so
  // taking it over would lengthen the outline. The last case has the same shapes as the first and
  // differs only in its kind, 0 instead of 2.
  struct Case {
    const char* name;
    std::vector<Point2D> outline, fold;
    int16_t kind;
    float length;
    double area;
  } cases[] = {
      {"notch replaced", notched, {{0, 0}, {10, 0}}, 2, 40.0f, 100.0},
      {"fold against the outline", notched, {{10, 0}, {0, 0}}, 2, 40.0f, 100.0},
      {"fold longer: outline kept", square, {{0, 0}, {5, -1}, {10, 0}}, 2, 40.0f, 100.0},
      {"straight fold: untouched", notched, {{0, 0}, {10, 0}}, 0, 30.0f + notch, 105.0},
  };
  for (const Case& c : cases) {
    Folds f;
    OutlineFoldEntry entry;
    entry.fold = f.add(c.fold, c.kind);
    // The entry borrows the fold's own chain. The fold still belongs to f, so only the outline is
    // freed by hand below.
    entry.items = entry.fold->lineItems;
    Item* outline = testkit::path(c.outline);
    // The outline goes in by address because its items may be exchanged, the first one included.
    // The end points are compared afterwards to show that the new stretch left no gap.
    fitCurvedFoldsToOutline(&entry, 1, &outline);
    EXPECT_NEAR(engine::itemListLength(outline), c.length, testkit::kChainedTolerance) << c.name;
    EXPECT_NEAR(shoelace(outline), c.area, testkit::kChainedTolerance) << c.name;
    Point2D start, end;
    engine::itemListEndPoints(outline, &start, &end);
    EXPECT_NEAR(start.x, end.x, engine::kPointTolerance) << c.name;
    EXPECT_NEAR(start.y, end.y, engine::kPointTolerance) << c.name;
    engine::freeItemList(&outline);
  }
}

TEST(NearestBendEnd, TheNearestEndWithItsNeighbourAvoidingAPoint) {
  // From (1.5, 3) the end (2, 0) is 3.04 away, (0, 0) is 3.35 and the second bend's nearer end is
  // 9.01. The middle point (1, 0) is as near as (2, 0) but must not be chosen, since it is no end
  // of its bend. With (2, 0) avoided, the other end of the same bend wins.
  std::vector<BendPoint> first(3), second(2);
  const float xs[] = {0, 1, 2};
  for (int k = 0; k < 3; ++k) first[size_t(k)].position = {xs[k], 0}, first[size_t(k)].position3D = {xs[k], 0, 5};
  second[0].position = {10, 0}, second[1].position = {11, 0};
  // Both bend ends live on the stack and point into the vectors, so the vectors must not grow
  // while the face refers to them.
  BendEnd a, b;
  a.pointCount = 3, a.points = first.data();
  b.pointCount = 2, b.points = second.data();
  Face* face = newFace();
  face->curveData = newFaceCurve();
  face->curveData->entryCount = 2;
  face->curveData->entries[0].endA = &a;
  face->curveData->entries[1].endB = &b;
  struct Case {
    const char* name;
    int32_t entries;
    bool avoid;
    Point2D end, neighbour;
    Point3D neighbour3D;
  } cases[] = {
      {"nearest end", 2, false, {2, 0}, {1, 0}, {1, 0, 5}},
      {"avoided end", 2, true, {0, 0}, {1, 0}, {1, 0, 5}},
      {"one entry: ten along the bend", 1, false, {2, 0}, {-8, 0}, {-8, 0, 5}},
  };
  for (const Case& c : cases) {
    // With a single entry the neighbour is set ten units from the end, in the direction of the
    // next bend point: from x = 2 through x = 1 to 2 - 10 = -8. The 3D neighbour moves likewise
    // and keeps z = 5.
    face->curveData->entryCount = c.entries;
    const Point2D avoid{2, 0};
    Point2D end, neighbour;
    Point3D end3D, neighbour3D;
    ASSERT_TRUE(nearestBendEnd(face, {1.5f, 3}, c.avoid ? &avoid : nullptr, &end, &neighbour, &end3D, &neighbour3D));
    EXPECT_EQ(end.x, c.end.x) << c.name;
    EXPECT_NEAR(neighbour.x, c.neighbour.x, testkit::kComputedTolerance) << c.name;
    EXPECT_NEAR(neighbour3D.x, c.neighbour3D.x, testkit::kComputedTolerance) << c.name;
    EXPECT_NEAR(neighbour3D.z, c.neighbour3D.z, testkit::kComputedTolerance) << c.name;
    EXPECT_EQ(end3D.z, 5.0f) << c.name;
  }
  freeFace(&face);
  Face* flat = newFace();
  // The outputs start at 1 so that the reset to zero shows: without curve data the call returns
  // false but still writes them.
  Point2D end{1, 1}, neighbour{1, 1};
  Point3D end3D{1, 1, 1}, neighbour3D{1, 1, 1};
  EXPECT_FALSE(nearestBendEnd(flat, {0, 0}, nullptr, &end, &neighbour, &end3D, &neighbour3D));
  EXPECT_EQ(end.x, 0.0f);
  EXPECT_EQ(neighbour3D.z, 0.0f);
  freeFace(&flat);
}

// The length is worked out from the end points, so a case cannot state one that disagrees with its
// geometry.
engine::SegmentGeom segment(Point2D a, Point2D b) {
  engine::SegmentGeom s;
  s.start = a, s.end = b, s.radius = -1.0f, s.length = std::hypot(b.x - a.x, b.y - a.y);
  return s;
}

// An end segment goes only if it is short against its neighbour, not below 0.1 long, close enough
// in direction and part of a polyline of more than two segments. The last case repeats the crooked
// first segment, so only the count of two keeps it.
TEST(TrimCurveEnds, ShortCrookedEndSegmentsGo) {
  struct Case {
    const char* name;
    std::vector<engine::SegmentGeom> polyline;
    int32_t count;
    float firstStartX;
  } cases[] = {
      // 0.583 long (below 0.3 x 10), dot 0.857, its line meets at (0.5, 0).
      {"crooked first", {segment({0, -0.3f}, {0.5f, 0}), segment({0.5f, 0}, {10.5f, 0}), segment({10.5f, 0}, {20.5f, 0})}, 2, 0.5f},
      {"crooked last", {segment({0, 0}, {10, 0}), segment({10, 0}, {20, 0}), segment({20, 0}, {20.5f, 0.3f})}, 2, 0.0f},
      // dot 0.7: too steep.
      {"steep first", {segment({0.15f, -0.357f}, {0.5f, 0}), segment({0.5f, 0}, {10.5f, 0}), segment({10.5f, 0}, {20.5f, 0})}, 3, 0.15f},
      // 0.05 long: below 0.1.
      {"tiny first", {segment({0.46f, -0.03f}, {0.5f, 0}), segment({0.5f, 0}, {10.5f, 0}), segment({10.5f, 0}, {20.5f, 0})}, 3, 0.46f},
      {"two segments", {segment({0, -0.3f}, {0.5f, 0}), segment({0.5f, 0}, {10.5f, 0})}, 2, 0.0f},
  };
  for (Case& c : cases) {
    // The count is passed in and out, while the vector keeps its size. After a trim at the front
    // the remaining segments are read from index 0, hence the check on the first start.
    int32_t count = int32_t(c.polyline.size());
    trimCurveEnds(c.polyline.data(), &count);
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_NEAR(c.polyline[0].start.x, c.firstStartX, testkit::kRoundingTolerance) << c.name;
  }
}

TEST(FoldStripWidth, ByCaliperLineTypeAndCurveData) {
  SceneDesign* design = newDesign3D();
  struct Case {
    float caliper;
    int16_t lineType;
    bool curveData;
    float width;
  } cases[] = {
      {1.0f, 1, false, 0.54f},  {3.0f, 1, false, 0.8f},   {3.0f, 107, false, 0.5f}, {0.5f, 107, false, 0.445f},
      {1.0f, 2, false, 1.5f},   {0.3f, 8, false, 0.45f},  {0.3f, 2, true, 0.407f},  {1.0f, 2, true, 0.75f},
  };
  Face* face = newFace();
  // The width function is given only the design, so the face has to hang in it for its curve data
  // to be found.
  design->faces = face;
  for (const Case& c : cases) {
    design->caliper = c.caliper;
    face->curveData = c.curveData ? newFaceCurve() : nullptr;
    EXPECT_NEAR(getFoldStripWidth(design, c.lineType), c.width, testkit::kRoundingTolerance)
        << c.caliper << " " << c.lineType;
    freeFaceCurve(face);
  }
  // The face is unhooked first because it is freed on its own; the design must not still lead to
  // it when it is freed in turn.
  design->faces = nullptr;
  freeFace(&face);
  freeDesignList(design, kFreeDesignsOnly);
}

// Both worked values of P agree with (0.04 - gap) / 2, the gap being the distance less both
// widths. At 0.07 apart the gap is 0.05, so nothing is left to narrow. At 0.052 it is 0.032, P is
// 0.004 and the factor 0.6 turns width 0.01 into 0.006 and length 10 into 6.
TEST(SeparateCloseFolds, PiecesRunningCloseAgainstEachOtherAreNarrowed) {
  SceneDesign* design = newDesign3D();
  struct Case {
    const char* name;
    float caliper;
    float apart;
    bool opposite;
    int16_t firstType;
    float firstWidth, secondWidth, secondLength;
  } cases[] = {
      // gap 0.05 - 0.02 = 0.03: P = 0.005, the factor 1 - 0.005 / 0.01.
      {"narrowed", 1.0f, 0.05f, true, 2, engine::kPointTolerance, engine::kPointTolerance, 5.0f},
      {"far enough", 1.0f, 0.07f, true, 2, 0.01f, 0.01f, 10.0f},
      {"same direction", 1.0f, 0.05f, false, 2, 0.01f, 0.01f, 10.0f},
      // P = 0.005 is past half the caliper 0.009.
      {"thin board", 0.009f, 0.05f, true, 2, 0.01f, 0.01f, 10.0f},
      // P = 0.004: the cut line takes the strip width 0.54.
      {"cut line", 1.0f, 0.052f, true, 1, 0.54f, 0.006f, 6.0f},
  };
  for (const Case& c : cases) {
    design->caliper = c.caliper;
    Item* a = testkit::pathOfTypes({{0, 0}, {10, 0}}, {c.firstType});
    Item* b = c.opposite ? testkit::pathOfTypes({{10, c.apart}, {0, c.apart}}, {2})
                         : testkit::pathOfTypes({{0, c.apart}, {10, c.apart}}, {2});
    FoldStripPiece pieces[2];
    pieces[0].items = a, pieces[1].items = b;
    for (FoldStripPiece& p : pieces) {
      // Length 10 with scale 2 fixes their ratio at 5, so the check of scale[3] against the length
      // divided by 5 shows that both shrink by the same factor.
      p.width = 0.01f, p.length = 10.0f;
      for (float& s : p.scale) s = 2.0f;
    }
    separateCloseFolds(design, pieces, 2);
    EXPECT_NEAR(pieces[0].width, c.firstWidth, testkit::kRoundingTolerance) << c.name;
    EXPECT_NEAR(pieces[1].width, c.secondWidth, testkit::kRoundingTolerance) << c.name;
    EXPECT_NEAR(pieces[1].length, c.secondLength, testkit::kChainedTolerance) << c.name;
    EXPECT_NEAR(pieces[1].scale[3], c.secondLength / 5.0f, testkit::kComputedTolerance) << c.name;
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(DropDegeneratePieces, SliversAndSpecksGoUntilOneIsLeft) {
  auto box = [](float x, float y, float w, float h) {
    return testkit::path({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
  };
  // Areas and outlines: 100 of 40 and 9 of 12 stay; 1 of 20.2 (below a
  // fifth) and 0.25 (below 1) go.
  Item* pieces[4] = {box(0, 0, 10, 10), box(20, 0, 10, 0.1f), box(40, 0, 0.5f, 0.5f), box(50, 0, 3, 3)};
  // The pointers are kept because the survivors close up in the array: the medium box moves from
  // index 3 to index 1.
  Item* big = pieces[0];
  Item* medium = pieces[3];
  int32_t count = 4;
  dropDegeneratePieces(pieces, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pieces[0], big);
  EXPECT_EQ(pieces[1], medium);
  for (int k = 0; k < count; ++k) engine::freeItemList(&pieces[k]);

  // Both pieces would fail, the sliver with 1 against 20.2 / 5 = 4.04, but the last one left is
  // never dropped. The sliver that stays is both the first and the larger.
  Item* poor[2] = {box(20, 0, 10, 0.1f), box(40, 0, 0.5f, 0.5f)};
  Item* sliver = poor[0];
  count = 2;
  dropDegeneratePieces(poor, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(poor[0], sliver);
  engine::freeItemList(&poor[0]);
}

}  // namespace outline_fold_order_test
}  // namespace
}  // namespace fold
