#pragma once
// Keeping the shelves of a scene's shelf display in step with its designs:
// where the shelves are (the display's shelf faces, or the boards), one
// board per shelf, stacked a pitch apart and sized to the shelf, the display
// stood upright, and the products resting on each shelf grouped into slots
// of like products with their column and row counts, from which each
// shelf's pitch is measured.
//
// A product rests on a shelf when its bottom lies within 3 of the shelf's
// top and more than 20 percent of its footprint overlaps the shelf in x and
// in y; a slot splits where the clear space between two products exceeds a
// quarter of the first product's length plus twice the gap.
//
// Every move is recorded first, in the step of the caller's flag
// (fold/shelves/shelf_designs.h).
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/shelves/display_analysis.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldSelectionEntry;
struct SceneDesign;
struct ShelfSlot;

// The layout of the whole record.
void refreshShelfDisplay(engine::EngineContext* workspace, bool* stepOpened);
// Makes a board for every shelf (loading the shelf design when the scene
// has none); 1 done, 0 when no shelf design can be had. With a null flag a
// step the boards needed is ended here.
int32_t buildShelfBoards(engine::EngineContext* workspace, bool* stepOpened);
// The boards standing over the shelf design (at most seven, the shelf design
// first, sorted by their tops) and the y axis of its face; their count.
int32_t collectShelfBoards(engine::EngineContext* workspace, ShelfCandidates* out, engine::Point3D* yAxis);
// The shelves become the boards of the list, their pitches the distances
// between the boards' tops.
void adoptShelfBoards(engine::EngineContext* workspace, const ShelfCandidates& boards, int32_t count);
// Deletes the boards that belong to no shelf.
void removeStrayBoards(engine::EngineContext* workspace);
// Gives every shelf without a board one: a free board, else a copy of the
// board below raised by its pitch.
void fillMissingBoards(engine::EngineContext* workspace, bool* stepOpened);
// The board's first face becomes the rectangle of the record's length and
// width.
void resizeBoard(engine::EngineContext* workspace, SceneDesign* board);
// The turn that stands the board's first face level, about the middle of
// its box; false (the identity) when it is level already.
bool boardLevelFrame(engine::EngineContext* workspace, SceneDesign* board, engine::Frame3D* out);
// Rebuilds shelf i's slots from the products resting on its display face
// (useDisplayFace) or its board, then measures its pitch (forced to the
// tallest product plus the top gap with forcePitch); the pitch.
float collectShelfSlots(engine::EngineContext* workspace, int32_t shelf, bool useDisplayFace, bool forcePitch);
// Units resting on the shelf that fit no slot join the last slot of a like
// first unit they overlap, widened by 80.1 or a fifth of their size; the
// list keeps those that joined none.
void assignStrayProducts(engine::EngineContext* workspace, FoldSelectionEntry** strays, int32_t shelf);
// Splits the shelf's slots at wide gaps between their products.
void splitSlotsAtGaps(engine::EngineContext* workspace, int32_t shelf);
// The slot's units become the given run (each a group of its designs) and
// its union box theirs, in the frame's coordinates.
void rebuildSlot(engine::EngineContext* workspace, const std::vector<FoldSelectionEntry*>& units,
                 const engine::Frame3D& frame, ShelfSlot* slot);
// Inserts the value in ascending order unless one lies within the
// tolerance or the array is full.
void insertDistinctValue(float value, float tolerance, float* values, int32_t* count, int32_t capacity);
// The slots' boxes measured again, and the pitch from the tallest unit.
float measureShelfPitch(engine::EngineContext* workspace, int32_t shelf, bool useDisplayFace, bool forcePitch);

}  // namespace fold
