// The meshes of a fold's two faces made to meet once the far face is placed:
// the far frame moved onto the near mesh (by itself when the two nearly
// meet, after the meshes are made again otherwise), the steps that leave it
// alone, and the seam vertices of curved faces paired, met half way and
// given one normal. The geometry is a two-face strip folded a quarter turn
// about x = 1, worked by hand below.
#include "fold/placement/fold_thickness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/edge_table.h"
#include "fold/model/record_lists.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/placement_passes.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace fold_thickness_test {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

constexpr float kQuarterTurn = 1.5707964f;

// The tie the edge-table code would make, for a table whose entries on the
// fold include its middle's nearest point: that entry's point and front
// vertex alone (weight 1), the vertex carried by the face's frame.
bool tiedMiddle(int32_t index, Face* face, Point3D* point, Point2D* flat) {
  const FaceEdgeTable* table = face->edgeTable;
  if (!table || index < 0 || index >= table->foldCount) return false;
  const Point2D middle = table->folds[index]->middle;
  int32_t best = -1;
  for (int32_t i = 0; i < table->entryCount; ++i) {
    const EdgeEntry& e = table->entries[i];
    if (e.foldIndex != index && e.secondFoldIndex != index) continue;
    if (best < 0 || engine::pointDistance(table->points[e.pointIndex], middle) <
                        engine::pointDistance(table->points[table->entries[best].pointIndex], middle))
      best = i;
  }
  if (best < 0) return false;
  const int32_t v = table->entries[best].pointIndex;
  const float* p = face->displayNode->vertices + 3 * v;
  engine::transformPoint3D(Point3D{p[0], p[1], p[2]}, face->frame, point);
  *flat = table->points[v];
  return true;
}

// The quarter turn about the line x = 1 of the design: (u, v, z) goes to
// (1 + z, v, 1 - u), worked by hand; rows are the images of the unit axes.
Frame3D quarterTurn() {
  Frame3D f;
  f.rotation = {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  f.translation = {1, 0, 1};
  return f;
}

Point3D handQuarterTurn(const Point3D& p) {
  return Point3D{1 + p.z, p.y, 1 - p.x};
}

struct Vertex {
  Point2D point;
  bool onFold;
  Point3D position;  // in the face's own space
  Point3D normal{0, 0, -1};
  int16_t lineType = 2;
};

class FoldThickness : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(2);
    design->built = 1;
    design->caliper = 0.5f;
    scene().thickMode = 1;
    fold = foldAt(design, 1);
    fold->nearFace = fold->face1;
    fold->farFace = fold->face2;
    fold->kind = 2;
    near = design->faces;
    far = near->nextFace;
  }
  void TearDown() override { reset(); }
  // The faces' tables, nodes and curve records go (the nodes and
  // tessellations are the renderer's records, released here).
  void reset() {
    if (realNodes) freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (face->curveData) {
        face->curveData->entryCount = 0;
        freeFaceCurve(face);
      }
      freeFaceEdgeTable(&face->edgeTable);
      if (!face->displayNode) continue;
      freeFaceTessellation(&face->displayNode->tessellation);
      freeFaceDisplayNode(fold::DisplayReleaseServices{}, &face->displayNode);
    }
  }

  // The face's table (vertex i is point i) and its node: the front vertices
  // as given, the back ones 0.5 behind them along the normal.
  void give(Face* face, const std::vector<Vertex>& vertices) {
    const int32_t n = int32_t(vertices.size());
    FaceEdgeTable* table = newFaceEdgeTable(n, n, 1);
    table->folds[0] = fold;
    table->owner = design;
    FaceDisplayNode* node = newFaceDisplayNode();
    node->tessellation = newFaceTessellation();
    node->tessellation->pointsPerLayer = int16_t(n);
    node->tessellation->vertexCount = int16_t(2 * n);
    node->vertices = newArray<float>(size_t(6 * n));
    node->normals = newArray<float>(size_t(6 * n));
    for (int32_t i = 0; i < n; ++i) {
      const Vertex& v = vertices[size_t(i)];
      table->points[i] = v.point;
      table->entries[i].pointIndex = i;
      table->entries[i].foldIndex = v.onFold ? 0 : kNoEdgeFold;
      table->entries[i].lineType = v.lineType;
      const Point3D& p = v.position;
      const Point3D& m = v.normal;
      const float front[] = {p.x, p.y, p.z}, back[] = {p.x - 0.5f * m.x, p.y - 0.5f * m.y, p.z - 0.5f * m.z};
      const float fn[] = {m.x, m.y, m.z}, bn[] = {-m.x, -m.y, -m.z};
      for (int k = 0; k < 3; ++k) {
        node->vertices[3 * i + k] = front[k];
        node->vertices[3 * (i + n) + k] = back[k];
        node->normals[3 * i + k] = fn[k];
        node->normals[3 * (i + n) + k] = bn[k];
      }
    }
    face->edgeTable = table;
    face->displayNode = node;
  }
  static Point3D at(const float* v) { return Point3D{v[0], v[1], v[2]}; }
  static Point3D local(const Face* face, int vertex, bool back = false) {
    const FaceDisplayNode* node = face->displayNode;
    return at(node->vertices + 3 * (back ? vertex + surfaceVertexCount(*node) : vertex));
  }
  static Point3D normal(const Face* face, int vertex, bool back = false) {
    const FaceDisplayNode* node = face->displayNode;
    return at(node->normals + 3 * (back ? vertex + surfaceVertexCount(*node) : vertex));
  }
  static Point3D world(const Face* face, int vertex, bool back = false) {
    Point3D p;
    engine::transformPoint3D(local(face, vertex, back), face->frame, &p);
    return p;
  }

  // The strip's two faces, the far one turned up a quarter about the fold
  // and off by the error: the near mesh at the fold corner (1, 0.5) lies a
  // half caliper below the board at (1, 0.5, -0.25); the far mesh's vertex
  // there, (1.25, 0.5, 0) in its own space, lands at (1, 0.5, -0.25) through
  // the quarter turn, plus the error.
  void quarterFolded(const Point3D& error, Point2D farMiddle = {1, 0.5f}) {
    give(near, {{{1, 0.5f}, true, {1, 0.5f, -0.25f}}, {{0, 0}, false, {0, 0, -0.25f}}});
    give(far, {{farMiddle, true, {1.25f, 0.5f, 0}}, {{2, 1}, false, {2, 1, -0.25f}}});
    far->frame = quarterTurn();
    far->frame.translation = {1 + error.x, error.y, 1 + error.z};
  }

  SceneDesign* design = nullptr;
  Fold* fold = nullptr;
  Face* near = nullptr;
  Face* far = nullptr;
  bool realNodes = false;
  // The edge tables' tie stood in for; the meshes made again by the face
  // display, as in the program.
  const FoldMeshSteps mesh{&tiedMiddle, &tessellateFaceOutline};
};

