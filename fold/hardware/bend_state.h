#pragma once
// What the bend panel of the 3D view shows for the selected hardware: the
// kind tests of hardware models, small facts about hardware meshes and
// frames, and the bend state (current angle, limits, radius and arc length)
// of the scene's hardware selection.
//
// Box clips (kind 25) take their state from the design's three bend angles.
// Bend handles (kinds 23 and 24) from the arcs fitted to their handle lines
// (handle_lines.h): their state is not known while the design's hardware
// section cannot be read.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mesh;
struct Scene3D;
struct SceneDesign;
struct SceneHardwareSelection;
struct SolidModel;

inline constexpr int32_t kHandHoldKind = 22;
inline constexpr int32_t kBendHandleKind = 23;
inline constexpr int32_t kSingleBendHandleKind = 24;
inline constexpr int32_t kBoxClipKind = 25;

// Whether an entry of the scene's hardware selection shows a design of a
// bendable hardware kind; false without a scene or with an empty selection.
bool hasHardwareModels(const engine::EngineContext* workspace);
bool hasHardwareModels(const Scene3D& scene);
// Hand holds and bend handles (kinds 22 and 23).
bool isHandKind(int32_t kind);
// The 1-based place of the mesh in the model's mesh list; 0 when it is not
// there (or either is null).
int32_t meshSlotNumber(const SolidModel* model, const Mesh* mesh);
// a then b, then the axis cycle taking (x, y, z) to (z, x, y) (rotation
// rows (0, 1, 0), (0, 0, 1), (1, 0, 0)).
void composeWithAxisCycle(const engine::Frame3D& a, const engine::Frame3D& b, engine::Frame3D* out);

struct BendPanelState {
  float angle = 0.0f;  // degrees
  float radius = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
  float arcLength = 0.0f;
  bool known = false;  // false while a bend handle's state cannot be made
};

// The state of one bend of a bend handle (kind 23 or 24): the current
// angle in degrees (the carrying design's own angles once it is bent, the
// angles drawn in its model before), the range, the radius (the arc's
// length over the angle; 0 below 1e-5 radians) and the arc's length. Kind
// 24: 0 to 120 at bend 1 (arc 1), 0 to 40 at bend 2, at bend 3 up to where
// arc 2 would turn past the handle's end (both arc 2). Kind 23: the fit
// angles at bend 1 (the radius over the larger of the angle and the inner
// fit angle), -90 to 90 at the ends (radius 0).
BendPanelState getBendHandleState(engine::EngineContext* workspace, SceneDesign* design, int32_t kind,
                                  int32_t bendIndex);

// The state of the entry given, or of every entry of the scene's hardware
// selection in order (the last one stands); all 0 and known without one.
// A bend index of 0 or less gives the angle 0; a box clip's angle is its
// design's first, second or third bend angle by the bend index, its range 0
// (index 1) or 90 to 180.
BendPanelState getBendPanelState(const engine::EngineContext* workspace, const SceneHardwareSelection* entry);

}  // namespace fold
