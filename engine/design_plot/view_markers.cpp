/*
 * Fills soft coloured areas round the items of a view's marker list and draws other listed items
 * plainly over them. drawViewMarkers takes the entries in order, asks markerColour for the colour
 * and pointerOutline or markerOutline for a closed outline in section lengths, and fillOutline
 * cuts that to the clip box and fills it. The offset helpers answer null when no usable outline
 * came out, and markerOutline then falls back step by step, down to the items' own copy. Outlines
 * are new lists that the receiver must free, while the entry's items are only read.
 */
#include "engine/design_plot/view_markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/plot_overlays.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/item_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kTinyArcRadius = 0.025f;
constexpr float kFarFromOrigin = 10000.0f;
constexpr float kFineScale = 10.0f;
constexpr float kThinLineWidth = 0.02f;
constexpr float kPointerHalfAngle = 0.3490658f;  // 20 degrees
constexpr int16_t kOutlineLineType = 14;

// A null item, as in an entry with no items, and an item that is neither line nor curve both
// answer 0.
int16_t secondTypeCode(const Item* item) {
  if (const LineItem* line = item ? asLine(item) : nullptr) return line->pointage;
  if (const BezierItem* b = item ? asBezier(item) : nullptr) return b->pointage;
  return 0;
}

Point2D itemStart(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.start;
  if (const BezierItem* b = asBezier(&item)) return b->start;
  return Point2D{};
}

Point2D itemEnd(const Item& item) {
  if (const LineItem* line = asLine(&item)) return line->geometry.end;
  if (const BezierItem* b = asBezier(&item)) return b->end;
  return Point2D{};
}

