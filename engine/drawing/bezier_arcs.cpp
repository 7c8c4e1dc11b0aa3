/*
 * Converts between cubic Beziers and chains of arcs or lines, and builds Bezier items directly.
 * List functions replace the caller's list and free the old items, so pointers into it do not
 * survive the call. Going to arcs, approximateBeziersTol picks a tolerance for each curve and
 * bezierToArcs repeats the cutting with more pieces until the joints and ends pass its angle
 * tests. Going back, arcsToBeziers splits wide arcs and sends the parts through arcAsCurve, which
 * takes the handles from arcBezierHandles and falls back to a straight line when they add no
 * curvature.
 */
#include "engine/drawing/bezier_arcs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_settings.h"
#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr int kMaxPieceCap = 30;
// Beyond this many pieces an attempt is taken as it is; the piece counts
// never come near it for finite control points.
constexpr int kPieceLimit = 10000;

Point2D startTangent(const SegmentGeom& s) {
  Point2D t;
  segmentTangentAt(s, s.start, t);
  return t;
}

Point2D endTangent(const SegmentGeom& s) {
  Point2D t;
  segmentTangentAt(s, s.end, t);
  return t;
}

// One attempt: n pieces of equal parameter step, each the arc through its
// start, the curve point at its mid-parameter and its end, or, for three
// points in line, the straight line between the two farthest apart.
void cutIntoPieces(const CurveForm& form, Point2D p0, Point2D p3, int n, std::vector<SegmentGeom>& pieces) {
  pieces.clear();
  Point2D start = p0;
  for (int j = 1; j <= n; ++j) {
    Point2D mid, end;
    // With n = 2 the middles are taken at parameters 0.25 and 0.75 and the joint at 0.5. The last
    // end is set to p3 itself rather than evaluated, so the chain ends exactly on the curve's end.
    evalCurvePoint(form, float((j - 0.5) / n), mid);
    if (j == n) {
      end = p3;
    } else {
      evalCurvePoint(form, float(double(j) / n), end);
    }
    SegmentGeom s;
    // Three points in line have no circle through them. If the curve doubles back on itself, the
    // middle point can lie outside start and end, hence the choice of the farthest pair.
    if (std::fabs(crossProduct(end - mid, mid - start)) < 1e-6f) {
      const float startMid = pointDistance(start, mid);
      const float midEnd = pointDistance(mid, end);
      const float startEnd = pointDistance(start, end);
      if (startEnd >= startMid && startEnd >= midEnd) {
        s = straightSegment(start, end);
      } else if (startMid >= midEnd) {
        s = straightSegment(start, mid);
      } else {
        s = straightSegment(mid, end);
      }
    } else {
      arcThroughThreePoints(start, mid, end, s);
    }
    pieces.push_back(s);
    start = end;
  }
}

// Bridges of piece j (1-based) of n when the curve's length asks for d.
int pieceBridgeCount(int j, int n, int d) {
  if (d <= 0) return 0;
  if (n == 1) return d;
  if (n <= d) return 1;
  // The pieces fall into groups of step, and the middle one of each group gets the bridge. For n =
  // 9 and d = 3, step is 3 and pieces 2, 5 and 8 are chosen.
  const int step = n / d;
  return j % step == (step + 1) / 2 ? 1 : 0;
}

// The alternate line type the pieces are drawn in (all but the middle one),
// or -1 when the line type has none.
int alternateLineType(EngineContext* workspace, int16_t lineType) {
  // Only user types have a table entry to look up, and only an entry of kind TackBridge supplies
  // an alternate, taken from its baseType.
  if (!workspace || lineType < 41 || lineType > 79) return -1;
  const LineTypeEntry* entry = findLineType(workspace, lineType);
  return entry && entry->kind == LineTypeKind::TackBridge ? entry->baseType : -1;
}

LineItem* lineItemFrom(const SegmentGeom& s, int16_t pointage, int16_t lineType, uint8_t marker) {
  LineItem* line = newItemOf<LineItem>();
  line->geometry = s;
  line->pointage = pointage;
  line->typeCode = lineType;
  line->marker = marker;
  return line;
}

// Both handles lie within the point tolerance of the chord p0-p3; for ends
// that coincide, within it of the end point.
bool handlesOnChord(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  Point2D u;
  float chord = 0.0f;
  unitVectorBetween(p0, p3, u, chord);
  // Coinciding ends give no chord direction to measure from, so the handles must then be close to
  // the end point itself.
  if (chord < kTol) return pointDistance(p0, p1) < kTol && pointDistance(p0, p2) < kTol;
  return std::fabs(crossProduct(p1 - p0, u)) < kTol && std::fabs(crossProduct(p2 - p0, u)) < kTol;
}

