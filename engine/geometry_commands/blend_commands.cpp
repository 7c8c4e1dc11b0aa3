/*
 * Joins two line items with a fillet arc or a chamfer line, trims or extends both to meet it, and
 * stores the new piece as an item. The handler reads the options and the two items into a
 * BlendState, and makeBlendBetween works on that state: it picks the ends that face the corner,
 * turns the pair so that the first runs into the corner and the second out of it, builds the
 * segment and turns the pair back. Failure travels in the engine's status word, which is cleared
 * wherever a failed attempt is only an answer to a question. The changed items are put back after
 * the new one is stored, with their bridges laid out for the new lengths.
 */
#include "engine/geometry_commands/blend_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/fillets.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/geometry_commands/corner_items.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/parser/keywords.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// Degrees times this give radians, so 90 becomes half of kHalfTurn; dividing by it goes the other
// way.
constexpr float kDegree = kHalfTurn / 180.0f;
constexpr int kThroughRadiusRounds = 20;
// The last of these rounds can only accept an arc or give up, which leaves 14 corrections of the
// radius at most.
constexpr int kThroughRounds = 15;
// The highest number an item may take: the search for an existing blend stops here, and a new item
// above it is refused.
constexpr int16_t kLastNumber = 30000;


EngineGlobals& globals() { return engineGlobals(); }
platform::StatusWord& statusWord() { return engineStatus().statusCode; }
bool blank() { return statusWord().isBlank(); }
void setStatus(platform::StatusCode code) { statusWord().set(code); }
bool has(int option) { return optionPresent(globals(), option); }
bool rebuilding() {
  const EngineContext* workspace = currentWorkspace();
  return workspace && workspace->rebuilding != 0;
}

Point2D startOf(const LineItem& line) { return line.geometry.start; }
Point2D endOf(const LineItem& line) { return line.geometry.end; }
float lengthOf(const LineItem& line) { return line.geometry.length; }

// The fillet of the two oriented segments (the first into the corner, the
// second out of it), leaving the kernel's status.
void filletBlend(SegmentGeom& s1, SegmentGeom& s2, float r, SegmentGeom& arc) {
  filletSegmentPair(s1, s2, r, arc, statusWord());
}

// A trial fillet on copies: true when it made an arc of non-zero length.
bool trialFillet(const SegmentGeom& s1, const SegmentGeom& s2, float r, SegmentGeom* arc1, SegmentGeom* arc2,
                 SegmentGeom* arc) {
  *arc1 = s1;
  *arc2 = s2;
  // The arc starts as a point at the corner, so a call that makes none leaves a length of zero and
  // is read as a failure.
  pointSegment(s1.end, arc);
  filletBlend(*arc1, *arc2, r, *arc);
  const bool made = blank() && arc->length > 0.0f;
  // A failed trial is a normal answer for the search that calls this, so its status mustn't leak
  // out.
  statusWord().clear();
  return made;
}

