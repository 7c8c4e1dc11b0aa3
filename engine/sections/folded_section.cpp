/*
 * Puts a view on the section that new items go into and works out its next item number and the
 * point, length and direction drawing goes on from. startNewDesign replaces the tree and calls
 * resetToFoldedSection, which sets the workspace's cursors and then the view's through
 * enterFoldedSection and enterTargetSection. The last of these ends in noteLastItem, which reads
 * the target cursor and item number just stored in the view, so both must be set before it runs.
 */
#include "engine/sections/folded_section.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

constexpr float kDirectionUnknown = 1e11f;
constexpr float kShortestVector = kPointTolerance;
constexpr float kQuarterTurn = 1.5707963267948966f;

SectionCursor rootCursor(EngineContext* workspace, ItemTreeNode* section) {
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = section;
  return cursor;
}

void noteVector(EngineView* view, Point2D from, Point2D to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  view->currentDistance = std::hypot(dx, dy);
  view->currentAngle = std::atan2(dy, dx);
}

// Only distance and angle are written here, so after noteLastItem a dimension leaves the current
// point at the origin.
void noteDimension(EngineView* view, const DimensionItem& dimension) {
  noteVector(view, dimension.points[0], dimension.points[1]);
  // A first pair of points closer than 0.005 has no usable direction, so the second pair supplies
  // the length, and its angle plus a quarter turn the direction.
  if (view->currentDistance >= kShortestVector) return;
  noteVector(view, dimension.points[2], dimension.points[3]);
  view->currentAngle += kQuarterTurn;
}

void noteSegment(EngineView* view, const SegmentGeom& segment) {
  view->currentPoint = segment.end;
  view->currentDistance = segment.length;
  view->currentAngle = segmentEndTangentAngle(segment);
}

void noteItem(EngineView* view, const Item& item) {
  switch (item.kind) {
    case ItemKind::Line: return noteSegment(view, static_cast<const LineItem&>(item).geometry);
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: return noteDimension(view, static_cast<const DimensionItem&>(item));
    case ItemKind::Arrow: {
      const auto& arrow = static_cast<const ArrowItem&>(item);
      SegmentGeom shaft;
      segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &shaft);
      return noteSegment(view, shaft);
    }
    case ItemKind::Text: {
      const auto& text = static_cast<const TextItem&>(item);
      view->currentAngle = text.placement.angle;
      view->currentDistance = text.placement.width;
      view->currentPoint = text.placement.position;
      return;
    }
    case ItemKind::Bezier: {
      const auto& bezier = static_cast<const BezierItem&>(item);
      // The distance kept is that from the last control point to the end, not the curve's length.
      noteVector(view, bezier.control2, bezier.end);
      view->currentPoint = bezier.end;
      return;
    }
    default: return;
  }
}

}  // namespace

void noteLastItem(EngineView* view) {
  // These defaults are set first because an empty section, or a kind noteItem does not handle,
  // leaves them standing.
  view->currentAngle = kDirectionUnknown;
  view->currentPoint = Point2D{0.0f, 0.0f};
  // The entry with the highest number not above the view's item number.
  ItemTreeNode* section = view->targetCursor.section;
  const int16_t number = section ? itemNumberAtOrBefore(section, view->viewItemNumber) : 0;
  if (const Item* found = number > 0 ? findItem(section, number) : nullptr) noteItem(view, *found);
}

void enterFoldedSection(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view || !workspace->root) return;
  SectionCursor cursor = rootCursor(workspace, workspace->root);
  if (ItemTreeNode* folded = lookupSection(workspace, workspace->root, "FOLDED")) cursor.section = folded;
  view->sectionCursor = cursor;
  enterTargetSection(workspace, view, cursor);
}

void enterTargetSection(EngineContext* workspace, EngineView* view, const SectionCursor& cursor) {
  if (!workspace || !view || !cursor.section) return;
  view->targetCursor = cursor;
  // A default step of 0 or below would break the remainder below, so 100 (1.00 in item numbers)
  // takes its place.
  view->viewNumberStep = view->defaultNumberStep > 0 ? view->defaultNumberStep : 100;
  view->flags[0] = 1;
  const int32_t step = view->viewNumberStep;
  const int32_t last = lastItemNumber(cursor.section);
  // With step 100, a last number of 250 gives 250 - 50 + 100 = 300, and 300 gives 400. The sum is
  // kept in 32 bits so that it can pass the 16-bit range before it is tested.
  const int32_t next = last - last % step + step;
  if (next > kLastItemNumber) {
    view->flags[1] = 0;
    view->viewItemNumber = 0;
    return;
  }
  view->flags[1] = 1;
  // New items never take numbers below the workspace's lowest number.
  view->viewItemNumber = static_cast<int16_t>(std::max<int32_t>(next, workspace->lowestNewItemNumber));
  noteLastItem(view);
}

void resetToFoldedSection(EngineContext* workspace, EngineView* view) {
  if (!workspace) return;
  workspace->currentSection = rootCursor(workspace, workspace->root);
  workspace->load.baseSection = workspace->currentSection;
  workspace->load.hasDesign = 1;
  if (view && workspace->root) enterFoldedSection(workspace, view);
}

void startNewDesign(EngineContext* workspace, const char* fileName) {
  if (!workspace) return;
  setWorkspaceFileName(workspace, fileName);
  workspace->load.loadCount = 1;
  // The cursors may still point into the old tree after this, so the reset below has to follow
  // once the new root is in place.
  if (workspace->root) freeItemTree(&workspace->root);
  workspace->root = newNamedSectionNode(nullptr);
  resetToFoldedSection(workspace, currentView());
}

}  // namespace engine
