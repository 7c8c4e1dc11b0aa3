/*
 * Pairs the level runs of neighbouring rows and grows chains of corner points along the regions'
 * edges until they close. traceRuns selects the runs of one level, traceLevel extends, splits and
 * joins their chains, and emitLoop turns a closed chain into items on the state's output. A chain
 * is read from the head at a run's right end to the tail at a left end, so it grows before its
 * head and after its tail. Both ends pass from a previous run to the current run that continues
 * it, so rows must be traced in order, with the current runs kept for the next row.
 */
#include "engine/images/boundary_trace.h"

#include <cstdio>
#include <cstring>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/images/raster_image.h"

namespace engine {

namespace {

constexpr int16_t kOuterClassBase = 1000;
// Traced levels start at 1, so outer boundaries get 1001 to 1015 and 1000 stays free for holes.
constexpr int16_t kHoleClass = 1000;
constexpr float kShortestPerimeter = 5.0f;

ChainLink* newLink(TracerState& state, int32_t x, int32_t y, ChainLink* next = nullptr) {
  if (!state.freeLinks.empty()) {
    ChainLink* link = state.freeLinks.back();
    state.freeLinks.pop_back();
    *link = ChainLink{x, y, next};
    return link;
  }
  // Growing a deque at its end does not move its elements, so the pointers held by runs and other
  // links stay valid.
  state.links.push_back(ChainLink{x, y, next});
  return &state.links.back();
}

// The successor is read before a link is given back, and the walk stops at last. No run may use
// these links afterwards, because newLink overwrites them.
void discardChain(TracerState& state, ChainLink* first, const ChainLink* last) {
  for (ChainLink* link = first; link;) {
    ChainLink* next = link == last ? nullptr : link->next;
    state.freeLinks.push_back(link);
    link = next;
  }
}

// The one column of slack makes diagonal contact count: below a run 2..4, a run 5..7 touches it
// and a run 6..7 does not.
bool touches(const LevelRun& p, const LevelRun& c) { return c.start <= p.end + 1 && c.end >= p.start - 1; }

// The walk ends because open chains hold no cycle: endRun and the merge in traceLevel tie a tail
// to a head only after this has answered false.
bool chainReaches(const ChainLink* from, const ChainLink* to) {
  for (const ChainLink* link = from; link; link = link->next)
    if (link == to) return true;
  return false;
}

int signOf(int32_t v) { return (v > 0) - (v < 0); }

void appendOutput(TracerState& state, Item* item) { appendWithTail(item, &state.output, &state.outputTail); }

// The closed chain from `first` to `last` as a polygon of the state's output;
// dropped again (its number given back) when its perimeter is below 5.
void emitLoop(TracerState& state, ChainLink* first, const ChainLink* last, int16_t sectionClass) {
  // The old end of the output is kept so that a polygon found too short can be cut off again as a
  // whole.
  Item* before = state.outputTail;
  SectionItem* section = newItemOf<SectionItem>();
  section->typeCode = sectionClass;
  section->number = 0;
  char name[16];
  std::snprintf(name, sizeof name, "A%d", state.counter++);
  section->name.fill(' ');
  std::memcpy(section->name.data(), name, std::min(std::strlen(name), section->name.size()));
  appendOutput(state, section);

  // The points, equal neighbours skipped.
  std::vector<Point2D> points;
  for (const ChainLink* link = first; link; link = link->next) {
    const Point2D p{static_cast<float>(link->x), static_cast<float>(link->y)};
    if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
    if (link == last) break;
  }
  // Corners where the signs of a step change; one line from corner to corner.
  std::vector<Point2D> corners;
  if (!points.empty()) corners.push_back(points.front());
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const Point2D a = points[i] - points[i - 1], b = points[i + 1] - points[i];
    // Only the signs of the steps are compared, so steps (1, 1) and (3, 1) count as one direction
    // and the point between them is dropped.
    if (signOf(static_cast<int32_t>(a.x)) != signOf(static_cast<int32_t>(b.x)) ||
        signOf(static_cast<int32_t>(a.y)) != signOf(static_cast<int32_t>(b.y)))
      corners.push_back(points[i]);
  }
  // A region of one pixel leaves a single point after the equal ones are skipped, hence no line
  // and a perimeter of 0.
  if (points.size() > 1) corners.push_back(points.back());
  float perimeter = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) {
    LineItem* line = newItemOf<LineItem>();
    line->number = 0;
    line->typeCode = 0;
    line->geometry.start = Point2D{corners[i - 1].x, -corners[i - 1].y};
    line->geometry.end = Point2D{corners[i].x, -corners[i].y};
    line->geometry.radius = -1.0f;
    line->geometry.sweep = 0.0f;
    line->geometry.length = hypotLength(line->geometry.end - line->geometry.start);
    perimeter += line->geometry.length;
    appendOutput(state, line);
  }
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendOutput(state, end);
  // The points are copied by now, so the links can be reused whether or not the polygon is kept.
  discardChain(state, first, last);
  // The open closing side is not counted: a square of 3 by 3 pixels measures 2 + 2 + 2 = 6 and
  // stays, one of 2 by 2 measures 3 and goes.
  if (perimeter < kShortestPerimeter - kPointTolerance) {
    Item* dropped = before ? before->next : state.output;
    if (before) before->next = nullptr;
    else state.output = nullptr;
    state.outputTail = before;
    freeItemList(&dropped);
    --state.counter;
  }
}

