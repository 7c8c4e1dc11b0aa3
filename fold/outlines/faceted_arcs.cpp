/*
 * Turns chains of short straight lines in an item list back into arcs, in place. One walk over the
 * list grows a candidate run from the current line, draws a trial arc through three of the run's
 * points and swaps it in only when the whole run lies close enough to it. The walk holds the
 * address of the link to the current item rather than the item, so a replacement also works at the
 * head of the list. Whatever the outcome, it then moves on past what it has judged.
 */
#include "fold/outlines/faceted_arcs.h"

#include <cmath>
#include <vector>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segments.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kJoinTolerance = engine::kPointTolerance;
// For a first piece 0.2 long the share allows 0.15 x 0.2 + 0.005 = 0.035; from a length of about
// 0.27 on, the fixed 0.045 is the tighter limit.
constexpr float kLengthSpread = 0.045f;
constexpr float kLengthShare = 0.15f;
constexpr float kLengthSlack = engine::kPointTolerance;
// As angles, 0.8 lets neighbours turn by about 37 degrees and 0.97 by about 14.
constexpr float kCutTurnCosine = 0.8f;
constexpr float kOtherTurnCosine = 0.97f;
constexpr size_t kCirclePieces = 6;

const LineItem* straightPiece(const Item* item) {
  if (!item || item->kind != engine::ItemKind::Line) return nullptr;
  const auto* line = static_cast<const LineItem*>(item);
  return line->geometry.radius < 0.0f ? line : nullptr;
}

float turnCosine(const SegmentGeom& a, const SegmentGeom& b) {
  const float la = engine::hypotLength(a.start - a.end);
  const float lb = engine::hypotLength(b.start - b.end);
  // A piece without length has no direction; it counts as no turn, so its angle cannot end a run.
  if (la <= 0.0f || lb <= 0.0f) return 1.0f;
  return ((a.end.x - a.start.x) * (b.end.x - b.start.x) + (a.end.y - a.start.y) * (b.end.y - b.start.y)) / (la * lb);
}

float cosineLimit(int16_t lineType) { return lineType == 1 || lineType == 261 ? kCutTurnCosine : kOtherTurnCosine; }

// Distance of q from the arc's circle, or from the straight line's segment.
float distanceFromArc(Point2D q, const SegmentGeom& arc) {
  if (arc.radius > 0.0f) return std::fabs(engine::hypotLength(q - arc.centre) - arc.radius);
  const float dx = arc.end.x - arc.start.x;
  const float dy = arc.end.y - arc.start.y;
  const float l2 = dx * dx + dy * dy;
  float t = l2 > 0.0f ? ((q.x - arc.start.x) * dx + (q.y - arc.start.y) * dy) / l2 : 0.0f;
  t = std::fmin(1.0f, std::fmax(0.0f, t));
  return engine::hypotLength(q - engine::Point2D{arc.start.x + t * dx, arc.start.y + t * dy});
}

// The run of pieces that may be refitted from first on.
std::vector<const LineItem*> growRun(const LineItem* first, float longestPiece) {
  std::vector<const LineItem*> run{first};
  const float l0 = first->geometry.length;
  const float limit = cosineLimit(first->typeCode);
  for (const Item* next = first->next; next; next = next->next) {
    const LineItem* piece = straightPiece(next);
    if (!piece || piece->typeCode != first->typeCode) break;
    const float l = piece->geometry.length;
    const float spread = std::fabs(l - l0);
    if (l >= longestPiece || spread > kLengthSpread || spread > kLengthShare * l0 + kLengthSlack) break;
    const SegmentGeom& before = run.back()->geometry;
    if (engine::hypotLength(before.end - piece->geometry.start) > kJoinTolerance) break;
    if (turnCosine(before, piece->geometry) < limit) break;
    run.push_back(piece);
    // The run is back at its start. The closing piece stays in the run, and the caller recognises
    // the loop by the same test.
    if (engine::hypotLength(piece->geometry.end - first->geometry.start) <= kJoinTolerance) break;
  }
  return run;
}

bool fits(const std::vector<const LineItem*>& run, const SegmentGeom& arc, float tolerance) {
  for (const LineItem* piece : run) {
    const SegmentGeom& g = piece->geometry;
    // Middles are tested too because a chord strays furthest from its arc there: both ends can lie
    // on the circle while the piece cuts well inside it.
    const Point2D middle{0.5f * (g.start.x + g.end.x), 0.5f * (g.start.y + g.end.y)};
    if (distanceFromArc(g.end, arc) > tolerance || distanceFromArc(middle, arc) > tolerance) return false;
  }
  return distanceFromArc(run.front()->geometry.start, arc) <= tolerance;
}

}  // namespace

int refitFacetedArcs(Item** list, float tolerance, float longestPiece) {
  if (!list) return 0;
  int replaced = 0;
  Item** slot = list;
  while (*slot) {
    const LineItem* first = straightPiece(*slot);
    if (!first || first->geometry.length >= longestPiece) {
      slot = &(*slot)->next;
      continue;
    }
    std::vector<const LineItem*> run = growRun(first, longestPiece);
    bool closes = run.size() > 1 &&
                  engine::hypotLength(run.back()->geometry.end - first->geometry.start) <= kJoinTolerance;
    if (closes && run.size() <= kCirclePieces) {
      // The dropped piece stays in the list as the item after the run, and the walk meets it next.
      run.pop_back();
      closes = false;
    }
    if (run.size() < 2) {
      slot = &(*slot)->next;
      continue;
    }
    const Point2D start = first->geometry.start;
    // With 8 pieces this is the end of run[3], point 4; with 5 pieces it is the end of run[1],
    // point 2.
    const Point2D middle = run[run.size() / 2 - 1]->geometry.end;  // point n / 2 of the run's n + 1
    SegmentGeom arc;
    engine::arcThroughThreePoints(start, middle, closes ? start : run.back()->geometry.end, arc);
    if (!fits(run, arc, tolerance)) {
      // The whole run is passed over; no shorter run is tried from its later pieces.
      slot = &const_cast<LineItem*>(run.back())->next;
      continue;
    }
    Item* made = nullptr;
    engine::itemFromSegment(arc, first->typeCode, &made);
    made->number = first->number;
    Item* rest = run.back()->next;
    // Cutting the run off from the rest makes the freeing stop at its last piece. From then on
    // first and run point to freed items, so type and number are taken over before.
    const_cast<LineItem*>(run.back())->next = nullptr;
    Item* old = *slot;
    engine::freeItemList(&old);
    made->next = rest;
    *slot = made;
    slot = &made->next;
    ++replaced;
  }
  return replaced;
}

}  // namespace fold
