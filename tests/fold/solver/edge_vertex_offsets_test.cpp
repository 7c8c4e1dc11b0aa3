// The front and back copies of a face's edge-table vertices across the
// board: rows of a fold's profile (a crease, a bend, a preset fold), back
// vertices blended between two rows, the cut edges of the board by their
// line type, and the vertices that need no offsets. All values below are
// worked by hand from the profile, offsets and points the fixture sets.
#include "fold/solver/edge_vertex_offsets.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/scene/scene_lookups.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace edge_vertex_offsets_test {

using engine::Point2D;

constexpr int kFront = 6;  // front vertices (and regular entries)

// Profile rows: along 0.1 i, across -0.25 + 0.04 i, side 0.05 i. Edge
// offsets 0.01 .. 0.06; bend offsets 0.2, 0.3, 0.3, 0.5, 0.6, 0.7.
// Points: k < 6 at (1, 0.1 k) on the fold line; 20 at (3, 0), 21 at
// (3, 2) and so is the cut-edge vertex 12; the others at (0, 0.1 k). Caliper 0.5 (h = 0.25).
class EdgeVertexOffsets : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(2);
    design->caliper = 0.5f;
    face = design->faces;
    fold = foldAt(design, 1);
    setLineType(2);
    table = newFaceEdgeTable(30, kFront, 2);
    table->folds[0] = fold;
    table->folds[1] = foldAt(design, 1);
    table->owner = design;
    for (int i = 0; i < 30; ++i) table->points[i] = i < kFront ? Point2D{1, 0.1f * i} : Point2D{0, 0.1f * i};
    table->points[20] = {3, 0};
    table->points[21] = {3, 2};
    table->points[12] = {3, 2};  // the cut-edge vertex
    table->edgeOffsets = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    table->bendOffsets = {0.2f, 0.3f, 0.3f, 0.5f, 0.6f, 0.7f};
    // Front vertex k lies at row k of its entry.
    for (int k = 0; k < kFront; ++k) {
      EdgeEntry& e = table->entries[k];
      setRows(&e, -1);
      setRow(&e, k, k);
      e.foldIndex = 0;
      e.lineType = 2;
      e.foldNormal = {-1, 0};
      e.depthRatio = 0.8f;
    }
    face->edgeTable = table;
    node = newFaceDisplayNode();
    node->profileCapacity = 2;
    node->foldProfiles = newArray<CreaseProfile>(2);
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < kCreaseProfilePoints; ++i) {
        node->foldProfiles[p].points[size_t(i)] = {0.1f * float(i), -0.25f + 0.04f * float(i)};
        node->foldProfiles[p].normals[size_t(i)] = {0.05f * float(i), 1.0f};
      }
  }
  void TearDown() override {
    freeFaceDisplayNode(fold::DisplayReleaseServices{}, &node);
    engine::freeItemList(&fold->lineItems);
    if (face->holes) {
      engine::freeItemList(&face->holes->items);
      engine::freeLoop(&face->holes);
    }
  }
  void setLineType(int16_t type) {
    engine::freeItemList(&fold->lineItems);
    fold->lineItems = engine::makeLine({1, 0}, {1, 1});
    fold->lineItems->typeCode = type;
  }
  static void setRows(EdgeEntry* e, int32_t index) {
    e->pointIndex = e->innerPointIndex = index;
    e->morePointIndexes = {index, index, index, index};
  }
  static void setRow(EdgeEntry* e, int row, int32_t index) {
    if (row == 0)
      e->pointIndex = index;
    else if (row == 1)
      e->innerPointIndex = index;
    else
      e->morePointIndexes[size_t(row - 2)] = index;
  }
  // Back entries, one per front vertex.
  EdgeEntry* giveBackEntries() {
    table->backEntries = newArray<EdgeEntry>(kFront);
    table->backEntryCount = kFront;
    for (int k = 0; k < kFront; ++k) {
      EdgeEntry& e = table->backEntries[k];
      e.pointIndex = k;
      e.foldIndex = 0;
      e.foldNormal = {-1, 0};
    }
    return table->backEntries;
  }
  // One side entry (vertex 12): its point 20, the vertex at the row.
  EdgeEntry* giveSideEntry(int16_t lineType, int row) {
    if (!table->sideEntries) table->sideEntries = newArray<EdgeEntry>(1);
    table->sideEntryCount = 1;
    EdgeEntry& e = table->sideEntries[0];
    setRows(&e, -1);
    e.pointIndex = 20;
    setRow(&e, row, 2 * kFront);
    e.lineType = lineType;
    e.foldNormal = {0, 1};
    e.depthRatio = 1.0f;
    return &e;
  }
  bool offsets(int32_t vertex, VertexOffsets* out) {
    return edgeVertexOffsets(ws(), design, face, node, vertex, out, sources);
  }

  // The design geometry's profiles (none unless a test gives them).
  EdgeProfileSources sources;
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  Fold* fold = nullptr;
  FaceEdgeTable* table = nullptr;
  FaceDisplayNode* node = nullptr;
};

