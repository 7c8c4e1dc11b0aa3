#include "fold/faces/design_base_face.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/broken_fold_joining.h"
#include "fold/creases/dropped_folds.h"
#include "fold/creases/fold_cleanup.h"
#include "fold/creases/fold_order.h"
#include "fold/creases/fold_stack.h"
#include "fold/creases/fold_tests.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/outlines/face_outlines.h"
#include "fold/outlines/face_tests.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/curved_faces.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kPresetAngle = 1e-5f;
constexpr float kEndMargin = 0.1f;
constexpr float kSharedOutline = 0.02f;
constexpr float kLoopNear = 0.02f;
constexpr float kRefitReach = 0.5f;
constexpr float kRunsBack = 0.05f;
constexpr float kRunsBackSpan = 1.0f;
constexpr float kReversingTurn = -0.98f;
constexpr float kRelativeChord = 0.5f;
constexpr int16_t kPlainLineType = 14;
constexpr int16_t kOutlineLineType = 0;
constexpr int16_t kConstructionLineType = 99;
constexpr float kHoleOnOutline = engine::kPointTolerance;
constexpr int kFaceItemBound = 29900;
constexpr int16_t kMemberRole = 2;
constexpr int16_t kActive = 0;
constexpr int16_t kSetAside = 1;

Fold** tailOf(Fold** list) {
  while (*list) list = &(*list)->nextFold;
  return list;
}

void append(Fold** list, Fold* fold) {
  fold->nextFold = nullptr;
  *tailOf(list) = fold;
}

bool hasPreset(const Fold* fold) {
  return std::fabs(fold->presetAngle) > kPresetAngle;
}

// Unlinks the folds the test picks from the fold list and frees them, their
// other holders (groups, mates, faces, snapshots...) letting go first.
template <class Test>
void dropFolds(engine::EngineContext* workspace, SceneDesign* design, Test drop) {
  Fold** slot = &design->folds;
  while (*slot) {
    Fold* fold = *slot;
    if (!drop(fold)) {
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    fold->nextFold = nullptr;
    forgetFold(workspace, design, fold);
    freeFold(&fold);
  }
}

// Folds of the fold list that the fold order misses join its end, so that
// taking the list from the order loses none.
void keepEveryFoldInOrder(SceneDesign* design) {
  Fold** tail = &design->foldOrder;
  std::vector<const Fold*> ordered;
  for (; *tail; tail = &(*tail)->nextInOrder) ordered.push_back(*tail);
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (std::find(ordered.begin(), ordered.end(), f) != ordered.end()) continue;
    f->nextInOrder = nullptr;
    *tail = f;
    tail = &f->nextInOrder;
  }
}

void markBaseFace(SceneDesign* design, Face* face) {
  for (Face* f = design->faces; f; f = f->nextFace) f->placed = 0;
  face->placed = 1;
  design->baseFace = face;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, face));
}

// The fold's faces exchanged, its line turned round and valueF negated.
void relinkSides(Fold* fold) {
  std::swap(fold->face1, fold->face2);
  std::swap(fold->start, fold->end);
  fold->direction = {-fold->direction.x, -fold->direction.y};
  fold->valueF = -fold->valueF;
}

// Step 3: folds with a preset angle that lack a face go to the side list.
Fold* setPresetFoldsAside(SceneDesign* design) {
  Fold* aside = nullptr;
  Fold** slot = &design->folds;
  while (*slot) {
    Fold* fold = *slot;
    if (!hasPreset(fold) || (fold->face1 && fold->face2)) {
      slot = &fold->nextFold;
      continue;
    }
    if (!fold->face1) {
      relinkSides(fold);
      fold->face2 = nullptr;
    }
    fold->nearFace = fold->face1;
    fold->farFace = nullptr;
    *slot = fold->nextFold;
    append(&aside, fold);
    design->hasPresetFolds = 1;
  }
  return aside;
}

// Step 6: sub-folds left provisional become active when another fold of
// their parent is not.
void activateSubFolds(SceneDesign* design) {
  std::vector<std::pair<Fold*, Fold*>> subFolds;
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (f->groupRole > 0 && f->broken == kSetAside) subFolds.emplace_back(f, getParentFold(design, f));
  for (auto& [fold, parent] : subFolds) {
    bool otherState = false;
    for (Fold* f = design->folds; f && !otherState; f = f->nextFold)
      if (f != parent && f->groupRole >= kMemberRole && f->broken != kSetAside &&
          getParentFold(design, f) == parent)
        otherState = true;
    if (!otherState) continue;
    for (auto& [member, memberParent] : subFolds)
      if (memberParent == parent) member->broken = kActive;
  }
}

