#pragma once
// The gable-top carton blank of the testkit as a flat design of the scene:
// one face per region, one flat fold per crease between its two regions.
#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/gable_carton.h"
#include "tests/fold/model_fixture.h"

namespace fold::testing {

// Appends the carton to the workspace's scene (its own master) and returns
// it; `faces` gets the faces by region.
inline SceneDesign* addGableCarton(engine::EngineContext* workspace, std::vector<Face*>* faces,
                                   SceneDesign* master = nullptr) {
  SceneDesign* design = newDesign3D();
  design->masterDesign = master ? master : design;
  design->caliper = 0.5f;
  faces->clear();
  for (int r = 0; r < testkit::kGableCartonRegions; ++r) faces->push_back(appendNewFace(&design->faces));
  design->baseFace = (*faces)[2];
  Fold** list = &design->folds;
  Fold** order = &design->foldOrder;
  for (const testkit::GableCrease& c : testkit::gableTopCartonCreases()) {
    Fold* f = newFold();
    f->design = design;
    f->angle = kFlatFoldAngle;
    f->start = {c.x1, c.y1};
    f->end = {c.x2, c.y2};
    f->middle = {(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2};
    const float l = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    f->direction = {(c.x2 - c.x1) / l, (c.y2 - c.y1) / l};
    f->lineItems = engine::makeLine(f->start, f->end);
    f->face1 = (*faces)[static_cast<size_t>(c.region1)];
    f->face2 = (*faces)[static_cast<size_t>(c.region2)];
    *list = f;
    list = &f->nextFold;
    *order = f;
    order = &f->nextInOrder;
  }
  appendSceneDesign(workspace, design);
  return design;
}

// The fold along the crease from a to b (either way round); null when none.
inline Fold* creaseBetween(const SceneDesign* design, engine::Point2D a, engine::Point2D b) {
  auto same = [](engine::Point2D p, engine::Point2D q) {
    return std::fabs(p.x - q.x) < engine::kPointTolerance && std::fabs(p.y - q.y) < engine::kPointTolerance;
  };
  for (Fold* f = design->folds; f; f = f->nextFold)
    if ((same(f->start, a) && same(f->end, b)) || (same(f->start, b) && same(f->end, a))) return f;
  return nullptr;
}

// Replaces the fold's line items by a line as long as the fold plus `more`.
inline void lengthenLineItems(Fold* fold, float more) {
  engine::freeItemList(&fold->lineItems);
  const float l = std::hypot(fold->end.x - fold->start.x, fold->end.y - fold->start.y) + more;
  fold->lineItems = engine::makeLine(
      fold->start, {fold->start.x + fold->direction.x * l, fold->start.y + fold->direction.y * l});
}

}  // namespace fold::testing
