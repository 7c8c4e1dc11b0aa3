// "CC4": relief paths at the ends of creases. Where a crease ends on a cut
// line (an inner cut or the blank's perimeter), tool 3 runs along the cut
// beside the crease end; tool 4 bridges between crease ends that face each
// other across a cut and between neighbouring crease ends along the
// perimeter. The output is a blank SECTION holding "TOOL3" with the tool-3
// paths and "TOOL4" with the tool-4 paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/scan/tool_path_stages.h"
#include "engine/sections/boxes.h"
#include "engine/sections/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/path_follow.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/walks/window_tests.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Distance below which points count as coincident and offsets as lying on a line.
constexpr float kTol = 0.005f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// The untyped scan link holds this stage's state, so the cast is valid only for a stage of this
// kind.
ScoreEndState* scoreEndState(ScanFilterNode* stage) { return static_cast<ScoreEndState*>(stage->scanLink); }

void writeWarning(const char* text) { writeLine(engineGlobals().output, text); }

// Blank-padded to the fixed length; longer text is cut off and an empty text gives an all-blank
// name.
std::array<char, kSectionNameLength> sectionName(const char* text) {
  std::array<char, kSectionNameLength> name;
  name.fill(' ');
  for (size_t i = 0; i < name.size() && text[i]; ++i) name[i] = text[i];
  return name;
}

// The vector borrows lines that the tree owns, so it must not be used after the tree is freed.
// Lines are added behind what the vector already holds.
void leavesOf(const ItemTreeNode* node, std::vector<const LineItem*>& out) {
  forEachItemBelow(node, [&](const Item* item) {
    if (const LineItem* line = asLine(item)) out.push_back(line);
  });
}

float angleOf(Point2D from, Point2D to) { return std::atan2(to.y - from.y, to.x - from.x); }

// Brought into [0, 2 pi).
float fullTurn(float a) {
  // fmod keeps the sign of its argument, so a negative rest gets one turn added: -pi/2 becomes 3
  // pi/2.
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

// along counts from the segment's start and may fall outside 0..length; offset is the signed
// distance to the side.
void project(const SegmentGeom& g, Point2D p, float& along, float& offset) {
  Point2D foot;
  projectPointOnSegment(p, g, foot, along, offset);
}

// A crease end of a run: the crease, the touching end and the other end.
struct CreaseEnd {
  const LineItem* crease = nullptr;
  bool atStart = true;
  Point2D touch;
  Point2D other;
};

// A stretch of cut line near crease ends, with the end points its bridges attach to. Copying a Run
// copies only the pointer to its pieces, so just one of the copies may free them. On the perimeter
// a and b are the crease ends with the smallest and largest turn; on inner cuts they are the same
// end.
struct Run {
  Item* pieces = nullptr;
  Point2D first, last;
  CreaseEnd a, b;
  const LineItem* cutLine = nullptr;
  bool singleCrease = true;
  bool alongCut = true;
  bool doubleBridge = false;
  float bulge = 0.0f;
  // Index of the run facing this one, -1 for none; while the runs are being built it briefly holds
  // a piece count instead.
  int partner = -1;
};

// first and last are copies of the pieces' end points, so they must be renewed after any shaping
// or trimming, before bridges are drawn from them.
void refreshEnds(Run& r) {
  if (!r.pieces) return;
  r.first = asLine(r.pieces)->geometry.start;
  Item* tail = nullptr;
  lastItem(r.pieces, &tail);
  r.last = asLine(tail)->geometry.end;
}

LineItem* straightPiece(const LineItem& like, Point2D a, Point2D b) {
  LineItem* piece = linePieceOf(like, straightSegment(a, b));
  piece->next = nullptr;
  return piece;
}

void setToolPath(Item* list, int16_t tool) { setListTypeAndPointage(list, tool, kToolPathLineType); }

// ---- runs ----

// The creases that end on the run's pieces; false when none does.
bool findRunCreases(const std::vector<const LineItem*>& creases, float g, bool perimeterMode, Run& run) {
  // Merging first removes needless joints. Then each piece is tried against both ends of each
  // crease, and the ends that qualify decide a, b and the flags.
  mergeContinuingItems(&run.pieces);
  // Long arcs are split at their middles.
  for (Item* i = run.pieces; i; i = i->next) {
    LineItem* line = asLine(i);
    // Only arcs that turn more than an eighth of a circle are halved; a half circle becomes two
    // quarter circles. Stepping on to the second half keeps it from being halved again.
    if (!line || isStraight(line->geometry) || line->geometry.radius <= 0.1f ||
        std::fabs(line->geometry.sweep) <= 0.785398f)
      continue;
    const SegmentGeom whole = line->geometry;
    line->geometry = segmentPiece(whole, 0.0f, whole.length / 2.0f);
    LineItem* second = linePieceOf(*line, segmentPiece(whole, whole.length / 2.0f, whole.length));
    second->next = line->next;
    line->next = second;
    i = second;
  }
  std::vector<const LineItem*> pieces;
  for (Item* i = run.pieces; i; i = i->next)
    if (const LineItem* l = asLine(i)) pieces.push_back(l);
  if (pieces.empty()) return false;
  bool found = false;
  float smallestG = 1e30f, largestG = -1e30f;
  Point2D firstLine0, firstLine1;
  const Point2D backStart = pieces.front()->geometry.end, backEnd = pieces.front()->geometry.start;
  // Turns are measured clockwise from the direction pointing back along the first piece. For a
  // piece running to the right, a crease going up gives pi/2, straight on gives pi and down gives
  // 3 pi/2.
  const float beta = angleOf(backStart, backEnd);
  auto turn = [&](float direction) {
    float v = fullTurn(beta - direction);
    // A direction equal to the backward one counts as a full turn, not as zero, so it ranks last.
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
        // The end belongs to the piece when it lies less than g to the side and no more than g
        // beyond either end of it.
        if (std::fabs(offset) >= g || along < -g || along > pg.length + g) continue;
        CreaseEnd ce{crease, atStart, end, atStart ? cg.end : cg.start};
        if (perimeterMode) {
          const SegmentGeom& ng = k + 1 < pieces.size() ? pieces[k + 1]->geometry : pg;
          float w = turn(angleOf(ng.start, ng.end));
          // A run that bends far round can pass a full turn, where the angle would start again
          // near zero. If the chord to this piece's end already stands beyond 3 pi/2, a small w
          // gets 2 pi added so that it still compares as the larger one.
          if (k > 1 && w < kPi / 2.0f && turn(angleOf(pieces.front()->geometry.end, pg.end)) > 4.712389f) w += kTwoPi;
          const float gc = turn(angleOf(ce.touch, ce.other));
          // A crease counts only if it leaves on the left of the next piece, that is with a
          // smaller turn. The break gives up this crease for this piece without trying its other
          // end.
          if (!(w > gc)) break;
          if (found && ce.crease != run.a.crease) run.singleCrease = false;
          // The first end found passes both tests and fills a and b; later ends only widen the
          // range, and on a tie the later one wins.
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
          run.a = run.b = ce;
          float a2 = 0.0f, o2 = 0.0f;
          // The crease continues the cut when its far end lies on the line through the first
          // piece. One crease that leaves this line is enough to clear alongCut for the run.
          project(straightSegment(firstLine0, firstLine1), ce.other, a2, o2);
          if (std::fabs(o2) >= kTol) run.alongCut = false;
        }
        found = true;
        break;  // the start end is tried first
      }
    }
  }
  if (!found) return false;
  // A curved crease gives no single direction to shape the run around, so such a run is left as it
  // was cut.
  if (!isStraight(run.a.crease->geometry)) run.singleCrease = false;
  run.doubleBridge = run.alongCut && run.singleCrease && !perimeterMode;
  return true;
}