// Unit direction of travel at the item's start.
Point2D startTangent(const Item& item) {
  float angle = 0.0f;
  if (const LineItem* line = asLine(&item)) {
    angle = segmentStartTangentAngle(line->geometry);
  } else if (const BezierItem* b = asBezier(&item)) {
    // A first control point lying on the start gives no direction, so the chord to the end is used
    // instead.
    const Point2D to = pointDistance(b->start, b->control1) > 0.0f ? b->control1 : b->end;
    angle = std::atan2(to.y - b->start.y, to.x - b->start.x);
  }
  return Point2D{std::cos(angle), std::sin(angle)};
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The lines and curves of the list in reverse order, each turned round.
Item* reversedLines(Item* list) {
  Item* out = nullptr;
  while (list) {
    Item* item = list;
    list = list->next;
    // Putting each item in front of those already moved reverses the list. The ends have to be
    // swapped as well, or neighbours that met before would no longer join.
    item->next = out;
    out = item;
    if (LineItem* line = asLine(item)) {
      reverseSegment(line->geometry);
    } else if (BezierItem* b = asBezier(item)) {
      std::swap(b->start, b->end);
      std::swap(b->control1, b->control2);
    }
  }
  return out;
}

bool isClosedChain(const Item* items) {
  // A single item never counts as closed, even when it starts and ends at one point. Only the
  // first start and the last end are compared; gaps inside the chain go unnoticed.
  if (!items || !items->next) return false;
  return pointDistance(itemStart(*items), itemEnd(*lastOf(const_cast<Item*>(items)))) <= kTolerance;
}

// The closed outline at distance d round the items: a closed chain offset
// outwards; an open one offset to both sides and closed across its ends.
Item* offsetAround(const Item* items, float d) {
  if (!items) return nullptr;
  if (isClosedChain(items)) {
    Item* loop = copyItemList(items);
    // The sign of the area tells which way the chain runs: a positive one takes -d, any other
    // takes d, so that the loop lies outside in both cases.
    const float outwards = itemListSignedArea(loop) > 0.0 ? -d : d;
    if (offsetPath(outwards, false, &loop)) {
      freeItemList(&loop);
      return nullptr;
    }
    return loop;
  }
  ItemListPtr left = copyItemListPtr(items);
  Item* right = copyItemList(items);
  // Here true means that the side came out empty. Both sides are needed, so one empty side drops
  // the other too.
  const bool leftEmpty = offsetPath(d, true, left.head());
  const bool rightEmpty = offsetPath(-d, true, &right);
  if (leftEmpty || rightEmpty) {
    left.reset();
    freeItemList(&right);
    return nullptr;
  }
  // The left side runs forwards and the right side backwards, so the outline goes out along one
  // side, across the end, back along the other and across the start. Without the reversal the two
  // closing lines would cross the band.
  right = reversedLines(right);
  Item* outline = left.release();
  appendItem(&outline, makeLine(itemEnd(*lastOf(outline)), itemStart(*right)));
  appendItemChain(right, &outline);
  appendItem(&outline, makeLine(itemEnd(*lastOf(outline)), itemStart(*outline)));
  return outline;
}

// The offset, dropped when it does not cover the items.
Item* coveringOffset(const Item* items, float d) {
  Item* outline = offsetAround(items, d);
  if (!outline) return nullptr;
  BoundingBox box;
  itemListBox(items, &box);
  // The check costs a usable outline only when it falls short in x; freeItemList leaves the
  // pointer null, which callers read as no outline.
  if (outlineMissesItem(box, outline)) freeItemList(&outline);
  return outline;
}

// Scaling by k about a point.
Transform2D scalingAbout(Point2D p, float k) { return Transform2D{p.x * (1 - k), p.y * (1 - k), k, 0, 0, k}; }

// Items too fine to offset at their own size: offset at ten times it.
Item* fineOffset(Item* copy, float d) {
  // The start is read before scaling, because the same fixed point must serve for the way back.
  const Point2D p = itemStart(*copy);
  transformItemList(scalingAbout(p, kFineScale), copy);
  for (Item* i = copy; i; i = i->next)
    if (LineItem* line = asLine(i); line && line->geometry.radius > 0.0f) refitArc(line->geometry);
  // The distance grows with the items: for d = 0.3 the offset is made at 3, and scaling back by a
  // tenth leaves the outline 0.3 away.
  Item* outline = offsetAround(copy, kFineScale * d);
  const Transform2D back = scalingAbout(p, 1.0f / kFineScale);
  // The copy goes back to its own size as well, since markerOutline still needs it when no outline
  // came out.
  transformItemList(back, copy);
  if (outline) transformItemList(back, outline);
  return outline;
}

// When no offset came out: a copy with arcs large enough against d is its
// own area; otherwise the tiny arcs are straightened (two of them become
// the thin line between their midpoints) and the offset tried once more.
Item* outlineOfLastResort(Item** copy, float d) {
  float smallest = 0.0f;
  std::vector<Point2D> tinyMidpoints;
  for (Item* i = *copy; i; i = i->next) {
    const LineItem* line = asLine(i);
    if (!line || line->geometry.radius <= 0.0f) continue;
    const float r = line->geometry.radius;
    // Zero stands for no arc above the tiny limit seen so far, so the first such arc is taken
    // whatever its radius.
    if (r > kTinyArcRadius && (smallest == 0.0f || r < smallest)) smallest = r;
    // Three midpoints are enough to tell exactly two tiny arcs from more, so collecting stops
    // there.
    if (r <= kTinyArcRadius && tinyMidpoints.size() < 3) {
      Point2D mid;
      itemMidpoint(*i, mid);
      tinyMidpoints.push_back(mid);
    }
  }
  // Null makes markerOutline use the copy itself as the area. With d = 0.1 and a smallest larger
  // arc of radius 0.25, 0.2 is within 0.25 and no further offset is tried.
  if (smallest > 0.0f && 2.0f * d <= smallest) return nullptr;
  if (tinyMidpoints.size() == 2) {
    ItemListPtr thin(makeLine(tinyMidpoints[0], tinyMidpoints[1]));
    // One line is an open chain, so it is offset by 0.01 to both sides and closed, giving a band
    // 0.02 wide that replaces the whole copy.
    Item* band = offsetAround(thin.get(), kThinLineWidth / 2);
    if (band) {
      freeItemList(copy);
      *copy = band;
    }
  } else {
    for (Item* i = *copy; i; i = i->next)
      if (LineItem* line = asLine(i); line && line->geometry.radius > 0.0f && line->geometry.radius <= kTinyArcRadius) {
        // Only a radius above zero counts as an arc here, so -1 makes the segment straight. Sweep
        // and length have to follow, because later lengths and offsets rest on the geometry.
        line->geometry.radius = -1.0f;
        line->geometry.sweep = 0.0f;
        line->geometry.length = pointDistance(line->geometry.start, line->geometry.end);
      }
  }
  return coveringOffset(*copy, d);
}

// The corners of a closed outline as straight lines of line type 14.
Item* polygon(const std::vector<Point2D>& corners) {
  Item* outline = nullptr;
  for (size_t k = 0; k < corners.size(); ++k) {
    // The modulo joins the last corner to the first, which closes the outline; no corners give a
    // null list.
    LineItem* side = makeLine(corners[k], corners[(k + 1) % corners.size()]);
    side->typeCode = kOutlineLineType;
    appendItem(&outline, side);
  }
  return outline;
}

Point2D along(Point2D p, Point2D v, float t) { return Point2D{p.x + t * v.x, p.y + t * v.y}; }

// The point mirrored across the line through m with unit direction u.
Point2D mirrored(Point2D p, Point2D m, Point2D u) {
  const float dx = p.x - m.x, dy = p.y - m.y;
  // k is the part of the offset from m that lies along u. It is kept while the part across u
  // changes sign: with m at the origin and u = (1, 0), the point (3, 2) gives k = 3 and lands on
  // (3, -2). This holds only for a unit u.
  const float k = dx * u.x + dy * u.y;
  return Point2D{m.x + 2 * k * u.x - dx, m.y + 2 * k * u.y - dy};
}

Point2D halfTurn(Point2D p, Point2D about) { return Point2D{2 * about.x - p.x, 2 * about.y - p.y}; }

// Fills the area (already cut) in the colour; the first area of the list is
// filled twice.
void fillArea(EngineView* view, PlotContext* plot, const Item* area, pal::COLORREF colour, int* filled) {
  for (int k = *filled == 0 ? 2 : 1; k > 0; --k) fillOutlinesInColour(view, plot, area, colour);
  ++*filled;
}

void fillOutline(EngineView* view, PlotContext* plot, const Transform2D& placement, const Item* outline,
                 pal::COLORREF colour, int* filled) {
  if (!outline) return;
  ItemListPtr area = clipAreaToBox(placement, plot->clipBox, outline);
  // An area that the clip box cuts away completely is not counted, so the double fill goes to the
  // first area that really shows.
  if (area && listHasLine(area.get())) fillArea(view, plot, area.get(), colour, filled);
}

}  // namespace

