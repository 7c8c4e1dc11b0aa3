#pragma once
// Measures of tab outlines shared by the snap candidate finders: how wide
// and deep a run of outline elements standing out of a base line is, and the
// box of the parts of an outline that rise above a height.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace fold {

struct SceneDesign;

// What measureTabOutline gives for a tab.
struct TabMeasure {
  float width = 0.0f;
  float width2 = 0.0f;
  float overhangBefore = 0.0f;
  float overhangAfter = 0.0f;
  float depth = 0.0f;
  engine::Point2D position;
  engine::Point2D direction;
};

// The tab outline *tab runs from one corner of its base to the other; d is the
// unit direction of the base. The outline is turned so that its end lies at
// the origin and d points along -x (the tab stands on +y for selector 0, on -y
// for selectors 1 and 2). With foldBase the base sits the board's caliper less
// its liner (selector 2: less the liner only) away. True when the outline is a
// tab deeper than minDepth, no wider than its base by more than 0.1 of it plus
// sideLimit at either side, and level across; the outline then stays with the
// caller in the tab frame. Otherwise its elements are freed (*tab is null).
bool measureTabOutline(const SceneDesign* design, engine::Item** tab, engine::Point2D d, bool foldBase,
                       int selector, float sideLimit, float minDepth, TabMeasure* out);

// The box of the parts of the items [first, end) that lie above height h:
// items wholly above add their box, items crossing h their crossings with a
// level line at h across the items' box. An empty box when nothing rises.
void boxOfItemsAbove(float h, const engine::Item* first, const engine::Item* end, engine::BoundingBox* out);

}  // namespace fold