// The arc of the largest radius up to R that passes through the point:
// false with the items untouched when there is none.
bool filletThrough(SegmentGeom& s1, SegmentGeom& s2, Point2D through, SegmentGeom& arc) {
  const Point2D corner = s1.end;
  SegmentGeom a1, a2, trial;
  // The largest radius that gives a fillet, by bisection.
  float largest = 0.0f;
  // The search starts at ten times the combined length and halves the step each round. For lengths
  // 3 and 7 it tries 100, then 50 if that fails, then 25 or 75; the twentieth step is about
  // 0.0001.
  float r = 10.0f * (s1.length + s2.length);
  float step = r / 2.0f;
  for (int round = 0; round < kThroughRadiusRounds; ++round) {
    if (trialFillet(s1, s2, r, &a1, &a2, &trial)) {
      // Only radii that produced an arc are kept here, so largest stays 0 when none did, whatever
      // r ends up as.
      largest = r;
      r += step;
    } else {
      r -= step;
    }
    step /= 2.0f;
  }
  // A point on the corner leaves no room for an arc: the result is a point there and neither
  // segment is trimmed.
  if (pointDistance(through, corner) <= kTolerance) {
    pointSegment(corner, &arc);
    return true;
  }
  const float k = pointDistance(corner, through);
  r = largest;
  bool converged = false;
  for (int round = 0; round < kThroughRounds; ++round) {
    // Every round starts from fresh copies, because the fillet trims what it is given. The
    // caller's segments change only when an arc is accepted.
    a1 = s1;
    a2 = s2;
    pointSegment(corner, &trial);
    filletBlend(a1, a2, r, trial);
    if (!blank()) {
      statusWord().clear();
      return false;
    }
    // The flag was set at the end of the round before, so the arc accepted here was built with the
    // radius corrected in that round.
    if (converged || round == kThroughRounds - 1) {
      if (!converged) return false;
      s1 = a1;
      s2 = a2;
      arc = trial;
      return true;
    }
    // The line from the corner through the point meets the arc's circle.
    SegmentIntersection record;
    record.segA = straightSegment(corner, through);
    record.segB = trial;
    record.tolerance = kTolerance;
    computeSegmentIntersection(record);
    if (record.count <= 0) return false;
    float h = pointDistance(corner, record.hitA1);
    // A line can cross the circle twice; the hit nearer the corner is the one on the side that
    // faces it.
    if (record.count == 2) h = std::min(h, pointDistance(corner, record.hitA2));
    if (h <= 0.0f) return false;
    // Between straight lines a fillet's distance from the corner grows in proportion to its
    // radius. With r = 4, an arc 2 away and a point 3 away, the next radius is 4 * 3 / 2 = 6,
    // unless largest is smaller.
    r = std::min(largest, r * k / h);
    converged = std::fabs(h - k) < kTolerance;
  }
  return false;
}

// The chamfer of the oriented pair: item 1's end moved b back from the
// corner, item 2's start c on from it, and the line between them.
bool chamferCorner(BlendState& state, SegmentGeom& chamfer) {
  SegmentGeom& s1 = state.item1->geometry;
  SegmentGeom& s2 = state.item2->geometry;
  if (s1.length < kFilletMinimum || s2.length < kFilletMinimum) return false;
  const Point2D corner = s1.end;
  float b = state.chamfer1;
  float c = state.chamfer2;
  if (state.angleGiven) {
    const float d = state.chamferAngle;
    if (d > 0.0f && d < 180.0f) {
      // The corner's angle from the triangle of item 1's start, the corner
      // and item 2's end.
      const float p = pointDistance(s1.start, corner);
      const float q = pointDistance(corner, s2.end);
      const float o = pointDistance(s1.start, s2.end);
      if (p <= 0.0f || q <= 0.0f) return false;
      // The law of cosines gives the corner angle: sides 3 and 4 with 5 opposite give a cosine of
      // 0, a right angle. The clamp keeps rounding from pushing the value outside what acos
      // accepts.
      const float cosine = std::clamp((p * p + q * q - o * o) / (2.0f * p * q), -1.0f, 1.0f);
      const float alpha = std::acos(cosine);
      const float denominator = std::sin(kHalfTurn - alpha - d * kDegree);
      // The denominator nears zero when the corner angle and the chamfer angle add up to a half
      // turn; the chamfer would then run parallel to item 2 and never meet it.
      if (std::fabs(denominator) < 1e-6f) return false;
      // The law of sines in the triangle cut off at the corner. With a right angle there and a
      // chamfer angle of 45 degrees both sines are equal, so c equals b.
      c = b * std::sin(d * kDegree) / denominator;
    } else if (d == 0.0f) {
      // An angle of zero sets both distances to zero, which leaves a chamfer without length at the
      // corner.
      b = 0.0f;
      c = 0.0f;
    } else {
      return false;
    }
  }
  const float l1 = pointDistance(s1.start, s1.end);
  const float l2 = pointDistance(s2.start, s2.end);
  // The limits are the straight distances between the ends, so an arc is judged by its chord. A
  // distance equal to the limit passes and uses up the whole item.
  if (b > l1 || c > l2 || b < 0.0f || c < 0.0f) return false;
  // The point sits the fraction b / length of the way back from the corner: b = 2 on a straight
  // line of length 10 is a fifth of the way.
  Point2D end1 = corner + (s1.start - corner) * (b / s1.length);
  // On an arc the point just found lies on the chord, so it is moved out along the line from the
  // centre until it is on the circle.
  if (!isStraight(s1)) {
    Point2D u;
    float d = 0.0f;
    unitVectorBetween(s1.centre, end1, u, d);
    end1 = s1.centre + u * s1.radius;
  }
  Point2D start2;
  pointAtDistanceOnSegment(s2, c, start2);
  (void)moveSegmentEnd(kMoveEnd, end1, s1);
  (void)moveSegmentEnd(kMoveStart, start2, s2);
  // The chamfer runs from item 1 to item 2; makeBlendBetween may turn it round afterwards.
  chamfer = straightSegment(end1, start2);
  return true;
}

