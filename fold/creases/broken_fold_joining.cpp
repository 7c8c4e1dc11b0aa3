// Joining the pieces of one long fold (see broken_fold_joining.h).
#include "fold/creases/broken_fold_joining.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/creases/dropped_folds.h"
#include "fold/creases/fold_cleanup.h"
#include "fold/creases/fold_queries.h"
#include "fold/creases/fold_splitting.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

// Below this distance two fold middles count as one point. The line between them then has no
// usable direction, so foldsContinue skips its alignment tests.
constexpr float kNearMiddles = 0.1f;
// A cosine limit: a fold may turn about 26 degrees from the line through both middles. The next
// limit, 0.65, lets the two folds differ by about 49 degrees.
constexpr float kAlongLine = 0.9f;
constexpr float kDirectionsAgree = 0.65f;
constexpr float kOnPiece = 0.1f;
// Outline probes sit this far in from each end of a piece, so a small mismatch right at an end
// does not refuse the pair.
constexpr float kEndInset = 1.5f;
constexpr float kStraightSlack = engine::kPointTolerance;
constexpr float kApartFromStraight = 0.5f;
constexpr float kEndsMeet = 1.5f;
constexpr float kRangeSlack = engine::kPointTolerance;
// Temporary group numbers start above the final roles, so groupRole can hold either during
// joining. joinFoldPieces clears whatever is still above 9 at the end.
constexpr int16_t kFirstGroup = 11;
// Negative so that numberGroups passes over the fold; it turns the mark back into 0 when the
// numbering is done.
constexpr int16_t kLeftOut = -1;
constexpr int16_t kMainFold = 1;
constexpr int16_t kMember = 2;
constexpr int16_t kBendFold = 2;

float listLength(const Item* list) {
  return engine::itemListLength(list);
}

Point2D listStart(const Item* list) {
  const LineItem* l = engine::asLine(list);
  return l ? l->geometry.start : Point2D{};
}

Point2D listEnd(const Item* list) {
  const Item* last = list;
  while (last && last->next) last = last->next;
  const LineItem* l = engine::asLine(last);
  return l ? l->geometry.end : Point2D{};
}

Point2D pointAt(const Item* list, float d) {
  Point2D p{};
  engine::pointAtDistanceOnList(list, d, &p);
  return p;
}

// A missing list answers the large kNoHoleLoop distance, so it fails the "near enough" tests
// instead of passing as distance 0.
float distanceToList(const Item* list, Point2D p) {
  return list ? engine::nearestPointOnList(list, p, nullptr, nullptr, nullptr) : kNoHoleLoop;
}

// The null check matters: without it a fold that lacks a face would match a null face.
bool touchesFace(const Fold* fold, const Face* face) {
  return face && (fold->face1 == face || fold->face2 == face);
}

// Expects a face of this fold. For a face that is not one of its two, it answers face1. The result
// is null when the fold has nothing on the far side.
Face* otherFaceOf(const Fold* fold, const Face* face) {
  return fold->face1 == face ? fold->face2 : fold->face1;
}

// Every element middle of the short list lies within the limit of the long one.
bool middlesOnList(const Item* shorter, const Item* longer, float limit) {
  // Elements that are not lines are skipped, so a list without line elements passes.
  for (const Item* item = shorter; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    if (!l) continue;
    Point2D mid{};
    engine::pointAtDistanceOnSegment(l->geometry, 0.5f * l->geometry.length, mid);
    if (distanceToList(longer, mid) > limit) return false;
  }
  return true;
}

bool someMiddleApart(const Item* shorter, const Item* longer, float limit) {
  for (const Item* item = shorter; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    if (!l) continue;
    Point2D mid{};
    engine::pointAtDistanceOnSegment(l->geometry, 0.5f * l->geometry.length, mid);
    if (distanceToList(longer, mid) > limit) return true;
  }
  return false;
}

// A copy of the list running along the direction (reversed when it runs against it).
engine::ItemListPtr copyAlong(const Item* list, Point2D direction) {
  // Works on a copy, so the fold's own items keep their order. Only the chord from first start to
  // last end is compared; a closed list, or one square to the direction, keeps its order.
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  if (copy && dot(listEnd(copy.get()) - listStart(copy.get()), direction) < 0.0f)
    engine::reverseItemList(copy.head());
  return copy;
}

