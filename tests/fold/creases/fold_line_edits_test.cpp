// The gaps of a fold line bridged, with a break loop of each face beside
// the gap.
#include "fold/creases/fold_line_edits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/fold_element_replacing.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/cut_paths.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_line_edits_test {

using engine::Item;
using engine::Point2D;

// Joins the points into a closed run of lines. The modulo leads the last point back to the first,
// so four points give four lines, the last from points[3] to points[0]. The caller frees the list.
engine::Item* ring(const std::vector<Point2D>& points) {
  engine::Item* list = nullptr;
  for (size_t k = 0; k < points.size(); ++k)
    engine::appendItem(&list, engine::makeLine(points[k], points[(k + 1) % points.size()]));
  return list;
}

TEST(FoldLineEdits, AGapIsBridgedWithABreakLoopOnEachSide) {
  // The near face above y = 0 has a notch 2 deep over the gap 4..6; the far
  // face below is a plain square.
  Face near, far;
  // Both outlines run anticlockwise, so the near one passes along y = 0 with the fold and the far
  // one against it.
  near.outline = ring({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
  far.outline = ring({{0, 0}, {0, -10}, {10, -10}, {10, 0}});
  Fold fold;
  fold.nearFace = &near;
  fold.farFace = &far;
  fold.lineItems = engine::makeLine({0, 0}, {4, 0});
  fold.lineItems->typeCode = 2;
  fold.lineItems->next = engine::makeLine({6, 0}, {10, 0});
  fold.lineItems->next->typeCode = 2;
  // A gap of 0.01 or less is left.
  engine::appendItem(&fold.lineItems, engine::makeLine({10.008f, 0}, {12, 0}));
  fillFoldLineGaps(&fold);
  // Three lines and one bridge: the gap from 4 to 6 is filled, the one from 10 to 10.008 is not.
  ASSERT_EQ(engine::countItems(fold.lineItems), 4);
  const engine::LineItem* bridge = engine::asLine(fold.lineItems->next);
  EXPECT_EQ(bridge->typeCode, 0);
  EXPECT_NEAR(bridge->geometry.start.x, 4.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(bridge->geometry.end.x, 6.0f, testkit::kRoundingTolerance);
  // Side 1: the notch closed by the chord (2 x 2); side 2: the sliver along
  // the gap (no area), the smaller part of the square.
  ASSERT_EQ(engine::countLoops(fold.loops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.loops->items)), 4.0, testkit::kChainedTolerance);
  ASSERT_EQ(engine::countLoops(fold.moreLoops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.moreLoops->items)), 0.0, testkit::kChainedTolerance);
  EXPECT_EQ(fold.bendFace1, &near);
  EXPECT_EQ(fold.bendFace2, &far);
  engine::freeItemList(&fold.lineItems);
  engine::freeLoopList(&fold.loops);
  engine::freeLoopList(&fold.moreLoops);
  engine::freeItemList(&near.outline);
  engine::freeItemList(&far.outline);
}

// Makes one chain from lines given as x0, y0, x1, y1, all of one line type. Order and direction
// stay as given, which lets a test pass chains that run against the fold.
engine::Chain* chainOf(std::initializer_list<std::array<float, 4>> lines, int16_t type) {
  engine::Chain* chain = engine::newChain();
  for (const auto& l : lines) {
    engine::LineItem* item = engine::makeLine({l[0], l[1]}, {l[2], l[3]});
    item->typeCode = type;
    engine::appendItem(&chain->items, item);
  }
  return chain;
}

// An expected stretch along the x axis. x0 is the start and x1 the end, so a stretch running
// backwards does not match.
struct LinePiece {
  float x0, x1;
  int16_t type;
};

// Compares the whole line piece by piece. The y check allows 0.02, enough for a piece lying at the
// 0.01 of the cut in the test below. The count is asserted first, which leaves this helper before
// the loop could read past the shorter list.
void expectLine(const engine::Item* line, const std::vector<LinePiece>& expected) {
  std::vector<LinePiece> got;
  for (const engine::Item* i = line; i; i = i->next) {
    const engine::SegmentGeom& g = engine::asLine(i)->geometry;
    got.push_back({g.start.x, g.end.x, i->typeCode});
    EXPECT_NEAR(g.start.y, 0.0f, 0.02f);
    EXPECT_EQ(i->subtype, 0);
  }
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x0, expected[k].x0, engine::kPointTolerance) << k;
    EXPECT_NEAR(got[k].x1, expected[k].x1, engine::kPointTolerance) << k;
    EXPECT_EQ(got[k].type, expected[k].type) << k;
  }
}

