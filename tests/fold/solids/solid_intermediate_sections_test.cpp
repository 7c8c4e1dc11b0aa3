// The cross sections a lofted solid gets between its drawn ones, on a cone
// (40 wide at the bottom, 20 at the top, 60 high) with circle and square
// sections; expected shapes and places are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "fold/model/solid_sections.h"
#include "fold/solids/solid_profile_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/solid_profile_fixture.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace solid_intermediate_sections_test {

using engine::BoundingBox;
using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;
using namespace solid_fixture;

constexpr float kTol = engine::kPointTolerance;
// Slant length of the cone's side: 10 inwards over 60 upwards, about 60.83. A side starts with the
// 20 long bottom, so distance 20 along it is the bottom corner and 20 + kConeSide the top corner
// at (10, 60).
const float kConeSide = std::sqrt(10.0f * 10 + 60.0f * 60);

// One distance serves for both sides because the sides in these tests mirror each other about x =
// 0. The outline goes with the section: the tests never free it on its own, only through
// freeSolidSections.
SolidSection* sectionWith(Item* outline, float height, float alongB, float edgeX) {
  SolidSection* s = newSolidSection();
  s->outline = outline;
  s->height = height;
  s->distanceOnSideA = alongB;
  s->distanceOnSideB = alongB;
  s->edgeX = edgeX;
  return s;
}

// Measured from the bounding box, so a section that is only a point gives 0 and a tessellated
// circle may come out slightly below its diameter.
float width(const Item* outline) {
  BoundingBox box;
  engine::itemListBox(outline, &box);
  return box.xmax - box.xmin;
}

TEST(SolidIntermediateOutlines, SpanArcPiecesAndSubList) {
  ItemListPtr circle(engine::makeCircle({3, 0}, 10, 1));
  float left = 0, right = 0;
  // The circle's second argument is its diameter: radius 5 about x = 3 crosses height 0 at -2 and
  // 8.
  ASSERT_TRUE(sectionSpanAtHeight(nullptr, 0, circle.get(), &left, &right));
  EXPECT_NEAR(left, -2, kTol);
  EXPECT_NEAR(right, 8, kTol);
  // Height 6 lies above the circle's top at 5, so there is no span to report.
  EXPECT_FALSE(sectionSpanAtHeight(nullptr, 6, circle.get(), &left, &right));

  // A full circle is halved twice, then each quarter cut into 5 pieces.
  splitArcsByAngle(circle.get());
  // Two halvings give 4 quarters, and 4 x 5 = 20 pieces of 18 degrees each.
  EXPECT_EQ(engine::countItems(circle.get()), 20);
  for (const Item* i = circle.get(); i != nullptr; i = i->next)
    EXPECT_NEAR(std::fabs(static_cast<const LineItem*>(i)->geometry.sweep), 2 * kPi / 20,
                testkit::kComputedTolerance);
  // Splitting must leave the curve itself alone: the pieces still add up to the circumference of a
  // circle 10 wide. Chords in place of arcs would fall short by more than the tolerance.
  EXPECT_NEAR(engine::itemListLength(circle.get()), 10 * kPi, 0.01);

  ItemListPtr square(testkit::rectangle(0, 0, 10, 10));
  ItemListPtr part(subListBetweenPoints(square.get(), {5, 0}, {10, 5}));
  // Half of the bottom edge and half of the right edge, 5 + 5. Both end points lie inside an edge,
  // so the sub-list has to cut items and not just pick whole ones.
  EXPECT_EQ(engine::countItems(part.get()), 2);
  EXPECT_NEAR(engine::itemListLength(part.get()), 10, kTol);
  // Across the list's start.
  ItemListPtr wrapped(subListBetweenPoints(square.get(), {5, 10}, {5, 0}));
  // Half of the top edge, the whole left edge and half of the bottom edge: 5 + 10 + 5 = 20. The
  // start point is checked as well, since the walk the other way round is also 20 long in 3
  // pieces.
  EXPECT_EQ(engine::countItems(wrapped.get()), 3);
  EXPECT_NEAR(engine::itemListLength(wrapped.get()), 20, kTol);
  EXPECT_NEAR(engine::curveItemStart(*wrapped.get()).x, 5, kTol);
  EXPECT_NEAR(engine::curveItemStart(*wrapped.get()).y, 10, kTol);
}