// The run's pieces shaped around its single crease end.
void shapeRunAtCrease(const ScoreEndState& s, Run& run, bool perimeterMode, int examined) {
  // Works in a frame at the crease end, with d pointing into the crease and across lying at right
  // angles to it. Pieces are split at the foot of the crease end first, so that the test for
  // pieces behind it sees each side separately.
  const float w = s.tw4;
  const Point2D p = run.a.touch;
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(p, run.a.other, d, length);
  const bool longCrease = length > w;
  // Pieces passing close to the crease end are split at its foot.
  for (Item* i = run.pieces; i; i = i->next) {
    LineItem* line = asLine(i);
    float along = 0.0f, offset = 0.0f;
    project(line->geometry, p, along, offset);
    // A foot within tolerance of a piece's end needs no split and would leave a piece of almost no
    // length.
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
    for (Item* i = run.pieces; i;) {
      Item* following = i->next;
      LineItem* line = asLine(i);
      const Point2D ends[2] = {line->geometry.start, line->geometry.end};
      bool behind = true;
      for (Point2D e : ends) {
        const Point2D v{e.x - p.x, e.y - p.y};
        // A piece is behind only if both its ends lie on the far side from the crease; an end
        // level with the crease end keeps it.
        if (dotProduct(v, d) > -kTol) behind = false;
        const float side = dotProduct(v, across);
        // Index 0 is the side to the left of d, index 1 the right.
        const int k = side >= 0.0f ? 0 : 1;
        if (std::fabs(side) > reach[k]) {
          reach[k] = std::fabs(side);
          farPoint[k] = e;
        }
      }
      if (behind) {
        Item* gone = i;
        unlinkItem(gone, &run.pieces);
        freeItem(&gone);
      }
      i = following;
    }
    for (int k = 0; k < 2; ++k) {
      // With w = 10, a side that reaches 7 is extended to 10, while one that reaches 9 stays. If
      // no piece is left there is nothing to extend, and the replacement below applies.
      if (reach[k] >= 0.8f * w || !run.pieces) continue;
      const Point2D to = addPoints(p, scaleVector(k == 0 ? w : -w, across));
      LineItem* extension = straightPiece(*asLine(run.pieces), farPoint[k], to);
      if (extension->geometry.length > kTol) {
        if (k == 0) prependItem(&run.pieces, extension);
        else appendItem(&run.pieces, extension);
      } else {
        Item* gone = extension;
        freeItem(&gone);
      }
    }
  }
  // A run that lost all its pieces becomes one straight piece of length 2 w across the crease end.
  // For an inner crease that continues the cut, and a run that began as one piece, it is moved
  // 0.635 into the crease and the run is marked for a double bridge.
  if (!run.pieces) {
    const Point2D across{-d.y, d.x};
    Point2D centre = p;
    if (!perimeterMode && run.alongCut && examined == 1) {
      centre = addPoints(p, scaleVector(0.635f, d));
      run.doubleBridge = true;
    }
    auto* piece = newItemOf<LineItem>();
    piece->geometry = straightSegment(addPoints(centre, scaleVector(w, across)), addPoints(centre, scaleVector(-w, across)));
    run.pieces = piece;
  }
}