// Looks in the section for a line with one end on each corner end that is
// neither item.
bool findExistingBlendIn(const SectionCursor& cursor, BlendState& state) {
  ItemTreeNode* section = cursor.section;
  if (!section) return false;
  for (int16_t n = entryNumberAtOrAfter(section, 0); n != kNoItemNumber && n <= kLastNumber;
       n = entryNumberAtOrAfter(section, n + 1)) {
    const LineItem* line = asLine(findItem(section, n));
    if (!line) continue;
    // Both section and number must match for an item to be skipped, since the two items may lie in
    // different sections where the same number can occur.
    if ((section == state.cursor1.section && n == state.item1->number) ||
        (section == state.cursor2.section && n == state.item2->number))
      continue;
    const SegmentGeom& s = line->geometry;
    if (!isStraight(s) && pointsCoincideValue(s.start, s.end)) continue;  // a full circle
    // The stored line may run either way between the two corner ends. Which way is remembered, so
    // that a new chamfer can follow the direction of the line it replaces.
    const bool forward = pointsCoincideValue(s.start, state.corner1Point) && pointsCoincideValue(s.end, state.corner2Point);
    const bool backward = pointsCoincideValue(s.start, state.corner2Point) && pointsCoincideValue(s.end, state.corner1Point);
    if (!forward && !backward) continue;
    state.existingNumber = n;
    copySectionCursor(cursor, &state.existingCursor);
    state.existingFromItem2 = backward;
    return true;
  }
  return false;
}

bool findExistingBlend(BlendState& state) {
  // Item 2's section is searched only when item 1's has no such line.
  return findExistingBlendIn(state.cursor1, state) || findExistingBlendIn(state.cursor2, state);
}

// The corner ends by KEEp or by the nearest pair of ends.
void chooseCornerEnds(BlendState& state) {
  const LineItem& a = *state.item1;
  const LineItem& b = *state.item2;
  if (state.keep1 >= 1) {
    // KEEp names the end that stays: 1 keeps the start, which puts the corner at the end, and 2
    // keeps the end. For item 2 the flag is stored the other way round, as corner2AtEnd.
    state.corner1AtStart = state.keep1 == 2;
    const Point2D c1 = state.corner1AtStart ? startOf(a) : endOf(a);
    if (state.keep2 >= 1) {
      state.corner2AtEnd = state.keep2 == 1;
    } else {
      // With KEEp given for item 1 only, item 2 uses whichever end is nearer to the corner end
      // just chosen; a tie goes to its start.
      state.corner2AtEnd = pointDistance(endOf(b), c1) < pointDistance(startOf(b), c1);
    }
    return;
  }
  // End of 1 with start of 2, start of 1 with start of 2, end of 1 with end
  // of 2, start of 1 with end of 2; a later pair wins only when nearer.
  const struct {
    bool atStart1;
    bool atEnd2;
  } pairs[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  float best = 0.0f;
  for (size_t i = 0; i < 4; ++i) {
    const float d = pointDistance(pairs[i].atStart1 ? startOf(a) : endOf(a), pairs[i].atEnd2 ? endOf(b) : startOf(b));
    if (i == 0 || d < best) {
      best = d;
      state.corner1AtStart = pairs[i].atStart1;
      state.corner2AtEnd = pairs[i].atEnd2;
    }
  }
}

// Calling this twice restores the original directions as long as the flags still describe the
// pair, so any reversal made in between must also flip its flag.
void orient(BlendState& state) {
  if (state.corner1AtStart) reverseLineItem(*state.item1);
  if (state.corner2AtEnd) reverseLineItem(*state.item2);
}

int16_t verbCode(const char* name) { return static_cast<int16_t>(commandCodeOf(name)); }

}  // namespace

