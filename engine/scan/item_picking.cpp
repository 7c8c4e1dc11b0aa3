/*
 * Finds the items nearest a point and the part section that contains a point. A pick measures
 * items one by one and offers them to a best and a second candidate; the winner may be snapped to
 * an end, a middle or a crossing, is located along its length, and then passes with its ownership
 * to the result. Candidate distances are squared and compared with r * r. The part searches
 * collect the outline of part sections during a walk and test the point against it. Engine status
 * left by these searches is cleared, so a failure reads as nothing found.
 */
#include "engine/scan/item_picking.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loop_queries.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
// Stands for no distance. Candidates start with it, and an item given this value is dropped by
// offer, because it is not below the starting distance of the empty slots.
constexpr float kFar = 1e20f;
constexpr float kPi = 3.1415927f;

// The command running now, and its options: PROmpt with POINTSEL asks
// for a point selection; NOGRAPHics passes graphics-only sections by.
constexpr int32_t kPromptCommand = 288;
constexpr size_t kPointSelectOption = 202;
constexpr size_t kNoGraphicsOption = 175;

// An option number beyond the parsed set counts as not given.
bool runningCommandHasOption(size_t option) {
  const EngineGlobals& g = engineGlobals();
  return option < g.parsed.present.size() && g.parsed.present.test(option);
}

float squared(float v) { return v * v; }

// a and b are the amounts by which the point lies outside a block along
// its two axes.
float blockDistanceSq(float a, float b) {
  // A point 3 outside along one axis and 4 along the other is at a corner and gives 25; 3 outside
  // along one and within the other gives 9; within both gives 0.
  if (a > 0.0f && b > 0.0f) return a * a + b * b;
  if (a > 0.0f) return a * a;
  if (b > 0.0f) return b * b;
  return 0.0f;
}

// A candidate of the pick: the copy it holds, its distance and segment.
struct Candidate {
  // Owned by the candidate, so one that loses frees its copy. Moving a candidate leaves its
  // distance unchanged, so a slot that was moved from must be filled again before the next
  // comparison.
  ItemListPtr item;
  float distance = kFar;
  SegmentGeom segment{};
  bool construction = false;
  bool line = false;  // measured as a segment
  bool centre = false;  // a construction circle's centre: the segment is that point
  std::string path;
  SectionCursor cursor{};
  bool present() const { return item != nullptr; }
};

// The running state of one pick. tolerance is r * r and slack a thousandth of it, both comparable
// with squared distances; r itself serves the tests on plain distances.
struct PickState {
  Point2D point;
  int refine = 0;
  int gate = 0;
  int mode = 0;
  float r = 0.0f;
  float tolerance = 0.0f;
  float slack = 0.0f;
  const PickResult* preferences = nullptr;
  Candidate best;
  Candidate second;
  // Gate 0 permits snapping, and so does a gate equal to refine. Gate 1 with refine 0 therefore
  // locates the point on the item without snapping it.
  bool gateAllows() const { return gate == 0 || gate == refine; }
};

// In modes 3, 5, 14 and 15 the drawn line beats a construction item lying on it. In other modes it
// does so while refining, when the point is within the tolerance of one of the line's ends.
bool lineWinsOverConstruction(const PickState& s, const Candidate& line) {
  if (s.mode == 3 || s.mode == 5 || s.mode == 14 || s.mode == 15) return true;
  return s.refine && (lengthSquared(s.point - line.segment.start) < s.tolerance ||
                      lengthSquared(s.point - line.segment.end) < s.tolerance);
}

bool preferredLineType(const Candidate& c) { return c.item->typeCode == 1 || c.item->typeCode == 102; }

// The nearest crossing, more than 0.005 from the probe's start, of the
// probe with a LINE item of pointage above 0 directly in the section; far
// when there is none.
float probeCrossingDistance(const SegmentGeom& probe, const ItemTreeNode* section) {
  float nearest = kFar;
  forEachEntry(section, [&](const SectionEntry& entry) {
    const LineItem* line = asLine(entry.item);
    if (!line || line->pointage <= 0) return;
    Point2D hits[2];
    const int count = intersectSegmentsBounded(probe, line->geometry, 0.0f, hits);
    for (int i = 0; i < count; ++i) {
      const float d = pointDistance(probe.start, hits[i]);
      // The lower bound excludes the crossing at the foot itself, where the probe starts on the
      // measured line.
      if (d > kTol && d < nearest) nearest = d;
    }
  });
  return nearest;
}

// Of two lines of the preferred types lying on each other in known
// sections: a probe from the foot of the point on the current segment,
// square to it (along the radius on an arc) towards the point's side, is
// crossed nearer by a line of the current's section than by one of the
// best's.
bool currentWinsByProbe(const PickState& s, const Candidate& current, const Candidate& best) {
  Point2D foot{};
  float along = 0.0f, offset = 0.0f;
  const SegmentGeom& g = current.segment;
  projectPointOnSegment(s.point, g, foot, along, offset);
  Point2D direction{};
  if (isStraight(g)) {
    // The lower limit keeps the division defined for a segment without length; the radius below is
    // limited in the same way.
    const float length = std::max(pointDistance(g.start, g.end), 1e-12f);
    // A segment from (0,0) to (10,0) gives (0,1). The direction is turned round below when the
    // offset is negative, so the probe runs to the point's side.
    direction = {-(g.end.y - g.start.y) / length, (g.end.x - g.start.x) / length};  // to the left
  } else {
    const float radius = std::max(pointDistance(foot, g.centre), 1e-12f);
    direction = {(foot.x - g.centre.x) / radius, (foot.y - g.centre.y) / radius};  // outwards
  }
  if (offset < 0.0f) direction = {-direction.x, -direction.y};
  // Long enough to leave both sections' boxes.
  BoundingBox reach = current.cursor.section->box;
  unionBox(best.cursor.section->box, &reach);
  // At least 1, and otherwise 1 more than the distance to the farthest corner of the joined boxes.
  // When that box is void, 1 remains.
  float length = 1.0f;
  if (!boxIsVoid(reach)) {
    for (Point2D corner : {Point2D{reach.xmin, reach.ymin}, Point2D{reach.xmax, reach.ymax},
                           Point2D{reach.xmin, reach.ymax}, Point2D{reach.xmax, reach.ymin}})
      length = std::max(length, pointDistance(foot, corner) + 1.0f);
  }
  const SegmentGeom probe = straightSegment(foot, {foot.x + direction.x * length, foot.y + direction.y * length});
  // Strictly less, so when neither section is crossed, both distances are far and the best keeps
  // its place.
  return probeCrossingDistance(probe, current.cursor.section) < probeCrossingDistance(probe, best.cursor.section);
}

