// Detours removed from face outlines and the tests that compare faces.
#include "fold/outlines/face_outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/outlines/face_copy_sync.h"
#include "fold/outlines/face_loop_trace.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace face_outlines_test {

using engine::Item;
using engine::Point2D;

// A 10 x 10 square whose bottom side has a detour out of (5, 0) of the
// given depth, coming back to (5 + gap, 0).
Item* squareWithDetour(float depth, float gap) {
  return testkit::path(
      {{0, 0}, {5, 0}, {5, -depth}, {5 + gap, -depth}, {5 + gap, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(FaceOutlines, SmallDetoursOfCutsAreRemoved) {
  struct Case {
    float depth, gap;
    int detours;
    int items;
  };
  const Case cases[] = {
      {0.02f, 0.008f, 1, 6},  // 0.048 long, back within 0.01: a cut bridges the gap
      {0.02f, 0.0f, 1, 5},    // back at its start: gone
      {2.5f, 0.0f, 0, 8},     // 5 long
  };
  for (const Case& c : cases) {
    Item* outline = squareWithDetour(c.depth, c.gap);
    EXPECT_EQ(removeDetoursFromOutline(&outline), c.detours) << c.depth;
    EXPECT_EQ(engine::countItems(outline), c.items) << c.depth;
    // The outline stays closed: each element starts where the one before ends.
    for (Item* item = outline; item && item->next; item = item->next) {
      EXPECT_NEAR(engine::curveItemEnd(*item).x, engine::curveItemStart(*item->next).x, 1e-6);
      EXPECT_NEAR(engine::curveItemEnd(*item).y, engine::curveItemStart(*item->next).y, 1e-6);
    }
    engine::freeItemList(&outline);
  }
  // A detour of another line type stays.
  Item* creased = squareWithDetour(0.02f, 0.0f);
  creased->next->next->typeCode = 2;
  EXPECT_EQ(removeDetoursFromOutline(&creased), 0);
  engine::freeItemList(&creased);
}

TEST(FaceOutlines, CutLoopsHangingFromAFoldAreCutOut) {
  // A crease along y = 0 with a small cut triangle at x = 5, then the
  // crease goes on; the rest of the outline is a 10 x 10 square.
  Item* outline = testkit::path({{0, 0}, {5, 0}}, 2);
  engine::appendItemChain(testkit::path({{5, 0}, {6, -1}, {4, -1}, {5, 0}}, 1), &outline);
  engine::appendItemChain(testkit::path({{5, 0}, {10, 0}}, 2), &outline);
  engine::appendItemChain(testkit::path({{10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1), &outline);
  engine::Loop* loops = extractDetourLoops(&outline);
  ASSERT_NE(loops, nullptr);
  EXPECT_EQ(loops->next, nullptr);
  EXPECT_EQ(engine::countItems(loops->items), 3);
  EXPECT_EQ(engine::countItems(outline), 5);
  EXPECT_EQ(engine::curveItemStart(*outline->next).x, 5.0f);  // the crease goes on at once
  EXPECT_EQ(outline->next->typeCode, 2);
  engine::freeLoopAndContents(&loops);
  engine::freeItemList(&outline);
  // The crease turning after the loop keeps it.
  Item* turning = testkit::path({{0, 0}, {5, 0}}, 2);
  engine::appendItemChain(testkit::path({{5, 0}, {6, -1}, {4, -1}, {5, 0}}, 1), &turning);
  engine::appendItemChain(testkit::path({{5, 0}, {5, 10}, {0, 10}, {0, 0}}, 2), &turning);
  EXPECT_EQ(extractDetourLoops(&turning), nullptr);
  EXPECT_EQ(engine::countItems(turning), 7);
  engine::freeItemList(&turning);
}

class FaceComparisons : public testing::SceneFixture {};

TEST_F(FaceComparisons, InsideSharedEdgeAndAcross) {
  SceneDesign* design = addDesign(3);  // unit squares side by side along x
  Face* first = design->faces;
  Face* second = first->nextFace;
  Face* third = second->nextFace;
  // A face sharing a crease with the first.
  EXPECT_FALSE(facesShareEdge(first, second));  // their shared side is a plain line 1 long
  first->outline->next->typeCode = 2;           // x = 1, a fold line
  // The two outlines run opposite ways along the shared side.
  EXPECT_FALSE(facesShareEdge(first, second));
  engine::reverseItemList(&second->outline);
  EXPECT_TRUE(facesShareEdge(first, second));
  EXPECT_FALSE(facesShareEdge(first, third));  // boxes do not meet
  // The face across the shared side from the first is the second.
  EXPECT_EQ(findFaceAcrossSegment(design, {1, 0}, {1, 1}, first), second);
  EXPECT_EQ(findFaceAcrossSegment(design, {0, 0}, {0, 1}, first), nullptr);

  Face inner;
  inner.outline = testkit::path({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}, {0.1f, 0.1f}});  // 3.2 inside
  EXPECT_TRUE(faceMostlyInside(&inner, first));
  EXPECT_FALSE(faceMostlyInside(first, &inner));
  engine::freeItemList(&inner.outline);
  engine::reverseItemList(&second->outline);  // back to the list the fixture frees
}

TEST_F(FaceComparisons, FacesNoFoldHoldsArePruned) {
  // Faces of a row held by their folds stay; a loose face, one held only by
  // a fold without a second face (which goes with it) and one whose mark
  // the face finder set are weighed apart.
  const struct {
    int faces;  // the row
    int finderMark;
    int dropped;
  } cases[] = {{3, 0, 2}, {6, 0, 2}, {6, 4, 1}};
  for (const auto& c : cases) {
    SceneDesign* design = addDesign(c.faces);
    Face* loose = newFace();
    loose->outline = squareAt(10);
    appendFace(loose, &design->faces);
    Face* dangling = newFace();
    dangling->outline = squareAt(20);
    dangling->pieceKind = static_cast<int16_t>(c.finderMark);
    appendFace(dangling, &design->faces);
    Fold* hanging = newFold();
    hanging->face1 = dangling;
    hanging->start = {20, 0};
    hanging->end = {20, 1};
    appendFold(hanging, &design->folds);
    const int folds = c.faces - 1 + 1;
    EXPECT_EQ(pruneLooseFaces(design), c.dropped) << c.faces;
    EXPECT_EQ(design->faceCount, c.faces + 2 - c.dropped);
    EXPECT_EQ(design->foldCount, c.finderMark ? folds : folds - 1);
    for (const Face* f = design->faces; f; f = f->nextFace) {
      EXPECT_NE(f->outline, nullptr);
      EXPECT_EQ(f->pieceKind, f == dangling ? c.finderMark : 0);
    }
    if (c.finderMark) {
      EXPECT_EQ(hanging->face1, dangling);
      engine::freeItemList(&dangling->outline);  // the fixture frees only its own outlines
    }
  }
}

// An outline held by its section loses its detour there (numbered again,
// 8 items to 5) and the face of a copy on the same section shares the new
// one, its display outline of the old one dropped.
TEST_F(FaceComparisons, DetoursOfASectionOutlineReachTheCopies) {
  SceneDesign* design = addDesign(1);
  Face* face = design->faces;
  engine::Item* own = squareWithDetour(0.02f, 0.0f);
  engine::buildItemTree(&own, 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = design;
  Face* shared = testing::appendNewFace(&copy->faces);
  shared->outline = face->outline;
  shared->outlineSection = face->outlineSection;
  shared->displayOutline = engine::copyItemList(face->outline);  // drawn from the old outline
  EXPECT_EQ(removeOutlineDetours(ws(), design), 1);
  EXPECT_EQ(engine::countItems(face->outline), 5);
  engine::Item* held = nullptr;
  engine::collectItemNodes(face->outlineSection, &held);
  EXPECT_EQ(held, face->outline);
  EXPECT_EQ(shared->outline, face->outline);
  EXPECT_EQ(shared->displayOutline, nullptr);  // the face has none: the copy's goes
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 100.0, testkit::kComputedTolerance);
  shared->outline = nullptr;
  shared->outlineSection = nullptr;
  face->outline = nullptr;
  engine::freeItemTree(&face->outlineSection);
}

// A part section of cut lines: the rectangle (0, 0) to (10, 4) with a gap
// of `gap` in its top side.
struct PartDrawing : engine::testing::TreeWorkspace {
  PartDrawing() = default;
  explicit PartDrawing(float gap) {
    line({0, 0}, {10, 0});
    line({10, 0}, {10, 4});
    line({10, 4}, {5 + gap / 2, 4});
    if (gap > 0) {
      line({5 - gap / 2, 4}, {0, 4});
    } else {
      line({5, 4}, {0, 4});
    }
    line({0, 4}, {0, 0});
  }
  void line(engine::Point2D p, engine::Point2D q, int16_t type = 1, uint8_t layer = 0) {
    engine::LineItem* item = engine::makeLine(p, q);
    item->typeCode = type;
    item->pen = layer;
    item->number = next;
    next = static_cast<int16_t>(next + 100);
    (void)add(item);
  }
  int16_t next = 100;
};

void freeFaces(SceneDesign* design) {
  for (Face* f = design->faces; f; f = f->nextFace) {
    if (f->outlineSection)
      engine::freeItemTree(&f->outlineSection);
    else
      engine::freeItemList(&f->outline);
  }
  freeDesignList(design, kFreeDesignsOnly);
}

TEST_F(FaceComparisons, AFacesOutlineAndHolesReachTheSameFaceOfEveryCopy) {
  // A master of two faces and two copies whose faces stand in another
  // order; a design of another master on the same section is no copy. The
  // copies' faces on the second face's section take its outline and hole
  // loops; a display outline of their own goes only while the face has
  // none.
  SceneDesign* master = addDesign(2);
  Face* second = master->faces->nextFace;
  engine::Item* sectionItems = squareAt(5);
  engine::buildItemTree(&sectionItems, 0, &second->outlineSection);
  engine::Loop holes;
  second->holes = &holes;
  std::vector<Face*> copyFaces;
  Face* stranger = nullptr;
  for (int d = 0; d < 3; ++d) {
    SceneDesign* other = newDesign3D();
    appendSceneDesign(ws(), other);
    other->masterDesign = d < 2 ? master : other;
    Face* first = testing::appendNewFace(&other->faces);  // the master's second face comes first
    first->outlineSection = second->outlineSection;
    Face* last = testing::appendNewFace(&other->faces);
    (void)last;
    if (d < 2)
      copyFaces.push_back(first);
    else
      stranger = first;
  }
  copyFaces[0]->displayOutline = squareAt(7);
  syncFaceHolesToCopies(ws(), master, second);
  for (Face* f : copyFaces) {
    EXPECT_EQ(f->holes, &holes);
    EXPECT_EQ(f->outline, nullptr);
  }
  syncFaceToCopies(ws(), master, second);
  for (Face* f : copyFaces) {
    EXPECT_EQ(f->outline, second->outline);
    EXPECT_EQ(f->displayOutline, nullptr);
    EXPECT_EQ(f->nextFace->outline, nullptr);  // the other face is left alone
  }
  EXPECT_EQ(stranger->outline, nullptr);
  EXPECT_EQ(stranger->holes, nullptr);
  // A face drawn from its own display outline leaves the copies' ones.
  second->displayOutline = squareAt(8);
  copyFaces[1]->displayOutline = squareAt(9);
  syncFaceToCopies(ws(), master, second);
  EXPECT_NE(copyFaces[1]->displayOutline, nullptr);
  for (Face* f : copyFaces) {
    engine::freeItemList(&f->displayOutline);
    f->outline = nullptr;
    f->holes = nullptr;
    f->outlineSection = nullptr;
  }
  stranger->outlineSection = nullptr;
  engine::freeItemList(&second->displayOutline);
  engine::freeItemTree(&second->outlineSection);
  second->holes = nullptr;
}

TEST_F(FaceComparisons, InsideLinesAndTheTessellationReachTheSameFaceOfEveryCopy) {
  // The inside lines go to the copies' faces on the same inside section, as
  // a copy each (every design frees its own); the tessellation goes to the
  // face's node, the copies' faces and their own other nodes, so that all
  // of them draw from one.
  SceneDesign* master = addDesign(2);
  Face* face = master->faces->nextFace;
  engine::Item* insideItems = squareAt(5);
  engine::buildItemTree(&insideItems, 0, &face->insideSection);
  face->insideItems = squareAt(6);
  FaceTessellation mesh{};
  FaceDisplayNode ownNode{};
  FaceDisplayNode otherNode{};
  face->tessellation = &mesh;
  face->displayNode = &ownNode;
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = master;
  Face* same = testing::appendNewFace(&copy->faces);
  same->insideSection = face->insideSection;
  same->outlineSection = face->insideSection;  // the mesh is matched by the outline section
  face->outlineSection = face->insideSection;
  same->insideItems = squareAt(7);
  same->displayNode = &otherNode;
  Face* shared = testing::appendNewFace(&copy->faces);  // drawn from the face's own node
  shared->displayNode = &ownNode;

  syncFaceInnerListToCopies(ws(), master, face);
  ASSERT_NE(same->insideItems, nullptr);
  EXPECT_NE(same->insideItems, face->insideItems);
  EXPECT_EQ(engine::countItems(same->insideItems), engine::countItems(face->insideItems));
  EXPECT_FLOAT_EQ(engine::curveItemStart(*same->insideItems).x, engine::curveItemStart(*face->insideItems).x);
  EXPECT_EQ(shared->insideItems, nullptr);

  syncFaceMeshToCopies(ws(), master, face);
  EXPECT_EQ(ownNode.tessellation, &mesh);
  EXPECT_EQ(same->tessellation, &mesh);
  EXPECT_EQ(otherNode.tessellation, &mesh);

  for (Face* f = copy->faces; f; f = f->nextFace) {
    engine::freeItemList(&f->insideItems);
    f->insideSection = f->outlineSection = nullptr;
    f->displayNode = nullptr;
    f->tessellation = nullptr;
  }
  engine::freeItemList(&face->insideItems);
  engine::freeItemTree(&face->insideSection);
  face->outlineSection = nullptr;
  face->displayNode = nullptr;
  face->tessellation = nullptr;
}

TEST_F(FaceComparisons, AFaceIsMadeRoundAPoint) {
  // The rectangle's bottom side traced from its middle towards +x. A gap
  // of 1.2 in the top closes once the gaps tried reach 1.5875, not with
  // 0.79375 (the tracer bridges up to 1.3 gaps: 1.03) nor when the design
  // skips the wider gaps; those leave the line from p to q as a stand-in.
  // A point inside, away from every line, gets the loop round it, which is
  // too far from it to be its face (no stand-in then).
  const struct {
    float gap, tolerance;
    bool skipLadder;
    engine::Point2D c;
    bool face;
    bool standIn = true;
  } cases[] = {{0, 0.5f, false, {5, 0}, true},
               {1.2f, 1.5875f, false, {5, 0}, true},
               {1.2f, 0.79375f, false, {5, 0}, false},
               {1.2f, 1.5875f, true, {5, 0}, false},
               {0, 0.5f, false, {5, 2}, false, false}};
  for (const auto& c : cases) {
    PartDrawing part(c.gap);
    SceneDesign* design = newDesign3D();
    design->skipGapLadder = c.skipLadder ? 1 : 0;
    int32_t failures = 0;
    engine::Item* substitutes = nullptr;
    Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, nullptr, {0, 0}, {10, 0}, c.c,
                                 c.tolerance, &failures, &substitutes);
    EXPECT_EQ(face != nullptr, c.face) << c.gap << " " << c.tolerance;
    if (face) {
      EXPECT_EQ(design->faces, face);
      EXPECT_EQ(face->outlineState, 1);
      EXPECT_EQ(face->noLoop, 0);
      ASSERT_NE(face->outlineSection, nullptr);
      EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 40.0, 0.5);
      for (const Item* i = face->outline; i; i = i->next) EXPECT_EQ(i->pen, 0);
      // The same loop again finds the same face.
      EXPECT_EQ(makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, nullptr, {0, 0}, {10, 0}, c.c,
                                c.tolerance, &failures, &substitutes),
                face);
      EXPECT_EQ(face->nextFace, nullptr);
      EXPECT_EQ(failures, 0);
    } else {
      EXPECT_EQ(failures, 1);
      EXPECT_EQ(substitutes != nullptr, c.standIn);
      if (substitutes) {
        EXPECT_NEAR(engine::lineEndPointValue(substitutes).x, 10.0f, testkit::kRoundingTolerance);
        EXPECT_EQ(substitutes->pen, 0);
      }
    }
    engine::freeItemList(&substitutes);
    freeFaces(design);
  }
}

TEST_F(FaceComparisons, ALongerLoopOfTheSameFaceBecomesItsOutline) {
  // The face already holds the plain 10 x 4 rectangle in its section; the
  // drawing's top has a notch 0.5 deep (1.0 longer, area 40 - 0.5): the
  // face found is that face, now with the notched outline, and the face of
  // a copy that shared the old outline shares the new one.
  PartDrawing part;
  part.line({0, 0}, {10, 0});
  part.line({10, 0}, {10, 4});
  part.line({10, 4}, {5.5f, 4});
  part.line({5.5f, 4}, {5.5f, 3.5f});
  part.line({5.5f, 3.5f}, {4.5f, 3.5f});
  part.line({4.5f, 3.5f}, {4.5f, 4});
  part.line({4.5f, 4}, {0, 4});
  part.line({0, 4}, {0, 0});
  SceneDesign* design = addDesign(1);
  Face* face = design->faces;
  engine::Item* plain = testkit::path({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}});
  engine::buildItemTree(&plain, 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  SceneDesign* copy = newDesign3D();
  appendSceneDesign(ws(), copy);
  copy->masterDesign = design;
  Face* shared = testing::appendNewFace(&copy->faces);
  shared->outline = face->outline;
  shared->outlineSection = face->outlineSection;
  int32_t failures = 0;
  engine::Item* substitutes = nullptr;
  EXPECT_EQ(makeFaceAtPoint(ws(), part.root(), nullptr, design, nullptr, {0, 0}, {10, 0}, {5, 0}, 0.5f,
                            &failures, &substitutes),
            face);
  EXPECT_EQ(face->nextFace, nullptr);
  EXPECT_EQ(engine::countItems(face->outline), 8);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 39.5, testkit::kChainedTolerance);
  EXPECT_EQ(shared->outline, face->outline);
  shared->outline = nullptr;
  shared->outlineSection = nullptr;
  face->outline = nullptr;
  engine::freeItemTree(&face->outlineSection);
}

TEST_F(FaceComparisons, TheLinesAFaceRanOverAreMarkedUsed) {
  // The rectangle of layer 3 with a fold line (type 2) of layer 3 as its
  // bottom, and a stray cut away from it: the cuts of the loop drop to
  // layer 0, the fold line and the stray cut keep theirs.
  PartDrawing part;
  part.line({0, 0}, {10, 0}, 2, 3);
  part.line({10, 0}, {10, 4}, 1, 3);
  part.line({10, 4}, {0, 4}, 1, 3);
  part.line({0, 4}, {0, 0}, 1, 3);
  part.line({20, 0}, {25, 0}, 1, 3);
  SceneDesign* design = newDesign3D();
  int32_t failures = 0;
  engine::Item* substitutes = nullptr;
  ASSERT_NE(makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, nullptr, {0, 0}, {10, 0}, {5, 0},
                            0.5f, &failures, &substitutes),
            nullptr);
  std::vector<int> layers;
  engine::forEachItemBelow(part.root(), [&](const Item* item) { layers.push_back(item->pen); });
  EXPECT_EQ(layers, (std::vector<int>{3, 0, 0, 0, 3}));
  freeFaces(design);
}

