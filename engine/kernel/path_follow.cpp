#include "engine/kernel/path_follow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;

float followGap = kPointTolerance;

// One piece of a source line between two of its junctions.
struct Piece {
  const LineItem* source = nullptr;
  SegmentGeom geometry;
};

// A piece in one direction of travel.
struct Directed {
  size_t piece = 0;
  bool reversed = false;
};

// Lines made from the construction items of the tree for one trace.
struct ConstructionLines {
  std::vector<Item*> lines;
  ConstructionLines() = default;
  ConstructionLines(const ConstructionLines&) = delete;
  ConstructionLines& operator=(const ConstructionLines&) = delete;
  ~ConstructionLines() {
    for (Item*& line : lines) freeItem(&line);
  }
};

// The lines and arcs of the tree longer than 0.005; construction items take
// part as the lines they stand for.
void collectLines(const ItemTreeNode* node, std::vector<const LineItem*>& out, ConstructionLines& made) {
  if (!node || node->kind == kExternalNode) return;
  forEachItemBelow(node, [&](const Item* item) {
    if (item->kind == ItemKind::Con) {
      Item* copy = copyItem(item);
      copy->next = nullptr;
      conToLineItem(&copy);
      made.lines.push_back(copy);
      item = copy;
    }
    const LineItem* line = asLine(item);
    if (line && line->geometry.length > kTol) out.push_back(line);
  });
}

float alongOf(const SegmentGeom& g, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, g, foot, along, offset);
  return along;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax + kTol && b.xmin <= a.xmax + kTol && a.ymin <= b.ymax + kTol && b.ymin <= a.ymax + kTol;
}

// The foot of p on the segment when it lies within tol of the piece.
bool footOn(const SegmentGeom& g, Point2D p, float tol, Point2D& foot, float& along) {
  float offset = 0.0f;
  projectPointOnSegment(p, g, foot, along, offset);
  return std::fabs(offset) < tol && along > -tol && along < g.length + tol;
}

SegmentGeom directedGeometry(const std::vector<Piece>& pieces, Directed d) {
  SegmentGeom g = pieces[d.piece].geometry;
  if (d.reversed) reverseSegment(g);
  return g;
}

Point2D startTangent(const SegmentGeom& g) {
  Point2D t;
  segmentStartTangent(g, t);
  return t;
}

Point2D endTangent(const SegmentGeom& g) {
  Point2D t;
  segmentEndTangent(g, t);
  return t;
}

// The sources cut at every junction, and at the extra points given.
std::vector<Piece> splitAtJunctions(const std::vector<const LineItem*>& lines,
                                    const std::vector<std::pair<size_t, float>>& extra) {
  const size_t n = lines.size();
  std::vector<BoundingBox> boxes(n);
  for (size_t i = 0; i < n; ++i) segmentBox(lines[i]->geometry, &boxes[i]);
  std::vector<std::vector<float>> cuts(n);
  auto addCut = [&](size_t i, Point2D p) {
    const float along = alongOf(lines[i]->geometry, p);
    if (along > kTol && along < lines[i]->geometry.length - kTol) cuts[i].push_back(along);
  };
  // Pairs whose boxes meet, found by a sweep along x.
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].xmin < boxes[b].xmin; });
  for (size_t oi = 0; oi < n; ++oi)
    for (size_t oj = oi + 1; oj < n && boxes[order[oj]].xmin <= boxes[order[oi]].xmax + kTol; ++oj) {
      const size_t i = std::min(order[oi], order[oj]);
      const size_t j = std::max(order[oi], order[oj]);
      if (!boxesMeet(boxes[i], boxes[j])) continue;
      const SegmentGeom& a = lines[i]->geometry;
      const SegmentGeom& b = lines[j]->geometry;
      Point2D hits[2];
      const int count = intersectSegmentsBounded(a, b, kTol, hits);
      if (count < 0) {
        // Overlapping collinear lines: each is cut where the other ends.
        addCut(i, b.start);
        addCut(i, b.end);
        addCut(j, a.start);
        addCut(j, a.end);
        continue;
      }
      for (int k = 0; k < count; ++k) {
        addCut(i, hits[k]);
        addCut(j, hits[k]);
      }
    }
  for (const auto& [i, along] : extra)
    if (along > kTol && along < lines[i]->geometry.length - kTol) cuts[i].push_back(along);
  std::vector<Piece> pieces;
  for (size_t i = 0; i < n; ++i) {
    auto& c = cuts[i];
    std::sort(c.begin(), c.end());
    const SegmentGeom& g = lines[i]->geometry;
    float from = 0.0f;
    for (float at : c) {
      if (at - from <= kTol) continue;
      pieces.push_back({lines[i], segmentPiece(g, from, at)});
      from = at;
    }
    if (from == 0.0f) pieces.push_back({lines[i], g});
    else if (g.length - from > kTol * 0.2f) pieces.push_back({lines[i], segmentPiece(g, from, g.length)});
  }
  return pieces;
}