// Of two lines lying on each other, whether the current one wins.
bool currentLineWins(const PickState& s, const Candidate& current) {
  // Three rules are tried in turn: the part preference, which settles the matter once it is set;
  // the line type preference, which can leave it open; and last the shorter of two lines that are
  // both within the tolerance.
  const Candidate& best = s.best;
  const int preference = s.preferences ? s.preferences->partPreference : 0;
  if (preference == 3 || preference == 4) {
    const ItemTreeNode* node = nullptr;
    int a = 0, b = 0;
    bool lowA = false, lowB = false;
    findEnclosingPart(current.cursor.section, preference, &node, &a, &lowA);
    findEnclosingPart(best.cursor.section, preference, &node, &b, &lowB);
    // A line inside a numbered part beats one outside. When both or neither are inside, a current
    // line with low mode set against a best without it wins, and after that the shorter segment.
    if ((a > 0) != (b > 0)) return a > 0;
    if (lowA && !lowB) return true;
    return current.segment.length < best.segment.length;
  }
  if (s.preferences && s.preferences->lineTypePreference) {
    const bool a = preferredLineType(current), b = preferredLineType(best);
    // One preferred line against another of different type is settled here. Two preferred lines go
    // to the probe, provided that both sections are known.
    if (a != b) return a;
    if (a && current.cursor.section && best.cursor.section) return currentWinsByProbe(s, current, best);
  }
  return current.distance < s.tolerance && best.distance < s.tolerance &&
         current.segment.length < best.segment.length;
}

// The candidate rule: the current candidate becomes the best or the second,
// or is dropped.
void offer(PickState& s, Candidate&& c) {
  // The distances are read before any move changes the slots.
  const float d = c.distance, b = s.best.distance, sd = s.second.distance;
  // Near ties are examined, not only nearer candidates. With r = 2 the slack is 0.004, so against
  // a best at 1 a candidate up to 1.054 enters. One farther out can still become the second at the
  // end. A centre just has to lie within the tolerance.
  if (c.centre ? d <= s.tolerance : d <= 1.05f * b + s.slack) {
    if (c.centre) {
      // A centre nearer than both ends of a best that was hit wins outright;
      // with the gate only while the best lies not much nearer.
      if (s.best.present() && b < s.tolerance &&
          (s.best.construction || (d < lengthSquared(s.point - s.best.segment.start) &&
                                   d < lengthSquared(s.point - s.best.segment.end)))) {
        // With r = 2, the tolerance is 4; a centre at 3.5 then replaces the best under a gate only
        // if the best is farther than 0.5.
        if (!s.gate || b > d - 0.75f * s.tolerance) {
          s.best = std::move(c);
          return;
        }
      }
    } else if (c.line && s.best.present() && b < s.tolerance) {
      // Lying on each other, whichever is the longer.
      if (segmentsCoincide(c.segment, s.best.segment) || segmentsCoincide(s.best.segment, c.segment)) {
        bool wins = false;
        if (c.construction != s.best.construction) {
          const bool lineWins = lineWinsOverConstruction(s, c.construction ? s.best : c);
          wins = c.construction ? !lineWins : lineWins;
        } else if (!c.construction) {
          wins = currentLineWins(s, c);
        }
        if (wins) s.best = std::move(c);
        // The loser is dropped and not kept as the second, so that the second stays free for a
        // different line, which the crossing needs.
        return;
      }
      // A candidate about as near as the best that lies on the second is a duplicate of it and is
      // dropped.
      if (s.second.present() && d >= 0.95f * b - s.slack &&
          (segmentsCoincide(c.segment, s.second.segment) || segmentsCoincide(s.second.segment, c.segment))) {
        // The exception depends on the mode: mode 3 lets a drawn line replace a construction item
        // as the second, mode 4 the other way round.
        if (c.construction != s.second.construction &&
            ((s.mode == 3 && s.second.construction) || (s.mode == 4 && c.construction)))
          s.second = std::move(c);
        return;
      }
    }
    if (d < b) {
      // The old best moves down unless the second is nearer, which is possible because a
      // coincident line can take the best place with a slightly larger distance.
      if (b < sd) s.second = std::move(s.best);
      s.best = std::move(c);
      return;
    }
  }
  if (d < sd) s.second = std::move(c);
}