// Both circles are split first, so the blend works on two outlines of 20 matching pieces. The
// expected radius is 12.5 for t = 0.25 and 15 for t = 0.5.
TEST(SolidIntermediateOutlines, BlendOfTwoCirclesIsTheCircleBetween) {
  ItemListPtr small(engine::makeCircle({0, 0}, 20, 1));
  ItemListPtr large(engine::makeCircle({0, 0}, 40, 1));
  splitArcsByAngle(small.get());
  splitArcsByAngle(large.get());
  for (const float t : {0.25f, 0.5f}) {
    // small weighs 1 - t: the radius is 10 (1 - t) + 20 t.
    ItemListPtr blend(blendSectionOutlines(small.get(), large.get(), t));
    ASSERT_NE(blend, nullptr);
    const float r = 10 * (1 - t) + 20 * t;
    for (const Item* i = blend.get(); i != nullptr; i = i->next) {
      EXPECT_NEAR(distance(engine::curveItemStart(*i), {0, 0}), r, 0.01);
      // The midpoints show that the blended pieces are still arcs. On a chord of 18 degrees the
      // midpoint would lie about 0.18 inside a circle of radius 15, far beyond the tolerance.
      Point2D mid;
      engine::itemMidpoint(*i, mid);
      EXPECT_NEAR(distance(mid, {0, 0}), r, 0.01);
    }
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(blend.get())), kPi * r * r, 0.5);
  }
}

TEST(SolidIntermediateOutlines, BlendOfSquaresMovesTheCorners) {
  ItemListPtr inner(testkit::rectangle(-5, -5, 5, 5));
  ItemListPtr outer(testkit::rectangle(-10, -10, 10, 10));
  // Halfway between corners at 5 and 10 lies 7.5, which makes a square of 15 x 15 = 225. The area
  // is taken without its sign, so the direction of the outline is not tested here.
  ItemListPtr blend(blendSectionOutlines(inner.get(), outer.get(), 0.5f));
  BoundingBox box;
  engine::itemListBox(blend.get(), &box);
  EXPECT_NEAR(box.xmin, -7.5, kTol);
  EXPECT_NEAR(box.xmax, 7.5, kTol);
  EXPECT_NEAR(box.ymin, -7.5, kTol);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(blend.get())), 225, 0.1);
}

// One row of the table: the two drawn sections, the place asked for, and the expected kind and
// width. The rows expect kind 3 where a circle meets a square. Among circles they expect 1 or 2
// according to whether the lower or the upper width is closer to the local one, and 1 in the row
// where both are equally far.
struct ShapeCase {
  const char* name;
  float lowerDiameter;
  bool upperSquare;
  float upperWidth;
  float distance;  // along side B
  int kind;
  float localWidth;
};

