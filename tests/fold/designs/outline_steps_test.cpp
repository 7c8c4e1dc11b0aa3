// Offset outlines that overlap themselves cleaned into one closed outline,
// the deviation of a list from its chord, empty chains dropped, and the
// vertex a polygon split aims at.
#include "fold/designs/outline_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace outline_steps_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

float highestY(const engine::Item* list) {
  float y = -1e30f;
  for (const engine::Item* item = list; item; item = item->next) {
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    y = std::fmax(y, std::fmax(s.y, e.y));
  }
  return y;
}

TEST(CleanOffsetOutline, InvertedLoopIsCutAway) {
  // A ring whose top edge runs on into a small clockwise loop and crosses
  // itself at (6, 10): the loop above y = 10 goes, the rest stays.
  OwnedList list(polyline({{0, 0}, {10, 0}, {10, 10}, {4, 10}, {4, 11}, {6, 11}, {6, 9}, {0, 9}}));
  EXPECT_NEAR(engine::itemListSignedArea(list.items), 92.0, testkit::kChainedTolerance);
  cleanOffsetOutline(&list.items);
  ASSERT_NE(list.items, nullptr);
  EXPECT_NEAR(engine::itemListSignedArea(list.items), 94.0, testkit::kChainedTolerance);
  EXPECT_NEAR(highestY(list.items), 10.0f, testkit::kComputedTolerance);
  Point2D s;
  Point2D e;
  engine::itemListEndPoints(list.items, &s, &e);
  EXPECT_NEAR(engine::pointDistance(s, e), 0.0f, testkit::kRoundingTolerance);
}

TEST(CleanOffsetOutline, NothingToFollowLeavesNothing) {
  {
    OwnedList list(engine::newItemOf<engine::TextItem>());
    cleanOffsetOutline(&list.items);
    EXPECT_EQ(list.items, nullptr);
  }
  {
    // An outline of no area: a line there and back.
    OwnedList list(polyline({{0, 0}, {10, 0}}));
    cleanOffsetOutline(&list.items);
    EXPECT_EQ(list.items, nullptr);
  }
}

TEST(CleanOffsetOutline, SecondSmallLoopIsDropped) {
  // A large square and, apart from it, one of a hundredth of its area.
  engine::Item* list = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  engine::appendItemChain(polyline({{20, 0}, {21, 0}, {21, 1}, {20, 1}}), &list);
  OwnedList owned(list);
  cleanOffsetOutline(&owned.items);
  EXPECT_NEAR(engine::itemListSignedArea(owned.items), 100.0, testkit::kChainedTolerance);
  EXPECT_LE(highestY(owned.items), 10.0f);
}

// Two faces side by side sharing the line x = 10 from y = 0 to 10, given as
// crease pieces split at the cut points; the fold runs from (10, lo) to
// (10, hi).
struct SharedFold {
  Face* left = newFace();
  Face* right = newFace();
  Fold* fold = newFold();
  SharedFold(std::vector<float> cuts, float lo, float hi) {
    std::vector<Point2D> l{{0, 10}, {0, 0}};
    for (float y : cuts) l.push_back({10, y});
    left->outline = polyline(l);
    std::vector<Point2D> r{{20, 0}, {20, 10}};
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) r.push_back({10, *it});
    right->outline = polyline(r);
    for (Face* f : {left, right})
      for (engine::Item* item = f->outline->next->next; item->next; item = item->next) item->typeCode = 2;
    fold->face1 = left;
    fold->face2 = right;
    fold->start = {10, lo};
    fold->end = {10, hi};
  }
  ~SharedFold() {
    for (Face* f : {left, right}) {
      engine::freeItemList(&f->outline);
      freeFace(&f);
    }
    freeFold(&fold);
  }
};

