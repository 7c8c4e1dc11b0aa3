#pragma once
// One face of a stack of boards lying flat on each other in the scene (the
// flaps of a closed carton end, the plies of a partition): the record the
// stack finders fill and the flap-priority tool reads and orders.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Room of the flap-priority tool's stack table.
inline constexpr int32_t kMaxFlapStack = 24;

struct StackEntry {
  Face* face = nullptr;
  SceneDesign* design = nullptr;
  Fold* fold = nullptr;         // the fold carrying the face as a flap; null when none
  engine::Point3D stackNormal;  // the stack's reference normal when the entry was made
  engine::Point3D facePoint;    // world point of the face used for the stack
  float height = 0.0f;          // mm, offset of the face along the stack axis
  int32_t underCursor = 0;      // 1 for faces found directly under the cursor
  int32_t order = 0;            // layer number once the flap priority is set
  int32_t turnFlat = 0;         // 1: the flap is turned into the stack plane
};

}  // namespace fold