pal::COLORREF markerColour(const ViewMarkerEntry& entry, float d) {
  const int16_t code = secondTypeCode(entry.items.get());
  switch (entry.kind) {
    case kMarkerPointer:
      return code == 3 ? 0xFF8CFF : code == 2 ? 0x288CFF : code == 1 ? 0xE68C8C : 0xB4C850;
    case 19:
    case 20:
      return code == 18 ? 0xFFF1E0 : code == 24 ? 0xC8FFD2 : 0xFFD7FF;
    case 22:
      return 0xD7FFD7;
    case 23:
      return 0xEFEFC3;
    case 24:
      return 0xFFD7FF;
    default:
      break;
  }
  if (code == 18) return 0xFFE6C8;
  const float length = itemListLength(entry.items.get());
  const float limit = 2.5f * d;
  // The test on the limit also keeps the division below from a zero or negative divisor.
  if (length <= limit || limit <= 0.0f) return 0xFFAAFF;
  // Green rises from 170 to 200 as the length goes from one limit to two. With d = 1 the limit is
  // 2.5; a length of 3.75 gives t = 0.5 and green 185, so the colour is 0xFFB9FF. From length 5 on
  // it stays at 0xFFC8FF.
  const float t = std::min(1.0f, (length - limit) / limit);
  const auto green = static_cast<pal::COLORREF>(170 + static_cast<int>(30 * t));
  return 0xFF00FF | (green << 8);
}

