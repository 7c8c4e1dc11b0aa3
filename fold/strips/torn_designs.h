#pragma once
// The designs of the pieces a torn-apart design falls into. After a load
// found a design's pieces (findDesignPieces), each piece becomes a design of
// its own after the last design of the scene: its faces are the parts of
// the source faces that lie in it (each source face's outline cut down to
// the part, following the tear chains along it), its folds the source folds
// both of whose faces lie in the piece and that do not run along a tear
// line, with the folds the piece finder made between parts of one face.
//
// A piece takes the number of the next saved piece design of the source
// workspace's fold state ("%sIMAIN" above 0), so that the pieces meet their
// saved state in saved order; the rest take fresh numbers.
//
// The outline helpers of the build are exposed for their tests.
#include <cstdint>

#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Loop;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// For every design from firstNew on (as the list stood at the call): a
// design without pieces only gets its faces' arcs inside tessellated; a
// torn design gets the next piece-group number of the scene and its piece
// designs. Returns null.
SceneDesign* buildAllPieceDesigns(engine::EngineContext* workspace, engine::EngineContext* source, int flag,
                                  SceneDesign* firstNew);

// The piece designs of the design, appended in piece order at the end of
// the design list. counter holds the largest design number handed out so
// far; a fresh number is one more.
void buildPieceDesigns(engine::EngineContext* workspace, engine::EngineContext* source, int flag,
                       SceneDesign* design, int16_t* counter);

// Perforations (line type 3) lying farther than 0.1 from every fold line of
// the design become cuts on layer 0.
void perforationsToCuts(const SceneDesign* design, engine::Item* items);

// Each face whose inside lines hold an arc gets them tessellated (chord
// tolerance 0.5).
void tessellateFaceInsideArcs(SceneDesign* design);

// The part's outline (copied) replaces *outline (freed); the loops crossing
// it are cut out of it, keeping the largest remaining region, loops lying
// inside stay as holes, the others are freed; the creases are then trimmed
// to the new outline. Creases on layer 3 first give their line type and
// layer to the outline item passing through their middle.
void subtractLoopsFromOutline(const SceneDesign* design, const engine::Item* part, engine::Item** outline,
                              engine::Loop** loops, engine::Item** creases);

// Clips the creases to the inside of the outline, drops those whose middle
// lies within 0.02 of it, and fits the rest as chains.
void trimCreasesToOutline(const SceneDesign* design, const engine::Item* outline, engine::Item** creases);

// The fold-line items of outline a whose middle lies on outline b (both
// copies split where they cross), oriented and ordered along the first;
// when there are none and the fold's middle lies in or on both outlines, a
// copy of the fold's line. Null when nothing is shared.
engine::ItemListPtr sharedFoldEdge(const Fold* fold, const engine::Item* a, const engine::Item* b);

// A fold of one line item is stretched along the edges of its faces lying
// on it (the shorter stretch of the two faces wins); its end points,
// direction and middle follow the line.
void fitFoldLineToFaces(Fold* fold);

}  // namespace fold