// Step 7: a second walk of the active folds touching the base face, highest
// group priority first, short folds last.
void rewalkFromBaseFace(engine::EngineContext* workspace, SceneDesign* design) {
  Face* base = design->baseFace;
  for (Face* f = design->faces; f; f = f->nextFace) f->placed = 0;
  base->placed = 1;
  for (Fold* f = design->folds; f; f = f->nextFold) f->broken = f->locked;
  std::vector<Fold*> front;
  Fold** slot = &design->folds;
  while (*slot) {
    Fold* fold = *slot;
    if (fold->broken != kActive || (fold->nearFace != base && fold->farFace != base)) {
      slot = &fold->nextFold;
      continue;
    }
    if (fold->farFace == base) flipFold(fold);
    *slot = fold->nextFold;
    front.push_back(fold);
  }
  std::stable_sort(front.begin(), front.end(), [design](const Fold* a, const Fold* b) {
    return foldGroupPriority(design, a) > foldGroupPriority(design, b);
  });
  const float shortest = 2.0f * design->caliper + 3.0f;
  std::stable_partition(front.begin(), front.end(), [shortest](const Fold* f) {
    return engine::pointDistance(f->start, f->end) >= shortest;
  });
  Fold* stack = nullptr;
  for (Fold* f : front) append(&stack, f);
  design->foldStack = nullptr;
  procfoldstack(workspace, design, kRerootAfterChange, 1, &stack);
  Fold* placed = design->foldStack;
  *tailOf(&placed) = design->folds;
  design->folds = placed;
  design->foldStack = nullptr;
}

// The distance along the fold's line of the outline point nearest to the
// fold's middle.
float nearestOutlineAlong(const Face* face, const Fold* fold) {
  Point2D best = fold->middle;
  float bestDistance = -1.0f;
  for (const Item* item = face->outline; item; item = item->next) {
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(fold->middle, *item, &nearest, &along, &distance);
    if (bestDistance < 0.0f || distance < bestDistance) bestDistance = distance, best = nearest;
  }
  return (best.x - fold->start.x) * fold->direction.x + (best.y - fold->start.y) * fold->direction.y;
}

bool failsOnFace(const Face* face, const Fold* fold) {
  if (!face->outline) return false;
  const float length = engine::pointDistance(fold->start, fold->end);
  const float along = nearestOutlineAlong(face, fold);
  return along < kEndMargin || along > length - kEndMargin;
}

// The steps of the scene's animations that set the fold's angle set the
// other fold's instead.
void handAnimationStepsTo(engine::EngineContext* workspace, const Fold* fold, Fold* takeOver) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  const auto redirect = [fold, takeOver](StateSnapshot* snapshot) {
    for (; snapshot; snapshot = snapshot->next)
      for (FoldState* state = snapshot->foldStates; state; state = state->next)
        if (state->fold == fold) state->fold = takeOver;
  };
  for (engine::SceneAnimation& animation : scene->animations) {
    Animation* frames = animation.frames.get();
    if (!frames) continue;
    redirect(frames->toPlay);
    redirect(frames->played);
    for (int32_t k = 0; frames->entries && k < frames->entryCount; ++k) redirect(frames->entries[k].snapshot);
  }
}

// A set-aside fold between the same two faces, other than those that gave
// their place away in this pass.
Fold* setAsideFoldJoining(SceneDesign* design, const Fold* fold, const Face* a, const Face* b,
                          const std::vector<const Fold*>& gaveWay) {
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (f != fold && f->broken != kActive && std::find(gaveWay.begin(), gaveWay.end(), f) == gaveWay.end() &&
        ((f->face1 == a && f->face2 == b) || (f->face1 == b && f->face2 == a)))
      return f;
  return nullptr;
}

Point2D itemMiddle(const Item& item) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  Point2D p;
  engine::evalCurvePoint(form, 0.5f, p);
  return p;
}

// The fold's elements again: the items of its first face's outline whose
// middles lie on its second face's outline.
void rebuildAlongSharedOutline(Fold* fold) {
  Item* shared = nullptr;
  Item** tail = &shared;
  for (const Item* item = fold->face1->outline; item; item = item->next) {
    if (engine::distanceToList(itemMiddle(*item), fold->face2->outline) >= kSharedOutline) continue;
    *tail = engine::copyItem(item);
    (*tail)->next = nullptr;
    tail = &(*tail)->next;
  }
  if (!shared) return;
  engine::freeItemList(&fold->lineItems);
  fold->lineItems = shared;
  refreshFoldData(fold);
  if (foldSidesSplit(fold)) relinkSides(fold);
}

Point2D unitTangent(const Item& item, float t) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, t, frame);
  return frame.tangent;
}

