// Crossing splits, piece marks and cutting lists by regions.
#include "engine/kernel/region_split.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr int kBezierChords = 32;

}  // namespace

std::vector<SegmentGeom> segmentsOfPathItem(const Item& item) {
  if (const LineItem* line = asLine(const_cast<Item*>(&item))) return {line->geometry};
  CurveForm form;
  itemToCurve(item, form);
  std::vector<SegmentGeom> out;
  Point2D previous;
  evalCurvePoint(form, 0.0f, previous);
  for (int k = 1; k <= kBezierChords; ++k) {
    Point2D q;
    evalCurvePoint(form, static_cast<float>(k) / kBezierChords, q);
    out.push_back(straightSegment(previous, q));
    previous = q;
  }
  return out;
}

namespace {

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  return !(a.xmin - margin > b.xmax || b.xmin - margin > a.xmax || a.ymin - margin > b.ymax ||
           b.ymin - margin > a.ymax);
}

struct Cuts {
  Item* item = nullptr;
  BoundingBox box;
  std::vector<Point2D> points;
};

std::vector<Cuts> cutsOf(Item* list) {
  std::vector<Cuts> out;
  for (Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Cuts c;
    c.item = item;
    itemBox(item, &c.box);
    out.push_back(std::move(c));
  }
  return out;
}

// Cuts the item at the points (in the order along it) and links the pieces
// in its place. Returns the number of cuts made.
int applyCuts(Cuts& c) {
  Item* item = c.item;
  const float length = itemLength(item);
  if (length <= kTol || c.points.empty()) return 0;
  struct Along {
    float along;
    Point2D p;
  };
  std::vector<Along> order;
  for (const Point2D& p : c.points) {
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnPath(*item, p, foot, along, distance);
    if (along <= kTol || along >= length - kTol) continue;
    order.push_back({along, foot});
  }
  std::sort(order.begin(), order.end(), [](const Along& a, const Along& b) { return a.along < b.along; });
  int made = 0;
  Item* current = item;
  Item* const after = item->next;
  float last = -1.0f;
  for (const Along& cut : order) {
    if (cut.along - last <= kTol) continue;
    const Point2D end = pathEnd(*current);
    if (pointDistance(cut.p, end) <= kTol) continue;
    Item* rest = cutPathItemAt(*current, cut.p).release();
    current->next = rest;
    rest->next = after;
    current = rest;
    last = cut.along;
    ++made;
  }
  return made;
}

}  // namespace

bool isFoldableLineType(int16_t t) {
  switch (t) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 15: case 206: case 223: case 224:
    case 251: case 252: case 253: case 254: case 255: case 256: case 267: case 269:
      return true;
    default:
      return false;
  }
}

int splitItemsAtCrossings(Item** a, Item** b, float tolerance) {
  std::vector<Cuts> left = cutsOf(*a);
  std::vector<Cuts> right = cutsOf(*b);
  std::vector<std::vector<SegmentGeom>> rightSegments;
  rightSegments.reserve(right.size());
  for (const Cuts& c : right) rightSegments.push_back(segmentsOfPathItem(*c.item));
  for (Cuts& l : left) {
    const std::vector<SegmentGeom> ls = segmentsOfPathItem(*l.item);
    for (size_t k = 0; k < right.size(); ++k) {
      Cuts& r = right[k];
      if (l.item == r.item || !boxesMeet(l.box, r.box, tolerance)) continue;
      for (const SegmentGeom& s : ls) {
        for (const SegmentGeom& t : rightSegments[k]) {
          Point2D hits[2];
          const int n = intersectSegmentsBounded(s, t, tolerance, hits);
          if (n == -1) {
            // Collinear overlap: each is cut where the other ends.
            l.points.push_back(t.start);
            l.points.push_back(t.end);
            r.points.push_back(s.start);
            r.points.push_back(s.end);
            continue;
          }
          for (int h = 0; h < n; ++h) {
            l.points.push_back(hits[h]);
            r.points.push_back(hits[h]);
          }
        }
      }
    }
  }
  int made = 0;
  for (Cuts& c : left) made += applyCuts(c);
  for (Cuts& c : right) made += applyCuts(c);
  return made;
}

