// Perforations and partial cuts joined where they cross near their ends,
// and corners cut between two lines.
#include "fold/outlines/part_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/icode_writer.h"
#include "testkit/line_type_defs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace part_lines_test {

TEST(JoinCrossingEnds, OvershootsAreTrimmedMiddlesLeftAlone) {
  struct Case {
    const char* name;
    engine::Point2D rStart, rEnd;
    int16_t rType;
    bool joined;
  };
  // The first line runs from (0, 0) to (10, 0). In the first case the lines cross at (9, 0), 1
  // inside an end of each, and both are trimmed to it. In the second the first line is lengthened
  // by 1.4 to reach x = 11.4. At the middles the crossing is 5 and 3 away from the nearest ends,
  // too far to join.
  const Case cases[] = {
      {"overshoot by 1", {9, -1}, {9, 5}, 4, true},
      {"short of it by 1.4", {11.4f, 0}, {11.4f, 6}, 4, true},
      {"crossing at the middles", {5, -3}, {5, 3}, 4, false},
      {"other line type", {9, -1}, {9, 5}, 3, false},
      {"cuts are not joined", {9, -1}, {9, 5}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first line is a cut only when the second is one too, so that case has equal types and
    // still must not join. In the type 3 case the first line stays at 4 and the types differ.
    engine::LineItem* p = testkit::line({0, 0}, {10, 0}, c.rType == 1 ? int16_t(1) : int16_t(4));
    engine::LineItem* r = testkit::line(c.rStart, c.rEnd, c.rType);
    p->next = r;
    engine::Item* list = p;
    joinCrossingEnds(nullptr, list);
    if (c.joined) {
      // The second line is upright, so its x is where the crossing lies and also the first line's
      // new length. Its own start moves to y = 0, which leaves a length equal to its end's y.
      EXPECT_NEAR(p->geometry.end.x, c.rStart.x, testkit::kRoundingTolerance);
      EXPECT_NEAR(p->geometry.length, c.rStart.x, testkit::kRoundingTolerance);
      EXPECT_NEAR(r->geometry.start.y, 0.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(r->geometry.length, c.rEnd.y, testkit::kRoundingTolerance);
    } else {
      // Compared exactly, since lines that are not joined must keep their coordinates untouched.
      EXPECT_EQ(p->geometry.end.x, 10.0f);
      EXPECT_EQ(r->geometry.start.y, c.rStart.y);
    }
    engine::freeItemList(&list);
  }
}

TEST(CutCornerBetween, EachLineStopsAtTheOthersOffset) {
  engine::LineItem* a = testkit::line({10, 0}, {0, 0}, 1);
  engine::LineItem* b = testkit::line({0, 0}, {0, 10}, 1);
  engine::Item* out = nullptr;
  // The corner point is the end of a and the start of b, and those are the two ends that move. The
  // new link runs from (3, 0) to (0, 2), hence the length sqrt(9 + 4) below.
  ASSERT_TRUE(cutCornerBetween({0, 0}, a, 2.0f, b, 3.0f, &out));
  // a stops where b offset by 3 towards it crosses it: x = 3; b at y = 2.
  EXPECT_NEAR(a->geometry.end.x, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(b->geometry.start.y, 2.0f, testkit::kRoundingTolerance);
  ASSERT_NE(out, nullptr);
  const auto* link = engine::asLine(out);
  EXPECT_EQ(link->typeCode, 1);
  EXPECT_NEAR(link->geometry.length, std::sqrt(13.0f), testkit::kRoundingTolerance);
  // The link and the two lines are three separate lists here, so each is freed by itself.
  engine::freeItemList(&out);
  engine::Item* list = a;
  engine::freeItemList(&list);
  list = b;
  engine::freeItemList(&list);
}

}  // namespace part_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace part_lines_test {

// Profile designs written to a scratch folder and named by line type 41.
struct ProfileFiles : engine::testing::TreeWorkspace {
  ProfileFiles() : folder(testkit::testScratchFolder("profile-")) {
    // The single line type has index 1 but code 41. Profiles are asked for by the code, while the
    // members are set by the index.
    testkit::setLineTypeCount(&workspace, 1);
    EXPECT_TRUE(testkit::setLineTypeMember(&workspace, 1, "TCODE", 41));
    EXPECT_TRUE(testkit::setLineTypeMember(&workspace, 1, "COLOR", 5));
  }
  ~ProfileFiles() { std::filesystem::remove_all(folder); }
  // Writes the design over the one file of this folder and names it in the line type before
  // loading, so a later call replaces the earlier design. The colour pointer may be null.
  engine::ItemListPtr load(testkit::DesignWriter design, int32_t* colour) {
    const std::string path = (folder / "profile.xrq").string();
    EXPECT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(design)));
    EXPECT_TRUE(testkit::setLineTypeText(&workspace, 1, "WNAME$", path));
    return loadLineTypeProfile(&workspace, 41, colour);
  }
  std::filesystem::path folder;
};