TEST_F(FaceComparisons, BesideACurvedFoldTheTraceFollowsTheFold) {
  // Two rectangles share the line y = 0: 10 x 4 above (area 40) and
  // 10 x 2 below (area 20). A curved fold of two elements along that line,
  // running to (10, 0): its first element's middle starts the trace along
  // the elements' tangent, turned round when the fold ends at p.
  const struct {
    engine::Point2D p, q;
    double area;
  } cases[] = {{{0, 0}, {10, 0}, 40.0}, {{10, 0}, {0, 0}, 20.0}};
  for (const auto& c : cases) {
    PartDrawing part;
    part.line({0, 0}, {10, 0});
    part.line({10, 0}, {10, 4});
    part.line({10, 4}, {0, 4});
    part.line({0, 4}, {0, 0});
    part.line({10, 0}, {10, -2});
    part.line({10, -2}, {0, -2});
    part.line({0, -2}, {0, 0});
    Fold fold;
    fold.kind = 2;
    fold.lineItems = testkit::path({{0, 0}, {5, 0}, {10, 0}}, 2);
    fold.start = {0, 0};
    fold.end = {10, 0};
    SceneDesign* design = newDesign3D();
    int32_t failures = 0;
    engine::Item* substitutes = nullptr;
    Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, &fold, c.p, c.q, {9, 0}, 0.5f,
                                 &failures, &substitutes);
    ASSERT_NE(face, nullptr) << c.area;
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), c.area, 0.05);
    engine::freeItemList(&fold.lineItems);
    freeFaces(design);
  }
}