TEST(PrepareFoldGeometry, FoldEndsMoveOntoTheSharedLines) {
  SharedFold shared({0, 4, 10}, 2, 8);
  EXPECT_TRUE(prepareFoldGeometry(shared.fold));
  EXPECT_NEAR(shared.fold->start.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(shared.fold->end.y, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(shared.fold->start.x, 10.0f, testkit::kRoundingTolerance);
}

TEST(PrepareFoldGeometry, NothingToDo) {
  {
    // One shared line only.
    SharedFold shared({0, 10}, 2, 8);
    EXPECT_FALSE(prepareFoldGeometry(shared.fold));
    EXPECT_EQ(shared.fold->start.y, 2.0f);
  }
  {
    // The shared lines already cover the fold.
    SharedFold shared({0, 4, 10}, 0.02f, 9.98f);
    EXPECT_FALSE(prepareFoldGeometry(shared.fold));
    EXPECT_EQ(shared.fold->start.y, 0.02f);
  }
  {
    SharedFold shared({0, 4, 10}, 2, 8);
    shared.fold->face2 = nullptr;
    EXPECT_FALSE(prepareFoldGeometry(shared.fold));
    shared.fold->face2 = shared.right;
  }
}

TEST(ChordDeviation, LargestDistanceOfMidpointsAndEnds) {
  OwnedList bent(polyline({{0, 0}, {5, 2}, {10, 0}}, 1, false));
  EXPECT_NEAR(chordDeviation(bent.items), 2.0f, testkit::kRoundingTolerance);
  OwnedList straight(polyline({{0, 0}, {5, 0}, {10, 0}}, 1, false));
  EXPECT_NEAR(chordDeviation(straight.items), 0.0f, 1e-6f);
  EXPECT_EQ(chordDeviation(nullptr), 0.0f);
}

TEST(RemoveEmptyChains, KeepsTheOrderOfTheRest) {
  engine::Chain* chains = nullptr;
  for (int i = 0; i < 4; ++i) {
    engine::Chain* c = engine::newChain();
    if (i % 2 == 0) c->items = polyline({{float(i), 0}, {float(i), 1}}, 1, false);
    engine::appendChainList(c, &chains);
  }
  removeEmptyChains(&chains);
  ASSERT_EQ(engine::countChains(chains), 2);
  EXPECT_EQ(engine::asLine(chains->next->items)->geometry.start.x, 2.0f);
  engine::freeChainList(chains);
}

TEST(PickAheadVertex, NearestAheadOrTheOppositeEntry) {
  // Six points on a line and one above the middle.
  const Point2D points[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {2.5f, 3}};
  const int indices[] = {0, 1, 2, 3, 4, 5, 6};
  // From 0 towards (2, 0): point 3 lies 1 ahead (score 1), 4 and 5 farther.
  EXPECT_EQ(pickAheadVertex(points, indices, 7, {2, 0}, nullptr, nullptr, 0), 3);
  // Towards (9, 0): nothing lies ahead of the target.
  EXPECT_EQ(pickAheadVertex(points, indices, 7, {9, 0}, nullptr, nullptr, 0), 3);
  EXPECT_EQ(pickAheadVertex(points, indices, 6, {9, 0}, nullptr, nullptr, 1), 4);
}

TEST(KeepLargestRegion, SmallerRegionsAreDeleted) {
  engine::testing::TreeWorkspace tree;
  // Regions of sizes 20, 20 and 4, and a larger section of another class.
  const float sizes[] = {10, 10, 2, 50};
  for (int i = 0; i < 4; ++i) {
    engine::ItemTreeNode* region = tree.addSection(i < 3 ? "R" : "OTHER", int16_t(100 * (i + 1)));
    region->record->sectionClass = i < 3 ? 1000 : 0;
    engine::LineItem* diagonal = engine::makeLine({0, 0}, {sizes[i], sizes[i]});
    diagonal->number = 100;
    tree.add(diagonal, region);
  }
  keepLargestRegion(tree.root());
  EXPECT_EQ(engine::testing::directNumbers(tree.root()), (std::vector<int>{100, 200, 400}));
}

}  // namespace outline_steps_test
}  // namespace
}  // namespace fold

#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/scene/fold_sections.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace outline_steps_test {

// Two creases of a design section, one of them listed as a tear line; a
// chain along each, and one along nothing.
class TearLineChains : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    engine::ItemTreeNode* section = addDesignSection(ws(), addDesign(1));
    ASSERT_NE(section, nullptr);
    for (int16_t n : {101, 102}) {
      engine::Item* line = engine::makeLine({0, float(n - 100)}, {10, float(n - 100)});
      line->number = n;
      line->typeCode = 2;
      engine::insertItemInSection(ws(), line, section, nullptr);
    }
    engine::setSectionCursor(ws(), section, &ws()->currentSection);
    engine::VariableWorkspace* store = &ws()->variables.store;
    for (const char* group : {"FOLDA.", "FOLDA.TEAR."})
      ASSERT_NE(engine::defineVariable(store, engine::engineStatus().statusCode, group), 0);
    ASSERT_NE(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.NTEAR"), 0);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NTEAR", 1), 1);
    ASSERT_NE(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.TEAR.I1$"), 0);
    ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.TEAR.I1$",
                                        "(UNFOLDED:D1,1.02)"),
              1);
  }
  static engine::Chain* chainAlong(float y, engine::Chain* next) {
    engine::Chain* chain = engine::newChain();
    chain->items = testing::polyline({{-1, y}, {11, y}}, 2, false);
    chain->next = next;
    return chain;
  }
};

TEST_F(TearLineChains, OnlyChainsAlongATearLineStay) {
  // Chains along y = 1 (item 1.01), y = 2 (1.02, the tear line), y = 5.
  engine::Chain* chains = chainAlong(1, chainAlong(2, chainAlong(5, nullptr)));
  keepTearLineChains(ws(), engine::identityTransform(), nullptr, &chains);
  ASSERT_EQ(engine::countChains(chains), 1);
  EXPECT_FLOAT_EQ(engine::asLine(chains->items)->geometry.start.y, 2.0f);
  // Under a transform the chain is found where the transform puts the line.
  engine::Chain* moved = chainAlong(12, nullptr);
  engine::Transform2D up = engine::identityTransform();
  up.oy = 10;
  keepTearLineChains(ws(), up, nullptr, &moved);
  EXPECT_EQ(engine::countChains(moved), 1);
  engine::freeChainList(chains);
  engine::freeChainList(moved);
}

TEST(ReleaseTreeSet, FreesEveryTreeAndEmptiesTheSet) {
  ItemTreeSet set;
  auto tree = [] {
    engine::Item* items = testing::polyline({{0, 0}, {1, 0}, {1, 1}});
    engine::ItemTreeNode* built = nullptr;
    engine::buildItemTree(&items, 0, &built);
    return built;
  };
  set.root = tree();
  set.count = 2;
  set.entries = new ItemTreeSetEntry[2];
  set.entries[0].tree = tree();
  set.entries[1].tree = tree();
  releaseTreeSet(&set);  // the leak check sees anything left
  EXPECT_EQ(set.root, nullptr);
  EXPECT_EQ(set.entries, nullptr);
  EXPECT_EQ(set.count, 0);
}

}  // namespace outline_steps_test
}  // namespace
}  // namespace fold
