// The curve entries of bent faces: the strips between paired bends, bands
// from lone bends, the whole face for a ring of folds, the leftover of the
// face merged into its entries, and the failures of a face that needs more
// entries than its record holds. Areas are worked out by hand.
#include "fold/solver/curve_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/solver/curved_faces.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/bent_face_fixture.h"

namespace fold {
namespace {
namespace curve_entries_test {

using testing::BentFaceFixture;

double areaOf(const CurveEntry& e) {
  return std::fabs(engine::itemListSignedArea(e.outline.list()));
}

TEST_F(BentFaceFixture, OppositeBendsMakeOneStripOverThePanel) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Fold* left = addFold(design, face, {0, 10}, {0, 0}, 2);
  Fold* right = addFold(design, face, {10, 0}, {10, 10}, 2);
  // Pass 1 settles the pairing: a change, then none; only pass 2 makes the
  // curve record.
  EXPECT_EQ(buildFaceCurveEntries(ws(), design, 1, face), 1);
  EXPECT_EQ(buildFaceCurveEntries(ws(), design, 1, face), 0);
  EXPECT_EQ(face->curveData, nullptr);
  EXPECT_EQ(buildFaceCurveEntries(ws(), design, 2, face), 0);
  const FaceCurveData* curve = face->curveData;
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->entryCount, 1);
  const CurveEntry& e = curve->entries[0];
  EXPECT_NEAR(areaOf(e), 100.0, testkit::kChainedTolerance);
  EXPECT_NEAR(e.box.xmin, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.box.xmax, 10.0f, engine::kPointTolerance);
  EXPECT_TRUE((e.foldA == left && e.foldB == right) || (e.foldA == right && e.foldB == left));
  EXPECT_EQ(e.endA, &e.foldA->bendData->ends[0]);
  EXPECT_EQ(e.endB, &e.foldB->bendData->ends[0]);
  EXPECT_EQ(left->bendData->endCount, 1);
  EXPECT_EQ(right->bendData->endCount, 1);
  // The bend end runs along the fold's line.
  EXPECT_NEAR(left->bendData->ends[0].chordStart.y, 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(left->bendData->ends[0].chordEnd.y, 0.0f, engine::kPointTolerance);
  EXPECT_EQ(curve->foldCount, 2);
  EXPECT_EQ(scene().curvedFoldFailure.code, 0);
}

TEST_F(BentFaceFixture, ALoneBendTakesABandAcrossTheFaceAndTheRestOfIt) {
  SceneDesign* design = newBentDesign();
  // The bend holds the middle of the left edge: its band (4 high, the box
  // size across) leaves 2 above and 2 below, which it takes in as it has no
  // second end.
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 8}, {0, 8}, {0, 6}, {0, 2}});
  Fold* bend = addFold(design, face, {0, 6}, {0, 2}, 2);
  rebuildBentFaces(ws(), design);
  const FaceCurveData* curve = face->curveData;
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->entryCount, 1);
  const CurveEntry& e = curve->entries[0];
  EXPECT_EQ(e.foldA, bend);
  EXPECT_EQ(e.foldB, nullptr);
  EXPECT_EQ(e.endB, nullptr);
  EXPECT_NEAR(areaOf(e), 80.0, testkit::kChainedTolerance);
  EXPECT_NEAR(e.box.ymin, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.box.ymax, 8.0f, engine::kPointTolerance);
}

TEST_F(BentFaceFixture, FinishingAFoldModelInAWorkspaceRebuildsItsBentFaces) {
  // The lone bend of the test above, its fold model finished with the
  // finishing steps: only with the workspace given are its bent faces
  // rebuilt (the band of 80).
  for (bool inWorkspace : {false, true}) {
    SceneDesign* design = newBentDesign();
    Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 8}, {0, 8}, {0, 6}, {0, 2}});
    addFold(design, face, {0, 6}, {0, 2}, 2);
    CurveFaceSteps steps = bentFaceSteps();
    if (inWorkspace) steps.workspace = ws();
    initCopiesCurveFaces(scene().designs, design, false, 1, steps);
    ASSERT_EQ(face->curveData != nullptr, inWorkspace);
    if (inWorkspace) {
      ASSERT_EQ(face->curveData->entryCount, 1);
      EXPECT_NEAR(areaOf(face->curveData->entries[0]), 80.0, testkit::kChainedTolerance);
    }
  }
}