int splitAtSelfCrossings(Item** list, int limit) {
  std::vector<Cuts> cuts = cutsOf(*list);
  std::vector<std::vector<SegmentGeom>> segments;
  segments.reserve(cuts.size());
  for (const Cuts& c : cuts) segments.push_back(segmentsOfPathItem(*c.item));
  auto atEnd = [](const Item& item, Point2D p) {
    return pointsCoincide(p, pathStart(item)) || pointsCoincide(p, pathEnd(item));
  };
  int count = 0;
  for (size_t i = 0; i < cuts.size() && count < limit; ++i) {
    for (size_t j = i + 1; j < cuts.size() && count < limit; ++j) {
      if (!boxesMeet(cuts[i].box, cuts[j].box, kTol)) continue;
      for (const SegmentGeom& s : segments[i]) {
        for (const SegmentGeom& t : segments[j]) {
          Point2D hits[2];
          const int n = intersectSegmentsBounded(s, t, kTol, hits);
          for (int h = 0; h < n; ++h) {
            // Two items meeting end to end is a junction, not a crossing.
            if (atEnd(*cuts[i].item, hits[h]) && atEnd(*cuts[j].item, hits[h])) continue;
            cuts[i].points.push_back(hits[h]);
            cuts[j].points.push_back(hits[h]);
            ++count;
          }
        }
      }
    }
  }
  if (count >= limit) return count;
  for (Cuts& c : cuts) applyCuts(c);
  return count;
}

namespace {

// A line on the region's outline where the outline runs there both ways (a
// bridge into a hole) lies inside or outside all the same: a probe 0.01 to
// either side of its middle, square to it, that crosses exactly two straight
// items of the region running opposite ways, with both ends of one class,
// gives that class. 0 otherwise.
int16_t classAcrossBridge(const LineItem& piece, Point2D middle, const Item* region) {
  const SegmentGeom& g = piece.geometry;
  if (!isStraight(g)) return kPieceOnOutline;
  const float length = pointDistance(g.start, g.end);
  if (length <= 0.0f) return kPieceOnOutline;
  const Point2D normal{-(g.end.y - g.start.y) / length, (g.end.x - g.start.x) / length};
  const Point2D left{middle.x + 0.01f * normal.x, middle.y + 0.01f * normal.y};
  const Point2D right{middle.x - 0.01f * normal.x, middle.y - 0.01f * normal.y};
  const SegmentGeom probe = straightSegment(left, right);
  std::vector<Point2D> directions;
  for (const Item* item = region; item; item = item->next) {
    if (!isPathItem(item)) continue;
    for (const SegmentGeom& s : segmentsOfPathItem(*item)) {
      Point2D hits[2];
      if (intersectSegmentsBounded(probe, s, 0.0f, hits) == 0) continue;
      const float l = pointDistance(s.start, s.end);
      if (!asLine(item) || !isStraight(s) || l <= 0.0f) return kPieceOnOutline;
      directions.push_back({(s.end.x - s.start.x) / l, (s.end.y - s.start.y) / l});
    }
  }
  if (directions.size() != 2) return kPieceOnOutline;
  if (std::fabs(directions[0].x + directions[1].x) > 1e-5f || std::fabs(directions[0].y + directions[1].y) > 1e-5f)
    return kPieceOnOutline;
  const int16_t a = classifyPointInList(left, region, kTol);
  const int16_t b = classifyPointInList(right, region, kTol);
  if (a != b || a == kPieceOnOutline) return kPieceOnOutline;
  return a == 3 ? kPieceOutside : a;
}

}  // namespace

void markPieces(Item* list, const Item* region) {
  for (Item* piece = list; piece; piece = piece->next) {
    if (!isPathItem(piece)) continue;
    if (piece->typeCode == 32767) {
      piece->number = kPieceConnector;
      continue;
    }
    if (pointDistance(pathStart(*piece), pathEnd(*piece)) < 0.0005f && itemLength(piece) < 0.0005f) {
      piece->number = kPieceNoLength;
      continue;
    }
    Point2D middle;
    itemMidpoint(*piece, middle);
    int16_t c = classifyPointInList(middle, region, kTol);
    if (c == 3) c = kPieceOutside;
    if (c == kPieceOnOutline) {
      if (const LineItem* line = asLine(piece)) c = classAcrossBridge(*line, middle, region);
    }
    piece->number = c;
  }
}

