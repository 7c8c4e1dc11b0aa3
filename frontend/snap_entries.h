#pragma once
// The front end's snap entries: what turns a mouse position into a point of
// the command language. The snap search looks, within a tolerance, for the
// design item under a point and names the point by reference (an end, the
// middle, a free coordinate); the drag tool of the user interface passes the
// texts on in the command lines it builds, so geometry made from the point
// stays tied to what it was snapped to. Beside it: the alignment lines the
// search leaves in the view, the item services the tool uses on a picked
// item, and the reference texts a finished edit hands back to the engine.
//
// Ownership: a SnapResult owns the copy of the picked item (freed with the
// record or by engineFreeItem). Texts are held as strings and kept within
// the engine's 4095 characters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"
#include "engine/context/device_area.h"
#include "engine/snap/selection_frames.h"
#include "engine/snap/snap_reference.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct HintRecord;

// The mode of the workspace's 3D scene (2: the flat display); 0 for a
// design without a scene.
int16_t workspace3DMode(const EngineContext* workspace);

// Longest reference or expression text of a snap, in characters.
inline constexpr size_t kSnapTextLimit = 4095;

// Snap mode bits: what the user may pick.
inline constexpr int kSnapLines = 0x8000;
inline constexpr int kSnapArcs = 0x4000;
inline constexpr int kSnapConLines = 0x2000;
inline constexpr int kSnapConArcs = 0x1000;
inline constexpr int kSnapBeziers = 0x800;
inline constexpr int kSnapPoints = 0x600;       // either of 0x200 and 0x400
inline constexpr int kSnapCoordinates = 0x100;  // with option 0x1
// Snap option bits.
inline constexpr int kSnapFreeCoord = 0x1;
inline constexpr int kSnapIntersect = 0x2;
inline constexpr int kSnapEndPoint = 0x4;
inline constexpr int kSnapMiddlePoint = 0x8;
inline constexpr int kSnapAutoExtend = 0x20;
inline constexpr int kSnapAnnPos = 0x40;

// The snap of the design views at the point (design coordinates) with the
// tolerance as aperture, under the engine lock: mode is the search flags
// and options the kind flags of the snap (engine/snap/snap_points.h). The
// view's alignment hints are replaced. Finding nothing is no failure: the
// record then has no item, and with the coordinate bit in the mode and
// option 0x1 names the point itself by its "COORD(" form.
// toolMode and flag are passed on by the callers and not read here.
SnapResult engineSnapPoint(EngineContext* workspace, EngineView* view, const DeviceArea* drawState, Point2D point,
                           float tolerance, int mode, int options, int toolMode, int flag);

// A temporary alignment line of the view: its end points and the text
// between "CONX(" (or "CONY(") and the last character.
struct AlignmentLine {
  Point2D first;
  Point2D second;
  std::string inner;
};
// The view's vertical ("CONX(") and horizontal ("CONY(") alignment lines.
bool engineFindConx(const EngineView* view, AlignmentLine* out);
bool engineFindCony(const EngineView* view, AlignmentLine* out);
// Removes every temporary construction line of the view.
void engineClearConstructionLines(EngineView* view);
// The selection frames of the view and the erasing of hints and frames
// (engine/snap/selection_frames.h) under the engine lock, with the
// workspace and view current; erasing the frames pushes the view.
void engineAddSelectionFrame(EngineContext* workspace, EngineView* view, const SelectionOwner* owner);
bool engineEraseHints(EngineContext* workspace, EngineView* view, RedrawRegion* region);
void engineEraseSelectionFrames(EngineContext* workspace, EngineView* view, RedrawRegion* region);
// Stores the view's snap-flag word; the two further values are always 0.
void engineSetSnapFlags(EngineView* view, int flags, int a, int b);

// Frees an item copy and nulls the pointer; null is allowed.
void engineFreeItem(Item** item);
// The nearest point on a line, arc or Bezier item and its distance along
// the item from its start; false for other kinds.
bool engineNearestPointOnItem(Point2D point, const Item* item, Point2D* nearest, float* along);
// The parameters (0..1) where a Bezier item runs horizontally or vertically,
// and its bounding box from its end points and those extremes.
std::vector<float> engineBezierExtremes(const Item* item, BoundingBox* box);

// The points automatic extension offers: with the switch on, the view's
// tracked points within the tolerance of the item (all of them without one).
std::vector<Point2D> engineGetTrackedPoints(const EngineView* view, bool autoExtend, float tolerance,
                                           const Item* item);
// Forgets the view's tracked points.
void engineClearTrackedItems(EngineView* view);

// The item a reference text "(<section>,<number>)" (or a reference function
// around one) names: a copy in design coordinates into item, its section
// into cursor. False when the text names no item of the workspace.
bool engineResolveReference(EngineContext* workspace, EngineView* view, const std::string& text, ItemPtr* item,
                            SectionCursor* cursor);
// Whether the referenced item (by its number in the cursor's section) is
// shown by the view, so that a redraw of it is worth asking for.
bool engineMarkReferencedItem(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                              int16_t number, const DeviceArea* drawState);
// Adds the item's bounding box to the redraw record's areas.
void engineAddReferencedItem(EngineContext* workspace, EngineView* view, const Item* item, HintRecord* redraw);
// Evaluates a reference text in the workspace (for the folded display);
// false when the text is refused or fails.
bool engineRunReferenceText(EngineContext* workspace, EngineView* view, const std::string& text);
// Whether a reference text keeps to the reference grammar: no ";", no line
// ends, balanced brackets and quotes, at most the snap text limit.
bool isPlainReferenceText(const std::string& text);

// Whether the workspace holds too many workspace variables to take more
// (the variable store is nearly full); false without a workspace.
bool engineTooManyVariables(EngineContext* workspace);

}  // namespace engine
