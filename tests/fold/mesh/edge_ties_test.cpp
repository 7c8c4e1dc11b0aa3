// Face edge tables tied to the face's folds: the entries' folds, feet,
// normals and depths, the fold middles found on the mesh, tables carried
// to another design's folds, and the tables the sample carton's faces get
// when they are drawn.
#include "fold/mesh/edge_ties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/creases/bend_profiles.h"
#include "fold/faces/face_finding.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/fold_thickness.h"
#include "fold/scene/scene_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace edge_ties_test {

using engine::Item;
using engine::Point2D;
using engine::Point3D;
using testing::appendNewFace;

constexpr float kQuarterTurn = 1.5707964f;

// A square face of side 10 with two creases: A along its bottom edge (run
// the outline's way) and B along its right edge (run against it, from the
// top down). Point i of the table is entry i and front vertex i, which lies
// at the point lifted by 0.1 x i.
struct SquareFace {
  explicit SquareFace(std::vector<Point2D> points) : design(newDesign3D()) {
    fillProfileTables();
    design->caliper = 0.5f;
    face = appendNewFace(&design->faces);
    setIdentity3D(&face->frame);
    const Point2D c[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&outline, testkit::line(c[i], c[(i + 1) % 4], 1));
    face->outline = outline;
    b = addFold({10, 10}, {10, 0});
    a = addFold({0, 0}, {10, 0});  // the list is newest first: A, then B
    FaceEdgeTable* table = newFaceEdgeTable(int32_t(points.size()), int32_t(points.size()), 0);
    for (size_t i = 0; i < points.size(); ++i) {
      table->points[i] = points[i];
      table->entries[i].pointIndex = table->entries[i].innerPointIndex = int32_t(i);
    }
    face->edgeTable = table;
    node = newFaceDisplayNode();
    node->tessellation = newFaceTessellation();
    node->tessellation->pointsPerLayer = node->tessellation->vertexCount = int16_t(points.size());
    node->vertices = newArray<float>(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      node->vertices[3 * i] = points[i].x;
      node->vertices[3 * i + 1] = points[i].y;
      node->vertices[3 * i + 2] = 0.1f * float(i);
    }
    face->displayNode = node;
  }
  ~SquareFace() {
    face->displayNode = nullptr;
    freeFaceTessellation(&node->tessellation);
    freeFaceDisplayNode(fold::DisplayReleaseServices{}, &node);
    engine::freeItemList(&outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  Fold* addFold(Point2D start, Point2D end, int16_t type = 2) {
    Fold* fold = newFold();
    fold->design = design;
    fold->face1 = face;
    fold->start = start;
    fold->end = end;
    fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    fold->angle = kFlatFoldAngle;
    fold->lineItems = testkit::line(start, end, type);
    fold->nextFold = design->folds;
    design->folds = fold;
    return fold;
  }
  int32_t tie(const Item* creases = nullptr) { return tieEdgeEntriesToFolds(nullptr, design, face, creases); }
  const EdgeEntry& entry(int i) const { return face->edgeTable->entries[i]; }
  float g() const { return face->edgeTable->edgeOffsets[1]; }

  SceneDesign* design;
  Face* face;
  Fold* a;
  Fold* b;
  Item* outline = nullptr;
  FaceDisplayNode* node;
};

TEST(EdgeTies, SquareWithTwoFoldsWorkedByHand) {
  SquareFace sq({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 0.3f}, {9.9f, 7}, {3, 6}, {5, 0}});
  ASSERT_EQ(sq.tie(), 2);
  const FaceEdgeTable& t = *sq.face->edgeTable;
  ASSERT_EQ(t.folds[0], sq.a);
  ASSERT_EQ(t.folds[1], sq.b);
  ASSERT_NE(t.foldTies, nullptr);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(t.foldTies[k].weight, 0.0f);
  EdgeOffsets flat{};
  ASSERT_TRUE(foldEdgeOffsets(nullptr, sq.design, 2, nullptr, &flat));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t.edgeOffsets[size_t(k)], flat[size_t(k)]);
  for (float v : t.bendOffsets) EXPECT_EQ(v, 0.0f);
  ASSERT_GT(sq.g(), 0.0f);