// Removes every element B between A and C where the path turns back at both
// joints and B is shorter than a quarter of A and C together; C then starts
// at A's end.
void removeZigZags(Fold* fold) {
  Item* a = fold->lineItems;
  while (a && a->next && a->next->next) {
    Item* b = a->next;
    Item* c = b->next;
    const bool backAtStart =
        engine::dotProduct(unitTangent(*a, 1.0f), unitTangent(*b, 0.0f)) < kReversingTurn;
    const bool backAtEnd = engine::dotProduct(unitTangent(*b, 1.0f), unitTangent(*c, 0.0f)) < kReversingTurn;
    if (backAtStart && backAtEnd &&
        engine::itemLength(b) < 0.25f * (engine::itemLength(a) + engine::itemLength(c))) {
      a->next = c;
      b->next = nullptr;
      engine::freeItem(&b);
      engine::moveItemEnd(engine::kMoveStart, engine::curveItemEnd(*a), *c);
      continue;
    }
    a = b;
  }
}

// The place along the outline (its length up to the nearest point) of the
// point, and the outline's unit direction there.
float placeAlongOutline(const Item* outline, Point2D p, Point2D* direction) {
  float best = -1.0f, place = 0.0f, walked = 0.0f;
  for (const Item* item = outline; item; item = item->next) {
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(p, *item, &nearest, &along, &distance);
    const float length = engine::itemLength(item);
    if (best < 0.0f || distance < best) {
      best = distance;
      place = walked + along;
      *direction = unitTangent(*item, length > 0.0f ? along / length : 0.0f);
    }
    walked += length;
  }
  return place;
}

}  // namespace

void orderFoldElements(Fold* fold, const Face* face) {
  if (!fold || !face || !face->outline || !fold->lineItems || !fold->lineItems->next) return;
  struct Placed {
    Item* item;
    float place;
  };
  std::vector<Placed> placed;
  float agreement = 0.0f;
  for (Item* item = fold->lineItems; item; item = item->next) {
    Point2D along;
    placed.push_back({item, placeAlongOutline(face->outline, itemMiddle(*item), &along)});
    agreement += engine::dotProduct(unitTangent(*item, 0.5f), along) * engine::itemLength(item);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.place < b.place; });
  // The outline is a ring: the elements start after the widest gap between
  // neighbours, which is where the fold leaves the outline.
  const float perimeter = engine::itemListLength(face->outline);
  size_t first = 0;
  float widest = placed.front().place + perimeter - placed.back().place;
  for (size_t k = 1; k < placed.size(); ++k)
    if (placed[k].place - placed[k - 1].place > widest)
      widest = placed[k].place - placed[k - 1].place, first = k;
  std::rotate(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(first), placed.end());
  // Elements running against the outline keep their own direction: the
  // order goes against the outline too.
  if (agreement < 0.0f) std::reverse(placed.begin(), placed.end());
  Item** tail = &fold->lineItems;
  for (const Placed& p : placed) {
    *tail = p.item;
    tail = &p.item->next;
  }
  *tail = nullptr;
}

void refitFoldToFaces(engine::EngineContext* /*workspace*/, SceneDesign* /*design*/, Fold* fold) {
  if (!fold) return;
  if (fold->lineItems && fold->face1 && fold->face2 && fold->face1->outline && fold->face2->outline) {
    // The ends of the stretch of outline the two faces share.
    std::vector<Point2D> starts, ends;
    for (const Item* item = fold->face1->outline; item; item = item->next) {
      if (engine::distanceToList(itemMiddle(*item), fold->face2->outline) >= kSharedOutline) continue;
      starts.push_back(engine::curveItemStart(*item));
      ends.push_back(engine::curveItemEnd(*item));
    }
    std::vector<Point2D> stretchEnds;
    const auto among = [](const std::vector<Point2D>& points, Point2D p) {
      return std::any_of(points.begin(), points.end(),
                         [p](Point2D q) { return engine::pointsCoincide(p, q); });
    };
    for (Point2D p : starts)
      if (!among(ends, p)) stretchEnds.push_back(p);
    for (Point2D p : ends)
      if (!among(starts, p)) stretchEnds.push_back(p);
    // Each end takes the nearest stretch end within reach; when both would
    // take the same one, the nearer keeps it and the other looks further.
    const auto nearestEnd = [&stretchEnds](Point2D p, int skip) {
      int found = -1;
      float best = kRefitReach;
      for (int k = 0; k < static_cast<int>(stretchEnds.size()); ++k) {
        const float d = engine::pointDistance(p, stretchEnds[static_cast<size_t>(k)]);
        if (k != skip && d <= best) best = d, found = k;
      }
      return found;
    };
    Item* last = fold->lineItems;
    while (last->next) last = last->next;
    const Point2D start = engine::curveItemStart(*fold->lineItems);
    const Point2D end = engine::curveItemEnd(*last);
    int toStart = nearestEnd(start, -1);
    int toEnd = nearestEnd(end, -1);
    if (toStart >= 0 && toStart == toEnd) {
      const Point2D shared = stretchEnds[static_cast<size_t>(toStart)];
      if (engine::pointDistance(start, shared) <= engine::pointDistance(end, shared))
        toEnd = nearestEnd(end, toStart);
      else
        toStart = nearestEnd(start, toEnd);
    }
    if (toStart >= 0)
      engine::moveItemEnd(engine::kMoveStart, stretchEnds[static_cast<size_t>(toStart)], *fold->lineItems);
    if (toEnd >= 0) engine::moveItemEnd(engine::kMoveEnd, stretchEnds[static_cast<size_t>(toEnd)], *last);
    refreshFoldData(fold);
  }
  if (!fold->lineItems) {
    fold->broken = kSetAside;
    return;
  }
  fold->locked = fold->broken;
  fold->broken = kActive;
}

