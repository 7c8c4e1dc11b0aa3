// Holes of a face recognised as slots, measured by hand: rectangles, round
// and square holes, slots on a fold line, a flap hanging into a slot, arc
// quadrant points and the shoulders of a tab.
#include "fold/mating/slot_recognition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace slot_recognition_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kPi = 3.14159265f;

Item* polygon(const std::vector<Point2D>& points, int foldSide = -1) {
  std::vector<int16_t> types(points.size(), testkit::kMadeLineType);
  if (foldSide >= 0) types[size_t(foldSide)] = 2;
  return testkit::polygonOfTypes(points, types);
}

// An arc about c of radius r from angle a0 (degrees) sweeping by s degrees.
LineItem* arc(Point2D c, float r, float a0, float s) {
  LineItem* item = engine::makeLine({0, 0}, {1, 0});
  float b0 = a0 * kPi / 180.0f;
  float b1 = (a0 + s) * kPi / 180.0f;
  item->geometry.radius = r;
  item->geometry.centre = c;
  item->geometry.start = {c.x + r * std::cos(b0), c.y + r * std::sin(b0)};
  item->geometry.end = {c.x + r * std::cos(b1), c.y + r * std::sin(b1)};
  item->geometry.sweep = s * kPi / 180.0f;
  item->geometry.length = std::fabs(item->geometry.sweep) * r;
  return item;
}

Item* circleOfArcs(Point2D c, float r, int pieces) {
  Item* first = nullptr;
  Item** slot = &first;
  for (int i = 0; i < pieces; ++i) {
    LineItem* a = arc(c, r, 360.0f * i / pieces, 360.0f / pieces);
    *slot = a;
    slot = &a->next;
  }
  return first;
}

std::vector<Point2D> rectangle(float x0, float y0, float w, float h) {
  return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
}

// A rectangle of w x h about c turned by the angle (degrees).
std::vector<Point2D> turnedRectangle(Point2D c, float w, float h, float degrees) {
  float t = degrees * kPi / 180.0f;
  std::vector<Point2D> out;
  for (Point2D p : rectangle(-w / 2, -h / 2, w, h)) {
    out.push_back({c.x + p.x * std::cos(t) - p.y * std::sin(t), c.y + p.x * std::sin(t) + p.y * std::cos(t)});
  }
  return out;
}

std::vector<Point2D> regularPolygon(int n, float r) {
  std::vector<Point2D> out;
  for (int i = 0; i < n; ++i) out.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)});
  return out;
}

struct SlotCase {
  const char* what;
  Item* hole;
  int32_t result;
  Point2D centre;
  float width;
  float depth;
  float secondWidth;
  Point2D axis;  // the direction up to its sign
};