void splitListByRegionSection(const Item* region, bool wantInside, bool marking, int16_t forcedType,
                              bool keepOutline, float tolerance, Item** list) {
  if (!*list || !region) return;
  ItemListPtr regionCopy = copyItemListPtr(region);
  splitItemsAtCrossings(list, regionCopy.head(), tolerance);
  markPieces(*list, regionCopy.get());
  regionCopy.reset();
  const int16_t wanted = wantInside ? kPieceInside : kPieceOutside;
  Item* kept = nullptr;
  Item* tail = nullptr;
  for (Item* piece = *list; piece;) {
    Item* next = piece->next;
    piece->next = nullptr;
    bool keep = true;
    if (isPathItem(piece)) {
      const int16_t mark = piece->number;
      const int16_t type = piece->typeCode;
      if (mark == kPieceOnOutline && keepOutline) {
        keep = true;
      } else if (!marking) {
        keep = mark == wanted || (mark == kPieceOnOutline && isFoldableLineType(type));
      } else if (mark != wanted) {
        const bool positive = mark != kPieceOnOutline;
        if (forcedType > 0) {
          if (type != 102) piece->typeCode = forcedType;
        } else if (type == 31) {
          // stays as it is
        } else if (isFoldableLineType(type)) {
          if (positive) piece->typeCode = 31;
        } else {
          piece->typeCode = 34;
          keep = positive;
        }
      }
    }
    if (keep) {
      appendWithTail(piece, &kept, &tail);
    } else {
      freeItem(&piece);
    }
    piece = next;
  }
  *list = kept;
}

ItemListPtr splitListByLoopRegions(const Item* region, bool wantInside, ItemListPtr&& list) {
  ItemListPtr copies = copyItemListPtr(region);
  Loop* loops = nullptr;
  chainsToLoops(true, true, copies.head(), &loops);
  // Each outer loop with the holes that lie inside it forms one region.
  std::vector<Loop*> outers, holes;
  for (Loop* loop = loops; loop; loop = loop->next) (loop->kind == kLoopHole ? holes : outers).push_back(loop);
  ItemListPtr target(std::move(list));
  ItemListPtr output;
  for (size_t k = 0; k < outers.size() && target; ++k) {
    ItemListPtr area = copyItemListPtr(outers[k]->items);
    for (Loop* hole : holes) {
      if (loopInsideLoop(*hole, *outers[k])) appendItemChain(copyItemList(hole->items), area.head());
    }
    const bool last = k + 1 == outers.size();
    ItemListPtr piece = last ? std::move(target) : copyItemListPtr(target.get());
    splitListByRegionSection(area.get(), wantInside, false, 0, false, 0.02f, piece.head());
    appendItemChain(piece.release(), output.head());
  }
  freeLoopList(&loops);
  return output;
}

// ------------------------------------------------------ region combination

namespace {

bool listsCross(const Item* a, const Item* b) {
  for (const Item* p = a; p; p = p->next) {
    if (!isPathItem(p)) continue;
    BoundingBox pb;
    itemBox(p, &pb);
    const std::vector<SegmentGeom> ps = segmentsOfPathItem(*p);
    for (const Item* q = b; q; q = q->next) {
      if (!isPathItem(q)) continue;
      BoundingBox qb;
      itemBox(q, &qb);
      if (!boxesMeet(pb, qb, kTol)) continue;
      for (const SegmentGeom& s : segmentsOfPathItem(*q)) {
        for (const SegmentGeom& t : ps) {
          Point2D hits[2];
          if (intersectSegmentsBounded(s, t, kTol, hits) > 0) return true;
        }
      }
    }
  }
  return false;
}

// The class of the first item start of the list not on the region's
// outline (0 when all are on it); gap tells whether the region had gaps.
int16_t firstOffOutlineClass(const Item* list, const ItemTreeNode* region, bool* gap) {
  *gap = false;
  for (const Item* item = list; item; item = item->next) {
    if (!isPathItem(item)) continue;
    float angle = 0.0f;
    uint8_t gapFlag = 0;
    const int16_t c = classifyPointInSection(pathStart(*item), region, kTol, &angle, &gapFlag);
    if (gapFlag) *gap = true;
    if (c != 0) return c;
  }
  return 0;
}

Loop* oneLoop(Item* items) {
  Loop* loop = newLoop();
  loop->items = items;
  loop->rank = kLoopTopRank;
  loop->kind = itemListSignedArea(items) >= 0.0 ? kLoopOuter : kLoopHole;
  return loop;
}

}  // namespace