// One arc item as a BEZIER, or as a straight line (marker 0) when its chord
// is negligible or its handles lie on the chord.
Item* arcAsCurve(const LineItem& arc) {
  BezierItem* curve = newItemOf<BezierItem>();
  // The curve is built first because the chord test needs its handles; when a line is enough, the
  // curve is freed again.
  bezierFromSegmentItem(arc, *curve);
  const SegmentGeom& s = arc.geometry;
  if (pointDistance(s.start, s.end) >= kTol && !handlesOnChord(s.start, curve->control1, curve->control2, s.end))
    return curve;
  Item* dead = curve;
  freeItem(&dead);
  LineItem* line = makeLine(s.start, s.end);
  line->number = arc.number;
  line->typeCode = arc.typeCode;
  line->pointage = arc.pointage;
  line->marker = 0;
  return line;
}

}  // namespace

float bezierApproximationTolerance(int mode, float tolerance, const BezierItem& z) {
  if (mode == kBezierToleranceFixed) return tolerance;
  const float chord = pointDistance(z.start, z.end);
  // Bulge is the distance from the chord to the curve point at parameter 0.5. With a tolerance of
  // 0.0635 and a chord of 10, a bulge of 0.9 gives about 0.0114, while 0.5 gives 0.0064, which is
  // raised to 0.01. A symmetrical S curve crosses its chord at that point and so gets the floor of
  // 0.01.
  if (mode == kBezierToleranceBulge && chord > 0.6f) {
    CurveForm form;
    itemToCurve(z, form);
    Point2D mid, u;
    evalCurvePoint(form, 0.5f, mid);
    float distance = 0.0f;
    unitVectorBetween(z.start, z.end, u, distance);
    const float bulge = std::fabs(crossProduct(mid - z.start, u));
    if (bulge < 0.1f * chord) return std::max(0.01f, 2.0f * tolerance * bulge / chord);
  }
  // A chord of 3 halves the tolerance, 0.0635 becoming about 0.032; very short chords stop at
  // 0.01.
  if (chord < 6.0f) return std::max(0.01f, tolerance * chord / 6.0f);
  return tolerance;
}

void approximateBeziers(EngineContext* workspace, Item** list) {
  approximateBeziersTol(workspace, kBezierToleranceFixed, kBezierArcTolerance, list);
}

void approximateBeziersMode(EngineContext* workspace, int mode, Item** list) {
  approximateBeziersTol(workspace, mode, kBezierArcTolerance, list);
}

void approximateBeziersTol(EngineContext* workspace, int mode, float tolerance, Item** list) {
  if (!list) return;
  // slot points at the link that leads to the current item, so replacing the head works the same
  // way as replacing an item further on.
  Item** slot = list;
  while (*slot) {
    BezierItem* curve = asBezier(*slot);
    if (!curve) {
      slot = &(*slot)->next;
      continue;
    }
    Item* arcs = nullptr;
    bezierToArcs(workspace, bezierApproximationTolerance(mode, tolerance, *curve), false, curve->pointage,
                 curve->typeCode, curve->marker, curve->start, curve->control1, curve->control2, curve->end, &arcs);
    // The link is read before the curve is freed. The walk then moves past the new arcs and hangs
    // the rest behind them, so the pieces are not visited again.
    Item* rest = curve->next;
    Item* dead = curve;
    freeItem(&dead);
    *slot = arcs;
    while (*slot) slot = &(*slot)->next;
    *slot = rest;
  }
}

