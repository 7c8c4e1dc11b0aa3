// Assembly of offset runs into the result of a list offset.
#include "engine/kernel/offset_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/vertex_grid.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"

namespace engine {

// The items of one group, cut where they cross one another, with an index of
// their start points. Removed items leave a null slot.
struct MergedItems {
  MergedItems() = default;
  MergedItems(const MergedItems&) = delete;
  MergedItems& operator=(const MergedItems&) = delete;
  ~MergedItems() { clear(); }

  std::vector<LineItem*> items;
  std::unordered_multimap<int64_t, size_t> starts;  // grid cell of an item's start
  std::unordered_multimap<int64_t, size_t> covers;  // every grid cell an item's box meets
  std::vector<size_t> large;                        // items whose boxes meet too many cells
  size_t live = 0;
  int16_t counter = 0;  // numbers of the items added

  void clear() {
    for (LineItem*& line : items) {
      if (!line) continue;
      Item* item = line;
      freeItem(&item);
      line = nullptr;
    }
    items.clear();
    starts.clear();
    covers.clear();
    large.clear();
    live = 0;
  }
  void add(LineItem* line);
  void remove(size_t at) {
    Item* item = items[at];
    freeItem(&item);
    items[at] = nullptr;
    --live;
  }
  // Calls visit(index) for each live item whose start lies within the
  // tolerance (at most kCell) of the point.
  template <typename Visit>
  void forStartsNear(Point2D p, float tolerance, Visit visit) const;
  // The live items whose boxes may come within kCell of the point, in
  // index order.
  std::vector<size_t> itemsNear(Point2D p) const;
};

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kGap = 0.015f;
constexpr float kCell = 0.125f;
constexpr int64_t kMaxCoveredCells = 64;
constexpr Point2D kFarPoint{1e10f, 1e10f};
constexpr int kMaxRepeats = 8;
constexpr float kTightAcross = kPointTolerance;
constexpr float kTightAlong = 0.015f;
constexpr float kLooseAcross = 0.1f;
constexpr float kLooseAlong = 0.115f;
constexpr float kChordShare = 7.0f;
constexpr float kTwoPi = 6.2831853f;

int64_t cellOf(float v) { return static_cast<int64_t>(std::floor(v / kCell)); }

const LineItem* lineOf(const Item* item) {
  return item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}
LineItem* lineOf(Item* item) { return item && item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr; }

LineItem* copyLine(const LineItem* line) {
  LineItem* out = static_cast<LineItem*>(copyItem(line));
  out->next = nullptr;
  return out;
}

BoundingBox grownBox(const SegmentGeom& g, float by) {
  BoundingBox box;
  segmentBox(g, &box);
  box.xmin -= by;
  box.ymin -= by;
  box.xmax += by;
  box.ymax += by;
  return box;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// A copy of the item from distance a to distance b along it.
LineItem* stretchOf(const LineItem* line, float a, float b) {
  const SegmentGeom& g = line->geometry;
  LineItem* out = copyLine(line);
  if (a > 0.0f) {
    Point2D p;
    pointAtDistanceOnSegment(g, a, p);
    moveItemEnd(kMoveStart, p, *out);
  }
  if (b < g.length) {
    Point2D q;
    pointAtDistanceOnSegment(g, b, q);
    moveItemEnd(kMoveEnd, q, *out);
  }
  if (g.radius > 0.0f) {
    out->geometry.centre = g.centre;
    out->geometry.radius = g.radius;
    out->geometry.sweep = (g.sweep < 0.0f ? -1.0f : 1.0f) * (b - a) / g.radius;
    out->geometry.length = b - a;
  } else {
    out->geometry.length = pointDistance(out->geometry.start, out->geometry.end);
  }
  return out;
}

float alongOf(const SegmentGeom& g, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(p, g, foot, along, offset);
  if (g.radius > 0.0f && along < -kTol) along += kTwoPi * g.radius;
  return along;
}

// Cuts every item where another one crosses it (boxes swept along x).
std::vector<LineItem*> cutAtCrossings(std::vector<LineItem*> items) {
  const size_t n = items.size();
  std::vector<BoundingBox> boxes(n);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) {
    boxes[i] = grownBox(items[i]->geometry, kTol);
    order[i] = i;
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].xmin < boxes[b].xmin; });
  std::vector<std::vector<float>> cuts(n);
  auto note = [&](size_t i, Point2D p) {
    const SegmentGeom& g = items[i]->geometry;
    if (pointsCoincide(p, g.start) || pointsCoincide(p, g.end)) return;
    const float along = alongOf(g, p);
    if (along > kTol && along < g.length - kTol) cuts[i].push_back(along);
  };
  std::vector<size_t> active;
  for (size_t i : order) {
    size_t keep = 0;
    for (size_t j : active) {
      if (boxes[j].xmax < boxes[i].xmin) continue;
      active[keep++] = j;
      if (!boxesMeet(boxes[i], boxes[j])) continue;
      Point2D h1;
      Point2D h2;
      const int count = intersectSegments(items[i]->geometry, items[j]->geometry, h1, h2);
      if (count >= 1) {
        note(i, h1);
        note(j, h1);
      }
      if (count >= 2) {
        note(i, h2);
        note(j, h2);
      }
    }
    active.resize(keep);
    active.push_back(i);
  }
  std::vector<LineItem*> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (cuts[i].empty()) {
      out.push_back(items[i]);
      continue;
    }
    std::vector<float>& at = cuts[i];
    std::sort(at.begin(), at.end());
    float from = 0.0f;
    for (float a : at) {
      if (a - from <= kTol) continue;
      out.push_back(stretchOf(items[i], from, a));
      from = a;
    }
    if (items[i]->geometry.length - from > kTol) out.push_back(stretchOf(items[i], from, items[i]->geometry.length));
    Item* item = items[i];
    freeItem(&item);
  }
  return out;
}