  struct Case {
    int entry;
    int16_t fold, second;
    Point2D foot, normal;
    // Times g, 1 for an entry clear of its fold; 0 for one that is its own
    // fold point.
    float depth;
  };
  const float g = sq.g();
  const Case cases[] = {
      {0, 0, -1, {0, 0}, {0, 1}, 0.0f},        // on A's start
      {1, 0, 1, {10, 0}, {0, 0}, 0.0f},        // the corner of both: its own point, both folds
      {2, 1, -1, {10, 10}, {-1, 0}, 0.0f},     // on B, B's normal turned into the face
      {3, 0, 1, {0, 10}, {0, 0}, 0.0f},        // 10 from either: equally near names both
      {4, 0, -1, {4, 0}, {0, 1}, 0.3f / g},    // 0.3 above A
      {5, 1, -1, {10, 7}, {-1, 0}, 0.1f / g},  // 0.1 left of B
      {6, 0, -1, {3, 0}, {0, 1}, 1.0f},        // 6 from A: beyond 1.5 calipers
      {7, 0, -1, {5, 0}, {0, 1}, 0.0f},        // A's middle
  };
  for (const Case& c : cases) {
    const EdgeEntry& e = sq.entry(c.entry);
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(e.foldIndex, c.fold);
    EXPECT_EQ(e.secondFoldIndex, c.second);
    EXPECT_EQ(e.lineType, 2);
    testkit::expectNear(e.foldPoint, {c.foot.x, c.foot.y}, testkit::kRoundingTolerance, "foot");
    testkit::expectNear(e.foldNormal, {c.normal.x, c.normal.y}, testkit::kRoundingTolerance, "normal");
    EXPECT_NEAR(e.depthRatio, c.depth, testkit::kRoundingTolerance);
  }
}

TEST(EdgeTies, FoldMiddlesOnTheMeshThroughTheFacesFrame) {
  SquareFace sq({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 0.3f}, {9.9f, 7}, {3, 6}, {5, 0}});
  // Turned a quarter about z and moved: (x, y, z) goes to (1 - y, 2 + x, 3 + z).
  sq.face->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  sq.face->frame.translation = {1, 2, 3};
  Point3D p3;
  Point2D p2;
  EXPECT_FALSE(mapFoldMiddleOnMesh(0, sq.face, &p3, &p2));  // not tied yet
  sq.tie();

  // A: entry 7 lies on its middle, its vertex alone.
  ASSERT_TRUE(mapFoldMiddleOnMesh(0, sq.face, &p3, &p2));
  testkit::expectNear(p2, {5, 0}, testkit::kRoundingTolerance, "A 2D");
  EXPECT_NEAR(p3.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p3.y, 7.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p3.z, 3.7f, testkit::kRoundingTolerance);
  EXPECT_EQ(sq.face->edgeTable->foldTies[0].entry, 7);
  EXPECT_EQ(sq.face->edgeTable->foldTies[0].weight, 1.0f);

  // B (middle (10, 5), running down): the nearest entry is 5, 2 along the
  // fold before the middle; the nearest on the other side is entry 1 (10, 0),
  // 5 past it: weight 5 / 7 on entry 5, 2 / 7 on entry 1.
  ASSERT_TRUE(mapFoldMiddleOnMesh(1, sq.face, &p3, &p2));
  const float w = 5.0f / 7.0f;
  const float x = (1 - w) * 10.0f + w * 9.9f;
  const float z = (1 - w) * 0.1f + w * 0.5f;
  testkit::expectNear(p2, {x, 5.0f}, testkit::kRoundingTolerance, "B 2D");
  EXPECT_NEAR(p3.x, 1.0f - 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(p3.y, 2.0f + x, testkit::kRoundingTolerance);
  EXPECT_NEAR(p3.z, 3.0f + z, testkit::kRoundingTolerance);
  const FoldTie& tie = sq.face->edgeTable->foldTies[1];
  EXPECT_EQ(tie.entry, 5);
  EXPECT_EQ(tie.secondEntry, 1);
  EXPECT_NEAR(tie.weight, w, 1e-6f);

  // The tie is kept: moving the vertices moves the answer, not the choice.
  sq.node->vertices[3 * 7 + 2] = 1.0f;
  ASSERT_TRUE(mapFoldMiddleOnMesh(0, sq.face, &p3, &p2));
  EXPECT_NEAR(p3.z, 4.0f, testkit::kRoundingTolerance);
}

TEST(EdgeTies, FoldMiddleRefusals) {
  SquareFace sq({{0, 0}, {10, 0}, {10, 10}});
  Fold* loose = sq.addFold({20, 20}, {30, 20});  // on the face, but every entry is nearer another fold
  sq.tie();
  ASSERT_EQ(sq.face->edgeTable->folds[0], loose);
  Point3D p3;
  Point2D p2;
  EXPECT_FALSE(mapFoldMiddleOnMesh(-1, sq.face, &p3, &p2));
  EXPECT_FALSE(mapFoldMiddleOnMesh(0, sq.face, &p3, &p2));
  EXPECT_EQ(sq.face->edgeTable->foldTies[0].entry, -1);  // remembered
  EXPECT_FALSE(mapFoldMiddleOnMesh(0, sq.face, &p3, &p2));
  try {
    mapFoldMiddleOnMesh(3, sq.face, &p3, &p2);
    ADD_FAILURE() << "a fold past the table's folds";
  } catch (const FoldFault& fault) {
    EXPECT_EQ(fault.code(), kFoldFaultCode);
  }
}