TEST(FoldLineEdits, StretchesUnderChainsTakeTheirLineTypes) {
  Fold fold;
  fold.start = {0, 0};
  fold.end = {100, 0};
  fold.lineItems = engine::makeLine(fold.start, fold.end);
  fold.lineItems->typeCode = 2;
  // A cut just above the line (types 1, 4 and 9 become 103), a chain
  // running the other way, and a cut too far off the line to count.
  engine::Chain* chains = chainOf({{20, 0.01f, 40, 0.01f}}, 1);
  chains->next = chainOf({{80, 0, 60, 0}}, 5);
  chains->next->next = chainOf({{45, 0.02f, 55, 0.02f}}, 1);
  // With 0 as the last value the fold keeps its line, split into stretches, and is marked. The
  // test that passes 1 ends instead with folds in the gaps between the chains and no mark.
  FoldChainEntry entry{&fold, chains, 0};
  markFoldLineUnderChains(nullptr, nullptr, &entry, 1);
  EXPECT_EQ(entry.chains, nullptr);
  EXPECT_EQ(fold.marked, 1);
  // The first chain gives 20..40 as type 103, the second is turned to 60..80 and keeps type 5, and
  // the third, at 0.02, leaves 40..60 whole.
  expectLine(fold.lineItems, {{0, 20, 2}, {20, 40, 103}, {40, 60, 2}, {60, 80, 5}, {80, 100, 2}});
  engine::freeItemList(&fold.lineItems);
}

// A fold along the x axis between a square face above it and one below.
struct TwoFaceFold {
  Face near, far;
  SceneDesign design;
  Fold* fold = newFold();

  // Each face has the full fold line as one side and an area of 100 x 50 = 5000, which the tests
  // expect again after the line is replaced.
  TwoFaceFold() {
    near.outline = ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    far.outline = ring({{0, 0}, {0, -50}, {100, -50}, {100, 0}});
    fold->design = &design;
    fold->start = {0, 0};
    fold->end = {100, 0};
    fold->direction = {1, 0};
    // Values other than zero, so that a test can see them carried over to added folds.
    fold->angle = 1.25f;
    fold->valueS = 0.5f;
    fold->lineItems = engine::makeLine(fold->start, fold->end);
    fold->lineItems->typeCode = 2;
    fold->face1 = fold->nearFace = &near;
    fold->face2 = fold->farFace = &far;
    design.folds = fold;
  }
  // The design is a member, so only what hangs on it is freed: the whole fold list, with any folds
  // the tested call added, and then the two outlines.
  ~TwoFaceFold() {
    freeFoldList(&design.folds);
    engine::freeItemList(&near.outline);
    engine::freeItemList(&far.outline);
  }
};

// Each item must end where the next one starts, and the last at the head of the list, since the
// area alone could miss a gap in a straight side. The sign of the area is dropped, so the outline
// may run either way.
void expectClosedArea(const engine::Item* outline, double area) {
  ASSERT_NE(outline, nullptr);
  for (const engine::Item* i = outline; i; i = i->next) {
    const engine::Item* next = i->next ? i->next : outline;
    EXPECT_LT(engine::pointDistance(engine::pathEnd(*i), engine::pathStart(*next)), engine::kPointTolerance);
  }
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline)), area, 0.05);
}

// The fold must have a single item, and the start and end stored on the fold must agree with that
// item's ends. An item left running backwards fails.
void expectFoldLine(const Fold& fold, Point2D start, Point2D end) {
  ASSERT_NE(fold.lineItems, nullptr);
  EXPECT_EQ(fold.lineItems->next, nullptr);
  EXPECT_NEAR(fold.start.x, start.x, engine::kPointTolerance);
  EXPECT_NEAR(fold.start.y, start.y, engine::kPointTolerance);
  EXPECT_NEAR(fold.end.x, end.x, engine::kPointTolerance);
  EXPECT_NEAR(fold.end.y, end.y, engine::kPointTolerance);
  EXPECT_NEAR(engine::pathStart(*fold.lineItems).x, start.x, engine::kPointTolerance);
  EXPECT_NEAR(engine::pathEnd(*fold.lineItems).x, end.x, engine::kPointTolerance);
}

