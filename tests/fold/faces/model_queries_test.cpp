// Small tests and edits of the folded model: nested fold faces, vectors
// snapped to axes, world points mapped back onto faces, folds moved
// between lists and faces collected across their folds.
#include "fold/faces/model_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/undo/mate_services.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace model_queries_test {

using engine::Point2D;

TEST(ModelQueries, SnapToAxis) {
  struct Case {
    float x, y, z;
    int snapped;
    float sx, sy, sz;
  };
  const Case cases[] = {{0.9990f, 0.0447f, 0.0f, 1, 1, 0, 0},
                        {0.99f, 0.141f, 0.0f, 0, 0.99f, 0.141f, 0},
                        {0.0f, 0.0f, -0.9999f, 1, 0, 0, -1}};
  for (const Case& c : cases) {
    float x = c.x, y = c.y, z = c.z;
    EXPECT_EQ(snapToAxis(&x, &y, &z), c.snapped);
    EXPECT_FLOAT_EQ(x, c.sx);
    EXPECT_FLOAT_EQ(y, c.sy);
    EXPECT_FLOAT_EQ(z, c.sz);
  }
}

TEST(ModelQueries, NestedFacesWorldPointsAndMovedFolds) {
  SceneDesign* design = newDesign3D();
  Face* big = testing::appendNewFace(&design->faces);
  big->outline = testkit::rectangle(0, 0, 20, 20, testkit::kMadeLineType);
  Face* small = testing::appendNewFace(&design->faces);
  small->outline = testkit::rectangle(5, 5, 10, 10, testkit::kMadeLineType);
  Face* side = testing::appendNewFace(&design->faces);
  side->outline = testkit::rectangle(20, 0, 30, 20, testkit::kMadeLineType);
  Fold* inner = newFold();
  inner->nearFace = small;
  inner->farFace = big;
  Fold* edge = newFold();
  edge->nearFace = big;
  edge->farFace = side;
  design->folds = inner;
  inner->nextFold = edge;
  design->foldOrder = edge;
  EXPECT_TRUE(foldFaceNested(inner));
  EXPECT_FALSE(foldFaceNested(edge));

  // A face moved by its frame: the world point (13, 4, 0) is face point (3, 4).
  side->frame.translation = {10, 0, 0};
  const Point2D back = mapWorldPointToFace(design, side, {13, 4, 0});
  EXPECT_NEAR(back.x, 3.0f, engine::kPointTolerance);
  EXPECT_NEAR(back.y, 4.0f, engine::kPointTolerance);

  // Faces reached from the big face across the folds still to visit.
  FaceCollector collector;
  collector.design = design;
  collector.toVisit = {big, small, side};
  collector.foldsToVisit = {inner, edge};
  const std::vector<Face*> none;
  collectConnectedFaces(&collector, &none, big);
  EXPECT_EQ(collector.faces, (std::vector<Face*>{big, small, side}));
  EXPECT_EQ(collector.folds, (std::vector<Fold*>{inner, edge}));

  // The first fold is not in the folding order: it leaves the fold list only.
  Fold* target = nullptr;
  EXPECT_EQ(moveFoldToList(inner, design, &target), nullptr);
  EXPECT_EQ(design->folds, edge);
  EXPECT_EQ(moveFoldToList(edge, design, &target), nullptr);  // appended to an empty list
  EXPECT_EQ(target, edge);
  EXPECT_EQ(design->folds, nullptr);
  EXPECT_EQ(design->foldOrder, nullptr);
  freeFold(&inner);
  freeFold(&target);
  for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
  freeDesignList(design, kFreeDesignsOnly);
}

TEST(ModelQueries, ContinuingFoldsTakeOneAngle) {
  Face a, b, c;
  auto fold = [](engine::Point2D p, engine::Point2D q, Face* near, Face* far, float angle) {
    auto* f = new Fold;
    f->start = p;
    f->end = q;
    const float l = std::hypot(q.x - p.x, q.y - p.y);
    f->direction = {(q.x - p.x) / l, (q.y - p.y) / l};
    f->nearFace = near;
    f->farFace = far;
    f->angle = angle;
    return f;
  };
  SceneDesign design;
  // A flat fold continued by a folded one between the same faces (the
  // second one seen crosswise and running the other way) takes its angle;
  // a fold square to them and one between other faces keep theirs.
  Fold* flat = fold({0, 0}, {5, 0}, &a, &b, 3.1415927f);
  Fold* folded = fold({10, 0}, {5, 0}, &b, &a, 1.2f);
  Fold* square = fold({5, 0}, {5, 5}, &a, &b, 2.0f);
  Fold* other = fold({10, 0}, {15, 0}, &a, &c, 0.5f);
  flat->nextFold = folded;
  folded->nextFold = square;
  square->nextFold = other;
  design.folds = flat;
  alignContinuingFoldAngles(&design);
  EXPECT_FLOAT_EQ(flat->angle, 1.2f);
  EXPECT_FLOAT_EQ(folded->angle, 1.2f);
  EXPECT_FLOAT_EQ(square->angle, 2.0f);
  EXPECT_FLOAT_EQ(other->angle, 0.5f);
  for (Fold* f : {flat, folded, square, other}) delete f;
}

