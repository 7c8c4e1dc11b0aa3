// The side profile of a lofted solid: its axis crossings, crossings at a
// height, partners across the axis, the splitting services and the
// alignment of both sides. Expected values are worked by hand on a bottle
// (a 40 wide body under a half-circle shoulder) and small straight lists.
#include "fold/solids/solid_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/solid_sections.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/solid_profile_fixture.h"

namespace fold {
namespace {
namespace solid_profile_test {

using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;
using namespace solid_fixture;

constexpr float kTol = engine::kPointTolerance;

TEST(SolidProfileAxis, BottleCrossesTwiceAndBothCrossingsBecomeItemEnds) {
  ItemListPtr profile(bottleOutline());
  Point2D bottom, top;
  ASSERT_TRUE(findProfileAxisCrossings(profile.get(), &bottom, &top));
  EXPECT_NEAR(bottom.x, 0, kTol);
  EXPECT_NEAR(bottom.y, 0, kTol);
  EXPECT_NEAR(top.x, 0, kTol);
  EXPECT_NEAR(top.y, 80, kTol);
  // The bottom line and the shoulder arc were split at the axis.
  EXPECT_EQ(engine::countItems(profile.get()), 6);
  int ends = 0;
  for (const Point2D& e : itemEnds(profile.get()))
    ends += distance(e, {0, 0}) < kTol || distance(e, {0, 80}) < kTol;
  EXPECT_EQ(ends, 2);
  EXPECT_NEAR(engine::itemListLength(profile.get()), 40 + 120 + 20 * kPi, 0.01);
}

TEST(SolidProfileAxis, RefusedProfiles) {
  // Only on one side of the axis (reaching it, not beyond 0.005).
  ItemListPtr half(testkit::rectangle(-10, 0, 0.004f, 50));
  Point2D bottom, top;
  EXPECT_FALSE(findProfileAxisCrossings(half.get(), &bottom, &top));

  // An inward spike whose tip touches the axis: three crossings.
  Item* spiked = nullptr;
  addPolyline(&spiked,
              {{-20, 0}, {20, 0}, {20, 50}, {0, 60}, {-20, 50}, {-20, 35}, {0, 30}, {-20, 25}, {-20, 0}});
  ItemListPtr owner(spiked);
  EXPECT_FALSE(findProfileAxisCrossings(spiked, &bottom, &top));
}

TEST(SolidProfileAxis, CrossingsWithin0015InHeightCountOnce) {
  // The bottom crosses the axis three times between y = 0 and 0.01.
  Item* profile = nullptr;
  addPolyline(&profile, {{-20, 0}, {1, 0}, {-1, 0.01f}, {20, 0.01f}, {20, 50}, {-20, 50}, {-20, 0}});
  ItemListPtr owner(profile);
  Point2D bottom, top;
  ASSERT_TRUE(findProfileAxisCrossings(profile, &bottom, &top));
  EXPECT_NEAR(bottom.y, 0, 0.015);
  EXPECT_NEAR(top.y, 50, kTol);
}

TEST(SolidProfileAxis, SplitAtAxisPointNearAnEndTakesTheEnd) {
  Item* list = nullptr;
  addPolyline(&list, {{-10, 0}, {0.01f, 0}, {10, 0}});
  ItemListPtr owner(list);
  // Within 0.015 of the join: no split, the first item ends there.
  EXPECT_EQ(splitListAtAxisPoint(list, {0, 0}), list);
  EXPECT_EQ(engine::countItems(list), 2);
  // Inside the second item: split, the first part returned.
  Item* second = list->next;
  EXPECT_EQ(splitListAtAxisPoint(list, {5, 0}), second);
  EXPECT_EQ(engine::countItems(list), 3);
  EXPECT_NEAR(engine::curveItemEnd(*second).x, 5, kTol);
  // At the start of the first item of a closed list: the last item.
  Item* last = list->next->next;
  EXPECT_EQ(splitListAtAxisPoint(list, {-10, 0}), last);
}

TEST(SolidProfileCrossings, AtHeightSortedByX) {
  ItemListPtr a(bottleSideA()), b(bottleSideB());
  struct Case {
    float y;
    std::vector<float> xs;
  };
  const float shoulder = std::sqrt(400.0f - 100.0f);
  const Case cases[] = {
      {30, {-20, 20}},
      {70, {-shoulder, shoulder}},
      {0, {-20, 0, 20}},  // the flat bottom gives its ends, once each
  };
  for (const Case& c : cases) {
    Point2D out[10];
    const int n = intersectListsAtHeight(a.get(), b.get(), c.y, 10, out);
    ASSERT_EQ(n, static_cast<int>(c.xs.size())) << "y " << c.y;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(out[i].x, c.xs[static_cast<size_t>(i)], kTol) << "y " << c.y;
      EXPECT_NEAR(out[i].y, c.y, kTol);
    }
  }
  Point2D one[1];
  EXPECT_EQ(intersectListsAtHeight(a.get(), b.get(), 30, 1, one), 1);
}

TEST(SolidProfileCrossings, PartnerAcrossTheProfile) {
  ItemListPtr a(bottleSideA()), b(bottleSideB());
  float along = 0;
  Point2D partner;
  ASSERT_TRUE(matchPointAcrossProfile(b.get(), a.get(), {20, 30}, &along, &partner));
  EXPECT_NEAR(partner.x, -20, kTol);
  EXPECT_NEAR(along, 50, 0.01);
  // On the shoulder: 30 degrees of the radius-20 arc past its start.
  const float shoulder = std::sqrt(300.0f);
  ASSERT_TRUE(matchPointAcrossProfile(b.get(), a.get(), {shoulder, 70}, &along, &partner));
  EXPECT_NEAR(partner.x, -shoulder, kTol);
  EXPECT_NEAR(along, 80 + 20 * kPi / 6, 0.01);
  // The very top meets the axis once: no partner.
  EXPECT_FALSE(matchPointAcrossProfile(b.get(), a.get(), {0, 80}, &along, &partner));
}

TEST(SolidProfileCrossings, OddCountNeedsTheMiddleOnTheAxis) {
  for (const float middleX : {0.0f, 0.5f}) {
    Item* first = nullptr;
    addPolyline(&first, {{-10, 0}, {-10, 10}});
    addPolyline(&first, {{middleX, 0}, {middleX, 10}});
    Item* second = nullptr;
    addPolyline(&second, {{10, 0}, {10, 10}});
    ItemListPtr o1(first), o2(second);
    float along = 0;
    Point2D partner;
    const bool ok = matchPointAcrossProfile(first, second, {-10, 4}, &along, &partner);
    EXPECT_EQ(ok, middleX == 0.0f) << middleX;
    if (ok) {
      EXPECT_NEAR(partner.x, 10, kTol);
      EXPECT_NEAR(along, 4, kTol);
    }
  }
}

TEST(SolidProfileSplits, AtDistanceHeightAndByLength) {
  {
    Item* list = nullptr;
    addPolyline(&list, {{0, 0}, {0, 10}, {0, 20}});
    ItemListPtr owner(list);
    splitListAtDistance(14, list);
    ASSERT_EQ(engine::countItems(list), 3);
    EXPECT_NEAR(engine::curveItemEnd(*list->next).y, 14, kTol);
    splitListAtDistance(10.003f, list);  // within 0.005 of an end
    splitListAtDistance(0.002f, list);
    EXPECT_EQ(engine::countItems(list), 3);
  }
  {
    Item* list = nullptr;
    addPolyline(&list, {{0, 0}, {3, 10}});
    ItemListPtr owner(list);
    splitListAtHeight(9.7f, list);  // ends less than 0.5 above
    EXPECT_EQ(engine::countItems(list), 1);
    splitListAtHeight(5, list);
    ASSERT_EQ(engine::countItems(list), 2);
    EXPECT_NEAR(engine::curveItemEnd(*list).x, 1.5, kTol);
    EXPECT_NEAR(engine::curveItemEnd(*list).y, 5, kTol);
  }
  {
    ItemListPtr side(bottleSideB());
    splitItemsByLength(7, side.get());
    // The flat bottom stays whole; 60 / 7 gives 9 pieces, the 31.4 arc 5.
    EXPECT_EQ(engine::countItems(side.get()), 1 + 9 + 5);
    EXPECT_NEAR(engine::itemLength(side.get()->next), 60.0f / 9, kTol);
    const Item* arcPiece = side.get();
    for (int i = 0; i < 10; ++i) arcPiece = arcPiece->next;
    EXPECT_NEAR(engine::itemLength(arcPiece), 10 * kPi / 5, kTol);
    EXPECT_NEAR(engine::itemListLength(side.get()), 80 + 10 * kPi, 0.01);
  }
}

TEST(SolidProfileSplits, ArcPiecesForStep) {
  ItemListPtr side(bottleSideB());
  const Item* arc = side.get()->next->next;
  // floor((sqrt(20 / 1) + 0.3) x pi / 2) + 1
  EXPECT_EQ(arcPiecesForStep(1, arc), 8);
  EXPECT_EQ(arcPiecesForStep(1, side.get()), 1);
}

TEST(SolidProfileAlign, SidesEndUpWithPartnersAtTheSameHeights) {
  for (const bool fullWrap : {false, true}) {
    Item* a = bottleSideA();
    Item* b = bottleSideB();
    SolidSection* section = newSolidSection();
    section->outline = engine::makeCircle({0, 0}, 40, 1);
    section->height = 30;
    section->distanceOnSideA = 50;
    section->distanceOnSideB = 50;
    alignProfileSides(nullptr, section, 1.0f, fullWrap, nullptr, &a, &b);
    const std::vector<Point2D> endsA = itemEnds(a), endsB = itemEnds(b);
    ASSERT_EQ(endsA.size(), endsB.size()) << fullWrap;
    for (size_t i = 0; i < endsA.size(); ++i) {
      EXPECT_NEAR(endsA[i].y, endsB[i].y, 0.01) << i;
      EXPECT_NEAR(endsA[i].x, -endsB[i].x, 0.01) << i;
    }
    // Every piece is straight, and the section's height is a vertex.
    bool atSection = false;
    for (const Item* i = b; i != nullptr; i = i->next) {
      EXPECT_LT(static_cast<const LineItem*>(i)->geometry.radius, 0.0f);
      atSection = atSection || std::fabs(engine::curveItemEnd(*i).y - 30) < kTol;
    }
    EXPECT_TRUE(atSection);
    EXPECT_NEAR(engine::itemListLength(b), 80 + 10 * kPi, 0.2);
    freeSolidSections(&section);
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
}

TEST(SolidProfileAlign, FullWrapLeavesLongStraightSidesWhole) {
  size_t counts[2] = {};
  for (const bool fullWrap : {false, true}) {
    Item* a = nullptr;
    addPolyline(&a, {{0, 0}, {-20, 0}, {-20, 100}, {0, 100}});
    Item* b = nullptr;
    addPolyline(&b, {{0, 0}, {20, 0}, {20, 100}, {0, 100}});
    alignProfileSides(nullptr, nullptr, 1.0f, fullWrap, nullptr, &a, &b);
    counts[fullWrap] = itemEnds(b).size();
    EXPECT_EQ(itemEnds(a).size(), counts[fullWrap]);
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
  EXPECT_EQ(counts[1], 3u);
  EXPECT_EQ(counts[0], 2u + 8u);  // 100 / 13 gives 8 pieces
}

TEST(SolidProfileAlign, MergeJoinsTwoPiecesFacingOne) {
  // Side A has one arc where side B has two pieces of the same arc.
  Item* a = nullptr;
  addArc(&a, {-20, 0}, {-20, 20}, -1.0f);
  Item* b = nullptr;
  addPolyline(&b, {{20, 0}, {20, 10}, {20, 20}});
  ItemListPtr oa(a), ob(b);
  // a is an arc of chord 20; b's two lines have that chord in all.
  mergeSplitSideItems(a, b);
  ASSERT_EQ(engine::countItems(b), 1);
  EXPECT_NEAR(engine::curveItemEnd(*b).y, 20, kTol);
  EXPECT_NEAR(engine::itemLength(b), 20, kTol);  // the three points lie in line
}

}  // namespace solid_profile_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace solid_profile_test {

using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;
using namespace solid_fixture;

// typeCode of each item of the list.
std::vector<int> lineTypes(const Item* list) {
  std::vector<int> out;
  for (; list != nullptr; list = list->next) out.push_back(list->typeCode);
  return out;
}

TEST(SolidProfileMarks, CurvedPairsBetweenSectionsOfOtherShapes) {
  struct Case {
    const char* name;
    bool cone;         // else a cylinder: the gap across stays the same
    bool upperSquare;  // else a circle, a scaled copy of the lower one
    bool marked;
  };
  const Case cases[] = {
      {"cone, circle to circle", true, false, false},
      {"cone, circle to square", true, true, true},
      {"cylinder, circle to square", false, true, false},
  };
  const float coneSideLength = std::sqrt(10.0f * 10 + 60.0f * 60);
  for (const Case& c : cases) {
    Item* a = c.cone ? coneSide(-1, 0) : nullptr;
    Item* b = c.cone ? coneSide(1, 0) : nullptr;
    if (!c.cone) {
      addPolyline(&a, {{0, 0}, {-20, 0}, {-20, 60}, {0, 60}});
      addPolyline(&b, {{0, 0}, {20, 0}, {20, 60}, {0, 60}});
    }
    ItemListPtr oa(a), ob(b);
    const float top = c.cone ? 20 + coneSideLength : 80;
    SolidSection* lower = newSolidSection();
    lower->outline = engine::makeCircle({0, 0}, 40, 1);
    lower->distanceOnSideB = 20;
    SolidSection* upper = newSolidSection();
    upper->outline = c.upperSquare ? testkit::rectangle(-10, -10, 10, 10) : engine::makeCircle({0, 0}, 20, 1);
    upper->distanceOnSideB = top;
    lower->next = upper;
    markUnmatchedSideSpans(lower, a, b);
    const std::vector<int> want = c.marked ? std::vector<int>{1, 2, 1} : std::vector<int>{1, 1, 1};
    EXPECT_EQ(lineTypes(a), want) << c.name;
    EXPECT_EQ(lineTypes(b), want) << c.name;
    freeSolidSections(&lower);
  }
}

TEST(SolidProfileAlign, TinyPairJoinsItsNeighbour) {
  struct Case {
    const char* name;
    float tinyFrom;  // the tiny pair runs from here to tinyFrom + 0.1 up the wall
    int joinedItem;  // index of the item that now ends at the tiny pair's end
    float joinedEndY;
  };
  const Case cases[] = {
      {"in the middle: into the previous pair", 20, 1, 20.1f},
      {"at the bottom: into the next pair", 0, 0, 40},
  };
  for (const Case& c : cases) {
    Item* a = nullptr;
    Item* b = nullptr;
    for (const float sign : {-1.0f, 1.0f}) {
      Item** side = sign < 0 ? &a : &b;
      if (c.tinyFrom > 0) {
        addPolyline(side, {{0, 0},
                           {10 * sign, 0},
                           {10 * sign, c.tinyFrom},
                           {10 * sign, c.tinyFrom + 0.1f},
                           {10 * sign, 40},
                           {0, 40}});
      } else {
        addPolyline(side, {{10 * sign, 0}, {10 * sign, 0.1f}, {10 * sign, 40}, {0, 40}});
      }
    }
    const int before = engine::countItems(b);
    alignProfileSides(nullptr, nullptr, 1.0f, true, nullptr, &a, &b);
    EXPECT_EQ(engine::countItems(a), before - 1) << c.name;
    ASSERT_EQ(engine::countItems(b), before - 1) << c.name;
    const std::vector<Point2D> ends = itemEnds(b);
    EXPECT_NEAR(ends[static_cast<size_t>(c.joinedItem)].y, c.joinedEndY, engine::kPointToleranceD) << c.name;
    if (c.tinyFrom == 0) EXPECT_NEAR(engine::curveItemStart(*b).y, 0, engine::kPointToleranceD) << c.name;
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
}

engine::ItemListPtr labelRectangle(engine::EngineContext*, const SolidLabel*) {
  return engine::ItemListPtr(testkit::rectangle(100, 20, 140, 30));
}
engine::ItemListPtr labelTriangle(engine::EngineContext*, const SolidLabel*) {
  engine::ItemListPtr list;
  addPolyline(list.head(), {{100, 20}, {140, 20}, {120, 30}, {100, 20}});
  return list;
}

TEST(SolidProfileAlign, RectangularLabelsSplitBothSidesAtTheirEdges) {
  for (const bool rectangular : {true, false}) {
    Item* a = bottleSideA();
    Item* b = bottleSideB();
    SolidLabel* label = newSolidLabel();
    alignProfileSides(nullptr, nullptr, 1.0f, true, label, &a, &b, rectangular ? labelRectangle : labelTriangle);
    for (const Item* side : {static_cast<const Item*>(a), static_cast<const Item*>(b)}) {
      int atEdges = 0;
      for (const Point2D& e : itemEnds(side))
        atEdges +=
            std::fabs(e.y - 20) < engine::kPointTolerance || std::fabs(e.y - 30) < engine::kPointTolerance;
      EXPECT_EQ(atEdges, rectangular ? 2 : 0) << rectangular;
    }
    freeSolidLabel(&label);
    engine::freeItemList(&a);
    engine::freeItemList(&b);
  }
}

}  // namespace solid_profile_test
}  // namespace
}  // namespace fold
