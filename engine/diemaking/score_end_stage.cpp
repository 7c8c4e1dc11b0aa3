// "CC4": relief paths at the ends of creases. Where a crease ends on a cut
// line (an inner cut or the blank's perimeter), tool 3 runs along the cut
// beside the crease end; tool 4 bridges between crease ends that face each
// other across a cut and between neighbouring crease ends along the
// perimeter. The output is a blank SECTION holding "TOOL3" with the tool-3
// paths and "TOOL4" with the tool-4 paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/diemaking/score_end_runs.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/path_follow.h"
#include "engine/plot_output/view_marks.h"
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
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// The stage's scanLink is cast without a check, so callers must already know that the stage is one
// of kind kStageScoreEnds; freeScoreEndStage tests the kind before it calls this.
ScoreEndState* scoreEndState(ScanFilterNode* stage) { return static_cast<ScoreEndState*>(stage->scanLink); }

void writeWarning(const char* text) { writeLine(engineGlobals().output, text); }

// The name is filled with blanks to kSectionNameLength and has no terminating zero. Longer text is
// cut at that length.
std::array<char, kSectionNameLength> sectionName(const char* text) {
  std::array<char, kSectionNameLength> name;
  name.fill(' ');
  for (size_t i = 0; i < name.size() && text[i]; ++i) name[i] = text[i];
  return name;
}

// Gives the distance of the foot along the segment and the distance of the point from it. The
// offset carries a sign, so callers that want plain closeness take its absolute value. The foot
// itself is dropped.
void project(const SegmentGeom& g, Point2D p, float& along, float& offset) {
  Point2D foot;
  projectPointOnSegment(p, g, foot, along, offset);
}

// Shaping and trimming change the chain but leave first and last as they were, so this has to run
// after them: pairing, joining and bridging work from these two points.
void refreshEnds(ScoreEndRun& r) {
  if (!r.pieces) return;
  r.first = asLine(r.pieces.get())->geometry.start;
  Item* tail = nullptr;
  lastItem(r.pieces.get(), &tail);
  r.last = asLine(tail)->geometry.end;
}

// ---- runs ----

// The creases that end on the run's pieces; false when none does.
bool findRunCreases(const std::vector<const LineItem*>& creases, float g, bool perimeterMode, ScoreEndRun& run) {
  mergeContinuingItems(run.pieces.head());
  // Long arcs are split at their middles.
  for (Item* i = run.pieces.get(); i; i = i->next) {
    // The threshold is 45 degrees of sweep. An arc is halved once: i moves on to the second half,
    // so a half circle gives two quarter circles that are not halved again.
    LineItem* line = asLine(i);
    if (!line || isStraight(line->geometry) || line->geometry.radius <= 0.1f ||
        std::fabs(line->geometry.sweep) <= 0.785398f)
      continue;
    // The whole arc is kept aside because the next statement overwrites the item's geometry, and
    // the second half must still be measured on the original.
    const SegmentGeom whole = line->geometry;
    line->geometry = segmentPiece(whole, 0.0f, whole.length / 2.0f);
    LineItem* second = linePieceOf(*line, segmentPiece(whole, whole.length / 2.0f, whole.length));
    second->next = line->next;
    line->next = second;
    i = second;
  }
  std::vector<const LineItem*> pieces;
  for (Item* i = run.pieces.get(); i; i = i->next)
    if (const LineItem* l = asLine(i)) pieces.push_back(l);
  if (pieces.empty()) return false;
  bool found = false;
  float smallestG = 1e30f, largestG = -1e30f;
  Point2D firstLine0, firstLine1;
  // The first piece is taken backwards, so beta points back along the run. Turns are measured
  // clockwise from there: for a first piece from (0,0) to (1,0) beta is pi, a crease going up
  // (pi/2) has turn pi/2 and one going down has turn 3 pi/2.
  const Point2D backStart = pieces.front()->geometry.end, backEnd = pieces.front()->geometry.start;
  const float beta = directionOf(backStart, backEnd);
  auto turn = [&](float direction) {
    float v = fullTurn(beta - direction);
    // A direction equal to beta counts as a full turn instead of none, so it becomes the largest
    // turn and not the smallest.
    if (v < 0.00001f) v += kTwoPi;
    return v;
  };
  for (size_t k = 0; k < pieces.size(); ++k) {
    const SegmentGeom& pg = pieces[k]->geometry;
    if (k == 0) {
      firstLine0 = pg.start;
      firstLine1 = pg.end;
    }
    for (const LineItem* crease : creases) {
      const SegmentGeom& cg = crease->geometry;
      for (bool atStart : {true, false}) {
        const Point2D end = atStart ? cg.start : cg.end;
        float along = 0.0f, offset = 0.0f;
        project(pg, end, along, offset);
        // The crease end must lie within g of the piece sideways and may overshoot either end of
        // it by up to g.
        if (std::fabs(offset) >= g || along < -g || along > pg.length + g) continue;
        CreaseEnd ce{crease, atStart, end, atStart ? cg.end : cg.start};
        if (perimeterMode) {
          const SegmentGeom& ng = k + 1 < pieces.size() ? pieces[k + 1]->geometry : pg;
          // The direction of the next piece (of the piece itself at the end of the run) limits the
          // turn. On a run going straight along +x this limit is pi, so a crease going up at pi/2
          // is accepted and one going down at 3 pi/2 is refused.
          float w = turn(directionOf(ng.start, ng.end));
          // From the third piece on, a run that has curled round can bring the limit back past
          // zero. If it is below a quarter turn while the run's end is seen at more than three
          // quarters, a full turn is added so that it stays comparable with the crease turns.
          if (k > 1 && w < kPi / 2.0f && turn(directionOf(pieces.front()->geometry.end, pg.end)) > 4.712389f) w += kTwoPi;
          const float gc = turn(directionOf(ce.touch, ce.other));
          if (!(w > gc)) break;
          if (found && ce.crease != run.a.crease) run.singleCrease = false;
          // Crease a ends up with the smallest turn and b with the largest, so they bound the fan
          // of creases at this run. With one accepted crease end both are the same, and on equal
          // turns the later one wins.
          if (gc <= smallestG) {
            smallestG = gc;
            run.a = ce;
          }
          if (gc >= largestG) {
            largestG = gc;
            run.b = ce;
          }
        } else {
          if (found && ce.crease != run.a.crease) run.singleCrease = false;
          // Inner runs don't need the two extremes: a and b are both the crease end found last.
          run.a = run.b = ce;
          float a2 = 0.0f, o2 = 0.0f;
          project(straightSegment(firstLine0, firstLine1), ce.other, a2, o2);
          // alongCut survives when the crease's far end lies on the straight line through the
          // first piece, that is, when the crease continues that piece's direction instead of
          // leaving it at an angle.
          if (std::fabs(o2) >= kTol) run.alongCut = false;
        }
        found = true;
        break;  // the start end is tried first
      }
    }
  }
  if (!found) return false;
  // A curved crease clears singleCrease even when it is alone. That keeps the run out of
  // shapeRunAtCrease, which works with one straight direction d, and it also rules out
  // doubleBridge on the next line.
  if (!isStraight(run.a.crease->geometry)) run.singleCrease = false;
  run.doubleBridge = run.alongCut && run.singleCrease && !perimeterMode;
  return true;
}

