// Collinear folds, self-touching outlines, lines met at their ends and the
// sides of a fold's faces.
#include "fold/faces/fold_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

Item* path(const std::vector<Point2D>& points) {
  Item* first = nullptr;
  for (size_t i = 1; i < points.size(); ++i) engine::appendItem(&first, engine::makeLine(points[i - 1], points[i]));
  return first;
}

TEST(FoldTests, CollinearFoldsByTheShorterFoldsPoints) {
  struct Case {
    Point2D s1, e1, s2, e2;
    int16_t role1, role2;
    bool collinear;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {2, 0.005f}, {5, 0.005f}, 0, 0, true},
      {{0, 0}, {10, 0}, {2, 0.02f}, {5, 0.02f}, 0, 0, false},
      {{0, 0}, {10, 0}, {2, 0}, {5, 3}, 0, 0, false},       // crossing, not along
      {{0, 0}, {10, 0}, {0, 5}, {3, 9}, 1, 3, true},        // two main folds: always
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
      {"three on one line", &square, {fold({0, 5}, {2, 5}), fold({4, 5}, {6, 5}), fold({8, 5}, {10, 5})}, false, 0},
      {"three lines", &square, {fold({0, 1}, {3, 1}), fold({0, 5}, {3, 5}), fold({0, 9}, {3, 9})}, false, 0},
      {"edge fold across", &square, {fold({0, 1}, {3, 1}, 5, 101), fold({6, 4}, {6, 9})}, false, 0},
      {"five", &square,
       {fold({0, 1}, {1, 1}), fold({0, 3}, {1, 3}), fold({0, 5}, {1, 5}), fold({0, 7}, {1, 7}), fold({0, 9}, {1, 9})},
       false, 0},
  };
  for (Case& c : cases) {
    std::vector<const Fold*> list(c.folds.begin(), c.folds.end());
    FoldLines lines;
    EXPECT_EQ(foldsOnFewLines(nullptr, c.face, list.data(), int32_t(list.size()), &lines), c.answer) << c.what;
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
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  // The second line moved 2 along x by its placement: the crossing follows.
  entries[1].transform.ox = 2;
  ASSERT_TRUE(bestFoldCrossing(nullptr, entries, 2, &p));
  EXPECT_NEAR(p.x, 7, 1e-5);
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

}  // namespace
}  // namespace fold