// Left end of c from p's left chain (p's tail onwards).
void joinLeft(TracerState& state, LevelRun& p, LevelRun& c, int32_t r) {
  ChainLink* a = newLink(state, c.start, r);
  // With p starting at 3 and r = 5, a c starting at 1 adds (2, 5) and (1, 5), and a c starting at
  // 5 adds (4, 4) and (5, 5). When the starts differ by one to the left, both links are the same
  // point, which emitLoop skips.
  if (c.start < p.start) {
    p.tail->next = newLink(state, p.start - 1, r, a);
  } else if (c.start > p.start) {
    p.tail->next = newLink(state, c.start - 1, r - 1, a);
  } else {
    p.tail->next = a;
  }
  c.tail = a;
}

// Right end of c onto p's right chain (before p's head).
void joinRight(TracerState& state, LevelRun& p, LevelRun& c, int32_t r) {
  // The links are made in reverse, nearest to p first, because each new one points at the one made
  // before. With p ending at 6, c at 8 and r = 5, the chain reads (8, 5), (7, 5), then p's old
  // head.
  ChainLink* after = p.head;
  if (c.end > p.end) after = newLink(state, p.end + 1, r, after);
  else if (c.end < p.end) after = newLink(state, c.end + 1, r - 1, after);
  c.head = newLink(state, c.end, r, after);
}

// A region's first run is its top edge: one step from the right end to the left end, with both
// ends open for later rows.
void startRun(TracerState& state, LevelRun& c, int32_t r) {
  c.tail = newLink(state, c.start, r);
  c.head = newLink(state, c.end, r, c.tail);
}

// If the head leads to this run's own tail, the outline is complete. Otherwise the two ends belong
// to different chains, and the region goes on through another run, so they are tied into one chain
// along the bottom of p.
void endRun(TracerState& state, LevelRun& p) {
  if (chainReaches(p.head, p.tail)) {
    emitLoop(state, p.head, p.tail, static_cast<int16_t>(kOuterClassBase + p.level));
  } else {
    p.tail->next = p.head;
  }
}

