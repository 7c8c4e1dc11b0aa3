// The pieces a design's tear lines cut it into, on small hand-made designs.
#include "fold/strips/torn_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/creases/fold_line_edits.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"
#include "fold/strips/hole_bend_chains.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace torn_parts_test {

using engine::Point2D;
using Segment = std::array<float, 4>;

engine::Chain* chainOf(std::initializer_list<Segment> segments, std::initializer_list<int16_t> types,
                       uint8_t layer = 0) {
  engine::Chain* chain = engine::newChain();
  auto type = types.begin();
  for (const Segment& s : segments) {
    engine::LineItem* item = engine::makeLine({s[0], s[1]}, {s[2], s[3]});
    item->typeCode = *type;
    item->subtype = layer;
    if (type + 1 != types.end()) ++type;
    engine::appendItem(&chain->items, item);
  }
  engine::refreshChainBox(chain);
  return chain;
}

std::vector<Segment> segmentsOf(const engine::Item* list) {
  std::vector<Segment> out;
  for (const engine::Item* i = list; i; i = i->next) {
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    out.push_back({a.x, a.y, b.x, b.y});
  }
  return out;
}

void expectSegments(const engine::Item* list, const std::vector<Segment>& expected) {
  const std::vector<Segment> got = segmentsOf(list);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got[k][c], expected[k][c], engine::kPointTolerance) << k << "," << c;
}

TEST(SplitChainsAtFoldEnds, CutsOnlyFarFromTheItemsEnds) {
  // Caliper 1: the margin is 3. The fold runs from (10, 0) up to (10, 40).
  SceneDesign design;
  design.caliper = 1.0f;
  Fold* fold = newFold();
  fold->start = {10, 0};
  fold->end = {10, 40};
  design.folds = fold;
  struct Case {
    const char* what;
    engine::Chain* chain;
    std::vector<std::vector<Segment>> expected;
  } cases[] = {
      {"through the middle", chainOf({{0, 0, 20, 0}}, {0}), {{{0, 0, 10, 0}}, {{10, 0, 20, 0}}}},
      {"within the margin of the item's end", chainOf({{0, 0, 12, 0}}, {0}), {{{0, 0, 12, 0}}}},
      {"passing beside the point", chainOf({{0, 0.01f, 20, 0.01f}}, {0}), {{{0, 0.01f, 20, 0.01f}}}},
      // A typed first item is split itself; the items beyond the point go
      // with the new chain, those before it stay.
      {"typed, with items following",
       chainOf({{0, 0, 20, 0}, {20, 0, 20, 5}, {0, 5, 0, 0}}, {3}),
       {{{0, 0, 10, 0}, {0, 5, 0, 0}}, {{10, 0, 20, 0}, {20, 0, 20, 5}}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    splitChainsAtFoldEnds(&design, c.chain);
    ASSERT_EQ(engine::countChains(c.chain), static_cast<int>(c.expected.size()));
    const engine::Chain* chain = c.chain;
    for (const auto& items : c.expected) {
      expectSegments(chain->items, items);
      float xmax = -1e30f;
      for (const Segment& seg : items) xmax = std::max({xmax, seg[0], seg[2]});
      EXPECT_NEAR(chain->box.xmax, xmax, 0.01f);
      chain = chain->next;
    }
    engine::freeChainList(c.chain);
  }
  freeFoldList(&design.folds);
}

// Two faces on either side of a fold along the x axis from 0 to 100: the
// upper 100 x 50, the lower 100 x 30 (listed first).
struct TwoFaces {
  Face upper, lower;
  SceneDesign design;
  Fold* fold = newFold();

  TwoFaces() {
    upper.outline = testkit::polygonOfTypes({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {2});
    lower.outline = testkit::polygonOfTypes({{0, 0}, {0, -30}, {100, -30}, {100, 0}}, {1, 1, 2});
    lower.nextFace = &upper;
    design.faces = &lower;
    fold->design = &design;
    fold->start = {0, 0};
    fold->end = {100, 0};
    fold->middle = {50, 0};
    fold->direction = {1, 0};
    fold->lineItems = engine::makeLine(fold->start, fold->end);
    fold->lineItems->typeCode = 2;
    fold->face1 = fold->nearFace = &upper;
    fold->face2 = fold->farFace = &lower;
    design.folds = fold;
    design.foldCount = 1;
  }
  ~TwoFaces() {
    freeDesignPieces(&design);
    freeFoldList(&design.folds);
    engine::freeItemList(&upper.outline);
    engine::freeItemList(&lower.outline);
    engine::freeItemList(&upper.insideItems);
    engine::freeItemList(&lower.insideItems);
    upper.nextFace = lower.nextFace = nullptr;
  }
};

struct LineType {
  float x0, x1;
  int16_t type;
};

void expectFoldLine(const Fold& fold, const std::vector<LineType>& expected) {
  std::vector<LineType> got;
  for (const engine::Item* i = fold.lineItems; i; i = i->next)
    got.push_back({engine::pathStart(*i).x, engine::pathEnd(*i).x, i->typeCode});
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x0, expected[k].x0, engine::kPointTolerance) << k;
    EXPECT_NEAR(got[k].x1, expected[k].x1, engine::kPointTolerance) << k;
    EXPECT_EQ(got[k].type, expected[k].type) << k;
  }
}

TEST(DesignPieces, NoTearLinesMeansNoPieces) {
  TwoFaces model;
  // A cut line and a crease off the fold: neither bounds parts.
  engine::Chain* chains = chainOf({{0, 50, 100, 50}}, {1});
  chains->next = chainOf({{0, 20, 100, 20}}, {2});
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  EXPECT_EQ(model.design.pieceCount, 0);
  EXPECT_EQ(model.design.pieceFaces, nullptr);
  EXPECT_EQ(model.design.tearChains, chains);
  expectFoldLine(*model.fold, {{0, 100, 2}});
  EXPECT_EQ(model.fold->marked, 0);
  engine::freeChainList(chains);
}

TEST(DesignPieces, ATearLineAlongTheWholeFoldPartsItsFaces) {
  TwoFaces model;
  engine::Chain* chains = chainOf({{0, 0, 100, 0}}, {3}, 4);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  ASSERT_EQ(model.design.pieceCount, 2);
  // The larger piece first, though its face comes second in the design.
  const PieceFaceEntry* first = model.design.pieceFaces[0];
  const PieceFaceEntry* second = model.design.pieceFaces[1];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->face, &model.upper);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(first->group, 0);
  EXPECT_NEAR(engine::itemListSignedArea(first->outline), 5000.0, 0.05);
  EXPECT_EQ(second->face, &model.lower);
  EXPECT_EQ(second->group, 1);
  EXPECT_NEAR(engine::itemListSignedArea(second->outline), 3000.0, 0.05);
  EXPECT_NEAR(first->box.xmin, 0.0f, 0.01f);
  EXPECT_NEAR(first->box.ymax, 50.0f, 0.01f);
  engine::freeChainList(chains);
}

