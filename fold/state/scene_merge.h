#pragma once
#include "engine/base/tolerances.h"
// Designs arriving in a scene from other workspaces: copying the designs
// of another workspace's scene, standing new designs beside the designs
// already there, placing newly loaded designs at a
// point, fitting a design into the scene box, telling whether two designs
// are identical, and the union of two 3D boxes.
//
// The anchor point of a set of designs lies just outside their box on one
// side, seen from the camera's azimuth (boxSideAnchor, scene_extents.h): the
// earlier designs are taken on the side facing the camera, the new ones on
// the side away from it, so that the two sets touch with a gap of 5% of
// the box size.
namespace engine {
struct Box3D;
struct EngineContext;
struct EngineView;
struct Point3D;
struct Transform2D;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The tolerance of lengths when designs are compared.
inline constexpr float kMatchTolerance = engine::kPointTolerance;

// Moves the designs from `design` to the end of the list to stand beside
// the designs before it (nothing with fewer than two designs).
void placeDesignsBeside(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* design);
// Binds the sections of the designs from `designs` on and, unless keepPlace,
// moves them so that their anchor point lies at the point.
void placeNewDesigns(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* designs,
                     const engine::Point3D& point, bool keepPlace);
// Moves the design, by its base face, into the scene box: centred on it and
// standing on its floor, turned a quarter about the vertical when its
// footprint fits the box better so. The scene's placement axes say which
// axis is vertical.
void placeDesignInSceneBox(engine::EngineContext* workspace, SceneDesign* design, Face* baseFace);

// Whether the two designs are the same design: board (its colours, inks,
// flute layers and look, lengths within 0.005), section sizes, name, faces
// with their outlines (after shifting b onto a), artwork and board
// pictures, and mates.
[[nodiscard]] bool designsMatch(engine::EngineContext* workspace, const SceneDesign* a, const SceneDesign* b);
// Whether both designs have a board section or neither (with the same
// board pictures 1.00, 2.00 and 3.00 when they have), and their faces, pair
// by pair, the same print and back-print artwork: entry by entry from 0.99,
// pictures the same pixels, other items matching after b is shifted onto a.
[[nodiscard]] bool boardsAndFacesMatch(engine::EngineContext* workspace, const SceneDesign* a,
                                       const SceneDesign* b, const engine::Transform2D& shift);

// Copies the designs of the source workspace's scene (only the selected
// ones with selectedOnly) behind the target scene's designs; the source
// keeps its own. Each group of copies of the source (one master, or one
// solid model) is copied once, made a design of its own with its sections
// and a solid model of the target's, and every chosen design of the group
// becomes a copy of it standing where that design stands; the source's
// design groups and configurations follow, renumbered for the target
// (`position`: the target designs the copies follow). With selectedOnly the
// placed copies are selected. Returns the first placed copy, or null when
// the source scene has no designs to copy.
SceneDesign* copySceneDesigns(engine::EngineContext* target, engine::EngineContext* source, int position,
                              bool selectedOnly);

// The group numbers (SceneDesign::groupNumber, above 0) of the designs
// after the first `count` of the workspace's scene are raised by the largest
// group number among the first `count`, so that designs that joined the
// scene never share a group with those that were there.
void offsetDesignGroups(engine::EngineContext* workspace, int count);

// Widens `into` to hold `box`.
void mergeBox3D(const engine::Box3D& box, engine::Box3D* into);

}  // namespace fold
