// The designs of a torn design's pieces, and the outline routing along tear
// chains they rest on, on small hand-made designs.
#include "fold/strips/torn_designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/strips/tear_routing.h"
#include "fold/strips/torn_parts.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace torn_designs_test {

using engine::Item;
using engine::Point2D;
using Segment = std::array<float, 4>;

Item* lines(std::initializer_list<Segment> segments, int16_t type) {
  std::vector<testkit::Segment> pieces;
  for (const Segment& s : segments) pieces.push_back({{s[0], s[1]}, {s[2], s[3]}});
  return testkit::lines(pieces, {.type = type});
}

// A tear chain: its first item gives line type and layer, the cuts follow.
engine::Chain* tearChain(Segment first, int16_t type, uint8_t layer, std::initializer_list<Segment> cuts) {
  engine::Chain* chain = engine::newChain();
  engine::LineItem* head = engine::makeLine({first[0], first[1]}, {first[2], first[3]});
  head->typeCode = type;
  head->subtype = layer;
  chain->items = head;
  engine::appendItemChain(lines(cuts, 1), &chain->items);
  engine::refreshChainBox(chain);
  return chain;
}

bool closedRing(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const Point2D e = engine::pathEnd(*i);
    const Point2D s = engine::pathStart(*(i->next ? i->next : list));
    if (std::fabs(e.x - s.x) > engine::kPointTolerance || std::fabs(e.y - s.y) > engine::kPointTolerance)
      return false;
  }
  return list != nullptr;
}

// The items of the list lying on y = 0, as (x0, x1, type) ordered by x0.
std::vector<std::array<float, 3>> bottomEdge(const Item* list) {
  std::vector<std::array<float, 3>> out;
  for (const Item* i = list; i; i = i->next) {
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    if (std::fabs(a.y) < engine::kPointTolerance && std::fabs(b.y) < engine::kPointTolerance)
      out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), static_cast<float>(i->typeCode)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RouteOutlineAlongTearChains, ReplacesTheEdgeByTheChainsCuts) {
  // A 20 x 10 outline whose bottom edge a perforation (layer 5) runs along:
  // the edge becomes its cuts with 105 bridges over the gaps, whichever
  // way the chain runs; the region stays the same.
  const std::vector<std::array<float, 3>> expected = {{0, 4, 1},   {4, 6, 105},   {6, 10, 1}, {10, 12, 105},
                                                      {12, 16, 1}, {16, 18, 105}, {18, 20, 1}};
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "chain against the outline" : "chain with the outline");
    Item* outline = testkit::polygon({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    engine::Chain* chain =
        reversed
            ? tearChain({20, 0, 0, 0}, 3, 5, {{20, 0, 18, 0}, {16, 0, 12, 0}, {10, 0, 6, 0}, {4, 0, 0, 0}})
            : tearChain({0, 0, 20, 0}, 3, 5, {{0, 0, 4, 0}, {6, 0, 10, 0}, {12, 0, 16, 0}, {18, 0, 20, 0}});
    EXPECT_EQ(routeOutlineAlongTearChains(nullptr, chain, &outline), 1);
    EXPECT_EQ(chain->flag, 0);
    EXPECT_TRUE(closedRing(outline));
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline)), 200.0, 0.01);
    const auto edge = bottomEdge(outline);
    ASSERT_EQ(edge.size(), expected.size());
    for (size_t k = 0; k < edge.size(); ++k)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(edge[k][c], expected[k][c], engine::kPointTolerance) << k << "," << c;
    for (const Item* i = outline; i; i = i->next) EXPECT_NE(i->typeCode, 102);
    engine::freeItemList(&outline);
    engine::freeChainList(chain);
  }
}

