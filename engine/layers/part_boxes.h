#pragma once
// Where the items of a canvas lie: the box of each part and the single part
// that a list of lines and arcs lies on; the boxes measured from the parts'
// sections, and the areas that change pushed into a view's change region
// (engine/layouts/part_box_updates keeps the cache up to date with them).
//
// A part's box is its cached box when that is current (boxStale 0 and not
// void); otherwise it is taken from the tree: the union of the boxes of the
// part's "P<n>" sections in the work section of every layer (":S:U" for
// layer 0, ":O<k>" for the others). Nothing is cached here.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

struct BoardRecord;
struct EngineContext;
struct Item;

// Void when the part has no items or is outside 1..250.
BoundingBox partBox(EngineContext* workspace, int part);

// The one live part (1..the part count) whose box, grown by the workspace's
// tolerance, holds both ends of every line and arc of the list; other item
// kinds are passed over. -1 when a line or arc lies on no part or on none
// shared by all, or when the list holds no line or arc.
int partUnderItems(EngineContext* workspace, const Item* list);

}  // namespace engine

namespace engine {

struct EngineView;

// The cached boxes brought up to date after a command that changed parts
// (mode as updatePartBoxes, engine/layouts/part_box_updates, which defines
// this), the cached part count first taken from the parts table: through
// the view, or the current view when the workspace is the
// current one; without a view every cached box is marked stale, so boxes are
// measured from the tree until the next update with a view.
void refreshPartBoxes(EngineContext* workspace, EngineView* view, int mode);

// ---- boxes from the part sections ----
// "layers" is the highest layer visited (0..250; normally the layer count):
// layer 0 is ":S:U", layer k the root section ":O<k>".

inline constexpr int kPartBoxFromItems = 0;
inline constexpr int kPartBoxFromSize = 1;  // the size section's box, or none
inline constexpr int kPartBoxDeleted = 2;
inline constexpr int kPartBoxBadArguments = 3;
// The room of a part's name label above its box, divided by the view scale.
inline constexpr float kPartLabelBand = 5.8f;

// The union of part n's "P<n>" sections on layers 0..layers, leaving out
// sections of class 99 and, with skipContainer, the parts container's (a
// layer of class 98); when that is empty the box of its size section
// "P<n>SIZE" (result 1, also without one). With a view a box that is not
// empty is raised at the top by the label band. 3 for bad arguments (the box
// untouched), 2 (empty box) for a deleted part, 0 from the items.
int getPartBoxEx(EngineContext* workspace, EngineView* view, int layers, int n, bool skipContainer,
                 BoundingBox* box);
int getPartBox(EngineContext* workspace, EngineView* view, int layers, int n, BoundingBox* box);
// The box the cache keeps: getPartBoxEx without view for a part that is no
// layout; for a layout part its sheet's edge box joined with its boxes
// outside the parts container (0), or 2 when it has no valid edge (the box
// emptied when emptyWhenMissing).
int getPartBoxForUpdate(EngineContext* workspace, EngineView* view, int layers, int n, bool emptyWhenMissing,
                        BoundingBox* box);
// The size section's box when there is one (1); else the union of part n's
// sections on the layers whose class is 2 or less (0).
int getPartBoxFromSections(EngineContext* workspace, int layers, int n, BoundingBox* box);

// The union of the boxes of the shown parts, each raised by the label band
// of the transform: parts with a cached box, live, not hidden in the parts
// container, in the active part set when there is one, and not the part the
// user interface selected while the selection mode is 0. Whether the union
// is not empty.
bool getVisiblePartsBox(EngineContext* workspace, EngineView* view, const Transform2D& transform,
                        BoundingBox* box);
// Pushes cached box n (1..250) into the view's change region and raises the
// region's redraw level to at least 6.
void addPartRedrawBox(EngineContext* workspace, EngineView* view, int n);
// Pushes the box into the view's change region (no level change).
void addRedrawBox(EngineContext* workspace, EngineView* view, const BoundingBox& box);

// ---- rule widths (defined with the outlines, engine/design_geometry/rule_width_boxes) ----

// Grows the box by the rules of part n (of the design for n of 0 or less)
// that cut wider than their line: once the widest V-notch or bevel of the
// design is known, every wide rule among the items that the outline chains
// reaching across the box's edge cover is offset sideways by its width and
// the offset copy's box joined in. A design found without wide rules keeps
// that finding (the workspace's no-bevel flag) until one is drawn.
void extendBoxForRuleWidths(EngineContext* workspace, EngineView* view, int n, BoundingBox* box);
// When the board's caliper moves by 0.005 or more from part n's stored one
// (the design's for n of 0 in a workspace without parts), pushes into the
// view's change region every line and arc of part n whose line-type offset
// at the larger caliper is not zero, its box grown by that offset. Whether
// any was found; false without a view, its change region, or for n of 0 or
// less in a workspace with parts.
bool addCaliperRedrawAreas(EngineContext* workspace, EngineView* view, int n, const BoardRecord& board);


}  // namespace engine
