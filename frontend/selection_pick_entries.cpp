/*
 * Finds which entries of the current section a box or polygon picks, and expands a selection into
 * the items it stands for. Both jobs run on one walk over what the view shows, which tags each
 * copied item with its entry's number, so that the contents of a sub-section count for that
 * sub-section. For a pick, each copy is reduced to a chain of points, the chain is tested against
 * the area, and the results are merged per entry number. Expansion keeps the copies whose entry
 * number the selection holds. Measuring the distance from a point to one item needs no walk.
 */
#include "frontend/selection_pick_entries.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/polygons.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "frontend/hint_entries.h"
#include "frontend/snap_entries.h"

namespace engine {

namespace {

constexpr float kEndTolerance = kPointTolerance;
constexpr int kArcSamples = 24;
constexpr int kBezierSamples = 24;
constexpr int kCircleSamples = 32;
constexpr float kConstructionReach = 1e6f;
constexpr float kTwoPi = 6.28318530718f;

// One item of the current section or below, as a copy in design
// coordinates, with the number of the entry of the current section it
// belongs to.
struct Member {
  ItemPtr item;
  int16_t entry = 0;
  bool direct = false;  // the item is itself the entry
};

// Calls visit (item copy, entry number, depth) for everything the view
// shows of the current section in walk order: depth 1 for the entries
// themselves, deeper for what lies inside sub-sections; a sub-section comes
// as its SECTION item, its contents and an END item at the SECTION's depth.
// The bracket of the current section itself is left out.
template <typename Visit>
void walkShownEntries(EngineContext* workspace, EngineView* view, Visit&& visit) {
  if (!workspace || !workspace->currentSection.section) return;
  ItemWalk* walk = nullptr;
  startItemWalk(workspace->currentSection, nullptr, kEndTolerance, view ? &view->filter : nullptr, false,
                identityTransform(), true, &walk);
  int depth = 0;
  int16_t entry = 0;
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // The copy is unlinked and owned from here on, so a visitor that does not keep it lets it go.
    item->next = nullptr;
    ItemPtr owned(item);
    if (item->kind == ItemKind::End) {
      const int at = --depth;
      if (at >= 1) visit(std::move(owned), entry, at);
      continue;
    }
    // Only depth 1 sets the entry number; the number of a deeper item must not replace that of the
    // sub-section around it.
    if (depth == 1) entry = item->number;
    const int at = depth;
    if (item->kind == ItemKind::Section) ++depth;
    if (at >= 1) visit(std::move(owned), entry, at);
  }
  if (walk) endItemWalk(&walk);
}

// The items (not sections) of the current section and below that the view
// shows.
std::vector<Member> shownMembers(EngineContext* workspace, EngineView* view) {
  std::vector<Member> members;
  walkShownEntries(workspace, view, [&](ItemPtr item, int16_t entry, int depth) {
    // Brackets have no outline to test. A sub-section that shows no items gives no member and so
    // cannot be picked.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) return;
    Member member;
    member.entry = entry;
    member.direct = depth == 1;
    member.item = std::move(item);
    members.push_back(std::move(member));
  });
  return members;
}

bool kindChosen(const SelectionKinds& kinds, const Item* item) {
  const int kind = selectionKindOf(item);
  // The -1 must be caught before the cast, which would turn it into a huge index.
  return kind >= 0 && kinds[static_cast<size_t>(kind)] != 0;
}

// Points along the item (design coordinates): the ends of a straight line,
// steps along arcs, curves and circles, a box's corners round and back for
// other items; open is false for the closed outlines.
std::vector<Point2D> outline(const Item* item, bool* closed) {
  *closed = false;
  std::vector<Point2D> points;
  if (const LineItem* line = asLine(item)) {
    const SegmentGeom& g = line->geometry;
    // A negative radius marks a straight line.
    if (g.radius < 0.0f) return {g.start, g.end};
    const float start = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    // Counting from 0 to 24 inclusive puts both ends among the points. The chords cut inside the
    // arc: for a full turn each step is 15 degrees and the gap is at most about 0.9 percent of the
    // radius.
    for (int i = 0; i <= kArcSamples; ++i) {
      const float a = start + g.sweep * static_cast<float>(i) / kArcSamples;
      points.push_back(Point2D{g.centre.x + g.radius * std::cos(a), g.centre.y + g.radius * std::sin(a)});
    }
    return points;
  }
  if (item->kind == ItemKind::Bezier) {
    CurveForm form;
    itemToCurve(*item, form);
    for (int i = 0; i <= kBezierSamples; ++i) {
      Point2D p;
      evalCurvePoint(form, static_cast<float>(i) / kBezierSamples, p);
      points.push_back(p);
    }
    return points;
  }
  if (const ConItem* con = asCon(item)) {
    if (con->form == 0) {
      // A segment reaching a million vector lengths each way stands for the endless line, so an
      // area of ordinary size can be crossed by it but not contain it.
      return {Point2D{con->point.x - kConstructionReach * con->vector.x,
                      con->point.y - kConstructionReach * con->vector.y},
              Point2D{con->point.x + kConstructionReach * con->vector.x,
                      con->point.y + kConstructionReach * con->vector.y}};
    }
    const float radius = hypotLength(con->vector);
    // The last step comes back to the first point, because the area tests join only neighbouring
    // points and would otherwise miss the closing chord.
    for (int i = 0; i <= kCircleSamples; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / kCircleSamples;
      points.push_back(Point2D{con->point.x + radius * std::cos(a), con->point.y + radius * std::sin(a)});
    }
    *closed = true;
    return points;
  }
  BoundingBox box;
  engineItemBox(item, &box);
  // An xmin above xmax means there is no box. A text then shrinks to its anchor; other items give
  // no points, and an empty chain neither touches an area nor lies inside it.
  if (box.xmin > box.xmax) {
    if (const TextItem* text = asText(item)) return {text->placement.position};
    return points;
  }
  *closed = true;
  return {Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin}, Point2D{box.xmax, box.ymax},
          Point2D{box.xmin, box.ymax}, Point2D{box.xmin, box.ymin}};
}

}  // namespace