TEST_F(FaceComparisons, AFlatArcFoldWidensTheLastGap) {
  // The bottom of the 10 x 4 rectangle is a curved fold of one arc; its top
  // has a gap of 1.2, which the tolerance 0.5 cannot close (1.3 x 0.5). An
  // arc of radius above 1000 adds a last gap of 1.5, one of 500 does not.
  for (float radius : {2000.0f, 500.0f}) {
    PartDrawing part;
    engine::LineItem* arc = engine::makeLine({0, 0}, {10, 0});
    engine::segmentFromSweep({0, 0}, {10, 0}, 2.0f * std::asin(5.0f / radius), &arc->geometry);
    arc->typeCode = 2;
    ASSERT_NEAR(arc->geometry.radius, radius, 1.0f);
    Fold fold;
    fold.kind = 2;
    fold.lineItems = engine::copyItem(arc);
    fold.start = {0, 0};
    fold.end = {10, 0};
    arc->number = 100;
    (void)part.add(arc);
    part.next = 200;
    part.line({10, 0}, {10, 4});
    part.line({10, 4}, {5.6f, 4});
    part.line({4.4f, 4}, {0, 4});
    part.line({0, 4}, {0, 0});
    SceneDesign* design = newDesign3D();
    int32_t failures = 0;
    engine::Item* substitutes = nullptr;
    Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, &fold, {0, 0}, {10, 0},
                                 {5, 0}, 0.5f, &failures, &substitutes);
    EXPECT_EQ(face != nullptr, radius > 1000.0f) << radius;
    if (face) EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), 40.0, 0.2);
    engine::freeItemList(&substitutes);
    engine::freeItemList(&fold.lineItems);
    freeFaces(design);
  }
}

