/*
 * Moves v-notch lines sideways to their fold position along with the cut line found on each, then
 * derives crease chains from them. For each line, the face outlines on its two sides are looked up
 * and their winding decides which side counts; that choice and the line type's side rule settle
 * whether the line moves, and a marker on the line records the outcome. The section tree is edited
 * in place, so face pieces, loops and outline copies must be gathered before the first move.
 * Finally the bend items that stand for cuts become crease chains, split where existing chains end
 * on them.
 */
#include "fold/bevels/vnotch_offset.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_tree.h"
#include "fold/bevels/bevel_line_services.h"
#include "fold/creases/crease_chains.h"
#include "fold/creases/face_beside.h"
#include "fold/creases/face_lines.h"
#include "fold/model/face.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kInside = 1;
// Least dot product of the tangents at a joint for two lines to count as one run. With unit
// tangents, 0.995 allows a turn of about 5.7 degrees.
constexpr float kRunTurn = 0.995f;

Point2D middleOf(const LineItem& line) {
  Point2D m{};
  engine::itemMidpoint(line, m);
  return m;
}

Point2D startTangent(const engine::SegmentGeom& g) {
  Point2D t{};
  engine::segmentStartTangent(g, t);
  return t;
}

Point2D endTangent(const engine::SegmentGeom& g) {
  Point2D t{};
  engine::segmentEndTangent(g, t);
  return t;
}

Point2D tangentAt(const engine::SegmentGeom& g, Point2D p) {
  Point2D t{};
  engine::segmentTangentAt(g, p, t);
  return t;
}

// A missing outline counts as not clockwise, so callers must test for null separately, as
// placeLine does through keepFirst and keepSecond.
bool isClockwise(const Item* list) { return list && engine::itemListSignedArea(list) < 0.0; }

// Works on a copy because the caller's lists must keep their direction: placeLine still reads the
// winding and tangents of the same outlines afterwards.
engine::ItemListPtr counterclockwiseCopy(const Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  if (isClockwise(copy.get())) engine::reverseItemList(copy.head());
  return copy;
}

// The side rule of the line: whether the first side is the one that keeps
// the line where it lies.
bool sideRule(engine::EngineContext* workspace, const LineItem& line, bool outside) {
  // The result is meaningful only against firstKept in placeLine: the line moves when the two are
  // equal. The built-in cutting bevels follow the design side, while the built-in folding ones
  // give false on either side.
  switch (line.typeCode) {
    case engine::kBendCut:
    case engine::kBendCutReverse: return outside;
    case engine::kBendFold:
    case engine::kBendFoldReverse: return false;
    default: break;
  }
  const engine::LineTypeEntry* entry = engine::findLineType(workspace, line.typeCode);
  if (!entry) return false;
  // A thickness of 1 is enough here since only the sign of the offset is used, not its size.
  const bool carries = engine::lineTypeOffset(workspace, 1.0f, &line) > 0.0f;
  // For a v-notch type flagged by side, the design side flips the answer: with a positive offset
  // it is true when outside is false, and with an offset of zero or less it is true when outside
  // is true. Other types ignore the design side.
  const bool bySide = entry->kind == engine::LineTypeKind::VNotch && entry->valueEFlag == 1;
  return bySide ? (carries ? !outside : outside) : carries;
}

// The outline of the face to the left of from..to at the probe point, else
// at the second probe point.
engine::ItemListPtr sideOutline(const Item* regions, Point2D from, Point2D to, Point2D probe, Point2D second) {
  Face* face = findFaceBeside(regions, from, to, probe);
  // The second probe is tried only when no face is found at the first, so a line gets no outline
  // on this side only after both fail.
  if (!face) face = findFaceBeside(regions, from, to, second);
  if (!face) return nullptr;
  engine::ItemListPtr outline(face->outline);
  // The outline now belongs to the ItemListPtr. The face must let go of it before the face is
  // freed, or it would have two owners.
  face->outline = nullptr;
  freeFaceList(&face);
  return outline;
}