TEST_F(BentFaceFixture, ARingOfFoldsIsOneEntryOfTheWholeFace) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 6}, {0, 6}});
  addFold(design, face, {0, 0}, {10, 0}, 2);
  addFold(design, face, {10, 0}, {10, 6}, 2);
  addFold(design, face, {10, 6}, {0, 6}, 1);
  addFold(design, face, {0, 6}, {0, 0}, 1);
  rebuildBentFaces(ws(), design);
  const FaceCurveData* curve = face->curveData;
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->singleEntry, 1);
  ASSERT_EQ(curve->entryCount, 1);
  EXPECT_NEAR(areaOf(curve->entries[0]), 60.0, testkit::kChainedTolerance);
}

TEST_F(BentFaceFixture, SevenLoneBendsOverflowTheRecord) {
  SceneDesign* design = newBentDesign();
  // Seven short bends along the bottom of a long face: none faces another,
  // each asks for a band of its own.
  Face* face = addFace(design, {{0, 0}, {70, 0}, {70, 1}, {0, 1}});
  for (int k = 0; k < 7; ++k) addFold(design, face, {10.0f * k + 2, 0}, {10.0f * k + 3, 0}, 2);
  Face* next = addFace(design, {{0, 5}, {10, 5}, {10, 15}, {0, 15}});
  addFold(design, next, {0, 15}, {0, 5}, 2);
  addFold(design, next, {10, 5}, {10, 15}, 2);
  rebuildBentFaces(ws(), design);
  const CurvedFoldFailure& failure = scene().curvedFoldFailure;
  EXPECT_EQ(failure.code, 3);
  EXPECT_EQ(failure.face, face);
  EXPECT_EQ(failure.design, design);
  EXPECT_NE(failure.outline, nullptr);
  EXPECT_EQ(design->built, 0);
  EXPECT_EQ(next->curveData, nullptr);  // the design's next face is left alone
}

TEST_F(BentFaceFixture, ShortChordsAcrossFromLongOnesMakeNoStrip) {
  // Two edge folds (kind 5) whose chords differ more than 0.3 times make no
  // strip; what is left of the face is too thin for the thick board to be
  // an entry of its own, so the face ends with no entry: a fold fault. Two
  // bends over the same face make their strip.
  struct Case {
    int16_t kind;
    bool fault;
  };
  for (const Case c : {Case{5, true}, Case{2, false}}) {
    SceneDesign* design = newBentDesign(10.0f);
    Face* face = addFace(design, {{0, 0}, {20, 8}, {20, 12}, {0, 20}});
    addFold(design, face, {0, 20}, {0, 0}, c.kind);
    addFold(design, face, {20, 8}, {20, 12}, c.kind);
    if (c.fault) {
      try {
        rebuildBentFaces(ws(), design);
        ADD_FAILURE() << "no fold fault";
      } catch (const FoldFault& fault) {
        EXPECT_EQ(fault.code(), 0xE0000001u);
        EXPECT_STREQ(fault.label(), "curventr");
      }
    } else {
      rebuildBentFaces(ws(), design);
      ASSERT_NE(face->curveData, nullptr);
      EXPECT_EQ(face->curveData->entryCount, 1);
      EXPECT_NEAR(areaOf(face->curveData->entries[0]), 240.0, testkit::kChainedTolerance);
    }
  }
}

TEST_F(BentFaceFixture, OverlappingStripsShareTheFaceOut) {
  // Bends on three sides of a square: the strips of the pairs overlap, and
  // after the overlaps are settled and the rest merged in, the entries
  // tile the face: their areas add up to its 100 and none reaches outside.
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  addFold(design, face, {0, 10}, {0, 0}, 2);
  addFold(design, face, {0, 0}, {10, 0}, 2);
  addFold(design, face, {10, 0}, {10, 10}, 2);
  rebuildBentFaces(ws(), design);
  ASSERT_EQ(scene().curvedFoldFailure.code, 0);
  const FaceCurveData* curve = face->curveData;
  ASSERT_NE(curve, nullptr);
  ASSERT_GE(curve->entryCount, 1);
  double total = 0.0;
  for (int i = 0; i < curve->entryCount; ++i) {
    const CurveEntry& e = curve->entries[size_t(i)];
    total += areaOf(e);
    EXPECT_GE(e.box.xmin, -engine::kPointTolerance);
    EXPECT_LE(e.box.xmax, 10.005f);
    EXPECT_GE(e.box.ymin, -engine::kPointTolerance);
    EXPECT_LE(e.box.ymax, 10.005f);
  }
  EXPECT_NEAR(total, 100.0, 1e-2);
}