TEST_F(FaceComparisons, TheLoopIsTracedAgainWithItsGapsBridgedUpToAShareOfItsSize) {
  // The 30 x 20 rectangle with a wall up x = 10 from 0.5 above the bottom
  // to 0.5 below the top. The fine gap 0.127 closes round everything
  // (600). Traced again with gaps up to 0.7 (0.02 x 50 is more; a quarter
  // of the area over the length, 600 / 100 / 4, is not below it) the
  // bottom meets the wall and the wall the top: the left part of 200, a
  // third of the area.
  PartDrawing part;
  part.line({0, 0}, {30, 0});
  part.line({30, 0}, {30, 20});
  part.line({30, 20}, {0, 20});
  part.line({0, 20}, {0, 0});
  part.line({10, 0.5f}, {10, 19.5f});
  for (const auto& [gap, area] : {std::pair{0.127f, 600.0}, std::pair{0.7f, 200.0}}) {
    FaceLoopTrace trace;
    trace.section = part.root();
    trace.start = {5, 0};
    ASSERT_TRUE(traceFaceLoop(gap, &trace)) << gap;
    EXPECT_NEAR(engine::itemListSignedArea(trace.loop), area, testkit::kChainedTolerance) << gap;
  }
  SceneDesign* design = newDesign3D();
  int32_t failures = 0;
  engine::Item* substitutes = nullptr;
  Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, nullptr, {0, 0}, {30, 0},
                               {5, 0}, 0.79375f, &failures, &substitutes);
  ASSERT_NE(face, nullptr);
  EXPECT_NEAR(engine::itemListSignedArea(face->outline), 200.0, testkit::kChainedTolerance);
  EXPECT_EQ(failures, 0);
  freeFaces(design);
}