// The run's pieces shaped around its single crease end.
void shapeRunAtCrease(const ScoreEndState& s, ScoreEndRun& run, bool perimeterMode, int examined) {
  // d points from the touch point into the crease. A crease longer than w keeps the run's pieces,
  // apart from the split at the foot; a shorter one has the pieces behind its end removed and may
  // get a new straight piece instead.
  const float w = s.tw4;
  const Point2D p = run.a.touch;
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(p, run.a.other, d, length);
  const bool longCrease = length > w;
  // Pieces passing close to the crease end are split at its foot.
  for (Item* i = run.pieces.get(); i; i = i->next) {
    LineItem* line = asLine(i);
    float along = 0.0f, offset = 0.0f;
    project(line->geometry, p, along, offset);
    // The foot must be more than kTol from both ends of the piece, otherwise the split would leave
    // a piece of practically no length.
    if (std::fabs(offset) >= 0.79375f || along <= kTol || along >= line->geometry.length - kTol) continue;
    const SegmentGeom whole = line->geometry;
    line->geometry = segmentPiece(whole, 0.0f, along);
    LineItem* second = linePieceOf(*line, segmentPiece(whole, along, whole.length));
    second->next = line->next;
    line->next = second;
    i = second;
  }
  if (!longCrease) {
    // Pieces behind the crease end go; a side reaching less than 0.8 w
    // from it is extended to w.
    const Point2D across{-d.y, d.x};
    float reach[2] = {0.0f, 0.0f};
    Point2D farPoint[2] = {p, p};
    for (Item* i = run.pieces.get(); i;) {
      Item* following = i->next;
      LineItem* line = asLine(i);
      const Point2D ends[2] = {line->geometry.start, line->geometry.end};
      // A piece goes when both its ends lie at least kTol behind the touch point, against d. With
      // p at (0,0) and d = (1,0), a piece from (-1,0) to (-2,1) is removed, while one from (0,-1)
      // to (0,1) stays.
      bool behind = true;
      for (Point2D e : ends) {
        const Point2D v = e - p;
        if (dotProduct(v, d) > -kTol) behind = false;
        const float side = dotProduct(v, across);
        const int k = side >= 0.0f ? 0 : 1;
        if (std::fabs(side) > reach[k]) {
          reach[k] = std::fabs(side);
          farPoint[k] = e;
        }
      }
      if (behind) {
        Item* gone = i;
        unlinkItem(gone, run.pieces.head());
        freeItem(&gone);
      }
      i = following;
    }
    for (int k = 0; k < 2; ++k) {
      // If the removal emptied the run there is no piece left to copy line attributes from, so
      // both sides are skipped and the block below builds the run from nothing.
      if (reach[k] >= 0.8f * w || !run.pieces) continue;
      const Point2D to = addPoints(p, scaleVector(k == 0 ? w : -w, across));
      LineItem* extension = straightPieceOf(*asLine(run.pieces.get()), farPoint[k], to);
      if (extension->geometry.length > kTol) {
        if (k == 0) prependItem(run.pieces.head(), extension);
        else appendItem(run.pieces.head(), extension);
      } else {
        Item* gone = extension;
        freeItem(&gone);
      }
    }
  }
  if (!run.pieces) {
    // The replacement is one straight piece of length 2 w at right angles to the crease, running
    // from its left to its right. For p = (0,0), d = (1,0) and w = 5 it goes from (0,5) to (0,-5).
    // An inner run that lay in line with the crease and began as one piece has it moved 0.635 into
    // the crease, giving (0.635,5) to (0.635,-5), and is bridged twice.
    const Point2D across{-d.y, d.x};
    Point2D centre = p;
    if (!perimeterMode && run.alongCut && examined == 1) {
      centre = addPoints(p, scaleVector(0.635f, d));
      run.doubleBridge = true;
    }
    // The new item gets its line type and tool number from the setToolPath call that
    // buildScoreEndRuns makes after the shaping.
    auto* piece = newItemOf<LineItem>();
    piece->geometry = straightSegment(addPoints(centre, scaleVector(w, across)), addPoints(centre, scaleVector(-w, across)));
    run.pieces.reset(piece);
  }
}

