// Cut chains joined and bridged, and parts split along fold paths, on small
// hand-made chains and parts.
#include "fold/strips/cut_chain_joining.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/part_faces.h"
#include "fold/outlines/cut_paths.h"
#include "fold/strips/torn_parts.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace cut_chain_joining_test {

using engine::Point2D;
using Segment = std::array<float, 4>;

engine::Chain* chain(engine::Item* items) {
  engine::Chain* c = engine::newChain();
  c->items = items;
  engine::refreshChainBox(c);
  return c;
}

engine::Chain* chains(std::initializer_list<engine::Item*> lists) {
  engine::Chain* out = nullptr;
  for (engine::Item* l : lists) engine::appendChainList(chain(l), &out);
  return out;
}

std::vector<Point2D> pointsOf(const engine::Item* list) {
  std::vector<Point2D> out;
  for (const engine::Item* i = list; i; i = i->next) {
    if (out.empty()) out.push_back(engine::pathStart(*i));
    out.push_back(engine::pathEnd(*i));
  }
  return out;
}

void expectPoints(const engine::Item* list, const std::vector<Point2D>& expected) {
  const std::vector<Point2D> got = pointsOf(list);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k)
    testkit::expectNear(got[k], expected[k], engine::kPointTolerance, std::to_string(k));
}

TEST(PathsContinue, ByTheAngleAtThePoint) {
  struct Case {
    const char* what;
    Point2D bEnd;
    float limit;
    bool expected;
  } cases[] = {
      {"straight on", {20, 0}, 0.5f, true},
      {"a right angle", {10, 10}, 0.5f, false},
      // 45 degrees off straight: the dot product is -0.707.
      {"a slight bend within the limit", {20, 10}, 0.5f, true},
      {"the same bend against a tighter limit", {20, 10}, 0.8f, false},
  };
  engine::Item* a = testkit::path({{0, 0}, {10, 0}});
  for (const Case& c : cases) {
    engine::Item* b = testkit::path({{10, 0}, c.bEnd});
    EXPECT_EQ(pathsContinue(a, b, {10, 0}, c.limit), c.expected) << c.what;
    engine::freeItemList(&b);
  }
  // From the second half of a path the step goes backward along it.
  engine::Item* c = testkit::path({{20, 0}, {10, 0}});
  engine::Item* d = testkit::path({{10, 0}, {0, 0}});
  EXPECT_TRUE(pathsContinue(c, d, {10, 0}, 0.5f));
  engine::freeItemList(&c);
  engine::freeItemList(&d);
  engine::freeItemList(&a);
}

TEST(ConnectingPath, CoincidentPointsGiveNone) {
  engine::Chain* list = chains({testkit::path({{0, 0}, {10, 0}})});
  EXPECT_EQ(findConnectingPath(&list, {0, 0}, {0.004f, 0}).get(), nullptr);
  engine::freeChainList(list);
}

TEST(ConnectingPath, BacksOffDeadEndsAndTiesTheEndsOn) {
  // From (0, 0) to (30, 1): the first chain reached runs into a dead end
  // at (10, 20); the path goes through the second and the third, the third
  // taken reversed, and gets straight pieces from and to the points.
  engine::Chain* list =
      chains({testkit::path({{0.5f, 0}, {10, 20}}),                                 // dead end
              testkit::path({{1, 0}, {15, 0}}), testkit::path({{29, 0}, {16, 0}}),  // reversed
              testkit::path({{50, 50}, {60, 50}})});
  const engine::ItemListPtr found = findConnectingPath(&list, {0, 0}, {30, 1});
  // The copies are joined as they are: the gap of 1 between them stays.
  expectPoints(found.get(), {{0, 0}, {1, 0}, {15, 0}, {29, 0}, {30, 1}});
  EXPECT_NEAR(engine::pathStart(*found->next->next).x, 16.0f, engine::kPointTolerance);
  EXPECT_EQ(found->typeCode, 1);
  // The taken chains went to the end of the list; none was lost.
  EXPECT_EQ(engine::countChains(list), 4);
  EXPECT_EQ(engine::pathStart(*list->items).x, 50.0f);
  engine::freeChainList(list);

  engine::Chain* apart = chains({testkit::path({{0, 0}, {10, 0}}), testkit::path({{20, 0}, {25, 0}})});
  EXPECT_EQ(findConnectingPath(&apart, {0, 0}, {30, 0}).get(), nullptr);
  EXPECT_EQ(engine::countChains(apart), 2);
  engine::freeChainList(apart);
}

