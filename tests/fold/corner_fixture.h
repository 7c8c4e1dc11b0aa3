#pragma once
// Flat designs of folds meeting at corners, built as records for the corner
// tests: each fold gets its line item, middle and direction.
#include <cmath>
#include <initializer_list>

#include "engine/base/point2d.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "tests/fold/model_fixture.h"

namespace fold::testing {

constexpr float kDegree = 0.017453292f;

// The point at the distance and direction (degrees) from the centre; exact
// along the axes.
inline engine::Point2D polar(engine::Point2D centre, float degrees, float length) {
  const float turns = degrees / 90.0f;
  if (turns == std::floor(turns)) {
    static constexpr float kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    const int q = ((static_cast<int>(turns) % 4) + 4) % 4;
    return {centre.x + length * kCos[q], centre.y + length * kSin[q]};
  }
  return {centre.x + length * std::cos(degrees * kDegree), centre.y + length * std::sin(degrees * kDegree)};
}

struct CornerDesign {
  SceneDesign* design = newDesign3D();
  explicit CornerDesign(float caliper = 0.5f) { design->caliper = caliper; }
  ~CornerDesign() { freeDesignList(design, kFreeDesignsOnly); }
  CornerDesign(const CornerDesign&) = delete;
  CornerDesign& operator=(const CornerDesign&) = delete;

  // A flat fold from a to b appended to the fold list and the folding order.
  Fold* add(engine::Point2D a, engine::Point2D b) {
    Fold* f = newFold();
    f->design = design;
    f->angle = kFlatFoldAngle;
    f->start = a;
    f->end = b;
    f->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    f->direction = {(b.x - a.x) / d, (b.y - a.y) / d};
    f->lineItems = engine::makeLine(a, b);
    Fold** list = &design->folds;
    while (*list) list = &(*list)->nextFold;
    *list = f;
    Fold** order = &design->foldOrder;
    while (*order) order = &(*order)->nextInOrder;
    *order = f;
    return f;
  }
  // A fold out from the point at the angle (degrees), stored from the point
  // or, with `inward`, ending at it.
  Fold* ray(engine::Point2D p, float degrees, float length, bool inward = false) {
    const engine::Point2D q = polar(p, degrees, length);
    return inward ? add(q, p) : add(p, q);
  }
  Face* face() { return appendNewFace(&design->faces); }
};

// A corner record of the folds at the point.
inline FoldCorner cornerOf(engine::Point2D p, std::initializer_list<Fold*> folds) {
  FoldCorner c;
  c.point = p;
  for (Fold* f : folds) c.folds[static_cast<size_t>(c.foldCount++)] = f;
  return c;
}

}  // namespace fold::testing