TEST(SlotRecognition, HolesAreMeasuredOrRefused) {
  SceneDesign* design = newDesign3D();
  design->caliper = 1.0f;
  const float c30 = std::cos(30 * kPi / 180), s30 = std::sin(30 * kPi / 180);
  SlotCase cases[] = {
      {"a 30 x 3 rectangle", polygon(rectangle(0, 0, 30, 3)), 1, {15, 1.5f}, 30, 3, 3, {1, 0}},
      {"upright 3 x 30", polygon(rectangle(5, 5, 3, 30)), 1, {6.5f, 20}, 30, 3, 3, {0, 1}},
      {"turned by 30 degrees", polygon(turnedRectangle({4, 7}, 20, 2, 30)), 1, {4, 7}, 20, 2, 2, {c30, s30}},
      {"a square hole", polygon(rectangle(0, 0, 10, 10)), 1, {5, 5}, 10, 10, 10, {1, 0}},
      // The arcs of one circle merge into one: too few elements.
      {"a round hole of four arcs", circleOfArcs({2, 3}, 5, 4), 0, {}, 0, 0, 0, {}},
      // Across the flats 2 x 5 cos 22.5, the flat's length 2 x 5 sin 22.5
      // across; the first flat's normal found (112.5 degrees) is kept.
      {"an octagon",
       polygon(regularPolygon(8, 5)),
       1,
       {0, 0},
       9.2388f,
       3.8268f,
       9.2388f,
       {-0.382683f, 0.92388f}},
      {"three elements", polygon({{0, 0}, {10, 0}, {5, 4}}), 0, {}, 0, 0, 0, {}},
      {"thirteen elements", polygon(regularPolygon(13, 10)), 0, {}, 0, 0, 0, {}},
      {"a round hole of two arcs", circleOfArcs({0, 0}, 5, 2), 0, {}, 0, 0, 0, {}},
      {"too deep for the board (4 x 1 + 10)", polygon(rectangle(0, 0, 30, 15)), 0, {}, 0, 0, 0, {}},
      {"a lopsided L-shaped hole",
       polygon({{0, 0}, {30, 0}, {30, 3}, {10, 3}, {10, 8}, {0, 8}}),
       0,
       {},
       0,
       0,
       0,
       {}},
  };
  for (SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    Point2D centre{-1, -1};
    Point2D direction{};
    float width = -1, depth = -1, second = -1;
    EXPECT_EQ(recogniseSlot(design, &c.hole, &centre, &direction, &width, &depth, &second), c.result);
    if (c.result != 0) {
      EXPECT_NEAR(centre.x, c.centre.x, engine::kPointTolerance);
      EXPECT_NEAR(centre.y, c.centre.y, engine::kPointTolerance);
      EXPECT_NEAR(width, c.width, 0.01f);
      EXPECT_NEAR(depth, c.depth, 0.01f);
      EXPECT_NEAR(second, c.secondWidth, 0.01f);
      if (c.width != c.depth) {
        EXPECT_NEAR(std::fabs(direction.x * c.axis.x + direction.y * c.axis.y), 1.0f,
                    testkit::kComputedTolerance);
      }
    }
    engine::freeItemList(&c.hole);
  }
  freeDesign3D(&design);
}

