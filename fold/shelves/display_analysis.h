#pragma once
// Finding a display stand in the scene by its geometry alone: which designs
// form it, how it is turned (its length, depth and up directions) and which
// of its faces are the shelves, bottom to top, with the usable area of each.
// The searches are heuristics with fixed proportions, and those numbers are
// the behaviour: a direction counts as horizontal within 25 degrees, a
// shelf face lies below the top 6 percent of the display, is flat (height
// under 0.3 of its depth), deep (over 0.2 of the display's depth) and long
// (over 0.7 of its length); a floor face lies in the lowest 5 percent.
//
// Display coordinates: x along the shelves, y along their depth, z up. A
// face is placed in the world by its frame and its design's frame.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/item_list.h"
#include "fold/model/shelf_display.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// A shelf found: the frame of its display, its usable area in display
// coordinates, and the design and face that hold it.
struct ShelfCandidate {
  DisplayFrame frame;
  engine::Box3D box;
  SceneDesign* design = nullptr;
  Face* face = nullptr;
};
using ShelfCandidates = std::array<ShelfCandidate, kMaxShelves>;

// A display design with the shelves found on it.
struct DisplayCandidate {
  SceneDesign* design = nullptr;
  ShelfCandidates shelves{};
  int32_t shelfCount = 0;
};
inline constexpr int kMaxDisplayCandidates = 3;
using DisplayCandidates = std::array<DisplayCandidate, kMaxDisplayCandidates>;

// The designs that form one display, the given design first, at most 100:
// its mated group when that holds more than one design; otherwise the
// designs with faces from the same source (its workspace, or without one
// the same file path, letter case aside) whose boxes touch the designs
// added in the pass before (within 0.005), ring by ring.
int32_t collectDisplayGroup(engine::EngineContext* workspace, SceneDesign* design, std::vector<SceneDesign*>* out);

// The face's box through the face's frame, its design's frame and then the
// given frame (when given), taken over the start points of the list's items
// (the face's outline when no list is given) at both board surfaces. The
// outline's reserved-type items are first moved in by half the caliper and
// rejoined to their neighbours.
void faceBoxInFrame(const SceneDesign* design, const Face* face, const engine::Item* list,
                    const engine::Frame3D* frame, engine::Box3D* out);

// The display's frame from the directions of the long straight edges of its
// group's faces; false with fewer than two horizontal edge directions.
bool computeDisplayFrame(engine::EngineContext* workspace, SceneDesign* design, DisplayFrame* out);

// The shelves of the display, bottom to top (at most seven); 0 when its
// frame cannot be made.
int32_t findDisplayShelves(engine::EngineContext* workspace, SceneDesign* display, ShelfCandidates* out);

// Narrows the shelf's box to the clearance the walls of its display leave
// just above it: side walls limit it in x, front and back walls in y.
void trimShelfByWalls(engine::EngineContext* workspace, const DisplayFrame& frame, ShelfCandidate* shelf);

// The pieces of the strip from a to b (display coordinates, taken through
// the inverse of the face's frames followed by the frame) that lie inside
// the face's outline, in the face's coordinates.
engine::ItemListPtr clipStripToFace(const SceneDesign* design, const Face* face, const engine::Point3D& a,
                                    const engine::Point3D& b, const engine::Frame3D* frame);

// The displays of the scene (at most three, one per source) with their
// shelves, and which of them is the one in use: the one among the record's
// display parts, else the one whose file name "SHELF.CANV$" names, else -1.
int32_t collectDisplayCandidates(engine::EngineContext* workspace, DisplayCandidates* out, int32_t* chosen);

// Picks the display and fills the record's shelves from it (display mode);
// the design of its bottom shelf, or null without a display.
SceneDesign* chooseDisplay(engine::EngineContext* workspace);

// The record's display parts become the display group of the design, each
// moved by the frame first when one is given.
void setDisplayParts(engine::EngineContext* workspace, SceneDesign* design, const engine::Frame3D* frame);

// The pitch of shelf i from "H<i+1>" of its display design's workspace when
// that lies within a thousandth of the measured pitch; a pitch below 1
// becomes 100 otherwise.
void applyShelfHeightVariable(engine::EngineContext* workspace, int32_t shelf);
// The top shelf's pitch from its "H<n>"; the default pitch becomes the
// current shelf's.
void updateLastShelfPitch(engine::EngineContext* workspace);

// The face's frame, turned a half turn about x when its normal points down;
// its rows as the axes, the box zero.
void faceDisplayFrame(const Face* face, DisplayFrame* out);

// Whether the boxes overlap, each widened by the tolerance.
bool boxesOverlap3D(const engine::Box3D& a, const engine::Box3D& b, float tolerance);
// The face's outline box (its outline section's, else its items').
engine::BoundingBox faceSectionBox(const Face* face);
// The design's extents (invisible designs too) in the frame's coordinates.
engine::Box3D designBoxIn(engine::EngineContext* workspace, SceneDesign* design, const engine::Frame3D* frame);

}  // namespace fold