bool makeBlendBetween(BlendState& state, bool chamfer, bool reblend, SegmentGeom* made) {
  chooseCornerEnds(state);
  state.corner1Point = state.corner1AtStart ? startOf(*state.item1) : endOf(*state.item1);
  state.corner2Point = state.corner2AtEnd ? endOf(*state.item2) : startOf(*state.item2);
  const float gap = pointDistance(state.corner1Point, state.corner2Point);
  // This status is provisional: ends that lie apart rule out a plain blend, but the constructions
  // below find their own corner and clear it.
  if (gap > kTolerance) {
    setStatus(status::UILBLN);
  } else if (lengthOf(*state.item1) < kTolerance || lengthOf(*state.item2) < kTolerance) {
    if (state.itemRefGiven) {
      // With an item reference given, an item too short to fillet doesn't fail: radius 0 lets a
      // plain blend come out as a point at the corner, which the handler still stores.
      state.radius = 0.0f;
    } else {
      setStatus(status::UILSHT);
    }
  }
  const bool constructs = chamfer || reblend || state.through;
  if (!blank() && !(constructs && statusWord() == status::UILBLN)) return false;
  bool constructed = false;
  Point2D corner;
  if (constructs) {
    statusWord().clear();
    // The search uses the corner ends recorded above, before the items are extended; afterwards
    // they would no longer meet the old blend.
    const bool existing = findExistingBlend(state);
    orient(state);
    int mode = 2;
    if (has(kOptionLeft)) mode = 4;
    else if (has(kOptionRight)) mode = 5;
    const SegmentGeom& s1 = state.item1->geometry;
    const SegmentGeom& s2 = state.item2->geometry;
    // An old blend, or a side chosen by option, allows the nearest intersection to be used.
    // Otherwise the two segments must yield one in the plain computation, or the command ends with
    // UILCON.
    if (existing || mode != 2) {
      segmentIntersectionOrNearest(s1, s2, false, false, mode, corner);
      if (!blank()) return false;
    } else {
      SegmentIntersection record;
      record.segA = s1;
      record.segB = s2;
      record.tolerance = kTolerance;
      computeSegmentIntersection(record);
      if (record.count <= 0) {
        setStatus(status::UILCON);
        return false;
      }
      corner = record.hitA1;
      // The first hit may be just the joint where item 1 already ends and item 2 begins. For an
      // item 1 of span 10 that is 10 along it and 0 along item 2; the second crossing is then the
      // corner wanted.
      if (record.count == 2 && record.alongA1 >= segmentSpan(s1) - kTolerance && record.alongB1 <= kTolerance)
        corner = record.hitA2;
    }
    constructed = true;
    // The corner ends as the corner point now says (in the oriented pair,
    // item 1's end and item 2's start face it unless it lies on the far end).
    if (pointsCoincideValue(corner, s1.start)) {
      // Reversal and flag change go together, so the second call of orient still returns the item
      // to its original direction.
      reverseLineItem(*state.item1);
      state.corner1AtStart = !state.corner1AtStart;
    }
    if (pointsCoincideValue(corner, s2.end)) {
      reverseLineItem(*state.item2);
      state.corner2AtEnd = !state.corner2AtEnd;
    }
    (void)moveSegmentEnd(kMoveEnd, corner, state.item1->geometry);
    (void)moveSegmentEnd(kMoveStart, corner, state.item2->geometry);
  } else {
    orient(state);
    corner = state.item1->geometry.end;
  }
  SegmentGeom segment;
  // The segment starts as a point at the corner, and that is what a radius within tolerance leaves
  // as the result.
  pointSegment(corner, &segment);
  SegmentGeom& s1 = state.item1->geometry;
  SegmentGeom& s2 = state.item2->geometry;
  if (chamfer) {
    if (!chamferCorner(state, segment)) setStatus(status::UILCON);
  } else if (state.through) {
    if (!filletThrough(s1, s2, state.throughPoint, segment)) setStatus(status::UILCON);
  } else if (state.radius > kTolerance) {
    filletBlend(s1, s2, state.radius, segment);
  } else if (!constructed && statusWord().isBlank()) {
    pointSegment(corner, &segment);
  }
  if (!blank()) return false;
  // Both items return to their own directions here; the trimmed ends stay where they were put.
  orient(state);
  const bool blendSegment = !chamfer;
  // The segment was built from item 1 towards item 2. When item 1 starts at the corner, a blend is
  // reversed so that it leads into item 1; a chamfer is reversed only when the line it replaces
  // ran from item 2.
  if ((blendSegment && state.corner1AtStart) || (chamfer && state.existingNumber != 0 && state.existingFromItem2))
    reverseSegment(segment);
  *made = segment;
  // The blend it replaces goes.
  if (state.existingNumber != 0) {
    // The undo record needs the old item, so it comes before the deletion. Nothing is deleted
    // unless the new geometry succeeded.
    recordUndoSectionOld(currentWorkspace(), state.existingCursor.section, state.existingNumber, state.existingNumber);
    deleteItemByNumber(state.existingCursor.section, state.existingNumber);
  }
  return true;
}

void blendCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  // One handler serves several verbs; the command code decides which parameters are required and
  // which construction runs.
  const int16_t verb = static_cast<int16_t>(g.commandCode);
  const bool between = verb == verbCode("BETween");
  const bool chamfer = verb == verbCode("CHAMFER");
  const bool reblend = verb == verbCode("REBLEND");
  BlendState state;
  state.itemRefGiven = has(kOptionItemRef);
  // 1. An item at the ITEMREF place is replaced.
  SectionCursor refCursor;
  int16_t refNumber = kNoItemNumber;
  bool replacesItem = false;
  if (state.itemRefGiven) {
    (void)resolveItemRefParam(workspace, &refCursor, &refNumber);
    replacesItem = blank() && refNumber != kNoItemNumber && refCursor.section &&
                   findItem(refCursor.section, refNumber) != nullptr;
    // The reference is resolved here only to learn whether an item stands there. Not finding one
    // is no error, because the new item may be the first at that place.
    statusWord().clear();
  }
  if (has(kOptionKeep)) {
    if (!getCountParam(g, kOptionKeep, state.keep1)) return;
    if (parameterSlot(g, kOptionKeep).numberCount >= 2 && !getSecondCountParam(g, kOptionKeep, state.keep2)) return;
  }
  // 2. The parameters and the two items.
  NamedCopy one;
  NamedCopy two;
  const float scale = currentUnitScale();
  int skip = 0;
  if (between) {
    if (!has(kLeadingArgument)) return setStatus(status::UIDMIS);
    // BETween needs either a radius or a point to pass through; with both given the radius is
    // used.
    if (has(kOptionBlend)) {
      if (!getLengthParam(g, kOptionBlend, scale, state.radius)) return;
    } else if (has(kOptionThrough)) {
      if (!getPointParam(g, kOptionThrough, scale, state.throughPoint)) return;
      state.through = true;
    } else {
      return setStatus(status::UIDMIS);
    }
    if (has(kOptionCorner)) {
      // CORner without a number counts as 1, the same setting that the CORner verb makes below.
      int16_t count = 1;
      if (parameterSlot(g, kOptionCorner).numberCount > 0 && !getCountParam(g, kOptionCorner, count)) return;
      state.corner = count;
    }
  } else {
    if (verb == verbCode("CORner")) state.corner = 1;
    if (!chamfer) {
      if (!has(kLeadingArgument) || parameterSlot(g, kLeadingArgument).numberCount < 1) return setStatus(status::UIDMIS);
      if (!getLengthValue(g, parameterSlot(g, kLeadingArgument).firstNumber, scale, state.radius)) return;
      // The first leading number was the radius, so the items are read from the one after it.
      skip = 1;
    }
  }
  if (leadingItemCount(skip) >= 2) {
    if (chamfer) {
      if (!has(kOptionBy)) return setStatus(status::UIDMIS);
      const ParameterSlot& by = parameterSlot(g, kOptionBy);
      if (by.numberCount < 1) return setStatus(status::UIDMIS);
      if (!getLengthValue(g, by.firstNumber, scale, state.chamfer1)) return;
      // A single BY distance serves both sides: 3 gives 3 and 3, while 3 and 5 give 3 on item 1
      // and 5 on item 2.
      state.chamfer2 = state.chamfer1;
      if (by.numberCount >= 2 && !getLengthValue(g, by.firstNumber + 1, scale, state.chamfer2)) return;
      if (has(kOptionAt)) {
        if (!getAngleParam(g, kOptionAt, 1.0f, state.chamferAngle)) return;
        // chamferCorner tests the angle against 0 and 180 and converts it back itself, so it is
        // stored in degrees.
        state.chamferAngle /= kDegree;
        state.angleGiven = true;
      }
    }
    if (!readLeadingItem(1, skip, true, &one) || !readLeadingItem(2, skip, true, &two)) return;
  } else if (between) {
    return setStatus(status::UIDMIS);
  } else {
    // The last two items before the view's next number.
    const int16_t second = viewItemNumberAtOrBefore(view->viewItemNumber - 1);
    // With a next number of 9 and items 5 and 8 before it, second is 8 and first is 5, so the
    // older item takes the part of item 1.
    const int16_t first = second > 0 ? viewItemNumberAtOrBefore(second - 1) : 0;
    if (second <= 0) return setStatus(status::WILNON);
    if (first <= 0) return setStatus(status::WILONE);
    copySectionCursor(view->targetCursor, &one.cursor);
    copySectionCursor(view->targetCursor, &two.cursor);
    if (!getItemByNumber(one.cursor, first, &one.item).isBlank() || !one.item ||
        !getItemByNumber(two.cursor, second, &two.item).isBlank() || !two.item) {
      // A status set by the lookup is more exact and is kept; UILNEX covers only a lookup that
      // gave no item and no status.
      if (blank()) setStatus(status::UILNEX);
      return;
    }
  }
  if (!asLine(one.item) || !asLine(two.item)) return setStatus(status::UILDAT);
  state.item1 = asLine(one.item);
  state.item2 = asLine(two.item);
  copySectionCursor(one.cursor, &state.cursor1);
  copySectionCursor(two.cursor, &state.cursor2);
  // 3., 4.
  SectionCursor target;
  // Unless an item reference says otherwise, the new item goes into the section of item 1.
  copySectionCursor(state.cursor1, &target);
  if (state.radius < -kTolerance) return setStatus(status::UIDINV);
  // 5. The items as they were, for their bridges.
  const float oldLength1 = state.item1->geometry.length;
  const float oldLength2 = state.item2->geometry.length;
  // 6. The geometry.
  LineItem* made = nullptr;
  auto fail = [&] {
    freeItem(reinterpret_cast<Item**>(&made));
    // During a rebuild a blend that can't be made is passed over without a status; in a direct
    // command the user gets to see it.
    if (rebuilding()) statusWord().clear();
  };
  if (reblend || chamfer || state.radius > kTolerance || state.through) {
    SegmentGeom segment;
    if (!makeBlendBetween(state, chamfer, reblend, &segment)) return fail();
    // A piece without length is normally not stored. Under an item reference it is, so that the
    // number referred to still has an item.
    if (state.itemRefGiven || segment.length > kTolerance) {
      made = newItemOf<LineItem>();
      made->geometry = segment;
      made->typeCode = state.item1->typeCode;
      made->pointage = state.item1->pointage;
      made->subtype = state.item1->subtype;
      made->pen = state.item1->pen;
    }
  } else {
    return;  // no blend for a radius of 0.005 or less: nothing changes
  }
  // 7. The new item's number.
  if (made) {
    int16_t number = static_cast<int16_t>(state.item1->number + 1);
    // The blend is numbered on the side of item 1 where the corner lies. For item 5 that is 6, or
    // 4 when the corner is at its start; item 1 has no number below it and keeps 2.
    if (state.corner1AtStart && state.item1->number > 1) number = static_cast<int16_t>(state.item1->number - 1);
    if (state.itemRefGiven) {
      if (replacesItem) {
        recordUndoSectionOld(workspace, refCursor.section, refNumber, refNumber);
        deleteItemByNumber(refCursor.section, refNumber);
      }
      (void)resolveItemRefParam(workspace, &target, &number);
      if (!blank()) return fail();
    } else if (findItem(target.section, number) != nullptr || findSectionNode(target.section, number) != nullptr) {
      // The number may be taken by an item or by a subsection, and either one moves the new item
      // to the end of the section.
      number = static_cast<int16_t>(lastItemNumber(target.section) + 1);
    }
    if (number > kLastNumber) {
      setStatus(status::UIBEXT);
      return fail();
    }
    made->number = number;
    // 8. Bridge mode and storing.
    BridgeLayout layout;
    layout.mode = state.corner != 0 ? 4 : 0;
    (void)setLineBridgesPlain(state.corner != 0 ? &layout : nullptr, made);
  }
  int16_t stored = 0;
  if (made) {
    // The number is read before the insertion, since made is handed over there and mustn't be used
    // afterwards.
    const int16_t number = made->number;
    stored = number;
    insertItemAtCursor(made, target);
    made = nullptr;
    noteElementChanged(workspace, target.section, number);
  }
  // 9. Both items back with their bridges laid out along their new lengths.
  LineItem* changed1 = state.item1;
  LineItem* changed2 = state.item2;
  // Cleared so that one and two no longer refer to items that are about to be handed to
  // putBackNoted.
  one.item = nullptr;
  two.item = nullptr;
  // The code tells which end has moved, 2 for the end and 3 for the start. The second item's test
  // is the mirror image because its flag marks the end. Items without bridges or a bridge mode are
  // left alone.
  if (changed1->bridges || changed1->bridgeMode)
    distributeBridges(state.corner1AtStart ? 3 : 2, oldLength1, *changed1);
  if (changed2->bridges || changed2->bridgeMode)
    distributeBridges(state.corner2AtEnd ? 2 : 3, oldLength2, *changed2);
  (void)putBackNoted(changed1, state.cursor1);
  (void)putBackNoted(changed2, state.cursor2);
  // 10. The view's next number moves past the new item.
  if (stored != 0 && target.section == view->targetCursor.section && stored == view->viewItemNumber) {
    advanceViewItemNumber(target.section);
    // When the step finds no usable number, the view is set to the last item and advanced once
    // more from there.
    if (statusWord() == status::WILNUM) {
      statusWord().clear();
      view->viewItemNumber = viewLastItemNumber();
      advanceViewItemNumber(target.section);
    }
  }
  if (stored != 0) drawNewItemsInView(view, target, stored, stored);
  // 11.
  replicateIfCongruent(workspace);
}

void addBlendCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("BETween")), &blendCommand);
}

}  // namespace engine