// The distance of a scanned item by the mode's kinds; false when the mode
// does not take it.
bool measure(Point2D p, const Item& item, int mode, Candidate& c) {
  // Items measured as segments set c.line and fill the segment, which snapping depends on. The
  // others supply a distance alone.
  const PickKinds kinds = pickKindFlags(mode, item.kind);
  if (kinds.line) {
    c.line = true;
    if (item.kind == ItemKind::Con) {
      conToSegment(static_cast<const ConItem&>(item), &c.segment);
      c.distance = conDistanceSq(p, static_cast<const ConItem&>(item));
      c.construction = true;
    } else {
      c.segment = asLine(&item)->geometry;
      // Type 99 is accepted as a line but put out of reach, so it never becomes a hit.
      c.distance = item.typeCode == 99 ? kFar : segmentDistanceSq(p, c.segment);
    }
    return true;
  }
  if (!kinds.other) return false;
  switch (item.kind) {
    case ItemKind::Text: {
      const auto& text = static_cast<const TextItem&>(item);
      c.distance = textDistanceSq(p, text.placement, text.justification);
      return true;
    }
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      // A dimension is picked by its text. Justification 4 centres the block on the placement.
      c.distance = textDistanceSq(p, static_cast<const DimensionItem&>(item).placement, 4);
      return true;
    case ItemKind::Arrow: {
      const auto& arrow = static_cast<const ArrowItem&>(item);
      SegmentGeom shaft;
      segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &shaft);
      c.distance = segmentDistanceSq(p, shaft);
      return true;
    }
    case ItemKind::Bezier: {
      const auto& bezier = static_cast<const BezierItem&>(item);
      const Point2D control[4] = {bezier.start, bezier.control1, bezier.control2, bezier.end};
      float t = 0.0f;
      Point2D nearest;
      c.distance = static_cast<float>(nearestPointOnBezier(p, kTol, control, &t, &nearest));
      return true;
    }
    case ItemKind::Image: c.distance = imageDistanceSq(p, static_cast<const ImageItem&>(item)); return true;
    // This function returns a plain distance, so it is squared to match the others.
    case ItemKind::FileWin: c.distance = squared(fileWindowDistance(p, static_cast<const FileWinItem&>(item))); return true;
    case ItemKind::Mask: c.distance = maskDistanceSq(p, static_cast<const MaskItem&>(item)); return true;
    default: return false;
  }
}

// Snaps the result to an end of the best (or of a nearer second), its
// middle or the crossing of the two; gives the squared distance m of the
// snapped end (1e20 when there is none).
void refinePick(PickState& s, PickResult& out, const PickSettings& settings) {
  // m is the squared distance an alternative has to beat. Left at 0, when the gate forbids
  // snapping, it also rules out the middle and the crossing, since no squared distance is below
  // it.
  float m = 0.0f;
  bool useSecond = false;
  if (s.gateAllows()) {
    m = kFar;
    if (!s.best.construction && !s.best.centre && settings.snapEnds) {
      const float ds = lengthSquared(s.point - s.best.segment.start),
                  de = lengthSquared(s.point - s.best.segment.end);
      m = std::min(ds, de);
      if (m < s.tolerance) {
        out.hit = 1;
        // 1 stands for the start and 0 for the end; at equal distances the start is taken.
        out.endFlag = ds <= de ? 1 : 0;
      }
    }
    if (s.second.present() && s.second.distance < s.tolerance && !s.second.construction && !s.second.centre &&
        settings.snapEnds) {
      const float ds = lengthSquared(s.point - s.second.segment.start),
                  de = lengthSquared(s.point - s.second.segment.end);
      const float n = std::min(ds, de);
      // The second line's end takes over when it is nearer than the best's end and the best is not
      // clearly the closer line. With r = 2 and the second at distance 1, the best must be farther
      // away than 0.3.
      if (n < m && n < s.tolerance &&
          std::sqrt(s.best.distance) > 0.5f * std::sqrt(s.second.distance) - 0.1f * s.r) {
        useSecond = true;
        m = n;
        out.hit = 1;
        out.endFlag = ds <= de ? 1 : 0;
      }
    }
  }
  // Swapped and not overwritten, so that the crossing below still has both lines.
  if (useSecond) std::swap(s.best, s.second);
  // The middle of a line.
  if (s.gateAllows() && settings.snapMiddles && s.best.item->kind == ItemKind::Line && !s.best.construction &&
      !s.best.centre) {
    const Point2D middle = midPoint(s.best.segment.start, s.best.segment.end);
    Point2D mid = middle;
    // On an arc the middle is half the length along the curve; the midpoint of the chord would lie
    // off it.
    if (!isStraight(s.best.segment)) pointAtDistanceOnSegment(s.best.segment, s.best.segment.length / 2, mid);
    const float dm = lengthSquared(s.point - mid);
    // The middle must be nearer than the end already found.
    if (dm < m && dm < s.tolerance) {
      out.hit = 1;
      out.midpoint = 1;
      out.point = mid;
      m = dm;
    }
  }
  // Where the two cross.
  const bool secondUsable = s.second.present() && s.second.line &&
                            (s.second.construction || s.second.segment.length > kTol);
  // m must exceed both line distances. When the point lies beyond an end, the distance to that end
  // equals the distance to the line, and the end is kept without trying a crossing.
  if (s.refine && secondUsable && s.best.line && !s.best.centre && !s.second.centre && m > s.best.distance && m > s.second.distance &&
      settings.snapEnds) {
    SegmentIntersection cross;
    cross.segA = s.best.segment;
    cross.segB = s.second.segment;
    cross.tolerance = kTol;
    // Both lines are extended, so two lines that stop just short of each other can still be picked
    // at their crossing.
    cross.unboundedA = cross.unboundedB = 1;
    computeSegmentIntersection(cross);
    if (cross.count > 0) {
      bool secondHit =
          cross.count > 1 && lengthSquared(s.point - cross.hitA2) < lengthSquared(s.point - cross.hitA1);
      const Point2D hit = secondHit ? cross.hitA2 : cross.hitA1;
      const float dh = lengthSquared(s.point - hit);
      // The crossing needs a squared distance at least about one percent below the one found so
      // far, and within the tolerance; otherwise the end or middle stays.
      if (0.99f * m > dh && dh <= s.tolerance) {
        out.point = hit;
        out.hit = 1;
        out.intersection = 1;
        // A middle found earlier gives way, since out.point now holds the crossing.
        out.midpoint = 0;
        out.endFlag = static_cast<uint8_t>(intersectionSideFlag(secondHit, cross.segA, cross.segB, cross.alongA1,
                                                                cross.alongA2, cross.alongB1, cross.alongB2));
        return;
      }
    }
  }
  // Unless the middle was taken, the point moves to the end that endFlag names, whether or not hit
  // is set.
  if (!out.midpoint) out.point = out.endFlag ? s.best.segment.start : s.best.segment.end;
}