TEST(EdgeTies, CornerCreasesPresetFoldsAndOneSidedCreases) {
  {
    // At the corner the second fold is the corner crease (line type 3): it
    // is named first.
    SquareFace sq({{10, 0}, {10, 10}});
    sq.b->lineItems->typeCode = 3;
    sq.tie();
    EXPECT_EQ(sq.entry(0).foldIndex, 1);
    EXPECT_EQ(sq.entry(0).secondFoldIndex, 0);
    EXPECT_EQ(sq.entry(0).lineType, 3);
    EXPECT_EQ(sq.entry(1).lineType, 3);  // on B alone
  }
  {
    // An entry by a preset fold keeps its own point.
    SquareFace sq({{4, 0.3f}});
    sq.a->presetAngle = 1.0f;
    sq.tie();
    EXPECT_EQ(sq.entry(0).foldIndex, 0);
    testkit::expectNear(sq.entry(0).foldPoint, {4, 0.3f}, testkit::kRoundingTolerance, "preset foot");
    EXPECT_EQ(sq.entry(0).depthRatio, 0.0f);  // its last point is its own
  }
  {
    // A one-sided crease under the entry gives the foot and the normal.
    SquareFace sq({{4, 0.3f}, {6, 0.3f}});
    Item* creases = testkit::line({0, 0.302f}, {5, 0.302f}, 206);
    engine::appendItem(&creases, testkit::line({0, 0.3f}, {10, 0.3f}, 2));  // not one-sided
    sq.tie(creases);
    testkit::expectNear(sq.entry(0).foldPoint, {4, 0.302f}, testkit::kRoundingTolerance, "on the crease");
    testkit::expectNear(sq.entry(1).foldPoint, {6, 0}, testkit::kRoundingTolerance, "past its end");
    engine::freeItemList(&creases);
  }
}

TEST(EdgeTies, AFoldsLineStopsShortOfItsFirstLoop) {
  // (9.5, 0.2) lies 0.2 from A and 0.5 from B; a loop of A from (6, 0) to
  // (8, 0) stops A's line at 5.9, 3.6 away, and the entry goes to B.
  for (const bool withLoop : {false, true}) {
    SCOPED_TRACE(withLoop);
    SquareFace sq({{9.5f, 0.2f}});
    if (withLoop) {
      sq.a->loops = engine::newLoop();
      sq.a->loops->items = testkit::line({6, 0}, {8, 0}, 1);
    }
    sq.tie();
    EXPECT_EQ(sq.entry(0).foldIndex, withLoop ? 1 : 0);
    testkit::expectNear(sq.entry(0).foldPoint, {withLoop ? 10.0f : 9.5f, withLoop ? 0.2f : 0.0f},
                        testkit::kRoundingTolerance, "foot");
  }
}

TEST(EdgeTies, AFaceHoldsAtMost300Folds) {
  SquareFace sq({{0, 0}});
  for (int i = 0; i < 298; ++i) sq.addFold({20, float(i)}, {30, float(i)});
  EXPECT_EQ(sq.tie(), 300);
  sq.addFold({20, -1}, {30, -1});
  try {
    sq.tie();
    ADD_FAILURE() << "a 301st fold";
  } catch (const FoldFault& fault) {
    EXPECT_EQ(fault.code(), kFoldFaultCode);
  }
}