TEST_F(BentFaceFixture, AnOverlapAcrossAVertexGroupSplitsTheEntry) {
  // A band between the side bends (y 2.5 to 7.5) crosses the larger band
  // between the top and bottom bends (x 2 to 8); giving up the common area
  // leaves it two pieces, 10 each. Across a fold of a three-fold vertex
  // group both stay entries; otherwise only one does and the other is
  // merged into the larger band. Either way the entries tile the face.
  for (const bool vertexGroup : {false, true}) {
    SceneDesign* design = newBentDesign();
    Face* face = addFace(design, {{0, 0},
                                  {2, 0},
                                  {8, 0},
                                  {10, 0},
                                  {10, 2.5f},
                                  {10, 7.5f},
                                  {10, 10},
                                  {8, 10},
                                  {2, 10},
                                  {0, 10},
                                  {0, 7.5f},
                                  {0, 2.5f}});
    addFold(design, face, {2, 0}, {8, 0}, 2);
    addFold(design, face, {10, 2.5f}, {10, 7.5f}, 2);
    addFold(design, face, {8, 10}, {2, 10}, 2);
    addFold(design, face, {0, 7.5f}, {0, 2.5f}, 2);
    Fold elsewhere;
    elsewhere.middle = {5, 5};
    if (vertexGroup) {
      design->foldGroups = newFoldGroup();
      design->foldGroups->kind = 5;
      design->foldGroups->folds[0] = &elsewhere;
    }
    rebuildBentFaces(ws(), design);
    ASSERT_EQ(scene().curvedFoldFailure.code, 0);
    const FaceCurveData* curve = face->curveData;
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->entryCount, vertexGroup ? 3 : 2);
    double total = 0.0;
    int tens = 0;
    for (int i = 0; i < curve->entryCount; ++i) {
      total += areaOf(curve->entries[size_t(i)]);
      if (std::fabs(areaOf(curve->entries[size_t(i)]) - 10.0) < 1e-3) ++tens;
    }
    EXPECT_NEAR(total, 100.0, 1e-2) << vertexGroup;
    EXPECT_EQ(tens, vertexGroup ? 2 : 1) << vertexGroup;
    if (vertexGroup) design->foldGroups->folds[0] = nullptr;
  }
}

// The face keeps the working copy of its outline: a jog of two 0.02 pieces
// at the corner between the cut along the bottom and the bend on the right
// is taken out (the two long edges meet at (10, 0)), the outline is
// numbered again in its section, and a copy's face on that section takes
// the new one.
TEST_F(BentFaceFixture, TheFaceKeepsItsWorkingOutlineAndItsCopiesShareIt) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {9.98f, 0}, {9.98f, 0.02f}, {10, 0.02f}, {10, 10}, {0, 10}});
  const int16_t types[] = {1, 1, 1, 2, 1, 2};
  int i = 0;
  for (engine::Item* item = face->outline; item; item = item->next) item->typeCode = types[i++];
  engine::Item* own = face->outline;
  face->outline = nullptr;
  engine::buildItemTree(&own, 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = design;
  Face* shared = testing::appendNewFace(&copy->faces);
  shared->outline = face->outline;
  shared->outlineSection = face->outlineSection;
  addFold(design, face, {0, 10}, {0, 0}, 2);
  addFold(design, face, {10, 0.02f}, {10, 10}, 2);
  rebuildBentFaces(ws(), design);
  ASSERT_NE(face->curveData, nullptr);
  EXPECT_EQ(engine::countItems(face->outline), 4);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 100.0, testkit::kComputedTolerance);
  engine::Item* held = nullptr;
  engine::collectItemNodes(face->outlineSection, &held);
  EXPECT_EQ(held, face->outline);
  EXPECT_EQ(shared->outline, face->outline);
  shared->outline = nullptr;
  shared->outlineSection = nullptr;
  face->outline = nullptr;
  engine::freeItemTree(&face->outlineSection);
}