void expectCopy(const VertexCopy& c, Point2D point, float offset, float side) {
  EXPECT_NEAR(c.point.x, point.x, testkit::kRoundingTolerance);
  EXPECT_NEAR(c.point.y, point.y, testkit::kRoundingTolerance);
  EXPECT_NEAR(c.offset, offset, testkit::kRoundingTolerance);
  EXPECT_NEAR(c.side, side, testkit::kRoundingTolerance);
}

struct Expected {
  const char* name;
  int16_t foldLineType;
  int32_t vertex;
  int32_t row;
  Point2D backPoint;
  float backOffset, backSide;
  Point2D frontPoint;
  float frontOffset, frontSide;
};

TEST_F(EdgeVertexOffsets, FrontVerticesTakeTheirRowAndTheMirroredRow) {
  // Crease row 1: D = 0.02, back moved (0.02 + 0.1) x 0.8, front (1.0 + 0.02)
  // x 0.8 from row 10; row 4: D = 0.05, back (0.05 + 0.4) x 0.8, front row 7
  // (0.7 + 0.05) x 0.8. Bend row 1: D = 0.3, (0.3 + 0.1) x 0.8 and
  // (1.0 + 0.3) x 0.8. Bend row 2 starts from the second point (1, 0.5) with
  // D = 0.3: (0.3 + 0.2) x 0.8 and (0.9 + 0.3) x 0.8.
  const Expected cases[] = {
      {"crease row 1", 2, 1, 1, {0.904f, 0.1f}, 0.21f, 0.05f, {0.184f, 0.1f}, -0.15f, 0.5f},
      {"crease row 4", 2, 4, 4, {0.64f, 0.4f}, 0.09f, 0.2f, {0.4f, 0.4f}, -0.03f, 0.35f},
      {"bend row 1", 4, 1, 1, {0.68f, 0.1f}, 0.21f, 0.05f, {-0.04f, 0.1f}, -0.15f, 0.5f},
      {"bend row 2", 4, 2, 2, {0.6f, 0.5f}, 0.17f, 0.1f, {0.04f, 0.5f}, -0.11f, 0.45f},
  };
  table->entries[2].innerPointIndex = 5;
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    setLineType(c.foldLineType);
    VertexOffsets o;
    ASSERT_TRUE(offsets(c.vertex, &o));
    EXPECT_EQ(o.profileRow, c.row);
    expectCopy(o.back, c.backPoint, c.backOffset, c.backSide);
    expectCopy(o.front, c.frontPoint, c.frontOffset, c.frontSide);
  }
}

TEST_F(EdgeVertexOffsets, AVertexNoneOfItsEntrysPointsTakesTheNearestRowOnABendOnly) {
  // Entry 3's points: (1, 0), (1, 0.25) and (1, 0.75) at rows 0, 1 and 5;
  // vertex 3 at (1, 0.5) lies 0.25 from rows 1 and 5: the first, row 1,
  // with D = 0.3 moved (0.3 + 0.1) x 0.8.
  table->points[1] = {1, 0.25f};
  table->points[3] = {1, 0.5f};
  table->points[5] = {1, 0.75f};
  EdgeEntry& e = table->entries[3];
  setRows(&e, -1);
  e.pointIndex = 0;
  e.innerPointIndex = 1;
  e.morePointIndexes[3] = 5;
  setLineType(4);
  VertexOffsets o;
  ASSERT_TRUE(offsets(3, &o));
  EXPECT_EQ(o.profileRow, 1);
  expectCopy(o.back, {0.68f, 0.5f}, 0.21f, 0.05f);
  // Nearer to row 5's point: row 5, D = 0.7, moved (0.7 + 0.5) x 0.8.
  table->points[5] = {1, 0.7f};
  ASSERT_TRUE(offsets(3, &o));
  EXPECT_EQ(o.profileRow, 5);
  expectCopy(o.back, {0.04f, 0.5f}, 0.05f, 0.25f);
  // A crease has no row for it.
  setLineType(2);
  EXPECT_THROW((void)offsets(3, &o), FoldFault);
}