TEST_F(FoldThickness, ANearMissMovesTheFarFrameOntoTheNearMesh) {
  // Within 0.02 in x and y; z within 0.02 or a fold of a kind above 1.
  const struct {
    Point3D error;
    int16_t kind;
  } cases[] = {{{0.01f, 0, -0.015f}, 0}, {{-0.019f, 0.019f, 0.019f}, 1}, {{0.015f, -0.01f, 0.3f}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    reset();
    fold->kind = c.kind;
    quarterFolded(c.error);
    const Point3D before = local(far, 1);
    foldThicknessStep(ws(), design, fold, mesh);
    // The frame took the whole error back: the turn is untouched, the mesh
    // not made again, and the far mesh meets the near one at the fold.
    const Frame3D turn = quarterTurn();
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(far->frame.rotation[r][k], turn.rotation[r][k]);
    testkit::expectNear(far->frame.translation, turn.translation, testkit::kRoundingTolerance);
    testkit::expectNear(world(far, 0), world(near, 0), testkit::kRoundingTolerance);
    testkit::expectNear(world(far, 0), {1, 0.5f, -0.25f}, testkit::kRoundingTolerance);
    testkit::expectNear(local(far, 1), before, 0.0f);
    testkit::expectNear(world(far, 1), handQuarterTurn({2, 1, -0.25f}), testkit::kRoundingTolerance);
    testkit::expectNear(world(near, 1), {0, 0, -0.25f}, 0.0f);
  }
}

TEST_F(FoldThickness, StepsThatLeaveTheFarFaceWhereItIs) {
  struct Case {
    const char* name;
    int16_t displayMode;
    int16_t kind;
    Point2D farMiddle;
    int32_t closureSlot;
    bool markedClosureFold;
    bool mapping;
    bool moved;
  };
  const Case cases[] = {
      {"plain", 0, 2, {1, 0.5f}, -1, false, true, true},
      {"display mode 1", 1, 2, {1, 0.5f}, -1, false, true, false},
      {"display mode 2, made by the face finder", 2, 5, {1, 0.5f}, -1, false, true, false},
      {"display mode 2, a bend", 2, 2, {1, 0.5f}, -1, false, true, true},
      {"display mode 3, made by the face finder", 3, 5, {1, 0.5f}, -1, false, true, false},
      {"middles 0.15 apart, plain fold", 0, 0, {1, 0.65f}, -1, false, true, false},
      {"middles 0.15 apart, a bend", 0, 2, {1, 0.65f}, -1, false, true, true},
      {"middles 0.45 apart, a bend", 0, 2, {1, 0.95f}, -1, false, true, false},
      {"a special-closure fold", 0, 2, {1, 0.5f}, 0, false, true, false},
      {"the marked fold of a kind-8 group", 0, 2, {1, 0.5f}, -1, true, true, false},
      {"no tie of folds to vertices", 0, 2, {1, 0.5f}, -1, false, false, false},
  };
  static int32_t slot = -1;
  static bool marked = false;
  SolverClosureHooks hooks;
  hooks.closureSlotOfFold = [](const SceneDesign*, const Fold*) { return slot; };
  hooks.isMarkedClosureFold = [](const SceneDesign*, const Fold*) { return marked; };
  const ClosureTables own{.solver = &hooks};
  design->closureTables = &own;
  const Point3D error{0.01f, 0.0f, 0.01f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    const FoldMeshSteps steps{c.mapping ? &tiedMiddle : nullptr, &tessellateFaceOutline};
    scene().displayMode = c.displayMode;
    fold->kind = c.kind;
    slot = c.closureSlot;
    marked = c.markedClosureFold;
    quarterFolded(error, c.farMiddle);
    foldThicknessStep(ws(), design, fold, steps);
    const Point3D kept{1 + error.x, error.y, 1 + error.z};
    if (c.moved)
      testkit::expectNear(far->frame.translation, quarterTurn().translation, testkit::kRoundingTolerance);
    else
      testkit::expectNear(far->frame.translation, kept, 0.0f);
  }
}

TEST_F(FoldThickness, NothingWithoutBothTablesOrWithTheFoldMissingFromOne) {
  quarterFolded({0.01f, 0, 0});
  const Point3D kept = far->frame.translation;
  // The far table lists another fold (its middle elsewhere).
  Fold other;
  other.middle = {5, 5};
  far->edgeTable->folds[0] = &other;
  foldThicknessStep(ws(), design, fold, mesh);
  testkit::expectNear(far->frame.translation, kept, 0.0f);
  far->edgeTable->folds[0] = fold;
  FaceEdgeTable* table = far->edgeTable;
  far->edgeTable = nullptr;
  foldThicknessStep(ws(), design, fold, mesh);
  testkit::expectNear(far->frame.translation, kept, 0.0f);
  far->edgeTable = table;
  table->entryCount = 0;
  foldThicknessStep(ws(), design, fold, mesh);
  testkit::expectNear(far->frame.translation, kept, 0.0f);
  table->entryCount = 2;
}

// The faces' own meshes, made by the tessellation: a far face placed a
// quarter turn across the fold and then set 0.1 off meets the near mesh only
// after the meshes are made again, which throws away a vertex moved by hand.
TEST_F(FoldThickness, AWideMissMakesTheMeshesAgainAndThenMeetsThem) {
  static int sectionTag;
  realNodes = true;
  for (Face* face = design->faces; face; face = face->nextFace) {
    face->outlineSection = reinterpret_cast<engine::ItemTreeNode*>(&sectionTag);
    for (engine::Item* item = face->outline; item; item = item->next) item->typeCode = 1;
  }
  fold->kind = 0;
  fold->angle = kQuarterTurn;
  fold->middle = {1, 0.02f};  // the tie takes the corner (1, 0) on both faces
  placeFaceAcrossFold(ws(), design, fold);
  FaceNodeOptions options;
  options.showThickness = true;
  for (Face* face = design->faces; face; face = face->nextFace) {
    FaceDisplayNode* node = getFaceDisplayNode(design, design, face, options);
    ASSERT_NE(node, nullptr);
    const FaceTessellation& t = *node->tessellation;
    ASSERT_EQ(t.vertexCount, 2 * t.pointsPerLayer);
    FaceEdgeTable* table = newFaceEdgeTable(t.pointsPerLayer, t.pointsPerLayer, 1);
    table->folds[0] = fold;
    table->owner = design;
    for (int32_t i = 0; i < t.pointsPerLayer; ++i) {
      table->points[i] = t.points[i];
      table->entries[i].pointIndex = i;
      table->entries[i].foldIndex =
          std::fabs(t.points[i].x - 1.0f) < engine::kPointTolerance ? 0 : kNoEdgeFold;
    }
    // In place of the table the drawing made.
    freeFaceEdgeTable(&face->edgeTable);
    face->edgeTable = table;
  }
  // The vertex of each face the tie takes: the first on the fold nearest to
  // its middle.
  auto tied = [&](Face* face) {
    Point3D p;
    Point2D flat;
    EXPECT_TRUE(tiedMiddle(0, face, &p, &flat));
    for (int32_t i = 0; i < face->edgeTable->pointCount; ++i)
      if (engine::pointsCoincide(face->edgeTable->points[i], flat)) return i;
    return -1;
  };
  const int a = tied(near), b = tied(far);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const Frame3D placed = far->frame;
  far->frame.translation.x += 0.1f;
  const Point3D kept = local(far, b == 0 ? 1 : 0);
  far->displayNode->vertices[3 * (b == 0 ? 1 : 0) + 2] += 5.0f;
  foldThicknessStep(ws(), design, fold, mesh);
  testkit::expectNear(local(far, b == 0 ? 1 : 0), kept, testkit::kRoundingTolerance);
  testkit::expectNear(world(far, b), world(near, a), testkit::kRoundingTolerance);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(far->frame.rotation[r][k], placed.rotation[r][k]);
}

// Curved faces: the near face's seam entries on the fold pair with the far
// face's nearest unpaired ones within 0.02 (0.42 for a bend), not those of a
// centred bend mark; each pair meets half way in world space and takes the
// normalised sum of the two world normals.
TEST_F(FoldThickness, CurvedSeamVerticesMeetHalfWayWithOneNormal) {
  const struct {
    const char* name;
    int16_t lineType;
    float caliper;
    bool widePaired;
  } cases[] = {{"crease", 2, 0.5f, false}, {"bend", 4, 0.5f, true}, {"thin crease", 2, 0.1f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    design->caliper = c.caliper;
    fold->kind = 2;
    fold->lineItems = engine::makeLine({1, 0}, {1, 1});
    fold->lineItems->typeCode = c.lineType;
    // Near (identity frame): the tie at (1, 0.5) and three seam vertices
    // that stand off the far mesh; vertex 4 is a centred bend mark.
    const Point3D up{0, 0, -1};
    give(near, {{{1, 0.5f}, true, {1, 0.5f, -0.25f}, up},
                {{1, 0}, true, {1, 0, -0.2f}, {0.6f, 0, -0.8f}},
                {{1, 1}, true, {1, 1, -0.3f}, up},
                {{1, 0.25f}, true, {1, 0.25f, -0.25f}, up, 103},
                {{0, 0}, false, {0, 0, -0.25f}, up}});
    // Far (a quarter turn about the fold): its (1, 0.01) pairs with the
    // near (1, 0); (1, 1.1) lies 0.1 off the near (1, 1).
    give(far, {{{1, 0.5f}, true, {1.25f, 0.5f, 0}, up},
               {{1, 0.01f}, true, {1.2f, 0.02f, 0.1f}, {0, 0, -1}},
               {{1, 1.1f}, true, {1.3f, 1.1f, -0.1f}, up},
               {{2, 0}, false, {2, 0, -0.25f}, up}});
    far->frame = quarterTurn();
    near->curveData = newFaceCurve();
    near->curveData->entryCount = 1;
    const Point3D near1 = world(near, 1), far1 = world(far, 1);
    const Point3D near2 = world(near, 2), far2 = world(far, 2);
    const Point3D nearBack1 = world(near, 1, true), farBack1 = world(far, 1, true);
    const Point3D nearMark = world(near, 3);
    foldThicknessStep(ws(), design, fold, mesh);
    // By hand: the far normal (0, 0, -1) turns to (-1, 0, 0) in the world;
    // (0.6, 0, -0.8) + (-1, 0, 0) = (-0.4, 0, -0.8), of length sqrt(0.8).
    const float l = std::sqrt(0.8f);
    const Point3D shared{-0.4f / l, 0, -0.8f / l};
    const Point3D middle1{0.5f * (near1.x + far1.x), 0.5f * (near1.y + far1.y), 0.5f * (near1.z + far1.z)};
    testkit::expectNear(world(near, 1), middle1, testkit::kRoundingTolerance);
    testkit::expectNear(world(far, 1), middle1, testkit::kRoundingTolerance);
    testkit::expectNear(normal(near, 1), shared, testkit::kRoundingTolerance);
    // Into the far face's space: (x, y, z) of the world is (-z, y, x) there.
    testkit::expectNear(normal(far, 1), {-shared.z, shared.y, shared.x}, testkit::kRoundingTolerance);
    if (c.caliper > 0.1f) {
      const Point3D back1{0.5f * (nearBack1.x + farBack1.x), 0.5f * (nearBack1.y + farBack1.y),
                          0.5f * (nearBack1.z + farBack1.z)};
      testkit::expectNear(world(near, 1, true), back1, testkit::kRoundingTolerance);
      testkit::expectNear(world(far, 1, true), back1, testkit::kRoundingTolerance);
      testkit::expectNear(normal(near, 1, true), {-shared.x, -shared.y, -shared.z},
                          testkit::kRoundingTolerance);
    } else {
      testkit::expectNear(world(near, 1, true), nearBack1, 0.0f);
      testkit::expectNear(world(far, 1, true), farBack1, 0.0f);
      testkit::expectNear(normal(near, 1, true), {-0.6f, 0, 0.8f}, 0.0f);
    }
    if (c.widePaired) {
      const Point3D middle2{0.5f * (near2.x + far2.x), 0.5f * (near2.y + far2.y), 0.5f * (near2.z + far2.z)};
      testkit::expectNear(world(near, 2), middle2, testkit::kRoundingTolerance);
      testkit::expectNear(world(far, 2), middle2, testkit::kRoundingTolerance);
    } else {
      testkit::expectNear(world(near, 2), near2, 0.0f);
      testkit::expectNear(world(far, 2), far2, 0.0f);
    }
    // The bend mark and the vertices off the fold stay.
    testkit::expectNear(world(near, 3), nearMark, 0.0f);
    testkit::expectNear(world(near, 4), {0, 0, -0.25f}, 0.0f);
    testkit::expectNear(world(far, 3), handQuarterTurn({2, 0, -0.25f}), 1e-6f);
    engine::freeItemList(&fold->lineItems);
  }
}

// A far face that one vertex of the near face can reach pairs once: the
// second near vertex finds it taken.
TEST_F(FoldThickness, AFarSeamVertexPairsOnce) {
  const Point3D up{0, 0, -1};
  give(near, {{{1, 0.5f}, true, {1, 0.5f, -0.25f}, up},
              {{1, 0.2f}, true, {1, 0.2f, -0.2f}, up},
              {{1, 0.21f}, true, {1, 0.21f, -0.4f}, up}});
  give(far, {{{1, 0.5f}, true, {1.25f, 0.5f, 0}, up}, {{1, 0.205f}, true, {1.25f, 0.205f, 0.1f}, up}});
  far->frame = quarterTurn();
  near->curveData = newFaceCurve();
  near->curveData->entryCount = 1;
  const Point3D near1 = world(near, 1), far1 = world(far, 1), near2 = world(near, 2);
  foldThicknessStep(ws(), design, fold, mesh);
  const Point3D middle{0.5f * (near1.x + far1.x), 0.5f * (near1.y + far1.y), 0.5f * (near1.z + far1.z)};
  testkit::expectNear(world(far, 1), middle, testkit::kRoundingTolerance);
  testkit::expectNear(world(near, 1), middle, testkit::kRoundingTolerance);
  testkit::expectNear(world(near, 2), near2, 0.0f);
}

// Placement runs the step for a built design when asked, and the pass over
// all faces for the fold whose face took the mark.
TEST_F(FoldThickness, PlacementAndThePassOverAllFacesRunTheStep) {
  fold->kind = 2;
  fold->angle = kQuarterTurn;
  quarterFolded({0, 0, 0});
  // The far mesh stands 0.01 off its face at the fold.
  far->displayNode->vertices[2] = 0.01f;
  auto apart = [&] { return engine::pointDistance3D(world(far, 0), world(near, 0)); };
  // Placed across the fold with the follow-up: the far frame is the fold's
  // turn moved onto the near mesh, so the two meshes meet at the fold.
  placeFaceAcrossFold(ws(), design, fold, &mesh);
  testkit::expectNear(world(far, 0), world(near, 0), testkit::kRoundingTolerance);
  const Frame3D settled = far->frame;
  // Without the follow-up, or on a design not built, the mesh is left off.
  placeFaceAcrossFold(ws(), design, fold);
  const float off = apart();
  EXPECT_GT(off, engine::kPointTolerance);
  design->built = 0;
  placeFaceAcrossFold(ws(), design, fold, &mesh);
  EXPECT_NEAR(apart(), off, 1e-6f);
  design->built = 1;
  // The pass over all faces: the far face takes the mark, and the step runs
  // again after its own placement.
  near->recompute = 1;
  far->recompute = 0;
  placeAllFaces(ws(), design, mesh);
  testkit::expectNear(world(far, 0), world(near, 0), testkit::kRoundingTolerance);
  testkit::expectNear(far->frame.translation, settled.translation, testkit::kRoundingTolerance);
}

}  // namespace fold_thickness_test
}  // namespace
}  // namespace fold