void bezierToArcs(EngineContext* workspace, float tolerance, bool bridges, int16_t pointage, int16_t lineType,
                  uint8_t marker, Point2D p0, Point2D p1, Point2D p2, Point2D p3, Item** out) {
  *out = nullptr;
  const float l1 = pointDistance(p0, p1);
  const float l2 = pointDistance(p2, p3);
  const float chord = pointDistance(p0, p3);
  const float handles = (l1 + l2) / tolerance;
  // The cap on joint checking grows with the handle lengths: handles of 0.5 each at tolerance
  // 0.0635 give 15.7 and a cap of 16. The negated comparison also sends a NaN quotient to the
  // fixed cap, keeping it out of the integer conversion.
  const int cap = !(handles <= float(kMaxPieceCap)) ? kMaxPieceCap : int(std::max(0.0f, handles)) + 1;

  // End tangents; a handle too short to give one borrows the direction to
  // the next control point.
  bool usable = l1 >= kTol || l2 >= kTol;
  Point2D startDir, endDir;
  float d = 0.0f;
  if (l1 >= kTol) {
    // The else branches use the comma operator: unitVectorBetween fills d first, and then d is
    // tested. A curve with both handles too short is already unusable, whatever these branches
    // find.
    unitVectorBetween(p0, p1, startDir, d);
  } else if (unitVectorBetween(p0, p2, startDir, d), d <= kTol) {
    usable = false;
  }
  if (l2 >= kTol) {
    unitVectorBetween(p2, p3, endDir, d);
  } else if (unitVectorBetween(p1, p3, endDir, d), d <= kTol) {
    usable = false;
  }
  if (!usable) {
    LineItem* line = makeLine(p0, p3);
    line->pointage = pointage;
    line->marker = marker;
    line->typeCode = lineType;
    if (bridges) autoBridgeLine(workspace, *line);
    *out = line;
    return;
  }

  const bool bridging = bridges && workspace;
  // Alternate types and automatic bridges exclude each other; asking for bridges turns the
  // alternate type off.
  const int alternate = bridges ? -1 : alternateLineType(workspace, lineType);
  CurveForm form;
  BezierItem curve;
  curve.kind = ItemKind::Bezier;
  curve.start = p0;
  curve.control1 = p1;
  curve.control2 = p2;
  curve.end = p3;
  itemToCurve(curve, form);

  std::vector<SegmentGeom> pieces;
  int n = 1;
  int bridgeCount = 0;
  float bridgeWidth = 0.0f;
  for (int attempt = 1;; ++attempt) {
    cutIntoPieces(form, p0, p3, n, pieces);
    if (bridging) {
      float total = 0.0f;
      for (const SegmentGeom& s : pieces) total += s.length;
      // The first attempt estimates the length by the chord; later ones add up the pieces just
      // cut, so the bridge count can change between attempts.
      const float length = attempt == 1 ? chord : total;
      bridgeCount = bridgeCountForLength(workspace, length, true);
      bridgeWidth = bridgeWidthForLength(workspace, length);
    }
    const float first = pieces.front().length;
    // For unit tangents the cross product is the sine of the angle between them, so turn limits an
    // angle. A first piece of 5 at tolerance 0.0635 gives about 0.10 for the ends and 0.19 for the
    // joints; longer first pieces are held to smaller angles.
    const float turn =
        first < tolerance ? 0.2f : std::min(0.2f, 8.0f * tolerance / first * std::min(1.0f, tolerance / kBezierArcTolerance));
    bool failed = false;
    // From cap pieces on, joints are no longer tested, and past three pieces the ends are not
    // either. Together these two limits make the loop end.
    if (n < cap) {
      for (int j = 1; j < n && !failed; ++j)
        failed = std::fabs(crossProduct(endTangent(pieces[j - 1]), startTangent(pieces[j]))) > 1.9f * turn;
    }
    if (!failed && n <= 3) {
      if (l1 >= kTol && std::fabs(crossProduct(startDir, startTangent(pieces.front()))) > turn) failed = true;
      if (l2 >= kTol && std::fabs(crossProduct(endDir, endTangent(pieces.back()))) > turn) failed = true;
    }
    if (!failed || n >= kPieceLimit) break;
    if (bridging && bridgeCount > 0) {
      // Counts go to odd multiples of the bridge count, so that each bridge has a middle piece to
      // sit on. A steady count of 3 gives n = 1, 3, 9, 15.
      n = attempt == 1 ? bridgeCount : bridgeCount * (2 * ((2 * bridgeCount + n) / (2 * bridgeCount)) + 1);
    } else {
      ++n;
      // An alternate type needs a single middle piece, so even counts are skipped: 1, 3, 5 and so
      // on.
      if (alternate >= 0 && n % 2 == 0) ++n;
    }
  }

  Item* head = nullptr;
  Item* tail = nullptr;
  const int middle = (n + 1) / 2;
  for (int j = 1; j <= n; ++j) {
    const SegmentGeom& s = pieces[j - 1];
    const int16_t type = alternate >= 0 && j != middle ? int16_t(alternate) : lineType;
    LineItem* line = lineItemFrom(s, pointage, type, marker);
    if (bridging) {
      const int count = pieceBridgeCount(j, n, bridgeCount);
      if (count > 0) {
        BridgeLayout layout;
        layout.mode = 1;
        layout.bridgeCount = int16_t(count);
        // The bridge is held below four fifths of its piece, so part of the piece remains on both
        // sides.
        layout.bridgeWidth = std::min(bridgeWidth, 0.8f * s.length - kTol);
        setLineBridges(&layout, line);
      }
    }
    flattenArcItem(line);  // a nearly straight piece becomes a line
    appendWithTail(line, &head, &tail);
  }
  *out = head;
}