namespace {

engine::BoundingBox widened(const engine::BoundingBox& box, float margin) {
  return {box.xmin - margin, box.xmax + margin, box.ymin - margin, box.ymax + margin};
}

bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Hole pieces that are really outline: the plain pieces (line type 14)
// and, where the holes reach the outline's box, every piece whose middle
// lies on an outline item that is not a construction line (99). They become
// line type 0, and when any did, the holes keep only their other pieces
// (holes left empty go). The design's copies share the holes.
void dropHolePiecesOnOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!face->holes) return;
  engine::BoundingBox holesBox = engine::loopBox(*face->holes);
  for (const engine::Loop* hole = face->holes->next; hole; hole = hole->next) {
    const engine::BoundingBox box = engine::loopBox(*hole);
    holesBox = {std::min(holesBox.xmin, box.xmin), std::max(holesBox.xmax, box.xmax),
                std::min(holesBox.ymin, box.ymin), std::max(holesBox.ymax, box.ymax)};
  }
  bool reachesOutline = false;
  if (face->outline) {
    engine::BoundingBox outlineBox;
    engine::itemListBox(face->outline, &outlineBox);
    reachesOutline = boxesMeet(widened(holesBox, kHoleOnOutline), outlineBox);
  }
  const auto onOutline = [face](Point2D p) {
    for (const Item* item = face->outline; item; item = item->next)
      if (item->typeCode != kConstructionLineType && engine::distanceToItem(p, *item) <= kHoleOnOutline)
        return true;
    return false;
  };
  bool changed = false;
  for (engine::Loop* hole = face->holes; hole; hole = hole->next)
    for (Item* item = hole->items; item; item = item->next) {
      if (item->typeCode == kPlainLineType ||
          (reachesOutline && item->typeCode != kOutlineLineType && item->kind == engine::ItemKind::Line &&
           onOutline(itemMiddle(*item)))) {
        item->typeCode = kOutlineLineType;
        changed = true;
      }
    }
  if (!changed) return;
  engine::Loop* const oldHoles = face->holes;
  engine::Loop** slot = &face->holes;
  while (*slot) {
    engine::Loop* hole = *slot;
    for (Item** item = &hole->items; *item;) {
      if ((*item)->typeCode != kOutlineLineType) {
        item = &(*item)->next;
        continue;
      }
      Item* piece = *item;
      *item = piece->next;
      piece->next = nullptr;
      engine::freeItem(&piece);
    }
    if (hole->items) {
      slot = &hole->next;
      continue;
    }
    *slot = hole->next;
    hole->next = nullptr;
    engine::freeLoopAndContents(&hole);
  }
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || face->holes == oldHoles) return;
  int32_t k = 1;
  for (const Face* f = design->faces; f && f != face; f = f->nextFace) ++k;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->masterDesign != design) continue;
    Face* same = getNthFace(d->faces, k);
    if (same && same->holes == oldHoles) same->holes = face->holes;
  }
}

bool isOpen(const engine::Loop& loop) {
  if (!loop.items) return true;
  Point2D start, end;
  engine::itemListEndPoints(loop.items, &start, &end);
  return !engine::pointsCoincide(start, end);
}