// A table made for one design, read against a copy whose folds lie a
// little apart.
TEST(EdgeTies, ATableOfAnotherDesignMapsItsFoldsByTheirMiddles) {
  SquareFace sq({{0, 0}});
  sq.tie();
  // B's line in two parts, its stored middle stale: its middle is
  // recomputed to (10, 5) and snapped to the second part's start 0.03 away.
  engine::freeItemList(&sq.b->lineItems);
  engine::appendItem(&sq.b->lineItems, testkit::line({10, 10}, {10, 5.03f}, 2));
  engine::appendItem(&sq.b->lineItems, testkit::line({10, 5.03f}, {10, 0}, 2));
  sq.b->middle = {0, 0};

  SquareFace copy({{0, 0}});
  engine::SegmentGeom& moved = static_cast<engine::LineItem*>(copy.b->lineItems)->geometry;
  moved.start.x = moved.end.x = 10.6f;
  copy.b->middle = {10.6f, 5};
  Fold* far = copy.addFold({20, 0}, {20, 10});
  Fold* near = copy.addFold({10.3f, 0}, {10.3f, 10});
  near->middle = {10.3f, 5.2f};
  Fold* matched[2] = {nullptr, nullptr};
  matchEdgeTableFolds(copy.design, *sq.face->edgeTable, matched);
  EXPECT_EQ(matched[0], copy.a);  // the same middle
  EXPECT_EQ(matched[1], near);    // the nearest line to the recomputed middle
  testkit::expectNear(sq.b->middle, {10, 5.03f}, testkit::kRoundingTolerance, "stored middle");
  (void)far;

  // Its own design's table is taken as it stands.
  matchEdgeTableFolds(sq.design, *sq.face->edgeTable, matched);
  EXPECT_EQ(matched[0], sq.a);
  EXPECT_EQ(matched[1], sq.b);
}

TEST(EdgeTies, ProfilesAnglesAndDirections) {
  SquareFace sq({{0, 0}, {10, 0}});
  sq.a->angle = kQuarterTurn;
  sq.tie();
  // Entry 1 looks back at point 0: its direction runs from (0, 0) to (10, 0).
  sq.face->edgeTable->entries[1].innerPointIndex = 0;
  EXPECT_EQ(prepareFaceFoldProfiles(nullptr, sq.design, sq.face), 2);
  ASSERT_GE(sq.node->profileCapacity, 2);
  EXPECT_EQ(sq.node->angleCount, 2);
  EXPECT_EQ(sq.node->foldAngles[0], kQuarterTurn);
  EXPECT_EQ(sq.node->foldAngles[1], kFlatFoldAngle);
  BendProfile profile;
  ASSERT_TRUE(bendProfile(nullptr, sq.design, sq.a, sq.face, kQuarterTurn, 2, &profile));
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(sq.node->foldProfiles[0].points[size_t(k)].x, profile.points[size_t(k)].x);
    EXPECT_EQ(sq.node->foldProfiles[0].points[size_t(k)].y, profile.points[size_t(k)].y);
  }
  const auto& d = sq.face->edgeTable->entries[1].direction;
  EXPECT_NEAR(d[0], 1.0f, 1e-6f);
  EXPECT_NEAR(d[1], 0.0f, 1e-6f);
  EXPECT_NEAR(d[2], 0.0f, 1e-6f);
  const auto& none = sq.face->edgeTable->entries[0].direction;  // its own point: left as it is
  EXPECT_EQ(none[0] * none[0] + none[1] * none[1] + none[2] * none[2], 0.0f);
}

TEST(EdgeTies, TheFrameAtAFacePointStandsHalfACaliperOffTheFace) {
  SquareFace sq({{0, 0}});
  sq.face->frame.translation = {0, 0, 7};
  engine::Frame3D plain, front, back;
  ASSERT_TRUE(curvedFaceTangent(sq.design, sq.face, {2, 3}, &plain));
  ASSERT_TRUE(facePointFrameOffset(sq.design, sq.face, {2, 3}, 0, &front));
  ASSERT_TRUE(facePointFrameOffset(sq.design, sq.face, {2, 3}, 1, &back));
  // Side 0 stands a quarter (half the 0.5 caliper) off the tangent frame
  // along the face's normal, side 1 as far against it.
  Point3D p, normal;
  ASSERT_TRUE(mapFacePointToWorld(sq.design, sq.face, {2, 3}, &p, &normal));
  EXPECT_NEAR(std::fabs(normal.z), 1.0f, 1e-6f);
  EXPECT_NEAR(front.translation.z - plain.translation.z, 0.25f * normal.z, 1e-6f);
  EXPECT_NEAR(back.translation.z - plain.translation.z, -0.25f * normal.z, 1e-6f);
  EXPECT_EQ(front.rotation, plain.rotation);
}

