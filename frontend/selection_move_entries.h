#pragma once
// The front end's entries behind moving, copying, resizing, scaling and
// nudging a view's selection with the selection tool: where the pointer
// stands against the selection (on it, on a handle of its box), the drag
// record and the previews of a move, a resize and a scale (item lists the
// caller draws and frees), the command texts of resizes and scales, the
// lasso a box leaves for stretching, the questions the tool asks of the
// selection, and folding the undo steps of a nudge series into one.
//
// A selection is the view's list of entries of the workspace's current
// section (selection_pick_entries.h); what it stands for is expanded from
// the design as the view shows it. Points and lengths are design
// coordinates; command texts give numbers in display units with the unit
// suffix ("*#I" in inches, "*#M" otherwise).
//
// This engine keeps no duplicate-instance overlay and no parts layout of
// canvases: the overlay entries answer that there is none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"
#include "engine/context/device_area.h"
#include "engine/item_commands/drag_feedback.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemList;
struct ItemListEntry;

// ---- where the pointer stands ----

// Under the engine lock: whether the point lies within the tolerance on an
// item the selection stands for (false for an empty selection).
bool enginePickInSelection(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                           float tolerance);

// The workspace's duplicate-instance overlay: there is none in this engine,
// so a toggle answers 0 and the count is 0.
int engineToggleDuplicateAt(EngineContext* workspace, const Point2D* point, float tolerance);
int engineDuplicateOverlayCount(EngineContext* workspace);

// Handle codes of a box: 0 outside, 1 inside, 2 left, 3 right, 4 top,
// 5 bottom, 6 bottom-left, 7 bottom-right, 8 top-left, 9 top-right.
inline constexpr int kHandleNone = 0;
inline constexpr int kHandleInside = 1;

// The width of a box's side zones for the tolerance and the box's half
// size along one axis: 0.75 tolerance while four tolerances fit into the
// half size; an eighth of the half size when two tolerances exceed it;
// else 0.25 (half size - 2 tolerance) + 0.25 tolerance.
float handleZoneWidth(float tolerance, float halfSize);
// The handle of the box (widened by the tolerance) at the point; inside
// and off the zones 1, unless onItem (the point lies on an item: 0).
int handleOfBox(const BoundingBox& box, Point2D point, float tolerance, bool onItem);

// The box whose handles a selection shows: the given box with useBox, else
// the box of the selection's one resizable item (a section of class 910 or
// a file window of type 9); false when it has none.
bool engineResizableBox(EngineContext* workspace, EngineView* view, const Item* selection, bool useBox,
                        const BoundingBox& given, BoundingBox* box);
// Whether the point lies within the tolerance-widened handle box.
bool engineHandlePressed(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                         bool useBox, const BoundingBox& box, float tolerance);
// The handle under the point (handleOfBox of the handle box), 0 without one.
int engineHandleAt(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                   float tolerance, bool useBox, const BoundingBox& box);

// ---- a move ----

// The engine's drag record (engine/item_commands/drag_feedback.h) with the
// tool's copy option: what a move drags, from its reference point. Owns its
// items.
struct DragRecord : zdraginfo_tag {
  int32_t copyOption = 0;  // 1: the dragged items are copies
  // The limits a point-entry drag keeps to (setDragRecordLimits).
  int32_t limit = 0;
  int16_t firstLimit = 0;
  int16_t secondLimit = 0;
  int32_t limitValue = 0;
};

// An empty record (no workspace needed).
void engineNewDragInfo(DragRecord* record);
// Frees the record's items and takes the drag defaults, with the workspace
// and output object current.
void engineInitDragInfo(EngineContext* workspace, EngineView* view, DragRecord* record);
// What a drag of the design views keeps between its steps: the boxes to
// redraw, the item-list entries it holds, two counters and a flag. Owns its
// entries.
struct DragStateRecord {
  DragStateRecord() = default;
  ~DragStateRecord();
  DragStateRecord(const DragStateRecord&) = delete;
  DragStateRecord& operator=(const DragStateRecord&) = delete;
  std::vector<BoundingBox> rectangles;
  ItemListEntry* entries = nullptr;
  int32_t counters[2] = {0, 0};
  uint8_t flag = 0;
};
// Gives back the record's boxes and entries and clears its counters and
// flag; answers 1, also for an empty record (0 for none).
int engineResetDragState(DragStateRecord* record);

// One dragged item of a design section and where it goes back: the caller's.
// A record of kind 20 holds an item the drag made itself; any other kind
// holds a changed copy of the item of that number in the cursor's section.
// Owns its item.
inline constexpr int32_t kDragItemMade = 20;
struct DragItemRecord {
  DragItemRecord() = default;
  ~DragItemRecord();
  DragItemRecord(const DragItemRecord&) = delete;
  DragItemRecord& operator=(const DragItemRecord&) = delete;
  int32_t kind = 0;
  Item* item = nullptr;
  SectionCursor cursor;
  uint8_t changed = 0;  // set when the record's item reached the workspace
};
// Under the engine lock with the workspace and output object current: a
// record of kind 20 puts a copy of its item into the cursor's section; any
// other kind first needs the item of its number among the section's items
// and puts the copy in its place, else nothing is committed. Marks the
// record changed and answers true when committed.
bool engineCommitDragItem(EngineContext* workspace, EngineView* view, DragItemRecord* record);
// Under the engine lock with the pair current: a copy of the item (its text
// with it) into the cursor's section, numbered 1.00 after its last entry,
// the record marked changed; false for no item or cursor section, or a
// section numbered to its end.
bool engineCopyItemToCursor(EngineContext* workspace, EngineView* view, const Item* item,
                            const SectionCursor& cursor, DragItemRecord* record);