namespace {

// A run of pieces of one class, in path order.
struct PieceRun {
  Item* items = nullptr;
  Point2D start{};
  Point2D end{};
};

PieceRun runOf(Item* items) {
  Item* last = items;
  while (last->next) last = last->next;
  return {items, pathStart(*items), pathEnd(*last)};
}

// The marks the pieces of a marked list carry as item numbers.
std::vector<int16_t> piecesMarks(const Item* list) {
  std::vector<int16_t> marks;
  for (const Item* piece = list; piece; piece = piece->next) marks.push_back(piece->number);
  return marks;
}

// Outline runs of one list joined end to start where one continues
// another, so that a region lying on another outline gives one closed run.
void joinOutlineRuns(std::vector<PieceRun>& runs, size_t from) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = from; i < runs.size() && !joined; ++i) {
      if (!runs[i].items || pointsCoincide(runs[i].end, runs[i].start)) continue;
      for (size_t j = from; j < runs.size(); ++j) {
        if (j == i || !runs[j].items || !pointsCoincide(runs[i].end, runs[j].start)) continue;
        Item* tail = runs[i].items;
        while (tail->next) tail = tail->next;
        tail->next = runs[j].items;
        runs[i].end = runs[j].end;
        runs[j].items = nullptr;
        joined = true;
        break;
      }
    }
  }
  runs.erase(std::remove_if(runs.begin() + static_cast<std::ptrdiff_t>(from), runs.end(),
                            [](const PieceRun& r) { return r.items == nullptr; }),
             runs.end());
}

// The pieces of the list of the wanted class, and those on an outline
// (class 0), gathered into runs of consecutive pieces that continue each
// other; every run is reversed when asked. The outline runs of the list are
// then joined end to start where they continue each other. The list is
// consumed.
void gatherRuns(Item** list, const std::vector<int16_t>& classes, int16_t wanted, bool reverse,
                std::vector<PieceRun>& wantedRuns, std::vector<PieceRun>& boundaryRuns) {
  const size_t firstBoundary = boundaryRuns.size();
  Item* run = nullptr;
  Item* tail = nullptr;
  int16_t runClass = -1;
  auto close = [&] {
    if (!run) return;
    if (reverse) reverseItemList(&run);
    (runClass == wanted ? wantedRuns : boundaryRuns).push_back(runOf(run));
    run = tail = nullptr;
  };
  size_t k = 0;
  for (Item* piece = *list; piece; ++k) {
    Item* next = piece->next;
    piece->next = nullptr;
    const int16_t c = k < classes.size() ? classes[k] : kPieceConnector;
    if (!isPathItem(piece) || (c != wanted && c != kPieceOnOutline && c != kPieceNoLength)) {
      freeItem(&piece);
      close();
    } else if (c == kPieceNoLength) {
      // A piece without length never changes the running class.
      if (run) appendWithTail(piece, &run, &tail);
      else freeItem(&piece);
    } else {
      if (run && (c != runClass || !pointsCoincide(pathEnd(*tail), pathStart(*piece)))) close();
      if (!run) runClass = c;
      appendWithTail(piece, &run, &tail);
    }
    piece = next;
  }
  close();
  *list = nullptr;
  joinOutlineRuns(boundaryRuns, firstBoundary);
}

// The first item of the run starts exactly at the point.
void startRunAt(PieceRun& run, Point2D point) {
  if (run.start.x != point.x || run.start.y != point.y) moveItemEnd(kMoveStart, point, *run.items);
  run.start = point;
}

bool doublesBack(const Item& last, const Item& first) {
  const LineItem* a = asLine(&last);
  const LineItem* b = asLine(&first);
  if (!a || !b) return false;
  if (!pointsCoincide(a->geometry.start, b->geometry.end) || !pointsCoincide(a->geometry.end, b->geometry.start))
    return false;
  if (isStraight(a->geometry) != isStraight(b->geometry)) return false;
  return isStraight(a->geometry) ||
         (std::fabs(a->geometry.radius - b->geometry.radius) <= kTol && a->geometry.sweep * b->geometry.sweep < 0);
}

// Closes the gaps below 0.01 between consecutive items by moving the later
// item's start.
void closeSmallGaps(Item* items) {
  for (Item* i = items; i && i->next; i = i->next) {
    const Point2D e = pathEnd(*i);
    const Point2D s = pathStart(*i->next);
    if (!pointsCoincide(e, s) && pointDistance(e, s) < 0.01f) moveItemEnd(kMoveStart, e, *i->next);
  }
}

