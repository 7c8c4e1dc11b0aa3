#pragma once
// Snapping a window that the selection tool moves or resizes: to the edges
// of the other windows in view, to a spacing from them, to the inner frames
// of file-window items and to a grid step, with guide lines that show what
// it snapped to. The same step at the button release writes the command that
// performs the change; where it snapped, the command measures the other
// window when it runs (XORD, YORD, HANDLEPT and END expressions) instead of
// carrying bare numbers.
//
// The record is the window drag's (window_drags.h). Feedback lists are new
// and belong to the caller; no status codes are set.
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/item_commands/window_drags.h"

namespace engine {

struct DeviceArea;

// A guide line: a straight segment, drawn with arrowheads at both ends when
// it shows a spacing. One of 0.005 or less is not drawn.
struct GuideLine {
  uint8_t spacing = 0;
  SegmentGeom segment;
};

// The corners a corner reference names.
enum class BoxCorner { LowerLeft, LowerRight, UpperLeft, UpperRight };

// "(path,number)": the section holding the window and its item number.
std::string windowReference(const SelectionWindow& window);
// "HANDLEPT(ref,k)" of an item window (1, 3, 7, 9 for the upper-left,
// upper-right, lower-left and lower-right corner) or "END(path:BORDER,k)"
// of a window section (its border lines 4, 1, 3 and 2 end there).
std::string cornerReference(const SelectionWindow& window, BoxCorner corner);
// The corner of the box nearest the point, by the sides of its centre (the
// centre lines count as right and above).
BoxCorner nearestCorner(const BoundingBox& box, Point2D point);

// r = round(|value| / step) x step; r when it lies within the tolerance of
// |value|, else |value|; with the sign of value.
float snapToStep(float tolerance, float step, float value);

// The signed spacing in command text: the sign, then the length in the
// workspace's units with "*#I" or "*#M"; empty for 0.005 or less.
std::string signedGapText(char sign, float gap, float unitScale);

// Appends the guide (when longer than 0.005) and, for a spacing, its two
// arrowheads.
void drawGuideLine(const GuideLine& guide, float tolerance, Item** list);
// Appends a text giving the box's width (axis 0) or height (axis 1) beside
// that side.
void sizeFeedbackText(EngineContext* workspace, const BoundingBox& box, float tolerance, int axis, Item** list);
// Appends copies of the listed items moved by (dx, dy).
void movedListCopies(EngineContext* workspace, const ItemListEntry* list, float dx, float dy, Item** out);
// Appends " WORD list-text" (at most 3500 characters) to the command.
void dependentOption(EngineContext* workspace, const ItemListEntry* list, const char* word, std::string* command);

// One step of the drag to the cursor: the snapped move or resize, with the
// command where a buffer is given and the outline and guides where a
// feedback list is asked for. The device area gives the visible part of the
// view; typed texts are what the user entered for x and y (empty: none).
void windowDragStep(EngineContext* workspace, EngineView* view, const DeviceArea* device, Point2D cursor,
                    float tolerance, const std::string& typedX, const std::string& typedY,
                    const WindowDragInfo* record, std::string* command, Item** feedback);

}  // namespace engine
