// "TOOl": each chain of one tool's paths becomes the closed outline of the
// area the tool sweeps: the path offset by half the tool width to both
// sides, round joins at outer corners, trimmed inner corners and half-circle
// ends. Every other item passes through unchanged.
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/diemaking/tool_path_stages_internal.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
// Marks startDirection.x as unset. A real direction is about one unit long, so its x can't reach
// this value.
constexpr float kNone = 1e11f;
constexpr float kPiF = 3.1415927f;

ToolOutlineState* outlineState(ScanFilterNode* stage) { return static_cast<ToolOutlineState*>(stage->scanLink); }

// The tool of a path (its pointage modulo 10, sign kept), 0 when it is none.
int toolOf(const LineItem& line) {
  if (line.typeCode != kToolPathLineType) return 0;
  return line.pointage % 10;
}

// Tools 1 to 7 map to entries 0 to 6. The 0 for any other number makes toolOutlineStageItem pass
// the path through.
float halfWidth(const ToolOutlineState& s, int tool) {
  return tool >= 1 && tool <= 7 ? s.halfWidths[size_t(tool - 1)] : 0.0f;
}

// A piece of the path with other geometry: number, line type and pointage
// kept, marker cleared, no bridges.
LineItem* pieceOf(const LineItem& path, const SegmentGeom& g) {
  LineItem* piece = linePieceOf(path, g);
  piece->marker = 0;
  return piece;
}

// The right and left offset pieces of one path (either may be null).
void offsetToolSides(const LineItem& path, float h, LineItem** right, LineItem** left) {
  *right = nullptr;
  *left = nullptr;
  // The right piece runs with the path and the left one against it, so that both sides chain into
  // one counterclockwise loop. A path from (0,0) to (10,0) with h 2 gives (0,-2) to (10,-2) on the
  // right and (10,2) to (0,2) on the left.
  const SegmentGeom& g = path.geometry;
  if (isStraight(g)) {
    if (g.length < kTol) return;
    const Point2D u{(g.end.x - g.start.x) / g.length, (g.end.y - g.start.y) / g.length};
    const Point2D n{-u.y, u.x};
    SegmentGeom r = straightSegment({g.start.x - h * n.x, g.start.y - h * n.y}, {g.end.x - h * n.x, g.end.y - h * n.y});
    SegmentGeom l = straightSegment({g.end.x + h * n.x, g.end.y + h * n.y}, {g.start.x + h * n.x, g.start.y + h * n.y});
    r.length = l.length = g.length;
    *right = pieceOf(path, r);
    *left = pieceOf(path, l);
    return;
  }
  if (std::fabs(g.sweep) * g.radius < kTol) return;
  // A counterclockwise arc has its centre on the left, so its right side is the wider one: radius
  // 10 and h 2 give 12 on the right and 8 on the left. A clockwise arc swaps them.
  const float signedH = g.sweep < 0.0f ? -h : h;
  auto arcPiece = [&](float radius, bool reversed) -> LineItem* {
    // When h reaches the radius, the inner side shrinks to nothing and has no piece.
    if (radius < kTol) return nullptr;
    const Point2D a = normalizedOr(g.start - g.centre, 0.0f, Point2D{1.0f, 0.0f});
    const Point2D b = normalizedOr(g.end - g.centre, 0.0f, Point2D{1.0f, 0.0f});
    SegmentGeom s;
    s.centre = g.centre;
    s.radius = radius;
    const Point2D ps{g.centre.x + radius * a.x, g.centre.y + radius * a.y};
    const Point2D pe{g.centre.x + radius * b.x, g.centre.y + radius * b.y};
    s.start = reversed ? pe : ps;
    s.end = reversed ? ps : pe;
    s.sweep = reversed ? -g.sweep : g.sweep;
    s.length = std::fabs(g.sweep) * radius;
    return pieceOf(path, s);
  };
  *right = arcPiece(g.radius + signedH, false);
  *left = arcPiece(g.radius - signedH, true);
}

