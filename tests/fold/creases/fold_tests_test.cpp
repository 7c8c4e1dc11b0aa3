// Collinear folds, self-touching outlines, lines met at their ends and the
// sides of a fold's faces.
#include "fold/creases/fold_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/outlines/face_outlines.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_tests_test {

using engine::Item;
using engine::Point2D;

Item* path(const std::vector<Point2D>& points) { return testkit::path(points, testkit::kMadeLineType); }

TEST(FoldTests, CollinearFoldsByTheShorterFoldsPoints) {
  struct Case {
    Point2D s1, e1, s2, e2;
    int16_t role1, role2;
    bool collinear;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {2, 0.005f}, {5, 0.005f}, 0, 0, true},
      {{0, 0}, {10, 0}, {2, 0.02f}, {5, 0.02f}, 0, 0, false},
      {{0, 0}, {10, 0}, {2, 0}, {5, 3}, 0, 0, false},  // crossing, not along
      {{0, 0}, {10, 0}, {0, 5}, {3, 9}, 1, 3, true},   // two main folds: always
      {{0, 0}, {10, 0}, {0, 5}, {3, 9}, 1, 0, false},
  };
  for (const Case& c : cases) {
    Fold a;
    Fold b;
    a.start = c.s1;
    a.end = c.e1;
    b.start = c.s2;
    b.end = c.e2;
    a.lineItems = engine::makeLine(c.s1, c.e1);
    a.groupRole = c.role1;
    b.groupRole = c.role2;
    EXPECT_EQ(foldsCollinear(&a, &b, 0.01f), c.collinear) << c.s2.x << "," << c.s2.y;
    EXPECT_EQ(foldsCollinear(&b, &a, 0.01f), c.collinear);  // the longer fold's line either way
    engine::freeItemList(&a.lineItems);
  }
}