// The perimeter run's ends cut where its crease ends project onto them.
void trimPerimeterRun(const ScoreEndState& s, Run& run) {
  // The first piece loses the part before the foot, the last piece the part behind it. With only
  // one piece, the second call works on the geometry the first has already shortened. A crease end
  // off the piece or at its very end cuts nothing.
  auto cutAt = [&](bool first) {
    Item* target = run.pieces;
    if (!first) lastItem(run.pieces, &target);
    LineItem* line = asLine(target);
    if (!line) return;
    float along = 0.0f, offset = 0.0f;
    project(line->geometry, first ? run.a.touch : run.b.touch, along, offset);
    if (std::fabs(offset) >= kTol || along <= kTol || along >= line->geometry.length - kTol) return;
    const SegmentGeom whole = line->geometry;
    line->geometry = first ? segmentPiece(whole, along, whole.length) : segmentPiece(whole, 0.0f, along);
  };
  cutAt(true);
  cutAt(false);
  // An end turning sharply off its crease, at the crease, is pulled back
  // along the run by half the channel width.
  Item* tail = nullptr;
  lastItem(run.pieces, &tail);
  for (bool first : {true, false}) {
    LineItem* line = asLine(first ? run.pieces : tail);
    if (!line || !isStraight(line->geometry)) continue;
    const CreaseEnd& ce = first ? run.a : run.b;
    const Point2D end = first ? line->geometry.start : line->geometry.end;
    if (!pointsCoincide(end, ce.touch)) continue;
    Point2D u, c;
    float l = 0.0f;
    unitVectorBetween(line->geometry.start, line->geometry.end, u, l);
    unitVectorBetween(ce.touch, ce.other, c, l);
    // Rounding can push the product of two unit vectors just past 1, for which acos has no result.
    const float between = std::acos(std::clamp(dotProduct(u, c), -1.0f, 1.0f));
    // Folds the angle to the acute one between the two lines: 120 degrees becomes 60. The
    // pull-back applies between about 55 and 85 degrees, so 60 qualifies while a right angle does
    // not.
    const float off = std::fabs(kPi / 2.0f - std::fabs(kPi / 2.0f - between));
    // The piece must be longer than the pull, so that something of it remains.
    if (off > 0.959926f && off < 1.483522f && line->geometry.length > s.channelWidth / 2.0f) {
      const float pull = s.channelWidth / 2.0f;
      if (first) line->geometry = segmentPiece(line->geometry, pull, line->geometry.length);
      else line->geometry = segmentPiece(line->geometry, 0.0f, line->geometry.length - pull);
    }
  }
  mergeContinuingItems(&run.pieces);
}