TEST_F(EdgeVertexOffsets, BackVerticesBlendTwoRowsByTheirDepth) {
  EdgeEntry* back = giveBackEntries();
  // Depth 2.25: rows 2 and 3 weighed 0.75 and 0.25 (front rows 9 and 8);
  // D = 0.25 x 0.04 + 0.75 x 0.03 = 0.0325; back moved 0.25 x 0.3 +
  // 0.75 x 0.2 + D = 0.2575, front 0.75 x 0.9 + 0.25 x 0.8 + D = 0.9075.
  back[2].depthRatio = 2.25f;
  VertexOffsets o;
  ASSERT_TRUE(offsets(kFront + 2, &o));
  EXPECT_EQ(o.profileRow, -1);
  expectCopy(o.back, {0.7425f, 0.2f}, 0.16f, 0.1125f);
  expectCopy(o.front, {0.0925f, 0.2f}, -0.1f, 0.4375f);
  // On a bend a depth below 2 takes row 2 alone: D = 0.3, moved 0.2 + 0.3
  // and 0.9 + 0.3.
  back[2].depthRatio = 0.5f;
  setLineType(4);
  ASSERT_TRUE(offsets(kFront + 2, &o));
  expectCopy(o.back, {0.5f, 0.2f}, 0.17f, 0.1f);
  expectCopy(o.front, {-0.2f, 0.2f}, -0.11f, 0.45f);
}

TEST_F(EdgeVertexOffsets, VerticesThatNeedNoOffsets) {
  VertexOffsets o;
  o.profileRow = 77;
  // A back vertex of a table without back entries.
  EXPECT_FALSE(offsets(kFront, &o));
  // An entry on no fold, or on a fold beyond the table's.
  table->entries[1].foldIndex = kNoEdgeFold;
  EXPECT_FALSE(offsets(1, &o));
  table->entries[1].foldIndex = 2;
  EXPECT_FALSE(offsets(1, &o));
  // Rows 0 and 5 of a cut edge, and a one-sided crease's.
  giveSideEntry(2, 0);
  EXPECT_FALSE(offsets(2 * kFront, &o));
  giveSideEntry(2, 5);
  EXPECT_FALSE(offsets(2 * kFront, &o));
  giveSideEntry(206, 2);
  EXPECT_FALSE(offsets(2 * kFront, &o));
  // A special crease or a slit whose geometry no source gives.
  table->entries[1].foldIndex = 0;
  for (int16_t type : {101, 108}) {
    setLineType(type);
    EXPECT_FALSE(offsets(1, &o)) << type;
  }
  EXPECT_EQ(o.profileRow, 77);
  // Past the cut-edge vertices, and a fold beyond the node's profiles.
  EXPECT_THROW((void)offsets(2 * kFront + 1, &o), FoldFault);
  setLineType(2);
  node->profileCapacity = 0;
  EXPECT_THROW((void)offsets(1, &o), FoldFault);
}

TEST_F(EdgeVertexOffsets, AProfileOfTheFoldsOwnComesFromItsSource) {
  sources.carriesOwnProfile = [](const SceneDesign*, const Fold*) { return true; };
  sources.lineType103Profile = [](const SceneDesign*, const Fold*, EdgeProfile* out) {
    out->along.fill(0.0f);
    out->across.fill(0.1f);
    out->side.fill(0.5f);
    return true;
  };
  // An entry of line type 103 on a crease: the fold's own profile, the
  // crease's edge offsets (D = 0.02, moved 0.02 x 0.8 both ways).
  table->entries[1].lineType = 103;
  VertexOffsets o;
  const bool own = offsets(1, &o);
  // A special crease's edge offsets come from its bend section folded flat.
  sources.specialCreaseGeometry = [](const SceneDesign*, const Fold*, float, float, EdgeProfile*) {
    return true;
  };
  setLineType(101);
  VertexOffsets special;
  const bool specialFound = offsets(2, &special);
  ASSERT_TRUE(own);
  expectCopy(o.back, {0.984f, 0.1f}, -0.1f, 0.5f);
  expectCopy(o.front, {0.984f, 0.1f}, -0.1f, 0.5f);
  EXPECT_TRUE(specialFound);
}

TEST_F(EdgeVertexOffsets, ANegativelyPresetFoldSwapsItsCopiesOnTheFrontSide) {
  fold->presetAngle = -0.5f;
  VertexOffsets seenFromBack, seenFromFront;
  design->boardSide = 1;
  ASSERT_TRUE(offsets(1, &seenFromBack));
  design->boardSide = 0;
  ASSERT_TRUE(offsets(1, &seenFromFront));
  expectCopy(seenFromFront.front, seenFromBack.back.point, -seenFromBack.back.offset, seenFromBack.back.side);
  expectCopy(seenFromFront.back, seenFromBack.front.point, -seenFromBack.front.offset,
             seenFromBack.front.side);
  // Preset the other way: no exchange.
  fold->presetAngle = 0.5f;
  VertexOffsets positive;
  ASSERT_TRUE(offsets(1, &positive));
  design->boardSide = 1;
  VertexOffsets positiveBack;
  ASSERT_TRUE(offsets(1, &positiveBack));
  expectCopy(positive.front, positiveBack.front.point, positiveBack.front.offset, positiveBack.front.side);
}