Point2D tangentAtStart(const SegmentGeom& g) {
  Point2D t;
  segmentTangentAt(g, g.start, t);
  return t;
}
Point2D tangentAtEnd(const SegmentGeom& g) {
  Point2D t;
  segmentTangentAt(g, g.end, t);
  return t;
}

// The rightmost point of the live items; the item holding it is cut there
// when the point lies inside it. False when nothing is left.
bool rightmostPoint(MergedItems& merged, Point2D& point) {
  bool found = false;
  size_t holder = 0;
  float along = 0.0f;
  for (size_t i = 0; i < merged.items.size(); ++i) {
    const LineItem* line = merged.items[i];
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    auto consider = [&](Point2D p, float a) {
      if (found && p.x <= point.x) return;
      found = true;
      point = p;
      holder = i;
      along = a;
    };
    consider(g.start, 0.0f);
    consider(g.end, g.length);
    if (g.radius > 0.0f) {
      const Point2D east{g.centre.x + g.radius, g.centre.y};
      const float a = alongOf(g, east);
      if (a > kTol && a < g.length - kTol) consider(east, a);
    }
  }
  if (!found) return false;
  const LineItem* line = merged.items[holder];
  if (along > kTol && along < line->geometry.length - kTol) {
    LineItem* first = stretchOf(line, 0.0f, along);
    LineItem* second = stretchOf(line, along, line->geometry.length);
    merged.remove(holder);
    merged.add(first);
    merged.add(second);
    point = first->geometry.end;
  }
  return true;
}

// The path traced forward from the start: at every end the item leaving it
// that turns farthest right (turnRight) or left. It ends back at the start,
// at a dead end, or before an item it has used.
Item* tracePath(const MergedItems& merged, Point2D start, bool turnRight) {
  std::vector<size_t> candidates;
  auto leaving = [&](Point2D p) {
    candidates.clear();
    merged.forStartsNear(p, kTol, [&](size_t i) { candidates.push_back(i); });
    if (candidates.empty()) merged.forStartsNear(p, kGap, [&](size_t i) { candidates.push_back(i); });
    std::sort(candidates.begin(), candidates.end());
  };
  leaving(start);
  if (candidates.empty()) return nullptr;
  std::unordered_map<size_t, bool> used;
  size_t current = candidates.front();
  Item* path = nullptr;
  Item* tail = nullptr;
  Point2D at = start;
  const size_t limit = merged.live + 2;
  for (size_t steps = 0; steps < limit; ++steps) {
    used[current] = true;
    LineItem* copy = copyLine(merged.items[current]);
    if (!pointsCoincide(copy->geometry.start, at)) moveItemEnd(kMoveStart, at, *copy);
    appendWithTail(copy, &path, &tail);
    at = copy->geometry.end;
    if (pointsCoincide(at, start)) break;
    leaving(at);
    const Point2D in = tangentAtEnd(copy->geometry);
    bool found = false;
    float best = 0.0f;
    size_t next = 0;
    for (size_t i : candidates) {
      if (used.count(i)) continue;
      const Point2D out = tangentAtStart(merged.items[i]->geometry);
      const float turn = std::atan2(crossProduct(in, out), dotProduct(in, out));
      const float key = turnRight ? turn : -turn;
      if (!found || key < best) {
        found = true;
        best = key;
        next = i;
      }
    }
    if (!found) break;
    current = next;
  }
  return path;
}

