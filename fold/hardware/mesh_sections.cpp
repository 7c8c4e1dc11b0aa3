/*
 * Turns a hardware mesh into flat line lists and sorts such lines into strips. The outline route
 * collapses doubled feature edges, cuts lines where they cross, then looks for a closed loop and
 * falls back on tracing with a circle. The section route cuts the triangles of each polygon with
 * an upright plane and closes the cuts in much the same way. The sorting route groups an outline's
 * lines by direction and hands back copies, so its working lines can go when it ends. No state is
 * kept between calls; what passes between the steps is item lists, whose ownership moves with
 * them.
 */
#include "fold/hardware/mesh_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/hardware/hardware_outlines.h"
#include "fold/hardware/shape_tests.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::Point3D;
using engine::SegmentGeom;

LineItem* sectionLine(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}
const LineItem* sectionLine(const Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

bool pointsMeet(Point2D a, Point2D b) { return engine::length(a - b) <= engine::kPointTolerance; }

// The outer loop of the lines (consumed): the largest closed loop found.
Item* outerLoopOf(engine::ItemListPtr lines, float gap) {
  // The gap lines that the search reports are put in an owning list at once, so they are freed on
  // return although nothing here uses them.
  engine::LoopSearch search;
  engine::findLoops(7, gap, lines.head(), &search);
  const engine::ItemListPtr gapLines(search.gapLines);
  engine::Loop* best = nullptr;
  // Starting below zero lets a closed loop whose box has no extent still be chosen when there is
  // no other.
  float bestSize = -1.0f;
  for (engine::Loop* loop = search.loops; loop; loop = loop->next) {
    if (loop->kind == engine::kLoopOpen || !loop->items) continue;
    const engine::BoundingBox box = engine::loopBox(*loop);
    // Size is width plus height of the loop's box, not area: a 10 by 1 loop (11) beats a 5 by 5
    // one (10). On a tie the earlier loop stays.
    const float size = (box.xmax - box.xmin) + (box.ymax - box.ymin);
    if (size > bestSize) {
      bestSize = size;
      best = loop;
    }
  }
  // The winner is copied because its items go with the loop list, which is freed next. Null when
  // no closed loop was found.
  Item* result = best ? engine::copyItemList(best->items) : nullptr;
  engine::freeLoopList(&search.loops);
  return result;
}

// A negative signed area means the chain runs clockwise. An empty list is left alone.
void makeCounterclockwise(Item** list) {
  if (*list && engine::listSignedArea(*list) < 0.0) engine::reverseItemChain(list);
}

// Vertices lie in one flat array of x, y, z triples, so index 2 reads entries 6, 7 and 8. The
// index must be valid for the mesh.
Point3D sectionVertex(const Mesh& mesh, int32_t index) {
  return {mesh.vertices[3 * index], mesh.vertices[3 * index + 1], mesh.vertices[3 * index + 2]};
}

}  // namespace

void SectionLines::clear() {
  horizontal.clear();
  vertical.clear();
  pairA.clear();
  pairB.clear();
}