// Whether the middle of the bridge lies on the face's outline, or the outline
// element nearest it does not fold.
bool bridgeOnOutline(const Face* face, const engine::SegmentGeom& bridge) {
  Point2D mid{};
  engine::pointAtDistanceOnSegment(bridge, 0.5f * bridge.length, mid);
  Point2D foot{};
  float along = 0.0f;
  const Item* nearest = nullptr;
  engine::nearestPointOnList(face->outline, mid, &foot, &along, &nearest);
  const LineItem* element = engine::asLine(nearest);
  if (!element) return false;
  Point2D normal{};
  engine::segmentNormalAt(element->geometry, foot, normal);
  // Only the offset along the element's normal counts. When the foot is an end of the element, a
  // middle lying beyond that end but in line with it still counts as on the outline.
  if (std::fabs(dot(mid - foot, normal)) <= kOnPiece) return true;
  return !engine::isFoldableLineType(element->typeCode);
}

// The pieces of two bend-bordered folds follow each other along the shared face.
bool piecesJoinAlongFace(const Fold* a, const Fold* b, const Face* shared) {
  // Both copies run from a towards b, so the end of the first piece faces the start of the second
  // when they are bridged.
  const Point2D across = b->middle - a->middle;
  const engine::ItemListPtr first = copyAlong(a->lineItems, across);
  const engine::ItemListPtr second = copyAlong(b->lineItems, across);
  if (!second) return false;
  const bool aLonger = listLength(first.get()) >= listLength(second.get());
  const Item* longer = aLonger ? first.get() : second.get();
  const Item* shorter = aLonger ? second.get() : first.get();
  // The shorter piece overlaps the longer when its element middles all lie within 0.1 of it. The
  // bridge is then neither computed nor tested.
  const bool overlapping = middlesOnList(shorter, longer, kOnPiece);
  engine::SegmentGeom bridge{};
  if (!overlapping && !bridgePieces(first.get(), second.get(), &bridge)) return false;
  for (const Item* piece : {first.get(), second.get()}) {
    const float length = listLength(piece);
    // Both probes are clamped to the piece. With length 10 they sit at 1.5 and 8.5; with length 1
    // they fall on the end (1) and the start (0).
    if (distanceToList(shared->outline, pointAt(piece, std::min(kEndInset, length))) > kOnPiece) return false;
    if (distanceToList(shared->outline, pointAt(piece, std::max(0.0f, length - kEndInset))) > kOnPiece)
      return false;
  }
  if (!overlapping && !bridgeOnOutline(shared, bridge)) return false;
  const float span = length((listEnd(longer) - listStart(longer)));
  // A longer piece that is straight (path no longer than its chord plus the tolerance) joins only
  // if some middle of the shorter one is more than 0.5 from it. An overlapping pair lies within
  // 0.1, so it is refused here; a piece further along the line passes.
  if (listLength(longer) < span + kStraightSlack) return someMiddleApart(shorter, longer, kApartFromStraight);
  return true;
}

bool faceHasBendFold(const SceneDesign* design, const Face* face) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (touchesFace(f, face) && f->kind == kBendFold) return true;
  return false;
}

}  // namespace

// *nearest is written only when a loop comes closer than kNoHoleLoop, so callers must not read it
// when that value is returned.
float distanceToHoleLoops(const engine::Loop* loops, Point2D point, Point2D* nearest) {
  float best = kNoHoleLoop;
  for (const engine::Loop* loop = loops; loop; loop = loop->next) {
    if (!loop->items) continue;
    Point2D foot{};
    const float d = engine::nearestPointOnList(loop->items, point, &foot, nullptr, nullptr);
    if (d < best) {
      best = d;
      if (nearest) *nearest = foot;
    }
  }
  return best;
}

