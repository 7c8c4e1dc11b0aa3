#pragma once
// LOOK and LOOKSRULE: a ray cast from a point through the geometry of the
// current section. LOOK reports the first item the ray meets (hit point and
// item reference); LOOKSRULE looks for the nearest rule of a stripping
// layout ahead of a point, bounded by the strip area, optionally from a point
// moved off the rule it starts on (the strip-grid commands place grid lines
// with it). A look that meets nothing is no failure.
//
// Handlers run inside the dispatcher with the current workspace and view.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;

void lookCommand(const CommandCall& call);
void lookRuleCommand(const CommandCall& call);

// The points where a ray from start in the unit direction meets the item
// (line, arc or Bezier): the item's box centre is projected onto the ray and
// a line through that foot along the ray, as long as the box's width plus
// height, is intersected with the item. Returns the count (at most 8).
int rayHitsItem(Point2D start, Point2D direction, const Item& item, Point2D out[8]);

// The strip area: the box of the sheet (STRIP.BASE 1), of the main layer's
// cut lines (2) or of the die lines (otherwise), grown by STRIP.LEFT,
// STRIP.RIGHT, STRIP.BOT and STRIP.TOP (shrunk for STRIP.BASE 3).
void stripAreaBox(EngineContext* workspace, BoundingBox* box);

// The rule line nearest to the point within the radius (items of the
// workspace's current section whose generic line type is 1, 19, 93, 94 or
// 96); true when the point's foot lies on it more than 0.005 from both ends.
bool nearestRuleThrough(EngineContext* workspace, Point2D point, float radius, SegmentGeom* out);

// One ray against the rules (mode 1: the section ":L1", else the current
// section) and the box (null: the strip area): the hit and the point of the
// rule met nearest to it. True when a rule was met.
bool castRuleRay(EngineContext* workspace, const BoundingBox* box, int mode, Point2D rayStart, Point2D direction,
                 float offset, Point2D* hit, Point2D* rulePoint);

// The look of LOOKSRULE from start along the angle (radians), with the
// start moved off its rule by the offset where that rule crosses the look.
bool lookRule(EngineContext* workspace, int mode, const BoundingBox* box, Point2D start, float angle, float offset,
              Point2D* outStart, Point2D* hit, Point2D* rulePoint);

}  // namespace engine
