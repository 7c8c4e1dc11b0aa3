#pragma once
// Snapping a window position to the scene's drag outline: the straight
// screen-space elements the 3D view draws while something is dragged. An
// end of an element near the position wins at once; otherwise its middle
// or the foot of the position on it.
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct SnapHit {
  engine::Point2D point;  // where the position snaps to
  engine::Point2D start;  // of the element hit (all the snap point for an end)
  engine::Point2D middle;
  engine::Point2D end;
  engine::Point2D foot;  // the foot of the perpendicular from the position
  float distance = 0.0f;
};

// Frees the scene's drag outline and clears it.
void freeSceneDragElements(engine::EngineContext* workspace);

// The hit within the pick distance of the position: elements in list order
// whose line passes within the distance (and whose run, widened by it,
// reaches the foot) are taken; an end nearer than the best so far answers
// at once, else a nearer middle, else a nearer foot. False without a scene,
// with an empty outline or when nothing lies within the distance.
bool snapToDragOutline(engine::EngineContext* workspace, const engine::Point2D& position, SnapHit* hit,
                       float pickDistance);

}  // namespace fold