TEST(SlotRecognition, AFoldSideTakesTheBoardRange) {
  SceneDesign* design = newDesign3D();
  design->caliper = 1.0f;  // range 0.805 to 14
  struct Case {
    float depth;
    int32_t result;
  } cases[] = {{2.5f, 1}, {13.9f, 1}, {15.0f, 0}, {0.7f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Item* hole = polygon(rectangle(0, 0, 30, c.depth), 2);
    Point2D centre, direction;
    float width = 0, depth = 0, second = 0;
    EXPECT_EQ(recogniseSlot(design, &hole, &centre, &direction, &width, &depth, &second), c.result);
    engine::freeItemList(&hole);
  }
  freeDesign3D(&design);
}

TEST(SlotRecognition, AFlapFromAFlatFoldShortensTheSlot) {
  SceneDesign* design = newDesign3D();
  design->caliper = 1.0f;
  // A 20 x 4 slot whose top side is the fold; the flap hangs 1.5 into it.
  Face* flap = testing::appendNewFace(&design->faces);
  flap->outline = polygon(rectangle(0, 2.5f, 20, 1.5f));
  Fold* fold = newFold();
  fold->design = design;
  fold->face1 = flap;
  fold->middle = {10, 4};
  fold->lineItems = engine::makeLine({0, 4}, {20, 4});
  design->folds = fold;
  for (float angle : {kPi, -kPi, 2.97f}) {
    SCOPED_TRACE(angle);
    fold->angle = angle;
    Item* hole = polygon(rectangle(0, 0, 20, 4), 2);
    Point2D centre, direction;
    float width = 0, depth = 0, second = 0;
    EXPECT_EQ(recogniseSlot(design, &hole, &centre, &direction, &width, &depth, &second), 2);
    EXPECT_NEAR(depth, 2.5f, engine::kPointTolerance);
    EXPECT_NEAR(width, 20.0f, engine::kPointTolerance);
    EXPECT_NEAR(centre.x, 10.0f, engine::kPointTolerance);
    EXPECT_NEAR(centre.y, 1.25f, engine::kPointTolerance);  // the opening left runs from 0 to 2.5
    engine::freeItemList(&hole);
  }
  // A fold bent beyond 10 degrees from flat leaves the depth as it is.
  fold->angle = 2.9f;
  Item* hole = polygon(rectangle(0, 0, 20, 4), 2);
  Point2D centre, direction;
  float width = 0, depth = 0, second = 0;
  EXPECT_EQ(recogniseSlot(design, &hole, &centre, &direction, &width, &depth, &second), 1);
  EXPECT_NEAR(depth, 4.0f, engine::kPointTolerance);
  EXPECT_NEAR(centre.y, 2.0f, engine::kPointTolerance);
  engine::freeItemList(&hole);
  engine::freeItemList(&flap->outline);
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(SlotRecognition, ArcQuadrantPoints) {
  Point2D p;
  LineItem* a = arc({0, 0}, 10, 10, 70);  // 10 to 80 degrees
  EXPECT_FALSE(arcQuadrantPoint(*a, &p));
  EXPECT_NEAR(p.x, 10 * std::cos(45 * kPi / 180), testkit::kChainedTolerance);  // the midpoint
  EXPECT_NEAR(p.y, 10 * std::sin(45 * kPi / 180), testkit::kChainedTolerance);
  LineItem* b = arc({1, 2}, 10, 10, 90);  // 10 to 100 degrees
  EXPECT_TRUE(arcQuadrantPoint(*b, &p));
  EXPECT_NEAR(p.x, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 12.0f, testkit::kComputedTolerance);
  LineItem* c = arc({0, 0}, 10, 100, -200);  // clockwise through 90, 0 and -90
  EXPECT_TRUE(arcQuadrantPoint(*c, &p));
  EXPECT_NEAR(p.x, 0.0f, testkit::kComputedTolerance);  // the last in the order 0, 90, 180, 270
  EXPECT_NEAR(p.y, -10.0f, testkit::kComputedTolerance);
  LineItem* d = arc({0, 0}, 10, 0, 90);  // the axis points are its ends
  EXPECT_FALSE(arcQuadrantPoint(*d, &p));
  LineItem* line = engine::makeLine({0, 0}, {4, 0});
  EXPECT_FALSE(arcQuadrantPoint(*line, &p));
  EXPECT_NEAR(p.x, 2.0f, testkit::kRoundingTolerance);
  for (LineItem* item : {a, b, c, d, line}) {
    Item* i = item;
    engine::freeItem(&i);
  }
}

Item* open(const std::vector<Point2D>& points) { return testkit::path(points, testkit::kMadeLineType); }

TEST(SlotRecognition, TabShouldersAreTrimmed) {
  Item* tab = open({{0, 0}, {0, 0.2f}, {5, 0.2f}, {5, 10}, {35, 10}, {35, 0.2f}, {40, 0.2f}, {40, 0}});
  Point2D p;
  ASSERT_TRUE(trimTabShoulders(&tab, &p));
  EXPECT_NEAR(p.x, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 0.2f, testkit::kComputedTolerance);
  ASSERT_EQ(engine::countItems(tab), 3);
  Point2D s, e;
  engine::itemEndPoints(tab, &s, &e);
  EXPECT_NEAR(s.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.y, 0.2f, testkit::kRoundingTolerance);
  engine::freeItemList(&tab);

  const std::vector<Point2D> refused[] = {
      // six elements only
      {{0, 0}, {5, 0.2f}, {5, 10}, {35, 10}, {35, 0.2f}, {40, 0.2f}, {40, 0}},
      // the shoulders stand at different heights
      {{0, 0}, {0, 0.2f}, {5, 0.2f}, {5, 10}, {35, 10}, {35, 0.5f}, {40, 0.5f}, {40, 0}},
      // shoulders too high against the tip (0.3 x 10)
      {{0, 0}, {0, 4}, {5, 4}, {5, 10}, {35, 10}, {35, 4}, {40, 4}, {40, 0}},
      // shoulders of length 1 or less
      {{0, 0}, {0, 0.2f}, {0.9f, 0.2f}, {0.9f, 10}, {39.1f, 10}, {39.1f, 0.2f}, {40, 0.2f}, {40, 0}},
  };
  for (const auto& points : refused) {
    Item* t = open(points);
    int16_t before = engine::countItems(t);
    EXPECT_FALSE(trimTabShoulders(&t, &p));
    EXPECT_EQ(engine::countItems(t), before);
    engine::freeItemList(&t);
  }
}

}  // namespace slot_recognition_test
}  // namespace
}  // namespace fold
