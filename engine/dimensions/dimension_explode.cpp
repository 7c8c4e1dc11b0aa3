/*
 * Breaks a dimension into extension lines, line parts, heads or arrow items, markers and text,
 * appended to the caller's list. explodeDimension first converts the value and refreshes the
 * layout if the view wants its own units, then hands over to the routine for the kind. Head mode 1
 * asks for filled heads, mode 2 for arrow items in place of lines with drawn heads. Extension
 * lines pass through a ring of recent lines kept for each workspace, so stretches covered by a
 * remembered line are left out. A set engine status ends the work early and leaves the pieces made
 * so far in the list.
 */
#include "engine/dimensions/dimension_explode.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_lines.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_globals.h"
#include "engine/session/number_format.h"

namespace engine {

namespace {

struct ExtensionLineRecord {
  Point2D start;
  Point2D vector;  // end - start
};

// The newest record is records[newest]; the one after it (cyclically) is the
// oldest.
struct ExtensionLineRing {
  // Grows up to kExtensionLineRingSize records; after that each new record overwrites the oldest.
  std::vector<ExtensionLineRecord> records;
  size_t newest = 0;
};

// The rings are keyed by the workspace's address and stay until clearExtensionLineRing removes
// them.
std::unordered_map<const EngineContext*, ExtensionLineRing>& rings() {
  static std::unordered_map<const EngineContext*, ExtensionLineRing> all;
  return all;
}

bool statusSet() { return !engineStatus().statusCode.isBlank(); }

int16_t pieceType(const DimensionItem& dim) { return dim.typeCode > 40 ? int16_t(20) : dim.typeCode; }

LineItem* newPiece(const SegmentGeom& geometry, int16_t lineType, int16_t pen = kPlainPen) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->pen = pen;
  line->geometry = geometry;
  return line;
}

// sweep is the turn from start to tip, 0 for a straight shaft.
ArrowItem* newArrow(Point2D start, Point2D tip, float sweep, int16_t lineType, int16_t style, float size,
                    float width) {
  auto* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = lineType;
  arrow->start = start;
  arrow->end = tip;
  arrow->sweep = sweep;
  arrow->head = style;
  arrow->size = size;
  arrow->width = width;
  return arrow;
}

// With a unit vector u, t is a signed distance from p.
Point2D along(Point2D p, Point2D u, float t) { return {p.x + t * u.x, p.y + t * u.y}; }

// The arc about centre with radius r from the point at angle a, turning by
// sweep.
SegmentGeom arcFrom(Point2D centre, float r, float a, float sweep) {
  // The sign of the sweep sets the direction of the arc, while its length stays positive: radius
  // 50 and sweep -0.2 give length 10.
  SegmentGeom s;
  s.radius = r;
  s.centre = centre;
  polarPoint(centre, r, a, s.start);
  polarPoint(centre, r, a + sweep, s.end);
  s.sweep = sweep;
  s.length = std::fabs(sweep) * r;
  return s;
}

void appendExtensionLine(EngineContext* workspace, int mode, Point2D base, Point2D far, float g,
                         int16_t lineType, Item** out) {
  Point2D start;
  Point2D end;
  bool drawn = false;
  clipExtensionLine(workspace, mode, base, far, g, start, end, drawn);
  if (drawn) appendItem(out, newPiece(straightSegment(start, end), lineType));
}

void appendTextLines(EngineContext* workspace, const DimensionItem& dim, Item** out) {
  if (statusSet()) return;
  std::string text;
  expandValueField(workspace, dim, text);
  // Expanding the value can itself set the status, so it is tested again before lines are made
  // from the text.
  if (statusSet()) return;
  TextLineStyle style;
  style.block = dim.placement;
  style.justification = int16_t(textReadDirection(dim));
  style.fontNumber = dim.typeCode;
  style.spacing = 0.0f;
  style.widthFactor = 1.0f;
  explodeTextLines(workspace, text, style, out);
}

// An arrow item brings its own head, while after a plain piece the caller has to draw one. The
// sign of g only turns drawn heads, so the item gets the absolute value.
void appendPlainOrArrow(bool asArrow, const SegmentGeom& part, Point2D tipEnd, int16_t lineType,
                        int16_t style, float g, float width, Item** out) {
  if (asArrow)
    appendItem(out, newArrow(part.start, tipEnd, isStraight(part) ? 0.0f : part.sweep, lineType, style,
                             std::fabs(g), width));
  else
    appendItem(out, newPiece(part, lineType));
}

}  // namespace

