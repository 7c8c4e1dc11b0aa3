/*
 * Replaces lines that carry bridges by the pieces left between the gaps, with notch outlines where
 * the layout asks for them. explodeLineBridges handles one line: it walks the bridges in order,
 * with e marking how far the line has been used up, and appends pieces, notches and gap items as
 * it goes. The list functions detach each item, then either free it after cutting or move it
 * unchanged into the result, which becomes the caller's list. Corner bridges take their own path
 * through makeCornerBridgePieces. The last two functions are separate tools that clip pieces with
 * a box and round the joint of two segments.
 */
#include "engine/drawing/bridge_cuts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/box_clip.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/parser/parser_state.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr CommandCode kPunchCommand = 290;  // "PUNch"
constexpr int16_t kGapItemTypeShift = 20000;
constexpr int16_t kCornerPunchTypeShift = 10000;

bool punching() { return parserState().commandCode == kPunchCommand; }

// Outline measures of one notch: outer width, depth and inner half offset.
struct Notch {
  int outline = 0;  // f
  int side = 0;     // s
  float outer = 0.0f;
  float depth = 0.0f;
  float inner = 0.0f;
};

Notch notchOf(const BridgeLayout& layout, float extra) {
  Notch n;
  const int d = layout.sideCode;
  const float w = layout.bridgeWidth;
  // Below 30 the code holds two digits, the side in the tens and the outline in the units, so 12
  // means outline 2 on side 1. From 30 on, the whole code is the outline.
  n.outline = d < 30 ? d % 10 : d;
  n.side = d < 30 ? d / 10 : 0;
  n.inner = (extra + w) / 2.0f;
  n.depth = w;
  const double tan30 = std::tan(kPi / 6.0), tan45 = 1.0;
  switch (n.outline) {
    case 0: n.outer = w; break;
    case 1: n.outer = w + extra; break;
    // The sides slope by 30 degrees over a depth of w. For w = 6 and no extra, the mouth is about
    // 12.9 wide and the inner width 6.
    case 2: n.outer = float(w + 2.0 * w * tan30 + extra); break;
    case 4: {
      n.outer = 1.8229166f * w + extra;
      const float h = n.outer / 2.0f;
      // The depth is chosen so that the inner corner lies on the notch's circle. For w = 6 and no
      // extra, the radius is 5.47 and the inner half 3, giving a depth of about 4.57.
      n.depth = std::sqrt(std::max(0.0f, h * h - n.inner * n.inner));
      break;
    }
    default:
      if (n.outline < 30) {
        n.outer = float(w + 2.0 * w * tan45 + extra);
      } else {
        // These outlines ignore the extra width, take their depth from nickWidth, and have an
        // inner width only for 30.
        n.outer = w;
        n.depth = layout.nickWidth;
        n.inner = n.outline == 30 ? w / 2.0f : 0.0f;
      }
      break;
  }
  return n;
}

// Appends pieces of the source line to a list, typed for the output mode.
struct PieceMaker {
  const LineItem& line;
  Item** out;
  int16_t type;
  int16_t pen;

  // Notch points are given as a distance along the line and an offset across it, so the same
  // outlines work on straight lines and arcs.
  Point2D at(float along, float across) const {
    Point2D p;
    mapPatternPoint({0.0f, across}, along, line.geometry, nullptr, p);
    return p;
  }
  void add(const SegmentGeom& g) const {
    LineItem* piece = linePieceOf(line, g);
    // The type and pen are set after the piece is made, so they replace what it took from the
    // source line.
    piece->typeCode = type;
    piece->pointage = pen;
    appendItem(out, piece);
  }
  void straight(Point2D p, Point2D q) const { add(straightSegment(p, q)); }
  void arc(Point2D p, Point2D m, Point2D q) const {
    SegmentGeom g;
    arcThroughThreePoints(p, m, q, g);
    add(g);
  }
  // The arc of a circular notch about the gap centre c from the outer end
  // (direction -1 before the centre, +1 after it) to the inner corner.
  void circular(float c, const Notch& n, int direction, float across) const {
    const float r = n.outer / 2.0f;
    const double a0 = direction < 0 ? kPi : 0.0;
    const double a1 = std::atan2(double(across), double(direction) * n.inner);
    double mid = (a0 + a1) / 2.0;
    // The angle of the corner before the centre on the negative side comes out negative, so a
    // plain mean with pi would fall on the wrong side of the circle. For a corner at -123 degrees
    // the mean would be 28; adding a full turn gives 208, which lies between the two ends.
    if (direction < 0 && a1 < 0.0) mid = (a0 + a1 + 2.0 * kPi) / 2.0;
    arc(at(c + direction * r, 0.0f), at(c + float(r * std::cos(mid)), float(r * std::sin(mid))),
        at(c + direction * n.inner, across));
  }
};