TEST(FoldTests, SelfTouchingListsAreFreed) {
  // A figure of eight through (2, 0): the first and the fourth element end
  // there and the path crosses itself.
  auto eight = [] { return path({{0, 1}, {2, 0}, {4, -1}, {4, 1}, {2, 0}, {0, -1}, {0, 1}}); };
  Item* list = eight();
  EXPECT_TRUE(freeIfSelfCrossing(false, &list));
  EXPECT_EQ(list, nullptr);
  list = eight();
  EXPECT_TRUE(freeIfSelfCrossing(true, &list));
  // Two loops that touch at (2, 0) without crossing (a V on an upturned V):
  // only without the angle flag.
  auto touching = [] { return path({{0, 1}, {2, 0}, {4, 1}, {4, -1}, {2, 0}, {0, -1}, {0, 1}}); };
  list = touching();
  EXPECT_FALSE(freeIfSelfCrossing(true, &list));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(freeIfSelfCrossing(false, &list));
  // A square never touches itself; the last item is not counted as B.
  list = path({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  EXPECT_FALSE(freeIfSelfCrossing(false, &list));
  engine::freeItemList(&list);
}

TEST(FoldTests, LineMetAtItsEndByAnotherLine) {
  Item* outline = path({{0, 0}, {5, 0}, {5, 5}});
  Item* a = outline;
  Item* b = outline->next;
  Item* spur = engine::makeLine({5, -3}, {5, 0});
  engine::appendItem(&outline, spur);
  EXPECT_TRUE(crossedByOtherLine(outline, 0.01f, a, b, nullptr, nullptr));
  EXPECT_FALSE(crossedByOtherLine(outline, 0.01f, a, b, spur, nullptr));  // one of the four
  EXPECT_FALSE(crossedByOtherLine(outline, 0.01f, a, b, a, b));           // a is c and b is d
  Item* text = engine::newItemOf<engine::TextItem>();
  EXPECT_FALSE(crossedByOtherLine(outline, 0.01f, text, b, nullptr, nullptr));
  engine::freeItem(&text);
  // A copy lying on a follows its path.
  engine::appendItem(&outline, engine::makeLine({0, 0}, {5, 0}));
  spur->typeCode = 1;
  engine::asLine(spur)->geometry.end = {5, -1};
  EXPECT_FALSE(crossedByOtherLine(outline, 0.01f, a, b, nullptr, nullptr));
  engine::freeItemList(&outline);
}

TEST(FoldTests, FoldsOnFewLines) {
  Face square;
  square.outline = path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  Face sliver;
  sliver.outline = path({{0, 0}, {10, 0}, {10, 0.2f}, {0, 0.2f}, {0, 0}});  // 2 x 2 / 20.4 below 1.005
  auto fold = [](Point2D a, Point2D b, int16_t kind = 0, int16_t type = 2) {
    auto* f = new Fold;
    f->start = a;
    f->end = b;
    f->kind = kind;
    f->lineItems = engine::makeLine(a, b);
    f->lineItems->typeCode = type;
    return f;
  };
  struct Case {
    const char* what;
    const Face* face;
    std::vector<Fold*> folds;
    bool answer;
    int lines;
  };
  std::vector<Case> cases = {
      {"one fold", &square, {fold({0, 5}, {4, 5})}, true, 1},
      {"one fold on a sliver", &sliver, {fold({0, 5}, {4, 5})}, false, 0},
      {"two lines", &square, {fold({0, 2}, {4, 2}), fold({0, 8}, {4, 8})}, true, 2},
      {"two on one line", &square, {fold({0, 5}, {3, 5}), fold({6, 5}, {10, 5})}, true, 1},
      {"ends too near", &square, {fold({0, 5}, {3, 5}), fold({4, 5}, {10, 5})}, false, 0},
      {"three on one line",
       &square,
       {fold({0, 5}, {2, 5}), fold({4, 5}, {6, 5}), fold({8, 5}, {10, 5})},
       false,
       0},
      {"three lines", &square, {fold({0, 1}, {3, 1}), fold({0, 5}, {3, 5}), fold({0, 9}, {3, 9})}, false, 0},
      {"edge fold across", &square, {fold({0, 1}, {3, 1}, 5, 101), fold({6, 4}, {6, 9})}, false, 0},
      {"five",
       &square,
       {fold({0, 1}, {1, 1}), fold({0, 3}, {1, 3}), fold({0, 5}, {1, 5}), fold({0, 7}, {1, 7}),
        fold({0, 9}, {1, 9})},
       false,
       0},
  };
  for (Case& c : cases) {
    std::vector<const Fold*> list(c.folds.begin(), c.folds.end());
    FoldLines lines;
    EXPECT_EQ(foldsOnFewLines(nullptr, c.face, list.data(), int32_t(list.size()), &lines), c.answer)
        << c.what;
    if (c.answer) EXPECT_EQ(lines.count, c.lines) << c.what;
    if (c.answer) EXPECT_EQ(lines.first[0], list[0]) << c.what;
    for (Fold* f : c.folds) {
      engine::freeItemList(&f->lineItems);
      delete f;
    }
  }
  // The gap limit grows with the caliper.
  SceneDesign design;
  design.caliper = 3;
  Fold* a = fold({0, 2}, {4, 2});
  Fold* b = fold({0, 5}, {4, 5});
  const Fold* pair[] = {a, b};
  FoldLines lines;
  EXPECT_TRUE(foldsOnFewLines(nullptr, &square, pair, 2, &lines));
  EXPECT_FALSE(foldsOnFewLines(&design, &square, pair, 2, &lines));  // 3 apart, limit 4.5
  for (Fold* f : {a, b}) {
    engine::freeItemList(&f->lineItems);
    delete f;
  }
  engine::freeItemList(&square.outline);
  engine::freeItemList(&sliver.outline);
}

class FoldSideSplits : public testing::SceneFixture {};

TEST_F(FoldSideSplits, FacesTheOtherWayRound) {
  SceneDesign* design = addDesign(2);  // faces [0, 1] and [1, 2] x [0, 1]
  Fold* fold = design->foldOrder;
  fold->lineItems = engine::makeLine({1, 0}, {1, 1});
  fold->middle = {1, 0.5f};
  // Upwards, left is -x: the step lands in the first face (the near one).
  fold->start = {1, 0};
  fold->end = {1, 1};
  EXPECT_FALSE(foldSidesSplit(fold));
  EXPECT_FLOAT_EQ(fold->direction.y, 1.0f);
  // Downwards, left is +x: in the far face.
  fold->start = {1, 1};
  fold->end = {1, 0};
  EXPECT_TRUE(foldSidesSplit(fold));
  // Relinked, the line runs upwards again with its F value negated; a second
  // relink finds nothing to do.
  fold->valueF = 0.25f;
  EXPECT_TRUE(relinkIfSidesSplit(fold));
  EXPECT_FLOAT_EQ(fold->start.y, 0.0f);
  EXPECT_FLOAT_EQ(fold->end.y, 1.0f);
  EXPECT_FLOAT_EQ(fold->valueF, -0.25f);
  EXPECT_FALSE(relinkIfSidesSplit(fold));
  EXPECT_FLOAT_EQ(fold->valueF, -0.25f);
  engine::freeItemList(&fold->lineItems);
}

// The four sides of the rectangle (0, 0) to (10, 4), counter-clockwise,
// each with a fold along it.
struct RectangleCorner {
  RectangleCorner() {
    const engine::Point2D p[4] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    for (int k = 0; k < 4; ++k) {
      entries[k].fold = &folds[k];
      entries[k].start = p[k];
      entries[k].end = p[(k + 1) % 4];
      folds[k].middle = {(p[k].x + p[(k + 1) % 4].x) / 2, (p[k].y + p[(k + 1) % 4].y) / 2};
    }
  }
  std::array<Fold, 4> folds;
  std::array<FoldCornerEntry, 4> entries{};
};

TEST(FoldTests, FourFoldCorners) {
  const struct {
    int level, count, bends;  // bends: folds 0 and 1 made bends
    float gap, limit;
    bool corner;
  } cases[] = {
      {3, 4, 0, 0, 0.5f, true},  {1, 4, 0, 0, 0.5f, false}, {3, 3, 0, 0, 0.5f, false},
      {2, 4, 0, 0, 0.5f, false}, {2, 4, 2, 0, 0.5f, true},  {3, 4, 0, 1, 0.5f, false},
      {3, 4, 0, 1, 1.5f, true},
  };
  for (const auto& c : cases) {
    RectangleCorner r;
    for (int k = 0; k < c.bends; ++k) r.folds[size_t(k)].kind = 2;
    r.entries[0].end.x -= c.gap;  // a gap after the first side
    EXPECT_EQ(fourFoldCorner(r.entries.data(), c.level, c.count, c.limit), c.corner)
        << c.level << " " << c.count << " " << c.gap;
  }
  // Found at level 3 or below, a plain fold lying off its side becomes a
  // bend; at level 4 it stays.
  for (int level : {3, 4}) {
    RectangleCorner r;
    r.folds[2].middle.y += 0.3f;
    r.folds[3].middle.x += 0.1f;
    ASSERT_TRUE(fourFoldCorner(r.entries.data(), level, 4, 0.5f));
    EXPECT_EQ(r.folds[2].kind, level == 3 ? 2 : 0);
    EXPECT_EQ(r.folds[3].kind, 0);
  }
  FoldCornerEntry strip[4]{};
  for (int k = 0; k < 4; ++k) {
    strip[k].start = {float(3 * k), 0};
    strip[k].end = {float(3 * k + 2), 0};
  }
  EXPECT_TRUE(piecesAllParallel(strip));
  strip[2].start.y = 0.5f;
  EXPECT_FALSE(piecesAllParallel(strip));
}

TEST(FoldTests, BestFoldCrossing) {
  std::array<Fold, 3> folds;
  auto line = [](Fold* f, engine::Point2D a, engine::Point2D b) {
    f->start = a;
    f->end = b;
  };
  line(&folds[0], {0, 0}, {10, 0});
  line(&folds[1], {5, -5}, {5, 5});
  line(&folds[2], {0, 1}, {10, 2});  // crosses the first at a shallow angle, off to the side
  FoldCornerEntry entries[3]{};
  for (int k = 0; k < 3; ++k) entries[k].fold = &folds[size_t(k)];
  engine::Point2D p;
  ASSERT_TRUE(bestFoldCrossing(nullptr, entries, 2, &p));
  EXPECT_NEAR(p.x, 5, testkit::kRoundingTolerance);
  EXPECT_NEAR(p.y, 0, testkit::kRoundingTolerance);
  // The second line moved 2 along x by its placement: the crossing follows.
  entries[1].transform.ox = 2;
  ASSERT_TRUE(bestFoldCrossing(nullptr, entries, 2, &p));
  EXPECT_NEAR(p.x, 7, testkit::kRoundingTolerance);
  entries[1].transform.ox = 0;
  // The steepest pair decides, and every line must pass near the point:
  // the third line passes 1.5 away.
  EXPECT_FALSE(bestFoldCrossing(nullptr, entries, 3, &p));
  SceneDesign design;
  design.caliper = 1.0f;  // within 1.2 + 0.75 then
  EXPECT_TRUE(bestFoldCrossing(&design, entries, 3, &p));
  // Parallel lines do not cross.
  line(&folds[1], {0, 3}, {10, 3});
  EXPECT_FALSE(bestFoldCrossing(nullptr, entries, 2, &p));
}

// A tube of four folds at x = 10, 20, 30 and 40 running up from y = 0; the
// panels between them are 10 wide and 50 high, the last one closing the
// ring onto fold 0. The first panel's bottom edge has its own line type.
struct Ring {
  Ring(float foldLength, int16_t bottomType, float tiltCosine = 1.0f) {
    for (int k = 0; k < 4; ++k) {
      const float x = 10.0f * float(k + 1);
      folds[k].start = {x, 0};
      folds[k].end = {x, foldLength};
      folds[k].direction = {0, 1};
      folds[k].lineItems = engine::makeLine(folds[k].start, folds[k].end);
    }
    const float s = std::sqrt(1.0f - tiltCosine * tiltCosine);
    folds[2].direction = {s, tiltCosine};
    for (int k = 0; k < 4; ++k) {
      const float x0 = 10.0f * float(k + 1), x1 = x0 + 10.0f;
      faces[k].outline =
          path({{x0, 0}, {x1, 0}, {x1, foldLength}, {x1, 50}, {x0, 50}, {x0, foldLength}, {x0, 0}});
      Item* item = faces[k].outline;
      item->typeCode = k == 0 ? bottomType : 1;
      item->next->typeCode = 2;
      item->next->next->typeCode = 1;
      item->next->next->next->typeCode = 1;
      item->next->next->next->next->typeCode = 1;
      item->next->next->next->next->next->typeCode = 2;
      folds[k].face2 = &faces[k];
      folds[(k + 1) % 4].face1 = &faces[k];
    }
  }
  ~Ring() {
    for (Fold& f : folds) engine::freeItemList(&f.lineItems);
    for (Face& f : faces) engine::freeItemList(&f.outline);
  }
  std::array<Fold*, 4> quad() { return {&folds[0], &folds[1], &folds[2], &folds[3]}; }
  std::array<Fold, 4> folds;
  std::array<Face, 4> faces;
};

TEST(FoldTests, FoldsParallelAroundARing) {
  const struct {
    float foldLength;
    int16_t bottomType;
    float tiltCosine;
    bool sharedFaces;
    bool ring;
  } cases[] = {
      {5, 1, 1.0f, true, true},      // short folds, plain cut bottom
      {5, 2, 1.0f, true, false},     // a crease leaves fold 0 along the bottom
      {50, 2, 1.0f, true, true},     // folds long enough: the panel is not looked at
      {5, 2, 1.0f, false, true},     // no face shared by neighbouring folds
      {5, 1, 0.9992f, true, true},   // parallel within 0.999
      {5, 1, 0.9985f, true, false},  // not parallel
  };
  for (const auto& c : cases) {
    Ring ring(c.foldLength, c.bottomType, c.tiltCosine);
    if (!c.sharedFaces)
      for (Fold& f : ring.folds) f.face1 = nullptr;
    EXPECT_EQ(foldsParallelAround(ring.quad().data()), c.ring)
        << c.foldLength << " type " << c.bottomType << " cos " << c.tiltCosine;
  }
}

// A strip [0, 10] x [0, 20] between two bends up its left and right sides,
// with folds to match against it.
struct EdgeStrip {
  explicit EdgeStrip(int16_t rightType = 2, bool closed = true) {
    std::vector<Point2D> p{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    if (closed)
      p.push_back({0, 0});
    else
      p.push_back({0, 5});
    entry.outline.reset(engine::ItemListPtr(path(p)));
    Item* item = entry.outline.list();
    item->typeCode = 1;
    item->next->typeCode = rightType;
    item->next->next->typeCode = 1;
    item->next->next->next->typeCode = 2;
    setFold(&left, {0, 20}, {0, 0});
    setFold(&right, {10, 0}, {10, 20});
    setFold(&shortLeft, {0, 10}, {0, 0});
    setFold(&far, {50, 0}, {50, 20});
  }
  ~EdgeStrip() {
    for (Fold* f : {&left, &right, &shortLeft, &far}) {
      engine::freeItemList(&f->lineItems);
      freeBendData(&f->bendData);
    }
  }
  static void setFold(Fold* f, Point2D a, Point2D b) {
    f->start = a;
    f->end = b;
    f->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float length = engine::pointDistance(a, b);
    f->direction = {(b.x - a.x) / length, (b.y - a.y) / length};
    f->lineItems = engine::makeLine(a, b);
    const int32_t points[2] = {2, 2};
    f->bendData = newBendData(2, points);
    // End 1 lies on the line; end 0 a little off it.
    f->bendData->ends[0].chordStart = {a.x + 3, a.y};
    f->bendData->ends[0].chordEnd = {b.x + 3, b.y};
    f->bendData->ends[1].chordStart = a;
    f->bendData->ends[1].chordEnd = b;
  }
  CurveEntry entry;
  Fold left, right, shortLeft, far;
};

TEST(FoldTests, MatchEdgeFoldsBindsTheFoldsAlongTheStrip) {
  {
    EdgeStrip strip;
    Fold* folds[] = {&strip.left, &strip.shortLeft, &strip.right};
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 3, false, false, &strip.entry), 2);
    EXPECT_EQ(strip.entry.foldA, &strip.left);
    // The shorter fold on the same line lies 0 across the first: passed over.
    EXPECT_EQ(strip.entry.foldB, &strip.right);
    EXPECT_EQ(strip.entry.endA, &strip.left.bendData->ends[1]);
    EXPECT_EQ(strip.entry.endB, &strip.right.bendData->ends[1]);
    EXPECT_NE(strip.entry.outline.tree(), nullptr);  // the closed outline's tree
    EXPECT_EQ(engine::itemListLength(strip.entry.outline.list()), 60.0f);
  }
  {
    // Folds without bend data and folds beyond the outline are not taken.
    EdgeStrip strip;
    freeBendData(&strip.left.bendData);
    Fold* folds[] = {&strip.far, &strip.left, &strip.right};
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 3, false, false, &strip.entry), 1);
    EXPECT_EQ(strip.entry.foldA, &strip.right);
    EXPECT_EQ(strip.entry.foldB, nullptr);
  }
  {
    // An open outline keeps its list and gets no tree.
    EdgeStrip strip(2, false);
    Fold* folds[] = {&strip.right};
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 1, false, false, &strip.entry), 1);
    EXPECT_EQ(strip.entry.outline.tree(), nullptr);
  }
}