// Where along the best the point lies.
void positionOnBest(const PickState& s, PickResult& out, const PickSettings& settings, float unitFactor) {
  // A middle or a centre is a point of its own, so it is not reported as a position on the item.
  if (out.midpoint) {
    out.onItem = 0;
    return;
  }
  if (s.best.centre) {
    out.centre = 1;
    out.hit = 1;
    out.onItem = 0;
    return;
  }
  // Gate 0 asks for no position, so what the snapping found stands.
  if (!s.gate) return;
  if (s.mode >= 7) {
    out.hit = 1;
    out.onItem = 1;
    return;
  }
  if (s.best.item->kind == ItemKind::Bezier) {
    if (out.hit) return;
    const auto& bezier = static_cast<const BezierItem&>(*s.best.item);
    const Point2D control[4] = {bezier.start, bezier.control1, bezier.control2, bezier.end};
    float t = 0.0f;
    Point2D nearest;
    nearestPointOnBezier(s.point, kTol, control, &t, &nearest);
    out.hit = 1;
    out.onItem = 1;
    // For a Bezier this is the curve parameter, not a share of the length.
    out.relativePosition = t;
    return;
  }
  const SegmentGeom& g = s.best.segment;
  float along = 0.0f, across = 0.0f;
  Point2D foot = g.start;
  // A segment without usable length is not projected; the distance to its start serves as the
  // offset.
  if (g.length < kTol) {
    across = length(s.point - g.start);
  } else {
    float offset = 0.0f;
    projectPointOnSegment(s.point, g, foot, along, offset);
    across = std::fabs(offset);
  }
  // across is a plain distance and is compared with r, not with the squared tolerance.
  if (!out.hit) out.onItem = across < s.r ? 1 : 0;
  if (out.intersection && s.best.construction) out.onItem = 0;
  if (!out.onItem) return;
  if (s.best.construction && isStraight(g)) {
    // A straight construction line has no length to take a share of, so its position is a distance
    // along it in workspace units. A factor of 0 counts as 1.
    out.relativePosition = along / (unitFactor != 0.0f ? unitFactor : 1.0f);
  } else if (g.length < kTol) {
    out.relativePosition = 0.0f;
  } else if (settings.endDistance > 0.0f) {
    const float e = settings.endDistance;
    // With length 10 and an end distance of 2, a point at 7 gives 0.8 and one at 3 gives 0.2. A
    // line of length 3 is too short, as its half does not reach 2, and gives neither a hit nor a
    // position.
    if (g.length / 2 > e - kTol) {
      out.relativePosition = along > g.length / 2 ? 1.0f - e / g.length : e / g.length;
      out.hit = 1;
    } else {
      out.onItem = 0;
      out.hit = 0;
    }
  } else {
    out.relativePosition = along / g.length;
  }
  if (s.refine && out.hit) {
    // Decides between the snapped point and the position on the line. With across = 1 and r = 2, a
    // snapped point less than 1.1 from the foot wins and onItem is cleared.
    if (length(out.point - foot) < 0.5f * across + 0.3f * s.r) out.onItem = 0;
  } else if (settings.endDistance <= 0.0f) {
    out.hit = 1;
  }
}

bool takesViewTempItems(int mode) { return mode == 0 || mode == 1 || (mode >= 3 && mode <= 6) || mode >= 14; }

// The named construction items of the view as line candidates; a circle's
// centre also as a centre pick when ends are snapped to.
void offerViewTempItems(PickState& s, const EngineView& view, const PickSettings& settings) {
  for (const ViewTempNode& node : view.tempItems) {
    if (!node.item || node.name.empty() || node.item->kind != ItemKind::Con) continue;
    const auto& con = static_cast<const ConItem&>(*node.item);
    Candidate c;
    c.line = true;
    c.construction = true;
    conToSegment(con, &c.segment);
    c.distance = conDistanceSq(s.point, con);
    // The view keeps its item; the candidate needs a copy because the result will own it.
    c.item.reset(copyItem(&con));
    offer(s, std::move(c));
    // Form 0 is a straight construction line and has no centre.
    if (con.form == 0 || !settings.snapEnds || !s.gateAllows()) continue;
    Candidate centre;
    centre.line = true;
    centre.construction = true;
    centre.centre = true;
    // Start, end and centre coincide, so code that reads an end of this segment gets the centre.
    centre.segment.start = centre.segment.end = centre.segment.centre = con.point;
    centre.segment.radius = -1.0f;
    centre.segment.length = 0.0f;
    centre.distance = lengthSquared(s.point - con.point);
    centre.item.reset(copyItem(&con));
    offer(s, std::move(centre));
  }
}

// The marker nearest the point within the tolerance names it; with nothing
// hit it is the hit, and the best when there is none.
void pickMarker(const PickState& s, const EngineView& view, PickResult& out) {
  const TextItem* nearest = nullptr;
  float nearestDistance = s.tolerance;
  for (const ViewTempNode& node : view.markerNodes) {
    if (!node.item || node.item->kind != ItemKind::Text) continue;
    const auto& text = static_cast<const TextItem&>(*node.item);
    const float d = lengthSquared(s.point - text.placement.position);
    // Of two markers at the same distance the later one is taken.
    if (d <= nearestDistance) {
      nearest = &text;
      nearestDistance = d;
    }
  }
  if (!nearest) return;
  out.markerText = stringToStd(nearest->text);
  // The marker's text is reported even when an item was hit, but then the hit and the best stay as
  // they are.
  if (out.hit) return;
  out.hit = 1;
  if (!out.best) out.best.reset(copyItem(nearest));
}