void trimLoopList(engine::Loop** head, const Fold* fold, const engine::BoundingBox& near) {
  engine::Loop** slot = head;
  while (*slot) {
    engine::Loop* loop = *slot;
    bool keep = loop->items && boxesMeet(engine::loopBox(*loop), near);
    if (keep && !isOpen(*loop))
      keep = engine::distanceToList(engine::curveItemStart(*loop->items), fold->lineItems) <= kLoopNear;
    if (keep) {
      slot = &loop->next;
      continue;
    }
    *slot = loop->next;
    loop->next = nullptr;
    engine::freeLoopAndContents(&loop);
  }
  // Open loops whose ends meet are joined, the first join found for each.
  for (engine::Loop* loop = *head; loop; loop = loop->next) {
    if (!loop->items || !isOpen(*loop)) continue;
    Point2D start, end;
    engine::itemListEndPoints(loop->items, &start, &end);
    for (engine::Loop** other = &loop->next; *other; other = &(*other)->next) {
      engine::Loop* next = *other;
      if (!next->items || !isOpen(*next)) continue;
      Point2D nextStart, nextEnd;
      engine::itemListEndPoints(next->items, &nextStart, &nextEnd);
      if (!engine::pointsCoincide(end, nextStart)) continue;
      Item** tail = &loop->items;
      while (*tail) tail = &(*tail)->next;
      *tail = next->items;
      next->items = nullptr;
      *other = next->next;
      next->next = nullptr;
      engine::freeLoopAndContents(&next);
      break;
    }
  }
  // Arcs become chords relative to each loop's size; empty loops go.
  for (engine::Loop** loop = head; *loop;) {
    tessellateArcsTol(&(*loop)->items, 0.0f, kRelativeChord);
    if ((*loop)->items) {
      loop = &(*loop)->next;
      continue;
    }
    engine::Loop* empty = *loop;
    *loop = empty->next;
    empty->next = nullptr;
    engine::freeLoopAndContents(&empty);
  }
}

// Where the loop runs back near its own start or end (within 0.05, more
// than 1 along from its start and more than 1 before its end), it is cut
// and keeps its longest piece. True when it was cut.
bool cutWhereLoopRunsBack(engine::Loop* loop) {
  const float length = engine::itemListLength(loop->items);
  Point2D start, end;
  engine::itemListEndPoints(loop->items, &start, &end);
  float walked = 0.0f;
  for (const Item* item = loop->items; item; item = item->next) {
    const float itemLength = engine::itemLength(item);
    for (Point2D own : {start, end}) {
      Point2D nearest;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnItem(own, *item, &nearest, &along, &distance);
      const float at = walked + along;
      if (distance >= kRunsBack || at <= kRunsBackSpan || at >= length - kRunsBackSpan || itemLength <= 0.0f)
        continue;
      Item* first = nullptr;
      Item* second = nullptr;
      engine::splitListAtItem(loop->items, nearest, item, along / itemLength, &first, &second);
      const bool firstLonger = engine::itemListLength(first) >= engine::itemListLength(second);
      engine::freeItemList(&loop->items);
      loop->items = firstLonger ? first : second;
      engine::freeItemList(firstLonger ? &second : &first);
      return true;
    }
    walked += itemLength;
  }
  return false;
}

constexpr int kBevelElements = 5;
constexpr int kBevelMostElements = 7;
constexpr float kBevelStub = 0.028f;
constexpr float kBevelParallel = 0.001f;
constexpr float kBevelCorner = 0.025f;
constexpr float kBevelNearCorner = 0.3f;
constexpr float kBevelFarCorner = 0.7f;

std::vector<Item*> loopElements(engine::Loop* loop) {
  std::vector<Item*> items;
  for (Item* item = loop->items; item; item = item->next) items.push_back(item);
  return items;
}

Point2D elementDirection(const Item& item) {
  Point2D u;
  float length = 0.0f;
  engine::unitVectorBetween(engine::curveItemStart(item), engine::curveItemEnd(item), u, length);
  return u;
}

// A loop of five to seven elements first loses a first or last element
// shorter than 0.028 (its neighbour reaching out to the loop's end there).
// Five straight elements left whose first and last, and second and fourth,
// run parallel (within 0.001), with the third element's ends within 0.025
// of the points 0.3 and 0.7 of the way from the loop's start to its end
// (where the second element ends and the fourth starts), are a small bevel
// on a straight stretch: the loop becomes one straight element from its
// start to its end. True when the loop changed.
bool straightenBevel(engine::Loop* loop) {
  std::vector<Item*> items = loopElements(loop);
  const int n = static_cast<int>(items.size());
  if (n < kBevelElements || n > kBevelMostElements) return false;
  bool changed = false;
  if (engine::itemLength(items.front()) < kBevelStub) {
    Item* stub = items.front();
    engine::moveItemEnd(engine::kMoveStart, engine::curveItemStart(*stub), *stub->next);
    loop->items = stub->next;
    stub->next = nullptr;
    engine::freeItemList(&stub);
    changed = true;
  }
  items = loopElements(loop);
  if (items.size() > 1 && engine::itemLength(items.back()) < kBevelStub) {
    Item* stub = items.back();
    Item* before = items[items.size() - 2];
    engine::moveItemEnd(engine::kMoveEnd, engine::curveItemEnd(*stub), *before);
    before->next = nullptr;
    engine::freeItemList(&stub);
    changed = true;
  }
  items = loopElements(loop);
  if (static_cast<int>(items.size()) != kBevelElements) return changed;
  for (const Item* item : items)
    if (item->kind != engine::ItemKind::Line ||
        static_cast<const engine::LineItem*>(item)->geometry.radius >= 0.0f)
      return changed;
  const auto parallel = [&](int a, int b) {
    return std::fabs(engine::crossProduct(elementDirection(*items[a]), elementDirection(*items[b]))) <=
           kBevelParallel;
  };
  if (!parallel(0, 4) || !parallel(1, 3)) return changed;
  const Point2D start = engine::curveItemStart(*items[0]);
  const Point2D end = engine::curveItemEnd(*items[4]);
  const auto corner = [&](float t) {
    return Point2D{start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)};
  };
  const Point2D near = corner(kBevelNearCorner), far = corner(kBevelFarCorner);
  const bool corners = engine::pointDistance(engine::curveItemEnd(*items[1]), near) <= kBevelCorner &&
                       engine::pointDistance(engine::curveItemStart(*items[2]), near) <= kBevelCorner &&
                       engine::pointDistance(engine::curveItemEnd(*items[2]), far) <= kBevelCorner &&
                       engine::pointDistance(engine::curveItemStart(*items[3]), far) <= kBevelCorner;
  if (!corners) return changed;
  engine::freeItemList(&items[0]->next);
  engine::moveItemEnd(engine::kMoveEnd, end, *items[0]);
  return true;
}