// The acute angle between a straight piece's line and the crease's
// direction from its touch point.
float angleToCrease(const SegmentGeom& g, const CreaseEnd& ce) {
  Point2D u, c;
  float l = 0.0f;
  unitVectorBetween(g.start, g.end, u, l);
  unitVectorBetween(ce.touch, ce.other, c, l);
  // The clamp keeps rounding from pushing the product beyond 1, where acos has no value. The next
  // line folds obtuse angles back: 120 degrees is 30 away from 90, which gives 60.
  const float between = std::acos(std::clamp(dotProduct(u, c), -1.0f, 1.0f));
  return std::fabs(kPi / 2.0f - std::fabs(kPi / 2.0f - between));
}

// The perimeter run's ends cut where its crease ends project onto them.
void trimPerimeterRun(const ScoreEndState& s, ScoreEndRun& run) {
  // The first cut keeps the part after the foot, the last cut the part before it. The result tells
  // whether a cut was made; a foot within kTol of an end of the piece, or a crease end kTol or
  // more off it, leaves the piece alone.
  auto cutAt = [&](bool first) {
    Item* target = run.pieces.get();
    if (!first) lastItem(run.pieces.get(), &target);
    LineItem* line = asLine(target);
    if (!line) return false;
    float along = 0.0f, offset = 0.0f;
    project(line->geometry, first ? run.a.touch : run.b.touch, along, offset);
    if (std::fabs(offset) >= kTol || along <= kTol || along >= line->geometry.length - kTol) return false;
    const SegmentGeom whole = line->geometry;
    line->geometry = first ? segmentPiece(whole, along, whole.length) : segmentPiece(whole, 0.0f, along);
    return true;
  };
  // In a run of one piece both cuts act on the same item, and the second measures on what the
  // first left. With length 10 and feet at 2 and 8, the first cut leaves 8, the second foot is
  // then at 6, and the final length is 6.
  const bool firstSplit = cutAt(true);
  const bool lastSplit = cutAt(false);
  Item* tail = nullptr;
  lastItem(run.pieces.get(), &tail);
  // A run whose ends both leave their creases at more than 80 degrees is
  // narrowed: its first and last pieces, made straight, moved to the left by
  // half the channel width less 0.635 and joined directly.
  if (firstSplit && lastSplit && tail != run.pieces.get()) {
    LineItem* head = asLine(run.pieces.get());
    LineItem* last = asLine(tail);
    const SegmentGeom g1 = straightSegment(head->geometry.start, head->geometry.end);
    const SegmentGeom g2 = straightSegment(last->geometry.start, last->geometry.end);
    if (angleToCrease(g1, run.a) > 1.396256f && angleToCrease(g2, run.b) > 1.396256f) {
      Item* narrowed = straightPieceOf(*head, g1.start, g1.end);
      appendItem(&narrowed, straightPieceOf(*last, g2.start, g2.end));
      // The offset is tried on a copy. If it fails or doesn't give back exactly two items, the
      // copy is dropped and the run keeps its unnarrowed pieces.
      if (offsetPath(s.channelWidth / 2.0f - 0.635f, true, &narrowed) || countItems(narrowed) != 2) {
        freeItemList(&narrowed);
      } else {
        // Joined directly: the first piece runs to the second's start.
        LineItem* n1 = asLine(narrowed);
        LineItem* n2 = asLine(narrowed->next);
        n1->geometry = straightSegment(n1->geometry.start, n2->geometry.start);
        run.pieces.reset(narrowed);
        // The old tail was part of the replaced chain, so tail must point at the new last piece
        // before the loop below uses it.
        tail = narrowed->next;
      }
    }
  }
  // An end turning sharply off its crease, at the crease, is pulled back
  // along the run by half the channel width.
  for (bool first : {true, false}) {
    LineItem* line = asLine(first ? run.pieces.get() : tail);
    if (!line || !isStraight(line->geometry)) continue;
    const CreaseEnd& ce = first ? run.a : run.b;
    const Point2D end = first ? line->geometry.start : line->geometry.end;
    if (!pointsCoincide(end, ce.touch)) continue;
    const float off = angleToCrease(line->geometry, ce);
    // The limits are 55 and 85 degrees. The piece must be longer than the pull, so that something
    // is left; in a run of one piece the second pass tests the length already shortened by the
    // first.
    if (off > 0.959926f && off < 1.483522f && line->geometry.length > s.channelWidth / 2.0f) {
      const float pull = s.channelWidth / 2.0f;
      if (first) line->geometry = segmentPiece(line->geometry, pull, line->geometry.length);
      else line->geometry = segmentPiece(line->geometry, 0.0f, line->geometry.length - pull);
    }
  }
  mergeContinuingItems(run.pieces.head());
}