void takeInto(Candidate& c, ItemListPtr& item, std::string& path, SegmentGeom& segment) {
  item = std::move(c.item);
  path = std::move(c.path);
  segment = c.segment;
}

}  // namespace

bool findEnclosingPart(const ItemTreeNode* node, int preference, const ItemTreeNode** part, int* partNumber,
                       bool* lowMode) {
  *part = nullptr;
  *partNumber = 0;
  *lowMode = false;
  // Climbs from the section towards the root and stops at the first one that counts. Classes
  // outside 900..1999 are passed over.
  for (const ItemTreeNode* n = node; n && n->record; n = n->record->parentSection) {
    const SectionRecord& record = *n->record;
    if (record.sectionClass < 900 || record.sectionClass > 1999) continue;
    // Gathered on the way up, so it can be set by a section that does not itself count, and stays
    // set when no part is found.
    if (record.marginMode < 10) *lowMode = true;
    // Class 1003 gives 3. Classes 900 to 1000 give 0 and are therefore never returned as a part.
    const int number = record.sectionClass <= 1000 ? 0 : record.sectionClass % 1000;
    bool counts = false;
    if (preference == 3) {
      counts = record.marginMode > 9;
      // Margin mode 20 defers to the section above: it counts if that one has a margin mode above
      // 9.
      if (counts && record.marginMode == 20) {
        const ItemTreeNode* parent = record.parentSection;
        counts = parent && parent->record && parent->record->marginMode > 9;
      }
    } else {
      // Here the last digit decides: 13 counts, 10 and 20 do not.
      counts = record.marginMode % 10 > 0;
    }
    if (counts && number > 0) {
      *part = n;
      *partNumber = number;
      return true;
    }
  }
  return false;
}

namespace {

bool partSectionClass(const SectionItem& section, int16_t lowest) {
  return section.typeCode >= lowest && section.typeCode <= 1999 && !section.external && section.marginMode > 9;
}

// Whether the outline (consumed) holds the point, inside or on it.
bool outlineHolds(Item** outline, Point2D point) {
  if (!*outline) return false;
  ItemTreeNode* tree = nullptr;
  buildItemTree(outline, 1, &tree);
  *outline = nullptr;
  // The list has gone into the tree, which is why the caller's pointer was cleared. A tree that
  // could not be built gets a code that reads as not holding the point.
  const int16_t c = tree ? classifyPointInSectionTol(point, tree, kTol) : 3;
  freeItemTree(&tree);
  return c == 0 || c == 1;
}

}  // namespace

bool pointPartInSection(const SectionCursor& cursor, Point2D point, const ItemTreeNode** part, int* partNumber) {
  *part = nullptr;
  *partNumber = 0;
  // Both outputs have been reset, so a caller finds no part from an earlier call.
  if (!cursor.section) return false;
  ItemWalk* walk = nullptr;
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  startItemWalk(cursor, nullptr, kTol, nullptr, false, t, true, &walk);
  Item* outline = nullptr;
  Item* tail = nullptr;
  const ItemTreeNode* current = nullptr;
  int number = 0, level = 0, partLevel = 0;
  bool found = false;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (const SectionItem* section = asSection(item)) {
      ++level;
      if (partSectionClass(*section, 1001)) {
        // A part opened inside another one starts a fresh outline; what the enclosing part had
        // collected is discarded.
        freeItemList(&outline);
        tail = nullptr;
        // The tree's own node is remembered, because the item from the walk is a copy freed below.
        current = walkCurrentSection(walk);
        number = section->typeCode % 1000;
        partLevel = level;
      }
      freeItem(&item);
    } else if (item->kind == ItemKind::End) {
      // With the part at level 2, the End of a plain section at level 3 passes by, so that
      // section's lines remain in the outline. The part's own End arrives at level 2 and triggers
      // the test.
      if (current && level <= partLevel) {
        if (outlineHolds(&outline, point)) {
          *part = current;
          *partNumber = number;
          found = true;
        }
        // outlineHolds has used up the list, so the tail would point into freed items.
        tail = nullptr;
        current = nullptr;
      }
      --level;
      freeItem(&item);
      if (found) break;
    } else if (current && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier)) {
      appendWithTail(item, &outline, &tail);
    } else {
      freeItem(&item);
    }
  }
  // A find leaves the loop with the walk still open and is ended here.
  if (walk) endItemWalk(&walk);
  freeItemList(&outline);
  engineStatus().statusCode.clear();
  return found;
}

bool findPartSectionAt(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, SectionCursor* part,
                       int* partNumber) {
  *partNumber = 0;
  if (!cursor.section) return false;
  // A square window with a side of kTol around the point keeps the walk to what lies there.
  MaskItem window;
  window.kind = ItemKind::Mask;
  window.position = point;
  window.direction = {1.0f, 0.0f};
  window.width = kTol;
  window.length = kTol;
  ItemWalk* walk = nullptr;
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  startItemWalk(cursor, &window, kTol, filter, false, t, true, &walk);
  bool found = false;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    const SectionItem* section = asSection(item);
    // The lower limit is 1000 here, against 1001 in pointPartInSection, so a class 1000 section is
    // also entered in search of parts below it.
    if (section && partSectionClass(*section, 1000)) {
      SectionCursor at = walk->cursor;
      // The walk's cursor supplies the way to the section; the section just opened is put in its
      // place before the inner search starts from it.
      at.section = walkCurrentSection(walk);
      const ItemTreeNode* node = nullptr;
      int number = 0;
      if (at.section && pointPartInSection(at, point, &node, &number)) {
        *part = at;
        // The result keeps that cursor but names the part that holds the point, which may lie
        // deeper.
        part->section = const_cast<ItemTreeNode*>(node);
        *partNumber = number;
        found = true;
      }
      // The inner search has already covered this content.
      walkSkipCurrent(walk);
    }
    freeItem(&item);
    if (found) break;
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return found;
}