// Each round tests every line against the others and gathers the cut-off parts in a list of their
// own, so the walk never meets them half-way. They join the main list after the round and are
// themselves tested in the next one.
void splitAtJunctions(Item** list) {
  for (int round = 0; round < 8; ++round) {
    Item* pieces = nullptr;
    Item* tail = nullptr;
    for (Item* item = *list; item; item = item->next) {
      LineItem* line = sectionLine(item);
      if (!line || !engine::isStraight(line->geometry) || line->geometry.length <= 1.0f) continue;
      for (Item* other = *list; other; other = other->next) {
        const LineItem* cutter = sectionLine(other);
        if (!cutter || cutter == line) continue;
        Point2D hit1;
        Point2D hit2;
        const int found = engine::intersectSegments(line->geometry, cutter->geometry, hit1, hit2);
        // Only a single crossing cuts; segments that meet in no point or in more than one are left
        // as they are.
        if (found != 1) continue;
        Point2D foot;
        float along = 0.0f;
        float offset = 0.0f;
        engine::projectPointOnSegment(hit1, line->geometry, foot, along, offset);
        // Crossings close to an end do not count: a line of length 10 is cut only between 0.15 and
        // 9.85. Without this margin the two halves of a cut line would be cut again at their new
        // common end in each later round.
        if (std::fabs(offset) >= 0.01f || along <= 0.15f || along >= line->geometry.length - 0.15f) continue;
        // The line keeps the part up to the crossing; the rest is a piece.
        LineItem* piece = static_cast<LineItem*>(engine::copyItem(line));
        // The piece must take the line's old end before the line is shortened below. Both use the
        // same foot point, so they still meet exactly.
        piece->geometry = engine::straightSegment(foot, line->geometry.end);
        line->geometry = engine::straightSegment(line->geometry.start, foot);
        engine::appendWithTail(piece, &pieces, &tail);
        // The shortened line goes on being tested against the remaining cutters until it is too
        // short to qualify.
        if (line->geometry.length <= 1.0f) break;
      }
    }
    // A round without cuts means that a further one would find nothing either.
    if (!pieces) return;
    engine::appendItemChain(pieces, list);
  }
}

Item* meshOutline(const Mesh* mesh) {
  if (!mesh || mesh->polygonCount <= 0 || mesh->polygonCount > kMostOutlinePolygons) return nullptr;
  engine::ItemListPtr lines(meshFeatureEdges(mesh));
  if (!lines) return nullptr;
  // A line met a second time, either way round, collapses.
  for (Item* item = lines.get(); item; item = item->next) {
    LineItem* line = sectionLine(item);
    if (!line || line->geometry.length <= engine::kPointTolerance) continue;
    for (Item* other = item->next; other; other = other->next) {
      LineItem* twin = sectionLine(other);
      if (!twin || twin->geometry.length <= engine::kPointTolerance) continue;
      // The twin is shrunk to a point instead of being unlinked, which keeps both walks over the
      // list valid. The length tests above pass over such points, and they are dropped after the
      // loops.
      const SegmentGeom& a = line->geometry;
      const SegmentGeom& b = twin->geometry;
      if ((pointsMeet(a.start, b.start) && pointsMeet(a.end, b.end)) ||
          (pointsMeet(a.start, b.end) && pointsMeet(a.end, b.start)))
        twin->geometry = engine::straightSegment(b.start, b.start);
    }
  }
  engine::dropZeroLengthLines(lines.head());
  splitAtJunctions(lines.head());
  // The box of the cleaned edges is the yardstick for each outline tried below: a result that
  // falls short of it is thrown away and the next method gets its turn.
  engine::BoundingBox edgeBox;
  engine::itemListBox(lines.get(), &edgeBox);
  engine::ItemListPtr result;
  const auto keepUnlessShort = [&edgeBox, &result] {
    if (result && listFallsShortOfBox(edgeBox, result.get())) result.reset();
  };
  // The loop search is tried only below 300 lines. It consumes its input, hence the copy: the
  // originals are still needed for tracing.
  if (engine::countItems(lines.get()) < 300) {
    result.reset(outerLoopOf(engine::copyItemListPtr(lines.get()), engine::kPointTolerance));
    keepUnlessShort();
  }
  if (!result) {
    // Below 50 the tracing size follows the larger side of the box, so a side of 20 gives 0.2;
    // from 50 on it is fixed at 0.6.
    const float side = std::max(edgeBox.xmax - edgeBox.xmin, edgeBox.ymax - edgeBox.ymin);
    result.reset(traceOutlineWithCircle(lines.get(), side < 50.0f ? 0.01f * side : 0.6f, side < 50.0f));
    keepUnlessShort();
    // Last attempt, with a coarser size of 1.2. If this falls short too, the caller gets null.
    if (!result) {
      result.reset(traceOutlineWithCircle(lines.get(), 1.2f, false));
      keepUnlessShort();
    }
  }
  if (result) engine::mergeAndCloseList(result.head(), engine::kPointTolerance, 0);
  return result.release();
}

