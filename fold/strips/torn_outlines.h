#pragma once
// The face outlines of a torn design's pieces made to agree with the lines
// of the design they came from: short cut stretches between lines lying
// along a tear line become bridges (line type 105), an outline follows the
// design's fold lines that lie on it exactly, the mates that stay wholly on
// a piece's face go with it, and a new fold takes its name from the design
// line under a point.
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// With two or more items: the outline (in and out) is turned to start at
// its longest fold element; the items whose middles lie within 0.02 of it
// are taken in their order along it, each running the way the outline
// runs. Between two consecutive ones whose facing ends lie on the outline
// (0.02) more than 0.02 apart along it, the outline is cut there; a
// stretch that starts with a cut (line type 1), is shorter than a tenth of
// the outline, has no loop line through its middle and lies where one of
// the design's tear chains (first item of line type 205) passes through
// both cut points (0.02) becomes line type 105.
void markShortCutStretches(const SceneDesign* design, const engine::Item* items, const engine::Loop* loops,
                           engine::Item** outline);

// Lets the outline (in and out) run exactly along the fold items of the
// design that lie on it: each fold item whose two ends and middle lie on
// the outline (0.005) replaces the outline's stretch between its ends
// (closed side loops of the stretch kept, spliced back after the new item
// nearest their start); the new outline's layers other than 3 and 6 become
// 0. With crossing set, an item with one end on the outline is first cut
// back to its last crossing with it, and items along the design's tear
// chains of line type 0 (0.01) are left alone. After a fold whose line
// starts and ends on the outline the outline is turned to run along the
// fold's first item.
void followFoldLines(const SceneDesign* design, bool crossing, engine::Item** outline);

// Copies each of the source design's mates on the source face that has no
// fold and no name and whose items keep their whole length (within 0.005)
// inside or on the face's outline to the piece design and the face: its
// own item lists and texts, no partner, links or slots. Returns the number
// copied.
int copyFaceMatesToPiece(const SceneDesign* source, const Face* sourceFace, SceneDesign* piece, Face* face);

// Names the fold after the design line of the flat design's workspace
// nearest the point (within 7): the text when one is given, else the
// prefix followed by the line's name. Nothing is named, and false, without
// a workspace or when no line is near.
bool nameFoldAtPoint(engine::EngineContext* workspace, engine::Point2D point, const char* prefix,
                     const char* text, Fold* fold);

}  // namespace fold