const ItemTreeNode* enclosingPartSection(const ItemTreeNode* node) {
  const ItemTreeNode* n = node;
  // Margin modes 0 and 20 pass the question to the parent. When the section reached is not of
  // class 1000..1999, the given node is returned unchanged, so the result is null just for a null
  // argument.
  while (n && n->record && (n->record->marginMode == 0 || n->record->marginMode == 20) &&
         n->record->parentSection)
    n = n->record->parentSection;
  if (n && n->record && n->record->sectionClass >= 1000 && n->record->sectionClass <= 1999) return n;
  return node;
}

float segmentDistanceSq(Point2D p, const SegmentGeom& g) {
  if (isStraight(g)) {
    const Point2D d = g.end - g.start;
    const float len2 = dot(d, d);
    // Left unnormalised and compared with len2, which saves a division. For (0,0) to (10,0) and
    // the point (3,4), t is 30 of 100 and the result 1600 / 100 = 16. A segment without length
    // gives t = 0 and so the distance to its start.
    const float t = len2 > 0.0f ? ((p.x - g.start.x) * d.x + (p.y - g.start.y) * d.y) : 0.0f;
    if (t <= 0.0f) return lengthSquared(p - g.start);
    if (t >= len2) return lengthSquared(p - g.end);
    return squared((p.x - g.start.x) * d.y - (p.y - g.start.y) * d.x) / len2;
  }
  const bool clockwise = g.sweep < 0.0f;
  const Point2D s = g.start - g.centre;
  const Point2D e = g.end - g.centre;
  const Point2D q = p - g.centre;
  const bool pastStart = clockwise != (crossProduct(s, q) > 0.0f);
  const bool shortOfEnd = clockwise != (crossProduct(e, q) < 0.0f);
  // Two half-plane tests bound the arc. Below half a turn the point must pass both; from there on
  // the arc covers more than either half-plane, so one is enough.
  const bool within = std::fabs(g.sweep) < kPi ? (pastStart && shortOfEnd) : (pastStart || shortOfEnd);
  if (within) return squared(g.radius - hypotLength(q));
  // Outside the arc's angle the nearer end is the closest point.
  return std::min(lengthSquared(p - g.start), lengthSquared(p - g.end));
}

float textDistanceSq(Point2D p, const TextPlacement& placement, int justification) {
  const float c = std::cos(placement.angle), s = std::sin(placement.angle);
  const Point2D v = p - placement.position;
  // The offset is turned into the text's own axes, so that the block can be treated as upright.
  const float u = v.x * c + v.y * s;
  const float w = -v.x * s + v.y * c;
  // Justification is a grid of three columns and three rows: the remainder selects the column, the
  // quotient the row, and 4 is the centre. In column 0 with width 10, the block runs from 0 to 10,
  // so u = 12 lies 2 outside.
  const float a = std::fabs(u + float(justification % 3 - 1) * placement.width / 2) - placement.width / 2;
  const float b = std::fabs(w + float(1 - justification / 3) * placement.height / 2) - placement.height / 2;
  return blockDistanceSq(a, b);
}

float maskDistanceSq(Point2D p, const MaskItem& mask) {
  const Point2D v = p - mask.position;
  // Width is measured along the direction and length across it. Inside the mask the distance is 0.
  const float a = std::fabs(dot(v, mask.direction)) - mask.width / 2;
  const float b = std::fabs(crossProduct(v, mask.direction)) - mask.length / 2;
  return blockDistanceSq(a, b);
}

float imageDistance(Point2D p, const ImageItem& image) {
  const auto& k = image.corners;
  // Corners 2 and 3 are exchanged so that the ring follows the border instead of a diagonal. The
  // distance is to that border, so a point inside the image is not at 0.
  const Point2D ring[5] = {k[0], k[1], k[3], k[2], k[0]};
  float best = kFar;
  for (int i = 0; i < 4; ++i) best = std::min(best, segmentDistance(p, ring[i], ring[i + 1]));
  return best;
}

float imageDistanceSq(Point2D p, const ImageItem& image) { return squared(imageDistance(p, image)); }

float conDistanceSq(Point2D p, const ConItem& con) {
  const Point2D v = p - con.point;
  // For a circle the length of the vector is the radius. For a line the cross product equals the
  // distance when the vector has length 1.
  if (con.form != 0) return squared(hypotLength(v) - hypotLength(con.vector));
  return squared(crossProduct(v, con.vector));
}

float fileWindowDistance(Point2D p, const FileWinItem& window) {
  BoundingBox box;
  itemBox(&window, &box);
  // A window without a box is put out of reach; otherwise the distance is to the border of the
  // box, as for an image.
  if (isBoxEmpty(box)) return kFar;
  const Point2D ring[5] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax},
                           {box.xmin, box.ymin}};
  float best = kFar;
  for (int i = 0; i < 4; ++i) best = std::min(best, segmentDistance(p, ring[i], ring[i + 1]));
  return best;
}

