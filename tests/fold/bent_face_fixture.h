#pragma once
// Designs of single faces with folds along their edges, in a scene, for the
// tests of bent faces: the outline is a closed polygon (counterclockwise as
// given) and each fold a straight line item of a crease type with the face
// on its first side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {

class BentFaceFixture : public SceneFixture {
 protected:
  ~BentFaceFixture() override {
    for (Face* face : faces_) engine::freeItemList(&face->outline);
  }

  SceneDesign* newBentDesign(float caliper = 0.0f) {
    SceneDesign* design = newDesign3D();
    design->masterDesign = design;
    design->caliper = caliper;
    appendSceneDesign(ws(), design);
    return design;
  }

  Face* addFace(SceneDesign* design, const std::vector<engine::Point2D>& corners) {
    Face* face = appendNewFace(&design->faces);
    for (size_t i = 0; i < corners.size(); ++i)
      engine::appendItem(&face->outline, engine::makeLine(corners[i], corners[(i + 1) % corners.size()]));
    if (!design->baseFace) design->baseFace = face;
    faces_.push_back(face);
    return face;
  }

  static Fold* addFold(SceneDesign* design, Face* face, engine::Point2D a, engine::Point2D b, int16_t kind,
                       int16_t lineType = 2) {
    Fold* fold = newFold();
    fold->design = design;
    fold->face1 = face;
    fold->kind = kind;
    fold->angle = kFlatFoldAngle;
    fold->start = a;
    fold->end = b;
    fold->middle = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
    const float l = std::hypot(b.x - a.x, b.y - a.y);
    fold->direction = {(b.x - a.x) / l, (b.y - a.y) / l};
    fold->lineItems = engine::makeLine(a, b);
    fold->lineItems->typeCode = lineType;
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = fold;
    return fold;
  }

 private:
  std::vector<Face*> faces_;
};

}  // namespace fold::testing