// A circle side is taken to run the line's way where it passes nearest the
// line's midpoint; its reverse is the other side.
void orientCircleSides(const LineItem& line, engine::ItemListPtr* first, engine::ItemListPtr* second) {
  // The first side is preferred when both are circles. The chosen circle replaces both sides, once
  // in each direction, so the two windings differ and placeLine ends up keeping exactly one side.
  const engine::ItemListPtr* circle = engine::isCircularList(first->get())    ? first
                                      : engine::isCircularList(second->get()) ? second
                                                                              : nullptr;
  if (!circle) return;
  engine::ItemListPtr copy = engine::copyItemListPtr(circle->get());
  const Point2D mid = middleOf(line);
  Point2D near{};
  float along = 0.0f;
  const LineItem* at = engine::asLine(engine::nearestItemInList(copy.get(), mid, &near, &along));
  if (at && engine::dotProduct(tangentAt(at->geometry, near), tangentAt(line.geometry, mid)) < 0.0f)
    engine::reverseItemList(copy.head());
  // Both copies are finished before either side is assigned, because circle points at one of the
  // two lists about to be overwritten.
  engine::ItemListPtr reversed = engine::copyItemListPtr(copy.get());
  engine::reverseItemList(reversed.head());
  *first = std::move(copy);
  *second = std::move(reversed);
}

// Whether the other line lies on the line's carrier, runs against it and
// overlaps it.
bool runsBackOver(const LineItem& line, const LineItem& other) {
  const engine::SegmentGeom& g = line.geometry;
  if (!engine::isStraight(g) || !engine::isStraight(other.geometry) || g.length <= 0.0f) return false;
  const Point2D t = startTangent(g);
  // Distance from the line's carrier, measured across its start tangent; along gives the position
  // on it from the start.
  auto off = [&](Point2D p) { return std::fabs(engine::crossProduct(t, p - g.start)); };
  auto along = [&](Point2D p) { return engine::dotProduct(t, p - g.start); };
  if (off(other.geometry.start) > kTolerance || off(other.geometry.end) > kTolerance) return false;
  if (engine::dotProduct(t, startTangent(other.geometry)) >= 0.0f) return false;
  auto inside = [&](Point2D p) {
    const float a = along(p);
    return a > kTolerance && a < g.length - kTolerance;
  };
  // One end strictly inside is enough. For a line from 0 to 10, another running from 12 to 4
  // counts because 4 lies inside; one running from 10 to 0 does not, as both its ends fall on this
  // line's ends.
  return inside(other.geometry.start) || inside(other.geometry.end);
}

// From the first line running back over this one on, the last line decides
// whether this line's midpoint lies on another line.
bool midpointOnBackRun(const LineItem& line, const Item* lines) {
  bool testing = false;
  bool onOther = false;
  const Point2D mid = middleOf(line);
  for (const Item* i = lines; i; i = i->next) {
    const LineItem* other = engine::asLine(i);
    if (!other || other == &line) continue;
    if (!testing && runsBackOver(line, *other)) testing = true;
    // There is no early exit: each later line overwrites the answer, so the order of the list
    // matters and stopping at the first hit would change results. Lines already marked as dropped
    // are still in the list and take part.
    if (testing) onOther = engine::distanceToItem(mid, *other) <= kTolerance;
  }
  return onOther;
}

bool onOutline(const LineItem& line, const Item* outline) {
  Point2D near{};
  float along = 0.0f;
  const Point2D mid = middleOf(line);
  return engine::nearestItemInList(outline, mid, &near, &along) && engine::pointsCoincide(near, mid);
}