void arcBezierHandles(const SegmentGeom& arc, Point2D& p1, Point2D& p2) {
  const float sweep = arc.sweep;
  // The floor keeps the division below defined for a full circle, whose ends coincide.
  const float chord = std::max(kTol, pointDistance(arc.start, arc.end));
  const float a0 = segmentStartTangentAngle(arc);
  const float a1 = segmentEndTangentAngle(arc);
  // For a quarter circle of radius 1, length / chord is 1.111 and k comes to about 0.554. The
  // inward turn e is then only about 0.003 radians, but it grows with nearly the fifth power of
  // the sweep. A sweep of 0 gives e = 0, because exp of minus infinity is 0.
  const float k = float(std::exp(1.55 * std::log(double(arc.length) / chord))) * chord * 0.332974f;
  float e = float(std::exp(4.9 * std::log(std::fabs(double(sweep))))) * 3.49e-4f;
  if (sweep < 0.0f) e = -e;
  p1 = Point2D{arc.start.x + k * float(std::cos(double(a0) + e)), arc.start.y + k * float(std::sin(double(a0) + e))};
  // The second handle points back from the end, half a turn from the end tangent, and is turned by
  // e the opposite way from the first so that the two stay symmetrical.
  const double back = double(a1) + double(kHalfTurn) - e;
  p2 = Point2D{arc.end.x + k * float(std::cos(back)), arc.end.y + k * float(std::sin(back))};
}

void arcsToBeziers(Item** list) {
  if (!list) return;
  Item* head = nullptr;
  Item* tail = nullptr;
  for (const Item* item = *list; item; item = item->next) {
    const LineItem* arc = asLine(item);
    if (arc && arc->geometry.radius > 0.0f) {
      const SegmentGeom& s = arc->geometry;
      // Adding 0.95 rounds up but allows a twentieth of a quarter turn extra: 90 degrees gives 1,
      // 95 gives 2, 180 gives 2 and 360 gives 4.
      const int n = int(std::fabs(s.sweep) / kQuarterTurn + 0.95f);
      if (n < 2) {
        appendWithTail(arcAsCurve(*arc), &head, &tail);
        continue;
      }
      // Equal pieces of the arc, the last ending exactly at its end.
      const float startAngle = angleAboutCentre(s.centre, s.start);
      const float step = s.sweep / float(n);
      // The working copy drops the arc's link and bridge pointer, so neither is shared with the
      // item that is freed later.
      LineItem piece = *arc;
      piece.next = nullptr;
      piece.bridges = nullptr;
      piece.geometry.sweep = step;
      piece.geometry.length = std::fabs(step) * s.radius;
      Point2D from = s.start;
      for (int i = 1; i <= n && engineStatus().statusCode.isBlank(); ++i) {
        piece.geometry.start = from;
        if (i == n) {
          piece.geometry.end = s.end;
        } else {
          // Each joint is computed from the start angle, not from the previous joint, so rounding
          // does not build up along the arc.
          polarPoint(s.centre, s.radius, startAngle + float(i) * step, piece.geometry.end);
        }
        appendWithTail(arcAsCurve(piece), &head, &tail);
        from = piece.geometry.end;
      }
      continue;
    }
    const BezierItem* curve = asBezier(item);
    // Beziers that are really straight lines are simplified here; straight line items fall through
    // to the plain copy below.
    if (curve && handlesOnChord(curve->start, curve->control1, curve->control2, curve->end)) {
      LineItem* line = makeLine(curve->start, curve->end);
      line->number = curve->number;
      line->typeCode = curve->typeCode;
      line->pointage = curve->pointage;
      line->marker = 0;
      appendWithTail(line, &head, &tail);
      continue;
    }
    appendWithTail(copyItem(item), &head, &tail);
  }
  if (tail) tail->next = nullptr;
  freeItemList(list);
  *list = head;
}