constexpr float kOnOutline = engine::kPointTolerance;
constexpr float kSpliceNear = 0.4f;  // the points of a loop that place it on an outline
constexpr float kSpliceFar = 0.6f;

// The face's outline section takes the pieces (consumed) as its items,
// numbered again; the design's copies, which share the section, take the new
// outline too.
void replaceFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item* pieces) {
  face->outline = nullptr;
  engine::clearItemNode(face->outlineSection);
  engine::insertNumberedItems(workspace, engine::ItemListPtr(pieces), face->outlineSection, kFaceItemBound);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  const Scene3D* scene = sceneOf(workspace);
  int32_t k = 1;
  for (const Face* f = design->faces; f && f != face; f = f->nextFace) ++k;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (d == design || d->masterDesign != design) continue;
    Face* same = getNthFace(d->faces, k);
    if (same && same->outlineSection == face->outlineSection) same->outline = face->outline;
  }
}

// Splices the changed relief loop into the face's outline when the points
// 0.4 and 0.6 along the loop as it was (near, far) lie on it: the outline
// is cut at the loop's two ends, and of its two stretches between them the
// one holding both points (the loop's old course) gives way to the loop.
// The loop is first turned to start nearer the outline's start. True when
// the outline changed.
bool spliceLoopIntoFace(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                        const Item* loopItems, Point2D near, Point2D far) {
  if (!workspace || !face || !face->outlineSection || !face->outline || !loopItems) return false;
  if (engine::distanceToList(near, face->outline) > kOnOutline ||
      engine::distanceToList(far, face->outline) > kOnOutline)
    return false;
  engine::ItemListPtr loop = engine::copyItemListPtr(loopItems);
  Point2D s, e;
  engine::itemListEndPoints(loop.get(), &s, &e);
  const Point2D origin = engine::curveItemStart(*face->outline);
  if (engine::pointDistance(e, origin) < engine::pointDistance(s, origin)) {
    engine::reverseItemChain(loop.head());
    std::swap(s, e);
  }
  engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
  const bool cut = engine::splitItemAtListPoint(copy.get(), s) && engine::splitItemAtListPoint(copy.get(), e);
  std::vector<Item*> ring;
  for (Item* item = copy.get(); item; item = item->next) ring.push_back(item);
  const size_t m = ring.size();
  size_t atS = m, atE = m;
  for (size_t i = 0; i < m; ++i) {
    const Point2D end = engine::curveItemEnd(*ring[i]);
    if (atS == m && engine::pointDistance(end, s) <= kOnOutline) atS = i;
    if (atE == m && engine::pointDistance(end, e) <= kOnOutline) atE = i;
  }
  if (!cut || atS == m || atE == m || atS == atE) return false;
  // The stretch after item `from` up to item `to`, round the ring.
  const auto stretch = [&](size_t from, size_t to) {
    std::vector<Item*> items;
    for (size_t i = (from + 1) % m;; i = (i + 1) % m) {
      items.push_back(ring[i]);
      if (i == to) break;
    }
    return items;
  };
  const std::vector<Item*> sToE = stretch(atS, atE), eToS = stretch(atE, atS);
  const auto holds = [](const std::vector<Item*>& items, Point2D p) {
    for (const Item* item : items)
      if (engine::distanceToItem(p, *item) <= kOnOutline) return true;
    return false;
  };
  const bool oldCourseSToE = holds(sToE, near) && holds(sToE, far);
  const bool oldCourseEToS = holds(eToS, near) && holds(eToS, far);
  if (oldCourseSToE == oldCourseEToS) return false;
  const std::vector<Item*>& kept = oldCourseSToE ? eToS : sToE;
  const std::vector<Item*>& dropped = oldCourseSToE ? sToE : eToS;
  if (!oldCourseSToE) engine::reverseItemChain(loop.head());
  // The ring's items are linked again: the dropped stretch freed, the kept
  // one leading into the loop.
  (void)copy.release();
  for (Item* item : dropped) {
    item->next = nullptr;
    engine::freeItemList(&item);
  }
  Item* pieces = nullptr;
  Item** tail = &pieces;
  for (Item* item : kept) {
    *tail = item;
    tail = &item->next;
  }
  *tail = loop.release();
  replaceFaceOutline(workspace, design, face, pieces);
  return true;
}