// A switch for the whole process, returned by reference so that callers can set it. While it is
// on, distance dimensions with placement 2 or more get their first extension line too.
bool& devicePlotFlag() {
  static bool flag = false;
  return flag;
}

// Lines remembered from earlier work go on shortening or suppressing matching ones until they are
// cleared here.
void clearExtensionLineRing(const EngineContext* workspace) { rings().erase(workspace); }

int extensionLineRingCount(const EngineContext* workspace) {
  const auto found = rings().find(workspace);
  return found == rings().end() ? 0 : int(found->second.records.size());
}

// The line runs from base towards far, is shortened where a remembered line covers it, and is then
// remembered itself. The end point may be read only if drawn comes back true. Without a workspace
// the line is neither shortened nor remembered.
void clipExtensionLine(EngineContext* workspace, int mode, Point2D base, Point2D far, float g,
                       Point2D& start, Point2D& end, bool& drawn) {
  drawn = false;
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(base, far, u, length);
  length = pointDistance(base, far);
  // Written as a negated test so that a NaN length is turned away as well. With g 2 the points
  // must lie more than 1 apart.
  if (!(length > 0.5f * g + kPointTolerance)) return;
  drawn = true;
  // Except in mode 2, a positive g makes the line start a quarter of g beyond base, on the side
  // away from far, so it sticks out past the dimension line.
  start = mode == 2 ? base : along(base, u, -0.25f * g);
  const auto found = workspace ? rings().find(workspace) : rings().end();
  if (found != rings().end() && !found->second.records.empty()) {
    const ExtensionLineRing& ring = found->second;
    const size_t count = ring.records.size();
    for (size_t k = 0; k < count && drawn; ++k) {
      // The walk begins with the newest record and wraps round at the end of the vector.
      const ExtensionLineRecord& r = ring.records[(ring.newest + k) % count];
      const Point2D fromBase = r.start - base;
      // As u has unit length, this product is the distance of the old line's start from the new
      // line, and the next one tells how far the old line drifts sideways over its length. Only
      // lines that pass both tests are collinear.
      if (std::fabs(crossProduct(fromBase, u)) > kPointTolerance) continue;
      if (std::fabs(crossProduct(r.vector, u)) > kPointTolerance) continue;
      // a and b are the old line's two ends, measured along u from base.
      const float a = dotProduct(fromBase, u);
      const float b = a + dotProduct(r.vector, u);
      const float lo = std::fmin(a, b);
      const float hi = std::fmax(a, b);
      if (lo <= length && hi >= 0.0f) {
        // The new line stops where the old one begins. With g 2 and length 10, an old line from 4
        // to 12 cuts it to 4, while one from -0.5 to 12 leaves -0.5, which is under half of g, so
        // nothing is drawn. Further records are compared with the shortened length.
        length = lo;
        drawn = length > 0.5f * g;
      }
    }
  }
  // A suppressed line is not recorded; the lines that cover it are in the ring already.
  if (!drawn) return;
  end = along(base, u, length);
  if (!workspace) return;
  // The first line drawn for a workspace creates its ring here.
  ExtensionLineRing& ring = rings()[workspace];
  const ExtensionLineRecord record{start, end - start};
  if (ring.records.size() < size_t(kExtensionLineRingSize)) {
    // A new record goes after the newest, before the oldest.
    const size_t at = ring.records.empty() ? 0 : ring.newest + 1;
    ring.records.insert(ring.records.begin() + std::ptrdiff_t(at), record);
    ring.newest = at;
  } else {
    // In a full ring the slot after the newest holds the oldest record, and the modulo leads from
    // the last slot back to 0.
    ring.newest = (ring.newest + 1) % ring.records.size();
    ring.records[ring.newest] = record;
  }
}

// With two heads, both arrows start at the middle and point outwards; otherwise one arrow covers
// the whole segment. If point lies on the segment's start, the arrow runs backwards so that its
// tip lands there. A null point leaves the tip at the segment's end.
void makeDimensionArrowItems(const SegmentGeom& segment, const Point2D* point, int16_t lineType,
                             int headCount, int16_t style, float size, float width, Item** out) {
  const bool atStart = point && pointsCoincide(*point, segment.start);
  float sweep = isStraight(segment) ? 0.0f : segment.sweep;
  if (atStart) sweep = -sweep;
  if (headCount == 2) {
    const Point2D middle = midPoint(segment.start, segment.end);
    appendItem(out, newArrow(middle, segment.start, 0.5f * sweep, lineType, style, std::fabs(size), width));
    appendItem(out, newArrow(middle, segment.end, -0.5f * sweep, lineType, style, std::fabs(size), width));
    return;
  }
  // The head stands at the segment's end; a part given from the head's
  // point runs the other way round.
  const Point2D from = atStart ? segment.end : segment.start;
  const Point2D to = atStart ? segment.start : segment.end;
  // An arrow of size 0 is how a line without a head is expressed: explodeArrowItem then makes the
  // shaft alone.
  appendItem(out, newArrow(from, to, sweep, lineType, style, headCount == 0 ? 0.0f : std::fabs(size), width));
}