// Both lists must be in column order without overlaps. The pairs then come out sorted by c and
// within that by p, and neither index goes back from one pair to the next, which the single pass
// below relies on.
void traceLevel(TracerState& state, std::vector<LevelRun*>& P, std::vector<LevelRun*>& C, int32_t r) {
  struct Edge {
    size_t p, c;
  };
  std::vector<Edge> edges;
  // Previous runs too far left for this current run are also too far left for the later ones, so
  // the search start moves forward only.
  size_t lo = 0;
  for (size_t j = 0; j < C.size(); ++j) {
    while (lo < P.size() && P[lo]->end + 1 < C[j]->start) ++lo;
    for (size_t i = lo; i < P.size() && P[i]->start - 1 <= C[j]->end; ++i)
      if (touches(*P[i], *C[j])) edges.push_back({i, j});
  }
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> pFirst(C.size(), kNone), pLast(C.size(), kNone), cFirst(P.size(), kNone),
      cLast(P.size(), kNone);
  // The pairs are sorted, so the first and last partners bound an unbroken range. That makes the
  // neighbours e.c + 1 and e.p + 1 used below valid partners.
  for (const Edge& e : edges) {
    if (pFirst[e.c] == kNone) pFirst[e.c] = e.p;
    pLast[e.c] = e.p;
    if (cFirst[e.p] == kNone) cFirst[e.p] = e.c;
    cLast[e.p] = e.c;
  }
  size_t nextP = 0, nextC = 0;
  // Runs that nothing touches, up to (not including) the given indices.
  const auto catchUp = [&](size_t i, size_t j) {
    for (; nextP < i && nextP < P.size(); ++nextP)
      if (cFirst[nextP] == kNone) endRun(state, *P[nextP]);
    for (; nextC < j && nextC < C.size(); ++nextC)
      if (pFirst[nextC] == kNone) startRun(state, *C[nextC], r);
  };
  for (const Edge& e : edges) {
    // Unpaired runs further left are ended or started first, which keeps the work in column order.
    catchUp(e.p, e.c);
    LevelRun& p = *P[e.p];
    LevelRun& c = *C[e.c];
    // In the other cases the left end is already settled: a split gave c its tail, or a merge used
    // up p's tail.
    if (e.p == pFirst[e.c] && e.c == cFirst[e.p]) joinLeft(state, p, c, r);
    if (e.p == pLast[e.c]) {
      if (e.c == cLast[e.p]) {
        joinRight(state, p, c, r);
      } else {
        // A split: a new chain from this run's right end to the next one's left.
        LevelRun& n = *C[e.c + 1];
        // With p 0..6, c 0..2, n 5..6 and r = 4, the new chain reads (2, 4), (3, 3), (4, 3), (5,
        // 4), following the lower edge of p across the gap.
        ChainLink* a = newLink(state, n.start, r);
        ChainLink* down = newLink(state, n.start - 1, r - 1, a);
        ChainLink* across = newLink(state, c.end + 1, r - 1, down);
        c.head = newLink(state, c.end, r, across);
        n.tail = a;
      }
    } else {
      // A merge with the next previous run: p's right chain meets its left.
      LevelRun& q = *P[e.p + 1];
      p.head = newLink(state, p.end + 1, r, p.head);
      ChainLink* left = newLink(state, q.start - 1, r);
      q.tail->next = left;
      q.tail = left;
      // The head of p reaches the tail of q when an earlier split opened the gap between them; the
      // merge closes that gap into a hole. Otherwise two separate chains become one.
      if (chainReaches(p.head, q.tail)) emitLoop(state, p.head, q.tail, kHoleClass);
      else q.tail->next = p.head;
    }
  }
  catchUp(P.size(), C.size());
}

}  // namespace

TracerState::~TracerState() { freeItemList(&output); }

// The runs and the free list point into the links, so they are cleared together with them.
void resetTracerTables(TracerState& state) {
  state.previous.clear();
  freeItemList(&state.output);
  state.outputTail = nullptr;
  state.counter = 0;
  state.links.clear();
  state.freeLinks.clear();
}