// The arc of radius f about the centre from one point to another turning
// counterclockwise by the sweep.
LineItem* arcAbout(const LineItem& model, Point2D centre, float f, Point2D from, Point2D to, float sweep) {
  SegmentGeom g;
  g.centre = centre;
  g.radius = f;
  g.start = from;
  g.end = to;
  g.sweep = sweep;
  // The sweep is in radians and not negative here, so no absolute value is needed.
  g.length = sweep * f;
  return pieceOf(model, g);
}

// One side with the joins between its pieces and the cap at its end; the
// list is consumed.
void emitOutlineSide(ScanFilterNode* stage, Item* side, Point2D capCentre, Point2D capDirection,
                     const LineItem& model, float f) {
  // Each pass trims the end of one piece and the start of the next, so a piece is copied out only
  // after both its ends are settled.
  for (Item* item = side; item; item = item->next) {
    auto* a = static_cast<LineItem*>(item);
    auto* b = static_cast<LineItem*>(item->next);
    LineItem* join = nullptr;
    if (b) {
      const Point2D na = leftNormalAt(a->geometry, true);
      const Point2D nb = leftNormalAt(b->geometry, false);
      const float cross = crossProduct(na, nb);
      const float dot = dotProduct(na, nb);
      // A left turn opens a gap on this side, which an arc about the path's own corner fills; from
      // east to north the normals go from (0,1) to (-1,0) and the sweep is a quarter turn. A full
      // reversal has a cross product near zero and a negative dot product, and gets a half turn.
      if (cross > kTol || (std::fabs(cross) < kTol && dot < 0.0f)) {
        float length = 0.0f, sweep = 0.0f;
        vectorToPolar(dot, cross, length, sweep);
        if (sweep < 0.0f) sweep += 2.0f * kPiF;
        const Point2D corner{a->geometry.end.x + f * na.x, a->geometry.end.y + f * na.y};
        join = arcAbout(model, corner, f, a->geometry.end, b->geometry.start, sweep);
      } else if (cross < -kTol) {
        // segmentsMeet leaves this value alone when the pieces don't cross. The end of the first
        // piece then moves to the start of the second, and the side stays connected.
        Point2D meet = b->geometry.start;
        segmentsMeet(a->geometry, b->geometry, meet);
        moveSegmentEndTo(a->geometry, meet);
        moveSegmentStartTo(b->geometry, meet);
      }
    }
    appendItemToList(stage, copyItem(a));
    if (join) appendItemToList(stage, join);
  }
  // The direction points from the end of this side to the start of the other. For a path from
  // (0,0) to (10,0) with f 2, the cap after the right side goes from (10,-2) about (10,0) to
  // (10,2).
  const Point2D from{capCentre.x - f * capDirection.x, capCentre.y - f * capDirection.y};
  const Point2D to{capCentre.x + f * capDirection.x, capCentre.y + f * capDirection.y};
  appendItemToList(stage, arcAbout(model, capCentre, f, from, to, kPiF));
  freeItemList(&side);
}

void flushToolOutline(ScanFilterNode* stage) {
  ToolOutlineState* s = outlineState(stage);
  if (s->right && s->startDirection.x != kNone) {
    // A copy is needed because emitOutlineSide frees the right side, while the second call still
    // uses the model.
    auto* model = static_cast<LineItem*>(copyItem(s->right));
    const float f = halfWidth(*s, toolOf(*model));
    Item* right = s->right;
    Item* left = s->left;
    // Cleared before the lists are consumed, so that the freeing below can't touch them again.
    s->right = nullptr;
    s->left = nullptr;
    emitOutlineSide(stage, right, s->lastEnd, s->endNormal, *model, f);
    emitOutlineSide(stage, left, s->firstStart, s->startDirection, *model, f);
    Item* gone = model;
    freeItem(&gone);
  }
  freeItemList(&s->right);
  freeItemList(&s->left);
  s->startDirection.x = kNone;
}

}  // namespace