std::vector<Run> buildScoreEndRuns(ScoreEndState& s, bool perimeterMode, const Item* cutList) {
  // The perimeter tolerates twice the gap of inner cuts, both when pieces are joined and when
  // crease ends are looked for.
  const float g = perimeterMode ? 1.5875f : 0.79375f;
  std::vector<const LineItem*> creases;
  leavesOf(s.creaseTree, creases);
  std::vector<ChannelFrame> zones;
  for (const LineItem* c : creases) zones.emplace_back(c->geometry, s.tw4);
  // The cutting works on a copy, since the caller's list is still needed afterwards.
  Item* pieces = copyItemList(cutList);
  cutPathsAtChannels(zones, true, &pieces);
  std::vector<Run> runs;
  if (!pieces) return runs;
  // Rotated so that no run is split between the list's end and its start.
  const int16_t count = countItems(pieces);
  // While the head starts where the tail ends, the head moves to the back: A B C with C touching A
  // becomes B C A. The count limits the turns, as a fully closed ring would otherwise rotate for
  // ever.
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
      Run& r = runs.back();
      const float gap = pointDistance(r.last, line->geometry.start);
      // For inner cuts a gap of 0.5 is filled with a straight piece and the run goes on, while a
      // gap of 1 starts a new run; on the perimeter a gap of 1 is still filled.
      if (gap < g) {
        if (gap > kTol) appendItem(&r.pieces, straightPiece(*line, r.last, line->geometry.start));
        appendItem(&r.pieces, piece);
        r.last = line->geometry.end;
        continue;
      }
    }
    Run fresh;
    fresh.pieces = piece;
    fresh.first = line->geometry.start;
    fresh.last = line->geometry.end;
    runs.push_back(fresh);
  }
  std::vector<Run> kept;
  for (Run& r : runs) {
    // Counted before the crease search merges and splits pieces, because shaping asks how many
    // pieces the cut itself gave.
    const int examined = countItems(r.pieces);
    if (!findRunCreases(creases, g, perimeterMode, r)) {
      freeItemList(&r.pieces);
      continue;
    }
    for (const Item* c = cutList; c; c = c->next) {
      const LineItem* cut = asLine(c);
      const LineItem* piece = asLine(r.pieces);
      if (!cut || !piece) continue;
      float a0 = 0, o0 = 0, a1 = 0, o1 = 0;
      project(cut->geometry, piece->geometry.start, a0, o0);
      project(cut->geometry, piece->geometry.end, a1, o1);
      if (std::fabs(o0) < kTol && std::fabs(o1) < kTol && a0 < cut->geometry.length - kTol && a1 > kTol) {
        r.cutLine = cut;
        break;
      }
    }
    r.partner = examined;  // remembered for the shaping below
    kept.push_back(r);
  }
  if (perimeterMode && kept.size() > 1)
    for (size_t i = 0; i < kept.size(); ++i) {
      // The perimeter is closed, so the run before the first is the last one. With tw4 = 4, two
      // runs less than 14 apart both lose singleCrease and are not shaped, as shaping may reach
      // tw4 to either side.
      Run& before = kept[i == 0 ? kept.size() - 1 : i - 1];
      if (pointDistance(before.last, kept[i].first) < 3.5f * s.tw4) {
        before.singleCrease = false;
        kept[i].singleCrease = false;
      }
    }
  for (Run& r : kept) {
    const int examined = r.partner;
    // Back to unpaired; pairInnerRuns would take a count left here for the index of a partner.
    r.partner = -1;
    if (r.singleCrease) shapeRunAtCrease(s, r, perimeterMode, examined);
    // Shaping may have added pieces with another line type, so tool 3 is set again before merging.
    // Trimming then follows, and the end points are read last.
    setToolPath(r.pieces, 3);
    mergeContinuingItems(&r.pieces);
    if (perimeterMode) trimPerimeterRun(s, r);
    refreshEnds(r);
  }
  return kept;
}

// ---- perimeter and pairs ----

void traceBlankPerimeter(ScoreEndState& s) {
  // Tries the outline from the start of the reference cut and accepts it only if it encloses
  // enough area and comes near the leftmost crease. Otherwise a second trace begins at the
  // reference cut's end. Success leaves a closed list in s.perimeter, and failure leaves a status.
  auto& status = engineStatus().statusCode;
  auto trace = [&](Point2D from) {
    Point2D to = from;
    return followPathFromSection(s.cutTree, from, 1.5707964f, to, 1, currentFollowGap());
  };
  Item* path = trace(s.referenceCut.start);
  // The area is signed, so an outline traced in the negative sense is refused like one that is too
  // small.
  if (path && itemListSignedArea(path) < 650.0) freeItemList(&path);
  if (path) {
    bool reaches = false;
    for (const Item* i = path; i; i = i->next)
      if (asLine(i)->geometry.end.x < s.smallestCreaseX + 12.7f) reaches = true;
    if (!reaches) {
      Item* tail = nullptr;
      lastItem(path, &tail);
      // The path closed elsewhere, so its last piece becomes the reference from whose end the
      // second trace starts.
      s.referenceCut = asLine(tail)->geometry;
      freeItemList(&path);
    }
  }
  if (!path) {
    // A status from the first trace must not outlive it, or the second result would be judged by
    // it.
    status.clear();
    path = trace(s.referenceCut.end);
  }
  if (path) {
    status.clear();
    Item* tail = nullptr;
    lastItem(path, &tail);
    if (itemListSignedArea(path) < 650.0) status.set("UINPTH");
    else if (!pointsCoincide(asLine(tail)->geometry.end, asLine(path)->geometry.start)) status.set("UINPTH");
  } else {
    status.set("UINPTH");
  }
  // With the cuts gone and a status set, produceOutput skips the runs; the crease tree stays until
  // the stage is freed.
  if (!status.isBlank()) {
    freeItemList(&path);
    freeItemList(&s.cuts);
    freeItemTree(&s.cutTree);
  }
  s.perimeter = path;
}