bool runsCross(const RunRecord& a, const RunRecord& b) {
  BoundingBox ab = a.box;
  ab.xmin -= kTol;
  ab.ymin -= kTol;
  ab.xmax += kTol;
  ab.ymax += kTol;
  if (!boxesMeet(ab, b.box)) return false;
  for (const Item* i = a.items; i; i = i->next) {
    const SegmentGeom& gi = lineOf(i)->geometry;
    const BoundingBox bi = grownBox(gi, kTol);
    if (!boxesMeet(bi, b.box)) continue;
    for (const Item* j = b.items; j; j = j->next) {
      const SegmentGeom& gj = lineOf(j)->geometry;
      if (!boxesMeet(bi, grownBox(gj, 0.0f))) continue;
      Point2D h1;
      Point2D h2;
      if (intersectSegments(gi, gj, h1, h2) >= 1) return true;
    }
  }
  return false;
}

bool inGroup(const RunRecord* group, const RunRecord* record) {
  for (const RunRecord* at = group; at; at = at->link) {
    if (at == record) return true;
  }
  return false;
}

// Takes the first remaining run and every run that crosses a member.
RunRecord* takeGroup(RunRecord** remaining) {
  RunRecord* group = *remaining;
  *remaining = group->link;
  group->link = nullptr;
  bool moved = true;
  while (moved) {
    moved = false;
    RunRecord** slot = remaining;
    while (*slot) {
      RunRecord* run = *slot;
      bool crosses = false;
      for (const RunRecord* member = group; member && !crosses; member = member->link) {
        crosses = runsCross(*member, *run);
      }
      if (!crosses) {
        slot = &run->link;
        continue;
      }
      *slot = run->link;
      run->link = group;
      group = run;
      moved = true;
    }
  }
  return group;
}

void returnGroup(RunRecord** group) {
  while (*group) {
    RunRecord* next = (*group)->link;
    returnRunRecord(*group);
    *group = next;
  }
}

float markedLength(const Item* list, bool marked) {
  float length = 0.0f;
  for (const Item* i = list; i; i = i->next) {
    const LineItem* line = lineOf(i);
    if ((line->bridgeMode == kCollapsedArcBridgeMode) == marked) length += line->geometry.length;
  }
  return length;
}

Point2D listStart(const Item* list) { return lineOf(list)->geometry.start; }
Point2D listEnd(const Item* list) { return lineOf(lastItemOf(const_cast<Item*>(list)))->geometry.end; }

// Whether the loop may join the output at a shared end point.
bool loopFitsOutput(const Item* loop, const Item* output) {
  for (const Item* x = loop; x; x = x->next) {
    const LineItem* xl = lineOf(x);
    const LineItem* o1 = nullptr;
    for (const Item* o = output; o; o = o->next) {
      if (pointsCoincide(lineOf(o)->geometry.end, xl->geometry.end)) {
        o1 = lineOf(o);
        break;
      }
    }
    if (!o1) continue;
    const LineItem* y = lineOf(x->next ? x->next : loop);
    const LineItem* o2 = nullptr;
    for (const Item* o = output; o; o = o->next) {
      if (pointsCoincide(lineOf(o)->geometry.start, xl->geometry.end)) {
        o2 = lineOf(o);
        break;
      }
    }
    return o2 && turnsLeftAt(*xl, *y) == turnsLeftAt(*o1, *o2);
  }
  return true;
}