// Unit normal to the left of the direction of travel, at the end or the start. On a
// counterclockwise arc it points to the centre: at (5,0) on a circle of radius 5 about the origin
// it is (-1,0). Pieces too short to have a direction get (0,1).
Point2D leftNormalAt(const SegmentGeom& g, bool atEnd) {
  if (g.length < kTol) return {0.0f, 1.0f};
  if (isStraight(g)) return {(g.start.y - g.end.y) / g.length, (g.end.x - g.start.x) / g.length};
  const Point2D p = atEnd ? g.end : g.start;
  const float b = g.sweep < 0.0f ? g.radius : -g.radius;
  if (b == 0.0f) return {0.0f, 1.0f};
  return {(p.x - g.centre.x) / b, (p.y - g.centre.y) / b};
}

void moveSegmentEndTo(SegmentGeom& g, Point2D p) {
  if (isStraight(g)) {
    g.end = p;
    g.length = hypotLength(p - g.start);
    return;
  }
  // The radius stays as it is, so the point should lie on the circle. Pulling the end of a
  // counterclockwise arc back from 90 to 80 degrees gives a change of -10, which shortens the
  // sweep by 10.
  const float change = normalizeAngle(double(angleAboutCentre(g.centre, p)) - angleAboutCentre(g.centre, g.end));
  g.sweep += change;
  g.end = p;
  g.length = std::fabs(g.sweep) * hypotLength(p - g.centre);
}

void moveSegmentStartTo(SegmentGeom& g, Point2D p) {
  if (isStraight(g)) {
    g.start = p;
    g.length = hypotLength(g.end - p);
    return;
  }
  // Subtracted, unlike at the end: moving the start forward by 10 degrees takes a counterclockwise
  // sweep from 90 to 80.
  const float change = normalizeAngle(double(angleAboutCentre(g.centre, p)) - angleAboutCentre(g.centre, g.start));
  g.sweep -= change;
  g.start = p;
  g.length = std::fabs(g.sweep) * g.radius;
}

namespace {

// Whether the point lies on the piece (within its sweep for an arc, between
// its ends for a line).
bool onPiece(const SegmentGeom& g, Point2D p) {
  if (isStraight(g)) {
    const float t = projectionAlong(g.start, g.end, p);
    return t >= -1e-4f && t <= 1.0f + 1e-4f;
  }
  float a = angleAboutCentre(g.centre, p) - angleAboutCentre(g.centre, g.start);
  const double twoPi = 2.0 * 3.14159265358979;
  // The angle from the start is wrapped into the direction of the sweep before the two are
  // compared. With a counterclockwise arc starting at 350 degrees, a point at 10 gives -340, which
  // becomes 20. The small margin keeps a point just before the start from wrapping to nearly a
  // full turn.
  if (g.sweep >= 0.0f) {
    while (a < -1e-4f) a += float(twoPi);
    while (a > twoPi) a -= float(twoPi);
    return a <= g.sweep + 1e-4f;
  }
  while (a > 1e-4f) a -= float(twoPi);
  while (a < -twoPi) a += float(twoPi);
  return a >= g.sweep - 1e-4f;
}

// Crossings of the piece's line or circle with the circle about c of radius r.
int circleCrossings(const SegmentGeom& g, Point2D c, float r, Point2D out[2]) {
  if (isStraight(g)) {
    const Point2D d = g.end - g.start;
    const double a = double(d.x) * d.x + double(d.y) * d.y;
    const double bx = g.start.x - c.x, by = g.start.y - c.y;
    const double b = 2.0 * (bx * d.x + by * d.y);
    const double k = bx * bx + by * by - double(r) * r;
    const double disc = b * b - 4.0 * a * k;
    // No crossing for a piece without length or a line that misses the circle. A line that just
    // touches gives the same point twice. Nothing is clipped to the piece here; segmentsMeet does
    // that with onPiece.
    if (a <= 0.0 || disc < 0.0) return 0;
    const double s = std::sqrt(disc);
    int n = 0;
    for (double t : {(-b - s) / (2 * a), (-b + s) / (2 * a)})
      out[n++] = {float(g.start.x + t * d.x), float(g.start.y + t * d.y)};
    return n;
  }
  const double dx = c.x - g.centre.x, dy = c.y - g.centre.y;
  const double d = engine::hypotLengthD(c - g.centre);
  const double r0 = g.radius;
  // Circles with a common centre, too far apart or one inside the other don't cross.
  if (d <= 0.0 || d > r0 + r || d < std::fabs(r0 - r)) return 0;
  const double along = (r0 * r0 - double(r) * r + d * d) / (2 * d);
  // Half the chord between the crossings, which lies at distance along from the first centre: two
  // radii of 5 with centres 6 apart give along 3 and h 4. The lower bound of 0 catches rounding
  // where the circles touch.
  const double h = std::sqrt(std::max(0.0, r0 * r0 - along * along));
  const double mx = g.centre.x + along * dx / d, my = g.centre.y + along * dy / d;
  out[0] = {float(mx - h * dy / d), float(my + h * dx / d)};
  out[1] = {float(mx + h * dy / d), float(my - h * dx / d)};
  return 2;
}

}  // namespace

