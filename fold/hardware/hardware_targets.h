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
namespace engine {
struct EngineContext;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The design the hardware design attaches to, its face and its lower and
// upper hole (the first hole found stands for both until another is found
// below or above it); null (the outputs null) when it attaches to none.
SceneDesign* findHardwareTarget(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                                engine::Loop** lowerHole, engine::Loop** upperHole);
// The design a hardware design rests on now, with its face and holes: the
// target search above.
SceneDesign* findHardwareHost(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                              engine::Loop** lowerHole, engine::Loop** upperHole);

}  // namespace fold