void notchSides(const PieceMaker& make, float c, const Notch& n) {
  const float m = n.outer / 2.0f, t = n.depth, o = n.inner;
  const Point2D a = make.at(c - m, 0.0f), b = make.at(c + m, 0.0f);
  // These outlines are drawn on the negative side only, as one open path from a to b.
  if (n.outline >= 30) {
    if (n.outline == 30) {
      const Point2D p = make.at(c - o, -t), q = make.at(c + o, -t);
      make.straight(a, p);
      make.straight(p, q);
      make.straight(q, b);
    } else if (n.outline == 31) {
      const Point2D tip = make.at(c, -t);
      make.straight(a, tip);
      make.straight(tip, b);
    } else {
      make.arc(a, make.at(c, -t), b);
    }
    return;
  }
  std::vector<float> sides;
  // Side 1 or 2 draws one half of the notch. With neither, outline 1 has no sloping sides and
  // consists of the two cross strokes below.
  if (n.side == 1) sides = {t};
  else if (n.side == 2) sides = {-t};
  else if (n.outline == 1) sides = {};
  else sides = {t, -t};
  for (int direction : {-1, 1}) {
    const Point2D end = direction < 0 ? a : b;
    for (float across : sides) {
      if (n.outline == 4)
        make.circular(c, n, direction, across);
      else
        make.straight(end, make.at(c + direction * o, across));
    }
    // Each cross stroke joins the two inner corners at one end of the gap, so it needs both
    // halves; circular notches have none.
    const bool across = n.side != 1 && n.side != 2 && n.outline != 4;
    if (across) make.straight(make.at(c + direction * o, -t), make.at(c + direction * o, t));
  }
}

void appendPiece(const LineItem& line, float from, float to, Item** out) {
  // Negative spans are dropped here too, so callers may pass gaps that overlap or reach past an
  // end of the line.
  if (to - from < kPointTolerance) return;
  const SegmentGeom g = segmentPiece(line.geometry, from, to);
  if (pointsCoincide(g.start, g.end)) return;
  appendItem(out, linePieceOf(line, g));
}

// The pieces between the gaps (sorted, as distances) of a line.
void piecesBetween(const LineItem& line, const std::vector<std::pair<float, float>>& gaps, Item** out) {
  float e = 0.0f;
  const float length = line.geometry.length;
  for (auto [from, to] : gaps) {
    appendPiece(line, e, std::min(from, length), out);
    // The maximum keeps e from moving back when one gap lies inside another. A length of 100 with
    // gaps 20 to 26 and 60 to 66 leaves 0 to 20, 26 to 60 and 66 to 100.
    e = std::max(e, to);
  }
  appendPiece(line, e, length, out);
}

void setTypeAndPen(Item* list, int16_t type, int16_t pen) {
  for (Item* item = list; item; item = item->next) {
    if (LineItem* l = asLine(item)) {
      l->typeCode = type;
      l->pointage = pen;
    }
  }
}

// The sum is capped at the largest 16-bit value so that it cannot wrap to a negative type; type 2
// shifted by 20000 becomes 20002.
int16_t shifted(int16_t type, int16_t shift) { return int16_t(std::min(32767, type + shift)); }

}  // namespace

void explodeLineBridges(const LineItem& line, int mode, float extraWidth, Item** out) {
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  // Corner bridges are handled before the count is looked at, since they replace the whole line
  // instead of opening gaps in it.
  if (line.bridgeMode == 4 || layout.mode == 4) {
    Item* corner = makeCornerBridgePieces(line, mode);
    if (mode == kBridgeShapesUntyped) setTypeAndPen(corner, 0, 0);
    appendItemChain(corner, out);
    return;
  }
  if (layout.bridgeCount <= 0) {
    appendItem(out, linePieceOf(line, line.geometry));
    return;
  }
  const Notch notch = notchOf(layout, extraWidth);
  // A shaped notch opens the line by its outer width, the same for each bridge; plain gaps take
  // their own width from bridgeWidthOf.
  const bool shaped = notch.outline >= 1 && layout.bridgeWidth > kPointTolerance;
  const PieceMaker make{line, out, mode != kBridgeShapesUntyped ? line.typeCode : int16_t(0),
                        mode != kBridgeShapesUntyped ? line.pointage : int16_t(0)};
  const float length = line.geometry.length;
  float e = 0.0f;
  for (int i = 1; i <= layout.bridgeCount; ++i) {
    const float c = bridgeCentre(layout, i, length);
    const float half = shaped ? notch.outer / 2.0f : bridgeWidthOf(layout, i) / 2.0f;
    appendPiece(line, e, std::min(c - half, length), out);
    if (shaped) notchSides(make, c, notch);
    if (mode == kBridgeGapItems && !shaped && layout.bridgeWidth > kPointTolerance) {
      // The gap item is cut to the line's ends, so a bridge reaching past an end gives a shorter
      // item. Under the punch command its type is shifted; otherwise it keeps the type and gets
      // pointage 0.
      LineItem* gap = linePieceOf(line, segmentPiece(line.geometry, std::max(0.0f, c - half), std::min(length, c + half)));
      const bool punch = punching();
      gap->typeCode = punch ? shifted(line.typeCode, kGapItemTypeShift) : line.typeCode;
      gap->pointage = punch ? line.pointage : int16_t(0);
      appendItem(out, gap);
    }
    e = std::max(e, c + half);
  }
  appendPiece(line, e, length, out);
}

