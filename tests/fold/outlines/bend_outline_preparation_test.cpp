// Outlines made ready for their bends: straight runs merged across line
// types, splits where chains, holes and markers meet the outline, and
// chains split across slot mouths. Expected pieces are worked by hand.
#include "fold/outlines/bend_outline_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace bend_outline_preparation_test {

using engine::Item;
using engine::Point2D;

constexpr float kTol = 1e-4f;

float area(const Item* list) { return static_cast<float>(std::fabs(engine::itemListSignedArea(list))); }

bool hasEndAt(const Item* list, Point2D p) {
  for (const Item* i = list; i; i = i->next)
    if (std::fabs(engine::curveItemEnd(*i).x - p.x) < kTol && std::fabs(engine::curveItemEnd(*i).y - p.y) < kTol)
      return true;
  return false;
}

engine::Chain* chainOf(Item* items) {
  engine::Chain* chain = engine::newChain();
  chain->items = items;
  engine::refreshChainBox(chain);
  return chain;
}

TEST(MergeStraightTypeRuns, AStraightRunAcrossLineTypesBecomesOneLine) {
  // A crease then a perforation on one line merge (the crease keeps its
  // type); the perforation's class then meets the corner of a 103 and stops.
  Face* face = newFace();
  face->outline = testkit::pathOfTypes({{0, 0}, {5, 0}, {10, 0}, {10, 5}}, {2, 3, 103});
  Item* outline = face->outline;
  mergeStraightTypeRuns(face, &outline);
  face->outline = outline;
  ASSERT_EQ(engine::countItems(outline), 2);
  EXPECT_EQ(outline->typeCode, 2);
  EXPECT_NEAR(engine::curveItemEnd(*outline).x, 10.0f, kTol);
  ASSERT_NE(face->displayOutline, nullptr);  // a copy of the outline
  EXPECT_EQ(engine::countItems(face->displayOutline), 2);
  engine::freeItemList(&face->outline);
  freeFace(&face);

  // Without a 103 nothing merges.
  Face* plain = newFace();
  plain->outline = testkit::pathOfTypes({{0, 0}, {5, 0}, {10, 0}}, {2, 3});
  Item* list = plain->outline;
  mergeStraightTypeRuns(plain, &list);
  EXPECT_EQ(engine::countItems(list), 2);
  EXPECT_EQ(plain->displayOutline, nullptr);
  engine::freeItemList(&plain->outline);
  freeFace(&plain);
}

TEST(SetFaceInsideLines, AFaceWithoutAnInsideSectionTakesTheListInPlaceOfItsOld) {
  Face* face = newFace();
  face->insideItems = testkit::square(0, 0, 1);
  setFaceInsideLines(nullptr, nullptr, face, engine::ItemListPtr(testkit::line({0, 0}, {2, 0})));
  ASSERT_EQ(engine::countItems(face->insideItems), 1);
  EXPECT_NEAR(engine::curveItemEnd(*face->insideItems).x, 2.0f, kTol);
  engine::freeItemList(&face->insideItems);
  freeFace(&face);
}

TEST(SplitOutlineAtChainEnds, TheOutlineSplitsWhereAChainEndsUnlessNearACorner) {
  Item* outline = testkit::square(0, 0, 10);
  engine::Chain* across = chainOf(testkit::line({5, 10}, {5, 0}));
  engine::Chain* nearCorner = chainOf(testkit::line({0.05f, 10}, {0.05f, 0}));
  across->next = nearCorner;
  splitOutlineAtChainEnds(across, outline);
  EXPECT_EQ(engine::countItems(outline), 6);
  EXPECT_TRUE(hasEndAt(outline, {5, 0}));
  EXPECT_TRUE(hasEndAt(outline, {5, 10}));
  EXPECT_FALSE(hasEndAt(outline, {0.05f, 0}));
  engine::freeChainList(across);
  engine::freeItemList(&outline);
}