Item* getVertXsec(const Mesh* mesh, float crossX, float zMin, float zMax, bool boxOnly, engine::BoundingBox* box) {
  if (!mesh || mesh->polygonCount <= 0 || !mesh->vertices) return nullptr;
  constexpr float kOn = engine::kPointTolerance;
  engine::ItemListPtr cuts;
  Item* tail = nullptr;
  // The vertices of polygon p run from polygonStarts[p] up to polygonStarts[p + 1], so the array
  // needs one entry more than there are polygons.
  for (int32_t p = 0; p < mesh->polygonCount; ++p) {
    const int32_t first = mesh->polygonStarts[p];
    const int32_t size = mesh->polygonStarts[p + 1] - first;
    if (size < 3) continue;
    int left = 0;
    int right = 0;
    int between = 0;
    int below = 0;
    int above = 0;
    for (int32_t k = 0; k < size; ++k) {
      const Point3D v = sectionVertex(*mesh, mesh->indices[first + k]);
      (v.x < crossX - kOn ? left : v.x > crossX + kOn ? right : between) += 1;
      if (v.z < zMin - 0.05f) ++below;
      if (v.z > zMax + 0.05f) ++above;
    }
    // A polygon counts only when its vertices fall in at least two of the classes left, right and
    // on the plane; one lying wholly in the plane is passed over. The height test drops a polygon
    // only if all its vertices are beyond the same limit, so one reaching from below zMin to above
    // zMax is still cut.
    if ((left > 0) + (right > 0) + (between > 0) < 2 || below == size || above == size) continue;
    // Fanned into triangles, each cut by the plane x = crossX.
    const Point3D a = sectionVertex(*mesh, mesh->indices[first]);
    // Five vertices give the triangles (0,1,2), (0,2,3) and (0,3,4).
    for (int32_t j = 2; j < size; ++j) {
      const std::array<Point3D, 3> corner = {a, sectionVertex(*mesh, mesh->indices[first + j - 1]),
                                             sectionVertex(*mesh, mesh->indices[first + j])};
      std::vector<Point2D> ends;
      for (int k = 0; k < 3; ++k) {
        const Point3D& u = corner[size_t(k)];
        const Point3D& w = corner[size_t((k + 1) % 3)];
        const float du = u.x - crossX;
        const float dw = w.x - crossX;
        if (std::fabs(du) <= kOn && std::fabs(dw) <= kOn) continue;
        // A corner on the plane is counted only at the edge that starts from it. The edge ending
        // there adds nothing, so the same point is not entered twice.
        if (std::fabs(du) <= kOn) {
          ends.push_back({u.y, u.z});
        } else if ((du < 0.0f) != (dw < 0.0f) && std::fabs(dw) > kOn) {
          // With crossX = 3, u.x = 2 and w.x = 6, du is -1 and dw is 3, so t is 0.25. The signs
          // differ and both distances exceed the tolerance, so the divisor cannot be zero.
          const float t = du / (du - dw);
          ends.push_back({u.y + t * (w.y - u.y), u.z + t * (w.z - u.z)});
        }
      }
      // An edge lying in the plane, when the triangle does not span it.
      if (ends.size() < 2) {
        ends.clear();
        for (int k = 0; k < 3; ++k) {
          const Point3D& u = corner[size_t(k)];
          const Point3D& w = corner[size_t((k + 1) % 3)];
          if (std::fabs(u.x - crossX) <= kOn && std::fabs(w.x - crossX) <= kOn) {
            ends = {{u.y, u.z}, {w.y, w.z}};
            break;
          }
        }
      }
      if (ends.size() < 2) continue;
      if (engine::length(ends[1] - ends[0]) < kOn) continue;
      engine::appendWithTail(engine::makeLine(ends[0], ends[1]), cuts.head(), &tail);
    }
  }
  if (!cuts) return nullptr;
  engine::BoundingBox cutBox;
  engine::itemListBox(cuts.get(), &cutBox);
  Item* result = nullptr;
  if (boxOnly) {
    result = engine::boxToItemList(cutBox, 14).release();
  } else {
    // The cuts are copied because the loop search consumes its input, while tracing may still need
    // them.
    result = outerLoopOf(engine::copyItemListPtr(cuts.get()), 0.02f);
    if (!result) result = traceOutlineWithCircle(cuts.get(), 0.3f, false);
    if (result) {
      engine::BoundingBox resultBox;
      engine::itemListBox(result, &resultBox);
      // Merging is done only when the result spans the same box as the cuts to within 0.05. A
      // smaller result is still returned, but unmerged.
      if (engine::boxesEqualWithin(resultBox, cutBox, 0.05f))
        engine::mergeAndCloseList(&result, engine::kPointTolerance, 0);
    }
  }
  if (!result) return nullptr;
  makeCounterclockwise(&result);
  for (Item* item = result; item; item = item->next) item->typeCode = 14;
  if (box) engine::itemListBox(result, box);
  return result;
}