TEST(FoldTests, MatchEdgeFoldsLineTypesBendsAndRecheck) {
  for (const bool acceptAll : {false, true}) {
    // A cut right side matches only with acceptAll; type 103 always.
    for (const int16_t type : {int16_t(1), int16_t(103)}) {
      EdgeStrip strip(type);
      Fold* folds[] = {&strip.right};
      const bool taken = acceptAll || type == 103;
      EXPECT_EQ(matchEdgeFolds(nullptr, folds, 1, acceptAll, false, &strip.entry), taken ? 1 : 0)
          << acceptAll << " " << type;
    }
  }
  {
    // A bend already bound as fold A ends the matching.
    EdgeStrip strip;
    strip.far.kind = 2;
    strip.entry.foldA = &strip.far;
    Fold* folds[] = {&strip.left, &strip.right};
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 2, false, true, &strip.entry), 1);
    EXPECT_EQ(strip.entry.foldA, &strip.far);
    EXPECT_EQ(strip.entry.foldB, nullptr);
  }
  {
    // Recheck lets go of a fold off the outline; fold B moves up to A and
    // the left fold, 10 across, comes in as B.
    EdgeStrip strip;
    BendEnd* rightEnd = &strip.right.bendData->ends[0];
    strip.entry.foldA = &strip.far;
    strip.entry.foldB = &strip.right;
    strip.entry.endB = rightEnd;
    Fold* folds[] = {&strip.left};
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 1, false, false, &strip.entry), 2);
    EXPECT_EQ(strip.entry.foldA, &strip.far);  // kept without recheck
    strip.entry.foldA = &strip.far;
    strip.entry.foldB = &strip.right;
    EXPECT_EQ(matchEdgeFolds(nullptr, folds, 1, false, true, &strip.entry), 2);
    EXPECT_EQ(strip.entry.foldA, &strip.right);
    EXPECT_EQ(strip.entry.endA, rightEnd);
    EXPECT_EQ(strip.entry.foldB, &strip.left);
  }
}

}  // namespace fold_tests_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_tests_test {