TEST(DesignPieces, AChainAlongPartOfTheFoldRetypesItAndTheFoldHolds) {
  // Its first item (0..50, a tear on layer 4) is the cut; the rest starts
  // with a fold line type and is filed on the fold, whose stretch under it
  // takes its type. The fold's other half is uncovered: one piece.
  TwoFaces model;
  engine::Chain* chains = chainOf({{0, 0, 50, 0}, {50, 0, 100, 0}}, {3, 5}, 4);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  EXPECT_EQ(model.fold->marked, 1);
  expectFoldLine(*model.fold, {{0, 50, 2}, {50, 100, 5}});
  ASSERT_EQ(model.design.pieceCount, 1);
  const PieceFaceEntry* part = model.design.pieceFaces[0];
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->next, nullptr);
  EXPECT_EQ(part->face, &model.lower);
  EXPECT_EQ(part->next->face, &model.upper);
  EXPECT_EQ(part->next->next, nullptr);
  engine::freeChainList(chains);
}

TEST(DesignPieces, BridgedLineType13ChainsReplaceTheFoldLine) {
  // Layer 4 makes it bound parts; the gaps of its rest (45..55, 65..75)
  // are bridged along the fold line, and the bridges become folds.
  TwoFaces model;
  engine::Chain* chains = chainOf({{5, 0, 30, 0}, {35, 0, 45, 0}, {55, 0, 65, 0}, {75, 0, 95, 0}}, {13}, 4);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  EXPECT_EQ(model.fold->marked, 0);
  expectFoldLine(*model.fold, {{45, 55, 2}});
  ASSERT_NE(model.fold->nextFold, nullptr);
  expectFoldLine(*model.fold->nextFold, {{65, 75, 2}});
  EXPECT_EQ(model.design.pieceCount, 0);
  engine::freeChainList(chains);
}