void explodeLineBridgesPlain(const LineItem& line, int mode, Item** out) { explodeLineBridges(line, mode, 0.0f, out); }

namespace {

bool hasBridges(const LineItem& line) {
  // Mode 4 on the line counts as bridged even without a layout attached.
  if (line.bridgeMode == 4) return true;
  if (!line.bridges) return false;
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  return layout.bridgeCount > 0;
}

// A closed list is turned so that it starts after its last break.
void startAfterLastBreak(Item** list) {
  Item* first = *list;
  Item* last = nullptr;
  lastItem(first, &last);
  const LineItem* a = asLine(first);
  const LineItem* z = asLine(last);
  // Only a closed chain may be turned; moving the start of an open one would put a jump at the old
  // seam.
  if (!a || !z || a == z || !pointsCoincide(z->geometry.end, a->geometry.start)) return;
  Item* breakAt = nullptr;
  for (Item* item = first; item && item->next; item = item->next) {
    const LineItem* p = asLine(item);
    const LineItem* q = asLine(item->next);
    if (!p || !q || !pointsCoincide(p->geometry.end, q->geometry.start)) breakAt = item;
  }
  if (!breakAt) return;
  // With A B, a break, then C D, where D ends at the start of A, the list becomes C D A B. The
  // link at the break is cleared before the old ends are joined, which keeps the list from
  // becoming a ring.
  Item* head = breakAt->next;
  breakAt->next = nullptr;
  last->next = first;
  *list = head;
}

}  // namespace

bool explodeBridgesOfList(float extraWidth, Item** list) {
  Item* result = nullptr;
  bool any = false;
  Item* item = *list;
  *list = nullptr;
  while (item) {
    Item* next = item->next;
    // The item is detached before it is appended, so it does not pull the unprocessed rest of the
    // list along.
    item->next = nullptr;
    const LineItem* line = asLine(item);
    if (line && hasBridges(*line)) {
      explodeLineBridges(*line, 1, extraWidth, &result);
      // The item is freed only after its pieces are made, because line points into it.
      freeItem(&item);
      any = true;
    } else {
      appendItem(&result, item);
    }
    item = next;
  }
  *list = result;
  if (any) startAfterLastBreak(list);
  return any;
}

bool cutBridgeGaps(EngineContext* workspace, const LineTypeEntry* entry, float x, int flags, Item** list) {
  Item* result = nullptr;
  bool any = false;
  Item* item = *list;
  *list = nullptr;
  while (item) {
    Item* next = item->next;
    item->next = nullptr;
    const LineItem* line = asLine(item);
    BridgeLayout layout;
    if (line) lineBridgeLayout(line, layout);
    std::vector<std::pair<float, float>> gaps;
    if (line && layout.bridgeCount > 0 && layout.mode != 4) {
      int16_t base = line->typeCode;
      if (base >= 41 && base <= 79) {
        // The caller's entry is used when it has the matching code, which saves a table lookup.
        const LineTypeEntry* e = entry && entry->code == base ? entry : findLineType(workspace, base);
        if (e) base = e->baseType;
      }
      const bool reserved = isReservedLineType(static_cast<int16_t>(baseLineType(base)));
      const float length = line->geometry.length;
      for (int i = 1; i <= layout.bridgeCount; ++i) {
        const float c = bridgeCentre(layout, i, length);
        const float h = bridgeWidthOf(layout, i) / 2.0f;
        // Only the first and last bridges of a reserved type can be end bridges, and only when the
        // gap reaches the line's end within the tolerance times x. With centre 3 and width 6, the
        // first gap starts at 0 and counts for a positive x.
        const bool endBridge =
            reserved && ((i == 1 && c - h - kPointTolerance * x < 0.0f) ||
                         (i == layout.bridgeCount && c + h + kPointTolerance * x > length));
        // Bridges of a kind not asked for in flags stay out of gaps; a line left with none goes
        // back whole.
        if (flags & (endBridge ? kCutEndBridges : kCutOrdinaryBridges)) gaps.emplace_back(c - h, c + h);
      }
    }
    if (!gaps.empty()) {
      piecesBetween(*line, gaps, &result);
      freeItem(&item);
      any = true;
    } else {
      appendItem(&result, item);
    }
    item = next;
  }
  *list = result;
  return any;
}

