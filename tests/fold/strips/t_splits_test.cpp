// Saved T splits redone on a piece: a face cut 1 inside its far edge, or a
// strip 1 wide cut across it, with the new folds named after the flat
// design's line under the chain's end.
#include "fold/strips/t_splits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/variables/variable_access.h"
#include "fold/faces/face_chains.h"
#include "fold/faces/face_walks.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace t_splits_test {

using engine::Item;
using engine::Point2D;

bool closedRing(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const Point2D e = engine::pathEnd(*i);
    const Point2D s = engine::pathStart(*(i->next ? i->next : list));
    if (std::hypot(e.x - s.x, e.y - s.y) > engine::kPointTolerance) return false;
  }
  return list != nullptr;
}

// A design of faces given by their outlines, folds added by the test; the
// faces' outlines are freed with it.
struct Model {
  SceneDesign* design = newDesign3D();
  std::vector<Face*> faces;
  explicit Model(const std::vector<std::vector<Point2D>>& outlines) {
    for (const auto& points : outlines) {
      Face* f = newFace();
      f->frame = engine::Frame3D{};
      f->outline = testkit::polygon(points);
      appendFace(f, &design->faces);
      faces.push_back(f);
    }
    design->faceCount = static_cast<int16_t>(faces.size());
  }
  ~Model() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  std::vector<double> areas() const {
    std::vector<double> out;
    for (const Face* f = design->faces; f; f = f->nextFace) {
      EXPECT_TRUE(closedRing(f->outline));
      out.push_back(engine::itemListSignedArea(f->outline));
    }
    return out;
  }
};

// The flat design: a line along y = 50 from x = 0 to 100, "(D1,1.00)".
struct Flat : engine::testing::TreeWorkspace {
  Flat() {
    engine::LineItem* line = engine::makeLine({0, 50}, {100, 50});
    line->typeCode = 1;
    line->number = 100;
    add(line, addSection("D1", 100));
  }
};