LineItem* tracedCopy(const Piece& piece, const SegmentGeom& g) {
  LineItem* copy = linePieceOf(*piece.source, g);
  copy->next = nullptr;
  return copy;
}

// A traced line reached through a gap bridge and the line type it had.
using ReachedItem = std::pair<LineItem*, int16_t>;

// Each run of gap bridges between two items is dropped when the two meet
// at the crossing of their lines within 0.2 x gap + 0.005 of their ends;
// otherwise the bridges take the line type and pointage of the item before
// them (after them at the head of the list). The items reached through a
// bridge take their own line types back.
void joinPathAcrossGaps(Item** list, float gap, const std::vector<ReachedItem>& reached) {
  const float reach = 0.2f * gap + kTol;
  LineItem* previous = nullptr;
  Item** link = list;
  while (Item* item = *link) {
    LineItem* line = asLine(item);
    if (!line || line->typeCode != kGapBridgeType) {
      if (line) previous = line;
      link = &item->next;
      continue;
    }
    Item* after = item;
    while (after && asLine(after) && asLine(after)->typeCode == kGapBridgeType) after = after->next;
    LineItem* next = asLine(after);
    if (previous && next && joinAtCrossing(*previous, *next, reach)) {
      while (*link != after) {
        Item* bridge = *link;
        *link = bridge->next;
        freeItem(&bridge);
      }
      continue;
    }
    const LineItem* model = previous ? previous : next;
    for (Item* b = item; b != after; b = b->next) {
      LineItem* bridge = asLine(b);
      if (!model) continue;
      bridge->typeCode = model->typeCode;
      bridge->pointage = model->pointage;
    }
    while (*link != after) link = &(*link)->next;
  }
  for (const auto& [item, type] : reached)
    if (item->typeCode == kBridgedReachType) item->typeCode = type;
}

float listLength(const Item* list) {
  float total = 0.0f;
  for (const Item* i = list; i; i = i->next)
    if (const LineItem* line = asLine(i)) total += line->geometry.length;
  return total;
}

Point2D pathEndOfList(const Item* list) {
  const Item* last = list;
  while (last->next) last = last->next;
  const LineItem* line = asLine(last);
  return line ? line->geometry.end : Point2D{};
}

// Two traced pieces that lie on each other the same way round.
bool sameTracedGeometry(const SegmentGeom& a, const SegmentGeom& b) {
  if (!pointsWithin(a.start, b.start, kTol) || !pointsWithin(a.end, b.end, kTol)) return false;
  if (std::fabs(a.radius - b.radius) > kTol) return false;
  return isStraight(a) || std::fabs(a.sweep - b.sweep) <= 1e-5f;
}

}  // namespace

bool joinAtCrossing(LineItem& before, LineItem& after, float reach) {
  SegmentIntersection cross;
  cross.segA = before.geometry;
  cross.segB = after.geometry;
  cross.unboundedA = cross.unboundedB = 1;
  computeSegmentIntersection(cross);
  if (cross.count <= 0) return false;  // parallel, concentric or apart
  Point2D x = cross.hitA1;
  if (cross.count > 1 && pointDistance(cross.hitA2, before.geometry.end) < pointDistance(x, before.geometry.end))
    x = cross.hitA2;
  if (pointDistance(x, before.geometry.end) > reach || pointDistance(x, after.geometry.start) > reach) return false;
  if (pointDistance(before.geometry.start, x) <= kTol || pointDistance(x, after.geometry.end) <= kTol) return false;
  SegmentGeom a = before.geometry, b = after.geometry;
  moveSegmentEnd(kMoveEnd, x, a);
  moveSegmentEnd(kMoveStart, x, b);
  if (a.length <= kTol || b.length <= kTol) return false;
  before.geometry = a;
  after.geometry = b;
  return true;
}

float currentFollowGap() { return followGap; }

bool pathRepeats(const Item* traced, const Item* current) {
  const LineItem* now = asLine(current);
  if (!now) return false;
  int run = 0;
  for (const Item* i = traced; i && i != current; i = i->next) {
    run = i->typeCode == kNoRepeatType ? run + 1 : 0;
    const LineItem* earlier = asLine(i);
    if (earlier && sameTracedGeometry(earlier->geometry, now->geometry)) return true;
  }
  if (current->typeCode == kNoRepeatType) ++run;
  return run > 10;
}

