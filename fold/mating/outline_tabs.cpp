// Tabs, notches, fold tabs and hook tabs along a face outline.
#include "fold/mating/outline_tabs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "fold/mating/design_snap_candidates.h"
#include "fold/mating/mate_measures.h"
#include "fold/mating/slot_recognition.h"
#include "fold/mating/tab_measures.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

namespace {

// cos and sin of 44.95 and of 29.95 degrees.
constexpr float kCos4495 = 0.70772f;
constexpr float kSin4495 = 0.70649f;
constexpr float kCos2995 = 0.86646f;
constexpr float kSin2995 = 0.49924f;

Point2D startTangent(const SegmentGeom& s) {
  Point2D t;
  engine::segmentStartTangent(s, t);
  return t;
}
Point2D endTangent(const SegmentGeom& s) {
  Point2D t;
  engine::segmentEndTangent(s, t);
  return t;
}

// Along and offset of q against the line of s (offset positive on the left).
void project(const SegmentGeom& s, Point2D q, float* along, float* offset) {
  Point2D foot;
  engine::projectPointOnSegment(q, s, foot, *along, *offset);
}

// Takes unit tangents and accepts a clockwise turn from a to b of about 45 to 135 degrees. The
// limits sit 0.05 degrees outside that range, so a drawn 45 degree corner still passes.
bool rightCorner(Point2D a, Point2D b) {
  return std::fabs(dot(a, b)) < kCos4495 && cross(a, b) < -kSin4495;
}
// The counter-clockwise counterpart with a wider range, about 30 to 150 degrees. A 60 degree hook
// flank gives dot 0.5 and cross 0.866 and passes.
bool leftCorner60(Point2D a, Point2D b) {
  return std::fabs(dot(a, b)) < kCos2995 && cross(a, b) > kSin2995;
}

// Both indices must be below the element count, or the walk would not reach its end; equal indices
// give an empty list. The caller owns the copies, so they can be trimmed and turned while the
// outline stays untouched.
engine::ItemListPtr copyRange(const std::vector<const LineItem*>& elements, size_t from, size_t to) {
  // Elements from index `from` up to but not including `to`, cyclically.
  const size_t n = elements.size();
  engine::ItemListPtr list;
  for (size_t i = from; i != to; i = (i + 1) % n) {
    LineItem* copy = engine::makeLine(elements[i]->geometry.start, elements[i]->geometry.end);
    // makeLine only knows the end points, so the full geometry is copied over it to keep arcs as
    // arcs.
    copy->geometry = elements[i]->geometry;
    copy->typeCode = elements[i]->typeCode;
    engine::appendItem(list.head(), copy);
  }
  return list;
}

// A point carried out of a tab frame (the inverse of measureTabOutline's
// turn for direction d and the tab's end e).
Point2D fromTabFrame(Point2D p, Point2D d, Point2D e) {
  // Tab x runs from e against d, and tab y runs to the right of d. With d = (1, 0) and e = (10,
  // 0), the tab point (2, 3) becomes (8, -3).
  return Point2D{-d.x * p.x + d.y * p.y + e.x, -d.y * p.x - d.x * p.y + e.y};
}

// Width is the gap at the notch bottom and depth the reach of side B from there to the mouth.
// Position is the middle of the bottom, and direction is a unit vector across the notch from B
// towards the opposite side.
struct Notch {
  float width = 0.0f;
  float depth = 0.0f;
  Point2D position;
  Point2D direction;
};

// The notch that starts with the side B (index b), walking on at most m.
bool findNotch(const std::vector<const LineItem*>& w, size_t b, float m, float limit, Notch* out) {
  const size_t n = w.size();
  const SegmentGeom& base = w[b]->geometry;
  float passed = 0.0f;
  for (size_t k = 1; k < n; ++k) {
    // The check comes before the element's length is added, so an element that begins within m may
    // end beyond it. Short elements skipped below still use up the distance.
    if (passed >= m) return false;
    const SegmentGeom& s = w[(b + k) % n]->geometry;
    passed += s.length;
    if (s.length <= 3.0f) continue;
    float a0, o0, a1, o1;
    project(base, s.start, &a0, &o0);
    project(base, s.end, &a1, &o1);
    // The opposite side S has to lie to the right of B at both ends. Only its start is held to the
    // width limit here, because its end may still be trimmed.
    if (!(o0 < -0.1f && o1 < -0.1f && std::fabs(o0) < limit)) continue;
    const float ratio = base.radius / s.radius;
    if (ratio < 0.9f || ratio > 1.1f) continue;
    // Trim the longer side to the shorter one's length: B keeps its end, S
    // its start.
    const float length = std::min(base.length, s.length);
    Point2D bStart, sEnd;
    // With B 10 long and S 7 long, bStart lies 3 along B and sEnd is S's own end, so the two sides
    // are compared over equal lengths from the bottom up.
    engine::pointAtDistanceOnSegment(base, base.length - length, bStart);
    engine::pointAtDistanceOnSegment(s, length, sEnd);
    float sa0, so0, sa1, so1, ba;
    project(base, s.start, &sa0, &so0);
    project(base, sEnd, &sa1, &so1);
    float bo;
    project(base, bStart, &ba, &bo);
    if (!(std::fabs(so0) < limit && std::fabs(so1) < limit)) continue;
    // S must start about level with B's end and, once trimmed, come back about level with B's
    // trimmed start. That tells a returning side from one that runs on in B's direction.
    if (std::fabs(sa0 - base.length) > 5.005f || std::fabs(sa1 - ba) > m) continue;
    // The middle line from the bottom to the mouth.
    const Point2D bottom = (base.end + s.start) / 2.0f;
    const Point2D mouth = (sEnd + bStart) / 2.0f;
    const SegmentGeom middle = engine::straightSegment(bottom, mouth);
    // The direction is divided by this length further down. From here on a failed test ends the
    // search instead of trying a later S.
    if (middle.length < engine::kPointTolerance) return false;
    float ea, eo, sa, so, ta, to;
    project(middle, base.end, &ea, &eo);
    project(middle, s.start, &sa, &so);
    project(middle, bStart, &ta, &to);
    // Both bottom corners must project onto the start of the middle line, which makes the bottom
    // square to it. The mouth must be more than 3 away, and B may drift sideways by at most 5.005
    // on the way.
    if (std::fabs(ea) > 0.05f || std::fabs(sa) > 0.05f || ta <= 3.0f || std::fabs(eo - to) > 5.005f)
      return false;
    const float width = engine::hypotLength(base.end - s.start);
    const float depth = ta;
    // Apart from the point tolerance, a notch 4 wide must be deeper than 4, one 10 wide deeper
    // than 6.5 and one 20 wide deeper than 10.
    const bool deep = width + engine::kPointTolerance <= 6.5f
                          ? depth > width + engine::kPointTolerance
                          : depth > std::max(width / 2.0f - engine::kPointTolerance, 6.5f);
    if (!deep) return false;
    const Point2D along{(mouth.x - bottom.x) / middle.length, (mouth.y - bottom.y) / middle.length};
    Point2D normal{-along.y, along.x};
    // Either perpendicular of the middle line would fit, so the one pointing from B to S is
    // chosen.
    if (dot(normal, s.start - base.end) < 0.0f) normal = {-normal.x, -normal.y};
    out->width = width;
    out->depth = depth;
    out->position = bottom;
    out->direction = normal;
    return true;
  }
  return false;
}

// The entry is reset before it is filled, so nothing from an earlier use of the slot remains. The
// world centre is set only when both design and face are given.
void writeCandidate(SceneDesign* design, Face* face, int32_t kind, float width, float width2, float depth,
                    Point2D position, Point2D direction, bool reversed, SnapCandidate* out) {
  *out = SnapCandidate{};
  out->design = design;
  out->face = face;
  out->kind = kind;
  out->width = width;
  out->width2 = width2;
  out->depth = depth;
  out->position = position;
  out->direction = direction;
  out->reversed = reversed ? 1 : 0;
  if (design && face) {
    engine::Point3D normal;
    mapFacePointToWorld(design, face, position, &out->centre, &normal);
  }
}

}  // namespace