namespace {

struct LineGroup {
  Point2D direction;  // turned to have a non-negative dot with (0.7071, 0.7071)
  std::vector<LineItem*> lines;
  float total = 0.0f;
};

// Lines drawn in opposite senses must land in one group: (-1, 0) has a negative dot with the
// diagonal and becomes (1, 0). A segment too short to have a direction counts as (1, 0).
Point2D groupDirection(const SegmentGeom& s) {
  Point2D d = engine::normalizedOr(s.end - s.start, 1e-9f, Point2D{1.0f, 0.0f});
  if (engine::dot(d, Point2D{0.7071f, 0.7071f}) < 0.0f) d = -d;
  return d;
}

bool onLineOf(const SegmentGeom& base, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  // Only the offset is judged. The position along the base is ignored, so lines separated by a gap
  // can still be joined.
  engine::projectPointOnSegment(p, base, foot, along, offset);
  return std::fabs(offset) <= 0.1f;
}

// Collinear lines of a group joined: each absorbs the others lying on its
// line, its own direction kept and its extent the union of theirs.
void joinCollinear(LineGroup* group) {
  std::vector<LineItem*>& lines = group->lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    SegmentGeom& base = lines[i]->geometry;
    for (size_t j = i + 1; j < lines.size();) {
      const SegmentGeom& other = lines[j]->geometry;
      if (!onLineOf(base, other.start) || !onLineOf(base, other.end)) {
        ++j;
        continue;
      }
      // Extents are measured from the base's start along its direction. A base from 0 to 4 and
      // another line from 6 to 9 give lo = 0 and hi = 9, gap included.
      const Point2D u = engine::normalizedOr(base.end - base.start, 1e-9f, Point2D{1.0f, 0.0f});
      float lo = 0.0f;
      float hi = base.length;
      for (Point2D p : {other.start, other.end}) {
        const float t = engine::dot(p - base.start, u);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
      const Point2D origin = base.start;
      base = engine::straightSegment(origin + lo * u, origin + hi * u);
      // Only the pointer goes; the line item stays in the working list that owns it. The index is
      // not advanced, because the next line has moved into this slot.
      lines.erase(lines.begin() + long(j));
    }
  }
}

// Lines of one group that cross the reference line at nearly the same place. The pointers are
// borrowed from the working list.
struct StripList {
  float place = 0.0f;
  std::vector<LineItem*> lines;
};

// Where the line's infinite extension crosses x = at (across false) or
// y = at (across true).
float crossingPlace(const SegmentGeom& s, float at, bool horizontalReference) {
  // The line from (0, 0) to (10, 2) has its place at y = 1 for x = 5. A line parallel to the
  // reference never crosses it, so its start coordinate is used instead of dividing by nearly
  // zero.
  const Point2D d = s.end - s.start;
  if (horizontalReference) {
    if (std::fabs(d.y) < 1e-9f) return s.start.x;
    return s.start.x + (at - s.start.y) * d.x / d.y;
  }
  if (std::fabs(d.x) < 1e-9f) return s.start.y;
  return s.start.y + (at - s.start.x) * d.y / d.x;
}

void addToStrips(LineItem* line, float place, std::vector<StripList>* strips) {
  for (StripList& strip : *strips)
    if (std::fabs(strip.place - place) <= 0.02f) {
      strip.lines.push_back(line);
      return;
    }
  strips->push_back({place, {line}});
}

// Copies are made because the strip's lines belong to a working list that does not outlive the
// sorting.
engine::ItemListPtr stripItems(const StripList& strip) {
  engine::ItemListPtr list;
  Item* tail = nullptr;
  for (const LineItem* line : strip.lines) engine::appendWithTail(engine::copyItem(line), list.head(), &tail);
  return list;
}

}  // namespace