// Cuts a copy of the list at zones laid around the creases, chains neighbouring pieces into runs,
// drops the runs where no crease ends, and then shapes and trims the rest. The result follows the
// order of the cut list, which the perimeter mode relies on to treat list neighbours as neighbours
// along the perimeter.
std::vector<ScoreEndRun> buildScoreEndRuns(ScoreEndState& s, bool perimeterMode, const Item* cutList) {
  const float g = perimeterMode ? 1.5875f : 0.79375f;
  std::vector<const LineItem*> creases;
  lineLeavesOf(s.creaseTree, creases);
  std::vector<ChannelFrame> zones;
  for (const LineItem* c : creases) zones.emplace_back(c->geometry, s.tw4);
  Item* pieces = copyItemList(cutList);
  cutPathsAtChannels(zones, true, &pieces);
  std::vector<ScoreEndRun> runs;
  if (!pieces) return runs;
  // Rotated so that no run is split between the list's end and its start.
  const int16_t count = countItems(pieces);
  // While the first piece starts where the last one ends, it is moved to the back. With pieces A B
  // C D, D meeting A and B standing apart from A, one turn gives B C D A. The count stops the loop
  // when the pieces form an unbroken ring.
  for (int16_t turns = 0; turns < count && pieces->next; ++turns) {
    Item* tail = nullptr;
    lastItem(pieces, &tail);
    if (!pointsWithin(asLine(pieces)->geometry.start, asLine(tail)->geometry.end, 0.79375f)) break;
    Item* head = pieces;
    pieces = head->next;
    head->next = nullptr;
    tail->next = head;
  }
  setToolPath(pieces, 3);
  while (pieces) {
    Item* piece = pieces;
    pieces = piece->next;
    piece->next = nullptr;
    LineItem* line = asLine(piece);
    if (!runs.empty()) {
      ScoreEndRun& r = runs.back();
      const float gap = pointDistance(r.last, line->geometry.start);
      // Pieces closer than g become one run, and a gap above kTol is filled with a straight piece
      // so that the chain stays connected. A gap of 0.9 starts a new run on an inner cut but is
      // bridged on the perimeter, where g is 1.5875.
      if (gap < g) {
        if (gap > kTol) appendItem(r.pieces.head(), straightPieceOf(*line, r.last, line->geometry.start));
        appendItem(r.pieces.head(), piece);
        r.last = line->geometry.end;
        continue;
      }
    }
    ScoreEndRun fresh;
    fresh.pieces.reset(piece);
    fresh.first = line->geometry.start;
    fresh.last = line->geometry.end;
    runs.push_back(std::move(fresh));
  }
  std::vector<ScoreEndRun> kept;
  for (ScoreEndRun& r : runs) {
    // The count is taken before findRunCreases, which merges and splits pieces and so changes it.
    // It travels in partner until the shaping loop reads it and puts back -1, so partner holds no
    // real index before this function returns.
    const int examined = countItems(r.pieces.get());
    if (!findRunCreases(creases, g, perimeterMode, r)) continue;
    for (const Item* c = cutList; c; c = c->next) {
      const LineItem* cut = asLine(c);
      const LineItem* piece = asLine(r.pieces.get());
      if (!cut || !piece) continue;
      float a0 = 0, o0 = 0, a1 = 0, o1 = 0;
      project(cut->geometry, piece->geometry.start, a0, o0);
      project(cut->geometry, piece->geometry.end, a1, o1);
      // The run is tied to the first cut that contains both ends of its first piece and overlaps
      // it in the same direction.
      if (std::fabs(o0) < kTol && std::fabs(o1) < kTol && a0 < cut->geometry.length - kTol && a1 > kTol) {
        r.cutLine = cut;
        break;
      }
    }
    r.partner = examined;  // remembered for the shaping below
    kept.push_back(std::move(r));
  }
  if (perimeterMode && kept.size() > 1)
    for (size_t i = 0; i < kept.size(); ++i) {
      // The perimeter is a ring, so the run before the first is the last. Runs closer than 3.5
      // times tw4 (14 for a tw4 of 4) both lose singleCrease and are therefore not reshaped. The
      // test uses the ends as they were before any shaping, so it has to stay ahead of the next
      // loop.
      ScoreEndRun& before = kept[i == 0 ? kept.size() - 1 : i - 1];
      if (pointDistance(before.last, kept[i].first) < 3.5f * s.tw4) {
        before.singleCrease = false;
        kept[i].singleCrease = false;
      }
    }
  for (ScoreEndRun& r : kept) {
    const int examined = r.partner;
    r.partner = -1;
    if (r.singleCrease) shapeRunAtCrease(s, r, perimeterMode, examined);
    // Shaping may have added pieces without the tool-path type, so the type is set again before
    // the merge.
    setToolPath(r.pieces.get(), 3);
    mergeContinuingItems(r.pieces.head());
    if (perimeterMode) trimPerimeterRun(s, r);
    refreshEnds(r);
  }
  return kept;
}

