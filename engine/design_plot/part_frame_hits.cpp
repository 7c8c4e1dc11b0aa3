/*
 * Finds where a part's frame, tab and name lie in the view, and which part's tab a design point
 * falls on. hitTestParts chooses the order in which parts are tried and asks labelHolds about
 * each, which gets the tab from partFrameHitBoxes and brings it back through the placement. No
 * state is kept between calls, so the boxes follow the workspace and placement passed in.
 */
#include "engine/design_plot/part_frame_hits.h"

#include <algorithm>
#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/part_name_labels.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kNameAreaDrop = 0.87f;

// Points on the edges count as inside; a void box holds nothing.
bool holds(const BoundingBox& box, Point2D p) {
  return !boxIsVoid(box) && p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
}

// Whether the point lies on part n's label box, taken back into design
// coordinates.
bool labelHolds(EngineContext* workspace, int n, const Transform2D& placement, Point2D point) {
  BoundingBox frame, label, spare, name;
  partFrameHitBoxes(workspace, n, &placement, &frame, &label, &spare, &name);
  if (boxIsVoid(label)) return false;
  BoundingBox back;
  inverseTransformBox(placement, label, &back);
  return holds(back, point);
}

}  // namespace

void partFrameHitBoxes(EngineContext* workspace, int n, const Transform2D* transform, BoundingBox* frame,
                       BoundingBox* label, BoundingBox* spare, BoundingBox* nameBox) {
  // The boxes are emptied before any check, so callers can test them for void after every early
  // return.
  for (BoundingBox* box : {frame, label, spare, nameBox})
    if (box) *box = emptyBox();
  if (!workspace || !transform || !frame || !label) return;
  if (n < 1 || n > std::min(workspace->partCount, kMaxPartNumber)) return;
  if (isPartDeleted(workspace, n) || isPartHidden(workspace, n)) return;
  if (!partFrameBoxes(workspace, n, *transform, frame, label)) return;
  if (!nameBox) return;
  // The name is fitted into a copy, which leaves the label box whole for hit testing. A label from
  // 10 to 15 high leaves 10 to 14.13 for the name.
  BoundingBox area = *label;
  area.ymax -= kNameAreaDrop;
  std::string name;
  PartNameLabel fitted;
  BoundingBox text;
  if (fitPartNameLabel(workspace, n, &name, &fitted, &text, area)) *nameBox = text;
}

int hitTestParts(EngineContext* workspace, const EngineView* view, const Transform2D* placement, Point2D point) {
  if (!workspace || !view || !placement) return 0;
  if (view->display1.showPartFrames == 0 || view->display1.partFrameLabel != 1) return 0;
  const int current = getCurrentPart(workspace);
  // The current part is asked first, so it wins where tabs overlap.
  if (current > 0 && labelHolds(workspace, current, *placement, point)) return current;
  if (current > 0 && workspace->isolateCurrentPart) return 0;
  const int count = std::min(workspace->partCount, kMaxPartNumber);
  for (int n = 1; n <= count; ++n) {
    // The current part has already been tried above.
    if (n == current) continue;
    if (labelHolds(workspace, n, *placement, point)) return n;
  }
  return 0;
}

}  // namespace engine
