#pragma once
// Flaps lying on each other in the folded scene (the flaps of a closed
// box, the plies of a partition): the entries of a stack, the common axis
// they are stacked along and each one's height on it.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct Fold;
struct SceneDesign;

// Room of the flap-priority tool's stack table.
inline constexpr int32_t kMaxFlapStack = 24;

struct StackEntry {
  Face* face = nullptr;           // ref
  SceneDesign* design = nullptr;  // ref
  Fold* fold = nullptr;           // ref: the fold carrying the face as a flap, or null
  engine::Point3D stackNormal;    // the stack's reference normal when the entry was made
  engine::Point3D facePoint;      // the world point of the face the stack was measured at
  float height = 0.0f;            // along the stack axis, mm
  int32_t underCursor = 0;        // found under the cursor (1) or merged in (0)
  int32_t order = 0;              // 1 for the picked face; the flap-priority tool's layer number
  int32_t turnFlat = 0;           // 1 lies on another flap, 2 carries one
};

// The faces stacked on the face, grown outward from it: entry 0 is the
// face (its outline-box centre in world, its normal there as the stack
// normal), then every face of the scene's designs without a fixed fold
// whose normal is parallel (within 0.999), which lies within 0.8 times the
// two calipers + 1.5 of an entry already taken along that normal, whose
// box meets the face's box (and the clip outline's, when given) in the
// face's coordinates and whose overlap with the face has a loop wider
// (2 x area / length) than 1.5 calipers + 1. Heights are measured from the
// face along the normal, turned away from the camera's eye when a camera
// is given; entries 1 on are sorted by height. A full table keeps the
// lowest. Each entry's order is left 1 (expanded). A face on a fixed fold
// stands alone. Answers the count (at
// least 1; 0 without a face).
int32_t findStackedFaces(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, const engine::Item* clip, int32_t maxCount, StackEntry* entries);

// The flaps under a cursor (x and y both 0 or more, window pixels of the
// camera; nothing without a camera) or, without one,
// around an interior point of the face: every face whose nearest point to
// the face's point lies on a parallel plane within 0.8 times the two
// calipers + the bend allowance of both flap depths + 1.5 (the face itself
// always; a face on a fixed fold only when it is the face), with its whole
// display node within that of the plane. Those under the cursor (or the
// point) form the stack; the others are merged in when they lie level with
// its first entry (within the largest limit seen) and overlap one of its
// entries, twice over. With a cursor, flaps folded back on the stack are
// dropped and flaps on flaps marked (filterStackedFlaps); then the entries
// get the common axis (stackAxis) and their heights along it. The wide
// mode (overflow given) counts normals within 0.94 as parallel, allows
// sin 3 degrees of bend per mm of depth and takes every design but
// hidden ones and copies; the narrow mode wants cos 0.1 degrees, allows
// 0.0017453291 and takes the face's own design, copies of it, and (with
// allDesigns) every design. The axis goes out (the face normal at first),
// *flag becomes 0 and *overflow 1 when the table was too small. Answers
// the count.
int32_t collectFlapStack(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, int32_t maxCount, bool allDesigns, float x, float y, StackEntry* entries,
                         engine::Point3D* axis, int32_t* flag, int32_t* overflow);

// Drops the flaps folded back beyond 160 degrees onto a face of the stack
// and marks flaps lying on other flaps: a flap K smaller than 0.9 of a flap
// A whose folds' middles all lie inside A's outline, further than A's
// caliper + 2 from it, lies on A (K turnFlat 1, A 2; every other 0).
void filterStackedFlaps(StackEntry* entries, int32_t* count);

// The axis across the carrying folds of both flaps (the cross product of
// their directions in world; for parallel folds the cross product of A's
// direction with the longest join of their ends), turned to A's face
// normal at its fold's start (taken as that normal when perpendicular to
// it). False, the axis unchanged, when a fold is missing, of a kind other
// than 0 or 1, or the two give no direction (cross product below 0.1).
bool flapPairAxis(const StackEntry& a, const StackEntry& b, engine::Point3D* axis);

// Each entry with a carrying fold: its height is the fold's middle, in
// world on the fold's other face, measured along the axis.
void setStackHeights(StackEntry* entries, int32_t count, const engine::Point3D& axis);

// The common axis of the stack: the normal of the entry with the largest
// outline area, replaced (unless keep) by the normalised sum of the pair
// axes that lie within 0.8 of it when that sum is longer than 0.5, and
// turned to point from that entry's carrying fold into the face across it.
// Answers the length of the summed pair axes (0 with keep).
float stackAxis(const StackEntry* entries, int32_t count, bool keep, engine::Point3D* axis);

// Whether the flaps already lie in layers: their heights spread over more
// than 0.45 calipers + 0.005. Three to five layered flaps are narrowed to
// those at the top of the stack (both ends of the carrying fold, on the
// flap, within 0.02 of the highest height; moved to the front): with two
// or more there the count becomes theirs and the answer false.
bool flapsAlreadyLayered(StackEntry* entries, int32_t* count, const engine::Point3D& axis);

}  // namespace fold
