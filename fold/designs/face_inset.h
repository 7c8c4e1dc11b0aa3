#pragma once
// The inset outline of a face, drawn with the board's thickness, and the
// repair of faces whose outline collapsed.
//
// insetFaceOutline moves a face outline inwards run by run (each run of one
// line type offset by its share of the distance, see offsetOutlineRun),
// cleans the result into one closed outline (cleanOffsetOutline), and
// shrinks the distance by 0.9 for up to 20 tries when that fails; the
// outline's holes come back as loops after it. The repair notes the design
// among the scene's repaired designs (at most four) and rebuilds the
// face's outline.
//
// Line types: 99 marks an element outside the face's contour, 100 is read
// as 3. Lists belong to the caller; the outline in/out is replaced.
#include "engine/base/item.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Replaces *outline by the outline moved inwards by the distance. The
// section (optional) tells which cuts lie on the design's boundary (either
// end within 0.1 of it); with a reference element the result must hold a
// straight element within a dot of 0.8 of its start direction, else the
// outline is freed and becomes null. When no inset can be made the outline
// becomes the given outline started at its longest crease.
void insetFaceOutline(engine::EngineContext* workspace, SceneDesign* design, float distance,
                      const engine::ItemTreeNode* section, const engine::Item* reference, engine::Item** outline);

// A face without an outline, or whose |signed area| is below 0.005 x its
// length.
bool isDegenerateFace(const Face& face);

// Every degenerate face of the design is repaired (the design noted in the
// scene); returns the number repaired.
int repairDegenerateFaces(engine::EngineContext* workspace, SceneDesign* design);

// Notes the design (with the face) among the scene's repaired designs and
// returns the position it was noted at (1 to 4; 0 when it was there already
// or the list is full). With repairNow the face's outline is repaired
// (repairFaceOutline, fold/outlines/face_outline_repair) and returned instead.
engine::Item* repairFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, bool repairNow,
                         int* notedAt);

// After a folded state was restored: the scene's design and face sections
// are bound again, and every face whose outline holds an arc or a Bezier
// gets its outline section rebuilt from line pieces (numbered into the
// section below 299.00, its loops stored); every design's faces, copies
// included, then take their outlines from the rebuilt sections.
void rebuildFaceSections(engine::EngineContext* workspace);


}  // namespace fold