// The edges form a closed loop, counterclockwise, with corners 0.17 of the size from the point, or
// 1.7 for size 10. They carry the filled pen in every head mode, so the stroke grouping for plots
// puts them in a filled group.
void makeDiamondMarker(Point2D point, float size, int16_t lineType, Item** out) {
  const float h = 0.17f * std::fabs(size);
  const Point2D bottom{point.x, point.y - h};
  const Point2D right{point.x + h, point.y};
  const Point2D top{point.x, point.y + h};
  const Point2D left{point.x - h, point.y};
  appendItem(out, newPiece(straightSegment(bottom, right), lineType, kFilledHeadPen));
  appendItem(out, newPiece(straightSegment(right, top), lineType, kFilledHeadPen));
  appendItem(out, newPiece(straightSegment(top, left), lineType, kFilledHeadPen));
  appendItem(out, newPiece(straightSegment(left, bottom), lineType, kFilledHeadPen));
}

void explodeDistanceDimension(EngineContext* workspace, EngineView*, DimensionItem* dim, int32_t headMode,
                              float width, Item** out) {
  if (statusSet()) return;
  const int16_t lt = pieceType(*dim);
  const float g = dimensionArrowUnit(*dim);
  const Point2D p1 = dim->points[0];
  const Point2D p2 = dim->points[1];
  const int16_t placement = dimensionTextPlacement(*dim);
  const int16_t flags = dimensionFlags(*dim);
  const int16_t style = dim->head;
  const bool filled = headMode == 1;
  const bool arrows = headMode == 2;
  Point2D u;
  float distance = 0.0f;
  unitVectorBetween(p1, p2, u, distance);
  const float length1 = dim->offsets[0];
  const float length2 = dim->offsets[1];
  // A positive first length puts the line part between the two points, so the head at point 1 has
  // to be turned against u. The negative size does that in makeArrowHead, and point 2 gets the
  // opposite sign.
  const float s1 = length1 > 0.0f ? -1.0f : 1.0f;

  const auto leaderAndText = [&]() {
    if (statusSet()) return;
    if (!pointsCoincide(p1, p2)) {
      Point2D foot;
      float at = 0.0f;
      float offset = 0.0f;
      projectPointOnSegment(dim->placement.position, straightSegment(p1, p2), foot, at, offset);
      // A leader is drawn only if the text stands more than half its height from its foot on the
      // line: at height 4, a distance of 1.5 gives none and 3 gives one.
      if (pointDistance(foot, dim->placement.position) > 0.5f * dim->placement.height + kPointTolerance)
        appendItemChain(distanceLeaderItems(*dim), out);
    }
    appendTextLines(workspace, *dim, out);
  };

  // From placement 2 on there is no dimension line and no head, just text with its leader and the
  // extension lines.
  if (placement >= 2) {
    if (devicePlotFlag()) appendExtensionLine(workspace, placement, p1, dim->points[2], std::fabs(g), lt, out);
    leaderAndText();
    if (statusSet()) return;
    appendExtensionLine(workspace, placement, p2, dim->points[3], std::fabs(g), lt, out);
    return;
  }

  appendExtensionLine(workspace, placement, p1, dim->points[2], g, lt, out);
  Item* firstHead = nullptr;
  if (!arrows && (flags & kNoHeadAtFirst) == 0) {
    makeArrowHead(p1, u, s1 * g, style, filled, true, width, lt, &firstHead);
  }
  // The first part runs from its outer end to point 1, cut back at a closed head.
  SegmentGeom first = straightSegment(along(p1, u, length1), p1);
  // In arrow mode the part stays whole, because the arrow item has to reach point 1 itself.
  if (!arrows) trimShaftAtHead(style, first, firstHead);
  appendItemChain(firstHead, out);
  if (flags & kDiamondAtFirst) makeDiamondMarker(p1, s1 * g, lt, out);

  // w picks the layout of the line. 1 is a single line between the points, 2 is two separate parts
  // without a join, 3 is two outer parts plus a join. Placement 1 gives 1 or 3 by the sign of the
  // first length, lower placements give 2.
  const int w = placement == 1 ? (length1 >= 0.0f ? 1 : 3) : 2;
  // With w 1 the first part is not appended; only its cut-back end is used, as the start of the
  // join.
  Point2D e1 = first.end;
  if (w != 1) {
    // The flag drops the whole part at this point, line as well as head.
    if ((flags & kNoHeadAtFirst) == 0) {
      if (arrows) {
        appendItem(out, newArrow(first.start, p1, 0.0f, lt, style, std::fabs(g), width));
      } else {
        SegmentGeom reversed = first;
        reverseSegment(reversed);
        appendItem(out, newPiece(reversed, lt));
      }
    }
    e1 = p1;
  }

  leaderAndText();
  if (statusSet()) return;

  Item* secondHead = nullptr;
  if (!arrows && (flags & kNoHeadAtSecond) == 0)
    makeArrowHead(p2, u, -s1 * g, style, filled, false, width, lt, &secondHead);
  if (flags & kDiamondAtSecond) makeDiamondMarker(p2, -s1 * g, lt, out);

  // Built to end at point 2, like the head's tip, so that the trim moves the end that lies under
  // the head.
  SegmentGeom second = straightSegment(along(p2, u, -length2), p2);
  if (!arrows) trimShaftAtHead(style, second, secondHead);
  if (w != 1 && (flags & kNoHeadAtSecond) == 0) {
    if (arrows)
      appendItem(out, newArrow(second.start, p2, 0.0f, lt, style, std::fabs(g), width));
    else
      appendItem(out, newPiece(second, lt));
  }
  if (w != 2) {
    // With w 1 both ends are already cut back at closed heads, so the line stops there. With w 3
    // the heads lie on the outer parts and the join runs from point to point.
    const SegmentGeom join = w == 1 ? straightSegment(e1, second.end) : straightSegment(p1, p2);
    if (arrows && (flags & kNoHeadAtSecond) == 0)
      makeDimensionArrowItems(join, nullptr, lt, 3 - w, style, g, width, out);
    else if (w == 3 || !arrows)
      appendItem(out, newPiece(join, lt));
  }
  appendItemChain(secondHead, out);

  appendExtensionLine(workspace, placement, p2, dim->points[3], std::fabs(g), lt, out);
}