// ---- perimeter and pairs ----

void traceBlankPerimeter(ScoreEndState& s) {
  auto& status = engineStatus().statusCode;
  // Follows the cuts from a given point, starting in the direction pi/2. The reference cut comes
  // from scoreEndStageItem, which picks it by its x position, far to the right.
  auto trace = [&](Point2D from) {
    Point2D to = from;
    return followPathFromSection(s.cutTree, from, 1.5707964f, to, 1, currentFollowGap());
  };
  Item* path = trace(s.referenceCut.start);
  // The area is signed, so a path traced round the other way gives a negative value and is refused
  // just like one that is too small.
  if (path && itemListSignedArea(path) < 650.0) freeItemList(&path);
  if (path) {
    // A perimeter has to come within 12.7 of the smallest crease x. A path that stays further
    // right is some other outline: its last segment becomes the new reference cut, copied before
    // the path is freed, and the trace is repeated from that segment's end.
    bool reaches = false;
    for (const Item* i = path; i; i = i->next)
      if (asLine(i)->geometry.end.x < s.smallestCreaseX + 12.7f) reaches = true;
    if (!reaches) {
      Item* tail = nullptr;
      lastItem(path, &tail);
      s.referenceCut = asLine(tail)->geometry;
      freeItemList(&path);
    }
  }
  if (!path) {
    // The first attempt may have left a status behind, which would otherwise be taken as the
    // outcome of the second.
    status.clear();
    path = trace(s.referenceCut.end);
  }
  if (path) {
    status.clear();
    Item* tail = nullptr;
    lastItem(path, &tail);
    if (itemListSignedArea(path) < 650.0) {
      status.set(status::UINPTH);
      // The middle of the path shows where it went wrong.
      const Item* middle = path;
      for (int k = 1; k < countItems(path) / 2; ++k) middle = middle->next;
      showOriginAtItemEnd(*asLine(middle));
    } else {
      showOriginAtItemEnd(*asLine(tail));
      // The outline must close: its last point has to coincide with its first.
      if (!pointsCoincide(asLine(tail)->geometry.end, asLine(path)->geometry.start)) status.set(status::UINPTH);
    }
  } else {
    status.set(status::UINPTH);
  }
  // On failure the cuts and their tree go too, and the status makes produceOutput skip the run
  // building. The crease tree is left for freeScoreEndStage.
  if (!status.isBlank()) {
    freeItemList(&path);
    freeItemList(&s.cuts);
    freeItemTree(&s.cutTree);
  }
  s.perimeter = path;
}