// The index of the run whose start is nearest the point within the
// distance, among those not used; -1 when none.
int nearestRunStart(const std::vector<PieceRun>& runs, const std::vector<bool>& used, Point2D p, float within) {
  int best = -1;
  float bestDistance = within;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (used[k]) continue;
    const float d = pointDistance(runs[k].start, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(k);
    }
  }
  return best;
}

// The outline run that continues the loop at its end.
int boundaryContinuation(const std::vector<PieceRun>& boundary, const std::vector<bool>& boundaryUsed,
                         const std::vector<PieceRun>& wanted, const std::vector<bool>& wantedUsed, Point2D end,
                         Point2D loopStart, bool strict) {
  if (strict) {
    const int k = nearestRunStart(boundary, boundaryUsed, end, 0.02f);
    if (k >= 0) return k;
  }
  auto nearAnyStart = [](const std::vector<PieceRun>& runs, const std::vector<bool>& used, Point2D p, float d) {
    for (size_t j = 0; j < runs.size(); ++j)
      if (!used[j] && pointDistance(runs[j].start, p) <= d) return true;
    return false;
  };
  for (int pass = 0; pass < 2; ++pass)
    for (float d : {0.01f, 0.02f, 0.03f})
      for (size_t k = 0; k < boundary.size(); ++k) {
        if (boundaryUsed[k] || pointDistance(boundary[k].start, end) > d) continue;
        const Point2D e = boundary[k].end;
        const bool back = pointDistance(e, loopStart) <= d ||
                          (pass == 0 ? nearAnyStart(wanted, wantedUsed, e, d) : nearAnyStart(boundary, boundaryUsed, e, d));
        if (back) return static_cast<int>(k);
      }
  return -1;
}

// Closed outline runs lying on each other (a region given twice) are
// reduced first: of two running the same way one is kept as a wanted run (a
// loop of its own), two running opposite ways cancel, and a closed run on
// no other is dropped (nothing continues a loop along it). Open runs stay.
void reduceCoincidentClosedRuns(std::vector<PieceRun>& wanted, std::vector<PieceRun>& boundary) {
  PieceChain* closed = nullptr;
  PieceChain** tail = &closed;
  std::vector<PieceRun> open;
  for (PieceRun& run : boundary) {
    if (run.items && pointsCoincide(run.start, run.end)) {
      *tail = newPieceChain(run.items);
      tail = &(*tail)->next;
    } else {
      open.push_back(run);
    }
  }
  if (!closed) return;
  boundary = std::move(open);
  PieceChain* kept = nullptr;
  cancelCoincidentClosedChains(&kept, &closed);
  freePieceChains(&closed);
  for (PieceChain* chain = kept; chain; chain = chain->next) {
    wanted.push_back(runOf(chain->items));
    chain->items = nullptr;
  }
  freePieceChains(&kept);
}

// Outline runs are cut where a wanted run starts or ends between two of
// their items, so that a loop can leave the outline there.
void cutOutlineRunsAtWantedEnds(const std::vector<PieceRun>& wanted, std::vector<PieceRun>& boundary) {
  auto wantedEndAt = [&](Point2D p) {
    for (const PieceRun& w : wanted)
      if (w.items && (pointsCoincide(w.start, p) || pointsCoincide(w.end, p))) return true;
    return false;
  };
  std::vector<PieceRun> cut;
  for (PieceRun& run : boundary) {
    Item* head = run.items;
    run.items = nullptr;
    for (Item* item = head; item;) {
      if (item->next && wantedEndAt(pathEnd(*item))) {
        Item* rest = item->next;
        item->next = nullptr;
        cut.push_back(runOf(head));
        head = item = rest;
      } else {
        item = item->next;
      }
    }
    if (head) cut.push_back(runOf(head));
  }
  boundary = std::move(cut);
}

// Appends run j to run i; its first item is made to start at i's end.
void appendRun(PieceRun& i, PieceRun& j) {
  startRunAt(j, i.end);
  Item* tail = i.items;
  while (tail->next) tail = tail->next;
  tail->next = j.items;
  i.end = j.end;
  j.items = nullptr;
}

bool isClosedRun(const PieceRun& run) { return run.items && pointsCoincide(run.end, run.start); }