TEST(ModelQueries, APointCrowdedByAnotherFace) {
  struct Case {
    const char* name;
    float lift;
    bool joined;
    bool free;
  };
  const std::vector<Case> cases = {
      {"side by side", 0.0f, false, false},
      {"lifted 5 above", 5.0f, false, true},
      {"joined by a fold", 0.0f, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneDesign design;
    Face* a = testing::appendNewFace(&design.faces);
    Face* b = testing::appendNewFace(&design.faces);
    a->outline = testkit::square(0, 0, 10, false, testkit::kMadeLineType);
    b->outline = testkit::square(10, 0, 10, false, testkit::kMadeLineType);
    b->frame.translation.z = k.lift;
    Fold fold;
    fold.face1 = a;
    fold.face2 = b;
    if (k.joined) design.folds = &fold;
    EXPECT_EQ(pointFreeOfOtherFaces(nullptr, &design, a, {9.8f, 5}), k.free);
    design.folds = nullptr;
    engine::freeItemList(&a->outline);
    engine::freeItemList(&b->outline);
    freeFaceList(&design.faces);
  }
}

TEST(ModelQueries, FaceCutLinesAgainstTheNeighbours) {
  // A 10 x 10 face whose left side (x = 0) is a partial cut: d = 0.8 x 200 /
  // 40 = 4 is below its length 10. A neighbour to its left shares that side.
  auto face = [](SceneDesign* design, float x0, int16_t leftType) {
    Face* f = testing::appendNewFace(&design->faces);
    const engine::Point2D c[4] = {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}};
    for (int k = 0; k < 4; ++k) {
      engine::LineItem* l = engine::makeLine(c[k], c[(k + 1) % 4]);
      l->typeCode = k == 3 ? leftType : 1;
      engine::appendItem(&f->outline, l);
    }
    return f;
  };
  struct Case {
    const char* name;
    int16_t leftType;
    bool neighbour;
    bool result;
  };
  const std::vector<Case> cases = {
      {"partial cut on the neighbour", 4, true, true},
      {"partial cut, no neighbour", 4, false, false},
      {"plain cut", 1, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneDesign design;
    Face* f = face(&design, 0, k.leftType);
    if (k.neighbour) face(&design, -10, 1);
    engine::Point2D interior{-1, -1};
    bool flag = false;
    EXPECT_EQ(testFaceCutLines(nullptr, &design, f, &interior, &flag), k.result);
    EXPECT_EQ(flag, k.result);
    EXPECT_GT(interior.x, 0.0f);
    EXPECT_LT(interior.x, 10.0f);
    for (Face* g = design.faces; g; g = g->nextFace) engine::freeItemList(&g->outline);
    freeFaceList(&design.faces);
  }
}

TEST(ModelQueries, BridgedCutsUnmatchedOutsideTheCopyGroup) {
  // The bottom of the face is a cut with a bridge (105) in its middle and a
  // face of its own design lies below it: the flag is set, but without
  // other designs of its group no bridge is matched.
  SceneDesign design;
  Face* f = testing::appendNewFace(&design.faces);
  const std::vector<std::pair<engine::Point2D, int16_t>> corners = {
      {{0, 0}, 1}, {{4, 0}, 105}, {{6, 0}, 1}, {{10, 0}, 1}, {{10, 10}, 1}, {{0, 10}, 1}};
  for (size_t k = 0; k < corners.size(); ++k) {
    engine::LineItem* l = engine::makeLine(corners[k].first, corners[(k + 1) % corners.size()].first);
    l->typeCode = corners[k].second;
    engine::appendItem(&f->outline, l);
  }
  Face* below = testing::appendNewFace(&design.faces);
  const engine::Point2D c[4] = {{0, -10}, {10, -10}, {10, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k) engine::appendItem(&below->outline, engine::makeLine(c[k], c[(k + 1) % 4]));
  bool flag = false;
  engine::Point2D interior{};
  EXPECT_FALSE(testFaceCutLines(nullptr, &design, f, &interior, &flag));
  EXPECT_TRUE(flag);
  for (Face* g = design.faces; g; g = g->nextFace) engine::freeItemList(&g->outline);
  freeFaceList(&design.faces);
}

TEST(ModelQueries, ClosurePanelsInOrderAlongTheClosure) {
  // Panels centred at x = 5, 25, 15 and 35 (y = 5): along +x they run 0, 2,
  // 1, 3; along -x the other way round; across (+y) they tie and keep their
  // order. A missing panel comes last.
  std::array<Face, 4> faces;
  const float left[] = {0, 20, 10, 30};
  for (size_t k = 0; k < 4; ++k)
    faces[k].outline = testkit::rectangle(left[k], 0, left[k] + 10, 10, testkit::kMadeLineType);
  const std::array<Face*, 4> panels{&faces[0], &faces[1], &faces[2], &faces[3]};
  const struct {
    engine::Point2D direction;
    std::array<int32_t, 4> order;
  } cases[] = {{{1, 0}, {0, 2, 1, 3}}, {{-1, 0}, {3, 1, 2, 0}}, {{0, 1}, {0, 1, 2, 3}}};
  for (const auto& c : cases) {
    std::array<int32_t, 4> order{};
    sortClosurePanels(panels, c.direction, &order);
    EXPECT_EQ(order, c.order) << c.direction.x << "," << c.direction.y;
  }
  std::array<int32_t, 4> order{};
  sortClosurePanels({nullptr, &faces[1], &faces[2], &faces[3]}, {1, 0}, &order);
  EXPECT_EQ(order, (std::array<int32_t, 4>{2, 1, 3, 0}));
  for (Face& f : faces) engine::freeItemList(&f.outline);
}

// Only partial-cut chains on layer 4 count, within 0.02 of the item's middle.
TEST(ModelQueries, ItemsOnTheDesignsPartialCutChains) {
  SceneDesign design;
  const struct { int16_t type, layer; } chains[] = {{4, 4}, {9, 4}, {4, 3}, {1, 4}};
  for (size_t k = 0; k < 4; ++k) {
    engine::Chain* chain = engine::newChain();
    chain->items = engine::makeLine({0, float(10 * k)}, {10, float(10 * k)});
    chain->items->typeCode = chains[k].type;
    chain->items->pen = chains[k].layer;
    engine::appendChainList(chain, &design.outlineChains);
  }
  const struct {
    float y;
    bool on;
  } cases[] = {{0.015f, true}, {0.03f, false}, {10, true}, {20, false}, {30, false}};
  for (const auto& c : cases) {
    engine::ItemListPtr item(engine::makeLine({4, c.y}, {6, c.y}));
    EXPECT_EQ(itemOnDesignChain(&design, *item), c.on) << c.y;
  }
  EXPECT_FALSE(itemOnDesignChain(nullptr, *engine::ItemListPtr(engine::makeLine({4, 0}, {6, 0}))));
  engine::freeChainList(design.outlineChains);
  design.outlineChains = nullptr;
}

Mate* searchedFor = nullptr;
Mate* partnerFound = nullptr;
Mate* searchPartner(engine::EngineContext*, Mate* mate) {
  searchedFor = mate;
  return partnerFound;
}

// A step whose design stands where it stood and whose folds kept their
// angles (within 0.00001) is unchanged; a moved design (0.02) sends its
// mates without a partner to the partner search.
TEST(ModelQueries, SnapshotUnchangedWhileNothingMoved) {
  SceneDesign design;
  Face base;
  base.frame = engine::Frame3D{};
  base.frame.translation = {5, 0, 0};
  design.baseFace = &base;
  Fold fold;
  fold.angle = 1.0f;
  Mate mate, partner;
  mate.design = &design;
  StateSnapshot* snapshot = newSnapshot();
  snapshot->placements = newDesignPlacement();
  snapshot->placements->design = &design;
  snapshot->placements->frame = base.frame;
  snapshot->foldStates = newFoldState();
  snapshot->foldStates->fold = &fold;
  snapshot->foldStates->angle = 1.0f;
  MateServices services;
  services.findPartnerMate = &searchPartner;
  partnerFound = &partner;

  // No mates: never unchanged.
  EXPECT_FALSE(snapshotUnchanged(nullptr, snapshot, services));
  snapshot->mateStates = newMateState();
  snapshot->mateStates->mate = &mate;
  EXPECT_TRUE(snapshotUnchanged(nullptr, snapshot, services));
  fold.angle = 1.0f + 2e-5f;
  EXPECT_FALSE(snapshotUnchanged(nullptr, snapshot, services));
  fold.angle = 1.0f + 5e-6f;
  base.frame.translation.y = 0.01f;  // within 0.015
  EXPECT_TRUE(snapshotUnchanged(nullptr, snapshot, services));
  EXPECT_EQ(searchedFor, nullptr);
  base.frame.translation.y = 0.02f;
  EXPECT_FALSE(snapshotUnchanged(nullptr, snapshot, services));
  EXPECT_EQ(searchedFor, &mate);
  EXPECT_EQ(snapshot->mateStates->refs[1], &partner);
  // Face states: never unchanged.
  base.frame.translation.y = 0.0f;
  EXPECT_TRUE(snapshotUnchanged(nullptr, snapshot, services));
  snapshot->faceStates = newFaceState();
  EXPECT_FALSE(snapshotUnchanged(nullptr, snapshot, services));

  freeSnapshot(&snapshot);
}

}  // namespace model_queries_test
}  // namespace
}  // namespace fold