TEST(DesignPieces, FacesLyingApartArePiecesOfTheirOwn) {
  // No fold; a tear along the top edge of the small face keeps no length
  // inside either face.
  Face small, large;
  small.outline = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  large.outline = testkit::polygon({{50, 0}, {80, 0}, {80, 20}, {50, 20}});
  small.nextFace = &large;
  SceneDesign design;
  design.faces = &small;
  engine::Chain* chains = chainOf({{10, 10, 0, 10}}, {4}, 3);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &design));
  ASSERT_EQ(design.pieceCount, 2);
  EXPECT_EQ(design.pieceFaces[0]->face, &large);
  EXPECT_EQ(design.pieceFaces[1]->face, &small);
  freeDesignPieces(&design);
  EXPECT_EQ(design.pieceCount, 0);
  engine::freeChainList(chains);
  engine::freeItemList(&small.outline);
  engine::freeItemList(&large.outline);
  small.nextFace = nullptr;
}

double pieceArea(const PieceFaceEntry* entries, int* count) {
  double area = 0.0;
  *count = 0;
  for (const PieceFaceEntry* e = entries; e; e = e->next, ++*count)
    area += engine::itemListSignedArea(e->outline);
  return area;
}

TEST(DesignPieces, ATearAcrossAFaceTracesItsParts) {
  // A perforation across the upper face at y = 25: its lower half stays
  // with the lower face across the fold (3000 + 2500), its upper half is a
  // piece of its own.
  TwoFaces model;
  engine::Chain* chains = chainOf({{0, 25, 100, 25}}, {3}, 5);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  ASSERT_EQ(model.design.pieceCount, 2);
  int count = 0;
  EXPECT_NEAR(pieceArea(model.design.pieceFaces[0], &count), 5500.0, 0.5);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(pieceArea(model.design.pieceFaces[1], &count), 2500.0, 0.5);
  ASSERT_EQ(count, 1);
  const PieceFaceEntry* top = model.design.pieceFaces[1];
  EXPECT_EQ(top->face, &model.upper);
  EXPECT_NEAR(top->box.ymin, 25.0f, engine::kPointTolerance);
  EXPECT_NEAR(top->box.ymax, 50.0f, engine::kPointTolerance);
  engine::freeChainList(chains);
}

TEST(DesignPieces, ATearEndingInsideAFaceDoesNotPartIt) {
  // A perforation from the left edge to the middle of the upper face: the
  // trace round it is thinner than 0.55 of its length, so no part.
  TwoFaces model;
  engine::Chain* chains = chainOf({{0, 25, 50, 25}}, {3}, 5);
  EXPECT_TRUE(findDesignPieces(nullptr, chains, nullptr, &model.design));
  ASSERT_EQ(model.design.pieceCount, 1);
  int count = 0;
  EXPECT_NEAR(pieceArea(model.design.pieceFaces[0], &count), 8000.0, 0.5);
  EXPECT_EQ(count, 2);
  engine::freeChainList(chains);
}

TEST(PartsJoined, SharedCreasesInOneFace) {
  // Two squares of one face meeting along a crease x = 10 (f = 2.5).
  Face face;
  struct Case {
    const char* what;
    std::vector<Segment> cuts;
    int joined;
  } cases[] = {
      {"free crease", {}, 1},
      {"crease covered by a tear at its middle", {{10, 4, 10, 6}}, 0},
      {"tear beside the crease", {{10.5f, 4, 10.5f, 6}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneDesign design;
    design.foldCount = 3;
    PieceFaceEntry* a = newPieceFaceEntry();
    PieceFaceEntry* b = newPieceFaceEntry();
    a->face = b->face = &face;
    a->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 2, 1, 1});
    b->outline = testkit::polygonOfTypes({{10, 0}, {20, 0}, {20, 10}, {10, 10}}, {1, 1, 1, 2});
    a->box = {0, 10, 0, 10};
    b->box = {10, 20, 0, 10};
    engine::Chain* cuts = nullptr;
    for (const Segment& s : c.cuts) engine::appendChainList(chainOf({s}, {1}), &cuts);
    EXPECT_EQ(arePartsJoined(&design, cuts, a, b), c.joined);
    // Either way the shared run becomes a fold in each part, numbered from
    // the design's fold count + 10.
    for (PieceFaceEntry* p : {a, b}) {
      ASSERT_NE(p->folds, nullptr);
      EXPECT_EQ(p->folds->nextFold, nullptr);
      EXPECT_EQ(p->folds->sourceNumber, 13);
      EXPECT_NEAR(engine::itemListLength(p->folds->lineItems), 10.0f, 0.01f);
      EXPECT_NEAR(p->folds->start.x, 10.0f, engine::kPointTolerance);
      EXPECT_NEAR(p->folds->end.x, 10.0f, engine::kPointTolerance);
    }
    engine::freeChainList(cuts);
    freePieceFaceEntries(&a);
    freePieceFaceEntries(&b);
  }
}