bool outlineMissesItem(const BoundingBox& box, const Item* outline) {
  BoundingBox covered;
  itemListBox(outline, &covered);
  const float w = box.xmax - box.xmin;
  // For a box from 0 to 10 in x the outline may begin as late as 0.2 and end as early as 9.8. The
  // y-range is not looked at.
  return covered.xmin > box.xmin + 0.02f * w || covered.xmax < box.xmax - 0.02f * w;
}

Item* markerOutline(const ViewMarkerEntry& entry, float d) {
  // Scaling and straightening change the list they work on, so they get a copy. Each path below
  // either returns this copy or frees it.
  Item* copy = copyItemList(entry.items.get());
  if (!copy) return nullptr;
  // Written as a negation, the test also catches a distance that is not a number. Past this line d
  // is positive and can be divided by.
  if (entry.kind == 20 || entry.kind == 22 || entry.kind == 23 || !(d > 0.0f)) return copy;
  const float length = itemListLength(copy);
  // Short items keep their area farther off so that it shows.
  const float growth = 1.95f - 0.21f * length / d;
  // A length of d gives a factor of 1.74, and the factor reaches 1 at about 4.5 d; longer items
  // keep plain d.
  const float offset = growth > 1.0f ? d * growth : d;
  Item* outline = nullptr;
  const Point2D start = itemStart(*copy);
  // Items shorter than 0.2, or starting beyond 10000 on an axis, where a float resolves only about
  // 0.001, do not take the direct offset.
  if (length >= 0.2f && std::fabs(start.x) <= kFarFromOrigin && std::fabs(start.y) <= kFarFromOrigin) {
    outline = coveringOffset(copy, offset);
  } else if (d > 8.0f * length) {
    BoundingBox box;
    itemListBox(copy, &box);
    // The circle stands about the middle of the items' box and takes plain d, not the grown
    // distance. An item of no length ends up here too.
    outline = makeCircleItem(Point2D{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, d, copy->typeCode);
  } else {
    outline = fineOffset(copy, offset);
  }
  // The copy is passed by address because it may be swapped for the thin band; if the offset fails
  // again, that band is what the caller gets.
  if (!outline) outline = outlineOfLastResort(&copy, offset);
  if (!outline) return copy;
  freeItemList(&copy);
  return outline;
}

Item* pointerOutline(int code, const Item& item, float d, Item** second) {
  // Cleared first, so that every return but the last one leaves it null.
  if (second) *second = nullptr;
  const Point2D t = startTangent(item);
  // n is the travel direction turned a quarter turn clockwise with y up: (1, 0) gives (0, -1).
  const Point2D n{t.y, -t.x};
  const Point2D end = itemEnd(item);
  const float s = 0.56f * d;
  const float length = itemLength(&item);
  const float reachLimit = 0.35f * length;
  // With d = 1 the wanted reach 5s is 2.8. Code 3 goes beyond the end when 0.35 of the length is
  // less than that, so for items shorter than 8; for other codes the reach shrinks, to 1.4 at
  // length 4.
  const bool beyondEnd = code == 3 && 5 * s > reachLimit;
  const float r = beyondEnd ? 5 * s : std::min(5 * s, reachLimit);
  const float barb = std::tan(kPointerHalfAngle) * r;
  // p2 lies half a shaft width beside the end, p0 the reach r back from it, and p1 further out
  // from p0 by the barb.
  const Point2D p2 = along(end, n, s / 2);
  const Point2D p0 = along(p2, t, -r);
  const Point2D p1 = along(p0, n, barb);
  Point2D mid;
  itemMidpoint(item, mid);
  if (!beyondEnd) {
    // The three corners, mirrored across the item's line and then across the
    // line through its middle at right angles: a band with barbs at both ends.
    const Point2D q[3] = {p2, p1, p0};
    std::vector<Point2D> corners;
    for (const Point2D& p : q) corners.push_back(p);
    for (int k = 2; k >= 0; --k) corners.push_back(mirrored(q[k], mid, n));
    const size_t upper = corners.size();
    // Each mirrored copy is walked backwards, so the outline goes on from the corner where it
    // stopped. Three corners become six and then twelve.
    for (size_t k = upper; k > 0; --k) corners.push_back(mirrored(corners[k - 1], mid, t));
    return polygon(corners);
  }
  // Beyond the end: the corners turned half a turn about the end, mirrored
  // across the item's line there, and a shaft 5.4 d long ahead.
  const Point2D q2 = halfTurn(p2, end), q1 = halfTurn(p1, end), q0 = halfTurn(p0, end);
  const Point2D m2 = mirrored(q2, end, t), m1 = mirrored(q1, end, t), m0 = mirrored(q0, end, t);
  // The order runs out along one barb, ahead to the shaft's far end, across it and back along the
  // mirrored side; another order would make the sides cross.
  const std::vector<Point2D> corners{q2, q1, q0, along(q0, t, 5.4f * d), along(m0, t, 5.4f * d), m0, m1, m2};
  Item* outline = polygon(corners);
  if (second) {
    std::vector<Point2D> turned;
    for (const Point2D& p : corners) turned.push_back(halfTurn(p, mid));
    *second = polygon(turned);
  }
  return outline;
}

int drawViewMarkers(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!view || !plot) return 0;
  const float scale = transformScale(placement);
  // Dividing by the scale keeps the distance the same on the plot: at scale 2, d is 0.58 in
  // section lengths, which is 1.16 once placed.
  const float d = scale > 0.0f ? kMarkerDistance / scale : kMarkerDistance;
  int filled = 0;
  Item* plain = nullptr;
  for (const ViewMarkerEntry& entry : view->dieOverlays.markers) {
    if (!entry.items) continue;
    if (entry.kind == kMarkerPlainItems) {
      Item* copy = copyItemList(entry.items.get());
      transformItemList(placement, copy);
      // Plain items are only placed and queued here. Drawing them after the loop keeps later areas
      // from covering them.
      appendItemChain(copy, &plain);
      continue;
    }
    const pal::COLORREF colour = contrastWithBackground(markerColour(entry, d));
    Item* second = nullptr;
    ItemListPtr outline(entry.kind == kMarkerPointer
                            ? pointerOutline(secondTypeCode(entry.items.get()), *entry.items, d, &second)
                            : markerOutline(entry, d));
    // Takes over the second pointer outline, so that both lists are freed at the end of each
    // round.
    ItemListPtr secondOutline(second);
    fillOutline(view, plot, placement, outline.get(), colour, &filled);
    fillOutline(view, plot, placement, secondOutline.get(), colour, &filled);
  }
  while (plain) {
    Item* item = plain;
    plain = plain->next;
    // The item is cut from the queue before drawing. It is freed here only on a non-zero answer;
    // after a zero it must not be touched again.
    item->next = nullptr;
    if (drawItemByKind(workspace, view, plot, ClipRecord{}, true, item, kMarkerItemPen, nullptr) != 0)
      freeItem(&item);
  }
  // The status is left blank even when an offset or a fill failed, so a marker that could not be
  // drawn does not stop later work that tests the status.
  clearStatus(engineStatus());
  return filled;
}

}  // namespace engine