TEST(SplitFaceAtTLine, CutsTheFarFaceOneInsideItsFarEdge) {
  // A fold along y = 0 leads from the lower face to the upper one
  // (100 x 50): the top 1 of it becomes a new face, the design's base face,
  // joined by a bend fold from (0, 49) to (100, 49) that comes first. The
  // same comes from one face whose ray from below hit it.
  for (const bool chained : {true, false}) {
    SCOPED_TRACE(chained ? "across a fold" : "one face hit by the ray");
    Model m(chained ? std::vector<std::vector<Point2D>>{{{0, 0}, {0, -30}, {100, -30}, {100, 0}},
                                                        {{0, 0}, {100, 0}, {100, 50}, {0, 50}}}
                    : std::vector<std::vector<Point2D>>{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
    FaceChainRecord record;
    record.design = m.design;
    if (chained) {
      Fold* fold = newFold();
      fold->start = {0, 0};
      fold->end = {100, 0};
      fold->middle = {50, 0};
      fold->lineItems = engine::makeLine(fold->start, fold->end);
      fold->nearFace = m.faces[0];
      fold->farFace = m.faces[1];
      m.design->folds = fold;
      record.entries = {{m.faces[0], fold}, {m.faces[1], nullptr}};
    } else {
      record.entries = {{m.faces[0], nullptr}};
      record.rayHit = 1;
      record.start = {50, -10};
      record.end = {50, 25};
    }
    record.count = static_cast<int32_t>(record.entries.size());
    Flat flat;
    splitFaceAtTLine(nullptr, &flat.workspace, "T(D1,1.00)", &record);
    const std::vector<double> areas = m.areas();
    ASSERT_EQ(areas.size(), chained ? 3u : 2u);
    EXPECT_NEAR(areas[chained ? 1 : 0], 4900.0, 0.05);
    EXPECT_NEAR(areas.back(), 100.0, 0.05);
    const Face* added = chained ? m.faces[1]->nextFace : m.faces[0]->nextFace;
    EXPECT_EQ(m.design->baseFace, added);
    EXPECT_EQ(m.design->baseFaceNumber, chained ? 3 : 2);
    const Fold* t = m.design->folds;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nearFace, added);
    EXPECT_EQ(t->farFace, chained ? m.faces[1] : m.faces[0]);
    EXPECT_EQ(t->lineItems->typeCode, 206);
    const Point2D a = engine::pathStart(*t->lineItems), b = engine::pathEnd(*t->lineItems);
    testkit::expectNear(engine::Point2D{std::min(a.x, b.x), a.y}, {0, 49}, engine::kPointTolerance);
    testkit::expectNear(engine::Point2D{std::max(a.x, b.x), b.y}, {100, 49}, engine::kPointTolerance);
    EXPECT_FLOAT_EQ(t->angle, kFlatFoldAngle);
    ASSERT_NE(t->name, nullptr);
    EXPECT_STREQ(t->name, "T(D1,1.00)");
    EXPECT_EQ(t->sourceNumber, 1);
    if (chained) EXPECT_EQ(t->nextFold->sourceNumber, 2);
  }
}

TEST(SplitFaceAtTLine, ALoneFaceMissedByTheRayTurnsByTheCircleRoundIt) {
  // A 100 x 50 face alone, the ray not hitting it: the circle round it
  // (radius 0.75 x 55.9) leaves two arcs inside it; the left one, nearest
  // the points, runs up or down the face, so the cut is 1 inside the right
  // edge whichever way it runs.
  Model m({{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
  FaceChainRecord record;
  record.design = m.design;
  record.entries = {{m.faces[0], nullptr}};
  record.count = 1;
  record.start = {0, 25};
  record.end = {10, 25};
  splitFaceAtTLine(nullptr, nullptr, nullptr, &record);
  const std::vector<double> areas = m.areas();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], 4950.0, 0.05);
  EXPECT_NEAR(areas[1], 50.0, 0.05);
  const Fold* t = m.design->folds;
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->start.x, 99.0f, engine::kPointTolerance);
  EXPECT_NEAR(t->end.x, 99.0f, engine::kPointTolerance);
  EXPECT_EQ(t->name, nullptr);  // no flat design to name it from
}

TEST(SplitFaceIntoTStrip, CutsAStripAcrossTheMiddleFace) {
  // One face 100 x 50, the chain running up it: a strip 1 wide across its
  // middle (24.5 to 25.5) is cut out between two bend folds; the face keeps
  // the lower part, the upper part is a face of its own, the strip is the
  // base face. The line at the chain's end names both folds.
  Model m({{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
  FaceChainRecord record;
  record.design = m.design;
  record.entries = {{m.faces[0], nullptr}};
  record.count = 1;
  record.start = {50, 0};
  record.end = {50, 50};
  record.direction = {0, 1};
  record.distance = 50;
  Flat flat;
  splitFaceIntoTStrip(nullptr, &flat.workspace, &record);
  const std::vector<double> areas = m.areas();
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_NEAR(areas[0], 2450.0, 0.05);
  EXPECT_NEAR(areas[1], 100.0, 0.05);
  EXPECT_NEAR(areas[2], 2450.0, 0.05);
  Face* strip = m.faces[0]->nextFace;
  Face* far = strip->nextFace;
  EXPECT_EQ(m.design->baseFace, strip);
  EXPECT_EQ(m.design->baseFaceNumber, 2);
  EXPECT_NE(far->curveParams, nullptr);
  const Fold* inner = m.design->folds;
  ASSERT_NE(inner, nullptr);
  const Fold* outer = inner->nextFold;
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner->nearFace, m.faces[0]);
  EXPECT_EQ(inner->farFace, strip);
  EXPECT_EQ(outer->nearFace, strip);
  EXPECT_EQ(outer->farFace, far);
  testkit::expectNear(inner->start, {100, 24.5f}, engine::kPointTolerance);
  testkit::expectNear(inner->end, {0, 24.5f}, engine::kPointTolerance);
  testkit::expectNear(outer->start, {100, 25.5f}, engine::kPointTolerance);
  testkit::expectNear(outer->end, {0, 25.5f}, engine::kPointTolerance);
  ASSERT_NE(inner->name, nullptr);
  ASSERT_NE(outer->name, nullptr);
  EXPECT_STREQ(inner->name, "T2(D1,1.00)");
  EXPECT_STREQ(outer->name, "T3(D1,1.00)");
  // The lower part stays below the strip, the upper part above it.
  for (const Item* i = m.faces[0]->outline; i; i = i->next) EXPECT_LE(engine::pathStart(*i).y, 24.505f);
  for (const Item* i = far->outline; i; i = i->next) EXPECT_GE(engine::pathStart(*i).y, 25.495f);
}

}  // namespace t_splits_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace t_splits_test {

Fold* foldBetween(Model& m, int nearFace, int farFace, Point2D a, Point2D b) {
  Fold* fold = newFold();
  fold->start = a;
  fold->end = b;
  fold->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  const float l = std::hypot(b.x - a.x, b.y - a.y);
  fold->direction = {(b.x - a.x) / l, (b.y - a.y) / l};
  fold->lineItems = engine::makeLine(a, b);
  fold->lineItems->typeCode = 2;
  fold->nearFace = fold->face1 = m.faces[size_t(nearFace)];
  fold->farFace = fold->face2 = m.faces[size_t(farFace)];
  fold->angle = kFlatFoldAngle;
  Fold** slot = &m.design->folds;
  while (*slot) slot = &(*slot)->nextFold;
  *slot = fold;
  return fold;
}

// A lower face 100 x 30 and an upper face 100 x 50 joined along y = 0.
struct TwoPanels : Model {
  TwoPanels() : Model({{{0, 0}, {0, -30}, {100, -30}, {100, 0}}, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}}) {
    foldBetween(*this, 0, 1, {0, 0}, {100, 0});
    design->designNumber = 2;
  }
};

TEST(FaceWalks, FarEndsOutlinePointsAndFaceEnds) {
  TwoPanels m;
  // The line through the middle (50, 10) towards the lower face's centre,
  // turned away from the point, leaves at the far edge from the point.
  Point2D point{50, 50}, out;
  EXPECT_EQ(findFarEndFace(nullptr, m.design, 0, nullptr, &point, &out, nullptr), m.faces[0]);
  testkit::expectNear(out, {50, -30}, engine::kPointTolerance);
  point = {50, -30};
  uint8_t hit = 7;
  EXPECT_EQ(findFarEndFace(nullptr, m.design, 0, nullptr, &point, &out, &hit), m.faces[1]);
  testkit::expectNear(out, {50, 50}, engine::kPointTolerance);
  EXPECT_EQ(hit, 0);

  EXPECT_EQ(findFarthestOutlinePoint(m.design, m.faces[1], {0, 50}, &out), m.faces[0]);
  testkit::expectNear(out, {100, -30}, engine::kPointTolerance);
  Model alone({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  EXPECT_EQ(findFarthestOutlinePoint(alone.design, alone.faces[0], {0, 0}, &out), nullptr);

  // Along the length of a 100 x 50 rectangle: the middles of its short sides.
  Point2D a{10, 25}, b{90, 25};
  faceEndsAlongDirection(m.faces[1], &a, &b);
  testkit::expectNear(a, {0, 25}, engine::kPointTolerance);
  testkit::expectNear(b, {100, 25}, engine::kPointTolerance);
}

TEST(FaceWalks, OneFaceAnswersWithItsBridges) {
  // Bridges at x = 20 and x = 80 along the bottom: ordered by distance from
  // the point, the farther one becomes the point.
  Model m({{{0, 0}, {20, 0}, {21, 0}, {80, 0}, {81, 0}, {100, 0}, {100, 50}, {0, 50}}});
  int k = 0;
  for (Item* i = m.faces[0]->outline; i; i = i->next, ++k)
    if (k == 1 || k == 3) i->typeCode = 105;
  Point2D point{0, 0}, out;
  uint8_t flag = 0;
  EXPECT_EQ(findFarEndFace(nullptr, m.design, 0, nullptr, &point, &out, &flag), m.faces[0]);
  EXPECT_EQ(flag, 1);
  testkit::expectNear(point, {80.5f, 0}, engine::kPointTolerance);
  testkit::expectNear(out, {20.5f, 0}, engine::kPointTolerance);
}

TEST(BuildFaceChain, RunsAcrossParallelFoldsToTheFarFace) {
  TwoPanels m;
  FaceChainRecord record;
  record.design = m.design;
  record.startFace = m.faces[0];
  record.start = {50, -30};
  record.end = {50, 50};
  ASSERT_NE(buildFaceChain(nullptr, &record), nullptr);
  ASSERT_EQ(record.count, 2);
  EXPECT_EQ(record.entries[0].face, m.faces[0]);
  EXPECT_EQ(record.entries[0].fold, m.design->folds);
  EXPECT_EQ(record.entries[1].face, m.faces[1]);
  EXPECT_EQ(record.entries[1].fold, nullptr);
  testkit::expectNear(record.direction, {0, 1}, engine::kPointTolerance);
  EXPECT_EQ(m.design->baseFace, m.faces[1]);
  EXPECT_EQ(m.design->baseFaceNumber, 2);
}

TEST(BuildFaceChain, RefusesTurnsAndLargeFlaps) {
  // A third face across a fold turned by 45 degrees (across a parallel one
  // it is taken); and, apart, a flap as large as the chain hanging off its
  // first face.
  for (const bool turned : {true, false}) {
    SCOPED_TRACE(turned ? "turned" : "parallel");
    Model m({{{0, 0}, {0, -30}, {100, -30}, {100, 0}},
             {{0, 0}, {100, 0}, {100, 50}, {0, 50}},
             turned ? std::vector<Point2D>{{100, 50}, {0, 150}, {0, 50}}
                    : std::vector<Point2D>{{100, 50}, {100, 80}, {0, 80}, {0, 50}}});
    foldBetween(m, 0, 1, {0, 0}, {100, 0});
    if (turned)
      foldBetween(m, 1, 2, {100, 50}, {0, 150});
    else
      foldBetween(m, 1, 2, {100, 50}, {0, 50});
    FaceChainRecord record;
    record.design = m.design;
    record.startFace = m.faces[0];
    record.start = {50, -30};
    record.end = {20, 140};
    EXPECT_EQ(buildFaceChain(nullptr, &record) == nullptr, turned);
    EXPECT_EQ(record.count, turned ? 0 : 3);
  }
  {
    TwoPanels m;
    m.faces.push_back(newFace());
    m.faces.back()->outline = testkit::polygon({{100, 0}, {100, -30}, {400, -30}, {400, 0}});
    appendFace(m.faces.back(), &m.design->faces);
    foldBetween(m, 0, 2, {100, 0}, {100, -30});
    FaceChainRecord record;
    record.design = m.design;
    record.startFace = m.faces[0];
    record.start = {50, -30};
    record.end = {50, 50};
    EXPECT_EQ(buildFaceChain(nullptr, &record), nullptr);
  }
}

// The piece's saved state in the flat design's workspace, under design 2.
void saveState(engine::EngineContext& flat, const char* firstFold, bool animated, float bendAngle) {
  engine::VariableWorkspace* store = &flat.variables.store;
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA."), 1);
  ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.D2."), 1);
  ASSERT_NE(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.I1$"), 0);
  ASSERT_EQ(engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.I1$", firstFold),
            1);
  ASSERT_NE(engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.BE1A"), 0);
  ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.BE1A", bendAngle),
            1);
  if (animated) ASSERT_EQ(engine::defineVariable(store, engine::engineStatus().statusCode, "ANIM."), 1);
}

TEST(ApplySavedTSplit, RedoesTheSplitOnlyWhenSavedFolded) {
  struct Case {
    const char* what;
    const char* firstFold;
    bool animated;
    float bendAngle;
    bool skip;
    size_t faces;  // after
  } cases[] = {
      {"saved with animations", "T(D1,1.00)", true, 3.1416f, false, 3},
      {"a saved bend", "T(D1,1.00)", false, 1.0f, false, 3},
      {"a strip", "T2(D1,1.00)", true, 3.1416f, false, 4},
      {"skipped", "T(D1,1.00)", true, 3.1416f, true, 2},
      {"saved flat", "T(D1,1.00)", false, 3.1416f, false, 2},
      {"not a T split", "(D1,1.00)", true, 3.1416f, false, 2},
      {"a label naming no line", "T(D9,1.00)", true, 3.1416f, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoPanels m;
    Flat flat;
    saveState(flat.workspace, c.firstFold, c.animated, c.bendAngle);
    applySavedTSplit(nullptr, &flat.workspace, c.skip, m.design);
    EXPECT_EQ(m.areas().size(), c.faces);
    if (c.faces == 3) {
      ASSERT_NE(m.design->folds->name, nullptr);
      EXPECT_STREQ(m.design->folds->name, c.firstFold);
      EXPECT_EQ(m.design->baseFace, m.faces[1]->nextFace);
    }
  }
}

}  // namespace t_splits_test
}  // namespace
}  // namespace fold