TEST(RouteOutlineAlongTearChains, LeavesOutlinesNoChainFollows) {
  struct Case {
    const char* what;
    engine::Chain* chain;
  } cases[] = {
      {"chain on layer 0", tearChain({0, 0, 20, 0}, 3, 0, {{0, 0, 4, 0}, {6, 0, 20, 0}})},
      {"chain without items after its first", tearChain({0, 0, 20, 0}, 3, 5, {})},
      {"chain off the edge", tearChain({0, 1, 20, 1}, 3, 5, {{0, 1, 4, 1}, {6, 1, 20, 1}})},
      {"edge of 5 or less", tearChain({0, 0, 5, 0}, 3, 5, {{0, 0, 2, 0}, {3, 0, 5, 0}})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The short case's outline has a bottom edge of 5.
    const float w = std::strcmp(c.what, "edge of 5 or less") == 0 ? 5.0f : 20.0f;
    Item* outline = testkit::polygon({{0, 0}, {w, 0}, {w, 10}, {0, 10}});
    EXPECT_EQ(routeOutlineAlongTearChains(nullptr, c.chain, &outline), 0);
    EXPECT_EQ(engine::countItems(outline), 4);
    engine::freeItemList(&outline);
    engine::freeChainList(c.chain);
  }
}

TEST(RouteOutlineAlongTearChains, MergesRunsLyingOnAPerforation) {
  // The bottom edge in three pieces on a plain perforation: one item.
  Item* outline = testkit::polygon({{0, 0}, {5, 0}, {12, 0}, {20, 0}, {20, 10}, {0, 10}});
  engine::Chain* chain = engine::newChain();
  chain->items = lines({{0, 0, 20, 0}}, 3);
  EXPECT_EQ(routeOutlineAlongTearChains(nullptr, chain, &outline), 0);
  const auto edge = bottomEdge(outline);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_NEAR(edge[0][0], 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(edge[0][1], 20.0f, engine::kPointTolerance);
  engine::freeItemList(&outline);
  engine::freeChainList(chain);
}

TEST(CloseRingCorners, ClosesGapsByTheirSize) {
  struct Case {
    const char* what;
    std::vector<Segment> ring;
    double area;
    int16_t bridgeType;  // 0: no bridge expected
  } cases[] = {
      // A gap of 2 at a right angle between cuts is bridged by a 105 line.
      {"gap of 2", {{0, 0, 10, 0}, {12, 0, 12, 10}, {12, 10, 0, 10}, {0, 10, 0, 0}}, 120.0, 105},
      // A gap of 0.5: the start of the next item moves onto the end (it
      // lies farther off the item's line than the end off the next line's).
      {"gap of 0.5", {{0, 0, 10, 0}, {10, 0.5f, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}, 100.0, 0},
      // Items that overrun each other are cut back to where they cross.
      {"overrun", {{0, 0, 10.3f, 0}, {10, -0.3f, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}, 100.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item* list = nullptr;
    for (const Segment& s : c.ring) engine::appendItemChain(lines({s}, 1), &list);
    closeRingCorners(nullptr, &list);
    EXPECT_TRUE(closedRing(list));
    EXPECT_NEAR(engine::itemListSignedArea(list), c.area, 0.01);
    int bridges = 0;
    for (const Item* i = list; i; i = i->next) bridges += i->typeCode == 105;
    EXPECT_EQ(bridges, c.bridgeType ? 1 : 0);
    engine::freeItemList(&list);
  }
}

TEST(PerforationsToCuts, OnlyAwayFromFolds) {
  SceneDesign design;
  Item* items = lines({{0, 0.05f, 10, 0.05f}, {0, 5, 10, 5}}, 3);
  items->subtype = items->next->subtype = 5;
  perforationsToCuts(&design, items);  // no folds: every perforation
  EXPECT_EQ(items->typeCode, 1);
  EXPECT_EQ(items->next->typeCode, 1);
  EXPECT_EQ(items->next->subtype, 0);
  items->typeCode = items->next->typeCode = 3;
  Fold* fold = newFold();
  fold->lineItems = lines({{0, 0, 10, 0}}, 2);
  design.folds = fold;
  perforationsToCuts(&design, items);
  EXPECT_EQ(items->typeCode, 3);  // 0.05 from the fold
  EXPECT_EQ(items->next->typeCode, 1);
  freeFoldList(&design.folds);
  engine::freeItemList(&items);
}

// The designs from the first on, with their faces' outlines (which a
// scene's face sections would hold).
void freeDesigns(SceneDesign* first) {
  for (SceneDesign* d = first; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
  freeDesignList(first, kFreeDesignsOnly);
}

// Two faces on either side of a fold along the x axis from 0 to 100: the
// upper 100 x 50, the lower 100 x 30 (listed first).
struct TwoFaces {
  Face* upper = newFace();
  Face* lower = newFace();
  SceneDesign* design = newDesign3D();
  Fold* fold = newFold();

  TwoFaces() {
    upper->outline = testkit::polygonOfTypes({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {2});
    lower->outline = testkit::polygonOfTypes({{0, 0}, {0, -30}, {100, -30}, {100, 0}}, {1, 1, 2});
    upper->frame = lower->frame = engine::Frame3D{};
    lower->nextFace = upper;
    design->faces = lower;
    design->designNumber = 1;
    fold->design = design;
    fold->start = {0, 0};
    fold->end = {100, 0};
    fold->middle = {50, 0};
    fold->direction = {1, 0};
    fold->lineItems = engine::makeLine(fold->start, fold->end);
    fold->lineItems->typeCode = 2;
    fold->face1 = fold->nearFace = upper;
    fold->face2 = fold->farFace = lower;
    fold->name = static_cast<char*>(std::malloc(16));
    std::strcpy(fold->name, "(A,1.00)");
    design->folds = fold;
    design->foldCount = 1;
  }
  ~TwoFaces() {
    freeDesignPieces(design);
    freeDesigns(design);
  }
};

std::vector<double> faceAreas(const SceneDesign* piece) {
  std::vector<double> out;
  for (const Face* f = piece->faces; f; f = f->nextFace)
    out.push_back(engine::itemListSignedArea(f->outline));
  return out;
}

TEST(PieceDesigns, ATearAcrossAFaceMakesTwoPieceDesigns) {
  // A perforation across the upper face at y = 25: the first piece is the
  // lower face with the upper face's lower half, held by the fold; the
  // second the upper half alone.
  TwoFaces model;
  engine::Chain* chains = tearChain({0, 25, 100, 25}, 3, 5, {{0, 25, 100, 25}});
  ASSERT_TRUE(findDesignPieces(nullptr, chains, nullptr, model.design));
  ASSERT_EQ(model.design->pieceCount, 2);
  int16_t counter = 1;
  model.design->pieceGroup = 1;
  buildPieceDesigns(nullptr, nullptr, 0, model.design, &counter);
  SceneDesign* first = model.design->nextDesign;
  ASSERT_NE(first, nullptr);
  SceneDesign* second = first->nextDesign;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->nextDesign, nullptr);
  EXPECT_EQ(first->pieceIndex, 1);
  EXPECT_EQ(second->pieceIndex, 2);
  EXPECT_EQ(first->pieceGroup, 1);
  EXPECT_EQ(second->pieceGroup, 1);
  EXPECT_EQ(first->designNumber, 2);  // fresh numbers after the counter
  EXPECT_EQ(second->designNumber, 3);
  EXPECT_EQ(counter, 3);

  std::vector<double> areas = faceAreas(first);
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 2500.0, 0.5);
  EXPECT_NEAR(areas[1], 3000.0, 0.5);
  areas = faceAreas(second);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_NEAR(areas[0], 2500.0, 0.5);

  // The fold comes along with the first piece, named as its source.
  ASSERT_NE(first->folds, nullptr);
  EXPECT_EQ(first->folds->nextFold, nullptr);
  const Fold* f = first->folds;
  EXPECT_NEAR(std::fabs(f->end.x - f->start.x), 100.0f, 0.01f);
  EXPECT_NEAR(f->start.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(f->middle.x, 50.0f, 0.01f);
  EXPECT_FLOAT_EQ(f->angle, 3.14159265f);
  ASSERT_NE(f->name, nullptr);
  EXPECT_STREQ(f->name, "(A,1.00)");
  EXPECT_NE(f->nearFace, f->farFace);
  EXPECT_EQ(second->folds, nullptr);
  // The torn edge of the upper half is a cut now.
  for (const Face* face = second->faces; face; face = face->nextFace)
    for (const Item* i = face->outline; i; i = i->next) EXPECT_NE(i->typeCode, 3);

  model.design->nextDesign = nullptr;
  freeDesigns(first);
  engine::freeChainList(chains);
}

TEST(PieceDesigns, MatesWhollyOnAPieceFaceGoWithIt) {
  // With the perforation at y = 25 across the upper face: a loose mate
  // below it and one on the lower face go to the first piece, one above it
  // to the second; one across the perforation, a named one and one on a
  // fold stay behind.
  TwoFaces model;
  struct Placed {
    Face* face;
    Segment line;
    const char* name;
    bool onFold;
    int piece;  // 0: not copied
  } placed[] = {
      {model.upper, {10, 10, 30, 10}, "", false, 1},      {model.lower, {10, -10, 30, -10}, "", false, 1},
      {model.upper, {10, 40, 30, 40}, "", false, 2},      {model.upper, {50, 20, 50, 30}, "", false, 0},
      {model.upper, {60, 10, 70, 10}, "Glue1", false, 0}, {model.upper, {60, 12, 70, 12}, "", true, 0},
  };
  for (const Placed& p : placed) {
    Mate* m = newMate();
    m->face = p.face;
    m->design = model.design;
    m->items = lines({p.line}, 1);
    setMateName(m, p.name);
    if (p.onFold) m->foldRef = model.fold;
    appendMate(model.design, m);
    addMateToFace(p.face, m);
  }
  engine::Chain* chains = tearChain({0, 25, 100, 25}, 3, 5, {{0, 25, 100, 25}});
  ASSERT_TRUE(findDesignPieces(nullptr, chains, nullptr, model.design));
  int16_t counter = 1;
  buildPieceDesigns(nullptr, nullptr, 0, model.design, &counter);
  SceneDesign* first = model.design->nextDesign;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->nextDesign, nullptr);
  int piece = 1;
  for (SceneDesign* d = first; d; d = d->nextDesign, ++piece) {
    SCOPED_TRACE(piece);
    std::vector<float> ys;
    for (const Mate* m = d->mates; m; m = m->nextInDesign) {
      EXPECT_EQ(m->design, d);
      EXPECT_EQ(m->partner, nullptr);
      ASSERT_NE(m->face, nullptr);
      ASSERT_NE(m->items, nullptr);
      EXPECT_NE(m->items, placed[0].face->mates->items);  // a list of its own
      bool onFace = false;
      for (const Mate* f = m->face->mates; f; f = f->nextInFace) onFace = onFace || f == m;
      EXPECT_TRUE(onFace);
      // The face it went to holds it.
      engine::BoundingBox box;
      engine::itemListBox(m->face->outline, &box);
      EXPECT_TRUE(box.ymin <= engine::pathStart(*m->items).y && engine::pathStart(*m->items).y <= box.ymax);
      ys.push_back(engine::pathStart(*m->items).y);
    }
    std::sort(ys.begin(), ys.end());
    std::vector<float> expected;
    for (const Placed& p : placed)
      if (p.piece == piece) expected.push_back(p.line[1]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ys, expected);
  }
  model.design->nextDesign = nullptr;
  freeDesigns(first);
  engine::freeChainList(chains);
}

TEST(PieceDesigns, AFoldAlongATearIsNotMade) {
  TwoFaces model;
  engine::Chain* chains = tearChain({0, 0, 100, 0}, 3, 4, {{0, 0, 100, 0}});
  ASSERT_TRUE(findDesignPieces(nullptr, chains, nullptr, model.design));
  ASSERT_EQ(model.design->pieceCount, 2);
  SceneDesign* other = newDesign3D();
  other->designNumber = 7;
  other->pieceGroup = 4;
  model.design->nextDesign = other;
  buildAllPieceDesigns(nullptr, nullptr, 0, model.design);
  EXPECT_EQ(model.design->pieceGroup, 5);  // after the largest group
  int count = 0;
  for (SceneDesign* d = other->nextDesign; d; d = d->nextDesign, ++count) {
    EXPECT_EQ(d->pieceIndex, count + 1);
    EXPECT_EQ(d->designNumber, 8 + count);
    EXPECT_EQ(d->folds, nullptr);
    ASSERT_NE(d->faces, nullptr);
    EXPECT_EQ(d->faces->nextFace, nullptr);
  }
  EXPECT_EQ(count, 2);
  model.design->nextDesign = nullptr;
  freeDesigns(other);
  engine::freeChainList(chains);
}

TEST(PieceDesigns, FoldsSharingANameAcrossPiecesAreNumberedAlongTheirSource) {
  // A perforation up across both faces at x = 40 cuts the fold in two: the
  // left piece's part of it lies nearer the fold's start and becomes #1.
  // As face finding leaves it, the fold is split where the perforation
  // crosses it, both parts keeping the crease's name.
  TwoFaces model;
  Fold* right = newFold();
  right->design = model.design;
  right->start = {40, 0};
  right->end = {100, 0};
  right->middle = {70, 0};
  right->direction = {1, 0};
  right->lineItems = engine::makeLine(right->start, right->end);
  right->lineItems->typeCode = 2;
  right->face1 = right->nearFace = model.upper;
  right->face2 = right->farFace = model.lower;
  right->name = static_cast<char*>(std::malloc(16));
  std::strcpy(right->name, "(A,1.00)");
  model.fold->end = {40, 0};
  model.fold->middle = {20, 0};
  engine::moveItemEnd(engine::kMoveEnd, {40, 0}, *model.fold->lineItems);
  model.fold->nextFold = right;
  model.design->foldCount = 2;
  engine::Chain* chains = tearChain({40, -30, 40, 50}, 3, 5, {{40, -30, 40, 50}});
  ASSERT_TRUE(findDesignPieces(nullptr, chains, nullptr, model.design));
  ASSERT_EQ(model.design->pieceCount, 2);
  buildAllPieceDesigns(nullptr, nullptr, 0, model.design);
  int pieces = 0;
  for (SceneDesign* d = model.design->nextDesign; d; d = d->nextDesign, ++pieces) {
    ASSERT_NE(d->folds, nullptr);
    ASSERT_NE(d->folds->name, nullptr);
    const Fold* f = d->folds;
    const bool left = f->middle.x < 40.0f;
    EXPECT_NEAR(std::fabs(f->end.x - f->start.x), left ? 40.0f : 60.0f, 0.01f);
    EXPECT_STREQ(f->name, left ? "(A,1.00)#1" : "(A,1.00)#2");
  }
  EXPECT_EQ(pieces, 2);
  SceneDesign* first = model.design->nextDesign;
  model.design->nextDesign = nullptr;
  freeDesigns(first);
  engine::freeChainList(chains);
}

TEST(PieceDesigns, PiecesTakeTheSavedPieceDesignsNumbersInOrder) {
  // Saved designs 1 to 4, of which 2 and 4 were pieces ("IMAIN"): the two
  // pieces take 2 and 4. With one saved piece design, the second piece
  // takes a fresh number after the counter.
  struct Case {
    const char* what;
    std::vector<int> pieceDesigns;
    int16_t first, second;
  } cases[] = {{"two saved pieces", {2, 4}, 2, 4}, {"one saved piece", {3}, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
    engine::EngineContext& source = *workspace;
    engine::engineStatus().statusCode.clear();
    for (int n = 1; n <= 4; ++n) {
      const std::string prefix = n == 1 ? "FOLDA." : "FOLDA.D" + std::to_string(n) + ".";
      const auto set = [&](const std::string& name) {
        ASSERT_NE(engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, name), 0)
            << name;
        ASSERT_EQ(
            engine::setNumberVariable(&source.variables.store, engine::engineStatus().statusCode, name, 1.0f),
            1)
            << name;
      };
      if (n == 1) {
        ASSERT_EQ(
            engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, "FOLDA."), 1);
      } else {
        ASSERT_EQ(engine::defineVariable(&source.variables.store, engine::engineStatus().statusCode, prefix),
                  1)
            << prefix;
      }
      set(prefix + "NFOLDS");
      for (int p : c.pieceDesigns)
        if (p == n) set(prefix + "IMAIN");
    }
    TwoFaces model;
    engine::Chain* chains = tearChain({0, 25, 100, 25}, 3, 5, {{0, 25, 100, 25}});
    ASSERT_TRUE(findDesignPieces(nullptr, chains, nullptr, model.design));
    ASSERT_EQ(model.design->pieceCount, 2);
    int16_t counter = 5;
    buildPieceDesigns(nullptr, &source, 0, model.design, &counter);
    SceneDesign* first = model.design->nextDesign;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->nextDesign, nullptr);
    EXPECT_EQ(first->designNumber, c.first);
    EXPECT_EQ(first->nextDesign->designNumber, c.second);
    model.design->nextDesign = nullptr;
    freeDesigns(first);
    engine::freeChainList(chains);
  }
}

}  // namespace torn_designs_test
}  // namespace
}  // namespace fold