Item* makeCornerBridgePieces(const LineItem& line, int mode) {
  const SegmentGeom& g = line.geometry;
  // The small allowance lets a half turn through despite rounding; wider sweeps get no pieces.
  if (isStraight(g) || g.radius <= kPointTolerance || g.length <= kPointTolerance || std::fabs(g.sweep) > kPi + 1e-6)
    return nullptr;
  const double half = std::fabs(g.sweep) / 2.0;
  // Up to 120 degrees the two end tangents meet in one corner at radius times tan(sweep / 2);
  // beyond that two corners are used, each at radius times tan(sweep / 4). A sweep of 90 gives v =
  // radius with one corner, and 180 gives v = radius with two. The limit must match the test that
  // adds the second corner below.
  const double k = half <= kPi / 3.0 ? half : half / 2.0;
  const float v = float(g.radius * std::tan(k));
  Point2D t0, t1;
  segmentStartTangent(g, t0);
  segmentEndTangent(g, t1);
  std::vector<Point2D> corners{g.start, {g.start.x + t0.x * v, g.start.y + t0.y * v}};
  if (std::fabs(g.sweep) > 2.0 * kPi / 3.0) corners.push_back({g.end.x - t1.x * v, g.end.y - t1.y * v});
  corners.push_back(g.end);
  // Returning to the start closes the outline along the arc's chord.
  corners.push_back(g.start);
  const bool punch = mode == kBridgeGapItems && punching();
  Item* out = nullptr;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    LineItem* piece = linePieceOf(line, straightSegment(corners[i], corners[i + 1]));
    // Clearing the mode stops hasBridges from taking the piece for another corner bridge.
    piece->bridgeMode = 0;
    if (punch) piece->typeCode = shifted(line.typeCode, kCornerPunchTypeShift);
    appendItem(&out, piece);
  }
  if (punch) {
    LineItem* copy = linePieceOf(line, g);
    copy->typeCode = shifted(line.typeCode, kGapItemTypeShift);
    appendItem(&out, copy);
  }
  return out;
}

void cutGapAcrossPieces(const SegmentGeom& segment, float position, float width, Item** list) {
  Point2D centre, along;
  pointAtDistanceOnSegment(segment, position, centre);
  // The clip box is turned to the segment's direction at the gap, so the cut runs square to it
  // even on an arc.
  tangentAtDistance(segment, position, along);
  Item* result = nullptr;
  Item* item = *list;
  *list = nullptr;
  while (item) {
    Item* next = item->next;
    item->next = nullptr;
    if (const LineItem* line = asLine(item)) {
      ClipPieces pieces;
      const int count = clipSegmentToBox(line->geometry, centre, width, 120.0f, along, pieces);
      // Each line is replaced by the pieces the clipping returns; with a count of 0 it disappears
      // from the list.
      for (int i = 0; i < count; ++i) appendItem(&result, linePieceOf(*line, pieces[size_t(i)]));
      freeItem(&item);
    } else {
      appendItem(&result, item);
    }
    item = next;
  }
  *list = result;
}

bool joinSegmentsByArc(SegmentGeom& first, SegmentGeom& second, float radius, SegmentGeom& arc) {
  // All tests come before the first change, so a false result leaves both segments as they were.
  // The second segment is taken to start where the first ends; this is not checked.
  if (first.length <= kPointTolerance || second.length <= kPointTolerance || radius <= kPointTolerance) return false;
  Point2D t1, t2;
  segmentEndTangent(first, t1);
  segmentStartTangent(second, t2);
  const float cross = crossProduct(t1, t2);
  // Directions that are parallel or exactly opposed leave no corner to round.
  if (std::fabs(cross) < 1e-5f) return false;
  const double turn = std::atan2(double(cross), double(dotProduct(t1, t2)));
  // The fillet touches both segments at its tangent length from the joint.
  const float e = float(radius * std::fabs(std::tan(turn / 2.0)));
  if (e > first.length - kPointTolerance || e > second.length - kPointTolerance) return false;
  first = segmentPiece(first, 0.0f, first.length - e);
  second = segmentPiece(second, e, second.length);
  const Point2D n = leftNormal(t1);
  // A left turn has its centre on the left of the first segment, a right turn on the right.
  const float side = turn > 0.0 ? 1.0f : -1.0f;
  arc.start = first.end;
  arc.centre = {arc.start.x + n.x * radius * side, arc.start.y + n.y * radius * side};
  arc.radius = radius;
  arc.sweep = float(turn);
  arc.length = float(std::fabs(turn)) * radius;
  // The end point is worked out last because it depends on the centre, radius, sweep and start set
  // above.
  pointAtDistanceOnSegment(arc, arc.length, arc.end);
  return true;
}

}  // namespace engine