// Moves the line and its cut by the same normal and distance. The normal is taken from the line
// before anything moves, so both stay on top of each other when they are straight.
void offsetLine(const VNotchOffset& request, LineItem* line, bool firstKept) {
  Point2D normal{};
  engine::segmentNormalAt(line->geometry, line->geometry.start, normal);
  const float offset = -request.width;
  // Which kept side can lead to a drop depends on the sign of the width. A width of 1.2 gives an
  // offset of -1.2, so only a line whose second side was kept is checked against the outline; with
  // a negative width it is the first side.
  const bool alongOutline = (offset < 0.0f) != firstKept && request.outline && onOutline(*line, request.outline);
  engine::ItemTreeNode* leaf = nullptr;
  LineItem* cut = findCutOnItem(request.section, line, &leaf);
  // A line with no cut on it in the section is neither dropped nor moved, and its subtype stays as
  // it was.
  if (!cut) return;
  if (alongOutline && !request.alreadySplit) {
    line->typeCode = kDroppedLineType;
    return;
  }
  // This has to come before the two offsets below, since it is handed the line at its old position
  // together with the move still to be made.
  if (request.alreadySplit) moveCutEndsToOffsetLine(line, normal, offset, request.section);
  offsetSegment(cut->geometry, normal, offset);
  if (leaf) {
    // The leaf's box was computed for the cut's old position; it is refreshed first, then the
    // nodes on the path to it.
    engine::refreshLeafBox(leaf);
    engine::refreshNodePath(leaf);
  }
  offsetSegment(line->geometry, normal, offset);
  // Goes up once for each move made here, so a line that stayed put can be told from one that was
  // offset.
  ++line->subtype;
}

// Looks up the outline on either side, discards sides by winding, records the result in the marker
// and moves the line only if exactly one side is left and the side rule agrees with it.
void placeLine(const VNotchOffset& request, LineItem* line, Item* lines, bool outside) {
  const bool h = sideRule(request.workspace, *line, outside);
  const engine::SegmentGeom& g = line->geometry;
  const Point2D mid = middleOf(*line);
  Point2D near4{};
  engine::pointAtDistanceOnSegment(g, 0.4f * g.length, near4);
  engine::ItemListPtr first = sideOutline(request.faceLines, g.start, g.end, mid, near4);
  // Swapping the ends turns the line around, so the same left-hand lookup now returns the face on
  // its right.
  engine::ItemListPtr second = sideOutline(request.faceLines, g.end, g.start, mid, near4);
  if (engine::isCircularList(first.get()) || engine::isCircularList(second.get()))
    orientCircleSides(*line, &first, &second);
  const bool cwFirst = isClockwise(first.get());
  const bool cwSecond = isClockwise(second.get());
  bool keepFirst = first != nullptr;
  bool keepSecond = second != nullptr;
  // Normally a clockwise outline is discarded. When one outline lies in a hole that the other runs
  // along, the choice is reversed and the clockwise side is the one kept. Equal windings skip this
  // test, so two counterclockwise sides are both kept.
  if (first && second && cwFirst != cwSecond && sidesShareHoleLoop(request.loops, first.get(), second.get())) {
    if (cwFirst) keepSecond = false;
    else keepFirst = false;
  } else {
    if (cwFirst) keepFirst = false;
    if (cwSecond) keepSecond = false;
  }
  const bool one = keepFirst != keepSecond;
  bool firstKept = keepFirst;
  bool movesAlong = false;
  if (one) {
    const Item* kept = keepFirst ? first.get() : second.get();
    Point2D near{};
    float along = 0.0f;
    const LineItem* s = engine::asLine(engine::nearestItemInList(kept, mid, &near, &along));
    bool against = false;
    if (s) {
      const Point2D sm = middleOf(*s);
      Point2D onLine{};
      float a = 0.0f, d = 0.0f;
      engine::nearestPointOnItem(sm, *line, &onLine, &a, &d);
      // Compares directions at matching places: the middle of the nearest outline piece and the
      // point of the line closest to it. A negative product means the kept outline runs against
      // the line.
      against = engine::dotProduct(tangentAt(g, onLine), tangentAt(s->geometry, sm)) < 0.0f;
    }
    const bool m = (request.width < 0.0f) != against;
    // The marker combines two flags. With a width of 1.2, a line the outline runs against gets 10
    // + 5 = 15 and one it runs along gets 0; with a negative width these become 10 and 5.
    line->marker = static_cast<uint8_t>(10 * int(against) + 5 * int(m));
    movesAlong = h == firstKept;
  } else {
    // With both sides kept the line is not moved now, but the marker lets a later call with
    // alreadySplit set pick it up again. With neither side kept it is 0 and the line is left
    // alone.
    line->marker = keepFirst && keepSecond ? kFacesOnBothSides : 0;
  }
  first.reset();
  second.reset();
  if (!one) return;
  // Tested after the marker is set and before any move, and only in the call that precedes
  // splitting.
  if (!request.alreadySplit && midpointOnBackRun(*line, lines)) {
    line->typeCode = kDroppedLineType;
    return;
  }
  if (movesAlong) offsetLine(request, line, firstKept);
}

}  // namespace

