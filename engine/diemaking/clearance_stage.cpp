// "CC5": the paths of tool 5. The tool-3 and tool-4 paths lose every piece
// that runs inside the clearance zone around a crease channel (a stadium of
// half width D around the channel's centre line); the zone boundaries are
// added and one closed outer path is traced from them. The kept pieces and
// the traced path are given out as tool-5 paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/path_follow.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/walks/window_tests.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kShortestPiece = 0.0127f;
// Slightly below two pi, so that a full circle with a rounded sweep is still recognised.
constexpr float kFullCircle = 6.2831755f;
constexpr int kWindowOption = 291;

ClearanceState* clearanceState(ScanFilterNode* stage) { return static_cast<ClearanceState*>(stage->scanLink); }

// Local y runs along the channel and x to its right. With start (10,10) and unit (1,0), local
// (2,5) becomes (15,8).
Point2D toWorld(const ChannelFrame& f, Point2D local) {
  return {f.start.x + local.x * f.unit.y + local.y * f.unit.x, f.start.y - local.x * f.unit.x + local.y * f.unit.y};
}

// The frame only turns and shifts, without mirroring, so radius, sweep and length stay valid and
// just the points are converted.
SegmentGeom segmentToLocal(const ChannelFrame& f, SegmentGeom g) {
  g.start = f.toLocal(g.start);
  g.end = f.toLocal(g.end);
  if (!isStraight(g)) g.centre = f.toLocal(g.centre);
  return g;
}

SegmentGeom segmentToWorld(const ChannelFrame& f, SegmentGeom g) {
  g.start = toWorld(f, g.start);
  g.end = toWorld(f, g.end);
  if (!isStraight(g)) g.centre = toWorld(f, g.centre);
  return g;
}

// The sweep is positive, so the arc runs counter-clockwise from one point to the other; the caller
// must pass them in that order.
SegmentGeom halfCircle(Point2D centre, Point2D from, Point2D to, float radius) {
  SegmentGeom g;
  g.start = from;
  g.end = to;
  g.centre = centre;
  g.radius = radius;
  g.sweep = 3.1415927f;
  g.length = 3.1415927f * radius;
  return g;
}

float alongPath(const SegmentGeom& path, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, path, foot, along, offset);
  return along;
}

// Half the signed sweep is added to the start angle, which works for arcs of either sense.
Point2D pieceMiddle(const SegmentGeom& g) {
  if (isStraight(g)) return midPoint(g.start, g.end);
  Point2D out;
  polarPoint(g.centre, g.radius, angleAboutCentre(g.centre, g.start) + g.sweep / 2.0f, out);
  return out;
}

// The items of the tree in number order.
void collectLeaves(const ItemTreeNode* node, std::vector<const Item*>& out) {
  forEachItemBelow(node, [&](const Item* item) { out.push_back(item); });
}

void writeWarning(const char* text) { writeLine(engineGlobals().output, text); }

// Inserts the item into the tree under the next number of the counter and
// writes that number into its line-type field (0 for a zone boundary).
void insertNumbered(ItemTreeNode** tree, int16_t* counter, Item* item, bool keepNumber) {
  item->next = nullptr;
  appendNumberedItem(item, tree, counter);
  // Later steps rely on this field: a positive number finds the piece in the tree again, while 0
  // tells a boundary from a kept path.
  item->typeCode = keepNumber ? *counter : 0;
}

}  // namespace

ChannelFrame::ChannelFrame(const SegmentGeom& path, float d) {
  start = path.start;
  float distance = 0.0f;
  unitVectorBetween(path.start, path.end, unit, distance);
  // A path too short to have a direction gets a fixed one, so the frame stays usable and its zone
  // is practically a circle.
  if (distance < kTol) unit = {1.0f, 0.0f};
  length = pointDistance(path.start, path.end);
  offset = d;
  segmentBox(path, &box);
  // Grown by d on all sides, the box serves as a quick test before the exact zone is looked at.
  box.xmin -= d;
  box.ymin -= d;
  box.xmax += d;
  box.ymax += d;
}