namespace {

// The last loop whose items run from one of the points to the other.
const engine::Loop* tabLoopBetweenEnds(const engine::Loop* loops, Point2D p, Point2D q) {
  // The loop's first start and last end are compared with p and q in either order, since a loop
  // may run against the tab. Items without end points are passed over.
  const auto same = [](Point2D a, Point2D b) {
    return std::fabs(a.x - b.x) < engine::kPointTolerance && std::fabs(a.y - b.y) < engine::kPointTolerance;
  };
  const engine::Loop* found = nullptr;
  for (const engine::Loop* loop = loops; loop; loop = loop->next) {
    Point2D start, end, s, e;
    bool any = false;
    for (const Item* item = loop->items; item; item = item->next)
      if (engine::itemEndPoints(item, &s, &e)) {
        if (!any) start = s;
        end = e;
        any = true;
      }
    if (any && ((same(start, p) && same(end, q)) || (same(start, q) && same(end, p)))) found = loop;
  }
  return found;
}

}  // namespace

// p is the start of the first element and q the end of the last. Both flags are cleared first, so
// they stay false on every return that comes before a fold has been settled on.
bool classifyFoldBetweenPoints(const SceneDesign* design, const Item* list, bool* negative, bool* small) {
  *negative = *small = false;
  if (!design || !list) return false;
  Point2D p, q;
  bool any = false;
  for (const Item* item = list; item; item = item->next)
    if (const LineItem* line = engine::asLine(item)) {
      if (!any) p = line->geometry.start;
      q = line->geometry.end;
      any = true;
    }
  if (!any) return false;
  auto passesThrough = [](const Fold* fold, Point2D point) {
    for (const Item* item = fold->lineItems; item; item = item->next) {
      const LineItem* line = engine::asLine(item);
      if (!line) continue;
      float along, offset;
      project(line->geometry, point, &along, &offset);
      Point2D nearest;
      // The foot is clamped to the piece, so a point beyond its end is compared with the end
      // itself and a fold's unlimited line does not count as a hit.
      engine::pointAtDistanceOnSegment(line->geometry, std::clamp(along, 0.0f, line->geometry.length),
                                       nearest);
      if (std::fabs(nearest.x - point.x) < engine::kPointTolerance &&
          std::fabs(nearest.y - point.y) < engine::kPointTolerance)
        return true;
    }
    return false;
  };
  const Fold* atP = nullptr;
  const Fold* atQ = nullptr;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    // There is no early exit, so where several folds pass through a point the last one in the
    // design's list is used.
    if (passesThrough(fold, p)) atP = fold;
    if (passesThrough(fold, q)) atQ = fold;
  }
  if (!atP || !atQ) return false;
  const Fold* fold = atP;
  // The ends may lie on two different folds if these are nearly parallel and join the same two
  // faces, in either order. The angle is then read from the fold at p, or from the one at q if the
  // first is broken.
  if (atP != atQ) {
    const bool parallel = std::fabs(dot(atP->direction, atQ->direction)) > 0.99f;
    const bool sameFaces = (atP->face1 == atQ->face1 && atP->face2 == atQ->face2) ||
                           (atP->face1 == atQ->face2 && atP->face2 == atQ->face1);
    if (!parallel || !sameFaces) return false;
    fold = atP->broken ? atQ : atP;
  }
  // The flags are set before the 60 to 120 degree test, so a caller can read them after a false
  // result. A small angle in fact always comes with false, since the two ranges do not overlap.
  const float angle = std::fabs(fold->angle);
  *negative = fold->angle < 0.0f;
  *small = angle < 0.1745329f;
  const bool across = angle > 1.0471974f && angle < 2.0943949f;
  if (!across || atP != atQ) return across;
  // One fold: the tab must stand clear of both faces' outlines by more than
  // the liner, measured on the fold's loops that run between the two ends.
  const engine::Loop* near = tabLoopBetweenEnds(fold->loops, p, q);
  const engine::Loop* far = tabLoopBetweenEnds(fold->moreLoops, p, q);
  if (!near || !far) return false;
  const float liner = design->linerThickness - engine::kPointTolerance;
  return maxOutlineOffset(fold->nearFace, near->items) > liner && maxOutlineOffset(fold->farFace, far->items) > liner;
}

