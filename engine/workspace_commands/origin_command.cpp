/*
 * Re-bases a design on a placement P: the items go through its inverse Q, and the view is adjusted
 * the opposite way, so the two changes cancel on the screen. originCommand works out both
 * transforms and stops on a pending status before anything is changed. Then it transforms the tree
 * and, for a plotted design with a view, hands P and Q to followOrigin.
 */
#include "engine/workspace_commands/origin_command.h"

#include <cmath>

#include "engine/base/item_filter.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/placement.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int32_t kPositionSymbol = 1;

Point2D mapped(const Transform2D& t, Point2D p) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}

// The view follows the moved origin: what it shows stays where it was.
void followOrigin(EngineView* view, const Transform2D& p, const Transform2D& q) {
  ViewPlotState& s = view->plotState;
  // Drawn before the transforms below change, so the new origin is given in old coordinates, as P
  // of (0, 0).
  if (s.showPosition && s.positionShown && !s.suppressMarker)
    drawPositionSymbols(kPositionSymbol, mapped(p, Point2D{0.0f, 0.0f}), s.drawnPosition, s.direction,
                        s.drawnDirection);
  // P goes in front of the old transform because the stored coordinates are now Q of the old ones.
  // With P a shift by (10, 5), an item at (12, 5) is stored as (2, 0), and P takes it back to (12,
  // 5) before the old mapping applies.
  composeTransform(p, view->transform, view->transform);
  invertTransform(view->transform, view->inverseTransform);
  composeTransform(p, s.plotTransform, s.plotTransform);
  s.position = mapped(q, s.position);
  s.drawnPosition = s.position;
  view->currentPoint = mapped(q, view->currentPoint);
  if (s.direction < kNoDirection) {
    // A direction is mapped through two points, which drops the shift in Q; with P turned by 30
    // degrees, 90 degrees becomes 60.
    const Point2D from = mapped(q, Point2D{0.0f, 0.0f});
    const Point2D to = mapped(q, Point2D{std::cos(s.direction), std::sin(s.direction)});
    float length = 0.0f;
    polarBetween(from, to, length, s.direction);
  }
  s.drawnDirection = s.direction;
  for (RangeNode* category = view->filter.windows; category; category = category->nextCategory)
    for (RangeNode* w = category; w; w = w->nextRange) {
      BoundingBox box;
      box.xmin = w->window[0];
      box.xmax = w->window[1];
      box.ymin = w->window[2];
      box.ymax = w->window[3];
      BoundingBox moved;
      transformBox(q, box, &moved);
      w->window = {moved.xmin, moved.xmax, moved.ymin, moved.ymax};
    }
}

}  // namespace

void originCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  resetCommandFilterState();
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Transform2D p = identityTransform();
  if (!getPlacementPoint(g, unit, p) || !g.statusCode.isBlank()) return;
  Transform2D q;
  invertTransform(p, q);
  if (!g.statusCode.isBlank()) return;
  transformSubtree(workspace->root, q);
  if (workspace->markState.plotted && call.view) followOrigin(call.view, p, q);
}

}  // namespace engine