float engineItemDistance(Point2D q, const Item* item) {
  Point2D nearest;
  float along = 0.0f;
  if (engineNearestPointOnItem(q, item, &nearest, &along)) return hypotLength(q - nearest);
  if (const ConItem* con = asCon(item)) {
    if (con->form == 0) {
      // This t gives the foot of the perpendicular only for a vector of unit length, since nothing
      // divides by its squared length.
      const float t = (q.x - con->point.x) * con->vector.x + (q.y - con->point.y) * con->vector.y;
      return hypotLength(q - (Point2D{con->point.x + t * con->vector.x, con->point.y + t * con->vector.y}));
    }
    return std::fabs(hypotLength(q - con->point) - hypotLength(con->vector));
  }
  BoundingBox box;
  engineItemBox(item, &box);
  if (box.xmin > box.xmax) {
    if (const TextItem* text = asText(item)) return hypotLength(q - text->placement.position);
    return INFINITY;
  }
  // Each gap is zero while the point is within the box's range on that axis. For a box from (0, 0)
  // to (10, 10) and the point (13, 14) the gaps are 3 and 4, so the distance is 5.
  const float dx = std::max({box.xmin - q.x, 0.0f, q.x - box.xmax});
  const float dy = std::max({box.ymin - q.y, 0.0f, q.y - box.ymax});
  return std::hypot(dx, dy);
}