void explodeAngleDimension(EngineContext* workspace, EngineView*, DimensionItem* dim, int32_t headMode,
                           float width, Item** out) {
  if (statusSet()) return;
  const Point2D p1 = dim->points[0];
  const Point2D p2 = dim->points[1];
  Point2D v;
  lineLineIntersection(dim->points.data(), v);
  // With both points on the apex there is no arc, and the dimension gives no pieces.
  if (pointsCoincide(v, p1) && pointsCoincide(v, p2)) return;
  const int16_t lt = pieceType(*dim);
  const float g = dimensionArrowUnit(*dim);
  const int16_t style = dim->head;
  const bool filled = headMode == 1;
  const bool arrows = headMode == 2;
  const float t1 = std::atan2(p1.y - v.y, p1.x - v.x);
  const float t2 = std::atan2(p2.y - v.y, p2.x - v.x);
  const float r = pointDistance(v, p2);
  // The sign tells which way the arc turns from point 1 to point 2; it makes signed sweeps out of
  // the lengths below.
  const float sigma = normalizeAngle(double(t2) - t1) > 0.0f ? 1.0f : -1.0f;
  const float length1 = dim->offsets[0];
  const float length2 = dim->offsets[1];
  // A quarter turn from the radius gives the tangent, and the added part tilts the head to follow
  // the bend: size 5 on radius 50 adds 0.04. The angle is added at point 1 and subtracted at point
  // 2, so the two heads face opposite ways along the arc.
  float delta = 0.4f * dim->placement.size / r + kQuarterTurn;
  if (sigma * length1 < 0.0f) delta = -delta;

  appendExtensionLine(workspace, 0, p1, dim->points[2], g, lt, out);
  if (!arrows) makeArrowHead(p1, {std::cos(t1 + delta), std::sin(t1 + delta)}, -g, style, filled, true, width, lt, out);

  // Length divided by radius is the angle: 10 on radius 50 turns by 0.2 radians.
  const float a1 = sigma * length1 / r;
  SegmentGeom firstArc = arcFrom(v, r, t1, a1);
  // The radius was measured to point 2, so the computed start can miss point 1 a little. Setting
  // it exactly makes the arc meet the head and the extension line.
  firstArc.start = p1;
  // The arc was built outwards from point 1, but an arrow has to end at its tip, so start and end
  // change places and the sweep changes sign.
  if (arrows)
    appendItem(out, newArrow(firstArc.end, p1, -a1, lt, style, std::fabs(g), width));
  else
    appendItem(out, newPiece(firstArc, lt));

  appendTextLines(workspace, *dim, out);
  if (statusSet()) return;

  const float a2 = sigma * length2 / r;
  // Starting a2 before point 2 makes this arc run towards its head, so the arrow below can use the
  // sweep as it is.
  SegmentGeom secondArc = arcFrom(v, r, t2 - a2, a2);
  secondArc.end = p2;
  if (arrows) {
    appendItem(out, newArrow(secondArc.start, p2, a2, lt, style, std::fabs(g), width));
  } else {
    appendItem(out, newPiece(secondArc, lt));
    makeArrowHead(p2, {std::cos(t2 - delta), std::sin(t2 - delta)}, -g, style, filled, false, width, lt, out);
  }

  appendExtensionLine(workspace, 0, p2, dim->points[3], g, lt, out);
}