void conToLineItem(Item** item) {
  if (!*item || (*item)->kind != ItemKind::Con) return;
  const auto* con = static_cast<const ConItem*>(*item);
  LineItem* line = newItemOf<LineItem>();
  conToSegment(*con, &line->geometry);
  const EngineContext* workspace = currentWorkspace();
  line->typeCode = workspace ? workspace->textDefaults.lineType : int16_t(1);
  line->pointage = workspace ? workspace->textDefaults.pointage : int16_t(2);
  line->number = con->number;
  line->subtype = con->subtype;
  line->next = con->next;
  freeItem(item);
  *item = line;
}

void addGapBridge(PathGapStep& step) {
  Item* copy = copyItem(step.current);
  copy->next = nullptr;
  conToLineItem(&copy);
  LineItem* line = asLine(copy);
  if (!line) {  // a curve: a plain line with its attributes
    line = newItemOf<LineItem>();
    line->number = copy->number;
    line->subtype = copy->subtype;
    if (copy->kind == ItemKind::Bezier) line->pointage = static_cast<const BezierItem*>(copy)->pointage;
    freeItem(&copy);
  }
  releaseBridgeSet(line->bridges);
  line->bridges = nullptr;
  line->bridgeMode = 0;
  segmentFromPoints(step.from, step.to, &line->geometry);
  line->typeCode = kGapBridgeType;
  appendWithTail(line, step.traced, step.tail);
  if (LineItem* reached = asLine(step.reached); reached && reached->typeCode < kBridgedReachType)
    reached->typeCode = kBridgedReachType;
}

void setCurrentFollowGap(float gap) { followGap = gap; }

float pseudoAngle(float c, float s) {
  if (s >= 0.0f) return c >= 0.0f ? s + 1.0f - c : 3.0f - s - c;
  return c <= 0.0f ? 5.0f - s + c : s + 7.0f + c;
}

float curvatureKey(const SegmentGeom& g, int turnSide) {
  if (isStraight(g)) return 0.0f;
  float k = g.radius <= 1.0f ? 2.0f - g.radius : 1.0f / g.radius;
  if (g.sweep < 0.0f) k = -k;
  return k * (turnSide ? 0.1f : -0.1f);
}

Item* followPathFromSection(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                            float gap) {
  return followPathFromSectionMode(tree, start, angle, end, turnSide, gap, kFollowToEnd);
}