TEST(FoldLineEdits, MarkedChainsBridgedAlongTheLineReplaceIt) {
  TwoFaceFold model;
  // Out of order, one running backwards: the gaps 30..40 and 60..70 between
  // them are bridged by creases on the line, which become the folds.
  engine::Chain* chains = chainOf({{70, 0, 95, 0}}, 13);
  chains->next = chainOf({{30, 0, 5, 0}}, 13);
  chains->next->next = chainOf({{40, 0, 60, 0}}, 13);
  FoldChainEntry entry{model.fold, chains, 1};
  markFoldLineUnderChains(nullptr, &model.design, &entry, 1);
  EXPECT_EQ(entry.chains, nullptr);
  EXPECT_EQ(model.fold->marked, 0);
  ASSERT_EQ(model.design.foldCount, 2);
  // The given fold takes the first gap and a new one after it in the list takes the second, with
  // the same faces and angle. The stretches 0..5 and 95..100 lie outside the chains and give no
  // fold.
  expectFoldLine(*model.fold, {30, 0}, {40, 0});
  const Fold* added = model.fold->nextFold;
  ASSERT_NE(added, nullptr);
  expectFoldLine(*added, {60, 0}, {70, 0});
  EXPECT_EQ(added->face1, &model.near);
  EXPECT_EQ(added->face2, &model.far);
  EXPECT_FLOAT_EQ(added->angle, 1.25f);
  EXPECT_EQ(model.design.foldOrder, model.fold);
  expectClosedArea(model.near.outline, 5000.0);
  expectClosedArea(model.far.outline, 5000.0);
}

TEST(ReplaceFoldElement, NewItemsBecomeFoldsAndTheFacesCloseAlongTheOldLine) {
  TwoFaceFold model;
  // The first item runs against the fold and is turned round.
  engine::ItemListPtr items(engine::makeLine({40, 0}, {30, 0}));
  engine::appendItem(items.head(), engine::makeLine({60, 0}, {70, 0}));
  engine::appendItem(items.head(), engine::makeLine({90, 0}, {80, 0}));
  engine::Item* path = engine::makeLine({1, 1}, {2, 2});  // scratch: emptied first
  // The owning pointer hands the items over to the call. These outlines belong to no section and
  // no workspace is passed; the next test covers outlines held by sections.
  replaceFoldElement(nullptr, &model.design, model.fold, std::move(items), &path);
  EXPECT_EQ(path, nullptr);
  ASSERT_EQ(model.design.foldCount, 3);
  expectFoldLine(*model.fold, {30, 0}, {40, 0});
  expectFoldLine(*model.fold->nextFold, {60, 0}, {70, 0});
  expectFoldLine(*model.fold->nextFold->nextFold, {80, 0}, {90, 0});
  EXPECT_FLOAT_EQ(model.fold->nextFold->nextFold->valueS, 0.5f);
  EXPECT_FLOAT_EQ(model.fold->nextFold->nextFold->direction.x, 1.0f);
  expectClosedArea(model.near.outline, 5000.0);
  expectClosedArea(model.far.outline, 5000.0);
  // Without its faces the fold is left alone and the items are freed.
  model.fold->face2 = model.fold->farFace = nullptr;
  replaceFoldElement(nullptr, &model.design, model.fold, engine::ItemListPtr(engine::makeLine({0, 0}, {1, 0})),
                     nullptr);
  expectFoldLine(*model.fold, {30, 0}, {40, 0});
}

class ReplacedFoldFaces : public testing::SceneFixture {};