// A straight segment shifts as a whole along the given normal: from (0,0) to (10,0) with normal
// (0,1) and distance -1.2, both ends drop to y = -1.2 and the length stays 10. A curved one
// ignores that normal and moves each end along its own, after which the segment is normalised.
// Returns the new length for straight segments and the result of normaliseSegment for curved ones.
float offsetSegment(engine::SegmentGeom& segment, Point2D normal, float distance) {
  if (engine::isStraight(segment)) {
    segment.start = {segment.start.x + normal.x * distance, segment.start.y + normal.y * distance};
    segment.end = {segment.end.x + normal.x * distance, segment.end.y + normal.y * distance};
    segment.length = engine::pointDistance(segment.start, segment.end);
    return segment.length;
  }
  Point2D a{}, b{};
  engine::segmentNormalAt(segment, segment.start, a);
  engine::segmentNormalAt(segment, segment.end, b);
  segment.start = {segment.start.x + a.x * distance, segment.start.y + a.y * distance};
  segment.end = {segment.end.x + b.x * distance, segment.end.y + b.y * distance};
  return engine::normaliseSegment(segment);
}

// True when the smaller outline lies inside the larger one and inside a hole loop that the larger
// one runs along. A point inside the smaller outline stands for the whole of it, and one line of
// the larger outline with its midpoint on the hole is enough. Without a hole loop or with either
// outline missing the answer is false.
bool sidesShareHoleLoop(const engine::Loop* loops, const Item* first, const Item* second) {
  bool anyHole = false;
  for (const engine::Loop* l = loops; l && !anyHole; l = l->next) anyHole = l->kind == engine::kLoopHole;
  if (!anyHole || !first || !second) return false;
  const engine::ItemListPtr a = counterclockwiseCopy(first);
  const engine::ItemListPtr b = counterclockwiseCopy(second);
  const bool firstSmaller = std::fabs(engine::itemListSignedArea(a.get())) < std::fabs(engine::itemListSignedArea(b.get()));
  const Item* smaller = firstSmaller ? a.get() : b.get();
  const Item* larger = firstSmaller ? b.get() : a.get();
  Point2D inner{};
  if (!engine::interiorPointOfList(smaller, &inner)) return false;
  if (engine::classifyPointInList(inner, larger, kTolerance) != kInside) return false;
  for (const engine::Loop* l = loops; l; l = l->next) {
    if (l->kind != engine::kLoopHole || !l->items) continue;
    // The box test spares the costlier point classification for holes that are nowhere near.
    if (!engine::pointInBox(inner, engine::loopBox(*l), kTolerance)) continue;
    if (engine::classifyPointInList(inner, l->items, kTolerance) != kInside) continue;
    for (const Item* i = larger; i; i = i->next) {
      const LineItem* line = engine::asLine(i);
      if (!line) continue;
      const Point2D mid = middleOf(*line);
      Point2D near{};
      float along = 0.0f;
      if (engine::nearestItemInList(l->items, mid, &near, &along) && engine::pointsCoincide(near, mid)) return true;
    }
  }
  return false;
}