int classifySectionLines(Item* outline, const engine::Box3D& box, SectionLines* lines) {
  if (!lines) return 0;
  lines->clear();
  const float width = box.max.x - box.min.x;
  const float zExtent = box.max.z - box.min.z;
  const float shortest = std::min(4.0f, 0.06f * zExtent);
  // Working copies of the lines, grouped by direction.
  engine::ItemListPtr work;
  Item* tail = nullptr;
  std::vector<LineGroup> groups;
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* line = sectionLine(item);
    if (!line || !engine::isStraight(line->geometry) || line->geometry.length <= shortest) continue;
    LineItem* copy = static_cast<LineItem*>(engine::copyItem(line));
    engine::appendWithTail(copy, work.head(), &tail);
    const Point2D d = groupDirection(copy->geometry);
    LineGroup* group = nullptr;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
      if (engine::length(it->direction - d) <= engine::kPointTolerance) {
        group = &*it;
        break;
      }
    if (!group) {
      // Once there are 200 directions, a line with a new one is left out of the sorting; lines of
      // known directions are still taken.
      if (groups.size() >= 200) continue;
      groups.push_back({d, {}, 0.0f});
      group = &groups.back();
    }
    group->lines.push_back(copy);
  }
  for (LineGroup& group : groups) {
    joinCollinear(&group);
    group.total = 0.0f;
    for (const LineItem* line : group.lines) group.total += line->geometry.length;
  }
  const LineGroup* dominant = nullptr;
  const LineGroup* side = nullptr;
  for (const LineGroup& group : groups) {
    // Length is weighted by the x part of the direction: a level group of total 10 weighs 10,
    // while an upright one of total 30 weighs nothing. These pointers stay good because the group
    // list no longer grows.
    if (!dominant || group.total * group.direction.x > dominant->total * dominant->direction.x) dominant = &group;
    const float ax = std::fabs(group.direction.x);
    // Leaning lines up to about 10 degrees off upright qualify, exactly upright ones do not. The
    // longest such group sets the scale for the other side groups below.
    if (ax > 0.001f && ax < 0.1788f && (!side || group.total > side->total)) side = &group;
  }
  ItemLists pairA;
  ItemLists pairB;
  // This works on the caller's outline itself, not on the joined copies.
  findStripPairs(outline, &pairA, &pairB);
  const float middleX = (box.min.x + box.max.x) / 2.0f;
  const float middleZ = (box.min.z + box.max.z) / 2.0f;
  std::vector<StripList> horizontal;
  std::vector<StripList> vertical;
  std::vector<StripList> sides;
  for (const LineGroup& group : groups) {
    const float ax = std::fabs(group.direction.x);
    std::vector<StripList>* target = nullptr;
    // The tests run in order and the first match wins. Parallel here means within about 26 degrees
    // of the dominant direction, with more than 0.4 of its total length.
    if (dominant && engine::dot(group.direction, dominant->direction) > 0.9f && group.total > 0.4f * dominant->total)
      target = &horizontal;
    else if (group.total > shortest && group.direction.y > 0.995f && ax < 0.001f)
      target = &vertical;
    else if (side && (&group == side || (ax >= 0.001f && ax <= 0.15f && group.total > 0.15f * side->total)))
      target = &sides;
    if (!target) continue;
    for (LineItem* line : group.lines) {
      // Horizontal strips are placed by their y at the middle x, upright and side strips by their
      // x at the middle z.
      const float place = target == &horizontal ? crossingPlace(line->geometry, middleX, false)
                                                : crossingPlace(line->geometry, middleZ, true);
      addToStrips(line, place, target);
    }
  }
  const auto byPlace = [](const StripList& a, const StripList& b) { return a.place < b.place; };
  std::stable_sort(horizontal.begin(), horizontal.end(), byPlace);
  // The upright strips must be in order before side strips are inserted, since the insertion
  // searches by place.
  std::stable_sort(vertical.begin(), vertical.end(), byPlace);
  for (const StripList& strip : horizontal) {
    engine::ItemListPtr list = stripItems(strip);
    Point2D lo{1e30f, 0.0f};
    Point2D hi{-1e30f, 0.0f};
    float total = 0.0f;
    for (const LineItem* line : strip.lines) {
      total += line->geometry.length;
      for (Point2D p : {line->geometry.start, line->geometry.end}) {
        if (p.x < lo.x) lo = p;
        if (p.x > hi.x) hi = p;
      }
    }
    const float run = hi.x - lo.x;
    // Total length counts, without gaps: in a box 100 wide the lines must add up to more than 35.
    // The leftmost and rightmost ends must also differ less in height than 0.95 of the run.
    if (run > 0.0f && std::fabs(hi.y - lo.y) < 0.95f * run && total > 0.35f * width)
      lines->horizontal.push_back(std::move(list));
  }
  // Side strips join an upright run they overlap and touch, else stand in x order.
  if (!sides.empty() && sides.size() + vertical.size() <= 100) {
    for (StripList& strip : sides) {
      engine::BoundingBox sideBox;
      for (const LineItem* line : strip.lines) {
        engine::BoundingBox b;
        engine::segmentBox(line->geometry, &b);
        engine::unionBox(b, &sideBox);
      }
      StripList* joined = nullptr;
      // A side strip inserted earlier is now one of the upright runs, so a later one can join it.
      // The first run that fits is taken, and it keeps its own place, so the order holds.
      for (StripList& run : vertical) {
        engine::BoundingBox runBox;
        bool touches = false;
        for (const LineItem* line : run.lines) {
          engine::BoundingBox b;
          engine::segmentBox(line->geometry, &b);
          engine::unionBox(b, &runBox);
          for (const LineItem* own : strip.lines)
            for (Point2D p : {line->geometry.start, line->geometry.end})
              for (Point2D q : {own->geometry.start, own->geometry.end})
                if (engine::length(p - q) <= 0.1f) touches = true;
        }
        if (touches && runBox.xmin <= sideBox.xmax + 0.1f && sideBox.xmin <= runBox.xmax + 0.1f) {
          joined = &run;
          break;
        }
      }
      if (joined)
        joined->lines.insert(joined->lines.end(), strip.lines.begin(), strip.lines.end());
      else
        vertical.insert(std::upper_bound(vertical.begin(), vertical.end(), strip, byPlace), strip);
    }
  }
  for (const StripList& strip : vertical) lines->vertical.push_back(stripItems(strip));
  // This needs the finished upright lists, so it comes after the side strips are merged. It gets
  // the pairs found earlier and may change them.
  pickOuterStripPair(outline, lines->vertical, &pairA, &pairB);
  lines->pairA = std::move(pairA);
  lines->pairB = std::move(pairB);
  return int(lines->horizontal.size());
}

// The first point met sets both ends, and later ones replace an end only when strictly further
// out. A single upright line therefore gives a segment of no length, and a list without lines
// gives a default one. A null output is skipped.
void spanLines(const Item* first, const Item* second, SegmentGeom* firstSpan, SegmentGeom* secondSpan) {
  const auto span = [](const Item* list, SegmentGeom* out) {
    if (!out) return;
    bool any = false;
    Point2D lo;
    Point2D hi;
    for (const Item* item = list; item; item = item->next) {
      const LineItem* line = sectionLine(item);
      if (!line) continue;
      for (Point2D p : {line->geometry.start, line->geometry.end}) {
        if (!any || p.x < lo.x) lo = p;
        if (!any || p.x > hi.x) hi = p;
        any = true;
      }
    }
    *out = any ? engine::straightSegment(lo, hi) : SegmentGeom{};
  };
  span(first, firstSpan);
  span(second, secondSpan);
}

}  // namespace fold
