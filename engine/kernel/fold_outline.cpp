/*
 * Turns a section's lines and Beziers into one closed outline, run counter-clockwise by its end
 * points, with inner loops optionally appended to the same list. foldOutline drives the work: it
 * copies the section's path items, splits them at their crossings, then finds the outside either
 * with the path follower or with the walk in traceOuterBoundary. That walk and the inner loop
 * search both start at the lowest-left point and let bestStep pick the sharpest right turn at each
 * junction. Items shared with the outline must be removed before the inner search, or it would
 * find the outline again.
 */
#include "engine/kernel/fold_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// Slightly less than straight up, so that a first step straight down scores 0.01 instead of
// landing on the wrap between 0 and two pi.
constexpr float kStartHeading = std::numbers::pi_v<float> / 2.0f - 0.01f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Larger than any turn score (below 6.29), so a step scored with it is taken only when no other
// candidate exists.
constexpr float kAvoided = 10.0f;
constexpr int kMaxRepeats = 6;
constexpr float kBoxShare = 0.98f;
constexpr int16_t kOutlinePen = 1;
constexpr float kRetryTolerance = 0.015f;
constexpr double kSliverShare = 0.03;
// The path follower's turn side that keeps to the outside of a path run
// clockwise from its lowest-left point upwards.
constexpr int kOutsideTurn = 0;

// Compares each axis separately, so two points can match while lying almost 1.41 tolerances apart
// on the diagonal.
bool near(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) < kPointTolerance && std::fabs(a.y - b.y) < kPointTolerance;
}