TEST(LineTypeProfile, OneClosedChainPlacedAndMarked) {
  ProfileFiles files;
  // A 4 x 2 rectangle at (10, 5) drawn clockwise, with a half circle of
  // radius 1 on its top: placed with x = 0 in its middle and y = 0 at its
  // bottom, turned counterclockwise, the arc cut into lines.
  testkit::DesignWriter design("TOP");
  design.number(100);
  // The arc goes clockwise from (11, 7) over (12, 8) to (13, 7). Placing takes 12 from x and 5
  // from y, which gives the box of -2 to 2 by 0 to 3 checked below.
  design.items().moveTo(10, 5).lineTo(10, 7).lineTo(11, 7).arc(12, 7, -3.14159265f).lineTo(14, 7).lineTo(14, 5)
      .lineTo(10, 5);
  int32_t colour = 0;
  const engine::ItemListPtr profile = files.load(design, &colour);
  ASSERT_NE(profile.get(), nullptr);
  EXPECT_EQ(colour, 5);
  engine::BoundingBox box;
  engine::itemListBox(profile.get(), &box);
  EXPECT_NEAR(box.xmin, -2.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.xmax, 2.0f, engine::kPointTolerance);
  EXPECT_NEAR(box.ymin, 0.0f, engine::kPointTolerance);
  // The tolerance is wider here because the top of the arc is now made of chords, whose corners
  // may miss the highest point.
  EXPECT_NEAR(box.ymax, 3.0f, 0.01f);
  double area = 0.0;
  int corners = 0, lines = 0;
  for (engine::Item* i = profile.get(); i; i = i->next) {
    const engine::LineItem* l = engine::asLine(i);
    ASSERT_LT(l->geometry.radius, 0.0f);
    // Sums twice the signed area, which is positive only for a counterclockwise outline. The
    // rectangle gives 8 and the half circle pi / 2, about 9.57 together; chords inside the arc
    // lose a little of it.
    area += double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
    corners += l->marker;
    ++lines;
  }
  EXPECT_NEAR(area / 2.0, 8.0 + 3.14159265 / 2.0, 0.02);  // counterclockwise
  // Five lines come from the straight sides, the top counting as two, so more than ten means at
  // least six pieces for the arc.
  EXPECT_GT(lines, 10);
  // The rectangle's four corners and the two where the arc meets the top.
  EXPECT_EQ(corners, 6);
  // The list starts after a corner: its last line ends at one.
  const engine::Item* last = profile.get();
  while (last->next) last = last->next;
  EXPECT_EQ(engine::asLine(last)->marker, 1);
}

TEST(LineTypeProfile, NoProfileWithoutOneClosedChain) {
  ProfileFiles files;
  // Both squares are closed and sound by themselves; it is having two chains that gives no
  // profile.
  testkit::DesignWriter two("TOP");
  two.number(100);
  two.items().moveTo(0, 0).lineTo(1, 0).lineTo(1, 1).lineTo(0, 1).lineTo(0, 0);
  two.items().moveTo(5, 0).lineTo(6, 0).lineTo(6, 1).lineTo(5, 1).lineTo(5, 0);
  EXPECT_EQ(files.load(two, nullptr).get(), nullptr);
  EXPECT_EQ(loadLineTypeProfile(&files.workspace, 0, nullptr).get(), nullptr);
  EXPECT_EQ(loadLineTypeProfile(&files.workspace, 42, nullptr).get(), nullptr);  // no design named
  EXPECT_TRUE(testkit::setLineTypeText(&files.workspace, 1, "WNAME$", (files.folder / "missing.xrq").string()));
  EXPECT_EQ(loadLineTypeProfile(&files.workspace, 41, nullptr).get(), nullptr);
}

TEST(AttachNamedSection, NumberedAfterTheParentsLastItem) {
  engine::testing::TreeWorkspace ws;
  ws.add(engine::makeLine({0, 0}, {1, 0}));
  engine::Item* list = testkit::line({0, 0}, {0, 1}, 2);
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&list, 0, &tree);
  const int16_t last = engine::lastItemNumber(ws.root());
  attachNamedSection(ws.root(), tree, "CREASES");
  // The section takes the parent's last number plus 10, so the number is read before the call.
  EXPECT_EQ(engine::lastItemNumber(ws.root()), last + 10);
  attachNamedSection(ws.root(), nullptr, "NONE");  // no tree, nothing filed
  EXPECT_EQ(engine::lastItemNumber(ws.root()), last + 10);
}

}  // namespace part_lines_test
}  // namespace
}  // namespace fold
