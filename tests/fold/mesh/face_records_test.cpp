// The records of a face drawn with its bends: the facets of its strips, the
// points placed across a strip, and the display of folded faces made from
// them (areas, stations and distances worked out by hand).
#include "fold/mesh/face_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/mesh/bend_split.h"
#include "fold/mesh/bend_tessellation.h"
#include "fold/mesh/edge_fold_split.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/face_strip_mesh.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace face_records_test {

using engine::Point2D;

double twiceArea(Point2D a, Point2D b, Point2D c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
}

// The shoelace area of a closed list's element starts.
double listArea(const engine::Item* list) {
  double twice = 0;
  for (const engine::Item* e = list; e; e = e->next) {
    const Point2D p = engine::itemStartPointValue(e);
    const Point2D q = engine::lineEndPointValue(e);
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice / 2;
}

struct OneFace {
  OneFace() : design(newDesign3D()) {
    design->caliper = 2.0f;
    face = testing::appendNewFace(&design->faces);
  }
  OneFace(const OneFace&) = delete;
  OneFace& operator=(const OneFace&) = delete;
  ~OneFace() {
    engine::freeItemList(&face->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  Fold* foldAlong(Point2D p, Point2D q) {
    Fold* f = newFold();
    f->face1 = face;
    f->lineItems = testkit::pathOfTypes({p, q}, {2});
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }
  SceneDesign* design;
  Face* face;
};

TEST(BuildFaceQuads, FiveFacetsPerStripCoverTheStripAndMapItsPoints) {
  fillSolidProfileTable(&solidProfileTable());
  OneFace d;
  Fold* fold = d.foldAlong({0, 0}, {100, 0});
  d.face->outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1});
  FacePieceMesh mesh;
  buildFacePieceMesh(nullptr, d.design, d.face, false, {}, &mesh);
  ASSERT_EQ(mesh.pieces->code, kBendStripPiece);
  const RecordVertexTable table{mesh.points.data(), int32_t(mesh.points.size())};
  std::vector<int32_t> map(mesh.points.size(), -1);
  std::vector<FaceRecord> records(10);
  Fold* folds[] = {nullptr, fold};
  ASSERT_EQ(buildFaceQuads(mesh.pieces, table, folds, 2, 10, records.data(), map.data()), 5);

  double facets = 0;
  float lastY = -1;
  for (int k = 0; k < 5; ++k) {
    const FaceRecord& r = records[size_t(k)];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.foldIndex, 1);
    EXPECT_EQ(r.secondFoldIndex, -1);
    EXPECT_EQ(r.lineType, 2);
    EXPECT_FLOAT_EQ(r.profilePosition, float(k));
    EXPECT_NEAR(r.foot.x, 50, testkit::kComputedTolerance);
    EXPECT_NEAR(r.foot.y, 0, testkit::kComputedTolerance);
    EXPECT_NEAR(r.normal.x, 0, 1e-6);
    EXPECT_NEAR(r.normal.y, 1, 1e-6) << "into the face";
    for (int t = 0; t < 2; ++t) {
      const int32_t* v = r.vertices + 3 * t;
      const double twice =
          twiceArea(mesh.points[size_t(v[0])], mesh.points[size_t(v[1])], mesh.points[size_t(v[2])]);
      EXPECT_GT(twice, 0) << "counter-clockwise";
      facets += twice / 2;
    }
    // Facet k lies across the strip above facet k - 1.
    float low = 1e9f;
    for (int32_t v : r.vertices) low = std::min(low, mesh.points[size_t(v)].y);
    EXPECT_GT(low, lastY);
    lastY = low;
  }
  EXPECT_NEAR(facets, listArea(mesh.pieces->items), testkit::kChainedTolerance)
      << "the facets make the strip";

  // The strip's points map to their first facet; the flat area's far
  // corners to none.
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    const Point2D p = mesh.points[i];
    if (p.y > 10) {
      EXPECT_EQ(map[i], -1) << p.x << ", " << p.y;
    } else {
      ASSERT_GE(map[i], 0) << p.x << ", " << p.y;
      bool held = false;
      for (int32_t v : records[size_t(map[i])].vertices) held |= v == int32_t(i);
      EXPECT_TRUE(held);
    }
  }

  // Without room for the facets, the fold fault.
  std::fill(map.begin(), map.end(), -1);
  try {
    buildFaceQuads(mesh.pieces, table, folds, 2, 4, records.data(), map.data());
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "facequadn");
  }
}