bool isPath(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

float angleOf(Point2D from, Point2D to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

float wrapTurn(float d) {
  while (d < 0.0f) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return d;
}

// A copy of the item running from its other end.
Item* reversedCopy(const Item& item) {
  Item* copy = copyItem(&item);
  if (auto* line = asLine(copy)) {
    reverseSegment(line->geometry);
  } else if (copy->kind == ItemKind::Bezier) {
    // Swapping the ends and the control points together keeps the curve's shape and changes only
    // its direction.
    auto* b = static_cast<BezierItem*>(copy);
    std::swap(b->start, b->end);
    std::swap(b->control1, b->control2);
  }
  return copy;
}

// The path items of a list, in a pool whose members are taken out as the
// walks use them.
struct Pool {
  // The pool stores pointers into the caller's list, so that list must stay alive and unchanged
  // while the pool is in use.
  explicit Pool(const Item* items) {
    for (const Item* i = items; i; i = i->next)
      if (isPath(i)) members.push_back(i);
    used.assign(members.size(), false);
  }
  std::vector<const Item*> members;
  std::vector<bool> used;
  // Covers the end points of used and unused members alike; the bulge of a curve between its ends
  // is not counted.
  BoundingBox box() const {
    BoundingBox b;
    for (const Item* i : members)
      for (Point2D p : {pathStart(*i), pathEnd(*i)}) {
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
      }
    return b;
  }
  // The lowest point of the unused members, the leftmost of equal height.
  bool lowestLeft(Point2D* out) const {
    // While found is false *out is not read, so the caller need not set it. Heights within the
    // tolerance count as equal, and then the smaller x wins.
    bool found = false;
    for (size_t k = 0; k < members.size(); ++k) {
      if (used[k]) continue;
      for (Point2D p : {pathStart(*members[k]), pathEnd(*members[k])})
        if (!found || p.y < out->y - kPointTolerance ||
            (std::fabs(p.y - out->y) <= kPointTolerance && p.x < out->x)) {
          *out = p;
          found = true;
        }
    }
    return found;
  }
};

// A step of a walk: member k, run forward or backward from the point.
struct Step {
  int member = -1;
  bool reversed = false;
  Point2D end;
};

// Tries each unused member from both ends and keeps the lowest score, the earlier member winning a
// tie. A member stays -1 when nothing continues from the point.
template <class Score>
Step bestStep(const Pool& pool, Point2D at, Score score) {
  Step best;
  float bestValue = 0.0f;
  for (size_t k = 0; k < pool.members.size(); ++k) {
    if (pool.used[k]) continue;
    const Item& item = *pool.members[k];
    for (bool reversed : {false, true}) {
      const Point2D from = reversed ? pathEnd(item) : pathStart(item);
      const Point2D to = reversed ? pathStart(item) : pathEnd(item);
      // Skipping items whose ends coincide means a step always moves away from the point, which
      // collectInnerLoops needs when it divides by the step's length.
      if (!near(from, at) || near(from, to)) continue;
      const float value = score(to, static_cast<int>(k));
      if (best.member < 0 || value < bestValue) {
        best = Step{static_cast<int>(k), reversed, to};
        bestValue = value;
      }
    }
  }
  return best;
}

Item* stepCopy(const Pool& pool, const Step& step, Point2D at) {
  const Item& item = *pool.members[size_t(step.member)];
  Item* copy = step.reversed ? reversedCopy(item) : copyItem(&item);
  // The item may start up to a tolerance away from the walk's point; moving its start there makes
  // consecutive copies meet exactly.
  moveItemEnd(kMoveStart, at, *copy);
  return copy;
}

// Adds straight distances between end points, matching signedArea, which also replaces curves by
// their chords.
double listLength(const Item* list) {
  double length = 0.0;
  for (const Item* i = list; i; i = i->next) {
    const Point2D p = pathStart(*i);
    const Point2D q = pathEnd(*i);
    length += hypotLength(q - p);
  }
  return length;
}

// The shoelace sum over a closed chain, positive when counter-clockwise. The square (0,0), (2,0),
// (2,2), (0,2) adds 0, 4, 4 and 0, giving 8 / 2 = 4.
double signedArea(const Item* list) {
  double area = 0.0;
  for (const Item* i = list; i; i = i->next) {
    const Point2D p = pathStart(*i);
    const Point2D q = pathEnd(*i);
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  return area / 2.0;
}

// The list in reverse order, each item running the other way.
void makeCounterclockwise(Item** list) {
  // An empty list or one of zero area is left as it is.
  if (!*list || signedArea(*list) >= 0.0) return;
  Item* reversed = nullptr;
  while (Item* item = *list) {
    *list = item->next;
    if (auto* line = asLine(item)) {
      reverseSegment(line->geometry);
    } else if (item->kind == ItemKind::Bezier) {
      auto* b = static_cast<BezierItem*>(item);
      std::swap(b->start, b->end);
      std::swap(b->control1, b->control2);
    }
    item->next = reversed;
    reversed = item;
  }
  *list = reversed;
}

// The path traced from the lowest-left point upwards, turning right, in
// the path follower's repeat mode; null when it does not close.
Item* followOutline(Item** lines, float tolerance) {
  Pool pool(*lines);
  Point2D start;
  if (!pool.lowestLeft(&start)) return nullptr;
  // The tree is built on copies, so the caller's lines remain available for a second attempt with
  // another tolerance.
  Item* copies = copyItemList(*lines);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copies, 0, &tree);
  Point2D end = start;
  Item* path = followPathFromSectionMode(tree, start, std::numbers::pi_v<float> / 2.0f, end, kOutsideTurn, tolerance,
                                         kFollowUntilRepeat);
  freeItemTree(&tree);
  if (path) {
    Item* last = nullptr;
    lastItem(path, &last);
    if (!near(pathStart(*path), pathEnd(*last))) freeItemList(&path);
  }
  return path;
}

// Whether the two items follow the same path (either way round).
bool samePath(const Item& a, const Item& b) {
  const Point2D as = pathStart(a), ae = pathEnd(a), bs = pathStart(b), be = pathEnd(b);
  if (!((near(as, bs) && near(ae, be)) || (near(as, be) && near(ae, bs)))) return false;
  const auto* la = asLine(&a);
  const auto* lb = asLine(&b);
  // With the ends already matched, a difference in length tells an arc from a straight line
  // between the same points.
  if (la && lb) return std::fabs(la->geometry.length - lb->geometry.length) < kPointTolerance;
  return a.kind == b.kind;
}

// The section's lines copied, split where they cross, in line type 14.
Item* preparedCopies(ItemTreeNode* section) {
  Item* leaves = nullptr;
  collectItemNodes(section, &leaves);
  Item* copies = nullptr;
  Item** tail = &copies;
  for (const Item* i = leaves; i; i = i->next) {
    if (!isPath(i)) continue;
    *tail = copyItem(i);
    (*tail)->next = nullptr;
    tail = &(*tail)->next;
  }
  if (!copies) return nullptr;
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copies, 0, &tree);
  // Intersecting the tree with itself splits the items at their mutual crossings, so the walks can
  // change from one item to another there.
  intersectItemTrees(tree, tree, kPointTolerance);
  Item* split = nullptr;
  collectItemNodes(tree, &split);
  // The items gathered in split are used after this, so the tree must go without taking them
  // along.
  releaseItemTree(&tree);
  setListType(split, kFoldOutlineLineType);
  for (Item* i = split; i; i = i->next) i->pen = kOutlinePen;
  return split;
}

}  // namespace

