// Trimming fold ends, blocked paths, straight cut runs, edge folds of bend
// lines and the same-face test of outlines.
#include "fold/faces/face_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {
namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

Item* line(Point2D a, Point2D b, int16_t type = 2) {
  Item* item = engine::makeLine(a, b);
  item->typeCode = type;
  return item;
}

Item* arcFrom(Point2D start, float radius, float sweep, float heading) {
  // Counterclockwise arc leaving start in the heading direction.
  const Point2D centre{start.x - radius * std::sin(heading), start.y + radius * std::cos(heading)};
  const float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
  const Point2D end{centre.x + radius * std::cos(a0 + sweep), centre.y + radius * std::sin(a0 + sweep)};
  engine::LineItem* item = engine::makeLine(start, end);
  engine::segmentFromSweep(start, end, sweep, &item->geometry);
  item->typeCode = 2;
  return item;
}

Item* rectangle(float w, float h) {
  Item* first = line({0, 0}, {w, 0}, 1);
  first->next = line({w, 0}, {w, h}, 1);
  first->next->next = line({w, h}, {0, h}, 1);
  first->next->next->next = line({0, h}, {0, 0}, 1);
  return first;
}

struct OwnedFold : Fold {
  ~OwnedFold() { engine::freeItemList(&lineItems); }
};

TEST(TrimFoldEnds, TooCurvedCases) {
  {  // elements 10 long whose ends are 6 apart
    OwnedFold fold;
    fold.lineItems = line({0, 0}, {3, 4});
    fold.lineItems->next = line({3, 4}, {6, 0});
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
    fold.lineItems = line({0, 0}, {10, 0});
    fold.lineItems->next = arc;
    arc->next = line(arcEnd, {arcEnd.x + 40, arcEnd.y});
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
  curved.lineItems = line({0, 0}, {1, 5});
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
  fold.lineItems = line(a, b);
  fold.lineItems->next = line(b, c);
  fold.lineItems->next->next = line(c, d);
  fold.start = a;
  fold.end = {d.x, a.y};  // the fold's line runs along x
  EXPECT_EQ(trimFoldEnds(&fold), kTrimShortened);
  EXPECT_EQ(engine::countItems(fold.lineItems), 1);
  EXPECT_FLOAT_EQ(fold.start.x, b.x);
  EXPECT_FLOAT_EQ(fold.end.x, c.x);
  // A straight fold keeps its ends.
  OwnedFold straight;
  straight.lineItems = line({0, 0}, {10, 0});
  straight.start = {0, 0};
  straight.end = {10, 0};
  EXPECT_EQ(trimFoldEnds(&straight), kTrimKept);
  EXPECT_EQ(straight.end.x, 10.0f);
}

TEST(FaceTests, SegmentBlockedByCrossingsBeforeThePoint) {
  Item* wall = line({5, -1}, {5, 1}, 1);
  Item* tiny = line({2, -0.001f}, {2, 0.002f}, 1);  // shorter than 0.005: ignored
  wall->next = tiny;
  EXPECT_TRUE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {10, 0}, wall));
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {5, 0}, wall));  // crossing at the point itself
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 1, {12, 0}, wall));  // from the second point
  EXPECT_FALSE(segmentBlockedByItems({0, 0}, {20, 0}, 0, {0.004f, 0}, wall));
  engine::freeItemList(&wall);
}

TEST(FaceTests, EdgeFoldOfBendLineAndStraightCuts) {
  OwnedFold fold;
  fold.kind = 5;
  fold.lineItems = line({0, 0}, {1, 0}, 101);
  EXPECT_TRUE(isKind5Type101Fold(&fold));
  fold.lineItems->typeCode = 2;
  EXPECT_FALSE(isKind5Type101Fold(&fold));

  struct Case {
    float cutLength, offPlain;
    bool straight;
  };
  for (const Case& c : {Case{4, 0.005f, true}, Case{4, 0.02f, false}, Case{0.005f, 0, false}}) {
    Item* list = line({0, 0}, {c.cutLength, 0}, 1);
    list->next = line({c.cutLength, 0}, {c.cutLength + 1, 2 * c.offPlain}, 2);  // midpoint off by offPlain
    list->next->next = line({c.cutLength + 1, 2 * c.offPlain}, {c.cutLength + 2, 0}, 2);
    EXPECT_EQ(cutListIsStraight(list), c.straight) << c.cutLength << " " << c.offPlain;
    engine::freeItemList(&list);
  }
  Item* noCuts = line({0, 0}, {4, 0}, 2);
  EXPECT_FALSE(cutListIsStraight(noCuts));
  engine::freeItemList(&noCuts);
}

TEST(FaceTests, SameFaceOutlineByBoxAndAreaRatio) {
  Face face;
  face.outline = rectangle(4, 4);  // area 16
  engine::BoundingBox box{0, 4, 0, 4};
  struct Case {
    float w, h;
    engine::BoundingBox box;
    bool same;
  };
  // Outlines inside the same box (within 0.5) whose areas differ.
  const Case cases[] = {
      {4, 4, box, true},
      {4, 1, box, false},            // exactly a quarter: not the same face
      {4, 1.01f, box, true},
      {4, 4, {0, 4.6f, 0, 4}, false},  // boxes a side more than 0.5 apart
  };
  for (const Case& c : cases) {
    Item* list = rectangle(c.w, c.h);
    EXPECT_EQ(isSameFaceOutline(&face, list, c.box), c.same) << c.w << "x" << c.h;
    engine::freeItemList(&list);
  }
  // Four times the area, weighted centre far away and not lying on it.
  Item* big = rectangle(8, 8);
  EXPECT_FALSE(isSameFaceOutline(&face, big, box));
  engine::freeItemList(&big);
  engine::freeItemList(&face.outline);
}

class SectionDirections : public testing::SceneFixture {};

TEST_F(SectionDirections, TheLastMatchingItemInTheWindowDecides) {
  ws()->root = engine::newNamedSectionNode("");
  ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "P1", 100, ws()->root);
  int16_t number = 100;
  auto add = [&](Point2D a, Point2D b, int16_t type) {
    Item* item = line(a, b, type);
    item->number = number++;
    engine::insertItemInSection(ws(), item, section, nullptr);
  };
  Item* probe = line({0, 0}, {10, 0}, 2);
  EXPECT_FALSE(sectionItemRunsReversed(section, probe));  // nothing there
  add({10, 0}, {0, 0}, 2);  // the only item of the section, reversed: the first the walk returns
  EXPECT_TRUE(sectionItemRunsReversed(section, probe));
  add({0, 0}, {10, 0}, 1);  // another line type: ignored
  EXPECT_TRUE(sectionItemRunsReversed(section, probe));
  add({0, 0.001f}, {10, 0.001f}, 2);  // a later one the same way decides
  EXPECT_FALSE(sectionItemRunsReversed(section, probe));
  engine::freeItem(&probe);
}

}  // namespace
}  // namespace fold
