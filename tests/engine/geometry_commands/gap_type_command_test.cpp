// LGAPTYPE: the cut-and-gap measures (first and last piece, start land and
// how the pattern ends) in a table, cuts alternating with creases, and the
// zipper profile of two- and three-piece teeth in a row turned by 30
// degrees. Every expected value is worked out by hand from the fixture.
#include "engine/geometry_commands/gap_type_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/geometry/item_list.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace gap_type_command_test {

// Lines from point to point, each of its line type.
Item* pieces(const std::vector<std::pair<Point2D, Point2D>>& ends, const std::vector<int16_t>& types = {}) {
  Item* list = nullptr;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    LineItem* line = testkit::line(ends[i].first, ends[i].second);
    line->typeCode = i < types.size() ? types[i] : 1;
    appendItem(&list, line);
  }
  return list;
}

// Three cuts 6 long with gaps of 2 along x: 0..6, 8..14, 16..22.
Item* threeCuts() { return pieces({{{0, 0}, {6, 0}}, {{8, 0}, {14, 0}}, {{16, 0}, {22, 0}}}); }

class GapTypeTest : public DrawingFixture {
 protected:
  float number(const std::string& name) {
    float value = 0.0f;
    if (getNumberVariable(&workspace.variables.store, engineStatus().statusCode, name, value) != 1) return -999.0f;
    return value;
  }
};

TEST_F(GapTypeTest, CutAndGapMeasuresFromTheReferencePoints) {
  const struct {
    const char* what;
    Point2D first, last;
    bool startsWithCut;
    float f, a, land;
    int landAtEnd;
  } cases[] = {
      // From the cuts' own ends: first and last cut, half a cut.
      {"cut ends", {0, 0}, {22, 0}, true, 6, 6, 3, 0},
      // A gap's length before and after: half a gap.
      {"equal gaps", {-1, 0}, {23, 0}, false, 1, 1, 1, 0},
      // Five before and after: half a gap and one whole period.
      {"whole periods", {-5, 0}, {27, 0}, false, 5, 5, 9, 0},
      // A whole gap after only: the land is that gap, ending on it.
      {"gap at the end", {-1, 0}, {24, 0}, false, 1, 2, 2, 2},
      // Unequal otherwise: the land is the first measure.
      {"unequal", {-1, 0}, {23.5f, 0}, false, 1, 1.5f, 1, 1},
  };
  for (const auto& c : cases) {
    Item* path = nullptr;
    const CutGapMeasure m =
        measureCutGapPattern(&workspace, 1, {c.first, {11, 0}, c.last}, 2.0f, 6.0f, threeCuts(), &path);
    EXPECT_EQ(m.gapType, 0) << c.what;
    EXPECT_EQ(m.startsWithCut, c.startsWithCut) << c.what;
    EXPECT_NEAR(m.first, c.f, 0.005f) << c.what;
    EXPECT_NEAR(m.last, c.a, 0.005f) << c.what;
    EXPECT_NEAR(m.land, c.land, 0.005f) << c.what;
    EXPECT_EQ(m.landAtEnd, c.landAtEnd) << c.what;
    // The path: one straight piece through the three points.
    ASSERT_NE(path, nullptr) << c.what;
    EXPECT_EQ(path->next, nullptr);
    EXPECT_TRUE(isStraight(asLine(path)->geometry)) << c.what;
    freeItemList(&path);
  }
}

TEST_F(GapTypeTest, PiecesRunningBackwardAreTurnedAndOrdered) {
  // The middle cut drawn backward and listed first: turned to run with the
  // path and put between the others; the measures are those of the cuts.
  Item* list = pieces({{{14, 0}, {8, 0}}, {{0, 0}, {6, 0}}, {{16, 0}, {22, 0}}});
  Item* path = nullptr;
  const CutGapMeasure m = measureCutGapPattern(&workspace, 1, {{-1, 0}, {11, 0}, {24, 0}}, 2.0f, 6.0f, list, &path);
  EXPECT_NEAR(m.first, 1.0f, 0.005f);
  EXPECT_NEAR(m.last, 2.0f, 0.005f);
  EXPECT_EQ(m.landAtEnd, 2);
  freeItemList(&path);
}

TEST_F(GapTypeTest, CutsBetweenCreasesMeasureTheCutsFromTheStart) {
  // Base type 5: creases (type 2) between cuts; the first piece is a cut.
  Item* list = pieces({{{0, 0}, {6, 0}}, {{6, 0}, {8, 0}}, {{8, 0}, {14, 0}}, {{14, 0}, {16, 0}}, {{16, 0}, {22, 0}}},
                      {1, 2, 1, 2, 1});
  Item* path = nullptr;
  CutGapMeasure m = measureCutGapPattern(&workspace, 5, {{0, 0}, {11, 0}, {22, 0}}, 2.0f, 6.0f, list, &path);
  EXPECT_EQ(m.gapType, 2);
  EXPECT_TRUE(m.startsWithCut);
  EXPECT_NEAR(m.first, 6.0f, 0.005f);
  EXPECT_NEAR(m.land, 3.0f, 0.005f);
  freeItemList(&path);
  // Base type 255 starting and ending on its gap pieces (type 223): they
  // are measured, 2 each: the land is half a gap.
  list = pieces({{{6, 0}, {8, 0}}, {{8, 0}, {14, 0}}, {{14, 0}, {16, 0}}}, {223, 1, 223});
  m = measureCutGapPattern(&workspace, 255, {{6, 0}, {11, 0}, {16, 0}}, 2.0f, 6.0f, list, &path);
  EXPECT_EQ(m.gapType, 223);
  EXPECT_FALSE(m.startsWithCut);
  EXPECT_NEAR(m.first, 2.0f, 0.005f);
  EXPECT_NEAR(m.last, 2.0f, 0.005f);
  EXPECT_NEAR(m.land, 1.0f, 0.005f);
  freeItemList(&path);
}