// Follows the cuts from each unpaired crease end for at most seven pieces and looks for another
// run's crease end near the halfway point of that path.
void pairInnerRuns(ScoreEndState& s, std::vector<Run>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].partner >= 0) continue;
    Point2D from = runs[i].a.touch, to = from;
    Item* path = followPathFromSection(s.cutTree, from, 0.0f, to, 0, currentFollowGap());
    const int n = countItems(path);
    if (path && n <= 7) {
      const Item* middle = path;
      // Stops on piece n / 2, or on the first when n is 1; with six pieces the mark is the end of
      // the third.
      for (int k = 1; k < std::max(1, n / 2); ++k) middle = middle->next;
      const Point2D mark = asLine(middle)->geometry.end;
      for (size_t j = i + 1; j < runs.size(); ++j) {
        if (runs[j].partner >= 0) continue;
        const Point2D a = runs[j].a.touch;
        if (std::fabs(a.x - mark.x) >= 0.79375f || std::fabs(a.y - mark.y) >= 0.79375f) continue;
        // The link is set on both sides, which lets the output draw each pair once, from its lower
        // index.
        runs[i].partner = static_cast<int>(j);
        runs[j].partner = static_cast<int>(i);
        const SegmentGeom& g0 = asLine(path)->geometry;
        // A short path whose first piece is straight, or bent only slightly, is treated as a plain
        // slit: it gets a fixed bulge and a bridge along both sides.
        if ((n == 2 || n == 3) && (isStraight(g0) || g0.radius >= 3.0f * g0.length)) {
          runs[i].doubleBridge = runs[j].doubleBridge = true;
          runs[i].bulge = 3.1369f;
          runs[j].bulge = -3.1369f;
        } else {
          const Item* mid = path;
          for (int k = 1; k < (n + 1) / 2; ++k) mid = mid->next;
          const SegmentGeom& mg = asLine(mid)->geometry;
          Point2D m = mg.end;
          // With five pieces the middle is halfway along the third; with four it is the end of the
          // second.
          if (n % 2 == 1) pointAtDistanceOnSegment(mg, mg.length / 2.0f, m);
          float along = 0.0f, offset = 0.0f;
          project(straightSegment(runs[i].a.touch, a), m, along, offset);
          // The bulge is how far the path's middle lies off the line between the two crease ends.
          // Seen from the partner that line runs the other way, hence the opposite sign.
          runs[i].bulge = offset;
          runs[j].bulge = -offset;
        }
        break;
      }
    }
    freeItemList(&path);
  }
}

// ---- bridges ----

// The smallest angle from the crease to a cut around Q, found on five
// circles between 3.175 and r.
float smallestCutAngle(const ScoreEndState& s, Point2D q, float r, float gamma, int side) {
  std::vector<const LineItem*> cuts;
  leavesOf(s.cutTree, cuts);
  float best = kPi;
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    // For r = 11.175 the radii are 3.175, 5.175, 7.175, 9.175 and 11.175. An r below 3.175 makes
    // them shrink towards r instead.
    const float radius = 3.175f + (r - 3.175f) * float(k) / 4.0f;
    if (radius <= 0.0f) continue;
    SegmentGeom circle;
    circle.centre = q;
    circle.radius = radius;
    circle.start = circle.end = {q.x + radius, q.y};
    circle.sweep = kTwoPi;
    circle.length = kTwoPi * radius;
    for (const LineItem* cut : cuts) {
      if (cut->typeCode >= 10) continue;
      Point2D hits[2];
      const int count = intersectSegmentsBounded(cut->geometry, circle, kTol, hits);
      for (int h = 0; h < count; ++h) {
        const float psi = angleOf(q, hits[h]);
        // Side 1 measures counter-clockwise from the crease, side 0 clockwise, so the two ends of
        // a bridge mirror each other.
        const float w = fullTurn(side == 1 ? psi - gamma : gamma - psi);
        // The first hit is taken whatever its size, since it may exceed the starting value pi;
        // after that only smaller angles count.
        if (!any || w < best) best = w;
        any = true;
      }
    }
  }
  return any ? best : kPi;
}