// The sample carton folded a quarter at every crease: each face drawn gets
// a table whose entries lie by its folds, and the two faces of each fold
// find its middle at one point.
void checkCartonTies(int16_t bendMode) {
  engine::resetReaderGlobals();
  engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
  engine::FileLayer fl;
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
  engine::RestoreOptions options;
  options.fileName = "carton";
  engine::RestoreRequest restore;
  restore.stream = &stream;
  engine::restoreDesign(fl, &workspace, options, restore);
  ASSERT_EQ(fl.status.trimmed(), "");
  DesignListPtr design(newDesign3D());
  FaceFindRequest request;
  request.scene = &workspace;
  request.workspace = &workspace;
  request.section = workspace.root;
  request.design = design.get();
  ASSERT_EQ(findFaces(request).status, kFacesFound);
  ASSERT_EQ(design->foldCount, 3);
  SceneDesign* d = design.get();
  d->caliper = 0.5f;
  d->bendMode = bendMode;
  for (Face* f = d->faces; f; f = f->nextFace) setIdentity3D(&f->frame);
  for (Fold* f = d->foldOrder; f; f = f->nextInOrder) {
    f->nearFace = f->face1;
    f->farFace = f->face2;
    f->angle = kQuarterTurn;
    placeFaceAcrossFold(nullptr, d, f);
  }
  const FaceNodeOptions drawing;
  for (Face* f = d->faces; f; f = f->nextFace) ASSERT_NE(getFaceDisplayNode(d, d, f, drawing), nullptr);

  auto indexIn = [](const FaceEdgeTable* t, const Fold* fold) {
    for (int i = 0; t && i < t->foldCount; ++i)
      if (t->folds[i] == fold) return i;
    return -1;
  };
  auto foldsOn = [&](const Face* f) {
    int n = 0;
    for (const Fold* fold = d->folds; fold; fold = fold->nextFold) n += fold->face1 == f || fold->face2 == f;
    return n;
  };
  int faceNumber = 0;
  for (Face* f = d->faces; f; f = f->nextFace) {
    SCOPED_TRACE(++faceNumber);
    const FaceEdgeTable* t = f->edgeTable;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->owner, d);
    ASSERT_EQ(t->pointCount, f->tessellation->pointsPerLayer);
    EXPECT_EQ(f->tessellation->bendSplit, bendMode);
    // Entries only for the points on the face's folds: the second panel's
    // notch runs within 0.1 of its folds' ends and stays out.
    EXPECT_EQ(t->entryCount, 2 * foldsOn(f));
    int folds = 0;
    for (const Fold* fold = d->folds; fold; fold = fold->nextFold) {
      if (fold->face1 != f && fold->face2 != f) continue;
      ++folds;
      const int k = indexIn(t, fold);
      ASSERT_GE(k, 0);
      // Every entry on the fold's line names the fold; there are at least its two ends.
      int onLine = 0;
      for (int i = 0; i < t->entryCount; ++i) {
        const Point2D p = t->points[t->entries[i].pointIndex];
        if (engine::distanceToList(p, fold->lineItems) > engine::kPointTolerance) continue;
        ++onLine;
        EXPECT_TRUE(t->entries[i].foldIndex == k || t->entries[i].secondFoldIndex == k) << i;
      }
      EXPECT_GE(onLine, 2);
    }
    EXPECT_EQ(t->foldCount, folds);
  }
  for (const Fold* fold = d->foldOrder; fold; fold = fold->nextInOrder) {
    Point3D a3, b3;
    Point2D a2, b2;
    ASSERT_TRUE(mapFoldMiddleOnMesh(indexIn(fold->face1->edgeTable, fold), fold->face1, &a3, &a2));
    ASSERT_TRUE(mapFoldMiddleOnMesh(indexIn(fold->face2->edgeTable, fold), fold->face2, &b3, &b2));
    EXPECT_NEAR(a2.x, b2.x, engine::kPointTolerance);
    EXPECT_NEAR(a2.y, b2.y, engine::kPointTolerance);
    EXPECT_NEAR(a3.x, b3.x, engine::kPointTolerance);
    EXPECT_NEAR(a3.y, b3.y, engine::kPointTolerance);
    EXPECT_NEAR(a3.z, b3.z, engine::kPointTolerance);
    EXPECT_LT(engine::distanceToList(a2, fold->lineItems), engine::kPointTolerance);
  }
  freeFaceDisplayData(fold::DisplayReleaseServices{}, d, d);
  releaseFoundOutlines(d);
  design.reset();
  engine::releaseWorkspace(&workspace);
  engine::resetReaderGlobals();
}

// Drawn plain and with the bends.
TEST(EdgeTies, TheSampleCartonsFacesAreTiedToTheirFolds) {
  checkCartonTies(0);
  checkCartonTies(1);
}

// The thickness step of face placement finds fold middles through the edge
// tables and makes the meshes again through the face display.
TEST(EdgeTies, TheMeshesStepsGiveTheThicknessStepItsFoldMiddles) {
  EXPECT_EQ(foldMeshSteps().mapFoldMiddle, &mapFoldMiddleOnMesh);
  EXPECT_EQ(foldMeshSteps().retessellate, &tessellateFaceOutline);
}

}  // namespace edge_ties_test
}  // namespace
}  // namespace fold