TEST(SplitHolesToLeft, AHoleIsTiedToTheOutlineOnItsLeft) {
  // The hole 4..6 starts at (4, 4), its least x; the ray meets the outer
  // square's left side at (0, 4).
  engine::Loop* outer = engine::newLoop();
  outer->items = testkit::square(0, 0, 10);
  engine::Loop* hole = engine::newLoop();
  hole->items = testkit::square(4, 4, 2);
  engine::ItemListPtr markers = splitHolesToLeft(hole, outer);
  ASSERT_EQ(engine::countItems(markers.get()), 1);
  EXPECT_NEAR(engine::curveItemStart(*markers.get()).x, 0.0f, kTol);
  EXPECT_NEAR(engine::curveItemStart(*markers.get()).y, 4.0f, kTol);
  EXPECT_NEAR(engine::itemLength(markers.get()), 0.0f, kTol);
  EXPECT_EQ(engine::countItems(outer->items), 5);
  EXPECT_TRUE(hasEndAt(outer->items, {0, 4}));

  // The markers split a chain of the same outline there, not at a corner
  // and not off the chain.
  engine::Chain* chain = chainOf(testkit::square(0, 0, 10));
  Item* more = testkit::listOf({markers.release(), testkit::line({0, 0}, {0, 0}), testkit::line({3, 3}, {3, 3})});
  splitChainsAtMarkers(more, chain);
  EXPECT_EQ(engine::countItems(chain->items), 5);
  EXPECT_TRUE(hasEndAt(chain->items, {0, 4}));
  engine::freeItemList(&more);
  engine::freeChainList(chain);
  engine::freeLoopList(&outer);
  engine::freeLoopList(&hole);
}

TEST(SplitSlotStrips, ASlotStripIsCutAlongItsCentreLine) {
  // The strip 0..10 x 0..1 with each end in two halves: (10,0)-(10,0.5) and
  // (0,1)-(0,0.5) are its half-ends (the next item ends on their line at
  // twice their length). The centre line y = 0.5 leaves two strips of 5.
  engine::Chain* chain = chainOf(
      testkit::polygon({{0, 0}, {10, 0}, {10, 0.5f}, {10, 1}, {0, 1}, {0, 0.5f}}));
  chain->code = 5;
  const engine::BoundingBox box = chain->box;
  Item* lines = nullptr;
  splitSlotStrips(chain, &lines);
  ASSERT_NE(chain->next, nullptr);
  EXPECT_EQ(chain->next->code, 5);
  EXPECT_NEAR(area(chain->items), 5.0f, kTol);
  EXPECT_NEAR(area(chain->next->items), 5.0f, kTol);
  EXPECT_TRUE(hasEndAt(chain->items, {10, 0.5f}));
  EXPECT_FLOAT_EQ(chain->next->box.xmax, box.xmax);
  EXPECT_EQ(lines, nullptr);  // a centre line of one item
  engine::freeChainList(chain);

  // A chain of another code is left alone.
  engine::Chain* other = chainOf(testkit::polygon({{0, 0}, {10, 0}, {10, 0.5f}, {10, 1}, {0, 1}, {0, 0.5f}}));
  splitSlotStrips(other, &lines);
  EXPECT_EQ(other->next, nullptr);
  engine::freeChainList(other);
}

TEST(SplitAtSlotMouths, AChainSplitsAcrossTheMouthOfASlot) {
  // A cut (0,0)-(4,0) runs on into a slot line 105 (4,0)-(6,0); the line 14
  // back along y = 0.5 ends at (4, 0.5), 0.5 from the cut's end (below 0.7)
  // and against it. The slot 4..6 x 0..0.5 (area 1) leaves the chain of
  // 0..4 x 0..5 (area 20).
  engine::Chain* chain = chainOf(testkit::polygonOfTypes(
      {{0, 0}, {4, 0}, {6, 0}, {6, 0.5f}, {4, 0.5f}, {4, 5}, {0, 5}}, {1, 105, 1, 14, 1, 1, 1}));
  splitAtSlotMouths(chain);
  ASSERT_NE(chain->next, nullptr);
  EXPECT_EQ(chain->next->next, nullptr);
  EXPECT_NEAR(area(chain->items), 1.0f, kTol);
  EXPECT_NEAR(area(chain->next->items), 20.0f, kTol);
  EXPECT_EQ(chain->items->typeCode, 105);  // the slot starts at its mouth line
  engine::freeChainList(chain);
}

}  // namespace bend_outline_preparation_test
}  // namespace
}  // namespace fold