// Members are not marked as used, so the walk may pass along an open line and return. The result
// is null unless the walk closes, spans nearly the whole box and encloses enough area.
ItemListPtr traceOuterBoundary(const Item* items) {
  Pool pool(items);
  Point2D start;
  if (!pool.lowestLeft(&start)) return nullptr;
  Item* boundary = nullptr;
  Item** tail = &boundary;
  std::vector<Point2D> starts;
  Point2D at = start;
  float heading = kStartHeading;
  bool anyChosen = false;
  Point2D lastStart;
  int repeats = 0;
  bool closed = false;
  while (!closed && repeats <= kMaxRepeats) {
    const Step step = bestStep(pool, at, [&](Point2D to, int) {
      // A step straight back would score 0 and beat all others, so returning to the previous point
      // is allowed only at a dead end.
      if (anyChosen && near(to, lastStart)) return kAvoided;
      // Measures the turn counter-clockwise from the backward direction, so the lowest score is
      // the sharpest right turn. Heading up, a step to the right scores 1.57, straight on 3.14 and
      // to the left 4.71.
      return wrapTurn(angleOf(at, to) - heading + std::numbers::pi_v<float>);
    });
    if (step.member < 0) break;
    *tail = stepCopy(pool, step, at);
    tail = &(*tail)->next;
    starts.push_back(at);
    heading = angleOf(at, step.end);
    at = step.end;
    anyChosen = true;
    lastStart = starts.back();
    closed = near(at, start);
    // Counts arrivals at points the walk has already left; the seventh ends it, which stops a walk
    // circling without reaching its start.
    if (!closed && std::any_of(starts.begin(), starts.end(), [&](Point2D s) { return near(s, at); })) ++repeats;
  }
  const BoundingBox all = pool.box();
  Pool walked(boundary);
  const BoundingBox got = walked.box();
  // Compares width plus height: for lines spanning 100 by 50 the walk must reach 0.98 * 150 = 147.
  const bool covers = (got.xmax - got.xmin) + (got.ymax - got.ymin) >=
                      kBoxShare * ((all.xmax - all.xmin) + (all.ymax - all.ymin));
  // A walk that only went out and back along open lines encloses nothing.
  const bool encloses = boundary && std::fabs(signedArea(boundary)) >= kSliverShare * listLength(boundary);
  ItemListPtr traced{boundary};
  if (!closed || repeats > kMaxRepeats || !covers || !encloses) traced.reset();
  return traced;
}