TEST_F(EdgeVertexOffsets, CutEdgesTakeTheirLookFromTheirLineType) {
  struct Case {
    const char* name;
    int16_t lineType;
    int row;
    uint8_t boardSide;
    Point2D point;  // both copies, but for 105 and 106 shifted along (0, 1)
    float backOffset, backSide, frontOffset, frontSide;
  };
  // Caliper 0.5: a crease g = 0.1, z = 0.4 raised to 0.5; other types
  // g = 0.08, z = 0.32 (E = 1). Type 105 with E = |(3, 0) - (3, 2)| = 2:
  // g = 0.08, z = 0.16, q = 0.5. The outside edge S = 0.58 (0.35 for a bend
  // type) on a thin unfluted board.
  const Case cases[] = {
      {"crease row 1", 2, 1, 0, {3, 0}, -0.175f, -0.25f, 0.175f, -0.25f},
      {"crease row 2", 2, 2, 0, {3, 0}, -0.15f, 0.0f, 0.15f, 0.0f},
      {"crease row 4", 2, 4, 0, {3, 0}, -0.175f, 0.25f, 0.175f, 0.25f},
      {"cut row 2, front side", 1, 2, 0, {3, 0}, -0.29f, 0.1856f, 0.17f, -0.32f},
      {"cut row 2, back side", 1, 2, 1, {3, 0}, -0.17f, -0.32f, 0.21f, 0.1856f},
      {"cut row 3, front side", 1, 3, 0, {3, 0}, -0.29f, -0.1856f, 0.17f, 0.32f},
      {"cut row 1, front side", 1, 1, 0, {3, 0}, -0.26f, 0.0928f, 0.23f, -0.16f},
      {"bend cut row 2, front side", 9, 2, 0, {3, 0}, -0.17f, -0.32f, 0.21f, 0.112f},
      {"105 row 2", 105, 2, 0, {3, 0.5f}, -0.14f, -0.16f, 0.14f, -0.16f},
      {"105 row 1", 105, 1, 0, {3, 0.875f}, -0.25f, 0.0f, 0.25f, 0.0f},
      {"106 row 3", 106, 3, 0, {3, 0.075f}, -0.25f, 0.0f, 0.25f, 0.0f},
      {"106 row 4", 106, 4, 0, {3, 0}, -0.25f, 0.0f, 0.25f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    design->boardSide = c.boardSide;
    EdgeEntry* e = giveSideEntry(c.lineType, c.row);
    if ((c.lineType == 105 || c.lineType == 106) && c.row != 2) e->morePointIndexes[0] = 21;
    VertexOffsets o;
    ASSERT_TRUE(offsets(2 * kFront, &o));
    EXPECT_EQ(o.profileRow, c.row);
    expectCopy(o.back, c.point, c.backOffset, c.backSide);
    expectCopy(o.front, c.point, c.frontOffset, c.frontSide);
  }
}

TEST_F(EdgeVertexOffsets, ACutEdgeOfType107ReachesTheNearestCutEndOnItsMiddleRow) {
  // From (3, 0): the item ending at (3, 1) lies 0 across and 1 along (3),
  // the one ending at (2.5, 0) 0 across and 0.5 along (1.5).
  face->holes = engine::newLoop();
  engine::Item* a = engine::makeLine({3, 3}, {3, 1});
  engine::Item* b = engine::makeLine({0, 0}, {2.5f, 0});
  engine::Item* other = engine::makeLine({3, 0.5f}, {3, 0.1f});
  a->typeCode = b->typeCode = 107;
  other->typeCode = 1;
  a->next = b;
  b->next = other;
  face->holes->items = a;
  giveSideEntry(107, 2);
  VertexOffsets o;
  ASSERT_TRUE(offsets(2 * kFront, &o));
  expectCopy(o.front, {3, 0}, 0.25f, 0.0f);
  expectCopy(o.back, {2.5f, 0}, -0.25f, 0.0f);
  giveSideEntry(107, 1);
  ASSERT_TRUE(offsets(2 * kFront, &o));
  expectCopy(o.back, {3, 0}, -0.25f, 0.0f);
}

}  // namespace edge_vertex_offsets_test
}  // namespace
}  // namespace fold