// Puts the select tool's record into its start state (its items freed, no
// drag, the copy option and the limits cleared), under the engine lock with
// the workspace and output object current.
void engineInitSelectInfo(EngineContext* workspace, EngineView* view, DragRecord* record);
// Appends a point of a point drag to the record's items, with the workspace
// and output object current: a straight line of no length at the point
// whose length field holds the distance from the previous point (0 for the
// first), numbered on from the last item.
void engineAddDragPoint(EngineContext* workspace, EngineView* view, DragRecord* record, Point2D point);
// One step of a point drag: the record's last point moved to the point, its
// distance from the one before taken again (a first point is added when the
// record has none); answers that distance. With the workspace and output
// object current; restore false leaves them current for the next step.
float engineDragPointStep(EngineContext* workspace, EngineView* view, DragRecord* record, Point2D point,
                          bool restore);
// One step of an item drag: the record's items as the drag to the point
// leaves them (dragFeedback; a new list, null when the record drags
// nothing). Restore as above.
Item* engineDragItemStep(EngineContext* workspace, EngineView* view, const DragRecord* record, Point2D point,
                         bool restore);
// The record's dragged items replaced by their exploded pieces (texts,
// arrows and dimensions as lines and texts), the workspace's working block
// freed. Restore as above.
void engineExplodeDragItem(EngineContext* workspace, EngineView* view, DragRecord* record, bool restore);
// Adds the item of that number in the cursor's section to the list, or takes
// it out when the list selects it already (toggleItemListElement): 1 added,
// 2 taken out. With the workspace and output object current.
int engineToggleListItem(EngineContext* workspace, EngineView* view, const SectionCursor& cursor, int16_t number,
                         ItemList* list);
// Marks items in a record (an item list): each one the record does not
// select yet is added (toggleItemListElement), the ones it selects stay.
// The items of a list, entries of the cursor's section, under the engine lock
// with the pair current; answers how many were added.
int engineMarkItemsInRecord(EngineContext* workspace, EngineView* view, const Item* items, const SectionCursor& cursor,
                            ItemList* record);
// The same for the elements of an item list: every item of each entry's
// section whose number lies in the entry's ranges; with the pair current.
int engineMarkItemListInRecord(EngineContext* workspace, EngineView* view, const ItemListEntry* list,
                               ItemList* record);
// Frees the record's items (the rest of the record stays).
void engineFreeSelectToolItems(DragRecord* record);
// Stores the 32-bit limit and the two 16-bit limits and clears the value
// that follows them; false for a null record.
bool setDragRecordLimits(DragRecord* record, int32_t limit, int16_t first, int16_t second);
// Kind 1 from the start point, with what the selection stands for; the
// record's copy option is kept.
void engineBeginDrag(EngineContext* workspace, EngineView* view, DragRecord* record, const Item* selection,
                     Point2D start);
// The record's items moved by the displacement from the start to the point
// (a new list; null when the record drags nothing).
Item* engineDragPreview(EngineContext* workspace, EngineView* view, const DragRecord* record, Point2D point);

// ---- the commands of a move, a copy and an offset ----

// The command that moves the items of an item-list reference as the drag
// leaves them: "trans " reference " " motion, the motion being what follows
// the reference ("group by dx dy", "from a group pos b", ...). Empty - no
// command - when either text is empty or holds a quote, ";" or a control
// code (isSpliceableCommandText).
std::string engineMoveSelection(std::string_view reference, std::string_view motion);
// The same copying the items: "dup " reference " " motion.
std::string engineCopySelection(std::string_view reference, std::string_view motion);
// The command that offsets the items as one group by a distance in design
// units: "trans " reference " group by " dx " " dy, each in display units of
// the unit factor with four decimals and the unit suffix ("*#I" in inches,
// "*#M" otherwise). Empty as above.
std::string engineOffsetSelection(std::string_view reference, Point2D offset, float unitFactor);

// ---- resizing a print section or file window, scaling annotation ----

// The state of a handle resize. Owns its items.
struct ResizeRecord {
  ResizeRecord() = default;
  ~ResizeRecord();
  ResizeRecord(const ResizeRecord&) = delete;
  ResizeRecord& operator=(const ResizeRecord&) = delete;
  Item* items = nullptr;  // the resized item as shown
  BoundingBox box;        // its box
  Point2D anchor;
  Point2D point;       // where the drag takes its displacement from
  int32_t handle = 0;  // the handle of the anchor
  float tolerance = 0.0f;
  float snapLength = 0.0f;
  float marginX = 0.0f;
  float marginY = 0.0f;
  std::string reference;  // the item-list text of the selection
  float unitFactor = 1.0f;
};