// The inverse of toWorld.
Point2D ChannelFrame::toLocal(Point2D p) const {
  const float dx = p.x - start.x, dy = p.y - start.y;
  return {unit.y * dx - unit.x * dy, unit.x * dx + unit.y * dy};
}

// The four sides form one closed counter-clockwise outline: right side up, far cap, left side
// down, near cap.
std::array<SegmentGeom, 4> ChannelFrame::stadium() const {
  const float d = offset, l = length;
  return {straightSegment({d, 0.0f}, {d, l}), halfCircle({0.0f, l}, {d, l}, {-d, l}, d),
          straightSegment({-d, l}, {-d, 0.0f}), halfCircle({0.0f, 0.0f}, {-d, 0.0f}, {d, 0.0f}, d)};
}

// A point is inside when it is in the rectangle or in one of the end circles. With offset 2 and
// length 10, local (1.5,11) is inside, as 2.25 + 1 is at most 4, but (1.5,11.5) is not.
bool ChannelFrame::contains(Point2D p) const {
  if (!(p.x > box.xmin && p.x < box.xmax && p.y > box.ymin && p.y < box.ymax)) return false;
  const Point2D q = toLocal(p);
  const float d2 = offset * offset;
  if (q.y >= 0.0f && q.y <= length && std::fabs(q.x) <= offset) return true;
  if (dot(q, q) <= d2) return true;
  return q.x * q.x + (q.y - length) * (q.y - length) <= d2;
}

std::vector<ChannelFrame> channelFramesOf(const Item* channels, float d) {
  std::vector<ChannelFrame> frames;
  for (const Item* i = channels; i; i = i->next)
    if (const LineItem* line = asLine(i)) frames.emplace_back(line->geometry, d);
  return frames;
}

// Each line is split where it crosses a zone outline, and the pieces on the wanted side go into a
// new list. The old items are consumed; items that are not lines pass through unchanged.
void cutPathsAtChannels(const std::vector<ChannelFrame>& frames, bool keepInside, Item** paths) {
  Item* result = nullptr;
  Item* tail = nullptr;
  Item* path = *paths;
  *paths = nullptr;
  while (path) {
    Item* following = path->next;
    path->next = nullptr;
    const LineItem* line = asLine(path);
    if (!line) {
      appendWithTail(path, &result, &tail);  // not a line: kept as it is
      path = following;
      continue;
    }
    const SegmentGeom g = line->geometry;
    std::vector<float> cuts;
    for (const ChannelFrame& f : frames) {
      if (!segmentTouchesBox(g, f.box)) continue;
      const SegmentGeom local = segmentToLocal(f, g);
      for (const SegmentGeom& side : f.stadium()) {
        Point2D hits[2];
        const int count = intersectSegmentsBounded(local, side, kTol, hits);
        // Hits are found in the channel's frame but stored as distances along the uncut path, so
        // cuts from different channels can be sorted together.
        for (int k = 0; k < count; ++k) cuts.push_back(alongPath(g, toWorld(f, hits[k])));
      }
    }
    // Neighbours swapped until in order along the path.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (size_t k = 0; k + 1 < cuts.size(); ++k)
        if (cuts[k] > cuts[k + 1]) {
          std::swap(cuts[k], cuts[k + 1]);
          swapped = true;
        }
    }
    // The path's own ends complete the list. Cuts at 30 and 50 on a length of 100 give 0-30, 30-50
    // and 50-100. Equal cuts give an empty piece, which the length test below drops.
    std::vector<float> stops{0.0f};
    for (float c : cuts) stops.push_back(std::clamp(c, 0.0f, g.length));
    stops.push_back(g.length);
    const bool fullCircle = !isStraight(g) && std::fabs(g.sweep) >= kFullCircle;
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
      SegmentGeom piece = segmentPiece(g, stops[k], stops[k + 1]);
      // An arc piece with coinciding ends could pass for a full turn, so it is set to zero length
      // unless the path really is a circle.
      if (!isStraight(g) && pointsCoincide(piece.start, piece.end) && !fullCircle) {
        piece.sweep = 0.0f;
        piece.length = 0.0f;
      }
      // No outline is crossed between two neighbouring stops, so the middle decides for the whole
      // piece. Lying in one zone is enough, which handles overlapping channels.
      const Point2D middle = pieceMiddle(piece);
      bool inside = false;
      for (const ChannelFrame& f : frames) inside = inside || f.contains(middle);
      if (inside != keepInside || piece.length < kShortestPiece) continue;
      LineItem* kept = linePieceOf(*line, piece);
      kept->next = nullptr;
      appendWithTail(kept, &result, &tail);
    }
    Item* gone = path;
    freeItem(&gone);
    path = following;
  }
  *paths = result;
}

