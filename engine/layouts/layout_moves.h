#pragma once
// Moving the contents of canvas layout parts as a whole: a layout placed on
// one of nine positions inside its sheet's margins, the layout parts and the
// design parts moved by one transform, and a box widened by the parts placed
// on the shown jobs it touches.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;

// Code 0..8 = vertical x 3 + horizontal (horizontal 0 left, 1 centre, 2
// right; vertical 0 top, 1 middle, 2 bottom): moves part n's "LAYOUT" so that
// that point of its box meets the same point of the "EDGE" box inside the
// margins. Nothing when "LAYOUT" or "EDGE" is missing or empty. With
// recordUndo the part section is kept for undo before and after.
void justifyLayoutOnSheet(EngineContext* workspace, int part, int code, bool recordUndo);

// moveLayoutPartsClear of engine/layers (kept for undo with recordUndo);
// when that does not move them and a transform is given,
// moveLayoutPartsByTransform. 0 without a parts container, else 1.
int moveLayoutPartsClear(EngineContext* workspace, const BoundingBox* box, const Transform2D* transform,
                         bool recordUndo, bool includeHidden);

// Every listed layout part (all with includeHidden, else the shown ones) and
// every undeleted part of type 1, 5 or 7 moved by the transform
// (movePartWithLayers); the placements of a moved design part follow. 0
// without a parts container, else 1.
int moveLayoutPartsByTransform(EngineContext* workspace, const Transform2D& transform, bool recordUndo,
                               bool includeHidden);

// Widens the box by the boxes of every part placed on a shown job whose span
// overlaps it.
void growBoxByPlacedParts(EngineContext* workspace, BoundingBox* box);

}  // namespace engine