// Each element B in turn is tried as the straight piece before a tab and as the first side of a
// notch, and yields at most one such candidate, plus two more when its tab is split at a step. A
// last pass shortens tabs that contain others. The table must have room for roomLimit entries.
void findOutlineTabs(SceneDesign* design, Face* face, const Item* outline, int32_t roomLimit, int32_t* count,
                     SnapCandidate* table) {
  std::vector<const LineItem*> w;
  float total = 0.0f;
  for (const Item* item = outline; item; item = item->next)
    if (const LineItem* line = engine::asLine(item)) {
      w.push_back(line);
      total += line->geometry.length;
    }
  const size_t n = w.size();
  const int32_t first = *count;
  // An outline of four or five elements is tried as a single flap tab, and a shorter one yields
  // nothing.
  if (n < 6) {
    if (n >= 4 && *count < roomLimit) addFlapTabCandidate(design, face, outline, count, table);
    return;
  }
  const float caliper = design ? design->caliper : 0.0f;
  // A caliper of 4 gives a limit of 25. With an outline 80 long the notch walk then reaches 32,
  // the smaller of 0.4 times 80 and twice 25.
  const float limit = std::max(20.0f, 6.0f * caliper + 1.0f);
  const float notchReach = std::min(0.4f * total, 2.0f * limit);

  for (size_t b = 0; b < n && *count < roomLimit; ++b) {
    const SegmentGeom& base = w[b]->geometry;
    const int16_t baseType = w[b]->typeCode;
    const bool straight = engine::isStraight(base);
    const Point2D baseDir = endTangent(base);

    // The tab that starts at a corner after B.
    bool hasTab = false;
    int selector = 0;
    bool reversed = false;
    TabMeasure tab;
    engine::ItemListPtr tabOutline;
    Point2D tabEnd;
    if (straight && base.length > 0.995f) {
      const size_t ni = (b + 1) % n;
      const LineItem* next = w[ni];
      bool right = false, hook = false;
      if (next->typeCode == 1) {
        // Both tangents of the next element are tried, so an arc counts when either of its ends
        // stands square to B.
        right = rightCorner(baseDir, endTangent(next->geometry)) ||
                rightCorner(baseDir, startTangent(next->geometry));
        if (!right && baseType > 1) hook = leftCorner60(baseDir, endTangent(next->geometry));
      }
      size_t closing = n;
      if (right || hook) {
        // The walk looks for the element that takes up B's line again after the tab. It may cross
        // elements of type 1 only, but the closing test comes first, so the closing element itself
        // can have another type.
        for (size_t ei = (ni + 1) % n; ei != ni; ei = (ei + 1) % n) {
          const LineItem* e = w[ei];
          const SegmentGeom& g = e->geometry;
          const SegmentGeom& before = w[(ei + n - 1) % n]->geometry;
          bool closes = false;
          if (engine::isStraight(g)) {
            float a0, o0, a1, o1;
            project(base, g.start, &a0, &o0);
            project(base, g.end, &a1, &o1);
            // The allowed offset grows with the gap, because a slight error in B's direction
            // spreads with distance. With B 10 long, a closing element starting at 15 has to reach
            // at least 15.995.
            const float t = 0.1f + engine::kPointTolerance * (a0 - base.length);
            closes = a0 - base.length > 1.995f && std::fabs(o0) < t && std::fabs(o1) < t && a1 >= a0 + 0.995f;
            if (closes && right)
              closes = rightCorner(startTangent(before), baseDir) || rightCorner(endTangent(before), baseDir);
            if (closes && hook) closes = e->typeCode >= 2 && leftCorner60(startTangent(before), baseDir);
          }
          if (closes) {
            closing = ei;
            break;
          }
          if (e->typeCode != 1) break;
        }
      }
      if (closing != n) {
        // B and the closing element stay out of the copy, which holds just the tab's own contour.
        engine::ItemListPtr t = copyRange(w, ni, closing);
        Point2D shoulder;
        const bool shoulders = trimTabShoulders(t.head(), &shoulder);
        // Selector 2 stands for a tab on a fold line, 1 for a hook and 0 for a plain tab. A fold
        // below 10 degrees counts as plain, though reversed keeps the sign of its angle.
        if (!shoulders && hook) {
          bool negative = false, small = false;
          selector = classifyFoldBetweenPoints(design, t.get(), &negative, &small) ? 2 : 1;
          reversed = negative;
          if (small) selector = 0;
        }
        // Measuring turns the list it is given into the tab frame, so a second copy is kept in
        // face coordinates for measuring again with another selector.
        engine::ItemListPtr keep = engine::copyItemListPtr(t.get());
        const bool foldBase = baseType > 1 && !shoulders;
        const LineItem* lastLine = nullptr;
        for (Item* it = t.get(); it; it = it->next)
          if (const LineItem* line = engine::asLine(it)) lastLine = line;
        // This has to be read before the measuring turns the list, since the point is the origin
        // needed to carry tab points back to the face.
        tabEnd = lastLine ? lastLine->geometry.end : base.end;
        hasTab = measureTabOutline(design, t.head(), baseDir, foldBase, selector, 5.005f, 0.995f, &tab) &&
                 tab.depth <= 60.0f;
        // A hook deeper than it is wide, say 12 deep and 8 wide, is measured afresh as a plain tab
        // from the unturned copy, and that copy becomes the tab outline.
        if (hasTab && selector == 1 && tab.depth > tab.width) {
          selector = 0;
          hasTab = measureTabOutline(design, keep.head(), baseDir, foldBase, 0, 5.005f, 0.995f, &tab) &&
                   tab.depth <= 60.0f;
          t = std::move(keep);
        }
        if (hasTab) tabOutline = std::move(t);
      }
    }
    // A tab found again from another base is dropped, together with its outline, so that it is not
    // split twice. Only entries added by this call are compared, and a notch at this base can
    // still be written.
    if (hasTab)
      for (int32_t i = first; i < *count; ++i)
        if (std::fabs(table[i].position.x - tab.position.x) < engine::kPointTolerance &&
            std::fabs(table[i].position.y - tab.position.y) < engine::kPointTolerance) {
          hasTab = false;
          tabOutline.reset();
          break;
        }

    Notch notch;
    const bool hasNotch =
        straight && base.length > 3.0f && notchReach > 0.0f && findNotch(w, b, notchReach, limit, &notch);
    if (!hasTab && !hasNotch) continue;

    bool useNotch = !hasTab;
    if (hasNotch && hasTab) {
      // The notch wins when it lies in line with the tab's direction or the tab has no depth. When
      // square to it, it wins only with a large overhang: for a tab 20 deep, more than 5 or more
      // than three notch widths. At other angles the tab stays.
      const float c = std::fabs(dot(tab.direction, notch.direction));
      const float side = std::max(tab.overhangBefore, tab.overhangAfter);
      useNotch = c > 0.99f || tab.depth < engine::kPointTolerance ||
                 (c < 0.01f && (side > tab.depth / 4.0f || side > 3.0f * notch.width));
    }
    SnapCandidate& out = table[*count];
    if (useNotch) {
      writeCandidate(design, face, kSnapOutlineNotch, notch.width, notch.width, notch.depth, notch.position,
                     notch.direction, false, &out);
    } else {
      const int32_t kind = selector == 2   ? kSnapFoldTab
                           : hasNotch      ? kSnapOutlineNotch
                           : selector == 1 ? kSnapHookOrHole
                                           : kSnapOutlineTab;
      writeCandidate(design, face, kind, tab.width, kind == kSnapOutlineTab ? tab.width2 : tab.width,
                     tab.depth, tab.position, tab.direction, reversed, &out);
    }
    ++*count;

    // A step across the tab's tip: the parts on both sides become tabs of
    // their own and the tab ends at the step.
    if (!useNotch && tabOutline && *count + 2 <= roomLimit) {
      // The count already includes the tab, and the two free places checked above are for the
      // parts beside the step. From here on the outline is in the tab frame, with x across the
      // width and y as depth.
      std::vector<const LineItem*> t;
      for (const Item* it = tabOutline.get(); it; it = it->next)
        if (const LineItem* line = engine::asLine(it)) t.push_back(line);
      const LineItem* step = nullptr;
      float best = 1e30f;
      for (size_t i = 0; i < t.size(); ++i) {
        const SegmentGeom& g = t[i]->geometry;
        // A step must be clearly shorter than the tab is deep and have a neighbour of the same
        // length. Among several, the one whose middle is nearest to half the tab's width is taken.
        if (!engine::isStraight(g) || g.length <= 0.995f || g.length >= tab.depth - 0.995f) continue;
        const bool matches =
            (i > 0 && std::fabs(t[i - 1]->geometry.length - g.length) <= engine::kPointTolerance) ||
            (i + 1 < t.size() && std::fabs(t[i + 1]->geometry.length - g.length) <= engine::kPointTolerance);
        if (!matches) continue;
        const float off = std::fabs(((g.start + g.end) / 2.0f).x - tab.width / 2.0f);
        if (off < best) {
          best = off;
          step = t[i];
        }
      }
      if (step) {
        const float h = ((step->geometry.start + step->geometry.end) / 2.0f).y;
        engine::BoundingBox sides[2];
        // The step divides the contour in two: the items before it give the first box and those
        // after it the second, each taken above the step's height h.
        boxOfItemsAbove(h, tabOutline.get(), step, &sides[0]);
        boxOfItemsAbove(h, step->next, nullptr, &sides[1]);
        bool rises = true;
        for (const engine::BoundingBox& box : sides)
          rises = rises && box.ymax - h > 0.995f && box.xmax - box.xmin > 1.995f;
        if (rises) {
          // For a tab 20 deep with its step at 12, the outer tab becomes 12 deep and a side part
          // reaching 20 becomes a tab 8 deep standing on that level.
          out.depth = h;
          for (const engine::BoundingBox& box : sides) {
            const Point2D middle{(box.xmin + box.xmax) / 2.0f, h};
            const float width = box.xmax - box.xmin;
            writeCandidate(design, face, kSnapOutlineTab, width, width, box.ymax - h,
                           fromTabFrame(middle, tab.direction, tabEnd), tab.direction, false, &table[*count]);
            ++*count;
          }
        }
      }
    }
  }

  // A tab inside a wider, deeper one with the same direction ends the outer
  // one where the inner one starts.
  for (int32_t i = first; i < *count; ++i)
    for (int32_t j = i + 1; j < *count; ++j) {
      SnapCandidate& a = table[i];
      const SnapCandidate& c = table[j];
      if (std::fabs(a.direction.x - c.direction.x) > 1e-5f ||
          std::fabs(a.direction.y - c.direction.y) > 1e-5f)
        continue;
      if (!(a.width > c.width && a.depth > c.depth)) continue;
      const Point2D v = c.position - a.position;
      // The depth of a tab runs to the right of its direction. With direction (1, 0), an outer tab
      // 20 wide and 30 deep at the origin and an inner one 10 wide at (2, -12), into is 12 and
      // across is 2, within the allowed 5, so the outer depth becomes 12.
      const float into = dot(v, Point2D{a.direction.y, -a.direction.x});
      const float across = std::fabs(dot(v, a.direction));
      if (into > engine::kPointTolerance && into < a.depth - engine::kPointTolerance &&
          across <= (a.width - c.width) / 2.0f + engine::kPointTolerance)
        a.depth = into;
    }
}

}  // namespace fold
