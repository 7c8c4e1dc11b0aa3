#pragma once
// Where a hardware design of the scene attaches: the face and holes of the
// design it rests on.
//
// A hardware design's solid model has a reach (its radius) round its centre;
// a face is near when its own centre lies closer to the model's centre (both
// in the scene) than the face's radius plus that reach. The model's vertices
// close to a near face's plane make the hardware's footprint on it; the
// face's holes under the footprint are the holes it goes through. Of the
// faces with such holes the one scored best wins (ties keep the earlier
// face): for kinds below 22 the deepest, the reference point's distance from
// the plane plus a twentieth of the face's size; for hand holds (22) the
// greatest and for bendable hardware (23 to 25) the smallest depth weighted
// by how the hole's normal faces the hardware's z axis.
//
// A face's centre and radius come from its display node, or from its
// outline's box while it has none.
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;
struct StateSnapshot;

// The design the hardware design attaches to, its face and its lower and
// upper hole (the first hole found stands for both until another is found
// below or above it); null (the outputs null) when it attaches to none.
SceneDesign* findHardwareTarget(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                                engine::Loop** lowerHole, engine::Loop** upperHole);
// The design a hardware design rests on now, with its face and holes: the
// target search above.
SceneDesign* findHardwareHost(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                              engine::Loop** lowerHole, engine::Loop** upperHole);

// Which side of a face's outline box the hardware touches: the hardware's
// mesh vertices (hardware frame, then out of the face frame) within 0.8 x
// thickness + 1.5 of the face plane make a box m; with b the outline's box,
// (-1, 0) when m reaches b's left (within 0.005) and ends left of b's
// middle, (1, 0) for the right likewise, else (0, -1) or (0, 1) by the same
// tests in y. *side gets it in the face's axes and *sideInFrame turned by
// the face frame; false (both zero) when it touches no side.
bool classifyMeshSide(const SceneDesign* hardware, const engine::Frame3D& hardwareFrame,
                      const engine::Frame3D& faceFrame, float thickness, const engine::Item* outline,
                      engine::Point2D* side, engine::Point3D* sideInFrame);

// The frame of hardware set on a face: z the face frame's z axis, turned to
// look away from the target point (towards it with `reverse`) as seen from
// the point (with a face, the middle of its outside section's box, which
// then goes to *point); x the unit q x z (q the direction with
// `useDirection`, else (0, 0, 1)), or (1, 0, 0) when shorter than 1e-5; y
// the unit z x x; the origin moved thickness / 2 along z. *normal gets z.
void makeHardwareFrame(const engine::Point3D& direction, engine::Point3D* point,
                       const engine::Point3D& target, const Face* face, const engine::Frame3D& faceFrame,
                       float thickness, const engine::Point3D& origin, bool useDirection, bool reverse,
                       engine::Point3D* normal, engine::Frame3D* frame);

// The hardware of the scene's HardwareAnalysis (its first two hardware
// designs) added to the scene on the target design: placed as it is when
// the target is the analysis's target design, else carried from the
// analysis's target face to the face at the same place in the target. Each
// new design shows its part's model (one more user), takes the model's file
// name as its name text, its part's colours and bend angles, and, as the
// first design of its model in the scene, a copy of the part's "HARDWARE"
// section. With a snapshot the new designs are recorded in it. The first
// new design (null without an analysis); the second goes to *second.
SceneDesign* addHardwareDesignCopies(engine::EngineContext* workspace, StateSnapshot* snapshot,
                                     SceneDesign* target, SceneDesign** second);

}  // namespace fold