// Follows the cuts from a run's crease end and looks for another run whose crease end lies about
// halfway along the path. Paths of more than 7 items are not considered, and partners are linked
// both ways by index, so the list must not be reordered afterwards without renumbering.
void pairInnerRuns(ScoreEndState& s, std::vector<ScoreEndRun>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].partner >= 0) continue;
    Point2D from = runs[i].a.touch, to = from;
    Item* path = followPathFromSection(s.cutTree, from, 0.0f, to, 0, currentFollowGap());
    const int n = countItems(path);
    if (path && n <= 7) {
      const Item* middle = path;
      // The halfway mark is the end of item n / 2, but at least of the first: item 1 for n = 2 or
      // 3, item 2 for n = 4, item 3 for n = 7.
      for (int k = 1; k < std::max(1, n / 2); ++k) middle = middle->next;
      const Point2D mark = asLine(middle)->geometry.end;
      for (size_t j = i + 1; j < runs.size(); ++j) {
        if (runs[j].partner >= 0) continue;
        const Point2D a = runs[j].a.touch;
        if (std::fabs(a.x - mark.x) >= 0.79375f || std::fabs(a.y - mark.y) >= 0.79375f) continue;
        runs[i].partner = static_cast<int>(j);
        runs[j].partner = static_cast<int>(i);
        runs[i].paired = runs[j].paired = true;
        const SegmentGeom& g0 = asLine(path)->geometry;
        // A path of two or three items whose first is straight, or an arc with a radius of at
        // least three times its length (30 for a length of 10), gets the double bridge with a
        // fixed bulge instead of a measured one.
        if ((n == 2 || n == 3) && (isStraight(g0) || g0.radius >= 3.0f * g0.length)) {
          runs[i].doubleBridge = runs[j].doubleBridge = true;
          runs[i].bulge = 3.1369f;
          runs[j].bulge = -3.1369f;
        } else {
          const Item* mid = path;
          // The measuring point is the middle of the central item for odd n (item 3 of 5) and the
          // end of item n / 2 for even n (item 2 of 4). Its offset from the line between the two
          // crease ends is the bulge; seen from the partner it lies on the other side, hence the
          // opposite sign.
          for (int k = 1; k < (n + 1) / 2; ++k) mid = mid->next;
          const SegmentGeom& mg = asLine(mid)->geometry;
          Point2D m = mg.end;
          if (n % 2 == 1) pointAtDistanceOnSegment(mg, mg.length / 2.0f, m);
          float along = 0.0f, offset = 0.0f;
          project(straightSegment(runs[i].a.touch, a), m, along, offset);
          runs[i].bulge = offset;
          runs[j].bulge = -offset;
        }
        break;
      }
    }
    freeItemList(&path);
  }
}

// Pairs whose crease also ends on the perimeter move into the perimeter run
// list next to the perimeter run of that crease: an inner run with a partner,
// neither flagged single-crease (nor the run double-bridged), whose crease A
// is crease A or B of a perimeter run. The pair goes after that run when the
// turn from the pair's first points to the perimeter run's first point is to
// the left or none, else before it.
void joinPairsToPerimeter(std::vector<ScoreEndRun>& inner, std::vector<ScoreEndRun>& perimeter) {
  std::vector<bool> moved(inner.size(), false);
  for (size_t i = 0; i < inner.size(); ++i) {
    const int j = inner[i].partner;
    if (j < 0 || moved[i] || moved[size_t(j)]) continue;
    ScoreEndRun& run = inner[i];
    ScoreEndRun& partner = inner[size_t(j)];
    if (run.singleCrease || run.doubleBridge || partner.singleCrease) continue;
    size_t k = 0;
    while (k < perimeter.size() && perimeter[k].a.crease != run.a.crease && perimeter[k].b.crease != run.a.crease) ++k;
    if (k == perimeter.size()) continue;
    const Point2D toPartner = partner.first - run.first;
    const Point2D toPerimeter = perimeter[k].first - run.first;
    const size_t at = crossProduct(toPartner, toPerimeter) >= 0.0f ? k + 1 : k;
    // The pieces now belong to the perimeter list.
    ScoreEndRun first = std::move(run), second = std::move(partner);
    // The partner numbers index the inner list and mean nothing in the perimeter list. The paired
    // flag is left set, so the runs still show that they had a partner.
    first.partner = second.partner = -1;
    const auto place = perimeter.begin() + static_cast<std::ptrdiff_t>(at);
    // The second insertion uses the iterator returned by the first, since inserting invalidates
    // older ones. The partner thus lands directly behind its run, whichever side of the perimeter
    // run was chosen.
    perimeter.insert(perimeter.insert(place, std::move(first)) + 1, std::move(second));
    moved[i] = moved[size_t(j)] = true;
  }
  // The runs that stay, their partner links renumbered.
  std::vector<int> index(inner.size(), -1);
  std::vector<ScoreEndRun> kept;
  for (size_t i = 0; i < inner.size(); ++i)
    if (!moved[i]) {
      // With four runs paired 0-1 and 2-3 and the first pair moved, index becomes -1, -1, 0, 1, so
      // old run 2 now names 1 as its partner. Partners move together, so a run that stays doesn't
      // refer to one that has gone.
      index[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(inner[i]));
    }
  for (ScoreEndRun& r : kept)
    if (r.partner >= 0) r.partner = index[size_t(r.partner)];
  inner.swap(kept);
}