// One tooth from x0: down from (x0, 3) to the base at (x0 + 2, 0), along it
// to x0 + 6 (two pieces) or to x0 + 5 and up to (x0 + 6, 1) (three), turned
// about the origin by the angle.
Item* teeth(int count, bool three, float angle) {
  Item* list = nullptr;
  const float c = std::cos(angle), s = std::sin(angle);
  auto turn = [&](Point2D p) { return Point2D{c * p.x - s * p.y, s * p.x + c * p.y}; };
  for (int i = 0; i < count; ++i) {
    const float x0 = 10.0f * i;
    std::vector<std::pair<Point2D, Point2D>> ends{{{x0, 3}, {x0 + 2, 0}}};
    if (three) {
      ends.push_back({{x0 + 2, 0}, {x0 + 5, 0}});
      ends.push_back({{x0 + 5, 0}, {x0 + 6, 1}});
    } else {
      ends.push_back({{x0 + 2, 0}, {x0 + 6, 0}});
    }
    for (auto& [a, b] : ends) appendItem(&list, testkit::line(turn(a), turn(b)));
  }
  return list;
}

TEST_F(GapTypeTest, ZipperProfileOfTurnedTeeth) {
  const float angle = 0.5235988f;  // 30 degrees
  ItemListPtr two(teeth(3, false, angle));
  const ZipperProfile p = measureZipperProfile(&workspace, two.get());
  EXPECT_NEAR(p.repeat, 10.0f, 0.005f);
  EXPECT_NEAR(p.direction.x, std::cos(angle), 1e-5f);
  EXPECT_NEAR(p.direction.y, std::sin(angle), 1e-5f);
  EXPECT_FALSE(p.threePieces);
  EXPECT_FALSE(p.otherSide);
  EXPECT_NEAR(p.width, 3.0f, 0.005f);
  EXPECT_NEAR(p.run, 2.0f, 0.005f);
  EXPECT_NEAR(p.base, 4.0f, 0.005f);
  EXPECT_NEAR(p.offset, 0.0f, 0.005f);
  EXPECT_NEAR(p.blend, 0.0f, 0.005f);
  EXPECT_NEAR(p.land, 4.0f, 0.005f);  // base + last piece - tooth's last piece, whole units
  ItemListPtr three(teeth(3, true, angle));
  const ZipperProfile q = measureZipperProfile(&workspace, three.get());
  EXPECT_TRUE(q.threePieces);
  EXPECT_NEAR(q.base, 3.0f, 0.005f);
  EXPECT_NEAR(q.run2, 1.0f, 0.005f);
  EXPECT_NEAR(q.width2, 1.0f, 0.005f);
  EXPECT_NEAR(q.land, 1.5875f, 0.005f);
  // One straight piece per tooth: the repeat and the height, the rest 0.
  ItemListPtr flat(pieces({{{0, 0}, {4, 0}}, {{10, 0}, {14, 0}}}));
  const ZipperProfile f = measureZipperProfile(&workspace, flat.get());
  EXPECT_NEAR(f.repeat, 10.0f, 0.005f);
  EXPECT_NEAR(f.width, 0.0f, 0.005f);
  EXPECT_EQ(f.base, 0.0f);
  EXPECT_EQ(f.land, 0.0f);
}

TEST_F(GapTypeTest, ZipperTeethBecomeOneLineOnTheirBase) {
  const float angle = 0.5235988f;
  int16_t n = 100;
  for (Item* item = teeth(3, false, angle); item;) {
    Item* next = item->next;
    item->next = nullptr;
    item->number = n;
    n = static_cast<int16_t>(n + 100);
    insertItemInSection(&workspace, item, workspace.root, nullptr);
    item = next;
  }
  EXPECT_EQ(run("LGAPTYPE 1..6 GENTYPES -1 TO 0,0 8.66,5 GAP 0 LENGTHS 0 SNAME 'Zip'"), "");
  ItemTreeNode* section = findSectionNode(workspace.root, 100);
  ASSERT_NE(section, nullptr);
  const LineItem* line = lineAt(100, section);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->typeCode, 41);
  // From the first tooth's top corner's foot to the last tooth's end, on
  // the base: (0, 0) to 26 along the turned x axis.
  EXPECT_TRUE(testkit::pointsNear(line->geometry.start, Point2D{0, 0}, 0.005f));
  EXPECT_TRUE(testkit::pointsNear(line->geometry.end, Point2D{26 * std::cos(angle), 26 * std::sin(angle)}, 0.005f));
  const struct {
    const char* member;
    float value;
  } expected[] = {{"ZIPPER", 10}, {"WIDTH", 3}, {"BLEND", 0}, {"LAND", 4},  {"RUN", 2},  {"BASE", 4},
                  {"OFFSET", 0},  {"RUN2", 0},  {"WIDTH2", 0}, {"GENTP", 13}, {"TCODE", 41}};
  for (const auto& e : expected)
    EXPECT_NEAR(number(std::string("TYPES.TP1.") + e.member), e.value, 0.005f) << e.member;
  EXPECT_EQ(lineAt(200), nullptr);  // the teeth are gone
}

}  // namespace gap_type_command_test
}  // namespace
}  // namespace engine