TEST_F(FaceComparisons, BesideACurvedFoldTheWayBackCanTakeOver) {
  // The two rectangles of the test above, traced from (4, 0) beside the
  // curved fold along y = 0: forward round the upper one (40), back round
  // the lower one (20). The way back takes over when the way forward runs
  // 18 off the design section's lines (the design section holding only
  // the lower rectangle) while it runs on them. With the top open 4 wide
  // the way forward runs out to the open ends and back (straight back is
  // the last resort at a dead end) and closes round the lower rectangle:
  // that loop is the face's own, whatever the distance of p and q.
  const struct {
    const char* what;
    bool lowerDesignSection, topOpen;
    engine::Point2D q;
    double area;  // 0: no face
    int16_t noLoop;
  } cases[] = {
      {"the way forward", false, false, {10, 0}, 40.0, 0},
      {"forward off the design's lines", true, false, {10, 0}, 20.0, 0},
      {"the top open", false, true, {10, 0}, 20.0, 0},
      {"the top open, p and q 1 apart", false, true, {1, 0}, 20.0, 0},
  };
  for (const auto& c : cases) {
    PartDrawing part;
    part.line({0, 0}, {10, 0});
    part.line({10, 0}, {10, 4});
    if (c.topOpen) {
      part.line({10, 4}, {7, 4});
      part.line({3, 4}, {0, 4});
    } else {
      part.line({10, 4}, {0, 4});
    }
    part.line({0, 4}, {0, 0});
    PartDrawing lower;
    part.line({10, 0}, {10, -2});
    part.line({10, -2}, {0, -2});
    part.line({0, -2}, {0, 0});
    lower.line({0, 0}, {10, 0});
    lower.line({10, 0}, {10, -2});
    lower.line({10, -2}, {0, -2});
    lower.line({0, -2}, {0, 0});
    Fold fold;
    fold.kind = 2;
    fold.lineItems = testkit::path({{0, 0}, {5, 0}, {10, 0}}, 2);
    fold.start = {0, 0};
    fold.end = {10, 0};
    SceneDesign* design = newDesign3D();
    int32_t failures = 0;
    engine::Item* substitutes = nullptr;
    Face* face = makeFaceAtPoint(&part.workspace, part.root(), c.lowerDesignSection ? lower.root() : nullptr,
                                 design, &fold, {0, 0}, c.q, {4, 0}, 0.5f, &failures, &substitutes);
    ASSERT_EQ(face != nullptr, c.area > 0.0) << c.what;
    if (face) {
      EXPECT_NEAR(std::fabs(engine::itemListSignedArea(face->outline)), c.area, testkit::kChainedTolerance)
          << c.what;
      EXPECT_EQ(face->noLoop, c.noLoop) << c.what;
      EXPECT_EQ(failures, 0) << c.what;
    } else {
      EXPECT_EQ(failures, 1) << c.what;
    }
    // A loop forward: nothing stands in.
    EXPECT_EQ(engine::countItems(substitutes), 0) << c.what;
    engine::freeItemList(&substitutes);
    engine::freeItemList(&fold.lineItems);
    freeFaces(design);
  }
}