// If the third point lies on the centre, the line is straight along u and carries parts at point 1
// and at q. Otherwise it bends, running from point 1 over the third point to q, with a single head
// at q.
void explodeRadialDimension(EngineContext* workspace, EngineView*, DimensionItem* dim, int32_t headMode,
                            float width, Item** out) {
  if (statusSet()) return;
  const int16_t lt = pieceType(*dim);
  const float g = dimensionArrowUnit(*dim);
  const int16_t style = dim->head;
  const bool filled = headMode == 1;
  const bool arrows = headMode == 2;
  const Point2D p1 = dim->points[0];
  const Point2D q = dim->points[1];
  const Point2D p3 = dim->points[2];
  const Point2D c = dim->points[3];
  Point2D u;
  float radius = 0.0f;
  unitVectorBetween(c, q, u, radius);
  const float length1 = dim->offsets[0];
  const float length2 = dim->offsets[1];

  if (pointsCoincide(p3, c)) {
    // Kind 7 gets a cross at the centre, with arms of 0.4 g each way, in place of a head at point
    // 1.
    const bool cross = dim->dimensionKind == 7;
    if (cross) {
      const float h = 0.4f * g;
      appendItem(out, newPiece(straightSegment({c.x - h, c.y}, {c.x + h, c.y}), lt));
      appendItem(out, newPiece(straightSegment({c.x, c.y - h}, {c.x, c.y + h}), lt));
    } else if (!arrows) {
      makeArrowHead(p1, u, -g, style, filled, true, width, lt, out);
    }
    SegmentGeom part1 = straightSegment(p1, along(p1, u, length1));
    SegmentGeom part2 = straightSegment(along(q, u, -length2), q);
    if (length1 * length2 < 0.0f) {
      // The second part takes over the first, so this has to happen before the first is replaced
      // below.
      part2 = part1;
      reverseSegment(part2);
      part1 = straightSegment(along(q, u, -length2), p1);
    }
    // The first part normally starts at point 1 but ends there after the exchange above. Passing
    // the point puts the tip on it in both cases.
    if (arrows)
      makeDimensionArrowItems(part1, &p1, lt, cross ? 0 : 1, style, g, width, out);
    else
      appendItem(out, newPiece(part1, lt));
    appendTextLines(workspace, *dim, out);
    if (statusSet()) return;
    if (arrows) {
      appendItem(out, newArrow(part2.start, part2.end, 0.0f, lt, style, std::fabs(g), width));
    } else {
      appendItem(out, newPiece(part2, lt));
      makeArrowHead(q, u, g, style, filled, false, width, lt, out);
    }
    return;
  }

  appendTextLines(workspace, *dim, out);
  if (statusSet()) return;
  appendItem(out, newPiece(straightSegment(p1, p3), lt));
  const SegmentGeom leg = straightSegment(p3, q);
  appendPlainOrArrow(arrows, leg, q, lt, style, g, width, out);
  // The head follows u, the line from the centre to q, not the leg. The sign of the second length
  // decides which way along u it points.
  if (!arrows) makeArrowHead(q, u, length2 > 0.0f ? -g : g, style, filled, false, width, lt, out);
}