// The state of a group scale. Owns its items.
struct ScaleRecord {
  ScaleRecord() = default;
  ~ScaleRecord();
  ScaleRecord(const ScaleRecord&) = delete;
  ScaleRecord& operator=(const ScaleRecord&) = delete;
  Item* items = nullptr;
  BoundingBox box;
  Point2D point;  // the pressed point
  int32_t handle = 0;
  int32_t success = 0;  // 1 when a scale (or a move by handle 1) starts
  float tolerance = 0.0f;
  std::string reference;
  float unitFactor = 1.0f;
};

// 0 when the selection has no resizable item; else fills the record (the
// anchor's handle, with the inside handle the point is the anchor) and
// answers 1.
int engineBeginResize(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                      float tolerance, float snapLength, float marginX, float marginY, ResizeRecord* record);
// Fills the record from the scalable items' box; success 1 when the anchor
// lies on a handle of it. Answers success.
int engineBeginScale(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                     float tolerance, ScaleRecord* record);
// The resize to the point: the inside handle moves ("TRANS <ref> GROUP BY
// dx,dy"); a side or corner moves that side or corner, the moved distances
// rounded to the snap length (when above 0), and stretches the item about
// the opposite side or corner ("TRANS <ref> GROUP STRETCH sx,sy ABOUT x,y").
// The command text and the preview items are written where asked.
void engineResizePreview(EngineContext* workspace, EngineView* view, const DeviceArea* drawState,
                         Point2D point, float tolerance, float snapLength,
                         const std::vector<std::string>& snapExpressions, const std::string& alignment,
                         ResizeRecord* record, std::string* command, Item** preview);
// The scale to the point: handle 1 moves; a side or corner scales about the
// opposite one by the distance from it to the point over the larger of 3
// tolerances and the pressed handle's distance ("TRANS <ref> GROUP SCALE
// f ABOUT x,y").
void engineScalePreview(EngineContext* workspace, EngineView* view, const DeviceArea* drawState,
                        Point2D point, float tolerance, ScaleRecord* record, std::string* command,
                        Item** preview);
// Free the records' items and end the view's drag state.
void engineReleaseResizeRecord(EngineView* view, ResizeRecord* record);
void engineReleaseScaleRecord(EngineView* view, ScaleRecord* record);

// The select tool's moving picture of the selected leader labels (sections
// of class 906) dragged from the anchor to the point, with the workspace and
// output object current (dragLeaderLabels, engine/dimensions/leader_label.h):
// 1 when the drag holds a label by its text (out point: the moved text
// position), 2 by its arrow tip (out point: the moved tip), 0 when it moves
// the whole label or the selection holds none; out the picture (a new list).
int engineDragLeaderLabels(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                           Point2D point, float tolerance, Item** out, Point2D* outPoint);

// ---- what the selection holds ----

// Only lines, arcs and Bezier curves (and the sections around them), none
// in a special section (classes 906, 907, 991, 1001-1999); false for an
// empty selection.
bool engineSelectionIsGeometry(EngineContext* workspace, EngineView* view, const Item* selection);
// No line, arc or Bezier curve (special sections skipped); false for an
// empty selection.
bool engineSelectionHasNoGeometry(EngineContext* workspace, EngineView* view, const Item* selection);
// No plain line, arc or Bezier outside graphic sections (classes 911, 991,
// 992) and no group section of class 900-999 other than those, but at least
// one text, arrow, image or graphic section: the box of those items.
bool engineSelectionScalable(EngineContext* workspace, EngineView* view, const Item* selection,
                             BoundingBox* box);
// The canvas part the selection lies on; 0 in a design without parts.
int engineSelectionPartNumber(EngineContext* workspace, const Item* selection);

// ---- the lasso of a box or polygon ----

// The closed rectangle of the two corners as four straight line items
// (a new list, counter-clockwise from the first corner).
Item* engineRectanglePolygon(Point2D first, Point2D second);
// Under the engine lock: the entries of the current section against the
// closed polygon: those wholly inside it, and the line and Bezier entries
// whose start point only, or end point only, lies inside (new lists of
// copies).
void engineClassifyLasso(EngineContext* workspace, EngineView* view, const Item* polygon, Item** inside,
                         Item** startInside, Item** endInside);

// ---- nudges ----

// The direction of a straight line in radians, in [0, 2 pi).
float engineLineAngle(const SegmentGeom& line);
// Folds the runs of small moves that ended in the workspace's history into
// one step each; the number of runs folded.
int engineMergeGeometryUndo(EngineContext* workspace, EngineView* view);

// ---- layout parts ----

// The layout part (a section named "P<n>" of the current section) whose box
// holds the point, as the outline of its box (a new list); kind 1 and the
// part's number; null (kind 0) when none.
Item* enginePartAtPoint(EngineContext* workspace, EngineView* view, const DeviceArea* drawState,
                        Point2D point, float tolerance, int* kind, int* part, float* value);

}  // namespace engine