// Outlines held by their sections are numbered there again, and the faces
// of a copy sharing them take the new ones.
TEST_F(ReplacedFoldFaces, SectionOutlinesAreNumberedAgainAndSharedWithTheCopies) {
  SceneDesign* master = newDesign3D();
  appendSceneDesign(ws(), master);
  // The master names itself as its master and the copy names the same design, which ties the two
  // together.
  master->masterDesign = master;
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = master;
  Face* faces[2] = {testing::appendNewFace(&master->faces), testing::appendNewFace(&master->faces)};
  Face* shared[2] = {testing::appendNewFace(&copy->faces), testing::appendNewFace(&copy->faces)};
  const std::vector<Point2D> rings[2] = {{{0, 0}, {100, 0}, {100, 50}, {0, 50}},
                                         {{0, 0}, {0, -50}, {100, -50}, {100, 0}}};
  engine::ItemTreeNode* sections[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    Item* items = ring(rings[k]);
    // The lines go into the section tree first and the outline is then gathered from it, so the
    // section, the master's face and the copy's face all refer to the same items.
    engine::buildItemTree(&items, 0, &sections[k]);
    faces[k]->outlineSection = shared[k]->outlineSection = sections[k];
    engine::collectItemNodes(sections[k], &faces[k]->outline);
    shared[k]->outline = faces[k]->outline;
  }
  Fold* fold = newFold();
  fold->design = master;
  fold->start = {0, 0};
  fold->end = {100, 0};
  fold->direction = {1, 0};
  fold->lineItems = engine::makeLine(fold->start, fold->end);
  fold->face1 = faces[0];
  fold->face2 = faces[1];
  master->folds = fold;
  replaceFoldElement(ws(), master, fold, engine::ItemListPtr(engine::makeLine({30, 0}, {40, 0})), nullptr);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(shared[k]->outline, faces[k]->outline);
    // Gathering the section's items again must give the same head as the face's outline, which
    // shows that the section holds the new outline too.
    Item* held = nullptr;
    engine::collectItemNodes(sections[k], &held);
    EXPECT_EQ(held, faces[k]->outline);
    expectClosedArea(faces[k]->outline, 5000.0);
    // The section holds items that two faces point to. Both let go before the tree is freed, so
    // that neither is left pointing at freed items.
    faces[k]->outline = shared[k]->outline = nullptr;
    faces[k]->outlineSection = shared[k]->outlineSection = nullptr;
    engine::freeItemTree(&sections[k]);
  }
}

// The item's ends decide what happens to the path. From (0, 5) to (10, 5) both lie on the square,
// so a path of 1..9 gets the cuts 0..1 and 9..10. With the end at (5, 5) inside, the same path
// gets no cuts, not even at the end on the outline.
TEST(TrimPathBetweenOutlinePoints, ClippedToTheOutlineAndTiedToIt) {
  struct Case {
    std::vector<Point2D> path;                   // a run of lines
    Point2D itemEnd;                             // the item runs from (0, 5)
    std::vector<std::array<float, 3>> expected;  // x0, x1, line type along y = 5
  };
  const Case cases[] = {
      // Stopping short at both ends: tied to the outline by cuts.
      {{{1, 5}, {5, 5}, {9, 5}}, {10, 5}, {{0, 1, 1}, {1, 5, 2}, {5, 9, 2}, {9, 10, 1}}},
      // Running out of the square: cut back to it.
      {{{-3, 5}, {13, 5}}, {10, 5}, {{0, 10, 2}}},
      // The item ending inside: clipped only.
      {{{1, 5}, {5, 5}, {9, 5}}, {5, 5}, {{1, 5, 2}, {5, 9, 2}}},
  };
  engine::ItemListPtr square(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  for (const Case& c : cases) {
    engine::Item* path = nullptr;
    for (size_t k = 1; k < c.path.size(); ++k) {
      engine::Item* line = engine::makeLine(c.path[k - 1], c.path[k]);
      line->typeCode = 2;
      engine::appendItem(&path, line);
    }
    engine::ItemListPtr item(engine::makeLine({0, 5}, c.itemEnd));
    trimPathBetweenOutlinePoints(square.get(), *item, &path);
    std::vector<std::array<float, 3>> got;
    for (const engine::Item* i = path; i; i = i->next) {
      EXPECT_NEAR(engine::pathStart(*i).y, 5.0f, engine::kPointTolerance);
      // The line type is stored as a float so that one loop can compare all three numbers.
      got.push_back({engine::pathStart(*i).x, engine::pathEnd(*i).x, float(engine::itemLineType(i))});
    }
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k)
      for (size_t j = 0; j < 3; ++j)
        EXPECT_NEAR(got[k][j], c.expected[k][j], engine::kPointTolerance) << k << " " << j;
    engine::freeItemList(&path);
  }
}

}  // namespace fold_line_edits_test
}  // namespace
}  // namespace fold