// A closed path cut into simple loops wherever it comes back to a point it
// passed before (a figure of eight becomes its two loops, each judged by its
// own turning sense). The list is consumed.
std::vector<Item*> simpleLoops(Item* loop) {
  std::vector<Item*> loops;
  if (!loop) return loops;
  std::vector<Item*> stack;
  std::unordered_multimap<int64_t, size_t> seen;  // grid cell of a start -> stack index
  auto key = [](Point2D p) { return gridCellKey(cellOf(p.x), cellOf(p.y)); };
  auto find = [&](Point2D p) -> long {
    const int64_t cx = cellOf(p.x);
    const int64_t cy = cellOf(p.y);
    long found = -1;
    for (int64_t x = cx - 1; x <= cx + 1; ++x) {
      for (int64_t y = cy - 1; y <= cy + 1; ++y) {
        auto range = seen.equal_range(gridCellKey(x, y));
        for (auto it = range.first; it != range.second; ++it) {
          if (it->second < stack.size() && pointsCoincide(lineOf(stack[it->second])->geometry.start, p)) {
            found = std::max(found, static_cast<long>(it->second));
          }
        }
      }
    }
    return found;
  };
  auto chain = [](const std::vector<Item*>& items, size_t from) {
    Item* head = nullptr;
    Item* tail = nullptr;
    for (size_t k = from; k < items.size(); ++k) appendWithTail(items[k], &head, &tail);
    return head;
  };
  for (Item* at = loop; at;) {
    Item* next = at->next;
    at->next = nullptr;
    const Point2D p = lineOf(at)->geometry.start;
    const long j = stack.empty() ? -1 : find(p);
    if (j >= 0) {
      loops.push_back(chain(stack, static_cast<size_t>(j)));
      stack.resize(static_cast<size_t>(j));
    }
    seen.emplace(key(p), stack.size());
    stack.push_back(at);
    at = next;
  }
  if (!stack.empty()) loops.push_back(chain(stack, 0));
  return loops;
}

}  // namespace

void MergedItems::add(LineItem* line) {
  line->next = nullptr;
  line->number = ++counter;
  const Point2D s = line->geometry.start;
  const size_t at = items.size();
  starts.emplace(gridCellKey(cellOf(s.x), cellOf(s.y)), at);
  BoundingBox box;
  segmentBox(line->geometry, &box);
  const int64_t x0 = cellOf(box.xmin);
  const int64_t x1 = cellOf(box.xmax);
  const int64_t y0 = cellOf(box.ymin);
  const int64_t y1 = cellOf(box.ymax);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCoveredCells) {
    large.push_back(at);
  } else {
    for (int64_t x = x0; x <= x1; ++x) {
      for (int64_t y = y0; y <= y1; ++y) covers.emplace(gridCellKey(x, y), at);
    }
  }
  items.push_back(line);
  ++live;
}