// The open runs whose start lies within the distance of the point, but the
// run itself.
int runsStartingNear(const std::vector<PieceRun>& runs, size_t self, Point2D p, float within, int* first) {
  int count = 0;
  *first = -1;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (k == self || !runs[k].items || isClosedRun(runs[k]) || pointDistance(runs[k].start, p) > within) continue;
    if (*first < 0) *first = static_cast<int>(k);
    ++count;
  }
  return count;
}

// The joins made before loops are followed (strict): a wanted run that has
// exactly one continuation, and none along an outline, takes it; then a
// run takes the wanted run starting nearest its end within 0.005, then
// within 0.02. Closed runs neither take nor are taken.
void preJoinWantedRuns(std::vector<PieceRun>& wanted, const std::vector<PieceRun>& boundary) {
  auto joinPass = [&](auto pick) {
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < wanted.size(); ++i) {
        if (!wanted[i].items || isClosedRun(wanted[i])) continue;
        const int k = pick(i);
        if (k < 0) continue;
        appendRun(wanted[i], wanted[static_cast<size_t>(k)]);
        joined = true;
      }
    }
  };
  joinPass([&](size_t i) {
    int k = -1, onOutline = -1;
    if (runsStartingNear(wanted, i, wanted[i].end, kTol, &k) != 1) return -1;
    if (runsStartingNear(boundary, boundary.size(), wanted[i].end, kTol, &onOutline) != 0) return -1;
    return k;
  });
  for (float gap : {kPointTolerance, 0.02f}) {
    joinPass([&](size_t i) {
      int best = -1;
      float bestDistance = gap;
      for (size_t k = 0; k < wanted.size(); ++k) {
        if (k == i || !wanted[k].items || isClosedRun(wanted[k])) continue;
        const float d = pointDistance(wanted[k].start, wanted[i].end);
        if (d <= bestDistance) {
          bestDistance = d;
          best = static_cast<int>(k);
        }
      }
      return best;
    });
  }
  wanted.erase(std::remove_if(wanted.begin(), wanted.end(), [](const PieceRun& r) { return r.items == nullptr; }),
               wanted.end());
}

// One step of a loop: the run taken and the loop's tail and end before it.
struct LoopStep {
  bool fromWanted = false;
  size_t index = 0;
  Item* tailBefore = nullptr;
  Point2D endBefore{};
};

constexpr size_t kRememberedSteps = 300;

