#pragma once
// The move-designs tools of the 3D view: the axis manipulator shown at the
// selected designs, an axis picked by its handle, and the selected designs
// dragged along it.
//
// The manipulator stands at the middle of the box of the selected designs
// (of every shown design when none is selected); picking a handle selects
// its axis, which the renderer then draws selected, with the ruler along it
// while the scene's show-ruler switch is on. A drag moves every selected
// design (every design when none is selected) along the picked axis by the
// pointer's travel along the handle on the screen: the handle, 1.2 camera
// distances long, spans its length in pixels. A move is one undo step from
// its begin to its end; the manipulator moves with the designs.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct StateSnapshot;
}  // namespace fold

namespace render {

// Shows (kind 1 move, 2 turn) or hides (0) the scene's manipulator; shown,
// it stands at the designs' middle with no axis selected. False without a
// scene.
bool showDesignManipulator(engine::EngineContext* workspace, int16_t kind);
// The scene offset that moves a point along the axis (1 x, 2 y, 3 z) as far
// as the pointer moved from (x0, y0) to (x1, y1) along the axis's handle on
// the screen; zero when the handle is seen end-on.
engine::Point3D axisDragOffset(const engine::Camera& camera, const engine::Point3D& origin, int16_t axis,
                               float x0, float y0, float x1, float y1);

// A move in progress, kept in the scene's pick record: the undo step it
// opened (null when another step recorded already and the move joined it),
// whether it moved anything, and the pointer's last position.
struct DesignMove {
  bool active = false;
  bool moved = false;
  const fold::StateSnapshot* step = nullptr;
  float lastX = 0.0f;
  float lastY = 0.0f;
};

// A press on a handle selects its axis and begins a move there: the undo
// step opened and where the designs stand recorded. False (nothing begun)
// without a shown manipulator or a handle under the pointer.
bool pressManipulator(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                      float tolerance, DesignMove* move);
// Moves the designs (and the manipulator) along the selected axis by the
// pointer's travel since the last position; false when nothing moved.
bool dragManipulator(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                     DesignMove* move);
// Ends the move: the step it opened closes, or goes when nothing moved.
void releaseManipulator(engine::EngineContext* workspace, DesignMove* move);

}  // namespace render