// Finds runs of same-type lines that continue each other end to start with hardly any turn, and
// passes their end pieces to absorbShortRunEnd. Curved pieces take part too, as the tangents are
// compared at the joint itself.
void mergeCollinearLines(engine::EngineContext* workspace, Item** lines, engine::ItemTreeNode* section) {
  // Runs are built from a copy because absorbShortRunEnd is given the real list to change; the
  // pointers in free and run stay valid while that happens.
  engine::ItemListPtr copy(engine::copyItemList(*lines));
  std::vector<LineItem*> free;
  for (Item* i = copy.get(); i; i = i->next)
    if (LineItem* l = engine::asLine(i)) free.push_back(l);
  std::vector<bool> used(free.size(), false);
  for (size_t seed = 0; seed < free.size(); ++seed) {
    if (used[seed]) continue;
    used[seed] = true;
    std::deque<LineItem*> run{free[seed]};
    // Each round adds at most one line at the end and one at the start, until neither side finds
    // another. The used flags also end the search on a closed ring. If several lines fit the same
    // joint, the last in list order is taken.
    for (bool grew = true; grew;) {
      grew = false;
      int atEnd = -1, atStart = -1;
      for (size_t k = 0; k < free.size(); ++k) {
        if (used[k] || free[k]->typeCode != run.front()->typeCode) continue;
        const engine::SegmentGeom& g = free[k]->geometry;
        if (engine::pointsCoincide(g.start, run.back()->geometry.end) &&
            engine::dotProduct(startTangent(g), endTangent(run.back()->geometry)) > kRunTurn)
          atEnd = int(k);
      }
      if (atEnd >= 0) {
        used[size_t(atEnd)] = true;
        run.push_back(free[size_t(atEnd)]);
        grew = true;
      }
      for (size_t k = 0; k < free.size(); ++k) {
        if (used[k] || free[k]->typeCode != run.front()->typeCode) continue;
        const engine::SegmentGeom& g = free[k]->geometry;
        if (engine::pointsCoincide(g.end, run.front()->geometry.start) &&
            engine::dotProduct(endTangent(g), startTangent(run.front()->geometry)) > kRunTurn)
          atStart = int(k);
      }
      if (atStart >= 0) {
        used[size_t(atStart)] = true;
        run.push_front(free[size_t(atStart)]);
        grew = true;
      }
    }
    const size_t n = run.size();
    if (n == 2) {
      // In a run of two the shorter piece goes into the longer: lengths 3 and 8 pass the 3 as the
      // piece to absorb. On equal lengths the first one is passed.
      const bool firstShorter = run[0]->geometry.length <= run[1]->geometry.length;
      absorbShortRunEnd(workspace, lines, section, run[0]->geometry.end, firstShorter ? run[0] : run[1],
                        firstShorter ? run[1] : run[0]);
    } else if (n > 2) {
      // In longer runs only the two outermost pieces are passed, each with its inner neighbour and
      // the joint between them, whatever their lengths.
      absorbShortRunEnd(workspace, lines, section, run[0]->geometry.end, run[0], run[1]);
      absorbShortRunEnd(workspace, lines, section, run[n - 2]->geometry.end, run[n - 1], run[n - 2]);
    }
  }
}

// Without alreadySplit, markers are reset, runs merged, each line placed and the dropped ones
// deleted. With it, only lines an earlier call marked kFacesOnBothSides are placed, so the markers
// must survive between the two calls.
void offsetvnotchlines1(const VNotchOffset& request, Item** lines) {
  if (!lines) return;
  if (!request.alreadySplit) {
    for (Item* i = *lines; i; i = i->next)
      if (LineItem* l = engine::asLine(i)) l->marker = 0;
    mergeCollinearLines(request.workspace, lines, request.section);
  }
  const bool outside = request.workspace && engine::designSide(request.workspace) < 0;
  for (Item* i = *lines; i; i = i->next) {
    LineItem* line = engine::asLine(i);
    if (!line || line->typeCode == kDroppedLineType) continue;
    if (request.alreadySplit && line->marker != kFacesOnBothSides) continue;
    placeLine(request, line, *lines, outside);
  }
  // Dropped lines are removed only after the walk: deleting one earlier would break the loop's
  // next pointer and hide it from midpointOnBackRun for later lines.
  if (!request.alreadySplit) engine::deleteLinesOfType(kDroppedLineType, lines);
}

