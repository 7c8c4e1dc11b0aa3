// Trimming fold ends, blocked paths, straight cut runs, edge folds of bend
// lines and the same-face test of outlines.
#include "fold/outlines/face_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/text_measure.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/fold_state_restore.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace face_tests_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

Item* arcFrom(Point2D start, float radius, float sweep, float heading) {
  // Counterclockwise arc leaving start in the heading direction.
  const Point2D centre{start.x - radius * std::sin(heading), start.y + radius * std::cos(heading)};
  const float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
  const Point2D end{centre.x + radius * std::cos(a0 + sweep), centre.y + radius * std::sin(a0 + sweep)};
  return testkit::arcBetween(start, end, sweep, 2);
}

struct OwnedFold : Fold {
  ~OwnedFold() { engine::freeItemList(&lineItems); }
};

TEST(TrimFoldEnds, TooCurvedCases) {
  {  // elements 10 long whose ends are 6 apart
    OwnedFold fold;
    fold.lineItems = testkit::line({0, 0}, {3, 4}, 2);
    fold.lineItems->next = testkit::line({3, 4}, {6, 0}, 2);
    fold.start = {0, 0};
    fold.end = {6, 0};
    EXPECT_EQ(trimFoldEnds(&fold), kTrimTooCurved);
  }
  // A straight run with a 40-degree arc between two pieces: radius 25 lets
  // the trim go on, radius 15 stops it.
  const float sweep = 40.0f * 3.14159265f / 180.0f;
  for (float radius : {25.0f, 15.0f}) {
    OwnedFold fold;
    Item* arc = arcFrom({10, 0}, radius, sweep, 0.0f);
    const Point2D arcEnd = engine::asLine(arc)->geometry.end;
    fold.lineItems = testkit::line({0, 0}, {10, 0}, 2);
    fold.lineItems->next = arc;
    arc->next = testkit::line(arcEnd, {arcEnd.x + 40, arcEnd.y}, 2);
    fold.start = {0, 0};
    fold.end = {arcEnd.x + 40, arcEnd.y};
    const int32_t answer = trimFoldEnds(&fold);
    if (radius < 20) {
      EXPECT_EQ(answer, kTrimTooCurved);
    } else {
      EXPECT_NE(answer, kTrimTooCurved);  // the tangents turn by 40 degrees (dot 0.77)
    }
  }
  OwnedFold curved;
  curved.kind = 2;
  curved.lineItems = testkit::line({0, 0}, {1, 5}, 2);
  EXPECT_EQ(trimFoldEnds(&curved), kTrimKept);
}

TEST(TrimFoldEnds, GentleEndPiecesOffTheLineAreDropped) {
  // End pieces that turn gently (tangent dot 0.602 with the middle piece)
  // but stand more than 55 degrees off the fold's line are cut away.
  const float rad = 3.14159265f / 180.0f;
  const Point2D a{0, 0};
  const Point2D b{a.x + std::cos(56 * rad), a.y + std::sin(56 * rad)};
  const Point2D c{b.x + 9 * std::cos(3 * rad), b.y + 9 * std::sin(3 * rad)};
  const Point2D d{c.x + std::cos(56 * rad), c.y + std::sin(56 * rad)};
  OwnedFold fold;
  fold.lineItems = testkit::line(a, b, 2);
  fold.lineItems->next = testkit::line(b, c, 2);
  fold.lineItems->next->next = testkit::line(c, d, 2);
  fold.start = a;
  fold.end = {d.x, a.y};  // the fold's line runs along x
  EXPECT_EQ(trimFoldEnds(&fold), kTrimShortened);
  EXPECT_EQ(engine::countItems(fold.lineItems), 1);
  EXPECT_FLOAT_EQ(fold.start.x, b.x);
  EXPECT_FLOAT_EQ(fold.end.x, c.x);
  // A straight fold keeps its ends.
  OwnedFold straight;
  straight.lineItems = testkit::line({0, 0}, {10, 0}, 2);
  straight.start = {0, 0};
  straight.end = {10, 0};
  EXPECT_EQ(trimFoldEnds(&straight), kTrimKept);
  EXPECT_EQ(straight.end.x, 10.0f);
}