void bezierFromSegmentItem(const LineItem& line, BezierItem& out) {
  const SegmentGeom& s = line.geometry;
  out.kind = ItemKind::Bezier;
  out.number = line.number;
  out.typeCode = line.typeCode;
  out.pointage = line.pointage;
  out.marker = line.marker;
  out.start = s.start;
  out.end = s.end;
  if (s.radius > 0.0f) {
    arcBezierHandles(s, out.control1, out.control2);
  } else {
    pointAtDistanceOnSegment(s, 0.35f * s.length, out.control1);
    pointAtDistanceOnSegment(s, 0.65f * s.length, out.control2);
  }
}

Point2D bezierSpanningList(const Item* list, BezierItem& curve) {
  if (!list) return curve.end;
  const Item* lastItem = list;
  while (lastItem->next) lastItem = lastItem->next;
  // The first and last items as cubics.
  auto asCubic = [&](const Item* item) {
    // An item that is neither a Bezier nor a line keeps the template's own points.
    BezierItem cubic = curve;
    cubic.next = nullptr;
    cubic.kind = ItemKind::Bezier;
    if (const BezierItem* z = asBezier(item)) {
      cubic = *z;
      cubic.next = nullptr;
    } else if (const LineItem* line = asLine(item)) {
      bezierFromSegmentItem(*line, cubic);
    }
    return cubic;
  };
  // Both end cubics are taken before the template is written, since they may have started as
  // copies of it.
  const BezierItem first = asCubic(list);
  const BezierItem last = asCubic(lastItem);
  const float span = itemListLength(list);
  const float firstLength = std::max(kTol, itemLength(&first));
  const float lastLength = std::max(kTol, itemLength(&last));
  const Point2D p0 = first.start;
  const Point2D p3 = last.end;
  curve.start = p0;
  // The handles grow with the distance the single cubic has to cover. For items of length 10, 20
  // and 10, both are stretched fourfold.
  curve.control1 = addPoints(p0, scaleVector(span / firstLength, first.control1 - p0));
  curve.end = p3;
  curve.control2 = addPoints(p3, scaleVector(span / lastLength, last.control2 - p3));
  return p3;
}

Item* ellipseAsBeziers(Point2D p, Point2D q, int16_t lineType) {
  constexpr float k = 0.552185f;
  const Point2D m = midPoint(p, q);
  const float hx = (q.x - p.x) / 2.0f;
  const float hy = (q.y - p.y) / 2.0f;
  const Point2D left{p.x, m.y}, bottom{m.x, p.y}, right{q.x, m.y}, top{m.x, q.y};
  // For p = (0, 0) and q = (4, 2) the first quarter runs from (0, 1) to (2, 0) with handles at
  // about (0, 0.45) and (0.90, 0). The order is counterclockwise while p is the lower left corner;
  // exchanging only the x values reverses it.
  const Point2D quarters[4][4] = {
      {left, {p.x, m.y - k * hy}, {m.x - k * hx, p.y}, bottom},
      {bottom, {m.x + k * hx, p.y}, {q.x, m.y - k * hy}, right},
      {right, {q.x, m.y + k * hy}, {m.x + k * hx, q.y}, top},
      {top, {m.x - k * hx, q.y}, {p.x, m.y + k * hy}, left},
  };
  Item* head = nullptr;
  Item* tail = nullptr;
  for (const auto& c : quarters) {
    BezierItem* curve = newItemOf<BezierItem>();
    curve->typeCode = lineType;
    curve->pointage = 0;
    curve->marker = 0;
    curve->number = 0;
    curve->start = c[0];
    curve->control1 = c[1];
    curve->control2 = c[2];
    curve->end = c[3];
    appendWithTail(curve, &head, &tail);
  }
  return head;
}

void newBezierItem(Point2D p0, Point2D p1, Point2D p2, Point2D p3, BezierItem** out, int& counter) {
  BezierItem* curve = newItemOf<BezierItem>();
  curve->typeCode = 14;
  curve->pointage = 0;
  // Numbers are 16 bits wide, so 327 is the highest counter whose number, 32700, fits.
  curve->number = int16_t(counter * 100);
  curve->start = p0;
  curve->control1 = p1;
  curve->control2 = p2;
  curve->end = p3;
  ++counter;
  *out = curve;
}

void newLineItemNumbered(Point2D p, Point2D q, LineItem** out, int& counter) {
  *out = nullptr;
  // Coinciding points leave the counter alone, so a skipped line uses up no number.
  if (pointsCoincide(p, q)) return;
  LineItem* line = makeLine(p, q);
  line->number = int16_t(counter * 100);
  ++counter;
  *out = line;
}

}  // namespace engine