// Finds the crossing that lies on both pieces and, of two, the one nearer the end of a, which is
// the one at the corner being trimmed. Without one it returns false and leaves out unchanged.
bool segmentsMeet(const SegmentGeom& a, const SegmentGeom& b, Point2D& out) {
  Point2D found[2];
  int n = 0;
  if (isStraight(a) && isStraight(b)) {
    int ok = 0;
    lineIntersectionFlag(a.start, a.end, b.start, b.end, ok, found[0]);
    n = ok ? 1 : 0;
  } else if (!isStraight(b)) {
    n = circleCrossings(a, b.centre, b.radius, found);
  } else {
    n = circleCrossings(b, a.centre, a.radius, found);
  }
  bool any = false;
  float best = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (!onPiece(a, found[i]) || !onPiece(b, found[i])) continue;
    const float d = pointDistance(found[i], a.end);
    if (!any || d < best) {
      best = d;
      out = found[i];
      any = true;
    }
  }
  return any;
}

void toolOutlineStageItem(ScanFilterNode* stage, const Item* item) {
  ToolOutlineState* s = outlineState(stage);
  engineStatus().statusCode.clear();
  const LineItem* path = asLine(item);
  const int tool = path ? toolOf(*path) : 0;
  if (path && tool >= 1 && tool <= 7 && halfWidth(*s, tool) > 0.0f) {
    const float h = halfWidth(*s, tool);
    const SegmentGeom& g = path->geometry;
    bool continues = tool == s->lastTool && std::fabs(g.start.x - s->lastEnd.x) <= kTol &&
                     std::fabs(g.start.y - s->lastEnd.y) <= kTol;
    if (continues) {
      const float gap = pointDistance(s->lastStart, g.end);
      // A sharp turn back, where both paths are longer than the gap between their far ends and the
      // tool covers that gap, starts a new outline. With h 2, two paths of length 10 whose far
      // ends are 3 apart are split, since 3 is below the width of 4.
      const bool doublesBack =
          s->lastLength != 0.0f && g.length > gap && s->lastLength > gap && 2.0f * h + kTol > gap;
      continues = !doublesBack;
    }
    // Must come before the fields below are overwritten, because the caps of the old chain still
    // use its last end and end normal.
    if (!continues) flushToolOutline(stage);
    s->lastEnd = g.end;
    s->lastStart = g.start;
    s->lastLength = g.length;
    s->lastTool = static_cast<int16_t>(tool);
    const Point2D startNormal = leftNormalAt(g, false);
    s->endNormal = leftNormalAt(g, true);
    if (!s->right && !s->left) {
      s->firstStart = g.start;
      // Points to the right side, the way the closing cap runs from the end of the left side back
      // to the start of the right.
      s->startDirection = {-startNormal.x, -startNormal.y};
    }
    LineItem* right = nullptr;
    LineItem* left = nullptr;
    offsetToolSides(*path, h, &right, &left);
    if (right) appendItem(&s->right, right);
    // Put in front, so the left list runs from the last path back to the first, matching its
    // reversed pieces.
    if (left) prependItem(&s->left, left);
    return;
  }
  if (item->kind == ItemKind::Section) {
    ++s->depth;
  } else if (item->kind == ItemKind::End) {
    --s->depth;
    // The chain ends with its section, and its outline goes out ahead of the End item.
    flushToolOutline(stage);
  }
  appendItemToList(stage, copyItem(item));
}

}  // namespace engine
