#pragma once
// What the bend panel of the 3D view shows for the selected hardware: the
// kind tests of hardware models and the bend state (current angle, limits,
// radius and arc length) of the scene's hardware selection.
//
// Box clips (kind 25) take their state from the design's three bend angles.
// The state of bend handles (kinds 23 and 24) comes from the bend-handle
// geometry, which this edition does not have: their state is reported as
// not known.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct SceneHardwareSelection;

inline constexpr int32_t kBoxClipKind = 25;

// Whether the design has a solid model of kind 23, 24 or 25; its model's
// kind goes to *kind whenever it has a model (kind may be null).
bool isHardwareModelKind(const engine::EngineContext* workspace, const SceneDesign* design, int32_t* kind);

struct BendPanelState {
  float angle = 0.0f;  // degrees
  float radius = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  float arcLength = 0.0f;
  bool known = false;  // false while a bend handle's state cannot be made
};

// The state of the entry given, or of every entry of the scene's hardware
// selection in order (the last one stands); all 0 and known without one.
// A bend index of 0 or less gives the angle 0; a box clip's angle is its
// design's first, second or third bend angle by the bend index, its range 0
// (index 1) or 90 to 180.
BendPanelState getBendPanelState(const engine::EngineContext* workspace, const SceneHardwareSelection* entry);

}  // namespace fold