bool foldsContinue(const SceneDesign* design, const Fold* a, const Fold* b) {
  if (!design || !a || !b || !a->lineItems) return false;
  Face* shared = nullptr;
  // face1 of a is tried first. The null tests keep two folds that both lack a face from counting
  // as sharing one.
  if (a->face1 && (a->face1 == b->face1 || a->face1 == b->face2))
    shared = a->face1;
  else if (a->face2 && (a->face2 == b->face1 || a->face2 == b->face2))
    shared = a->face2;
  if (!shared) return false;
  const Face* beyondA = otherFaceOf(a, shared);
  const Face* beyondB = otherFaceOf(b, shared);
  const Point2D across = b->middle - a->middle;
  const float apart = length(across);
  // Also guards the division by apart. Example: middles 10 across and 10 up give u = (0.71, 0.71);
  // against a horizontal fold the cosine 0.71 is below 0.9, so the pair is refused.
  if (apart >= kNearMiddles) {
    const Point2D u{across.x / apart, across.y / apart};
    if (std::fabs(dot(u, a->direction)) <= kAlongLine || std::fabs(dot(u, b->direction)) <= kAlongLine)
      return false;
    if (std::fabs(dot(a->direction, b->direction)) <= kDirectionsAgree) return false;
  }
  // When both folds separate the same two faces, the hole, nesting and corner tests are skipped.
  if (beyondA != beyondB) {
    for (Point2D mid : {a->middle, b->middle}) {
      if (!shared->holes) continue;
      // A tie refuses the pair: a middle as near to a hole as to the outline may belong to the
      // hole's edge.
      if (distanceToList(shared->outline, mid) >= distanceToHoleLoops(shared->holes, mid, nullptr))
        return false;
    }
    for (const Face* beyond : {beyondA, beyondB}) {
      if (!beyond) continue;
      if (faceInsideOtherFaceBox(design, beyond) || bentFoldsMeetAtFace(design, beyond)) return false;
    }
  }
  // Reads the kinds as they stood before joining: numberGroups runs to its end before joinGroup
  // changes a kind.
  if (!faceHasBendFold(design, shared)) return false;
  return piecesJoinAlongFace(a, b, shared);
}

bool foldNearItemIsPreset(const SceneDesign* design, const engine::Item* item) {
  constexpr float kPresetReach = 1.4f;
  constexpr int16_t kPresetCreaseType = 2;
  constexpr int16_t kPresetCreaseLayer = 3;
  if (!item) return false;
  const Fold* fold = design ? findFoldNearItem(design, item, kPresetReach) : nullptr;
  if (fold && fold->presetAngle != 0.0f) return true;
  // Also reached when a fold was found but has no preset angle, or when there is no design, so the
  // item's own type and layer can still decide.
  return item->typeCode == kPresetCreaseType && item->pen == kPresetCreaseLayer;
}

