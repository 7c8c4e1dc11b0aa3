#pragma once
// Faces and folds added to a design that is already in the 3D scene, given
// alike to every design that is a copy of the same source design so that
// the copies stay alike.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The kind of a fold added to a folded design.
inline constexpr int16_t kAddedFoldKind = 5;

// A new flat fold (angle pi, kind 5) between the faces whose line is one
// straight item from start to end of the line type, inserted in the
// design's fold list after afterFold (at the front when null) and, when
// the design has a fold order, at the end of it (the counts refreshed).
// Every other design of the workspace's scene with the same source gets a
// twin between its faces nearest the two, after its fold nearest afterFold.
Fold* addGussetFold(engine::EngineContext* workspace, SceneDesign* design, Face* nearFace, Face* farFace,
                    engine::Point2D start, engine::Point2D end, Fold* afterFold, int16_t lineType);

// A new face of the design with the outline (taken over), numbered after
// the design's faces, with an identity frame. In a workspace it gets its
// "FACE%d" section (10 x its number) under the source design's section
// with its "OUTSIDE" section (100), and copies of the print and back-print
// sections keeping what overlaps its box (the print section's box when
// useGivenBox is set and there is one, else the outline's, grown by 0.005)
// as its "PRINT" (300) and "BACKPRINT" (400), their "CLIP" outlines made
// the new face's outline (clip_sections.h). A design without a source
// becomes its own. The other designs with the same source get a twin face
// sharing its outline and sections; all of them have their face sections
// bound again.
Face* addGussetFace(engine::EngineContext* workspace, SceneDesign* design, engine::Item* outline,
                    const engine::ItemTreeNode* printSection, const engine::ItemTreeNode* backPrintSection,
                    bool useGivenBox);

}  // namespace fold