namespace {

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;
constexpr int16_t kReverseCrease = 8;

// Copies of the section's straight and arc cut lines.
engine::ItemListPtr sectionCutCopies(const engine::SectionCursor& section) {
  // These must be copies: offsetLine moves the section's own cuts, while the outline test needs
  // them at the position they had before the first move.
  engine::ItemListPtr cuts;
  engine::forEachItemBelow(section.section, [&](Item* item) {
    if (engine::asLine(item) && item->typeCode == kCut) engine::appendItem(cuts.head(), engine::copyItem(item));
  });
  return cuts;
}

// Copies of the bend items, the v-notch lines among them offset to their
// fold position, one width at a time.
engine::ItemListPtr offsetVNotchCopies(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                       const Item* bends) {
  engine::BoardRecord board;
  engine::getBoardAllowances(workspace, 0, &board);
  engine::ItemListPtr plain;
  std::vector<std::pair<float, engine::ItemListPtr>> groups;
  for (const Item* i = bends; i; i = i->next) {
    Item* copy = engine::copyItem(i);
    copy->next = nullptr;
    const LineItem* l = engine::asLine(copy);
    // Items without the v-notch marker, and items that are not lines, pass through unmoved and end
    // up behind the moved ones in the result.
    if (!l || l->marker != kVNotchMarker) {
      engine::appendItem(plain.head(), copy);
      continue;
    }
    const float width = engine::lineTypeOffset(workspace, board.caliper, copy);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const std::pair<float, engine::ItemListPtr>& g) {
      // A width is compared with that of the line that opened the group. Lines in different groups
      // are never merged or tested against each other, since each group is offset as its own list.
      return std::fabs(g.first - width) < kTolerance;
    });
    if (group == groups.end()) groups.emplace_back(width, engine::ItemListPtr(copy));
    else engine::appendItem(group->second.head(), copy);
  }
  // Pieces, loops and cuts are gathered once before the loop, so each group is judged against the
  // same unmoved geometry even though earlier groups have already shifted cuts in the section.
  const engine::ItemListPtr pieces = collectFaceLinePieces(workspace, section);
  engine::Loop* loops = faceLineLoops(workspace, section, false);
  const engine::ItemListPtr cuts = sectionCutCopies(section);
  engine::ItemListPtr result;
  for (auto& [width, lines] : groups) {
    VNotchOffset request;
    request.workspace = workspace;
    request.section = section.section;
    request.faceLines = pieces.get();
    request.loops = loops;
    request.outline = cuts.get();
    request.width = width;
    offsetvnotchlines1(request, lines.head());
    engine::appendItemChain(lines.release(), result.head());
  }
  engine::appendItemChain(plain.release(), result.head());
  engine::freeLoopList(&loops);
  return result;
}

// The crease a v-notch cut stands for: line type 2, or 8 for a reverse
// type; null for other items.
Item* creaseOfVNotchCut(engine::EngineContext* workspace, const Item& item) {
  const LineItem* l = engine::asLine(&item);
  if (!l || l->marker == kSkippedItemMarker) return nullptr;
  const engine::LineTypeEntry* entry = engine::findLineType(workspace, item.typeCode);
  bool reverse = false;
  if (entry) {
    // A table entry takes precedence over the built-in codes. Its base type must be a cut, and the
    // second half of its D value tells a reverse type; without an entry only the two built-in
    // cutting bevels qualify.
    if (entry->baseType != kCut) return nullptr;
    reverse = entry->valueDHalves[1] != 0;
  } else {
    if (item.typeCode != engine::kBendCut && item.typeCode != engine::kBendCutReverse) return nullptr;
    reverse = item.typeCode == engine::kBendCutReverse;
  }
  Item* copy = engine::copyItem(&item);
  copy->next = nullptr;
  copy->typeCode = reverse ? kReverseCrease : kCrease;
  return copy;
}

