#pragma once
// The outlines of items being dragged, as ghost segments of the rubber band
// (kind 0): lines and arcs, Bezier curves, straight strokes between two
// points, and the corner marks of an image. Items are in the view's
// millimetres; strokes go in as pixels (x / 0.29 + 0.5 cut, and the view's
// height less y / 0.29 + 0.5 cut). Once the ghost list refuses a segment
// the request is full and nothing more is added for the drag.
#include "engine/base/item.h"
#include "frontend/engine_window_layer.h"

namespace engine {

struct OutlineRequest {
  const Item* item = nullptr;
  bool full = false;
};

// The strokes of a LINE (one for a straight line, up to 100 chords of an
// arc) or a BEZIER item.
void addItemOutline(EngineWindowLayer& layer, const Item& item, OutlineRequest& request);
void addStraightOutline(EngineWindowLayer& layer, float x1, float y1, float x2, float y2, float length,
                        OutlineRequest& request);
// A stroke in the image's own frame (request.item is the image).
void addOutlineStroke(EngineWindowLayer& layer, float x1, float y1, float x2, float y2, OutlineRequest& request);
// The 16 strokes of the corner marks of the IMAGE item of the request.
void addImageOutline(EngineWindowLayer& layer, OutlineRequest& request);
// The number of chords addItemOutline cuts an item into.
int outlineChords(const Item& item);

}  // namespace engine
