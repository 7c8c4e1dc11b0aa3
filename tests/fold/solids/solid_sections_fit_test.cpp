// Collecting a solid's cross sections from its faces and marker lines, and
// fitting them to the bottle profile (a 40 wide body under a half-circle
// shoulder); the expected places are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/solid_sections.h"
#include "fold/solids/solid_profile.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/solid_profile_fixture.h"

namespace fold {
namespace {
namespace solid_sections_fit_test {

using engine::BoundingBox;
using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;
using namespace solid_fixture;

constexpr float kTol = engine::kPointTolerance;

Face* faceOf(Item* outline, Face* next) {
  Face* face = newFace();
  face->outline = outline;
  face->nextFace = next;
  return face;
}

std::vector<float> heights(const SolidSection* s) {
  std::vector<float> out;
  for (; s != nullptr; s = s->next) out.push_back(s->height);
  return out;
}

TEST(SolidSectionsCollect, SortedByHeightWithMarkersGivingHeightAndCentre) {
  // Three faces drawn beside the profile; a marker circle inside the middle
  // one moves its height, a marker line far from all goes to the nearest.
  Face* faces = faceOf(testkit::rectangle(50, 20, 90, 30), nullptr);
  faces = faceOf(testkit::rectangle(50, 0, 90, 6), faces);
  faces = faceOf(testkit::rectangle(50, 60, 90, 64), faces);
  Item* markers = engine::makeCircle({60, 22}, 2, 10);
  engine::appendItem(&markers, engine::makeLine({200, 61}, {210, 63}));
  SolidSection* sections = collectSolidSections(faces, markers);
  ASSERT_NE(sections, nullptr);
  const std::vector<float> h = heights(sections);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_NEAR(h[0], 3, kTol);
  EXPECT_NEAR(h[1], 22, kTol);  // the marker circle's box centre
  EXPECT_NEAR(h[2], 62, kTol);  // the far line's box centre
  EXPECT_NEAR(sections->centreX, 70, kTol);
  EXPECT_NEAR(sections->next->centreX, 60, kTol);
  EXPECT_NEAR(sections->next->next->centreX, 205, kTol);
  for (const SolidSection* s = sections; s != nullptr; s = s->next) {
    EXPECT_EQ(s->markerLines, nullptr);
    EXPECT_EQ(s->distanceOnSideB, s->height);
    EXPECT_NE(s->outline, nullptr);
  }
  freeSolidSections(&sections);
}

TEST(SolidSectionsCollect, MarkersWithoutSectionsAreFreed) {
  Item* markers = engine::makeLine({0, 0}, {1, 1});
  EXPECT_EQ(collectSolidSections(nullptr, markers), nullptr);
}

TEST(SolidSectionsFit, SectionIsScaledOntoTheProfileCrossings) {
  ItemListPtr a(bottleSideA()), b(bottleSideB());
  // A 36 x 10 ellipse-like box drawn at (55, 30): scaled by 40 / 36.
  SolidSection* section = newSolidSection();
  section->outline = testkit::rectangle(37, 25, 73, 35);
  section->height = 30;
  section->centreX = 55;
  Item* errors = nullptr;
  ASSERT_TRUE(fitSectionsToProfile(a.get(), b.get(), &section, &errors));
  EXPECT_EQ(errors, nullptr);
  BoundingBox box;
  engine::itemListBox(section->outline, &box);
  EXPECT_NEAR(box.xmin, -20, kTol);
  EXPECT_NEAR(box.xmax, 20, kTol);
  EXPECT_NEAR(box.ymin, -5 * 40.0f / 36, kTol);
  EXPECT_NEAR(box.ymax, 5 * 40.0f / 36, kTol);
  EXPECT_NEAR(section->distanceOnSideB, 50, 0.01);
  EXPECT_NEAR(section->distanceOnSideA, 50, 0.01);
  EXPECT_NEAR(section->edgeX, 20, kTol);
  freeSolidSections(&section);
}

TEST(SolidSectionsFit, TooWideSectionGoesToTheErrorsAndTheRestStillFit) {
  ItemListPtr a(bottleSideA()), b(bottleSideB());
  SolidSection* good = newSolidSection();
  good->outline = testkit::rectangle(40, 45, 80, 55);
  good->height = 50;
  good->centreX = 60;
  SolidSection* wide = newSolidSection();
  wide->outline = testkit::rectangle(50, 25, 150, 35);  // 100 wide where the body is 40
  wide->height = 30;
  wide->centreX = 100;
  wide->next = good;
  SolidSection* sections = wide;
  Item* errors = nullptr;
  EXPECT_FALSE(fitSectionsToProfile(a.get(), b.get(), &sections, &errors));
  // The misfit's outline copy and the line from the axis to its centre.
  ASSERT_EQ(engine::countItems(errors), 5);
  Item* last = nullptr;
  engine::lastItem(errors, &last);
  EXPECT_NEAR(engine::curveItemStart(*last).x, 0, kTol);
  EXPECT_NEAR(engine::curveItemEnd(*last).x, 100, kTol);
  EXPECT_NEAR(engine::curveItemEnd(*last).y, 30, kTol);
  BoundingBox box;
  engine::itemListBox(wide->outline, &box);
  EXPECT_NEAR(box.xmin, 50, kTol);  // left where it was drawn
  engine::itemListBox(good->outline, &box);
  EXPECT_NEAR(box.xmin, -20, kTol);  // the good one is placed
  engine::freeItemList(&errors);
  freeSolidSections(&sections);
}

TEST(SolidSectionsFit, WithoutSectionsABodyOfRevolution) {
  // A diamond: side B's widest start point is (20, 30).
  Item* a = nullptr;
  addPolyline(&a, {{0, 0}, {-20, 30}, {0, 60}});
  Item* b = nullptr;
  addPolyline(&b, {{0, 0}, {20, 30}, {0, 60}});
  ItemListPtr oa(a), ob(b);
  SolidSection* sections = nullptr;
  Item* errors = nullptr;
  ASSERT_TRUE(fitSectionsToProfile(a, b, &sections, &errors));
  ASSERT_NE(sections, nullptr);
  EXPECT_EQ(sections->next, nullptr);
  EXPECT_EQ(sections->endMatch, 1);
  EXPECT_NEAR(sections->height, 30, kTol);
  EXPECT_NEAR(sections->edgeX, 20, kTol);
  const float side = std::sqrt(20.0f * 20 + 30.0f * 30);
  EXPECT_NEAR(sections->distanceOnSideB, side, 0.01);
  EXPECT_NEAR(sections->distanceOnSideA, side, 0.01);
  ASSERT_TRUE(engine::isFullCircle(sections->outline));
  const auto* circle = static_cast<const LineItem*>(sections->outline);
  EXPECT_NEAR(circle->geometry.radius, 20, kTol);
  EXPECT_NEAR(circle->geometry.centre.x, 0, kTol);
  EXPECT_NEAR(circle->geometry.centre.y, 30, kTol);
  EXPECT_EQ(circle->typeCode, 1);
  freeSolidSections(&sections);
}

}  // namespace solid_sections_fit_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace solid_sections_fit_test {

using engine::BoundingBox;
using engine::Item;
using engine::ItemListPtr;
using namespace solid_fixture;

TEST(SolidSectionsFit, OddCrossingsFitWhenTheMiddleIsOnTheAxis) {
  // At the flat top of a cylinder the crossings are -10, 0 and 10.
  Item* a = nullptr;
  addPolyline(&a, {{0, 0}, {-10, 0}, {-10, 50}, {0, 50}});
  Item* b = nullptr;
  addPolyline(&b, {{0, 0}, {10, 0}, {10, 50}, {0, 50}});
  ItemListPtr oa(a), ob(b);
  SolidSection* section = newSolidSection();
  section->outline = testkit::rectangle(30, 45, 50, 55);
  section->height = 50;
  section->centreX = 40;
  Item* errors = nullptr;
  ASSERT_TRUE(fitSectionsToProfile(a, b, &section, &errors));
  BoundingBox box;
  engine::itemListBox(section->outline, &box);
  EXPECT_NEAR(box.xmin, -10, engine::kPointToleranceD);
  EXPECT_NEAR(box.xmax, 10, engine::kPointToleranceD);
  EXPECT_NEAR(box.ymin, -5, engine::kPointToleranceD);
  EXPECT_NEAR(section->distanceOnSideB, 60, 0.01);
  freeSolidSections(&section);
}

}  // namespace solid_sections_fit_test
}  // namespace
}  // namespace fold