// The run's chain goes into the stage's output and a copy takes its place, so the run still has
// its pieces afterwards.
void emitRunPaths(ScanFilterNode* stage, std::vector<ScoreEndRun>& runs) {
  for (ScoreEndRun& r : runs) {
    if (!r.pieces) {
      writeWarning("Internal error - QCHOPCUTS = NIL!");
      continue;
    }
    ItemListPtr copy = copyItemListPtr(r.pieces.get());
    appendChainToList(stage, std::exchange(r.pieces, std::move(copy)));
  }
}

void freeRuns(std::vector<ScoreEndRun>& runs) { runs.clear(); }

// Runs once the whole input is collected: trace the perimeter, build and pair the runs, bridge
// them, then write the tool-3 and tool-4 sections. Status is the switch between these steps;
// tool-4 paths gather in s.tool4 on the way and are written last.
void produceOutput(ScanFilterNode* stage, ScoreEndState& s) {
  auto& status = engineStatus().statusCode;
  if (!s.creaseTree) writeWarning("Warning: creases must be type 2.");
  if (!s.cuts || !s.creaseTree) status.set(status::WILNON);
  else traceBlankPerimeter(s);
  if (status.isBlank()) {
    // Cuts that end on the perimeter belong to it.
    for (Item* c = s.cuts; c;) {
      Item* following = c->next;
      const SegmentGeom& g = asLine(c)->geometry;
      BoundingBox box;
      segmentBox(g, &box);
      box.xmin -= kTol;
      box.ymin -= kTol;
      box.xmax += kTol;
      box.ymax += kTol;
      bool onPerimeter = false;
      for (const Item* p = s.perimeter; p && !onPerimeter; p = p->next) {
        const SegmentGeom& pg = asLine(p)->geometry;
        if (!segmentTouchesBox(pg, box)) continue;
        for (Point2D e : {g.start, g.end}) {
          float along = 0.0f, offset = 0.0f;
          project(pg, e, along, offset);
          if (std::fabs(offset) < kTol) onPerimeter = true;
        }
      }
      if (onPerimeter) {
        Item* gone = c;
        // The cut leaves the flat list, so no inner run is built on it, but its copy in cutTree
        // stays and can still be followed.
        unlinkItem(gone, &s.cuts);
        freeItem(&gone);
      }
      c = following;
    }
    std::vector<ScoreEndRun> inner = buildScoreEndRuns(s, false, s.cuts);
    std::vector<ScoreEndRun> perimeter = buildScoreEndRuns(s, true, s.perimeter);
    if (!inner.empty()) {
      pairInnerRuns(s, inner);
      // Needs the partner links set by pairInnerRuns, and has to come before the inner bridges
      // because the moved pairs are bridged along the perimeter instead.
      joinPairsToPerimeter(inner, perimeter);
    }
    for (size_t i = 0; i < inner.size(); ++i) {
      const int j = inner[i].partner;
      // Both runs of a pair name each other, so the pair is handled at its lower index and skipped
      // at the higher one.
      if (j < 0 || size_t(j) < i) continue;
      if (inner[i].doubleBridge) {
        // Out, across the partner's gap, back, and across this run's own gap: the four calls go
        // once round the pair. The angles are 165 degrees.
        buildBridgePath(s, inner[i], inner[size_t(j)], 2.8797779f, 2.8797779f, inner[i].bulge, false);
        closeRunGap(s, inner[size_t(j)]);
        buildBridgePath(s, inner[size_t(j)], inner[i], 2.8797779f, 2.8797779f, inner[i].bulge, false);
        closeRunGap(s, inner[i]);
      } else {
        // The two bridges share a spacing of 6.35, shifted by the bulge: a bulge of 1 gives
        // offsets of 2.175 on the way out and 4.175 on the way back.
        bridgeAtGap(s, inner[i], inner[size_t(j)], 3.175f - inner[i].bulge);
        bridgeAtGap(s, inner[size_t(j)], inner[i], inner[i].bulge + 3.175f);
      }
    }
    appendSectionItem(stage, sectionName(""));
    appendSectionItem(stage, sectionName("TOOL3"));
    emitRunPaths(stage, inner);
    freeItemList(&s.cuts);
    // Line-type-3 creases (but the perimeter runs' own) join the cuts for
    // the perimeter bridges.
    std::vector<const LineItem*> creases;
    lineLeavesOf(s.creaseTree, creases);
    for (const LineItem* c : creases) {
      // A type-3 line gets into the crease tree when type3As is 2; its copy keeps the original
      // type code, which is what this test sees.
      if (c->typeCode != 3) continue;
      bool own = false;
      for (const ScoreEndRun& r : perimeter) own = own || c == r.a.crease || c == r.b.crease;
      if (own) continue;
      LineItem* copy = linePieceOf(*c, c->geometry);
      copy->next = nullptr;
      appendNumberedItem(copy, &s.cutTree, &s.counter);
    }
    if (!perimeter.empty()) bridgePerimeterRuns(s, perimeter);
    // The perimeter bridges come after the type-3 creases were added to this tree, so it may be
    // freed here and not earlier.
    freeItemTree(&s.cutTree);
    freeItemList(&s.perimeter);
    freeRuns(inner);
    if (status.isBlank()) {
      emitRunPaths(stage, perimeter);
      appendEndItem(stage);
    }
    freeRuns(perimeter);
    freeItemTree(&s.creaseTree);
    // Without a single tool-4 path the job counts as failed, and the TOOL4 section is not written.
    if (!s.tool4) status.set(status::PCC4JA);
  }
  if (status.isBlank()) {
    appendSectionItem(stage, sectionName("TOOL4"));
    setToolPath(s.tool4, 4);
    for (Item* i = s.tool4; i; i = i->next) {
      LineItem* line = asLine(i);
      // Very flat arcs are replaced by their chords. At radius 600 an arc of length 20 rises only
      // about 0.08 above its chord.
      if (!line || isStraight(line->geometry) || line->geometry.radius <= 500.0f) continue;
      line->geometry = straightSegment(line->geometry.start, line->geometry.end);
    }
    appendChainToList(stage, ItemListPtr(s.tool4));
    // The chain was handed over on the line above, so the pointer is cleared to keep
    // freeScoreEndStage from freeing it a second time.
    s.tool4 = nullptr;
    appendEndItem(stage);
    // The first end item closes TOOL4, this one the outer section opened before TOOL3.
    appendEndItem(stage);
  } else {
    freeItemList(&s.tool4);
  }
}

}  // namespace