// The relief loops of one list that run back on themselves are cut, or
// lose a small bevel, and a loop so changed takes its new course in the
// outlines of the fold's faces; loops left empty go, and the fold's faces
// are then placed and drawn again.
void cutLoopsRunningBack(engine::EngineContext* workspace, SceneDesign* design, engine::Loop** head,
                         Fold* fold) {
  for (engine::Loop* loop = *head; loop; loop = loop->next) {
    if (!loop->items) continue;
    const float length = engine::itemListLength(loop->items);
    Point2D near, far;
    engine::pointAtDistanceOnList(loop->items, kSpliceNear * length, &near);
    engine::pointAtDistanceOnList(loop->items, kSpliceFar * length, &far);
    const bool changed = cutWhereLoopRunsBack(loop) || straightenBevel(loop);
    if (!changed || !loop->items || !design) continue;
    for (Face* face : {fold->face1, fold->face2})
      spliceLoopIntoFace(workspace, design, face, loop->items, near, far);
  }
  bool dropped = false;
  for (engine::Loop** slot = head; *slot;) {
    if ((*slot)->items) {
      slot = &(*slot)->next;
      continue;
    }
    engine::Loop* empty = *slot;
    *slot = empty->next;
    empty->next = nullptr;
    engine::freeLoopAndContents(&empty);
    dropped = true;
  }
  if (!dropped) return;
  if (fold->face1) fold->face1->recompute = 1;
  if (fold->face2) fold->face2->recompute = 1;
}

bool hasArc(const Item* outline) {
  for (const Item* item = outline; item; item = item->next)
    if (item->kind == engine::ItemKind::Line &&
        static_cast<const engine::LineItem*>(item)->geometry.radius >= 0.0f)
      return true;
  return false;
}

// A face outline with arcs is made of their chords (relative chord 0.5)
// after a load: the outline section holds the pieces, and the design's
// copies, which share the section, take the new outline too.
void tessellateCurvedOutlines(engine::EngineContext* workspace, SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  int32_t k = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++k) {
    if (!face->outlineSection || !hasArc(face->outline)) continue;
    engine::ItemListPtr pieces = engine::copyItemListPtr(face->outline);
    tessellateArcsTol(pieces.head(), 0.0f, kRelativeChord);
    face->outline = nullptr;
    engine::clearItemNode(face->outlineSection);
    engine::insertNumberedItems(workspace, std::move(pieces), face->outlineSection, kFaceItemBound);
    engine::collectItemNodes(face->outlineSection, &face->outline);
    for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
      if (d == design || d->masterDesign != design) continue;
      Face* same = getNthFace(d->faces, k);
      if (same && same->outlineSection == face->outlineSection) same->outline = face->outline;
    }
  }
}

}  // namespace

namespace {

void setBaseFacePass(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t mode,
                     bool secondPass);

}  // namespace

void setBaseFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t mode) {
  setBaseFacePass(workspace, design, face, mode, false);
}