TEST(SolidIntermediateShape, KindsByWidthAndShape) {
  ItemListPtr a(coneSide(-1, 0)), b(coneSide(1, 0));
  const float middle = 20 + kConeSide / 2;  // the point (15, 30)
  const ShapeCase cases[] = {
      {"scaled circles, lower wider", 40, false, 20, middle, 1, 30},
      {"circle and square", 40, true, 20, middle, 3, 30},
      {"equal to the lower only", 40, false, 20, 20, 1, 40},
      {"equal to the upper only", 40, false, 20, 20 + kConeSide, 2, 20},
      {"wider than both", 20, false, 24, middle, 2, 30},
      {"narrower than both, upper narrower", 40, false, 36, middle, 2, 30},
      {"narrower than both, lower narrower", 36, false, 40, middle, 1, 30},
  };
  for (const ShapeCase& c : cases) {
    // The section always sits at the cone's bottom corner, whatever its diameter. In some rows the
    // drawn width therefore differs on purpose from the cone's own 40, which is how the "wider"
    // and "narrower" cases arise.
    SolidSection* lower = sectionWith(engine::makeCircle({0, 0}, c.lowerDiameter, 1), 0, 20, 20);
    Item* upperOutline =
        c.upperSquare ? testkit::rectangle(-c.upperWidth / 2, -c.upperWidth / 2, c.upperWidth / 2, c.upperWidth / 2)
                      : engine::makeCircle({0, 0}, c.upperWidth, 1);
    SolidSection* upper = sectionWith(upperOutline, 60, 20 + kConeSide, 10);
    IntermediateShape shape;
    // Side B comes before side A here and in makeIntermediateSection, while
    // addIntermediateSections takes A first. The distance is measured along side B.
    EXPECT_EQ(chooseIntermediateShape(nullptr, b.get(), a.get(), lower, upper, c.distance, &shape), c.kind)
        << c.name;
    // The width comes from the cone's sides and not from the drawn sections: at the middle it is
    // 30 even between circles of 20 and 24.
    EXPECT_NEAR(shape.localWidth, c.localWidth, 0.01) << c.name;
    EXPECT_NEAR(shape.localCentre, 0, kTol) << c.name;
    EXPECT_NEAR(shape.lowerWidth, c.lowerDiameter, kTol) << c.name;
    // The place on side A is found from the one given on side B; as the sides mirror each other,
    // both distances must agree.
    EXPECT_NEAR(shape.distanceOnSideA, c.distance, 0.01) << c.name;
    freeSolidSections(&lower);
    freeSolidSections(&upper);
  }
}

// Halfway up, the sides stand at x = -15 and 15, and both pairs must fill that span. The circles
// give it by scaling, 40 to 30; the circle and the square by blending, (20 + 10) / 2 = 15 on
// either side.
TEST(SolidIntermediateShape, MadeSectionsScaleOrBlend) {
  ItemListPtr a(coneSide(-1, 0)), b(coneSide(1, 0));
  const float middle = 20 + kConeSide / 2;
  for (const bool square : {false, true}) {
    SolidSection* lower = sectionWith(engine::makeCircle({0, 0}, 40, 1), 0, 20, 20);
    SolidSection* upper = sectionWith(
        square ? testkit::rectangle(-10, -10, 10, 10) : engine::makeCircle({0, 0}, 20, 1), 60, 20 + kConeSide, 10);
    SolidSection* made = makeIntermediateSection(nullptr, b.get(), a.get(), lower, upper, middle);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->height, 30, kTol);
    EXPECT_NEAR(made->edgeX, 15, kTol);
    EXPECT_NEAR(made->distanceOnSideB, middle, kTol);
    EXPECT_NEAR(made->distanceOnSideA, middle, 0.01);
    float left = 0, right = 0;
    ASSERT_TRUE(sectionSpanAtHeight(nullptr, 0, made->outline, &left, &right));
    EXPECT_NEAR(left, -15, 0.02) << square;
    EXPECT_NEAR(right, 15, 0.02) << square;
    // Scaling keeps the outline one full circle item. A blend with a square has no such form, so
    // only its span is checked.
    if (!square) {
      ASSERT_TRUE(engine::isFullCircle(made->outline));
      EXPECT_NEAR(static_cast<const LineItem*>(made->outline)->geometry.radius, 15, kTol);
    }
    freeSolidSections(&made);
    freeSolidSections(&lower);
    freeSolidSections(&upper);
  }
}