namespace {

// ---- the area: a box or a closed polygon ----

struct Area {
  std::vector<Point2D> corners;  // closed: the last corner joins the first
};

Area areaOf(const AreaPick& pick) {
  Area area;
  if (pick.polygon) {
    // The list order is the corner order, and the box corners in the pick are ignored.
    for (const Item* item = pick.polygon; item; item = item->next)
      if (const LineItem* line = asLine(item)) area.corners.push_back(line->geometry.start);
    return area;
  }
  const float x1 = std::min(pick.first.x, pick.second.x), x2 = std::max(pick.first.x, pick.second.x);
  const float y1 = std::min(pick.first.y, pick.second.y), y2 = std::max(pick.first.y, pick.second.y);
  area.corners = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  return area;
}

bool inside(const Area& area, Point2D p) {
  return pointInPolygon(area.corners, p);
}

// Twice the signed area of the triangle: the sign tells on which side of the line from a to b the
// point c lies, and zero means on it. For (0, 0), (4, 0), (0, 3) it is 12.
float orientation(Point2D a, Point2D b, Point2D c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Each segment must have its ends strictly on opposite sides of the other's line. Touching at an
// end or lying along the same line gives a zero and does not count.
bool segmentsCross(Point2D a, Point2D b, Point2D c, Point2D d) {
  const float d1 = orientation(c, d, a), d2 = orientation(c, d, b);
  const float d3 = orientation(a, b, c), d4 = orientation(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool crossesEdge(const Area& area, Point2D a, Point2D b) {
  const size_t n = area.corners.size();
  for (size_t i = 0; i < n; ++i)
    if (segmentsCross(a, b, area.corners[i], area.corners[(i + 1) % n])) return true;
  return false;
}

// The edge test finds a line that passes right through the area with both ends outside.
bool touches(const Area& area, const std::vector<Point2D>& points) {
  for (const Point2D& p : points)
    if (inside(area, p)) return true;
  for (size_t i = 1; i < points.size(); ++i)
    if (crossesEdge(area, points[i - 1], points[i])) return true;
  return false;
}

bool allInside(const Area& area, const std::vector<Point2D>& points) {
  if (points.empty()) return false;
  for (const Point2D& p : points)
    if (!inside(area, p)) return false;
  // With a notched polygon both ends can lie inside while the segment between them leaves and
  // comes back.
  for (size_t i = 1; i < points.size(); ++i)
    if (crossesEdge(area, points[i - 1], points[i])) return false;
  return true;
}

}  // namespace

// The results index SelectionKinds, so they must keep the order of its switches.
int selectionKindOf(const Item* item) {
  if (!item) return -1;
  switch (item->kind) {
    case ItemKind::Line:
      return asLine(item)->geometry.radius < 0.0f ? 0 : 1;
    case ItemKind::Bezier:
      return 2;
    case ItemKind::Con:
      return 3;
    case ItemKind::Text:
      return 4;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      return 5;
    case ItemKind::Arrow:
      return 6;
    case ItemKind::Image:
      return 9;
    case ItemKind::Mask:
      return 10;
    case ItemKind::FileWin:
      return 12;
    default:
      return -1;
  }
}

std::vector<int16_t> enginePickEntriesInArea(EngineContext* workspace, EngineView* view,
                                             const AreaPick& pick) {
  EngineLockGuard lock(engineLock());
  // Declared after the lock, so it goes out of scope first, while the lock is still held.
  CurrentContextScope current(workspace, view);
  const Area area = areaOf(pick);
  if (area.corners.size() < 3) return {};
  const std::vector<Member> members = shownMembers(workspace, view);
  // Per entry: whether an item of a chosen kind touches the area, and
  // whether every item lies inside it.
  std::map<int16_t, std::pair<bool, bool>> entries;
  for (const Member& m : members) {
    bool closed = false;
    const std::vector<Point2D> points = outline(m.item.get(), &closed);
    // The first flag starts false and is raised by one fitting item; the second starts true and is
    // lowered by one item that is not inside, whatever its kind.
    auto& state = entries.try_emplace(m.entry, false, true).first->second;
    if (!allInside(area, points)) state.second = false;
    if (kindChosen(pick.kinds, m.item.get()) &&
        (pick.insideMode ? allInside(area, points) : touches(area, points)))
      state.first = true;
  }
  std::vector<int16_t> picked;
  // Take an entry with a line inside the area and a text sticking out, and only the line switch
  // on: crossing mode picks it, inside mode does not. The map's order makes the result ascending.
  for (const auto& [entry, state] : entries)
    if (state.first && (pick.insideMode == 0 || state.second)) picked.push_back(entry);
  return picked;
}

Item* engineExpandSelection(EngineContext* workspace, EngineView* view, const Item* selection) {
  const std::vector<int16_t> numbers = engineSelectionEntryNumbers(selection);
  if (numbers.empty()) return nullptr;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  Item* list = nullptr;
  walkShownEntries(workspace, view, [&](ItemPtr item, int16_t entry, int) {
    // The binary search relies on the numbers being sorted. SECTION and END carry the same entry
    // number, so a selected section keeps both brackets. Releasing the copy hands it to the list.
    if (std::binary_search(numbers.begin(), numbers.end(), entry)) appendItem(&list, item.release());
  });
  return list;
}

// Takes the number of each item except ENDs, at whatever depth, so it expects a list of entries
// and not an expanded one, whose inner items would add their own numbers. The set sorts and
// removes duplicates.
std::vector<int16_t> engineSelectionEntryNumbers(const Item* selection) {
  std::set<int16_t> numbers;
  for (const Item* item = selection; item; item = item->next)
    if (item->kind != ItemKind::End) numbers.insert(item->number);
  return std::vector<int16_t>(numbers.begin(), numbers.end());
}

}  // namespace engine