using engine::Item;
using engine::Point2D;

std::vector<Point2D> row(float x0, float x1, float y) {
  std::vector<Point2D> points;
  for (int k = 0; k <= 4; ++k) points.push_back({x0 + (x1 - x0) * float(k) / 4.0f, y});
  return points;
}

Item* polyline(const std::vector<Point2D>& points) { return testkit::path(points, testkit::kMadeLineType); }

TEST(FoldTests, EdgePiecesCloserThanTheirOutlinesAreBalanced) {
  // Edge 0 lies 1 above outline A (y = 0), edge 1 1 below outline B; B's
  // distance from A's middle is t. By hand: each edge moves towards its
  // outline by 1 x t / 2, by 0.75 of that when B bends.
  struct Case {
    const char* what;
    std::vector<Point2D> b;
    float edge1From, edge1To, edge1Y;
    bool answer;
    float y0, y1;  // the edges afterwards
  };
  const Case cases[] = {
      {"straight, t 1.5", {{0, 1.5f}, {10, 1.5f}}, 0, 10, 0.5f, true, 0.25f, 1.25f},
      {"apart, t 5", {{0, 5}, {10, 5}}, 0, 10, 4, false, 1, 4},
      {"B bent, t 1.5", {{0, 1.5f}, {5, 1.5f}, {10, 3}}, 0, 5, 0.5f, true, 1 - 0.5625f, 0.5f + 0.5625f},
  };
  for (const Case& c : cases) {
    Item* a = polyline({{0, 0}, {10, 0}});
    Item* b = polyline(c.b);
    EdgeFold pair[2];
    pair[0].points = row(0, 10, 1);
    pair[0].outline = a;
    pair[1].points = row(c.edge1From, c.edge1To, c.edge1Y);
    pair[1].outline = b;
    EXPECT_EQ(balanceEdgePieces(pair), c.answer) << c.what;
    for (const Point2D& p : pair[0].points) EXPECT_NEAR(p.y, c.y0, testkit::kComputedTolerance) << c.what;
    for (const Point2D& p : pair[1].points) EXPECT_NEAR(p.y, c.y1, testkit::kComputedTolerance) << c.what;
    EXPECT_NEAR(pair[0].points.front().x, 0.0f, testkit::kRoundingTolerance) << c.what;  // moved across only
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
}

TEST(FoldTests, EdgeFoldsNearTheirOutlineGetSidesFromIt) {
  // A short jog first (0.01, not continuing), then the outline along y = 0;
  // the points lie 0.5 above it.
  Item* outline = polyline({{0, -0.01f}, {0, 0}, {10, 0}});
  EdgeFold edge;
  edge.points = row(1, 9, 0.5f);
  edge.outline = outline;
  edge.sideA = engine::makeLine({0, 7}, {1, 7});
  EXPECT_FALSE(trimEdgeFold(&edge, 0.5f));  // a not below the limit: kept
  ASSERT_NE(edge.sideA, nullptr);
  EXPECT_NEAR(engine::pathStart(*edge.sideA).y, 7.0f, 1e-6f);
  ASSERT_TRUE(trimEdgeFold(&edge, 1.0f));
  // Side A: the outline without its jog, 0.7 x 0.5 towards the points.
  ASSERT_NE(edge.sideA, nullptr);
  Point2D s, e;
  engine::itemListEndPoints(edge.sideA, &s, &e);
  EXPECT_NEAR(s.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(s.y, 0.35f, engine::kPointTolerance);
  EXPECT_NEAR(e.x, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.y, 0.35f, engine::kPointTolerance);
  // Side B reaches 1.26 x 0.5 further out at both ends.
  ASSERT_NE(edge.sideB, nullptr);
  engine::itemListEndPoints(edge.sideB, &s, &e);
  EXPECT_NEAR(s.x, -0.63f, engine::kPointTolerance);
  EXPECT_NEAR(e.x, 10.63f, engine::kPointTolerance);
  EXPECT_NEAR(s.y, 0.35f, engine::kPointTolerance);
  freeEdgeSides(&edge);
  engine::freeItemList(&outline);
}

}  // namespace fold_tests_test
}  // namespace
}  // namespace fold
