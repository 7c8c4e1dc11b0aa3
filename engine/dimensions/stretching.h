#pragma once
// Stretching: one end of an item moves to a new place while the other end
// stays, and the item follows by the rotation and uniform scale about the
// fixed end that carries the moving end there, so that lines stay lines,
// arcs keep their sweep and Beziers their shape. The stretch and transform
// commands and the canvas layouts stretch an item's end by reversing it,
// stretching its start and reversing it back. DISTANCE dimensions are
// stretched differently: their defining point slides along the measuring
// line, the dimension line and the text follow, and the text is measured
// and placed again.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Moves the item's start to the target: lines, arcs and Beziers (its start,
// the other end fixed), arrows (their first point) and DISTANCE dimensions
// (their first defining point, slid to the target's foot on the measuring
// line). Nothing for other kinds and for items whose two ends lie within
// 0.001 of each other. The workspace (may be null) measures a dimension's
// text.
void stretchItemStart(EngineContext* workspace, Point2D target, Item& item);
// Slides a DISTANCE dimension's second defining point by the vector, kept
// on the measuring line; its dimension line and text follow.
void slideDistanceDimensionEnd(EngineContext* workspace, Point2D vector, DimensionItem& dim);

}  // namespace engine