// Moves the kept paths and then all zone outlines into one numbered tree, and answers the point
// where the trace starts. The paths now belong to the tree.
Point2D buildClearanceTree(ClearanceState& s, const std::vector<ChannelFrame>& frames, ItemTreeNode** tree) {
  Point2D p{-1e11f, 0.0f};
  Item* path = s.paths;
  s.paths = nullptr;
  while (path) {
    // The link is read first, because inserting the item clears it.
    Item* following = path->next;
    if (const LineItem* line = asLine(path)) {
      const SegmentGeom& g = line->geometry;
      // A path longer than 1 with an end to the right of the present point moves the point to its
      // middle.
      if (g.length > 1.0f && (g.start.x > p.x || g.end.x > p.x)) pointAtDistanceOnSegment(g, g.length / 2.0f, p);
    }
    insertNumbered(tree, &s.counter, path, true);
    path = following;
  }
  for (const ChannelFrame& f : frames)
    for (const SegmentGeom& side : f.stadium()) {
      const SegmentGeom world = segmentToWorld(f, side);
      auto* boundary = newItemOf<LineItem>();
      boundary->geometry = world;
      boundary->pointage = s.layer;
      const Point2D middle = pieceMiddle(world);
      if (middle.x > p.x) p = middle;
      insertNumbered(tree, &s.counter, boundary, false);
    }
  return p;
}

// Traces the outer path and takes the pieces it used out of the tree. When it answers null the
// tree is untouched, so all kept pieces are still given out.
Item* followClearanceLoop(ItemTreeNode** tree, Point2D startPoint) {
  Item* loop = nullptr;
  // The gap allowed between pieces grows from try to try, so a tight trace is preferred and a
  // loose one used only when the tighter ones find nothing.
  const float gaps[] = {std::min(0.0127f, currentFollowGap()), 0.15f, 0.25f, 0.45f, 0.8f};
  for (float gap : gaps) {
    // Each try gets its own copies of the start point, so one try cannot shift the next.
    Point2D from = startPoint;
    Point2D to = startPoint;
    loop = followPathFromSection(*tree, from, 1.5707964f, to, 0, gap);
    if (loop) break;
  }
  if (!loop) return nullptr;
  if (loop->next) {
    const Item* previous = loop;
    for (const Item* current = loop->next; current; previous = current, current = current->next) {
      const LineItem* a = asLine(previous);
      const LineItem* b = asLine(current);
      // An item that ends where the one before it started means the trace turned back on itself. A
      // loop of just two items meets this test as well.
      if (!a || !b || !pointsCoincide(b->geometry.end, a->geometry.start)) continue;
      if (engineGlobals().parsed.present.test(kWindowOption))
        writeWarning("Warning: follow problem prevents no pick-up in tool 5.");
      freeItemList(&loop);
      return nullptr;
    }
  }
  // The area is signed, so a loop running the opposite way is rejected along with one that is too
  // small.
  if (itemListSignedArea(loop) < 650.0) {
    freeItemList(&loop);
    return nullptr;
  }
  for (const Item* i = loop; i; i = i->next) {
    // Zone boundaries carry 0 and are not removed here.
    if (i->typeCode <= 0) continue;
    // The last remaining node cannot be taken out by number; the whole tree is freed instead and
    // nothing is left to delete.
    if (isLoneItemNode(*tree)) {
      freeItemTree(tree);
      break;
    }
    deleteItemByNumber(*tree, i->typeCode);
  }
  return loop;
}