TEST(SolidIntermediateSections, ConeGetsBottomMiddleAndTopSections) {
  for (const bool vertexInMiddle : {false, true}) {
    // The cone stands on y = 5: heights become relative to it.
    Item* a = coneSide(-1, 5, vertexInMiddle);
    Item* b = coneSide(1, 5, vertexInMiddle);
    ItemListPtr oa(a), ob(b);
    SolidSection* lower = sectionWith(engine::makeCircle({0, 0}, 40, 1), 5, 20, 20);
    lower->next = sectionWith(engine::makeCircle({0, 0}, 20, 1), 65, 20 + kConeSide, 10);
    // The head is passed by address because a point section is put in front of the first drawn
    // ring. After the call the list must be walked and freed from sections, not from lower.
    SolidSection* sections = lower;
    float base = 0;
    addIntermediateSections(nullptr, a, b, 1.0f, false, &sections, &base);
    // The base is the shift that brings the cone's foot to 0: with -5, the drawn heights 5 and 65
    // become 0 and 60.
    EXPECT_NEAR(base, -5, kTol);
    std::vector<float> heights, widths;
    for (const SolidSection* s = sections; s != nullptr; s = s->next) {
      heights.push_back(s->height);
      widths.push_back(width(s->outline));
      // A negative radius marks a straight line, so this asks that no arc is left in any ring.
      for (const Item* i = s->outline; i != nullptr; i = i->next)
        EXPECT_LT(static_cast<const LineItem*>(i)->geometry.radius, 0.0f) << "tessellated";
      // Point sections enclose nothing and are passed over; the real rings must all run in the
      // direction that gives a positive area.
      if (widths.back() > 1) EXPECT_GT(engine::itemListSignedArea(s->outline), 0.0);
    }
    // A point at the bottom, the drawn ring, (the ring at the middle
    // vertex), the drawn top ring and the point closing the top.
    const std::vector<float> wantHeights =
        vertexInMiddle ? std::vector<float>{0, 0, 30, 60, 60} : std::vector<float>{0, 0, 60, 60};
    const std::vector<float> wantWidths =
        vertexInMiddle ? std::vector<float>{0, 40, 30, 20, 0} : std::vector<float>{0, 40, 20, 0};
    ASSERT_EQ(heights.size(), wantHeights.size()) << vertexInMiddle;
    for (size_t i = 0; i < heights.size(); ++i) {
      EXPECT_NEAR(heights[i], wantHeights[i], kTol) << i;
      EXPECT_NEAR(widths[i], wantWidths[i], 0.15) << i;  // polygon corners miss the extremes
    }
    // Point sections are a single line of no length at the origin.
    EXPECT_EQ(engine::countItems(sections->outline), 1);
    freeSolidSections(&sections);
  }
}

TEST(SolidIntermediateSections, FlatTopIsClosedByAPoint) {
  // A cylinder whose top ring is drawn at the very top of side B.
  Item* a = nullptr;
  addPolyline(&a, {{0, 0}, {-10, 0}, {-10, 50}, {0, 50}});
  Item* b = nullptr;
  addPolyline(&b, {{0, 0}, {10, 0}, {10, 50}, {0, 50}});
  ItemListPtr oa(a), ob(b);
  // Distance 60 is the corner where the wall meets the top: 10 along the bottom and 50 up. The
  // remaining 10 run inwards at the same height, so the closing point is also at 50.
  SolidSection* sections = sectionWith(engine::makeCircle({0, 0}, 20, 1), 50, 60, 10);
  // Starts at a wrong value on purpose, so the check for 0 below proves that the call writes it.
  float base = 1;
  addIntermediateSections(nullptr, a, b, 1.0f, true, &sections, &base);
  std::vector<float> heights;
  const SolidSection* last = nullptr;
  for (const SolidSection* s = sections; s != nullptr; s = s->next) {
    heights.push_back(s->height);
    last = s;
  }
  ASSERT_FALSE(heights.empty());
  EXPECT_NEAR(heights.back(), 50, kTol);
  EXPECT_LT(engine::itemListLength(last->outline), kTol);
  EXPECT_NEAR(base, 0, kTol);
  freeSolidSections(&sections);
}

}  // namespace solid_intermediate_sections_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace solid_intermediate_sections_test {

using engine::Item;
using engine::ItemListPtr;
using engine::Point2D;
using namespace solid_fixture;