TEST(TrimFoldEnds, AWanderingRestBecomesACurvedFold) {
  // Steep end pieces (56 degrees) are cut; the rest zigzags at +-20 degrees
  // over 10, its ends 10 cos 20 = 9.397 apart (by hand), longer than
  // 1.0001 x 9.397 + 0.02: the fold is curved now, unless it is of kind 4.
  const float rad = 3.14159265f / 180.0f;
  const Point2D a{0, 0};
  const Point2D b{std::cos(56 * rad), std::sin(56 * rad)};
  const Point2D m{b.x + 5 * std::cos(20 * rad), b.y + 5 * std::sin(20 * rad)};
  const Point2D c{m.x + 5 * std::cos(20 * rad), b.y};
  const Point2D d{c.x + std::cos(56 * rad), c.y - std::sin(56 * rad)};
  for (int16_t kind : {0, 1, 4}) {
    OwnedFold fold;
    fold.kind = kind;
    fold.lineItems = testkit::line(a, b, 2);
    fold.lineItems->next = testkit::line(b, m, 2);
    fold.lineItems->next->next = testkit::line(m, c, 2);
    fold.lineItems->next->next->next = testkit::line(c, d, 2);
    fold.start = a;
    fold.end = d;
    fold.direction = {0, 1};
    EXPECT_EQ(trimFoldEnds(&fold), kTrimShortened) << kind;
    EXPECT_EQ(engine::countItems(fold.lineItems), 2);
    EXPECT_EQ(fold.kind, kind == 4 ? 4 : 2);
    EXPECT_NEAR(fold.direction.x, 1.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(fold.direction.y, 0.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(fold.end.x - fold.start.x, 10 * std::cos(20 * rad), testkit::kComputedTolerance);
  }
}

TEST(FaceTests, SegmentBlockedByCrossingsBeforeThePoint) {
  Item* wall = testkit::line({5, -1}, {5, 1}, 1);
  Item* tiny = testkit::line({2, -0.001f}, {2, 0.002f}, 1);  // shorter than 0.005: ignored
  wall->next = tiny;
  EXPECT_TRUE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {10, 0}, wall));
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {5, 0}, wall));   // crossing at the point itself
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 1, {12, 0}, wall));  // from the second point
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {0.004f, 0}, wall));
  engine::freeItemList(&wall);
}

TEST(FaceTests, EdgeFoldOfBendLineAndStraightCuts) {
  OwnedFold fold;
  fold.kind = 5;
  fold.lineItems = testkit::line({0, 0}, {1, 0}, 101);
  EXPECT_TRUE(isKind5Type101Fold(&fold));
  fold.lineItems->typeCode = 2;
  EXPECT_FALSE(isKind5Type101Fold(&fold));

  struct Case {
    float cutLength, offPlain;
    bool straight;
  };
  for (const Case& c :
       {Case{4, engine::kPointTolerance, true}, Case{4, 0.02f, false}, Case{0.005f, 0, false}}) {
    Item* list = testkit::line({0, 0}, {c.cutLength, 0}, 1);
    list->next = testkit::line({c.cutLength, 0}, {c.cutLength + 1, 2 * c.offPlain}, 2);  // midpoint off by offPlain
    list->next->next = testkit::line({c.cutLength + 1, 2 * c.offPlain}, {c.cutLength + 2, 0}, 2);
    EXPECT_EQ(cutListIsStraight(list), c.straight) << c.cutLength << " " << c.offPlain;
    engine::freeItemList(&list);
  }
  Item* noCuts = testkit::line({0, 0}, {4, 0}, 2);
  EXPECT_FALSE(cutListIsStraight(noCuts));
  engine::freeItemList(&noCuts);
}