TEST(PartsJoined, PartsApartOrThinRunsDoNotJoin) {
  Face left, right;
  SceneDesign design;
  PieceFaceEntry* a = newPieceFaceEntry();
  PieceFaceEntry* b = newPieceFaceEntry();
  a->face = &left;
  b->face = &right;
  // Across faces any fold line type counts; the shared run 8..10 (2) is
  // shorter than f = min(100 / 40, 7) = 2.5.
  a->outline = testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 5, 1, 1});
  b->outline = testkit::polygonOfTypes({{10, 8}, {20, 8}, {20, 18}, {10, 18}}, {1, 1, 1, 5});
  a->box = {0, 10, 0, 10};
  b->box = {10, 20, 8, 18};
  EXPECT_EQ(arePartsJoined(&design, nullptr, a, b), 0);
  b->box = {30, 40, 10, 20};
  EXPECT_EQ(arePartsJoined(&design, nullptr, a, b), 0);
  EXPECT_EQ(a->folds, nullptr);
  freePieceFaceEntries(&a);
  freePieceFaceEntries(&b);
}

TEST(TrimPathToOutline, TrimsToTheFaceAtTheItemsMiddle) {
  Face face;
  face.outline = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  SceneDesign design;
  design.faces = &face;
  struct Case {
    const char* what;
    Segment item, path;
    std::vector<Segment> expected;
  } cases[] = {
      {"across the face", {0, 5, 10, 5}, {-5, 5, 15, 5}, {{0, 5, 10, 5}}},
      {"on the face's edge", {0, 0, 10, 0}, {-5, 3, 15, 3}, {{0, 3, 10, 3}}},
      {"outside every face", {20, 5, 30, 5}, {15, 5, 35, 5}, {{15, 5, 35, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Item* item = engine::makeLine({c.item[0], c.item[1]}, {c.item[2], c.item[3]});
    engine::Item* path = engine::makeLine({c.path[0], c.path[1]}, {c.path[2], c.path[3]});
    trimPathToOutline(&design, *item, &path);
    expectSegments(path, c.expected);
    engine::freeItemList(&path);
    engine::freeItemList(&item);
  }
  engine::freeItemList(&face.outline);
}

// A chain of n pieces along the bottom of the hole, 4..6 at y = 4.
engine::Chain* chainOnHole(int n, uint8_t flag) {
  engine::Chain* chain = engine::newChain();
  for (int k = 0; k < n; ++k)
    engine::appendItem(&chain->items,
                       engine::makeLine({4.0f + 2.0f * k / n, 4.0f}, {4.0f + 2.0f * (k + 1) / n, 4.0f}));
  chain->flag = flag;
  engine::refreshChainBox(chain);
  return chain;
}

TEST(HoleBendChains, DroppedOnlyWhenDenseOnTheHoles) {
  struct Case {
    const char* what;
    int first, second;
    uint8_t flag;
    bool secondFoldAtFace;
    bool dropped;
  } cases[] = {
      {"100 items on the hole", 50, 50, 1, true, true},
      {"99 items", 50, 49, 1, true, false},
      {"not bend chains", 50, 50, 0, true, false},
      {"one fold bends the face", 50, 50, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Face face, other;
    face.outline = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    face.holes = engine::newLoop();
    face.holes->items = testkit::polygon({{4, 4}, {4, 6}, {6, 6}, {6, 4}});
    SceneDesign design;
    design.faces = &face;
    Fold a, b;
    a.nearFace = &face;
    b.nearFace = c.secondFoldAtFace ? &face : &other;
    b.farFace = &face;
    FoldChainEntry entries[2] = {{&a, chainOnHole(c.first, c.flag), 0},
                                 {&b, chainOnHole(c.second, c.flag), 0}};
    // A chain away from the hole is never dropped.
    entries[0].chains->next = chainOf({{1, 1, 3, 1}}, {2});
    entries[0].chains->next->flag = 1;
    dropHoleBendChains(&design, entries, 2);
    EXPECT_EQ(engine::countChains(entries[0].chains), c.dropped ? 1 : 2);
    EXPECT_EQ(engine::countChains(entries[1].chains), c.dropped ? 0 : 1);
    for (FoldChainEntry& e : entries) engine::freeChainList(e.chains);
    engine::freeLoopList(&face.holes);
    engine::freeItemList(&face.outline);
  }
}

}  // namespace torn_parts_test
}  // namespace
}  // namespace fold