// A fold along y = 0 under a face above it, crease stations 0 .. 1 in
// steps of 0.2; one facet record of the fold.
struct HoleFixture {
  HoleFixture() {
    fold = d.foldAlong({0, 0}, {100, 0});
    mesh.folds = &fold;
    mesh.foldCount = 1;
    mesh.creaseProfile = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    facet.foldIndex = 0;
    facet.secondFoldIndex = -1;
    mesh.faceRecords = &facet;
    mesh.faceRecordCount = 1;
  }
  OneFace d;
  Fold* fold;
  FaceRecord facet{};
  HoleRecordMesh mesh;
};

TEST(BuildHoleRecords, PointsInsideAStripArePlacedAcrossItsStations) {
  HoleFixture h;
  // 0: a facet point; 1, 2: points of a corner part 0.5 and 0.1 off the
  // fold; 3: beyond the strip; 4: on the far side of the fold; 5: a slit's
  // end 0.9 into the strip; 6: where the slit meets the outline.
  std::vector<Point2D> points = {{60, 0}, {50, 0.5f}, {20, 0.1f}, {30, 2}, {40, -0.3f}, {70, 0.9f}, {70, 60}};
  const RecordVertexTable table{points.data(), int32_t(points.size())};
  std::vector<int32_t> map = {0, -1, -1, -1, -1, -1, -1};
  h.mesh.vertexMap = map.data();

  engine::Chain* corner = makeSingleChain(testkit::pathOfTypes(
      {{60, 0}, {50, 0.5f}, {20, 0.1f}, {30, 2}, {40, -0.3f}, {60, 0}}, {1, 1, 1, 1, 1}));
  corner->code = 3;
  corner->next = makeSingleChain(testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 0}}, {2, 1, 1}));
  engine::Item* outline =
      testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 0.9f}, {70, 60}, {0, 60}, {0, 0}},
                           {2, 1, 1, 99, 99, 1, 1});
  std::vector<FaceRecord> holes(8);
  ASSERT_EQ(buildHoleRecords(h.mesh, corner, table, 8, 0, outline, holes.data()), 3);

  struct Expected {
    int32_t vertex;
    float x, position;
  } expected[] = {{1, 50, 2.5f}, {2, 20, 0.5f}, {5, 70, 4.5f}};
  for (int i = 0; i < 3; ++i) {
    const FaceRecord& r = holes[size_t(i)];
    const Expected& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.vertex, e.vertex);
    EXPECT_EQ(r.foldIndex, 0);
    EXPECT_EQ(r.secondFoldIndex, -1);
    EXPECT_EQ(r.lineType, 2);
    EXPECT_NEAR(r.foot.x, e.x, testkit::kComputedTolerance);
    EXPECT_NEAR(r.foot.y, 0, 1e-6);
    EXPECT_NEAR(std::hypot(r.normal.x, r.normal.y), 1, 1e-6);
    EXPECT_NEAR(r.normal.y, -1, 1e-6) << "the fold line's right-hand normal";
    EXPECT_NEAR(r.profilePosition, e.position, testkit::kComputedTolerance);
    EXPECT_EQ(map[size_t(e.vertex)], 1 + i) << "after the facet records";
  }
  EXPECT_EQ(map[3], -1);
  EXPECT_EQ(map[4], -1);
  EXPECT_EQ(map[6], -1);

  // A bend line of layer 1 through the foot names the point's line type.
  std::fill(map.begin() + 1, map.end(), -1);
  engine::Item* bent = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {206, 1, 1, 1});
  bent->pen = 1;
  ASSERT_EQ(buildHoleRecords(h.mesh, corner, table, 8, 0, bent, holes.data()), 2);
  EXPECT_EQ(holes[0].lineType, 206);

  // Without corner parts nothing is placed.
  std::fill(map.begin() + 1, map.end(), -1);
  EXPECT_EQ(buildHoleRecords(h.mesh, corner->next, table, 8, 0, outline, holes.data()), 0);

  engine::freeItemList(&bent);
  engine::freeItemList(&outline);
  engine::freeChainList(corner);
}