// Samples of 8 bits fold onto the same 16 levels: 16 to 31 become level 1 and 255 becomes 15,
// while 0 to 15 stay as they are.
int32_t sampleLevel(uint32_t value) { return static_cast<int32_t>(value < 16 ? value : value / 16); }

int32_t levelCountOf(int32_t bitsPerPixel) {
  if (bitsPerPixel == 1) return 2;
  if (bitsPerPixel == 2) return 4;
  return 16;
}

std::vector<LevelRun> extractLevelRuns(const uint8_t* row, int32_t width, int32_t bitsPerPixel) {
  const int32_t bits = bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 ? bitsPerPixel : 8;
  const uint32_t mask = (1u << bits) - 1u;
  std::vector<std::vector<LevelRun>> byLevel(16);
  int32_t open = -1, openLevel = 0;
  for (int32_t i = 0; i < width; ++i) {
    const int64_t bit = static_cast<int64_t>(i) * bits;
    // With 4 bits a pixel, pixel 3 starts at bit 12, so it is in byte 1 with a shift of 8 - 4 - 4
    // = 0, the low half.
    const uint32_t sample = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
    const int32_t level = sampleLevel(sample);
    // Closing comes before opening, so a direct change from level 3 to level 5 ends one run and
    // starts the next at the same pixel.
    if (open >= 0 && level != openLevel) {
      byLevel[static_cast<size_t>(openLevel)].push_back(LevelRun{open, i - 1, openLevel});
      open = -1;
    }
    if (open < 0 && level != 0) {
      open = i;
      openLevel = level;
    }
  }
  if (open >= 0) byLevel[static_cast<size_t>(openLevel)].push_back(LevelRun{open, width - 1, openLevel});
  std::vector<LevelRun> runs;
  for (int32_t level = 1; level < 16; ++level)
    runs.insert(runs.end(), byLevel[static_cast<size_t>(level)].begin(), byLevel[static_cast<size_t>(level)].end());
  return runs;
}

// The chains are written into the callers' runs through pointers, so neither vector may be resized
// while this works.
void traceRuns(TracerState& state, std::vector<LevelRun>& previous, std::vector<LevelRun>& current,
               int32_t row, int32_t levelCount, int32_t levelFilter) {
  for (int32_t level = 1; level < levelCount; ++level) {
    if (levelFilter != 0 && level != levelFilter) continue;
    std::vector<LevelRun*> P, C;
    for (LevelRun& run : previous)
      if (run.level == level) P.push_back(&run);
    for (LevelRun& run : current)
      if (run.level == level) C.push_back(&run);
    if (!P.empty() || !C.empty()) traceLevel(state, P, C, row);
  }
}

bool scanBoundaryRow(const ImagePixels& picture, TracerState& state, int32_t row) {
  if (row >= picture.height) return false;
  std::vector<uint8_t>& buffer = getImageScanBuffers()[1];
  // A row that is too long for the buffer or cannot be read also answers false, so
  // scanImageBoundaries ends the scan there and closes the open runs.
  if (static_cast<size_t>(picture.bytesPerRow) > buffer.size() || !readImageRowRaw(picture, row, buffer.data()))
    return false;
  std::vector<LevelRun> current = extractLevelRuns(buffer.data(), picture.width, picture.bitsPerPixel);
  traceRuns(state, state.previous, current, row, levelCountOf(picture.bitsPerPixel), 0);
  state.previous = std::move(current);
  return true;
}

void endBoundaryScan(TracerState& state) {
  std::vector<LevelRun> none;
  // Without current runs no new link is made, so the row number 0 has no effect. The level count
  // of 16 covers the levels of any bit width.
  traceRuns(state, state.previous, none, 0, 16, 0);
  state.previous.clear();
}

// The counter is left running, so polygon names go on from one batch to the next.
Item* takeTracedPolygons(TracerState& state) {
  Item* out = state.output;
  state.output = nullptr;
  state.outputTail = nullptr;
  return out;
}

}  // namespace engine