// One pass: splits each new chain where an end of an existing chain lies on
// it, more than the margin from its own ends. Whether a chain was split.
bool splitWhereChainsEnd(Chain* created, const Chain* existing, float margin) {
  constexpr float kReach = 0.01f;
  bool split = false;
  for (Chain* c = created; c; c = c->next) {
    for (const Chain* e = existing; e; e = e->next) {
      if (!e->items) continue;
      for (Point2D end : {chainStartPoint(e->items), chainEndPoint(e->items)}) {
        if (!c->items) continue;
        Point2D near{};
        float along = 0.0f;
        if (!nearestPointAlongList(c->items, end, &near, &along)) continue;
        // Measured anew for each end, because a split made just before has shortened this chain.
        const float length = engine::itemListLength(c->items);
        // On a chain of length 10 with margin 0.5, an end touching at 0.3 or 9.8 is ignored and
        // one at 4 splits it. The margin keeps tiny leftover chains from forming.
        if (engine::pointDistance(near, end) > kReach || along <= margin || along >= length - margin) continue;
        Item* second = engine::splitListAtPoint(near, &c->items).release();
        if (!second) continue;
        Chain* after = engine::newChain();
        after->items = second;
        after->next = c->next;
        // Linking the second half right behind the first lets the outer loop reach it in the same
        // pass, so it is tested against the existing chains too.
        c->next = after;
        engine::refreshChainBox(c);
        engine::refreshChainBox(after);
        split = true;
      }
    }
  }
  return split;
}

}  // namespace

// When a v-notch marker is present and a section is given, *bendItems is freed and replaced by
// offset copies, so pointers into the old list become invalid. The creases are extra items: the
// bend items themselves stay in the list.
void addVNotchCreaseChains(engine::EngineContext* workspace, const engine::SectionCursor& section, Item** bendItems,
                           float limitAngle, float joinTolerance, Chain** chains) {
  constexpr int kPasses = 29;
  constexpr int kNearPasses = 9;
  constexpr float kNearMargin = 0.02f;
  constexpr float kFarMargin = 0.5f;
  if (!bendItems || !chains) return;
  bool marked = false;
  for (const Item* i = *bendItems; i && !marked; i = i->next)
    if (const LineItem* l = engine::asLine(i)) marked = l->marker == kVNotchMarker;
  if (marked && section.section) {
    engine::ItemListPtr offset = offsetVNotchCopies(workspace, section, *bendItems);
    engine::freeItemList(bendItems);
    *bendItems = offset.release();
  }
  engine::ItemListPtr creases;
  for (const Item* i = *bendItems; i; i = i->next)
    if (Item* c = creaseOfVNotchCut(workspace, *i)) engine::appendItem(creases.head(), c);
  if (!creases) return;
  Chain* created = engine::collectSectionChains(workspace, creases.release(), engine::kChainMatchingWithinTurn,
                                                limitAngle, joinTolerance);
  // Stops at the first pass that splits nothing. The wider margin of 0.5 applies from pass 10 on,
  // so it is reached only if nine passes in a row each made a split, and the limit of 29 bounds
  // the work.
  for (int pass = 1; pass <= kPasses; ++pass)
    if (!splitWhereChainsEnd(created, *chains, pass <= kNearPasses ? kNearMargin : kFarMargin)) break;
  // Appended only after splitting, so the new chains are cut by the chains that were there before
  // and not by each other.
  engine::appendChainList(created, chains);
}

}  // namespace fold