// Tells whether a lies within b and is not symmetric: (2,0) to (4,0) lies within (0,0) to (10,0),
// but not the reverse. Callers that do not know the longer one ask both ways.
bool segmentsCoincide(const SegmentGeom& a, const SegmentGeom& b) {
  if (isStraight(a) != isStraight(b)) return false;
  if (!isStraight(a) && std::fabs(a.radius - b.radius) > kTol) return false;
  for (Point2D end : {a.start, a.end}) {
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(end, b, foot, along, offset);
    // Both ends of a may miss b by up to kTol, sideways and lengthwise.
    if (std::fabs(offset) > kTol || along < -kTol || along > b.length + kTol) return false;
  }
  return true;
}

int intersectionSideFlag(bool secondHit, const SegmentGeom& a, const SegmentGeom& b, float alongA1, float alongA2,
                         float alongB1, float alongB2) {
  const bool g = secondHit;
  const bool aStraight = isStraight(a), bStraight = isStraight(b);
  // Two straight lines have a single crossing, so there is no order of hits to take into account.
  if (aStraight && bStraight) return 1;
  // XOR of the hit taken, the order of the hits and 1.
  if (aStraight) return (b.sweep < 0.0f) == (g == (alongA1 > alongA2)) ? 1 : 0;
  if (bStraight) return (a.sweep > 0.0f) == ((alongB1 > alongB2) == g) ? 1 : 0;
  return ((b.sweep > 0.0f) == (a.sweep > 0.0f)) == g ? 1 : 0;
}

// Says how an item takes part in a mode: line for a measurement as a segment, other for a
// measurement of its own kind, neither for being passed by. An unknown mode picks nothing.
PickKinds pickKindFlags(int mode, ItemKind kind) {
  const bool line = kind == ItemKind::Line;
  const bool con = kind == ItemKind::Con;
  const bool text = kind == ItemKind::Text;
  const bool arrow = kind == ItemKind::Arrow;
  const bool dimension = kind == ItemKind::Distance || kind == ItemKind::Angle || kind == ItemKind::Radius ||
                         kind == ItemKind::Diameter;
  const bool bezier = kind == ItemKind::Bezier;
  const bool image = kind == ItemKind::Image;
  const bool fileWin = kind == ItemKind::FileWin;
  const bool everything = text || arrow || dimension || bezier || image || fileWin;
  switch (mode) {
    case 0:
    case 3:
    case 4: return {line || con, false};
    case 1: return {line, false};
    case 2: return {con, false};
    case 5: return {line || con, bezier};
    case 6: return {line, bezier};
    case 7: return {false, text};
    case 8: return {false, dimension};
    case 9: return {false, arrow};
    case 10: return {false, text || arrow};
    case 11: return {false, text || dimension};
    case 12: return {false, image};
    case 13: return {false, fileWin};
    case 14: return {line, everything};
    case 15: return {line || con, everything};
    default: return {};
  }
}

void pickItemsNear(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, int refine, int gate,
                   int mode, float r, PickResult* result, const PickSettings& settings,
                   const ItemListEntry* selection) {
  // The result also carries two input preferences, which have to be saved across the reset.
  const uint8_t partPreference = result->partPreference;
  const uint8_t lineTypePreference = result->lineTypePreference;
  resetPickResult(result);
  result->partPreference = partPreference;
  result->lineTypePreference = lineTypePreference;
  result->point = point;
  result->bestSegment.length = 1e10f;
  PickState s;
  s.point = point;
  s.refine = refine;
  s.gate = gate;
  s.mode = mode;
  s.r = r;
  s.tolerance = r * r;
  s.slack = 0.001f * r * r;
  // Points at the result itself, so the restored preferences must not change while candidates are
  // offered.
  s.preferences = result;

  ItemScan* scan = nullptr;
  startItemScan(cursor, filter, selection, false, identityTransform(), selection ? 2 : 0, &scan);
  if (!scan) {
    engineStatus().statusCode.clear();
    return;
  }
  if (scan->walk) {
    // The window spares the walk what lies away from the point. A scan without a walk delivers its
    // items unrestricted, and their distances decide.
    setWalkWindowAround(point, r, scan->walk);
    setWalkDefaultPartMode(cursor.workspace, scan->walk);
    if (runningCommandHasOption(kNoGraphicsOption)) scan->walk->classMode = 2;
  }
  for (;;) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // Fetched anew in each round, because nextScanItem can end the scan while it delivers an item.
    ItemWalk* walk = scan ? scan->walk : nullptr;
    Candidate c;
    if (item->kind != ItemKind::Section && item->kind != ItemKind::End && measure(point, *item, mode, c)) {
      if (walk) {
        // Path and cursor describe the walk's present place and have to be taken before it moves
        // on.
        walkPathText(walk, &c.path);
        c.cursor = walk->cursor;
      }
      item->next = nullptr;
      c.item.reset(item);
      offer(s, std::move(c));
    } else {
      freeItem(&item);
    }
  }
  engineStatus().statusCode.clear();
  const EngineView* view = currentView();
  // The view's construction items compete after the scanned ones, under the same rule.
  if (view && takesViewTempItems(mode)) offerViewTempItems(s, *view, settings);

  // Candidates beyond the radius were kept for comparison until now. A best outside it is dropped,
  // and with it a second that is also outside; beside a best that was hit, a distant second stays.
  if (!s.best.present() || s.best.distance >= s.tolerance) {
    s.best = Candidate{};
    if (s.second.present() && s.second.distance >= s.tolerance) s.second = Candidate{};
  }
  if (s.best.present()) {
    if (mode <= 6 && s.best.line) refinePick(s, *result, settings);
    // A line no longer than kTol gets no position along it.
    const bool measurable = !(s.best.item->kind == ItemKind::Line && s.best.segment.length <= kTol);
    const EngineContext* workspace = cursor.workspace;
    if (measurable) positionOnBest(s, *result, settings, workspace ? workspace->unitFactor : 1.0f);
    result->bestCursor = s.best.cursor;
    // Comes last, since it moves the item out of the candidate that the steps above still read.
    takeInto(s.best, result->best, result->bestPath, result->bestSegment);
  }
  if (s.second.present()) takeInto(s.second, result->second, result->secondPath, result->secondSegment);
  if (view && s.gateAllows()) pickMarker(s, *view, *result);
}