Item* followPathFromSectionMode(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide,
                                float gap, int mode) {
  const bool untilFirst = mode == kFollowUntilFirst;
  const bool untilRepeat = mode == kFollowUntilRepeat;
  std::vector<const LineItem*> lines;
  ConstructionLines made;
  collectLines(tree, lines, made);
  if (lines.empty()) return nullptr;
  const float join = 1.3f * gap;
  const Point2D heading{std::cos(normalizeAngle(angle)), std::sin(normalizeAngle(angle))};

  // The first item: the one through the start point (within a growing
  // tolerance) that leaves it nearest to the heading.
  Point2D foot{};
  std::vector<std::pair<size_t, float>> extra;
  for (float tol : {kPointTolerance, 0.015f, 0.04f}) {
    for (size_t i = 0; i < lines.size(); ++i) {
      Point2D f;
      float along = 0.0f;
      if (!footOn(lines[i]->geometry, start, tol, f, along)) continue;
      if (extra.empty()) foot = f;
      extra.push_back({i, along});
    }
    if (!extra.empty()) break;
  }
  if (extra.empty()) return nullptr;
  start = foot;
  std::vector<Piece> pieces = splitAtJunctions(lines, extra);

  // The piece ends sorted along x, so that the pieces leaving a point are
  // found without looking at every piece.
  struct End {
    float x;
    size_t piece;
    bool reversed;
  };
  std::vector<End> ends;
  ends.reserve(2 * pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    ends.push_back({pieces[k].geometry.start.x, k, false});
    ends.push_back({pieces[k].geometry.end.x, k, true});
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  auto startsAt = [&](Point2D p, float tol, std::vector<Directed>& out) {
    out.clear();
    auto it = std::lower_bound(ends.begin(), ends.end(), p.x - tol, [](const End& e, float x) { return e.x < x; });
    for (; it != ends.end() && it->x <= p.x + tol; ++it) {
      const SegmentGeom& g = pieces[it->piece].geometry;
      if (pointsWithin(it->reversed ? g.end : g.start, p, tol)) out.push_back({it->piece, it->reversed});
    }
    // In piece order, as a scan of every piece would give them.
    std::sort(out.begin(), out.end(), [](const Directed& a, const Directed& b) {
      return a.piece != b.piece ? a.piece < b.piece : a.reversed < b.reversed;
    });
  };
  std::vector<Directed> candidates;
  startsAt(start, 0.04f, candidates);
  if (candidates.empty()) return nullptr;
  Directed current = candidates.front();
  float bestDot = -2.0f;
  for (Directed d : candidates) {
    const float dot = dotProduct(startTangent(directedGeometry(pieces, d)), heading);
    if (dot > bestDot + 1e-6f) {
      bestDot = dot;
      current = d;
    }
  }

  Item* traced = nullptr;
  Item* tail = nullptr;
  std::vector<ReachedItem> reached;
  bool bridging = false;  // a gap bridge leads to the next traced item
  Point2D bridgeFrom{}, bridgeTo{};
  // The traced copy goes after the gap bridge that leads to it.
  auto append = [&](LineItem* item) {
    if (bridging && tail) {
      PathGapStep step{&traced, &tail, tail, bridgeFrom, bridgeTo, item};
      const int16_t type = item->typeCode;
      addGapBridge(step);
      if (item->typeCode != type) reached.push_back({item, type});
    }
    bridging = false;
    appendWithTail(item, &traced, &tail);
  };
  std::vector<Directed> visited;
  std::vector<uint8_t> seen(2 * pieces.size(), 0);  // by piece and direction
  const size_t limit = 2 * pieces.size() + 2;
  bool complete = false;
  while (visited.size() < limit) {
    const SegmentGeom g = directedGeometry(pieces, current);
    const size_t slot = 2 * current.piece + (current.reversed ? 1 : 0);
    if (seen[slot]) {
      // Back on the first piece closes a trace of the first kind; a trace
      // until it repeats ends complete; any other ends without a path.
      const bool first = !visited.empty() && visited.front().piece == current.piece &&
                         visited.front().reversed == current.reversed;
      if ((untilFirst && first) || untilRepeat) {
        complete = true;
        break;
      }
      freeItemList(&traced);  // the path came back on itself
      return nullptr;
    }
    visited.push_back(current);
    seen[slot] = 1;
    // The end point reached on this piece (beyond its start) ends the trace.
    Point2D f;
    float along = 0.0f;
    if (!untilFirst && footOn(g, end, kTol, f, along) && along > kTol) {
      const SegmentGeom last = along < g.length - kTol ? segmentPiece(g, 0.0f, along) : g;
      append(tracedCopy(pieces[current.piece], last));
      end = last.end;
      complete = true;
      break;
    }
    LineItem* copy = tracedCopy(pieces[current.piece], g);
    if (!untilFirst && pathRepeats(traced, copy)) {
      Item* dropped = copy;
      freeItem(&dropped);
      if (untilRepeat) {
        complete = true;
        break;
      }
      freeItemList(&traced);
      return nullptr;
    }
    append(copy);
    // The next piece: the one turning farthest to the turn side, measured
    // from the direction back along the piece just traced.
    startsAt(g.end, kTol, candidates);
    if (candidates.size() <= 1 && join > kTol) startsAt(g.end, join, candidates);
    const Point2D back = scaleVector(-1.0f, endTangent(g));
    bool found = false;
    Directed next{};
    float bestKey = 1e30f;
    for (Directed d : candidates) {
      if (d.piece == current.piece) continue;
      const SegmentGeom cg = directedGeometry(pieces, d);
      const Point2D t = startTangent(cg);
      const float c = dotProduct(back, t);
      const float s = turnSide ? crossProduct(back, t) : -crossProduct(back, t);
      const float code = pseudoAngle(c, s);
      if (code < 1e-4f && pointsCoincide(cg.start, g.end)) continue;  // straight back
      const float key = code + curvatureKey(cg, turnSide);
      if (key < bestKey) {
        bestKey = key;
        next = d;
        found = true;
      }
    }
    if (!found) {  // dead end
      complete = untilFirst || untilRepeat;
      break;
    }
    const SegmentGeom ng = directedGeometry(pieces, next);
    if (!pointsCoincide(ng.start, g.end)) {
      bridging = true;
      bridgeFrom = g.end;
      bridgeTo = ng.start;
    }
    current = next;
  }
  if (!complete) {
    freeItemList(&traced);
    return nullptr;
  }
  if (untilFirst || untilRepeat) end = traced ? pathEndOfList(traced) : start;
  const auto* first = asLine(traced);
  if (!untilFirst && first && pointsCoincide(first->geometry.start, end) &&
      std::fabs(itemListSignedArea(traced)) < 0.03 * double(listLength(traced))) {
    freeItemList(&traced);
    return nullptr;
  }
  joinPathAcrossGaps(&traced, gap, reached);
  return traced;
}

}  // namespace engine