// Joins the wanted runs into closed loops, going along outline runs where
// no wanted run continues a loop.
Loop* joinRunsIntoLoops(std::vector<PieceRun>& wanted, std::vector<PieceRun>& boundary, bool closeAlways,
                        bool strict) {
  Loop* loops = nullptr;
  reduceCoincidentClosedRuns(wanted, boundary);
  cutOutlineRunsAtWantedEnds(wanted, boundary);
  if (strict) preJoinWantedRuns(wanted, boundary);
  std::vector<bool> wantedUsed(wanted.size(), false), boundaryUsed(boundary.size(), false);
  const size_t budget = wanted.size() + boundary.size() + 6;
  for (size_t first = 0; first < wanted.size(); ++first) {
    if (wantedUsed[first]) continue;
    wantedUsed[first] = true;
    Item* items = wanted[first].items;
    wanted[first].items = nullptr;
    Item* tail = items;
    while (tail->next) tail = tail->next;
    const Point2D start = wanted[first].start;
    Point2D end = wanted[first].end;
    bool closed = pointsCoincide(end, start);
    // Runs given back by shortening stay out of this loop.
    std::vector<bool> wantedBarred(wanted.size(), false), boundaryBarred(boundary.size(), false);
    std::vector<LoopStep> steps;
    for (size_t count = 0; !closed && count < budget; ++count) {
      std::vector<bool> wantedTaken = wantedUsed, boundaryTaken = boundaryUsed;
      for (size_t k = 0; k < wanted.size(); ++k) wantedTaken[k] = wantedTaken[k] || wantedBarred[k];
      for (size_t k = 0; k < boundary.size(); ++k) boundaryTaken[k] = boundaryTaken[k] || boundaryBarred[k];
      LoopStep step{true, 0, tail, end};
      int k = nearestRunStart(wanted, wantedTaken, end, 0.02f);
      if (k < 0) {
        step.fromWanted = false;
        k = boundaryContinuation(boundary, boundaryTaken, wanted, wantedTaken, end, start, strict);
      }
      if (k < 0) {
        const bool nearlyClosed = std::fabs(end.x - start.x) <= 0.015f && std::fabs(end.y - start.y) <= 0.015f;
        if (!(strict && closeAlways && !nearlyClosed && !steps.empty())) break;
        // Shortened back by the last step, which is not taken again.
        const LoopStep last = steps.back();
        steps.pop_back();
        PieceRun& run = last.fromWanted ? wanted[last.index] : boundary[last.index];
        run.items = last.tailBefore->next;
        last.tailBefore->next = nullptr;
        (last.fromWanted ? wantedUsed : boundaryUsed)[last.index] = false;
        (last.fromWanted ? wantedBarred : boundaryBarred)[last.index] = true;
        tail = last.tailBefore;
        end = last.endBefore;
        continue;
      }
      step.index = static_cast<size_t>(k);
      PieceRun& next = step.fromWanted ? wanted[step.index] : boundary[step.index];
      (step.fromWanted ? wantedUsed : boundaryUsed)[step.index] = true;
      startRunAt(next, end);
      tail->next = next.items;
      while (tail->next) tail = tail->next;
      next.items = nullptr;
      end = next.end;
      closed = pointsCoincide(end, start);
      if (steps.size() == kRememberedSteps) steps.erase(steps.begin());
      steps.push_back(step);
    }
    const bool nearlyClosed = std::fabs(end.x - start.x) <= 0.015f && std::fabs(end.y - start.y) <= 0.015f;
    if (!closed && !(closeAlways && nearlyClosed)) {
      freeItemList(&items);
      continue;
    }
    if (items != tail && doublesBack(*tail, *items)) {
      Item* second = items->next;
      items->next = nullptr;
      freeItem(&items);
      items = second;
      deleteLastItem(&items);
    } else if (closeAlways && items) {
      moveItemEnd(kMoveStart, end, *items);
    }
    if (!items || std::fabs(itemListSignedArea(items)) < 0.75 * kTol * itemListLength(items)) {
      freeItemList(&items);
      continue;
    }
    if (strict) closeSmallGaps(items);
    Loop* loop = oneLoop(items);
    const char name[] = "H         ";
    std::copy(name, name + loop->name.size(), loop->name.begin());
    Item* list = items;
    buildItemTree(&list, 0, &loop->tree);
    appendLoop(loop, &loops);
  }
  for (PieceRun& run : wanted) freeItemList(&run.items);
  for (PieceRun& run : boundary) freeItemList(&run.items);
  return loops;
}

}  // namespace

void combineRegions(const Item* aItems, const ItemTreeNode* aTree, Item* bItems, ItemTreeNode* bTree, int16_t type,
                    Loop** result) {
  *result = nullptr;
  if (!aTree || !bItems) return;
  Item* aList = aItems ? copyItemList(aItems) : nullptr;
  if (!aList) {
    Item* tail = nullptr;
    collectPathItemCopies(aTree, &aList, &tail);
  }
  // A B tree only holds B's own items: its nodes go, the items stay in the
  // list.
  ItemTreeNode* bRegion = bTree;
  if (bRegion) releaseItemTree(&bRegion);
  if ((type == 0 || type == 2) && !listsCross(aList, bItems)) {
    Item* bCopy = copyItemList(bItems);
    ItemTreeNode* bShape = nullptr;
    buildItemTree(&bCopy, 0, &bShape);
    bool gapA = false, gapB = false;
    const int16_t c = firstOffOutlineClass(bItems, aTree, &gapA);
    const int16_t d = firstOffOutlineClass(aList, bShape, &gapB);
    freeItemTree(&bShape);
    if (type == 0 && !gapA) {
      if (c == 1) {
        *result = oneLoop(bItems);
        freeItemList(&aList);
        return;
      }
      if (d == 1) {
        *result = oneLoop(aList);
        freeItemList(&bItems);
        return;
      }
      if (c == 0 && d == 0) {
        *result = oneLoop(bItems);
        freeItemList(&aList);
        return;
      }
      freeItemList(&bItems);
      freeItemList(&aList);
      return;
    }
    if (type == 2 && c == 2 && d == 2) {
      *result = oneLoop(bItems);
      freeItemList(&aList);
      return;
    }
  }
  // The general way: both split where they cross, each piece marked by
  // where it lies against the other region.
  cancelPairedBridges(aList);
  cancelPairedBridges(bItems);
  splitItemsAtCrossings(&aList, &bItems, kTol);
  ItemListPtr bShape = copyItemListPtr(bItems);
  markPieces(aList, bShape.get());
  bShape.reset();
  ItemListPtr aShape = copyItemListPtr(aList);
  markPieces(bItems, aShape.get());
  aShape.reset();
  const int16_t aWanted = (type == 0 || type == 2) ? kPieceInside : kPieceOutside;
  const int16_t bWanted = (type == 0 || type == 1) ? kPieceInside : kPieceOutside;
  const bool aReversed = type == 2 || type == 3;
  const bool bReversed = type == 1 || type == 3;
  std::vector<PieceRun> wanted, boundary;
  gatherRuns(&aList, piecesMarks(aList), aWanted, aReversed, wanted, boundary);
  gatherRuns(&bItems, piecesMarks(bItems), bWanted, bReversed, wanted, boundary);
  Loop* loops = joinRunsIntoLoops(wanted, boundary, true, true);
  bridgeNestedLoops(&loops);
  mergeFollowingLoops(loops);
  *result = loops;
}

