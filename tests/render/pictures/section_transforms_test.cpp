// Section items transformed in place: arcs as Bezier curves checked against
// the circle, a mirrored closed outline kept counter-clockwise, texts
// through their three points, nested sections and new item numbers.
#include "render/pictures/section_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace render {
namespace {
namespace section_transforms_test {

// Checks arcAsBeziers and transformSectionItems on small shapes whose results can be worked out by
// hand. The arc test samples the returned list of curves with bezierAt. The section tests share a
// fixture that fills a section through add, transforms it in place and reads it back through
// items. They read the items again after the transform because an arc comes back as a different
// kind of item.
constexpr double kPi = 3.14159265358979;

// Evaluates one coordinate of a cubic Bezier, with s from 0 at p0 to 1 at p3; at s = 0.5 the
// weights are 1/8, 3/8, 3/8 and 1/8.
double bezierAt(double s, double p0, double p1, double p2, double p3) {
  const double u = 1 - s;
  return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

TEST(SectionTransforms, ArcsBecomeCurvesOnTheirCircle) {
  struct Case {
    double sweep;
    // One curve may span slightly more than a quarter turn: 1.04 quarters stay whole, 1.06 are
    // split in two, and 3.96 need four.
    int pieces;
  } const cases[] = {{kPi / 2, 1}, {-kPi / 2 * 1.04, 1}, {kPi / 2 * 1.06, 2}, {kPi, 2}, {2 * kPi * 0.99, 4}};
  for (const Case& c : cases) {
    engine::LineItem* source = testkit::preciseArc({1, 2}, 10.0f, 0.3, c.sweep, 3);
    engine::Item* pieces = arcAsBeziers(source);
    EXPECT_EQ(engine::countItems(pieces), c.pieces) << c.sweep;
    // Starts at the arc's own start and then follows each piece's end, so a gap or a reversed
    // piece fails, for the negative sweep too.
    engine::Point2D last = source->geometry.start;
    for (engine::Item* p = pieces; p; p = p->next) {
      ASSERT_EQ(p->kind, engine::ItemKind::Bezier);
      EXPECT_EQ(p->typeCode, 3);
      const auto* b = static_cast<const engine::BezierItem*>(p);
      EXPECT_NEAR(b->start.x, last.x, testkit::kComputedTolerance);  // the pieces join
      EXPECT_NEAR(b->start.y, last.y, testkit::kComputedTolerance);
      last = b->end;
      for (double s : {0.25, 0.5, 0.75}) {
        // Taking off the centre (1, 2) makes the hypot below the distance from the centre, which
        // must be the radius 10.
        const double x = bezierAt(s, b->start.x, b->control1.x, b->control2.x, b->end.x) - 1;
        const double y = bezierAt(s, b->start.y, b->control1.y, b->control2.y, b->end.y) - 2;
        EXPECT_NEAR(std::hypot(x, y), 10.0, 0.01) << c.sweep;
      }
    }
    EXPECT_NEAR(last.x, source->geometry.end.x, testkit::kComputedTolerance);
    engine::freeItemList(&pieces);
    // The source arc is still the caller's after the conversion, so it is freed apart from the
    // pieces.
    engine::Item* item = source;
    engine::freeItemList(&item);
  }
  // The chord is 0.001 times the root of 2, about 0.0014.
  engine::LineItem* tiny = testkit::preciseArc({0, 0}, 0.001f, 0, kPi / 2, 3);  // chord below 0.005: a line
  engine::Item* line = arcAsBeziers(tiny);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, engine::ItemKind::Line);
  engine::freeItemList(&line);
  engine::Item* item = tiny;
  engine::freeItemList(&item);
}

class SectionItems : public ::testing::Test {
 protected:
  SectionItems() {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    section = engine::defineSection(engine::newNamedSectionNode("OUTLINE"), "OUTLINE", 1, ws.root);
  }
  void add(engine::Item* item, std::int16_t number, engine::ItemTreeNode* to = nullptr) {
    item->number = number;
    engine::insertItemInSection(&ws, item, to ? to : section, nullptr);
  }
  // Lists only the section's direct items; entries without an item, such as nested sections, are
  // skipped.
  std::vector<engine::Item*> items(engine::ItemTreeNode* of) {
    std::vector<engine::Item*> out;
    engine::forEachEntry(of, [&](const engine::SectionEntry& e) {
      if (e.item) out.push_back(e.item);
    });
    return out;
  }
  // Must stay declared before ws, which is bound to the workspace it owns.
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  engine::ItemTreeNode* section = nullptr;
};

TEST_F(SectionItems, AMirroredClosedOutlineStaysCounterClockwise) {
  section->record->sectionClass = 1005;
  // A 10 x 10 square counter-clockwise whose top right corner is rounded.
  add(engine::makeLine({0, 0}, {10, 0}), 100);
  add(engine::makeLine({10, 0}, {10, 8}), 200);
  // Runs from (10, 8) to (8, 10) about (8, 8), closing the gap between the lines on either side.
  add(testkit::preciseArc({8, 8}, 2.0f, 0, kPi / 2, 3), 300);
  add(engine::makeLine({8, 10}, {0, 10}), 400);
  add(engine::makeLine({0, 10}, {0, 0}), 500);
  // The first two values are the shift, then come the x and y factors of each coordinate: x
  // becomes -x and y stays.
  const engine::Transform2D mirror{0, 0, -1, 0, 0, 1};
  transformSectionItems(&ws, mirror, section);
  const std::vector<engine::Item*> after = items(section);
  ASSERT_EQ(after.size(), 5u);
  engine::Item* run = nullptr;
  // Walking backwards and prepending gives a list in section order. Copies are linked so that the
  // section's own items keep their next pointers.
  for (auto it = after.rbegin(); it != after.rend(); ++it) {
    engine::Item* copy = engine::copyItem(*it);
    copy->next = run;
    run = copy;
  }
  // The square less a corner of (4 - pi) by hand.
  EXPECT_NEAR(signedItemArea(run), 100.0 - (4.0 - kPi), 0.01);
  engine::freeItemList(&run);
  // The arc is the middle one of five, so it keeps index 2 even when the order is reversed.
  EXPECT_EQ(after[2]->kind, engine::ItemKind::Bezier);
  for (engine::Item* item : after) {
    EXPECT_GT(item->number, 0);
    EXPECT_LT(item->number, 29900);
  }
  EXPECT_LT(section->box.xmax, 0.01f);  // the box moved with the items
  EXPECT_NEAR(section->box.xmin, -10.0f, 0.01f);

  // The same outline in an ordinary section keeps its turned direction.
  engine::ItemTreeNode* plain = engine::defineSection(engine::newNamedSectionNode("PLAIN"), "PLAIN", 2, ws.root);
  add(engine::makeLine({0, 0}, {10, 0}), 100, plain);
  add(engine::makeLine({10, 0}, {0, 10}), 200, plain);
  add(engine::makeLine({0, 10}, {0, 0}), 300, plain);
  transformSectionItems(&ws, mirror, plain);
  const std::vector<engine::Item*> turned = items(plain);
  ASSERT_EQ(turned.size(), 3u);
  // The first line still ends at the mirrored (10, 0); a reversed outline would begin with the
  // line on the y axis, ending at x = 0.
  EXPECT_NEAR(static_cast<engine::LineItem*>(turned[0])->geometry.end.x, -10.0f, testkit::kRoundingTolerance);
}

TEST_F(SectionItems, TextsFollowTheirThreePointsAndNestedSectionsComeAlong) {
  auto* text = engine::newItemOf<engine::TextItem>();
  text->placement.size = 2.0f;
  text->placement.position = {1, 1};
  text->widthScale = 1.5f;
  text->expand = 0.4f;
  add(text, 100);
  engine::ItemTreeNode* inner = engine::defineSection(engine::newNamedSectionNode("INNER"), "INNER", 5, section);
  add(engine::makeLine({0, 0}, {1, 0}), 100, inner);

  // A quarter turn and a scale of 2.
  const engine::Transform2D turn{5, 0, 0, -2, 2, 0};
  transformSectionItems(&ws, turn, section);
  const std::vector<engine::Item*> after = items(section);
  ASSERT_EQ(after.size(), 1u);
  const auto* moved = static_cast<const engine::TextItem*>(after[0]);
  EXPECT_NEAR(moved->placement.position.x, 3.0f, testkit::kRoundingTolerance);  // (5 - 2 y, 2 x)
  EXPECT_NEAR(moved->placement.position.y, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(moved->placement.angle, kPi / 2, testkit::kRoundingTolerance);
  EXPECT_NEAR(moved->placement.size, 4.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(moved->placement.slant, 0.0f, testkit::kRoundingTolerance);
  // The width scale is a ratio and stays, while expand grows with the scale, from 0.4 to 0.8.
  EXPECT_NEAR(moved->widthScale, 1.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(moved->expand, 0.8f, testkit::kRoundingTolerance);
  const std::vector<engine::Item*> nested = items(engine::lookupSection(&ws, section, "INNER"));
  ASSERT_EQ(nested.size(), 1u);
  // The inner line's end (1, 0) lands on (5, 2), though only the outer section was passed to the
  // transform.
  EXPECT_NEAR(static_cast<engine::LineItem*>(nested[0])->geometry.end.y, 2.0f, testkit::kRoundingTolerance);
}

}  // namespace section_transforms_test
}  // namespace
}  // namespace render