// A sub-fold's chord inside the face, 2 from its right edge, is moved onto
// the edge: the strip from the bend in the middle of the left edge runs to
// (10, 12) and (10, 18), a trapezoid of (10 + 6) / 2 x 10 = 80 (64 if it
// stopped at x = 8). The face above and below it is left to entries of
// its own.
TEST_F(BentFaceFixture, ASubFoldsChordFarFromTheOutlineIsMovedOntoIt) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 30}, {0, 30}, {0, 20}, {0, 10}});
  Fold* left = addFold(design, face, {0, 20}, {0, 10}, 2);
  Fold* sub = addFold(design, face, {8, 12}, {8, 18}, 2);
  sub->groupRole = 2;
  sub->otherFace = face;
  rebuildBentFaces(ws(), design);
  const FaceCurveData* curve = face->curveData;
  ASSERT_NE(curve, nullptr);
  ASSERT_GE(curve->entryCount, 1);
  const CurveEntry& e = curve->entries[0];
  EXPECT_TRUE((e.foldA == left && e.foldB == sub) || (e.foldA == sub && e.foldB == left));
  EXPECT_NEAR(areaOf(e), 80.0, testkit::kChainedTolerance);
  EXPECT_NEAR(e.box.xmax, 10.0f, engine::kPointTolerance);
}

TEST(CurveEntries, CompactingDropsEmptyEntries) {
  FaceCurveData curve;
  Fold a, c;
  curve.entries[0].foldA = &a;
  curve.entries[0].outline.reset(engine::ItemListPtr(engine::makeLine({0, 0}, {1, 0})));
  curve.entries[2].foldA = &c;
  curve.entries[2].outline.reset(engine::ItemListPtr(engine::makeLine({0, 1}, {1, 1})));
  int32_t count = 3;
  compactCurveEntries(&curve, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(curve.entryCount, 2);
  EXPECT_EQ(curve.entries[0].foldA, &a);
  EXPECT_EQ(curve.entries[1].foldA, &c);
  EXPECT_EQ(curve.entries[2].outline.list(), nullptr);
}

}  // namespace curve_entries_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace curve_entries_test {

engine::Loop* sideLoop(std::vector<engine::Point2D> points) {
  engine::Loop* loop = engine::newLoop();
  for (size_t i = 1; i < points.size(); ++i)
    engine::appendItem(&loop->items, engine::makeLine(points[i - 1], points[i]));
  return loop;
}

// The fold's elements along y = 0 from 0 to 10 (two lines meeting at 5)
// are cut where the side loops start and end; the stretches between are
// layer 255, the rest keeps layer 0, and continuing pieces of one layer
// are one element again.
TEST(CurveEntries, SideLoopEndsSplitTheFoldElements) {
  struct Case {
    const char* what;
    std::vector<std::vector<engine::Point2D>> near, far;
    std::vector<std::pair<float, int>> pieces;  // end x and layer of each element
  };
  const Case cases[] = {
      {"one loop across the joint", {{{3, 0}, {3, -1}, {6, -1}, {6, 0}}}, {}, {{3, 0}, {6, 255}, {10, 0}}},
      {"a loop on each side, meeting",
       {{{6, 0}, {6, -1}, {3, -1}, {3, 0}}},
       {{{6, 0}, {6, 1}, {8, 1}, {8, 0}}},
       {{3, 0}, {8, 255}, {10, 0}}},
      {"a loop off the fold", {{{3, 2}, {3, 3}, {6, 2}}}, {}, {{10, 0}}},
  };
  for (const Case& c : cases) {
    Fold fold;
    engine::appendItem(&fold.lineItems, engine::makeLine({0, 0}, {5, 0}));
    engine::appendItem(&fold.lineItems, engine::makeLine({5, 0}, {10, 0}));
    for (const auto& points : c.near) {
      engine::Loop* loop = sideLoop(points);
      loop->next = fold.loops;
      fold.loops = loop;
    }
    for (const auto& points : c.far) fold.moreLoops = sideLoop(points);
    markSideLoopSpans(&fold);
    std::vector<std::pair<float, int>> pieces;
    for (const engine::Item* item = fold.lineItems; item; item = item->next)
      pieces.push_back({std::round(engine::curveItemEnd(*item).x * 1000.0f) / 1000.0f, item->pen});
    EXPECT_EQ(pieces, c.pieces) << c.what;
    engine::freeItemList(&fold.lineItems);
    engine::freeLoopList(&fold.loops);
    engine::freeLoopList(&fold.moreLoops);
  }
}

}  // namespace curve_entries_test
}  // namespace
}  // namespace fold