float creaseEndAngle(const ScoreEndState& s, const Run& run, float D, float phi, int side, float& smallest) {
  // Side 0 is the run a bridge leaves, at its last point and crease end b; side 1 is the run it
  // enters, at its first point and crease end a.
  const CreaseEnd& ce = side == 0 ? run.b : run.a;
  const Point2D q = side == 0 ? run.last : run.first;
  const float gamma = angleOf(ce.touch, ce.other);
  // At most 0.4 of the distance, so the circles around the two ends do not meet.
  const float r = std::min(s.gap, 0.4f * D);
  return creaseEndAngleFrom(gamma, phi, smallestCutAngle(s, q, r, gamma, side), side, smallest);
}

// The connected tool-4 path of a bridge from the from-run's last point to
// the to-run's first point: out at the first end angle, across, and in at
// the second, its corners set off by the width.
void buildBridgePath(ScoreEndState& s, const Run& from, const Run& to, float angle1, float angle2, float width,
                     bool joined) {
  const Point2D p1 = from.last, p2 = to.first;
  Point2D u;
  float D = 0.0f;
  unitVectorBetween(p1, p2, u, D);
  if (D < kTol) return;
  // n points to the right of the way from p1 to p2, so a negative lateral lies to the left.
  const Point2D n{u.y, -u.x};
  angle1 = normalizeAngle(angle1);
  angle2 = normalizeAngle(angle2);
  const float w = std::fabs(width);
  const float half = (D - w) / 2.0f;
  auto offsets = [&](float angle, float& along, float& lateral) {
    // A positive angle sets the corner off to the left by w, and along is chosen so that the leg
    // leaves at that angle: w = 3 at 45 degrees gives 3 forward and 3 to the left. Near zero the
    // division would run away, so the corner then lies straight beside the end.
    lateral = angle > 0.0f ? -w : w;
    const float sn = std::sin(angle);
    along = std::fabs(sn) > 1e-4f ? -lateral * std::cos(angle) / sn : 0.0f;
    // A flat angle would push the corner far out. With D = 20 and w = 4, half is 8; an angle of
    // 0.3 asks for about 12.9, so the leg gets length 8 instead and the corner lies about 7.6
    // along and 2.4 to the side.
    if (joined && std::fabs(along) > half) {
      const float c = w > half ? w : half;
      along = c * std::cos(angle);
      lateral = -c * sn;
    }
    // Neither corner may pass the middle, or the two would cross over.
    along = std::clamp(along, -D / 2.0f, D / 2.0f);
  };
  float along1 = 0, lateral1 = 0, along2 = 0, lateral2 = 0;
  offsets(angle1, along1, lateral1);
  offsets(angle2, along2, lateral2);
  const Point2D c1 = addPoints(addPoints(p1, scaleVector(along1, u)), scaleVector(lateral1, n));
  const Point2D c2 = addPoints(addPoints(p2, scaleVector(-along2, u)), scaleVector(lateral2, n));
  Item* bridge = nullptr;
  // A throwaway line that only lends its attributes to the pieces and is freed once they exist.
  auto* like = newItemOf<LineItem>();
  for (const auto& [a, b] : {std::pair{p1, c1}, std::pair{c1, c2}, std::pair{c2, p2}})
    if (pointDistance(a, b) > kTol) appendItem(&bridge, straightPiece(*like, a, b));
  Item* gone = like;
  freeItem(&gone);
  setToolPath(bridge, 4);
  appendItemChain(bridge, &s.tool4);
}

}  // namespace

float creaseEndAngleFrom(float gamma, float phi, float wmin, int side, float& smallest) {
  // delta is the crease's direction seen from the bridge line, and taking off wmin gives the
  // nearest cut's direction. The result lies between them, add being the turn from the cut back
  // towards the crease.
  const float delta = normalizeAngle(double(side == 1 ? phi - gamma : gamma - phi));
  const float sAngle = delta - wmin;
  const float v = fullTurn(delta - sAngle);
  float add = 0.0f;
  // The four formulas meet at their limits: a free angle of 70 degrees gives 15, 90 gives 35 and
  // 130 gives 60. With no cut found, 180 degrees gives about 77.
  if (v < 1.221724f) add = (v - 0.174532f) * 0.25f;
  else if (v < 1.5707964f) add = v - 0.959926f;
  else if (v < 2.268916f) add = (v - 0.593409f) * 0.625f;
  else add = (v + 0.87266f) / 3.0f;
  smallest = normalizeAngle(sAngle);
  return normalizeAngle(double(sAngle) + add);
}

void limitBridgeAngles(float D, float m1, float m2, float& c, float& d, float& a) {
  // The path takes its side from the sign of the angle, so a value near zero is made slightly
  // positive and goes left.
  if (std::fabs(c) < 0.00001f) c = 0.00001f;
  if (std::fabs(d) < 0.00001f) d = 0.00001f;
  if (D < a + 6.25f && std::fabs(m1) < 0.174532f && std::fabs(m2) < 0.174532f) {
    // Short bridges between cuts that nearly follow the bridge line get flatter ends. With a =
    // 3.75 and D = 5 the ratio is 0.5 and h about 10 degrees, so a cut at 2 degrees limits its
    // angle to 12.
    const float ratio = D / (a + 6.25f);
    const float h = ratio * ratio * 0.698128f;
    c = std::min(c, h + m1);
    d = std::min(d, h + m2);
  } else if (std::fabs(c - d) > 0.523596f && (c > -0.174532f || d > -0.174532f) && m1 < 0.0f && m2 < 0.0f) {
    // Very unequal end angles replace the width by a quarter of the distance, at most 4.7625: D =
    // 8 gives 2.
    a = D < 19.05f ? D * 4.7625f / 19.05f : 4.7625f;
  }
}

