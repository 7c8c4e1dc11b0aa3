// Face outline repairs: slots across fold items bridged outside the slot,
// out-and-back spikes cut off loops, and the fold lines of a face.
#include "fold/outlines/face_outline_repair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace face_outline_repair_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTol = engine::kPointTolerance;

struct List {
  Item* items = nullptr;
  ~List() { engine::freeItemList(&items); }
};

std::vector<const LineItem*> linesOf(const Item* list) {
  std::vector<const LineItem*> out;
  for (const Item* i = list; i; i = i->next) out.push_back(engine::asLine(i));
  return out;
}

void expectLine(const LineItem* line, Point2D a, Point2D b) {
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->geometry.start.x, a.x, kTol);
  EXPECT_NEAR(line->geometry.start.y, a.y, kTol);
  EXPECT_NEAR(line->geometry.end.x, b.x, kTol);
  EXPECT_NEAR(line->geometry.end.y, b.y, kTol);
}

// The outline of a face whose fold item (0,0)-(100,0) a slot 5 deep crosses:
// the walls run from below the fold line up into the face.
List slotOutline(float slotDepth) {
  List l;
  l.items = testkit::polygonOfTypes(
      {{0, 0}, {100, 0}, {100, -1}, {55, -1}, {55, slotDepth}, {45, slotDepth}, {45, -1}, {0, -1}},
      {2, 1, 1, 1, 1, 1, 1, 1});
  return l;
}

TEST(FaceOutlineRepair, SlotAcrossAFoldIsBridgedOutsideItsWalls) {
  List outline = slotOutline(5.0f);
  // Start elsewhere: the list is turned to start at the fold item.
  engine::rotateListStart(outline.items->next->next, &outline.items);
  ASSERT_TRUE(bridgeSlotsAcrossFolds(&outline.items));
  const auto lines = linesOf(outline.items);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0]->typeCode, 2) << "starts at the fold item";
  expectLine(lines[3], {55, -1}, {55, -0.03f});
  expectLine(lines[4], {55, -0.03f}, {45, -0.03f});
  EXPECT_EQ(lines[4]->typeCode, 1);
  expectLine(lines[5], {45, -0.03f}, {45, -1});
  EXPECT_NEAR(engine::itemListLength(outline.items), 100 + 1 + 45 + 0.97f + 10 + 0.97f + 45 + 1, 0.02f);
  EXPECT_FALSE(bridgeSlotsAcrossFolds(&outline.items)) << "nothing more to bridge";
}