// A switch for the whole process. While it is on, explodeDimension applies a view's own units for
// every plot target, though not to angles.
bool& dimensionViewUnitsFlag() {
  static bool flag = false;
  return flag;
}

// Changes the dimension in place. Its unit type becomes that of the view at the end, so a second
// call with the same units and workspace converts nothing.
void applyViewDimensionUnits(const EngineContext* workspace, const DimFormatOverride& units, DimensionItem& dim) {
  const bool bigUnit = workspace && workspace->unitFactor > 1.0f;
  // Odd codes mean inches. Code 0 follows the workspace and means inches if its unit factor is
  // above 1; without a workspace it means millimetres, as other even codes do.
  const auto inch = [&](int16_t code) { return code % 2 != 0 || (code == 0 && bigUnit); };
  const bool viewInch = inch(units.unitType);
  const bool dimInch = inch(dim.settings[1]);
  if (dimInch && !viewInch) {
    // 2 inches become 50.8. The lower tolerance is scaled only if the tolerance has two sides.
    dim.value *= 25.4f;
    if (dim.toleranceCount > 0) {
      dim.toleranceUpper *= 25.4f;
      if (dim.toleranceTwoSided > 0) dim.toleranceLower *= 25.4f;
    }
  } else if (!dimInch && viewInch) {
    convertDimensionUnits(dim, 0.03937008f);
  }
  const bool alternative = units.trailingZeros != 0;
  // trailingZeros chooses between two characters for each format, such as 'F' and 'f'. An inch
  // format outside the three cases below keeps this default.
  char mapped = alternative ? '.' : 'D';
  switch (units.inchFormat) {
    case 'F': mapped = alternative ? 'f' : 'F'; break;
    case 'Q': mapped = alternative ? 'q' : 'Q'; break;
    case '`': mapped = alternative ? '\'' : '`'; break;
    default: break;
  }
  const char plain = alternative ? '.' : 'D';
  const int16_t inchFormat = packNumberFormat(mapped, 0, int16_t(units.inchDecimals));
  const int16_t mmFormat = packNumberFormat(plain, 0, int16_t(units.mmDecimals));
  // The main format follows the unit the view shows, and the first setting gets the format of the
  // other unit.
  dim.format = viewInch ? inchFormat : mmFormat;
  dim.settings[0] = viewInch ? mmFormat : inchFormat;
  dim.settings[1] = units.unitType;
  dim.words[0] = int16_t(units.rounding);
}

void explodeDimension(EngineContext* workspace, EngineView* view, DimensionItem* dim, int32_t headMode,
                      float width, Item** out) {
  // A view that shows dimensions in units of its own: on the screen, or while
  // the engine is asked to (a DISTANCE also in pictures), the value is
  // converted and the dimension laid out again.
  if (view && view->dimFormatOverrideOn && dim->kind != ItemKind::Angle) {
    const int32_t target = plotGlobals().plotTargetKind;
    const bool wanted = target == 1 || dimensionViewUnitsFlag() ||
                        (dim->kind == ItemKind::Distance && target >= 4 && target <= 6);
    if (wanted) {
      applyViewDimensionUnits(workspace, view->dimFormatOverride, *dim);
      // The routines below read points, offsets and placement, so the layout has to be refreshed
      // before any piece is made.
      layoutDimension(workspace, *dim, kLayoutRefresh, true, false, false);
    }
  }
  switch (dim->kind) {
    case ItemKind::Distance:
      explodeDistanceDimension(workspace, view, dim, headMode, width, out);
      break;
    case ItemKind::Angle:
      explodeAngleDimension(workspace, view, dim, headMode, width, out);
      break;
    case ItemKind::Radius:
    case ItemKind::Diameter:
      explodeRadialDimension(workspace, view, dim, headMode, width, out);
      break;
    default:
      break;
  }
}


// factor only picks the direction: above 1 the value is multiplied by 25.4, otherwise it is
// divided by 25.4. A factor of 0.03937008 therefore turns 50.8 into 2, and so would 0.5.
void convertDimensionUnits(DimensionItem& dim, float factor) {
  float toleranceFactor = 0.0f;
  if (factor > 1.0f) {
    dim.value *= 25.4f;
    toleranceFactor = 25.4f;
  } else {
    dim.value /= 25.4f;
    toleranceFactor = 0.03937008f;
  }
  if (dim.toleranceCount > 0) {
    dim.toleranceUpper *= toleranceFactor;
    if (dim.toleranceTwoSided > 0) dim.toleranceLower *= toleranceFactor;
  }
}

}  // namespace engine
