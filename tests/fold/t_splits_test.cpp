// Saved T splits redone on a piece: a face cut 1 inside its far edge, or a
// strip 1 wide cut across it, with the new folds named after the flat
// design's line under the chain's end.
#include "fold/faces/t_splits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/faces/face_chains.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

Item* ring(const std::vector<Point2D>& points) {
  Item* list = nullptr;
  for (size_t k = 0; k < points.size(); ++k) {
    engine::LineItem* line = engine::makeLine(points[k], points[(k + 1) % points.size()]);
    line->typeCode = 1;
    engine::appendItem(&list, line);
  }
  return list;
}

bool closedRing(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const Point2D e = engine::pathEnd(*i);
    const Point2D s = engine::pathStart(*(i->next ? i->next : list));
    if (std::hypot(e.x - s.x, e.y - s.y) > 0.005f) return false;
  }
  return list != nullptr;
}

void expectPoint(Point2D p, Point2D q) {
  EXPECT_NEAR(p.x, q.x, 0.005f);
  EXPECT_NEAR(p.y, q.y, 0.005f);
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
      f->outline = ring(points);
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
    expectPoint({std::min(a.x, b.x), a.y}, {0, 49});
    expectPoint({std::max(a.x, b.x), b.y}, {100, 49});
    EXPECT_FLOAT_EQ(t->angle, kFlatFoldAngle);
    ASSERT_NE(t->name, nullptr);
    EXPECT_STREQ(t->name, "T(D1,1.00)");
    EXPECT_EQ(t->sourceNumber, 1);
    if (chained) EXPECT_EQ(t->nextFold->sourceNumber, 2);
  }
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
  expectPoint(inner->start, {100, 24.5f});
  expectPoint(inner->end, {0, 24.5f});
  expectPoint(outer->start, {100, 25.5f});
  expectPoint(outer->end, {0, 25.5f});
  ASSERT_NE(inner->name, nullptr);
  ASSERT_NE(outer->name, nullptr);
  EXPECT_STREQ(inner->name, "T2(D1,1.00)");
  EXPECT_STREQ(outer->name, "T3(D1,1.00)");
  // The lower part stays below the strip, the upper part above it.
  for (const Item* i = m.faces[0]->outline; i; i = i->next) EXPECT_LE(engine::pathStart(*i).y, 24.505f);
  for (const Item* i = far->outline; i; i = i->next) EXPECT_GE(engine::pathStart(*i).y, 25.495f);
}

}  // namespace
}  // namespace fold