namespace {

void setBaseFacePass(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t mode,
                     bool secondPass) {
  if (!design || !face) return;
  const int16_t solveMode = design->solveMode;
  design->solveMode = kSettingBaseFace;
  markBaseFace(design, face);
  // Folds a walk left in the stack list join the fold list again.
  if (design->foldStack) {
    Fold* taken = design->foldStack;
    *tailOf(&taken) = design->folds;
    design->folds = taken;
    design->foldStack = nullptr;
  }

  // 2. The folds rebuilt or repaired.
  if (mode == kRerootAfterChange) {
    keepEveryFoldInOrder(design);
    applyFoldOrder(design);
    dropFolds(workspace, design,
              [](Fold* f) { return trimFoldEnds(f) == kTrimTooCurved && f->presetAngle == 0.0f; });
    resetFoldOrder(design);
  } else if (mode == kRerootAfterLoad) {
    repairFoldModel(workspace, design);
    if (workspace) tessellateCurvedOutlines(workspace, design);
    resetFoldOrder(design);
  }
  if (mode == kRerootAfterLoad || mode == kRerootAfterChange) {
    joinFoldPieces(design, workspace);
    resetFoldOrder(design);
  }

  // 3, 4. Preset folds with one face aside; the tree from the base face.
  Fold* aside = setPresetFoldsAside(design);
  design->foldStack = nullptr;
  Fold* stack = nullptr;
  if (!buildFoldTree(design, mode, &stack)) {
    *tailOf(&design->folds) = aside;
    resetFoldOrder(design);
    design->solveMode = solveMode;
    return;
  }

  // 5. The stack; the folds taken first, then the rest, then the side list.
  procfoldstack(workspace, design, mode, mode == kRerootAfterChange ? 1 : 0, &stack);
  Fold* placed = design->foldStack;
  *tailOf(&placed) = design->folds;
  design->folds = placed;
  design->foldStack = nullptr;

  // 6. The state after a load or change, and the sub-folds.
  if (mode == kRerootAfterLoad || mode == kRerootAfterChange) design->stateApplied = 1;
  activateSubFolds(design);

  // 7. A second walk where fold groups decide the order.
  if (mode == kRerootAfterChange && design->foldGroups) rewalkFromBaseFace(workspace, design);
  *tailOf(&design->folds) = aside;

  // 8. Once more when the closure asks for it; the closure rebuilt; the
  // fold order in the order the folds were taken.
  const bool again = !secondPass && hookClosureNeedsSecondPass(design);
  if (again) setBaseFacePass(workspace, design, face, mode, true);
  if (design->closureData) hookRebuildClosure(workspace, design);
  resetFoldOrder(design);
  if (again) {
    const Scene3D* scene = sceneOf(workspace);
    if (scene) shareFaceOutlinesWithCopies(scene->designs, design);
  }
  design->solveMode = solveMode;
}

}  // namespace

void repairFoldModel(engine::EngineContext* workspace, SceneDesign* design) {
  // 1, 2. Outline items on layer 0; hole pieces that are outline go.
  for (Face* face = design->faces; face; face = face->nextFace) {
    for (Item* item = face->outline; item; item = item->next) item->pen = 0;  // the layer
    dropHolePiecesOnOutline(workspace, design, face);
  }
  // 3. Detours, then the folds' faces.
  removeOutlineDetours(workspace, design);
  relinkFoldFaces(workspace, design);
  // 4. Folds without both faces and without a preset angle.
  dropFolds(workspace, design, [](Fold* f) { return (!f->face1 || !f->face2) && !hasPreset(f); });
  resetFoldOrder(design);
  // 5, 6. Each fold refitted to its faces and the loops along it; empty folds.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    refitFoldToFaces(workspace, design, fold);
    trimFoldLoops(workspace, design, fold);
  }
  dropEmptyFolds(design, [&](Fold* f) { forgetFold(workspace, design, f); });
  // 7. The elements in the order of the outline, without zig-zags.
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    orderFoldElements(fold, fold->face1 ? fold->face1 : fold->face2);
    removeZigZags(fold);
    if (fold->lineItems) refreshFoldData(fold);
  }
}

int32_t relinkFoldFaces(engine::EngineContext* workspace, SceneDesign* design) {
  int32_t failed = 0;
  // A fold that took another's place and fails the same test does not hand
  // it back.
  std::vector<const Fold*> gaveWay;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->face1 || !fold->face2) continue;
    const bool first = failsOnFace(fold->face1, fold);
    const bool second = failsOnFace(fold->face2, fold);
    if (!first && !second) continue;
    ++failed;
    Face* const oldFirst = fold->face1;
    Face* const oldSecond = fold->face2;
    Face*& failing = first ? fold->face1 : fold->face2;
    const Face* other = first ? fold->face2 : fold->face1;
    failing = findFaceAcrossSegment(design, fold->start, fold->end, other);
    if (fold->broken != kActive || (fold->face1 && fold->face2)) continue;
    if (Fold* takeOver = setAsideFoldJoining(design, fold, oldFirst, oldSecond, gaveWay)) {
      gaveWay.push_back(fold);
      takeOver->broken = kActive;
      takeOver->angle = fold->angle;
      takeOver->valueF = fold->valueF;
      takeOver->valueS = fold->valueS;
      handAnimationStepsTo(workspace, fold, takeOver);
      fold->face1 = oldFirst;
      fold->face2 = oldSecond;
      fold->broken = kSetAside;
      continue;
    }
    fold->face1 = oldFirst;
    fold->face2 = oldSecond;
    rebuildAlongSharedOutline(fold);
  }
  return failed;
}

void trimFoldLoops(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  if (!fold || !fold->lineItems) return;
  engine::BoundingBox box;
  engine::itemListBox(fold->lineItems, &box);
  const engine::BoundingBox near = widened(box, kLoopNear);
  trimLoopList(&fold->loops, fold, near);
  trimLoopList(&fold->moreLoops, fold, near);
  cutLoopsRunningBack(workspace, design, &fold->loops, fold);
  cutLoopsRunningBack(workspace, design, &fold->moreLoops, fold);
}

}  // namespace fold