// Repeatedly walks from the lowest-left unused point until it meets its own chain or a dead end.
// Loops are appended to *loops as copies; the return is 1 if a loop ran clockwise.
int collectInnerLoops(const Item* items, int mode, Loop** loops) {
  Pool pool(items);
  int result = 0;
  Point2D first;
  while (pool.lowestLeft(&first)) {
    std::vector<int> chainMembers;
    std::vector<Point2D> chainStarts;
    std::vector<Item*> chain;
    Point2D at = first;
    Point2D heading{0.0f, 1.0f};
    int loopFrom = -1;
    while (loopFrom < 0) {
      const Step step = bestStep(pool, at, [&](Point2D to, int k) {
        if (std::find(chainMembers.begin(), chainMembers.end(), k) != chainMembers.end()) return kAvoided;
        const Point2D d = to - at;
        // The signed turn from the heading: negative to the right, 0 straight on, positive to the
        // left, so the lowest value again turns right most sharply.
        return std::atan2(cross(heading, d), dot(heading, d));
      });
      if (step.member < 0 ||
          std::find(chainMembers.begin(), chainMembers.end(), step.member) != chainMembers.end())
        break;
      chain.push_back(stepCopy(pool, step, at));
      chainMembers.push_back(step.member);
      chainStarts.push_back(at);
      const float length = hypotLength(step.end - at);
      heading = Point2D{(step.end.x - at.x) / length, (step.end.y - at.y) / length};
      at = step.end;
      // The loop may close on a later point than the first. If starts A, B, C, D lead back to C,
      // loopFrom is 2, and the items from A and B are freed below as a mere lead-in.
      for (size_t s = 0; s < chainStarts.size(); ++s)
        if (near(chainStarts[s], at)) loopFrom = static_cast<int>(s);
    }
    // Every member the chain used leaves the pool, loop or dead end.
    for (int k : chainMembers) pool.used[size_t(k)] = true;
    Item* loopItems = nullptr;
    Item** tail = &loopItems;
    for (size_t s = 0; s < chain.size(); ++s) {
      if (loopFrom >= 0 && static_cast<int>(s) >= loopFrom) {
        *tail = chain[s];
        tail = &chain[s]->next;
      } else {
        freeItem(&chain[s]);
      }
    }
    if (!loopItems) continue;
    if (signedArea(loopItems) < 0.0) {
      result = 1;
      // In this mode a clockwise loop is dropped and ends the search, but loops found earlier stay
      // in *loops. In other modes it is kept as it runs.
      if (mode == kInnerAfterOverlapCheck) {
        freeItemList(&loopItems);
        break;
      }
    }
    Loop* loop = newLoop();
    loop->items = loopItems;
    appendLoop(loop, loops);
  }
  return result;
}

// Without the boundary walk innerMode is ignored and the status stays plain. The caller owns the
// result, which is null when no closed outline was found; status may be null.
ItemListPtr foldOutline(ItemTreeNode* section, bool useBoundaryWalk, int innerMode, int32_t* status) {
  if (status) *status = kFoldOutlinePlain;
  if (!section) return nullptr;
  ItemListPtr lines{preparedCopies(section)};
  if (!useBoundaryWalk) {
    ItemListPtr path{followOutline(lines.head(), kPointTolerance)};
    // The looser tolerance is tried only after the normal one gave no closed path.
    if (!path) path.reset(followOutline(lines.head(), kRetryTolerance));
    makeCounterclockwise(path.head());
    return path;
  }
  ItemListPtr outline = traceOuterBoundary(lines.get());
  makeCounterclockwise(outline.head());
  if (outline && innerMode != kOutlineOnly) {
    // What the outline runs along leaves the lines the inner search sees.
    Item** slot = lines.head();
    while (*slot) {
      bool along = false;
      for (const Item* o = outline.get(); o && !along; o = o->next) along = samePath(**slot, *o);
      if (along) {
        Item* gone = *slot;
        *slot = gone->next;
        freeItem(&gone);
      } else {
        // The slot advances only when its item is kept; after a removal it already refers to the
        // next one.
        slot = &(*slot)->next;
      }
    }
    Loop* loops = nullptr;
    const int reported = collectInnerLoops(lines.get(), innerMode, &loops);
    // Any loop found outranks the reported value, so the open status is set only when the search
    // stopped at a clockwise loop before keeping one.
    if (loops) {
      appendItemChain(collectLoopItems(&loops).release(), outline.head());
      if (status) *status = kFoldOutlineInnerAdded;
    } else if (reported && status) {
      *status = kFoldOutlineInnerOpen;
    }
  }
  return outline;
}

}  // namespace engine