namespace {

// The tool-4 link across a run: an arc of radius TW4 (a straight line when
// the ends are close) from its first point to its last around the middle
// of its crease ends.
void closeRunGap(ScoreEndState& s, const Run& run) {
  if (!run.pieces || pointDistance(run.first, run.last) <= kTol) return;
  const float distance = pointDistance(run.first, run.last);
  SegmentGeom g = straightSegment(run.first, run.last);
  if (distance > 0.6f * s.tw4) {
    // Half a turn around the middle of the crease ends, on the side away
    // from the crease, refitted to the run's ends.
    g.centre = midPoint(run.a.touch, run.b.touch);
    g.radius = s.tw4;
    const float a0 = angleOf(g.centre, run.first);
    // The direction in which a counter-clockwise half turn from the first point would bulge. If
    // that is towards the crease the turn is made clockwise: with the first point on the right and
    // the crease going up, the arc runs below.
    const Point2D ccwMiddle{std::cos(a0 + kPi / 2.0f), std::sin(a0 + kPi / 2.0f)};
    const Point2D crease{run.a.other.x - run.a.touch.x, run.a.other.y - run.a.touch.y};
    g.sweep = dotProduct(ccwMiddle, crease) > 0.0f ? -kPi : kPi;
    g.length = kPi * g.radius;
    normaliseSegment(g);
  }
  LineItem* link = linePieceOf(*asLine(run.pieces), g);
  link->next = nullptr;
  setToolPath(link, 4);
  appendItem(&s.tool4, link);
}

void bridgeAtAngles(ScoreEndState& s, const Run& from, const Run& to, float width, bool joined) {
  float D = 0.0f, theta = 0.0f;
  polarBetween(from.b.touch, to.a.touch, D, theta);
  float m1 = 0.0f, m2 = 0.0f;
  float c = creaseEndAngle(s, from, D, theta, 0, m1);
  // The entering end looks back along the bridge, hence the direction turned by pi.
  float d = creaseEndAngle(s, to, D, theta + kPi, 1, m2);
  float a = width;
  limitBridgeAngles(D, m1, m2, c, d, a);
  buildBridgePath(s, from, to, c, d, a, joined);
}

void bridgeAtGap(ScoreEndState& s, const Run& from, const Run& to, float x) {
  if (x >= 3.175f) {
    bridgeAtAngles(s, from, to, x, false);
    return;
  }
  const float distance = std::max(pointDistance(from.last, to.first), kTol);
  // Both ends get the same small angle, and a negative x bends the bridge to the other side. For x
  // = 1 over a distance of 17 the angle is 0.1 and the width 3.475.
  const float angle = x * 1.7f / distance;
  buildBridgePath(s, from, to, angle, angle, std::fabs(x) * 0.3f + 3.175f, false);
  closeRunGap(s, to);
}

void bridgePerimeterRuns(ScoreEndState& s, const std::vector<Run>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    // The runs form a ring, so the last one is bridged to the first, and a single run to itself.
    const Run& next = runs[(i + 1) % runs.size()];
    if (pointsWithin(r.b.touch, next.a.touch, kTol)) {
      writeWarning("Warning: tool 4 not end to end.");
      continue;
    }
    bridgeAtAngles(s, r, next, s.gap - s.tw4, true);
    closeRunGap(s, next);
  }
}

void emitRunPaths(ScanFilterNode* stage, std::vector<Run>& runs) {
  for (Run& r : runs) {
    if (!r.pieces) {
      writeWarning("Internal error - QCHOPCUTS = NIL!");
      continue;
    }
    // The stage takes over the original pieces and the run keeps a copy, so freeRuns never frees
    // items that the scan will hand out.
    Item* copy = copyItemList(r.pieces);
    appendChainToList(stage, r.pieces);
    r.pieces = copy;
  }
}

void freeRuns(std::vector<Run>& runs) {
  for (Run& r : runs) freeItemList(&r.pieces);
  runs.clear();
}