// Collects copies of cuts and creases until the outermost section ends, then starts produceOutput.
// Types 3 and 4 are first translated through type3As and type4As; creases of 0.5 or shorter and
// lines of other types are dropped.
void scoreEndStageItem(ScanFilterNode* stage, const Item* item) {
  ScoreEndState* s = scoreEndState(stage);
  if (const LineItem* line = asLine(item)) {
    const SegmentGeom& g = line->geometry;
    if (g.length <= kTol) return;
    int16_t cls = line->typeCode;
    if (cls == 3) cls = s->type3As;
    else if (cls == 4) cls = s->type4As;
    if (cls == 1 || cls == 10) {
      if (g.start.x > s->largestCutX) {
        s->largestCutX = g.start.x;
        s->referenceCut = g;
      } else if (g.end.x > s->largestCutX) {
        s->largestCutX = g.end.x;
        s->referenceCut = g;
      }
      // Two copies are needed because an item has a single next link: the flat list feeds the
      // inner runs and loses the cuts that touch the perimeter, while the tree is what the path
      // following searches.
      LineItem* copy = linePieceOf(*line, g);
      copy->next = nullptr;
      appendItem(&s->cuts, copy);
      LineItem* treeCopy = linePieceOf(*line, g);
      treeCopy->next = nullptr;
      appendNumberedItem(treeCopy, &s->cutTree, &s->counter);
    } else if (cls == 2 && g.length > 0.5f) {
      if (g.start.x < s->smallestCreaseX) s->smallestCreaseX = g.start.x;
      else if (g.end.x < s->smallestCreaseX) s->smallestCreaseX = g.end.x;
      LineItem* copy = linePieceOf(*line, g);
      copy->next = nullptr;
      appendNumberedItem(copy, &s->creaseTree, &s->counter);
    }
    return;
  }
  if (item->kind == ItemKind::Section) {
    ++s->depth;
    return;
  }
  // Depth goes down on end items alone, since the kind is tested first. For section, section, end,
  // end it runs 1, 2, 1, 0, and the output is made at the last one.
  if (item->kind != ItemKind::End || --s->depth > 0) return;
  s->depth = 0;
  produceOutput(stage, *s);
}

// Also covers a stage that ended before its output was made, when the lists and trees are still
// filled. Clearing scanLink makes a second call return early.
void freeScoreEndStage(ScanFilterNode* stage) {
  ScoreEndState* s = stage && stage->kind == kStageScoreEnds ? scoreEndState(stage) : nullptr;
  if (!s) return;
  freeItemList(&s->tool4);
  freeItemList(&s->perimeter);
  freeItemList(&s->cuts);
  freeItemTree(&s->creaseTree);
  freeItemTree(&s->cutTree);
  delete s;
  stage->scanLink = nullptr;
}

}  // namespace engine