TEST(FaceTests, SameFaceOutlineByBoxAndAreaRatio) {
  Face face;
  face.outline = testkit::rectangle(0, 0, 4, 4);  // area 16
  engine::BoundingBox box{0, 4, 0, 4};
  struct Case {
    float w, h;
    engine::BoundingBox box;
    bool same;
  };
  // Outlines inside the same box (within 0.5) whose areas differ.
  const Case cases[] = {
      {4, 4, box, true},
      {4, 1, box, false},  // exactly a quarter: not the same face
      {4, 1.01f, box, true},
      {4, 4, {0, 4.6f, 0, 4}, false},  // boxes a side more than 0.5 apart
  };
  for (const Case& c : cases) {
    Item* list = testkit::rectangle(0, 0, c.w, c.h);
    EXPECT_EQ(isSameFaceOutline(&face, list, c.box), c.same) << c.w << "x" << c.h;
    engine::freeItemList(&list);
  }
  // Four times the area, weighted centre far away and not lying on it.
  Item* big = testkit::rectangle(0, 0, 8, 8);
  EXPECT_FALSE(isSameFaceOutline(&face, big, box));
  engine::freeItemList(&big);
  engine::freeItemList(&face.outline);
}

TEST(FaceTests, OutlinesAreComparedAgainInTheirPlainForm) {
  // The 10 x 10 square traced with a spike out and back along y = 1 (the
  // face's outline) and with one along y = 9 (the list): their weighted
  // centres lie 2.48 apart by hand (y 3.76 and 6.24) and neither spike tip
  // lies on the other outline, but without their spikes both are the
  // square: the same face. With the list's corner at the origin cut off
  // (0.4 each way) the face's plain outline no longer lies on it.
  Face face;
  face.outline = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}, {9, 1}, {0, 1}, {0, 0}});
  const engine::BoundingBox box{0, 10, 0, 10};
  Item* spiked = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 9}, {9, 9}, {0, 9}, {0, 0}});
  EXPECT_FALSE(listLiesOnList(face.outline, spiked));
  EXPECT_FALSE(listLiesOnList(spiked, face.outline));
  EXPECT_TRUE(isSameFaceOutline(&face, spiked, box));
  Item* chamfered =
      testkit::path({{0.4f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 9}, {9, 9}, {0, 9}, {0, 0.4f}, {0.4f, 0}});
  EXPECT_FALSE(isSameFaceOutline(&face, chamfered, box));
  engine::freeItemList(&chamfered);

  // The plain forms: the spikes gone, the square's sides merged, both
  // counterclockwise; one running clockwise is turned, and a spike round
  // the loop's end (its last element running back over its first) goes.
  Item* clockwise = testkit::path({{0, 0}, {5, 5}, {5, 15}, {15, 15}, {15, 5.002f}, {15, 5}, {5, 5}, {0, 0}});
  normaliseLoopList(&spiked, &clockwise);
  for (Item* loop : {spiked, clockwise}) {
    EXPECT_EQ(engine::countItems(loop), 4);
    EXPECT_NEAR(engine::itemListSignedArea(loop), 100.0, 0.02);  // the 0.002 step dropped
  }
  EXPECT_TRUE(listLiesOnList(nullptr, spiked));
  engine::freeItemList(&spiked);
  engine::freeItemList(&clockwise);
  engine::freeItemList(&face.outline);
}

TEST(TrimFoldEnds, AxisAndCurveFromTheElements) {
  // Elements from (1, 0) to (9, 0) of a fold running from (10, 0) to
  // (0, 0): its ends keep its sense.
  OwnedFold fold;
  fold.start = {10, 0};
  fold.end = {0, 0};
  fold.lineItems = testkit::line({1, 0}, {5, 0}, 2);
  fold.lineItems->next = testkit::line({5, 0}, {9, 0}, 2);
  orientFoldAxis(&fold);
  EXPECT_EQ(fold.start.x, 9.0f);
  EXPECT_EQ(fold.end.x, 1.0f);
  EXPECT_EQ(fold.middle.x, 5.0f);
  EXPECT_EQ(fold.direction.x, -1.0f);
  // Curved when the elements run longer than chord x 1.0001 + 0.02: 8
  // long over a chord of 8 is not; a kink of 0.5 (8.0623 by hand) is.
  const struct {
    float kinkHeight;
    int16_t kind;
  } cases[] = {{0.0f, 1}, {0.1f, 1}, {0.5f, 2}};
  for (const auto& c : cases) {
    OwnedFold f;
    f.kind = 1;
    f.start = {1, 0};
    f.end = {9, 0};
    f.lineItems = testkit::line({1, 0}, {5, c.kinkHeight}, 2);
    f.lineItems->next = testkit::line({5, c.kinkHeight}, {9, 0}, 2);
    reclassifyFoldCurve(&f);
    EXPECT_EQ(f.kind, c.kind) << c.kinkHeight;
  }
}