// Runs once the whole input is collected. The inner bridges must be made before creases join the
// cut tree, as both path following and angle search read that tree. On success the sections are
// closed in nesting order; a failed status drops the tool-4 paths.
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
      // Widened so that a perimeter piece that just touches the cut's end is not dismissed by the
      // quick box test.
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
          // One end on the perimeter is enough to take the cut out of the inner ones.
          if (std::fabs(offset) < kTol) onPerimeter = true;
        }
      }
      if (onPerimeter) {
        Item* gone = c;
        unlinkItem(gone, &s.cuts);
        freeItem(&gone);
      }
      c = following;
    }
    std::vector<Run> inner = buildScoreEndRuns(s, false, s.cuts);
    std::vector<Run> perimeter = buildScoreEndRuns(s, true, s.perimeter);
    if (!inner.empty()) pairInnerRuns(s, inner);
    for (size_t i = 0; i < inner.size(); ++i) {
      const int j = inner[i].partner;
      // Skips runs without a partner and the second visit to a pair.
      if (j < 0 || size_t(j) < i) continue;
      if (inner[i].doubleBridge) {
        // Out, across the partner, back and across this run: the four parts form a ring around the
        // slit. Only the size of the bulge counts as the width here.
        buildBridgePath(s, inner[i], inner[size_t(j)], 2.8797779f, 2.8797779f, inner[i].bulge, false);
        closeRunGap(s, inner[size_t(j)]);
        buildBridgePath(s, inner[size_t(j)], inner[i], 2.8797779f, 2.8797779f, inner[i].bulge, false);
        closeRunGap(s, inner[i]);
      } else {
        // The two sides share the bulge in opposite ways: a bulge of 1 gives 2.175 on one and
        // 4.175 on the other, so one goes by the small-gap rule and the other by angles.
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
    leavesOf(s.creaseTree, creases);
    for (const LineItem* c : creases) {
      if (c->typeCode != 3) continue;
      bool own = false;
      // A run's own crease would be met at angle zero from itself and leave no room for the
      // bridge.
      for (const Run& r : perimeter) own = own || c == r.a.crease || c == r.b.crease;
      if (own) continue;
      LineItem* copy = linePieceOf(*c, c->geometry);
      copy->next = nullptr;
      appendNumberedItem(copy, &s.cutTree, &s.counter);
    }
    if (!perimeter.empty()) bridgePerimeterRuns(s, perimeter);
    freeItemTree(&s.cutTree);
    freeItemList(&s.perimeter);
    freeRuns(inner);
    if (status.isBlank()) {
      emitRunPaths(stage, perimeter);
      appendEndItem(stage);
    }
    freeRuns(perimeter);
    // Freed only now, because the perimeter runs point at creases in this tree.
    freeItemTree(&s.creaseTree);
    if (!s.tool4) status.set("PCC4JA");
  }
  if (status.isBlank()) {
    appendSectionItem(stage, sectionName("TOOL4"));
    setToolPath(s.tool4, 4);
    for (Item* i = s.tool4; i; i = i->next) {
      LineItem* line = asLine(i);
      // Arcs this flat are replaced by their chords.
      if (!line || isStraight(line->geometry) || line->geometry.radius <= 500.0f) continue;
      line->geometry = straightSegment(line->geometry.start, line->geometry.end);
    }
    appendChainToList(stage, s.tool4);
    // The stage owns the chain now; clearing the pointer keeps freeScoreEndStage from freeing it
    // again.
    s.tool4 = nullptr;
    // The first END closes TOOL4, the second the blank section around both tools.
    appendEndItem(stage);
    appendEndItem(stage);
  } else {
    freeItemList(&s.tool4);
  }
}

}  // namespace

void scoreEndStageItem(ScanFilterNode* stage, const Item* item) {
  ScoreEndState* s = scoreEndState(stage);
  if (const LineItem* line = asLine(item)) {
    const SegmentGeom& g = line->geometry;
    if (g.length <= kTol) return;
    // The state decides what line types 3 and 4 count as. Only this local class changes; the
    // copies keep the line's own type, which later tests rely on.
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
      LineItem* copy = linePieceOf(*line, g);
      copy->next = nullptr;
      appendItem(&s->cuts, copy);
      // Each cut is held twice, in a list for building runs and in a tree for path following and
      // angle search, and each holder frees its own copy.
      LineItem* treeCopy = linePieceOf(*line, g);
      treeCopy->next = nullptr;
      appendNumberedItem(treeCopy, &s->cutTree, &s->counter);
    } else if (cls == 2 && g.length > 0.5f) {
      // Only creases longer than 0.5 are collected.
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
  // Output starts at the END that closes the outermost section. An END without a section does the
  // same, and the depth is set back to 0 so that it cannot stay negative.
  if (item->kind != ItemKind::End || --s->depth > 0) return;
  s->depth = 0;
  produceOutput(stage, *s);
}

void freeScoreEndStage(ScanFilterNode* stage) {
  // The kind is checked before the cast, as other stages may keep something else in the link.
  // Clearing the link afterwards makes a second call harmless.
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