void pickItemsAtPoint(const SectionCursor& cursor, Point2D point, int refine, int gate, int mode, float r,
                      bool pointSelection, PickResult* result) {
  PickSettings settings;
  // The workspace's snap settings apply to a point selection; other picks use the defaults of
  // PickSettings.
  if (pointSelection && cursor.workspace) {
    const auto& own = cursor.workspace->pickSettings;
    settings.snapEnds = own.snapEnds != 0;
    settings.snapMiddles = own.snapMiddles != 0;
    if (own.endDistanceOn || own.endDistanceFromEnd) {
      settings.endDistance = own.endDistance;
      // positionOnBest returns at once with gate 0, so without this the end distance would have no
      // effect.
      if (gate == 0) gate = 1;
    }
  }
  const EngineView* view = currentView();
  pickItemsNear(cursor, view ? &view->filter : nullptr, point, refine, gate, mode, r, result, settings);
}

void pickItemsAtPoint(const SectionCursor& cursor, Point2D point, int refine, int gate, int mode, float r,
                      PickResult* result) {
  const bool pointSelection =
      engineGlobals().commandCode == kPromptCommand && runningCommandHasOption(kPointSelectOption);
  pickItemsAtPoint(cursor, point, refine, gate, mode, r, pointSelection, result);
}

void appendViewTempItem(EngineView* view, ItemPtr item, std::string name) {
  ViewTempNode& node = view->tempItems.emplace_back();
  node.item = std::move(item);
  node.name = std::move(name);
}

void appendViewMarkerNode(EngineView* view, ItemPtr item, std::string text) {
  ViewTempNode& node = view->markerNodes.emplace_back();
  node.item = std::move(item);
  node.text = std::move(text);
}

void freeViewTempNode(ViewTempNode* node) {
  // The node itself stays in its list; without an item, both offerViewTempItems and pickMarker
  // pass it by.
  node->item.reset();
  node->name.clear();
  node->text.clear();
  node->flag = 0;
}

void clearDisplayEntryMarks(DisplaySettings* display) {
  // The stored count is limited to the entries that exist before it is used as a bound.
  const int count = std::clamp(display->count, 0, static_cast<int>(display->entries.size()));
  for (int i = 0; i < count; ++i) {
    display->entries[static_cast<size_t>(i)].flag = 0;
    display->entries[static_cast<size_t>(i)].pointer = nullptr;
  }
}

// Works without snapping or view items: the two nearest within r are kept, and the flags decide
// whether they count as a result. When they do not, the result holds nothing but the point.
void pickNearestTwoItems(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, float r,
                         bool bothWanted, bool unambiguous, PickResult* result) {
  resetPickResult(result);
  result->point = point;
  const float tolerance = r * r;
  MaskItem window;
  window.kind = ItemKind::Mask;
  window.position = point;
  window.direction = {1.0f, 0.0f};
  // The window is centred on the point, so a side of 2 * r reaches r each way.
  window.width = 2 * r;
  window.length = 2 * r;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, &window, kTol, filter, true, identityTransform(), true, &walk);
  Candidate best, second;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    Candidate c;
    if (item->kind == ItemKind::Line) {
      c.segment = asLine(item)->geometry;
      c.line = true;
      c.distance = segmentDistanceSq(point, c.segment);
      // Short lines get an advantage, as they are hard to hit. With r = 10 and length 2 the
      // squared distance falls by 1.44. It can become negative, which then beats an exact hit on a
      // longer line.
      if (c.segment.length < 0.6f * r) c.distance -= squared(0.3f * (0.6f * r - c.segment.length));
    } else if (item->kind == ItemKind::Con) {
      conToSegment(*static_cast<const ConItem*>(item), &c.segment);
      c.line = true;
      c.construction = true;
      c.distance = conDistanceSq(point, *static_cast<const ConItem*>(item));
    } else if (item->kind == ItemKind::Mask) {
      c.distance = maskDistanceSq(point, *static_cast<const MaskItem*>(item));
    } else if (item->kind == ItemKind::Section || item->kind == ItemKind::End || !measure(point, *item, 14, c)) {
      c.distance = kFar;
    }
    if (c.distance >= tolerance) {
      freeItem(&item);
      continue;
    }
    if (walk) {
      walkPathText(walk, &c.path);
      c.cursor = walk->cursor;
    }
    c.item.reset(item);
    if (c.distance < best.distance) {
      // The old best can move down unchecked, because it is never farther away than the second.
      second = std::move(best);
      best = std::move(c);
    } else if (c.distance < second.distance) {
      second = std::move(c);
    }
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  if (!best.present()) return;
  if (bothWanted && !second.present()) return;
  // Ambiguous means that the second's squared distance is less than about twice the best's. With a
  // tolerance of 100 and a best at 10, a second at 18 is ambiguous and one at 25 is not.
  if (unambiguous && second.present() && best.distance + 0.0001f * tolerance > second.distance / 2) {
    // Two items of the same sort cannot be told apart, so nothing is picked; of a line and a
    // construction item, the line is taken.
    if (best.construction == second.construction) return;
    if (best.construction) {  // the line is kept, promoted
      best = std::move(second);
      second = Candidate{};
    }
  }
  result->hit = 1;
  result->bestCursor = best.cursor;
  takeInto(best, result->best, result->bestPath, result->bestSegment);
  if (second.present()) takeInto(second, result->second, result->secondPath, result->secondSegment);
}

}  // namespace engine