void combineClosedLists(const Item* a, const Item* b, int16_t type, Loop** result) {
  *result = nullptr;
  if (!a || !b) return;
  ItemListPtr aItems = copyItemListPtr(a);
  Item* aTreeItems = copyItemList(a);
  ItemTreeNode* aTree = nullptr;
  buildItemTree(&aTreeItems, 0, &aTree);
  Item* bItems = copyItemList(b);
  Item* bTreeItems = bItems;
  ItemTreeNode* bTree = nullptr;
  buildItemTree(&bTreeItems, 0, &bTree);
  combineRegions(aItems.get(), aTree, bItems, bTree, type, result);
  freeItemTree(&aTree);
  aItems.reset();
}

int uniteRegions(std::vector<Item*> regions, const UniteRegionsOptions& options, Loop** result) {
  *result = nullptr;
  for (Item* region : regions) cancelPairedBridges(region);
  for (size_t i = 0; i < regions.size(); ++i) {
    for (size_t j = i + 1; j < regions.size(); ++j) {
      BoundingBox a, b;
      itemListBox(regions[i], &a);
      itemListBox(regions[j], &b);
      if (!boxesMeet(a, b, kTol)) continue;
      if (options.preTest && !listsCross(regions[i], regions[j])) continue;
      splitItemsAtCrossings(&regions[i], &regions[j], kTol);
    }
  }
  // Every piece against every other region: once inside one it stays
  // inside, else on an outline when it lies on one.
  std::vector<std::vector<int16_t>> classes(regions.size());
  for (size_t i = 0; i < regions.size(); ++i) {
    for (const Item* piece = regions[i]; piece; piece = piece->next) {
      int16_t c = kPieceOutside;
      if (piece->typeCode == 32767) c = kPieceConnector;
      else if (options.penInside && piece->pen == 32767) c = kPieceInside;
      classes[i].push_back(c);
    }
    for (size_t j = 0; j < regions.size(); ++j) {
      if (j == i) continue;
      ItemListPtr marked = copyItemListPtr(regions[i]);
      markPieces(marked.get(), regions[j]);
      size_t k = 0;
      for (const Item* piece = marked.get(); piece; piece = piece->next, ++k) {
        int16_t& c = classes[i][k];
        if (c == kPieceConnector || c == kPieceInside || c == kPieceNoLength) continue;
        if (piece->number == kPieceNoLength) c = kPieceNoLength;
        else if (piece->number == kPieceInside || piece->number == kPieceOnOutline) c = piece->number;
      }
      marked.reset();
    }
  }
  std::vector<PieceRun> wanted, boundary;
  for (size_t i = 0; i < regions.size(); ++i) gatherRuns(&regions[i], classes[i], kPieceOutside, true, wanted, boundary);
  Loop* loops = joinRunsIntoLoops(wanted, boundary, options.closeAlways, options.strict);
  const int count = countLoops(loops);
  const bool nest = options.closeAlways && options.nest;
  if (nest) {
    bridgeNestedLoops(&loops);
    mergeFollowingLoops(loops);
  }
  *result = loops;
  return nest ? 0 : count;
}

int uniteRegions(std::vector<Item*> regions, bool nest, Loop** result) {
  UniteRegionsOptions options;
  options.closeAlways = nest;
  options.nest = nest;
  return uniteRegions(std::move(regions), options, result);
}

}  // namespace engine