class SectionDirections : public testing::SceneFixture {};

TEST_F(SectionDirections, TheLastMatchingItemInTheWindowDecides) {
  ws()->root = engine::newNamedSectionNode("");
  ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "P1", 100, ws()->root);
  int16_t number = 100;
  auto add = [&](Point2D a, Point2D b, int16_t type) {
    Item* item = testkit::line(a, b, type);
    item->number = number++;
    engine::insertItemInSection(ws(), item, section, nullptr);
  };
  Item* probe = testkit::line({0, 0}, {10, 0}, 2);
  EXPECT_FALSE(sectionItemRunsReversed(section, probe));  // nothing there
  add({10, 0}, {0, 0}, 2);  // the only item of the section, reversed: the first the walk returns
  EXPECT_TRUE(sectionItemRunsReversed(section, probe));
  add({0, 0}, {10, 0}, 1);  // another line type: ignored
  EXPECT_TRUE(sectionItemRunsReversed(section, probe));
  add({0, 0.001f}, {10, 0.001f}, 2);  // a later one the same way decides
  EXPECT_FALSE(sectionItemRunsReversed(section, probe));
  engine::freeItem(&probe);
}

}  // namespace face_tests_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_tests_test {

TEST(FaceTests, SegmentsBelongToTheRegionTheyLieIn) {
  // Region A is the square 0..10, region B the square beside it.
  Item* a = testkit::square(0, 0, 10, false, testkit::kMadeLineType);
  Item* b = testkit::square(10, 0, 10, false, testkit::kMadeLineType);
  Item* aList = engine::copyItemList(a);
  Item* bList = engine::copyItemList(b);
  ItemTreeNode* aTree = nullptr;
  ItemTreeNode* bTree = nullptr;
  engine::buildItemTree(&aList, 0, &aTree);
  engine::buildItemTree(&bList, 0, &bTree);
  const FaceRegion regions[2] = {{a, aTree}, {b, bTree}};
  const FaceRegionSet both{2, regions};
  const FaceRegionSet alone{1, regions};
  struct Case {
    const char* what;
    Point2D p, q;
    bool inA;
  };
  const Case cases[] = {
      {"middle inside", {2, 2}, {4, 4}, true},
      {"middle on the outline", {0, 3}, {0, 5}, true},
      {"middle inside the other region", {12, 2}, {14, 4}, false},
      {"outside, 1 of it inside", {-3, 5}, {1, 5}, true},
      {"outside, 0.4 of it inside", {-3, 5}, {0.4f, 5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(segmentInsideRegion(both, regions[0], c.p, c.q), c.inA) << c.what;
  EXPECT_TRUE(segmentInsideRegion(alone, regions[0], {12, 2}, {14, 4}));  // one region: always
  engine::freeItemTree(&aTree);
  engine::freeItemTree(&bTree);
  engine::freeItemList(&a);
  engine::freeItemList(&b);
}

TEST(FaceTests, TextItemsTakeTheirStyle) {
  FaceTextStyle style;
  style.typeCode = 7;
  style.size = 2.0f;
  style.widthScale = 0.8f;
  style.angle = 0.5f;
  style.slant = 0.1f;
  style.expand = 1.5f;
  style.position = {3, 4};
  for (const bool marked : {false, true}) {
    style.sourceMarked = marked;
    engine::TextItem* item = nullptr;
    makeTextItemFromStyle(u"\u00c4b", style, &item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, engine::ItemKind::Text);
    EXPECT_EQ(item->number, 100);
    EXPECT_EQ(item->typeCode, 7);
    EXPECT_EQ(item->justification, marked ? 8 : 6);
    EXPECT_EQ(engine::stringToStd(item->text),
              "\xc3\x84"
              "b");
    EXPECT_FLOAT_EQ(item->placement.size, 2.0f);
    EXPECT_FLOAT_EQ(item->widthScale, 0.8f);
    EXPECT_FLOAT_EQ(item->placement.angle, 0.5f);
    EXPECT_FLOAT_EQ(item->placement.slant, 0.1f);
    EXPECT_FLOAT_EQ(item->placement.position.x, 3.0f);
    // One line: (1.5 + 0.2) x size high; the width widened by the expansion
    // beyond the 0.53 x size allowance.
    float width = 0.0f, height = 0.0f;
    engine::measureText(nullptr, 0.0f,
                        "\xc3\x84"
                        "b",
                        2.0f, width, height);
    EXPECT_NEAR(item->placement.height, 3.4f, 0.05f);
    EXPECT_NEAR(item->placement.width, (width - 1.06f) * 1.5f + 1.06f, testkit::kComputedTolerance);
    Item* plain = item;
    engine::freeItem(&plain);
  }
}

class BaseFaceSwap : public testing::SceneFixture {
 protected:
  engine::VariableWorkspace* store() { return &ws()->variables.store; }
  void number(const std::string& name, float value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void text(const std::string& name, const char* value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
};

TEST_F(BaseFaceSwap, TheSavedNumberAndTheLongItemDecide) {
  // Faces: the unit squares from x = 0 and x = 1. The long item (1.01) lies
  // on the first face's bottom edge, 0.5 off it, or on it only when
  // mirrored in x.
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* design = addDesign(2);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  const auto longItem = [&](Point2D p, Point2D q) {
    engine::deleteItemByNumber(design->section, 101);
    Item* line = engine::makeLine(p, q);
    line->number = 101;
    engine::insertItemInSection(ws(), line, design->section, nullptr);
  };
  longItem({0, 0}, {1, 0});
  bool off = true;
  EXPECT_FALSE(baseFaceNeedsSwap(ws(), design, "FOLDA.", &off));  // no saved number
  EXPECT_FALSE(off);
  ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLDA."), 0);
  struct Case {
    float number;
    Point2D p, q;
    float side;
    bool swap, off;
  };
  const Case cases[] = {
      {2, {0, 0}, {1, 0}, 1, true, false},      {1, {0, 0}, {1, 0}, 1, false, false},
      {1, {1.2f, 0}, {1.8f, 0}, 1, true, true}, {2, {1.2f, 0}, {1.8f, 0}, 1, false, true},
      {2, {-1, 0}, {0, 0}, -1, true, false},    {2, {-1, 0}, {0, 0}, 1, false, true},
  };
  for (const Case& c : cases) {
    longItem(c.p, c.q);
    number("FOLDA.BASEFN", c.number);
    text("FOLDA.LI1$", "(UNFOLDED:D1,1.01)");
    number("SIDE", c.side);
    EXPECT_EQ(baseFaceNeedsSwap(ws(), design, "FOLDA.", &off), c.swap) << c.number << " " << c.p.x;
    EXPECT_EQ(off, c.off) << c.number << " " << c.p.x;
  }
  longItem({0, 0}, {1, 0});
  // A design of one face has nothing to swap to.
  Face* second = design->faces->nextFace;
  design->faces->nextFace = nullptr;
  number("FOLDA.BASEFN", 2);
  text("FOLDA.LI1$", "(UNFOLDED:D1,1.01)");
  number("SIDE", 1);
  EXPECT_FALSE(baseFaceNeedsSwap(ws(), design, "FOLDA.", &off));
  design->faces->nextFace = second;
}

}  // namespace face_tests_test
}  // namespace
}  // namespace fold
