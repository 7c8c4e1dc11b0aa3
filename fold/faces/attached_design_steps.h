#pragma once
// Designs fitted to a face of another design (hardware on a panel) kept in
// place in every step of the scene's current animation: the face is
// followed through each step and the design's placement there is made again
// from the midpoint of its two attachment points on that face.
//
// A design counts as attached when it carries a solid model with parts, its
// host design comes from the carrier workspace and the host has the face it
// names (hostFaceNumber above 0).
//
// Ownership: the table handed back holds new placement lists (index = frame,
// 0 unused); the caller frees each with freePlacementList.
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct DesignPlacement;

// With restoreOnly clear the attached designs' placements in every step
// record are rewritten (each becomes the design's frame moved by its
// attachment midpoint in that step) and an empty table is returned. With
// restoreOnly set nothing is written: the table lists, per frame, each
// attached design's frame with its translation on that step's midpoint.
// The scene ends at the step it stood at. Empty without an animation of at
// least two steps or without attached designs.
std::vector<DesignPlacement*> updateAttachedDesignSteps(engine::EngineContext* sceneWorkspace,
                                                        engine::EngineContext* carrier, bool restoreOnly);

}  // namespace fold