TEST(BuildHoleRecords, BrokenInputRaisesTheFoldFault) {
  HoleFixture h;
  std::vector<Point2D> points = {{60, 0}, {50, 0.5f}};
  const RecordVertexTable table{points.data(), 2};
  std::vector<int32_t> map = {0, -1};
  h.mesh.vertexMap = map.data();
  engine::Chain* corner = makeSingleChain(testkit::pathOfTypes({{60, 0}, {50, 0.5f}, {60, 0}}, {1, 1}));
  corner->code = 3;
  engine::Item* outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1});
  auto label = [&](int32_t capacity, const engine::Item* w) -> std::string {
    std::fill(map.begin() + 1, map.end(), -1);
    FaceRecord out[2];
    try {
      buildHoleRecords(h.mesh, corner, table, capacity, 0, w, out);
    } catch (const FoldFault& fault) {
      return fault.label();
    }
    return "";
  };
  EXPECT_EQ(label(2, outline), "");
  EXPECT_EQ(label(0, outline), "holerecn") << "no room for the record";
  h.facet.foldIndex = 1;
  EXPECT_EQ(label(2, outline), "holerecf") << "a fold past the list";
  h.facet.foldIndex = 0;
  // A slit whose end is not a point of the mesh.
  engine::Chain* flat = makeSingleChain(testkit::pathOfTypes({{0, 0}, {100, 0}, {0, 0}}, {2, 1}));
  corner->next = flat;
  engine::Item* slit = testkit::pathOfTypes(
      {{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 5}, {70, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 99, 99, 1, 1});
  EXPECT_EQ(label(2, slit), "holerecv");
  engine::freeItemList(&slit);
  engine::freeItemList(&outline);
  engine::freeChainList(corner);
}

// Faces of designs in bend mode 1, drawn through their display nodes.
struct BentModel {
  explicit BentModel(const std::vector<engine::Item*>& outlines, float caliper) : design(newDesign3D()) {
    design->caliper = caliper;
    design->bendMode = 1;
    design->sourceDesign = design;
    Face* previous = nullptr;
    for (engine::Item* outline : outlines) {
      Face* face = testing::appendNewFace(&design->faces);
      face->outline = outline;
      face->outlineSection = reinterpret_cast<engine::ItemTreeNode*>(face);
      if (previous) {
        Fold* f = newFold();
        f->face1 = previous;
        f->face2 = face;
        f->angle = 1.5f;
        f->nextFold = design->folds;
        design->folds = f;
      }
      previous = face;
    }
  }
  BentModel(const BentModel&) = delete;
  BentModel& operator=(const BentModel&) = delete;
  ~BentModel() {
    freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
};

engine::Item* panel(float x0, float x1, float height, int16_t left, int16_t right) {
  return testkit::pathOfTypes({{x0, 0}, {x1, 0}, {x1, height}, {x0, height}, {x0, 0}}, {1, right, 1, left});
}

// Independent checks of a node: indices below the vertex count, unit
// normals, and the top triangles adding up to the face's area.
void expectSoundNode(const FaceDisplayNode& node, double area) {
  const FaceTessellation& t = *node.tessellation;
  ASSERT_GT(t.primitiveCount, 0);
  const int32_t total = t.primitives[t.primitiveCount].firstIndex;
  for (int32_t i = 0; i < total; ++i) {
    ASSERT_GE(t.indices[i], 0);
    ASSERT_LT(t.indices[i], t.vertexCount);
  }
  for (int32_t v = 0; v < t.vertexCount; ++v) {
    const float* n = node.normals + 3 * v;
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
  }
  double sum = 0;
  for (int32_t p = 0; p < t.primitiveCount; ++p) {
    if (t.primitives[p].kind != kTopTriangle) continue;
    const int32_t* k = t.indices + t.primitives[p].firstIndex;
    sum += std::fabs(twiceArea(t.points[k[0]], t.points[k[1]], t.points[k[2]])) / 2;
  }
  EXPECT_NEAR(sum, area, testkit::kChainedTolerance);
}

TEST(BentFaceDisplay, TwoFacesAndATubeAreDrawnWithTheirEdgeFolds) {
  fillSolidProfileTable(&solidProfileTable());
  struct Case {
    const char* name;
    std::vector<engine::Item*> outlines;
    std::vector<double> areas;
    std::vector<int> strips;
  };
  for (const bool thick : {false, true}) {
    std::vector<Case> cases;
    cases.push_back({"two faces", {panel(0, 10, 10, 1, 2), panel(10, 20, 10, 2, 1)}, {100, 100}, {1, 1}});
    cases.push_back(
        {"tube",
         {panel(0, 30, 50, 1, 2), panel(30, 50, 50, 2, 2), panel(50, 80, 50, 2, 2), panel(80, 100, 50, 2, 1)},
         {1500, 1000, 1500, 1000},
         {1, 2, 2, 1}});
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (thick ? " thick" : ""));
      BentModel model(c.outlines, 0.5f);
      FaceNodeOptions options;
      options.showThickness = thick;
      size_t i = 0;
      for (Face* f = model.design->faces; f; f = f->nextFace, ++i) {
        FaceDisplayNode* node = getFaceDisplayNode(model.design, model.design, f, options);
        ASSERT_NE(node, nullptr);
        const FaceTessellation& t = *node->tessellation;
        EXPECT_EQ(t.bendSplit, 1);
        EXPECT_EQ(t.vertexCount, thick ? 2 * t.pointsPerLayer : t.pointsPerLayer);
        EXPECT_EQ(t.bendLineCount, c.strips[i]);
        for (int b = 0; b < t.bendLineCount; ++b) EXPECT_EQ(t.bendLines[b].lineType, 2);
        // Five facets a strip, every strip point mapped to one of them.
        EXPECT_EQ(t.faceRecordCount, 5 * c.strips[i]);
        EXPECT_EQ(t.holeRecordCount, 0);
        for (int r = 0; r < t.faceRecordCount; ++r)
          for (int32_t v : t.faceRecords[r].vertices) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, t.pointsPerLayer);
            EXPECT_GE(t.vertexMap[v], 0);
          }
        // The drawn outline runs through the strips' stations; the face's
        // own outline (no holes, no inner loops) is left as it was.
        EXPECT_EQ(t.outlineCount, engine::countItems(t.outline));
        EXPECT_GT(t.outlineCount, 4);
        EXPECT_EQ(engine::countItems(f->outline), 4);
        expectSoundNode(*node, c.areas[i]);
      }
      EXPECT_EQ(model.design->outlineMode, 1);
      EXPECT_EQ(model.design->state[kStateBendPointsStale], 1);
    }
  }
}