TEST_F(FaceComparisons, WithNoLoopForwardTheWayBackStandsInForAFarApartPQ) {
  // The 10 x 10 square right of a curved fold up x = 10 and a sliver 0.05
  // wide left of it. From (10, 6), 0.6 along the fold, the way forward (up,
  // the sliver on its left) closes on a sliver at every gap and so does the
  // search round the point; the way back (down) closes round the square.
  // With P and Q 10 apart that loop makes the face, marked as having no
  // loop of its own; 1 apart it is dropped and no face is made. Either way
  // the fold's element stands in, on layer 0.
  for (const float qy : {10.0f, 1.0f}) {
    SCOPED_TRACE(qy);
    PartDrawing part;
    part.line({10, 0}, {10, 10}, 2, 3);
    part.line({10, 0}, {20, 0});
    part.line({20, 0}, {20, 10});
    part.line({20, 10}, {10, 10});
    part.line({10, 10}, {9.95f, 10});
    part.line({9.95f, 10}, {9.95f, 0});
    part.line({9.95f, 0}, {10, 0});
    Fold fold;
    fold.kind = 2;
    fold.lineItems = testkit::path({{10, 0}, {10, 10}}, 2);
    fold.lineItems->pen = 3;
    fold.start = {10, 0};
    fold.end = {10, 10};
    SceneDesign* design = newDesign3D();
    int32_t failures = 0;
    engine::Item* substitutes = nullptr;
    Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, &fold, {10, 0}, {10, qy}, {10, 6},
                                 0.5f, &failures, &substitutes);
    if (qy > 1.5f) {
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->noLoop, 1);
      EXPECT_NEAR(engine::itemListSignedArea(face->outline), 100.0, testkit::kChainedTolerance);
      EXPECT_EQ(failures, 0);
    } else {
      EXPECT_EQ(face, nullptr);
      EXPECT_EQ(failures, 1);
    }
    ASSERT_EQ(engine::countItems(substitutes), 1);
    EXPECT_EQ(substitutes->pen, 0);
    testkit::expectNear(engine::asLine(substitutes)->geometry.start, {10, 0}, engine::kPointTolerance);
    testkit::expectNear(engine::asLine(substitutes)->geometry.end, {10, 10}, engine::kPointTolerance);
    engine::freeItemList(&substitutes);
    engine::freeItemList(&fold.lineItems);
    freeFaces(design);
  }
}