TEST(SolidIntermediateSections, FullWrapRingsGetAPointOppositeTheirSeam) {
  for (const bool fullWrap : {false, true}) {
    Item* a = nullptr;
    addPolyline(&a, {{0, 0}, {-10, 0}, {-10, 50}, {0, 50}});
    Item* b = nullptr;
    addPolyline(&b, {{0, 0}, {10, 0}, {10, 50}, {0, 50}});
    ItemListPtr oa(a), ob(b);
    // A triangle 20 wide at its base (y = -5); the seam item starts at
    // (-10, -5), half the outline lies 8.03 up the second edge.
    Item* triangle = nullptr;
    addPolyline(&triangle, {{-10, -5}, {10, -5}, {0, 10}, {-10, -5}});
    SolidSection* sections = newSolidSection();
    sections->outline = triangle;
    sections->height = 25;
    sections->edgeX = 10;
    float base = 0;
    addIntermediateSections(nullptr, a, b, 1.0f, fullWrap, &sections, &base);
    const SolidSection* drawn = nullptr;
    // The height alone could also match a point section, so the length test keeps only a real
    // ring.
    for (const SolidSection* s = sections; s != nullptr; s = s->next)
      if (std::fabs(s->height - 25) < engine::kPointTolerance && engine::itemListLength(s->outline) > 1)
        drawn = s;
    ASSERT_NE(drawn, nullptr);
    const std::vector<Point2D> ends = itemEnds(drawn->outline);
    // The inserted point splits the second edge in two, which turns 3 items into 4; without the
    // full wrap the triangle stays as drawn.
    ASSERT_EQ(ends.size(), fullWrap ? 4u : 3u);
    if (fullWrap) {
      // The edge is about 18.03 long and the outline 56.06. Half of that, less the 20 of the base,
      // leaves 8.03 up the edge, so the new point is near (5.55, 1.68).
      const float edge = std::sqrt(10.0f * 10 + 15.0f * 15);
      const float along = (20 + 2 * edge) / 2 - 20;
      EXPECT_NEAR(ends[1].x, 10 - 10 * along / edge, 0.01);
      EXPECT_NEAR(ends[1].y, -5 + 15 * along / edge, 0.01);
    }
    freeSolidSections(&sections);
  }
}

}  // namespace solid_intermediate_sections_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace solid_intermediate_sections_test {

using engine::Item;
using engine::ItemListPtr;
using namespace solid_fixture;

TEST(SolidIntermediateSections, RingStepFollowsTheSlopeButNotBackToTheBottomPoint) {
  // A cylinder 20 wide and 50 high with a ring drawn at 25, step 10. The
  // ring made at the bottom corner (10 along side B) has the bottom point
  // (distance 0) below it: no slope that way, only the slope 25 / 25 = 1 up
  // to the drawn ring, so its step is 10 / (1 + 1) = 5 and the circle of
  // radius 10 gets int(2 pi (sqrt(10 / 5) + 0.3)) + 1 = 11 pieces (with the
  // flat step to the bottom point it would be 18).
  Item* a = nullptr;
  addPolyline(&a, {{0, 0}, {-10, 0}, {-10, 50}, {0, 50}});
  Item* b = nullptr;
  addPolyline(&b, {{0, 0}, {10, 0}, {10, 50}, {0, 50}});
  ItemListPtr oa(a), ob(b);
  SolidSection* sections = newSolidSection();
  sections->outline = engine::makeCircle({0, 0}, 20, 1);
  sections->height = 25;
  sections->edgeX = 10;
  // 10 along the bottom and 25 up the wall.
  sections->distanceOnSideA = 35;
  float base = 0;
  addIntermediateSections(nullptr, a, b, 10.0f, false, &sections, &base);
  // The ring is picked by its distance along side B, because the bottom point shares its height of
  // 0.
  const SolidSection* ring = nullptr;
  for (const SolidSection* s = sections; s != nullptr; s = s->next)
    if (std::fabs(s->distanceOnSideB - 10) < engine::kPointTolerance) ring = s;
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ring->height, 0, engine::kPointToleranceD);
  EXPECT_EQ(engine::countItems(ring->outline), 11);
  freeSolidSections(&sections);
}

}  // namespace solid_intermediate_sections_test
}  // namespace
}  // namespace fold