std::vector<size_t> MergedItems::itemsNear(Point2D p) const {
  std::vector<size_t> out;
  const int64_t cx = cellOf(p.x);
  const int64_t cy = cellOf(p.y);
  for (int64_t x = cx - 1; x <= cx + 1; ++x) {
    for (int64_t y = cy - 1; y <= cy + 1; ++y) {
      auto range = covers.equal_range(gridCellKey(x, y));
      for (auto it = range.first; it != range.second; ++it) {
        if (items[it->second]) out.push_back(it->second);
      }
    }
  }
  for (size_t i : large) {
    if (items[i]) out.push_back(i);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

template <typename Visit>
void MergedItems::forStartsNear(Point2D p, float tolerance, Visit visit) const {
  const int64_t cx = cellOf(p.x);
  const int64_t cy = cellOf(p.y);
  for (int64_t x = cx - 1; x <= cx + 1; ++x) {
    for (int64_t y = cy - 1; y <= cy + 1; ++y) {
      auto range = starts.equal_range(gridCellKey(x, y));
      for (auto it = range.first; it != range.second; ++it) {
        const LineItem* line = items[it->second];
        if (!line) continue;
        const Point2D s = line->geometry.start;
        if (std::fabs(s.x - p.x) < tolerance && std::fabs(s.y - p.y) < tolerance) visit(it->second);
      }
    }
  }
}

int turnsLeftAt(const LineItem& a, const LineItem& b) {
  float s = 10.0f;
  if (a.geometry.radius > 0.0f) s = std::min(s, a.geometry.radius);
  if (b.geometry.radius > 0.0f) s = std::min(s, b.geometry.radius);
  const float fromA = std::max(0.0f, a.geometry.length - s);
  const float toB = std::min(b.geometry.length, s);
  LineItem* ca = stretchOf(&a, fromA, a.geometry.length);
  LineItem* cb = stretchOf(&b, 0.0f, toB);
  LineItem* close = copyLine(&a);
  close->geometry.radius = -1.0f;
  close->geometry.sweep = 0.0f;
  close->geometry.start = cb->geometry.end;
  close->geometry.end = ca->geometry.start;
  close->geometry.length = pointDistance(close->geometry.start, close->geometry.end);
  ca->next = cb;
  cb->next = close;
  Item* list = ca;
  const int left = itemListSignedArea(list) > 0.0 ? 1 : 0;
  freeItemList(&list);
  return left;
}

void dropRunRecord(RunRecord* record, AssemblyContext& context) {
  RunRecord** slot = &context.group;
  while (*slot && *slot != record) slot = &(*slot)->link;
  if (!*slot) return;
  *slot = record->link;
  returnRunRecord(record);
  if (!context.group) context.groupDone = 1;
}

void removeTracedItems(const Item* path, uint8_t loose, MergedItems& merged, uint8_t* removed) {
  *removed = 0;
  const float b = loose ? kLooseAcross : kTightAcross;
  const float c = loose ? kLooseAlong : kTightAlong;
  for (const Item* at = path; at && merged.live > 0; at = at->next) {
    const SegmentGeom& p = lineOf(at)->geometry;
    const float r = p.radius;
    auto tryCut = [&](size_t qi) -> bool {
      const LineItem* q = merged.items[qi];
      if (!q || q->geometry.length < kTol) return false;
      const SegmentGeom& g = q->geometry;
      Point2D f1;
      float a1 = 0.0f;
      float o1 = 0.0f;
      projectPointOnSegment(p.start, g, f1, a1, o1);
      if (std::fabs(o1) >= b || std::fabs(g.radius - r) >= b) return false;
      const bool fullCircle = g.radius > 0.0f && g.length > kTwoPi * g.radius - b;
      if (g.radius > 0.0f && a1 < -c) a1 += kTwoPi * g.radius;
      if (fullCircle && a1 > kTwoPi * g.radius - b) a1 = 0.0f;
      if (!(a1 > -c && a1 < g.length - 0.0025f)) return false;
      Point2D f2;
      float a2 = 0.0f;
      float o2 = 0.0f;
      projectPointOnSegment(p.end, g, f2, a2, o2);
      if (std::fabs(o2) >= b) return false;
      if (g.radius > 0.0f) {
        if (a2 < -c) a2 += kTwoPi * g.radius;
        if (fullCircle && a2 < b) a2 = kTwoPi * g.radius;
        if ((g.sweep > 0.0f) != (p.sweep > 0.0f)) return false;
      }
      if (!(a2 < g.length + c && a2 > 0.0025f) || a2 <= a1) return false;
      LineItem* before = a1 > kGap ? stretchOf(q, 0.0f, a1) : nullptr;
      LineItem* after = g.length - kGap > a2 ? stretchOf(q, a2, g.length) : nullptr;
      merged.remove(qi);
      if (before) merged.add(before);
      if (after) merged.add(after);
      return true;
    };
    bool cut = false;
    std::vector<size_t> near;
    merged.forStartsNear(p.start, std::min(c, kCell), [&](size_t i) { near.push_back(i); });
    std::sort(near.begin(), near.end());
    for (size_t i : near) {
      if ((cut = tryCut(i))) break;
    }
    if (!cut) {
      // The path item may start inside a merged item.
      for (size_t i : merged.itemsNear(p.start)) {
        if ((cut = tryCut(i))) break;
      }
    }
    if (cut) *removed = 1;
  }
}

void acceptTracedPath(Item** path, AssemblyContext& context) {
  const Point2D end = listEnd(*path);
  Item* before = nullptr;
  Item* r = *path;
  while (r && !pointsCoincide(lineOf(r)->geometry.start, end)) {
    before = r;
    r = r->next;
  }
  Item* loop = nullptr;
  Item* leadIn = *path;
  *path = nullptr;
  if (r) {
    loop = r;
    if (before) before->next = nullptr;
    else leadIn = nullptr;
  }
  for (Item* simple : simpleLoops(loop)) {
    const bool ccw = itemListSignedArea(simple) > 0.0;
    const bool keep =
        ccw == (context.wantedCcw != 0) && markedLength(simple, false) > kChordShare * markedLength(simple, true);
    if (keep && loopFitsOutput(simple, *context.output)) appendItemChain(simple, context.output);
    else freeItemList(&simple);
  }
  if (!leadIn) return;
  if (context.anyClosed) {
    freeItemList(&leadIn);
    return;
  }
  const Point2D leadEnd = listEnd(leadIn);
  RunRecord* run = context.group;
  while (run && !pointsCoincide(run->end, leadEnd)) run = run->link;
  if (!run) {
    freeItemList(&leadIn);
    return;
  }
  context.ownStart = pointsCoincide(listStart(leadIn), run->start) ? 1 : 0;
  dropRunRecord(run, context);
  appendItemChain(leadIn, context.output);
}

int assembleOffsetRuns(RunRecord* runs, float distance, uint8_t gapsAllowed, Item** output) {
  *output = nullptr;
  int code = kAssemblyDone;
  Point2D lastStart = kFarPoint;
  Point2D beforeLast = kFarPoint;
  int repeats = 0;
  const bool turnRight = distance >= 0.0f;
  RunRecord* remaining = runs;
  while (remaining) {
    AssemblyContext context;
    context.output = output;
    context.group = takeGroup(&remaining);
    const uint8_t wantLeft = distance < 0.0f ? 1 : 0;
    bool anyClosed = false;
    bool orientationMatches = false;
    for (const RunRecord* at = context.group; at; at = at->link) {
      if (at->closed) anyClosed = true;
      if (at->orientation == wantLeft) orientationMatches = true;
    }
    context.anyClosed = anyClosed ? 1 : 0;
    context.wantedCcw = !anyClosed || orientationMatches ? wantLeft : static_cast<uint8_t>(!wantLeft);

    std::vector<LineItem*> items;
    for (RunRecord* at = context.group; at; at = at->link) {
      for (Item* i = at->items; i;) {
        Item* next = i->next;
        if (LineItem* line = lineOf(i)) items.push_back(line);
        else freeItem(&i);
        i = next;
      }
      at->items = nullptr;
    }
    MergedItems merged;
    for (LineItem* line : cutAtCrossings(std::move(items))) merged.add(line);

    while (merged.live > 0) {
      if (context.groupDone || code != kAssemblyDone) break;
      RunRecord* startRun = nullptr;
      Point2D p;
      if (anyClosed && gapsAllowed) {
        if (!rightmostPoint(merged, p)) break;
      } else {
        startRun = context.group;
        p = startRun->start;
      }
      if (pointsCoincide(p, lastStart) || pointsCoincide(p, beforeLast)) {
        if (++repeats > kMaxRepeats) {
          code = kAssemblyRepeatedStart;
          break;
        }
      } else {
        beforeLast = lastStart;
        lastStart = p;
        repeats = 0;
      }
      Item* path = nullptr;
      if (merged.live == 1) {
        for (const LineItem* line : merged.items) {
          if (line && line->geometry.length >= kTol) path = copyLine(line);
        }
      } else {
        path = tracePath(merged, p, turnRight);
        if (!path && startRun && rightmostPoint(merged, p)) path = tracePath(merged, p, turnRight);
      }
      if (!path) {
        if (anyClosed) context.groupDone = 1;
        else dropRunRecord(startRun, context);
        continue;
      }
      uint8_t removed = 0;
      removeTracedItems(path, 0, merged, &removed);
      if (!removed) removeTracedItems(path, 1, merged, &removed);
      if (!removed) {
        freeItemList(&path);
        code = kAssemblyTracedNothing;
        continue;
      }
      context.ownStart = 0;
      acceptTracedPath(&path, context);
      if (!anyClosed && !context.ownStart && startRun && inGroup(context.group, startRun)) {
        dropRunRecord(startRun, context);
      }
    }
    merged.clear();
    returnGroup(&context.group);
    if (code != kAssemblyDone) {
      for (RunRecord* at = remaining; at; at = at->link) freeItemList(&at->items);
      returnGroup(&remaining);
    }
  }
  for (Item* i = *output; i; i = i->next) {
    if (LineItem* line = lineOf(i); line && line->bridgeMode == kCollapsedArcBridgeMode) line->bridgeMode = 0;
  }
  return code;
}

}  // namespace engine