TEST(JoinCutChains, JoinsBridgesAndAdopts) {
  // Face 0..100 x 0..50. Cut chains: A (10,25)-(30,25) continued by B
  // (30,25)-(50,25), C (60,25)-(90,25) with a gap of 10 to B, which the
  // set-aside chain S bridges (a copy of it joins the cuts; S itself, tying
  // two cut ends, moves there too); T ties C's end to the outline.
  engine::Item* outline = testkit::path({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
  engine::Chain* cuts = chains({testkit::path({{10, 25}, {30, 25}}), testkit::path({{30, 25}, {50, 25}}),
                                testkit::path({{60, 25}, {90, 25}})});
  engine::Chain* aside =
      chains({testkit::path({{50, 25}, {55, 30}, {60, 25}}, 2), testkit::path({{90, 25}, {100, 25}}, 2),
              testkit::path({{20, 40}, {30, 40}}, 2)});
  joinCutChains(outline, &aside, &cuts);
  ASSERT_EQ(engine::countChains(cuts), 5);
  const std::vector<std::vector<Point2D>> expected = {{{10, 25}, {30, 25}, {50, 25}},
                                                      {{60, 25}, {90, 25}},
                                                      // T, then S: the path search put S
                                                      // at the end of the set-aside list
                                                      {{90, 25}, {100, 25}},
                                                      {{50, 25}, {55, 30}, {60, 25}},
                                                      {{50, 25}, {55, 30}, {60, 25}}};  // the bridge
  const engine::Chain* c = cuts;
  for (const auto& points : expected) {
    expectPoints(c->items, points);
    c = c->next;
  }
  // The loose chain stays set aside.
  ASSERT_EQ(engine::countChains(aside), 1);
  EXPECT_EQ(engine::pathStart(*aside->items).y, 40.0f);
  engine::freeChainList(cuts);
  engine::freeChainList(aside);
  engine::freeItemList(&outline);
}

TEST(JoinCutChains, ChainsMeetingAtACornerStayApart) {
  engine::Chain* cuts = chains({testkit::path({{10, 10}, {20, 10}}), testkit::path({{20, 10}, {20, 20}})});
  joinCutChains(nullptr, nullptr, &cuts);
  EXPECT_EQ(engine::countChains(cuts), 2);
  engine::freeChainList(cuts);
}

struct SquarePart {
  Face face;
  PieceFaceEntry* part = newPieceFaceEntry();
  Fold* fold = newFold();
  FoldPath foldPath;

  SquarePart() {
    face.outline = testkit::path({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}});
    part->face = &face;
    part->outline = engine::copyItemList(face.outline);
    part->box = {0, 40, 0, 40};
    part->group = 3;
    // A fold already on the part at its top edge.
    Fold* top = newFold();
    top->lineItems = testkit::path({{10, 40}, {20, 40}}, 2);
    part->folds = top;
  }
  ~SquarePart() {
    freePieceFaceEntries(&part);
    freeFoldList(&fold);
    engine::freeItemList(&foldPath.items);
    engine::freeItemList(&face.outline);
  }
};

TEST(SplitPartsAlongFolds, APathAcrossThePartSplitsIt) {
  SquarePart m;
  m.fold->start = {20, 20};
  m.fold->end = {20, 40};
  m.foldPath.items = testkit::path({{20, 0}, {20, 40}}, 2);
  m.foldPath.fold = m.fold;
  splitPartsAlongFolds(&m.foldPath, m.part);
  PieceFaceEntry* second = m.part->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->next, nullptr);
  EXPECT_EQ(second->face, &m.face);
  EXPECT_EQ(second->group, 3);
  // The halves by area: the right half first (the outline ran from (20, 0)
  // round to (20, 40)), each 800.
  EXPECT_NEAR(engine::itemListSignedArea(m.part->outline), 800.0, 0.01);
  EXPECT_NEAR(engine::itemListSignedArea(second->outline), 800.0, 0.01);
  EXPECT_NEAR(m.part->box.xmin, 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(second->box.xmax, 20.0f, engine::kPointTolerance);
  // Each half has a new fold along the path numbered 1; the top fold,
  // lying on the left half, moved there.
  ASSERT_NE(m.part->folds, nullptr);
  EXPECT_EQ(m.part->folds->sourceNumber, 1);
  EXPECT_EQ(m.part->folds->nextFold, nullptr);
  ASSERT_NE(second->folds, nullptr);
  EXPECT_EQ(second->folds->sourceNumber, 1);
  ASSERT_NE(second->folds->nextFold, nullptr);
  EXPECT_NEAR(second->folds->nextFold->middle.x, 15.0f, engine::kPointTolerance);
}

TEST(SplitPartsAlongFolds, AFoldStartingOnTheOutlineDoesNotSplit) {
  SquarePart m;
  m.fold->start = {20, 0};
  m.fold->end = {20, 40};
  m.foldPath.items = testkit::path({{20, 0}, {20, 40}}, 2);
  m.foldPath.fold = m.fold;
  splitPartsAlongFolds(&m.foldPath, m.part);
  EXPECT_EQ(m.part->next, nullptr);
  EXPECT_NEAR(engine::itemListSignedArea(m.part->outline), 1600.0, 0.01);
}

}  // namespace cut_chain_joining_test
}  // namespace
}  // namespace fold