namespace {

// A snapshot in list order, which memberShadowed relies on. It must be taken after the empty and
// duplicate folds are dropped, or it would hold freed pointers.
std::vector<Fold*> foldsOf(SceneDesign* design) {
  std::vector<Fold*> folds;
  for (Fold* f = design->folds; f; f = f->nextFold) folds.push_back(f);
  return folds;
}

float chord(const Fold* f) {
  return length(f->end - f->start);
}

// The shorter of two neighbouring folds takes no part in the grouping.
void markCloseNeighbours(const SceneDesign* design, const std::vector<Fold*>& folds) {
  // With caliper 0.5 the limit is 3.5. The distance runs from the shorter fold's middle to the
  // longer fold's items; on equal chords the earlier fold counts as the shorter.
  const float limit = 2.0f * design->caliper + 2.5f;
  for (size_t i = 0; i < folds.size(); ++i) {
    for (size_t j = i + 1; j < folds.size(); ++j) {
      Fold* shorter = chord(folds[j]) < chord(folds[i]) ? folds[j] : folds[i];
      const Fold* longer = shorter == folds[i] ? folds[j] : folds[i];
      // A fold already left out still marks its shorter neighbours, so in a tight bundle only the
      // longest may remain.
      if (distanceToList(longer->lineItems, shorter->middle) < limit) shorter->groupRole = kLeftOut;
    }
  }
}

// Group numbers from 11 in groupRole; returns how many groups there are.
int numberGroups(const SceneDesign* design, const std::vector<Fold*>& folds) {
  // One pass over the pairs hands out numbers, then groups are merged. A fold already in another
  // group moves to a's number, which can leave its old number with few or no members; joinGroup
  // accepts an empty group.
  int16_t next = kFirstGroup;
  for (size_t i = 0; i < folds.size(); ++i) {
    for (size_t j = i + 1; j < folds.size(); ++j) {
      Fold* a = folds[i];
      Fold* b = folds[j];
      if (a->groupRole < 0 || b->groupRole < 0 || !foldsContinue(design, a, b)) continue;
      const int16_t number = a->groupRole >= kFirstGroup   ? a->groupRole
                             : b->groupRole >= kFirstGroup ? b->groupRole
                                                           : next++;
      a->groupRole = b->groupRole = number;
    }
  }
  // Groups whose members continue each other merge into the lower number.
  for (int16_t low = kFirstGroup; low < next; ++low) {
    // After a merge high stays put, because the numbers above it move down by one. With groups 11,
    // 12 and 13, merging 12 into 11 turns 13 into 12, which is tested next.
    for (int16_t high = int16_t(low + 1); high < next;) {
      bool meet = false;
      for (const Fold* a : folds)
        for (const Fold* b : folds)
          if (!meet && a->groupRole == low && b->groupRole == high && foldsContinue(design, a, b))
            meet = true;
      if (!meet) {
        ++high;
        continue;
      }
      for (Fold* f : folds) {
        if (f->groupRole == high)
          f->groupRole = low;
        else if (f->groupRole > high)
          --f->groupRole;
      }
      --next;
    }
  }
  for (Fold* f : folds)
    if (f->groupRole < 0) f->groupRole = 0;
  // Counts the numbers in use from 11 up, so the caller can walk them without gaps in the range,
  // though a number may have no folds.
  return next - kFirstGroup;
}

bool endsNear(Point2D p, const Fold* f) {
  return length(f->start - p) <= kEndsMeet || length(f->end - p) <= kEndsMeet;
}

// Some later fold of the list ends by both ends of a member.
bool memberShadowed(const std::vector<Fold*>& folds, const std::vector<Fold*>& members) {
  for (const Fold* m : members) {
    // Only folds after the member in design order are compared, and they may belong to the same
    // group. One hit stops the whole group from being joined.
    const auto at = std::find(folds.begin(), folds.end(), m);
    for (auto it = at + 1; it < folds.end(); ++it)
      if (endsNear(m->start, *it) && endsNear(m->end, *it)) return true;
  }
  return false;
}

// Picks the side of the main fold that holds more of the group. A group fold scores 11 and another
// fold 1: two group folds and three others make 25, beating one group fold and nine others at 20.
// Ties go to face2. Must run while groupRole still holds the group number.
Face* chosenFace(const SceneDesign* design, const Fold* main, int16_t group) {
  auto score = [&](const Face* face) {
    int total = 0;
    for (const Fold* f = design->folds; f; f = f->nextFold)
      if (touchesFace(f, face)) total += f->groupRole == group ? 11 : 1;
    return total;
  };
  if (!main->face1) return main->face2;
  if (!main->face2) return main->face1;
  return score(main->face1) > score(main->face2) ? main->face1 : main->face2;
}

// A fold's extent along the joining direction, measured from the main fold's middle. It comes from
// the fold's end points, not from any bulge between them.
struct Range {
  Fold* fold;
  float low;
  float high;
};

Range rangeOf(Fold* f, Point2D origin, Point2D t) {
  const float s = dot(f->start - origin, t);
  const float e = dot(f->end - origin, t);
  return {f, std::min(s, e), std::max(s, e)};
}

// Extends the line forward along t over the ranges beyond its end.
void extendForward(Item** line, float* end, const std::vector<Range>& ranges, Point2D t) {
  // Each round takes the range that starts lowest among those reaching past the end. With the end
  // at 50 and ranges 55 to 80 and 75 to 100, it bridges 50 to 55, adds the first, then adds the
  // second from 80 on. The end moves forward each round, so the loop finishes.
  for (;;) {
    const Range* pick = nullptr;
    for (const Range& r : ranges)
      if (r.high > *end + kRangeSlack && (!pick || r.low < pick->low)) pick = &r;
    if (!pick) return;
    engine::ItemListPtr piece = copyAlong(pick->fold->lineItems, t);
    if (!piece) return;
    if (pick->low < *end - kRangeSlack) {
      // Overlapping: only its part beyond the end.
      const Point2D tip = listEnd(*line);
      Point2D foot{};
      float along = 0.0f;
      const Item* nearest = nullptr;
      engine::nearestPointOnList(piece.get(), tip, &foot, &along, &nearest);
      Item* rest = nullptr;
      for (Item* it = piece.get(); it; it = it->next) {
        if (it != nearest) continue;
        Item* after = it->next;
        // No remainder means the cut fell at the end of the item, so the piece continues with the
        // next one.
        rest = engine::cutPathItemAt(*it, foot).release();
        if (rest)
          rest->next = after;
        else
          rest = after;
        // Cuts the chain before the reset below; otherwise freeing the front part would free the
        // kept rest with it.
        it->next = nullptr;
        break;
      }
      piece.reset(rest);  // the part up to the cut goes
    } else if (length((listStart(piece.get()) - listEnd(*line))) > kRangeSlack) {
      engine::SegmentGeom bridge{};
      (void)bridgePieces(*line, piece.get(), &bridge);
      LineItem* link = engine::makeLine(bridge.start, bridge.end);
      // The link is made from the end points, then given the bridge's whole geometry so that a
      // curved bridge keeps its curve.
      link->geometry = bridge;
      link->typeCode = 0;
      link->pen = 1;
      engine::appendItem(line, link);
    }
    // The piece is empty when the cut left nothing. The end still advances, so the same range is
    // not picked again.
    if (piece) engine::appendItemChain(piece.release(), line);
    *end = pick->high;
  }
}

constexpr float kNoLength = 1e-4f;

// Frees the leading items of the list that have no length.
void dropLeadingStubs(Item** list) {
  // The last item stays even when it has no length, so a list that had items never becomes empty
  // here.
  while (*list && (*list)->next && engine::itemLength(*list) < kNoLength) {
    Item* stub = *list;
    *list = stub->next;
    // Detached first, since freeing works on a whole list and would take the following items too.
    stub->next = nullptr;
    engine::freeItemList(&stub);
  }
}

// Cuts the list where it passes nearest the point: the list keeps the part
// up to it, the part from it on is returned.
engine::ItemListPtr cutListAt(Item** list, Point2D p) {
  Point2D foot{};
  float along = 0.0f;
  const Item* nearest = nullptr;
  engine::nearestPointOnList(*list, p, &foot, &along, &nearest);
  for (Item** slot = list; *slot; slot = &(*slot)->next) {
    Item* item = *slot;
    if (item != nearest) continue;
    Item* rest = engine::cutPathItemAt(*item, foot).release();
    rest->next = item->next;
    item->next = nullptr;
    // A stub left before the cut is freed unless it is the first item; that one stays as the
    // list's head, and replaceStretch removes it.
    if (engine::itemLength(item) < kNoLength && slot != list) {
      *slot = nullptr;
      engine::freeItemList(&item);
    }
    dropLeadingStubs(&rest);
    return engine::ItemListPtr(rest);
  }
  return nullptr;
}

// The member's line takes the place of the stretch of the line between the
// points where the member starts and ends (the line and the member both run
// along t).
void replaceStretch(Item** line, const Fold* member, Point2D t) {
  // On a line from 0 to 100 with a member from 30 to 50, the first cut keeps 0 to 30, the second
  // splits off 50 to 100, and the stretch between is freed. The line is then rebuilt as 0 to 30,
  // the member, 50 to 100.
  engine::ItemListPtr piece = copyAlong(member->lineItems, t);
  if (!piece) return;
  engine::ItemListPtr middle = cutListAt(line, listStart(piece.get()));
  engine::ItemListPtr after = middle ? cutListAt(middle.head(), listEnd(piece.get())) : nullptr;
  middle.reset();
  // When the member starts where the line starts, only a stub is left before it; it goes, so the
  // line begins with the member.
  if (*line && !(*line)->next && engine::itemLength(*line) < kNoLength) engine::freeItemList(line);
  engine::appendItemChain(piece.release(), line);
  if (after && !(after->next) && engine::itemLength(after.get()) < kNoLength) after.reset();
  if (after) engine::appendItemChain(after.release(), line);
}

// Members inside the main fold's range are spliced in first, then the line grows forward and
// backward. The caller owns the result; the folds' own items are only copied.
engine::ItemListPtr joinedLineOf(Fold* main, const std::vector<Fold*>& members, Point2D origin, Point2D t) {
  std::vector<Range> ranges;
  for (Fold* m : members) ranges.push_back(rangeOf(m, origin, t));
  const Range own = rangeOf(main, origin, t);
  engine::ItemListPtr line = copyAlong(main->lineItems, t);
  for (const Range& r : ranges)
    if (r.fold != main && r.low >= own.low - kRangeSlack && r.high <= own.high + kRangeSlack)
      replaceStretch(line.head(), r.fold, t);
  float end = own.high;
  extendForward(line.head(), &end, ranges, t);
  // Growing backward reuses extendForward on the mirrored problem: the line is reversed and each
  // range negated with its ends swapped, so -80 to -50 becomes 50 to 80. The second reversal
  // restores the direction.
  engine::reverseItemList(line.head());
  const Point2D back{-t.x, -t.y};
  for (Range& r : ranges) r = {r.fold, -r.high, -r.low};
  float start = -own.low;
  extendForward(line.head(), &start, ranges, back);
  engine::reverseItemList(line.head());
  return line;
}

void joinGroup(SceneDesign* design, const std::vector<Fold*>& folds, int16_t group) {
  std::vector<Fold*> members;
  for (Fold* f : folds)
    if (f->groupRole == group) members.push_back(f);
  // Returning here leaves the group numbers in place; joinFoldPieces clears them afterwards.
  if (members.empty() || memberShadowed(folds, members)) return;
  Fold* main = members.front();
  for (Fold* m : members)
    if (listLength(m->lineItems) > listLength(main->lineItems)) main = m;
  Face* face = chosenFace(design, main, group);
  if (!face) return;
  // Overwrites the group number, so the face has to be chosen before this loop.
  for (Fold* m : members) {
    m->groupRole = kMember;
    m->savedKind = m->kind;
  }
  main->groupRole = kMainFold;
  if (members.size() > size_t(kMostFoldGroups)) members.resize(kMostFoldGroups);
  Point2D foot{};
  const Item* nearest = nullptr;
  float along = 0.0f;
  // The outline's tangent nearest the main fold's middle gives the joining direction; the main
  // fold's own direction serves when no line element is found.
  engine::nearestPointOnList(face->outline, main->middle, &foot, &along, &nearest);
  Point2D t = main->direction;
  if (const LineItem* element = engine::asLine(nearest)) engine::segmentTangentAt(element->geometry, foot, t);
  std::sort(members.begin(), members.end(),
            [&](const Fold* x, const Fold* y) { return dot(x->middle, t) < dot(y->middle, t); });

  float total = 0.0f;
  bool eachOpposite = true;
  for (Fold* m : members) {
    total += listLength(m->lineItems);
    Fold* single[1] = {m};
    const Face* beyond = otherFaceOf(m, face);
    if (!beyond || !hasOppositeFold(design, beyond, single, 1)) eachOpposite = false;
  }
  const bool opposite = hasOppositeFold(design, face, members.data(), int(members.size()));
  // With an outline of 400, pieces of 120 and 90 total 210, over half, so the group dissolves.
  // Otherwise it stays if the group has an opposite fold on the shared face, or if each member has
  // one on its own face beyond.
  if (total > 0.5f * listLength(face->outline) || (!opposite && !eachOpposite)) {
    for (Fold* m : members) m->groupRole = m->savedKind = m->kind = 0;
    main->groupRole = 0;
    return;
  }
  for (Fold* m : members) {
    m->groupFace = face;
    m->otherFace = otherFaceOf(m, face);
    // When several members share a face beyond, the last one in order along t decides its kind.
    if (m->otherFace) m->otherFace->kind = m == main ? 1 : 2;
  }
  // The joined line runs the way the main fold does.
  if (dot(t, main->direction) < 0.0f) t = {-t.x, -t.y};
  // Releases the line of an earlier run before the new one takes its place.
  engine::freeItemList(&main->joinedLine);
  main->joinedLine = joinedLineOf(main, members, main->middle, t).release();
  const float span = length((listEnd(main->joinedLine) - listStart(main->joinedLine)));
  // The small margin keeps rounding from counting as a bend: for a span of 100 the path must
  // exceed 100.02.
  if (listLength(main->joinedLine) > 1.0001f * span + 0.01f) main->kind = kBendFold;
}

}  // namespace

// The steps depend on their order: roles are cleared, folds dropped, the list taken, close
// neighbours marked, groups numbered and only then joined, since each step reads the groupRole
// values left by the one before.
void joinFoldPieces(SceneDesign* design, engine::EngineContext* workspace) {
  if (!design || !design->faces || !design->faces->nextFace) return;
  for (Fold* f = design->folds; f; f = f->nextFold) f->groupRole = 0;
  const FoldForget forget = [&](Fold* f) { forgetFold(workspace, design, f); };
  dropEmptyFolds(design, forget);
  dropDuplicateFolds(design, forget);
  const std::vector<Fold*> folds = foldsOf(design);
  markCloseNeighbours(design, folds);
  const int groups = numberGroups(design, folds);
  if (groups >= 1 && groups <= kMostFoldGroups) {
    for (int16_t g = kFirstGroup; g < kFirstGroup + groups; ++g) joinGroup(design, folds, g);
  }
  for (Fold* f : folds) {
    // Catches groups that joinGroup left alone and, when there were more than 40, all the numbered
    // ones.
    if (f->groupRole > 9) f->groupRole = 0;
    if (f->groupRole == 3 || f->groupRole == 4) engine::setListType(f->lineItems, 0);
  }
}

}  // namespace fold