TEST_F(FaceComparisons, ASideTripOfTheLoopIsCutOut) {
  // The 10 x 4 rectangle with a stalk down from the middle of its top into
  // a 2 x 2 ring: the trace runs down the stalk, round the ring and back up
  // (13 pieces, area 40 - 4). The new face keeps the rectangle: the ring
  // cut out, the stalk's two ways dropped, the top's two halves left (5).
  PartDrawing part;
  part.line({0, 0}, {10, 0});
  part.line({10, 0}, {10, 4});
  part.line({10, 4}, {5, 4});
  part.line({5, 4}, {0, 4});
  part.line({0, 4}, {0, 0});
  part.line({5, 4}, {5, 3});
  part.line({5, 3}, {6, 3});
  part.line({6, 3}, {6, 1});
  part.line({6, 1}, {4, 1});
  part.line({4, 1}, {4, 3});
  part.line({4, 3}, {5, 3});
  FaceLoopTrace trace;
  trace.section = part.root();
  trace.start = {5, 0};
  ASSERT_TRUE(traceFaceLoop(0.127f, &trace));
  EXPECT_EQ(engine::countItems(trace.loop), 13);
  EXPECT_NEAR(engine::itemListSignedArea(trace.loop), 36.0, testkit::kChainedTolerance);
  SceneDesign* design = newDesign3D();
  int32_t failures = 0;
  engine::Item* substitutes = nullptr;
  Face* face = makeFaceAtPoint(&part.workspace, part.root(), nullptr, design, nullptr, {0, 0}, {10, 0},
                               {5, 0}, 0.5f, &failures, &substitutes);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(engine::countItems(face->outline), 5);
  EXPECT_NEAR(engine::itemListSignedArea(face->outline), 40.0, testkit::kChainedTolerance);
  freeFaces(design);
}

}  // namespace face_outlines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_outlines_test {

TEST(FaceLoops, TracedLoopsAreTidied) {
  // The rectangle 0..10 x 0..4 (area 40 by hand) as traced from points on
  // its edges.
  struct Case {
    const char* what;
    std::vector<engine::Point2D> points;
    bool otherLayerLast;
    int items;
  };
  const Case cases[] = {
      {"started mid-edge", {{5, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}, {5, 0}}, false, 4},
      {"started mid-edge, last of another layer",
       {{5, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}, {5, 0}},
       true,
       5},
      {"a spike out and back", {{0, 0}, {10, 0}, {10, 4}, {12, 4}, {10, 4}, {0, 4}, {0, 0}}, false, 4},
  };
  for (const Case& c : cases) {
    engine::Item* loop = testkit::path(c.points);
    if (c.otherLayerLast) {
      engine::Item* last = nullptr;
      engine::lastItem(loop, &last);
      last->pen = 3;
    }
    tidyFaceLoop(&loop);
    EXPECT_EQ(engine::countItems(loop), c.items) << c.what;
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(loop)), 40.0, testkit::kChainedTolerance) << c.what;
    engine::freeItemList(&loop);
  }
}

}  // namespace face_outlines_test
}  // namespace
}  // namespace fold