TEST(FaceOutlineRepair, SlotsTooLargeOrWithoutAFoldAreLeft) {
  // Walls 25 deep in two pieces each: the pieces above the crossing pieces
  // and the slot's bottom make 58 of 254, more than a fifth.
  List deep;
  deep.items = testkit::polygonOfTypes(
      {{0, 0}, {100, 0}, {100, -1}, {55, -1}, {55, 1}, {55, 25}, {45, 25}, {45, 1}, {45, -1}, {0, -1}},
      {2, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  const float before = engine::itemListLength(deep.items);
  EXPECT_FALSE(bridgeSlotsAcrossFolds(&deep.items));
  EXPECT_FLOAT_EQ(engine::itemListLength(deep.items), before);
  List noFold = slotOutline(5.0f);
  engine::asLine(noFold.items)->typeCode = 1;
  EXPECT_FALSE(bridgeSlotsAcrossFolds(&noFold.items));
  EXPECT_EQ(engine::countItems(noFold.items), 8);
}

TEST(FaceOutlineRepair, SpikesAreCutOffLoops) {
  // A 10 x 10 square with a slit 2 long, 0.004 wide at its mouth.
  engine::Loop* loop = engine::newLoop();
  loop->items = testkit::polygonOfTypes(
      {{0, 0}, {5, 0}, {5.002f, 2}, {5.004f, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1, 1, 1, 1});
  List out;
  removeLoopSpikes(loop, &out.items);
  ASSERT_EQ(engine::countItems(out.items), 1);
  EXPECT_NEAR(engine::itemListLength(out.items), 2.0f, kTol);
  expectLine(engine::asLine(out.items), {5, 0}, {5.002f, 2});
  // The slit's two sides became one piece 0.004 long, dropped as of no length.
  EXPECT_EQ(engine::countItems(loop->items), 5);
  EXPECT_NEAR(engine::itemListLength(loop->items), 40.0f, 0.01f);
  // Nothing is left to cut.
  removeLoopSpikes(loop, &out.items);
  EXPECT_EQ(engine::countItems(out.items), 1);
  engine::freeItemList(&loop->items);
  engine::freeLoop(&loop);
}

TEST(FaceOutlineRepair, LoopsWithoutSpikesOrTooFewItemsStay) {
  engine::Loop* square = engine::newLoop();
  square->items = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1});
  // Three items: a triangle that folds back on itself is left alone.
  engine::Loop* three = engine::newLoop();
  three->items = testkit::polygonOfTypes({{0, 0}, {2, 0}, {0.001f, 0.001f}}, {1, 1, 1});
  square->next = three;
  List out;
  removeLoopSpikes(square, &out.items);
  EXPECT_EQ(out.items, nullptr);
  EXPECT_EQ(engine::countItems(square->items), 4);
  EXPECT_EQ(engine::countItems(three->items), 3);
  square->next = nullptr;
  for (engine::Loop* l : {square, three}) {
    engine::freeItemList(&l->items);
    engine::freeLoop(&l);
  }
}

class FaceFoldLines : public testing::SceneFixture {};

TEST_F(FaceFoldLines, OneCreaseChainPerFoldOfTheFace) {
  SceneDesign* design = addDesign(3);
  Face* middle = design->faces->nextFace;
  engine::Chain* chains = foldLinesOfFace(design, middle);
  int count = 0;
  for (engine::Chain* c = chains; c; c = c->next, ++count) {
    ASSERT_EQ(engine::countItems(c->items), 1);
    const LineItem* line = engine::asLine(c->items);
    EXPECT_EQ(line->typeCode, 2);
    EXPECT_NEAR(line->geometry.start.y, 0.0f, kTol);
    EXPECT_NEAR(line->geometry.end.y, 1.0f, kTol);
    EXPECT_NEAR(line->geometry.start.x, line->geometry.end.x, kTol);
  }
  EXPECT_EQ(count, 2);
  engine::freeChainList(chains);
  engine::Chain* end = foldLinesOfFace(design, design->faces);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->next, nullptr);
  engine::freeChainList(end);
  EXPECT_EQ(foldLinesOfFace(design, nullptr), nullptr);
}


class FaceOutlineChecks : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(1);
    face = design->faces;
    forgetOutline(face->outline);
    engine::freeItemList(&face->outline);
  }
  void TearDown() override { keepOutline(face->outline); }

  // A fold of the face along a -> b.
  void addFold(Point2D a, Point2D b) {
    Fold* fold = newFold();
    fold->design = design;
    fold->face1 = face;
    fold->nearFace = face;
    fold->start = a;
    fold->end = b;
    fold->angle = kFlatFoldAngle;
    fold->nextFold = design->folds;
    design->folds = fold;
  }
  void foldsAround(float size) {
    addFold({0, 0}, {size, 0});
    addFold({size, 0}, {size, size});
    addFold({size, size}, {0, size});
    addFold({0, size}, {0, 0});
  }
  static bool closed(const Item* list) {
    Point2D s, e;
    engine::itemListEndPoints(list, &s, &e);
    return std::fabs(s.x - e.x) < kTol && std::fabs(s.y - e.y) < kTol;
  }

  SceneDesign* design = nullptr;
  Face* face = nullptr;
};

TEST_F(FaceOutlineChecks, ACornerOpenBelowTheGapLimitIsLeft) {
  face->outline = testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.01f}}, {1, 1, 1, 1});
  const Item* before = face->outline;
  checkFaceOutlines(ws(), design);
  EXPECT_EQ(face->outline, before);
  EXPECT_EQ(engine::countItems(face->outline), 4);
  EXPECT_NEAR(engine::asLine(face->outline->next->next->next)->geometry.end.y, 0.01f, 1e-6f);
}