void clearanceStageItem(ScanFilterNode* stage, const Item* item) {
  ClearanceState* s = clearanceState(stage);
  if (const LineItem* line = asLine(item)) {
    // Only tool paths matter: those of tools 1 and 2 become the channels, those of tools 3 and 4
    // the paths to cut.
    if (line->typeCode != kToolPathLineType) return;
    if (line->pointage == 1 || line->pointage == 2) {
      prependItem(&s->frames, linePieceOf(*line, line->geometry));
    } else if (line->pointage == 3 || line->pointage == 4) {
      LineItem* copy = linePieceOf(*line, line->geometry);
      copy->next = nullptr;
      appendItem(&s->paths, copy);
    }
    return;
  }
  if (item->kind == ItemKind::Section) {
    ++s->depth;
    return;
  }
  if (item->kind != ItemKind::End || --s->depth > 0) return;
  s->depth = 0;
  auto& status = engineStatus().statusCode;
  const std::vector<ChannelFrame> frames = channelFramesOf(s->frames, s->offset);
  if (!s->paths) {
    status.set(status::WILNON);
  } else if (frames.empty()) {
    writeWarning("Warning: no crease channels found.");
    status.set(status::WILNON);
  } else {
    cutPathsAtChannels(frames, s->keepMode != 0, &s->paths);
    if (!s->paths) status.set(status::WILNON);
  }
  // A section is written only if no status is set, either by the checks above or before this
  // stage's End.
  if (status.isBlank()) {
    std::array<char, kSectionNameLength> blank;
    blank.fill(' ');
    appendSectionItem(stage, blank);
    ItemTreeNode* tree = nullptr;
    const Point2D p = buildClearanceTree(*s, frames, &tree);
    Item* loop = followClearanceLoop(&tree, p);
    if (status.isBlank()) {
      // The kept pieces left in the tree, by number.
      std::vector<const Item*> leaves;
      collectLeaves(tree, leaves);
      std::vector<LineItem*> kept;
      for (const Item* leaf : leaves) {
        const LineItem* line = asLine(leaf);
        // Boundaries that the trace did not use are left out of the result.
        if (!line || line->typeCode <= 0) continue;
        auto at = kept.end();
        while (at != kept.begin() && (*std::prev(at))->typeCode >= line->typeCode) --at;
        // Copies are sorted in by number, which restores the path order and lets the tree be
        // freed.
        kept.insert(at, linePieceOf(*line, line->geometry));
      }
      // Short pieces that join neither neighbour are dropped.
      Item* list = nullptr;
      Item* tail = nullptr;
      const LineItem* lastKept = nullptr;
      for (size_t k = 0; k < kept.size(); ++k) {
        LineItem* piece = kept[k];
        piece->next = nullptr;
        const SegmentGeom& g = piece->geometry;
        // Compared with the last piece kept, not the last one seen. A short piece whose end meets
        // the next start is kept, and the next one then joins it in turn.
        const bool joinsBefore = lastKept && pointsCoincide(g.start, lastKept->geometry.end);
        const bool joinsAfter = k + 1 < kept.size() && pointsCoincide(g.end, kept[k + 1]->geometry.start);
        if (g.length <= 1.0f && !joinsBefore && !joinsAfter) {
          Item* gone = piece;
          freeItem(&gone);
          continue;
        }
        appendWithTail(piece, &list, &tail);
        lastKept = piece;
      }
      freeItemTree(&tree);
      // The numbers are no longer needed, so the type field gets the tool path type again.
      setListTypeAndPointage(list, s->layer, kToolPathLineType);
      setListTypeAndPointage(loop, s->layer, kToolPathLineType);
      if (list) appendChainToList(stage, ItemListPtr(list));
      if (loop) appendChainToList(stage, ItemListPtr(loop));
      // The stage owns the loop now; clearing the pointer keeps the clean-up below from freeing
      // it.
      loop = nullptr;
      if (status.isBlank()) appendEndItem(stage);
    }
    freeItemList(&loop);
    freeItemTree(&tree);
  }
  // Both lists are emptied whatever the outcome, so the next section starts with none of this
  // one's lines.
  freeItemList(&s->paths);
  freeItemList(&s->frames);
}

}  // namespace engine