// A strip whose end would stand outside the face (a short bevel beside the
// crease's end, then a cut leaning back over the strip's end): the face is
// drawn with the plain bend strips, still covering it.
TEST(BentFaceDisplay, AStripEndOutsideTheFaceFallsBackToPlainStrips) {
  fillSolidProfileTable(&solidProfileTable());
  BentModel model(
      {testkit::pathOfTypes({{0, 0}, {100, 0}, {100.1f, 0.1f}, {90, 10}, {0, 10}, {0, 0}}, {2, 1, 1, 1, 1})},
      0.5f);
  FaceDisplayNode* node =
      getFaceDisplayNode(model.design, model.design, model.design->faces, FaceNodeOptions{});
  const FaceTessellation& t = *node->tessellation;
  EXPECT_EQ(t.bendSplit, 1);
  EXPECT_EQ(t.bendLineCount, 1);
  EXPECT_EQ(t.faceRecordCount, 0) << "no facets: the plain strips";
  // (0,0) (100,0) (100.1,0.1) (90,10) (0,10) by the shoelace.
  expectSoundNode(*node, 0.5 * (100 * 0.1 - 100.1 * 0 + 100.1 * 10 - 90 * 0.1 + 90 * 10 - 0 * 10));
}

// An octagon folded along all eight edges: forty facets, more than twenty
// and two a strip would hold.
TEST(BentFaceDisplay, EveryFacetOfManyStripsHasItsRecord) {
  fillSolidProfileTable(&solidProfileTable());
  OneFace d;
  std::vector<Point2D> ring;
  for (int i = 0; i <= 8; ++i) {
    const double a = 2 * 3.14159265358979 * (i % 8) / 8;
    ring.push_back({float(20 * std::cos(a)), float(20 * std::sin(a))});
  }
  d.face->outline = testkit::pathOfTypes(ring, std::vector<int16_t>(8, 2));
  for (int i = 0; i < 8; ++i) d.foldAlong(ring[size_t(i)], ring[size_t(i + 1)]);
  FaceTessellation* t = newFaceTessellation();
  t->owner = d.design;
  ASSERT_TRUE(splitOutlineWithBends(nullptr, d.design, d.face, t, false, false));
  EXPECT_EQ(t->bendLineCount, 8);
  EXPECT_EQ(t->faceRecordCount, 40);
  // Each strip's facets are tied to the fold along its edge.
  for (int r = 0; r < t->faceRecordCount; ++r) {
    const FaceRecord& record = t->faceRecords[r];
    ASSERT_GE(record.foldIndex, 0);
    ASSERT_LT(record.foldIndex, t->foldCount);
    const engine::Item* line = t->folds[record.foldIndex]->lineItems;
    const Point2D a = engine::itemStartPointValue(line), b = engine::lineEndPointValue(line);
    EXPECT_NEAR(record.foot.x, (a.x + b.x) / 2, testkit::kChainedTolerance);
    EXPECT_NEAR(record.foot.y, (a.y + b.y) / 2, testkit::kChainedTolerance);
  }
  freeFaceTessellation(&t);
}

}  // namespace face_records_test
}  // namespace
}  // namespace fold