TEST_F(FaceOutlineChecks, AnOpenChainGetsAFullRepair) {
  // One gap of 0.5 at the last corner: the chain closes no loop.
  face->outline = testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.5f}}, {1, 1, 1, 1});
  checkFaceOutlines(ws(), design);
  ASSERT_NE(face->outline, nullptr);
  EXPECT_TRUE(closed(face->outline));
  EXPECT_NEAR(engine::itemListLength(face->outline), 40.0f, 0.01f);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 100.0, 0.01);
}

TEST_F(FaceOutlineChecks, SeparateLoopsAreRebuiltFromTheFoldLines) {
  // Two squares side by side with a gap between them: separate loops.
  face->outline = testkit::polygonOfTypes({{0, 0}, {4, 0}, {4, 10}, {0, 10}}, {1, 1, 1, 1});
  engine::appendItemChain(testkit::polygonOfTypes({{6, 0}, {10, 0}, {10, 10}, {6, 10}}, {1, 1, 1, 1}),
                          &face->outline);
  foldsAround(10.0f);
  checkFaceOutlines(ws(), design);
  EXPECT_EQ(engine::countItems(face->outline), 4);
  EXPECT_TRUE(closed(face->outline));
  EXPECT_NEAR(engine::itemListSignedArea(face->outline), 100.0, 0.01) << "counterclockwise";
  for (const Item* i = face->outline; i; i = i->next) EXPECT_EQ(i->typeCode, 2);
}

TEST_F(FaceOutlineChecks, AnOuterLoopAndAHoleBecomeOneOutline) {
  // The hole follows the outer loop; the walk closes at the outer loop's
  // start, so the outline has no gap but does not end where it starts.
  face->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1});
  engine::appendItemChain(testkit::polygonOfTypes({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, {1, 1, 1, 1}),
                          &face->outline);
  checkFaceOutlines(ws(), design);
  ASSERT_EQ(engine::countItems(face->outline), 8);
  // The outer loop first, counterclockwise; then the hole, clockwise.
  Item* hole = face->outline;
  for (int i = 0; i < 4; ++i) hole = hole->next;
  Item* outer = engine::copyItemList(face->outline);
  Item* cut = outer;
  for (int i = 0; i < 3; ++i) cut = cut->next;
  Item* rest = cut->next;
  cut->next = nullptr;
  engine::freeItemList(&rest);
  EXPECT_NEAR(engine::itemListSignedArea(outer), 100.0, 0.01);
  engine::freeItemList(&outer);
  EXPECT_NEAR(engine::itemListSignedArea(hole), -4.0, 0.01);
}

TEST_F(FaceOutlineChecks, ADegenerateOutlineIsRebuiltFromTheFoldLines) {
  face->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 0.0001f}, {0, 0.0001f}}, {1, 1, 1, 1});
  foldsAround(10.0f);
  checkFaceOutlines(ws(), design);
  EXPECT_NEAR(engine::itemListSignedArea(face->outline), 100.0, 0.01);
}

TEST_F(FaceOutlineChecks, RejoinNeedsFoldLines) {
  face->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1});
  EXPECT_EQ(rejoinFaceOutline(ws(), design, face), nullptr);
  EXPECT_EQ(engine::countItems(face->outline), 4);
  // Fold lines 0.01 short of each other at every corner join into one loop.
  addFold({0.01f, 0}, {5, 0});
  addFold({5, 0}, {5, 5});
  addFold({5, 5}, {0, 5});
  addFold({0, 5}, {0, 0.01f});
  Item* outline = rejoinFaceOutline(ws(), design, face);
  ASSERT_EQ(outline, face->outline);
  EXPECT_TRUE(closed(outline));
  EXPECT_NEAR(engine::itemListSignedArea(outline), 25.0, 0.05);
}

TEST_F(FaceOutlineChecks, ASoundOutlineIsNotRepaired) {
  face->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1});
  const Item* before = face->outline;
  EXPECT_EQ(repairFaceOutline(ws(), design, face), before);
  EXPECT_EQ(face->outline, before);
  EXPECT_EQ(scene().repairedDesignCount, 0);
}

}  // namespace face_outline_repair_test
}  // namespace
}  // namespace fold
