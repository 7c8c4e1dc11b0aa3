/*
 * Cleans, compares and builds the outlines of a design's faces. Short detours are cut out of an
 * outline or split off as loops, faces are tested against each other, and loose faces are pruned
 * with their folds. New faces come from a loop traced in a section tree, tidied, and matched
 * against the faces already there before one is appended. A face with an outlineSection leaves its
 * items to that tree and face->outline is collected from it; otherwise the face owns the list.
 * Replacing a sectioned outline therefore takes renumberFaceOutline first and syncFaceToCopies
 * after it.
 */
#include "fold/outlines/face_outlines.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_copy_sync.h"
#include "fold/outlines/face_loop_trace.h"
#include "fold/outlines/face_tests.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTwoPi = 6.2831853f;

Point2D tangentOf(const Item& item, float t) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, t, frame);
  return frame.tangent;
}

// The angle of v measured from the reference direction, in [0, 2 pi).
float angleFrom(Point2D reference, Point2D v) {
  // atan2 of cross and dot product gives the signed turn from reference to v, counterclockwise
  // positive; neither vector needs unit length.
  float angle = std::atan2(engine::crossProduct(reference, v), engine::dotProduct(reference, v));
  if (angle < 0.0f) angle += kTwoPi;
  // A tiny negative angle plus 2 pi can round to 2 pi itself in float, which would fall outside
  // the half-open range, so it becomes 0.
  return angle >= kTwoPi ? 0.0f : angle;
}

Point2D reversed(Point2D v) {
  return {-v.x, -v.y};
}

// Expects a and b to end at the same point and looks at the four directions leaving it. Angles
// count from the way back along a; the lists cross when a's way on lies strictly between b's two
// branches. With a's way on at pi, branches at pi/2 and 3 pi/2 cross it, while branches at pi/4
// and pi/2 only touch. A branch running back along a (angle near 0) is no crossing.
bool crossesAtTouch(const Item& a, const Item& afterA, const Item& b, const Item& afterB) {
  const Point2D reference = reversed(tangentOf(a, 0.95f));
  const float through = angleFrom(reference, tangentOf(afterA, 0.05f));
  const float first = angleFrom(reference, reversed(tangentOf(b, 0.95f)));
  const float second = angleFrom(reference, tangentOf(afterB, 0.05f));
  const float low = std::min(first, second);
  const float high = std::max(first, second);
  return low > 1e-5f && through > low + 1e-5f && through < high - 1e-5f;
}

constexpr int16_t kCutType = 1;
// Doubles as a deletion mark: items are set to this type while a list is walked and removed
// together by deleteLinesOfType, which takes items that had type 0 before as well.
constexpr int16_t kRemovedType = 0;
constexpr int16_t kInside = 1;
constexpr int kOutlineItemRoom = 29900;  // items one outline section numbers
constexpr int16_t kOutside = 2;

// Tests each axis by itself, so points up to about 0.017 apart on the diagonal pass; callers that
// need a true distance measure it again.
bool endsNear(Point2D p, Point2D q) {
  return std::fabs(p.x - q.x) < 0.012f && std::fabs(p.y - q.y) < 0.012f;
}

engine::BoundingBox outlineBox(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return box;
}

// The tangent of the list where it passes nearest to p.
bool tangentNear(const Item* list, Point2D p, Point2D* tangent, float* distance) {
  // On an empty result tangent and distance stay untouched, so callers must look at the return
  // value before using them.
  Point2D nearest;
  float along = 0.0f;
  const Item* item = engine::nearestItemInList(list, p, &nearest, &along);
  if (!item) return false;
  *distance = engine::pointDistance(p, nearest);
  if (const engine::LineItem* line = engine::asLine(item)) {
    engine::segmentTangentAt(line->geometry, nearest, *tangent);
  } else {
    engine::CurveForm form;
    engine::itemToCurve(*item, form);
    float t = 0.0f;
    Point2D point;
    // An item that is not a line is taken to be a Bezier here; another kind of path item would
    // need its own branch before this cast.
    const auto* curve = static_cast<const engine::BezierItem*>(item);
    const Point2D controls[4] = {curve->start, curve->control1, curve->control2, curve->end};
    engine::nearestPointOnBezier(p, 0.001f, controls, &t, &point);
    engine::CurveFrame frame;
    engine::evalCurveFrame(form, t, frame);
    *tangent = frame.tangent;
  }
  return true;
}

// Boxes that overlap or touch (within the point tolerance) meet.
bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmax + engine::kPointTolerance >= b.xmin && b.xmax + engine::kPointTolerance >= a.xmin &&
         a.ymax + engine::kPointTolerance >= b.ymin && b.ymax + engine::kPointTolerance >= a.ymin;
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of the way from a to b,
// zero on the line. For a (0,0), b (10,0), p (3,2) it is 20.
float sideOf(Point2D p, Point2D a, Point2D b) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

// Looks from the end of each item for a run of cut items that comes back to that point, and takes
// the first return it meets. The search runs along the list only and does not wrap from the last
// item to the first. Returns the number of detours removed.
int32_t removeDetoursFromOutline(Item** outline) {
  if (!outline || !*outline) return 0;
  const float outlineLength = engine::itemListLength(*outline);
  int32_t detours = 0;
  for (Item* a = *outline; a && a->next && detours < kMaxDetoursPerOutline; a = a->next) {
    if (!engine::isPathItem(a) || a->typeCode == kRemovedType) continue;
    const Point2D anchor = engine::curveItemEnd(*a);
    float length = 0.0f;
    bool allCuts = true;
    Item* last = nullptr;
    // The walk stops once 3 units are used up. The item that passes the limit has already been
    // added, so the length is tested again after the loop.
    for (Item* item = a->next; item && length < 3.0f; item = item->next) {
      if (!engine::isPathItem(item)) break;
      allCuts = allCuts && item->typeCode == kCutType;
      length += engine::itemLength(item);
      if (endsNear(engine::curveItemEnd(*item), anchor)) {
        last = item;
        break;
      }
    }
    if (!last || !allCuts || length >= 3.0f) continue;
    const float gap = engine::pointDistance(anchor, engine::curveItemEnd(*last));
    // The run must also stay under a tenth of the outline: with an outline 20 long a detour of 2.5
    // stays, with one 100 long it goes. The gap is held below a fifth of the run too, so a run
    // 0.05 long may leave at most 0.01 open.
    if (!(length > 0.02f && length < 4.0f && length < 0.1f * outlineLength && gap < 0.012f &&
          gap < 0.2f * length))
      continue;
    Item* first = a->next;
    // The items are only marked here. They stay linked until the whole outline has been walked, so
    // a and last remain valid.
    for (Item* item = first;; item = item->next) {
      item->typeCode = kRemovedType;
      if (item == last) break;
    }
    // Dropping the run would leave a's end and the start of the next kept item apart by this gap;
    // a short cut line closes it. It goes before the marked items, and a moves onto it so that the
    // skip below starts from there.
    if (gap >= engine::kPointTolerance) {
      const Point2D end = engine::curveItemEnd(*last);
      Item* bridge = engine::makeLine(anchor, end);
      bridge->typeCode = kCutType;
      bridge->subtype = first->subtype;
      bridge->next = first;
      a->next = bridge;
      a = bridge;
    }
    ++detours;
    // Carry on after the detour.
    while (a->next && a->next->typeCode == kRemovedType) a = a->next;
  }
  if (detours > 0) engine::deleteLinesOfType(kRemovedType, outline);
  return detours;
}

int32_t removeOutlineDetours(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return 0;
  int32_t total = 0;
  for (Face* face = design->faces; face; face = face->nextFace) {
    // Without a section the face owns its list, so it can be edited in place.
    if (!face->outlineSection) {
      total += removeDetoursFromOutline(&face->outline);
      continue;
    }
    // The outline belongs to its section's tree: a copy is cleaned and
    // numbered there again, and the design's copies take it.
    engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
    const int32_t detours = removeDetoursFromOutline(copy.head());
    // The copy frees itself when it is not released, leaving the face as it was. Detours found in
    // an outline with too many items to number are not counted.
    if (!detours || engine::countItems(copy.get()) > kOutlineItemRoom) {
      continue;
    }
    // The copies take the face's present outline, so it has to be renumbered before they are
    // synced.
    renumberFaceOutline(workspace, face, copy.release());
    syncFaceToCopies(workspace, design, face);
    total += detours;
  }
  return total;
}

// Splits off runs of cut items that start at the end of a fold item, return to that same point and
// are followed by a fold item of the same type going on in the same direction. The run is unlinked
// and becomes the items of a new loop, so the caller owns both the loops and their items; the
// outline closes over the cut.
engine::Loop* extractDetourLoops(Item** outline) {
  if (!outline || !*outline) return nullptr;
  // A run that reaches 40% of the outline's length is taken for part of the face's shape and left
  // in place.
  const float limit = 0.4f * engine::itemListLength(*outline);
  engine::Loop* loops = nullptr;
  engine::Loop** tail = &loops;
  for (Item* fold = *outline; fold; fold = fold->next) {
    if (!engine::isPathItem(fold) || !engine::isFoldableLineType(fold->typeCode)) continue;
    if (!fold->next || fold->next->typeCode != kCutType) continue;
    const Point2D foldEnd = engine::curveItemEnd(*fold);
    Point2D foldTangent;
    float unused = 0.0f;
    tangentNear(fold, foldEnd, &foldTangent, &unused);
    float length = 0.0f;
    for (Item* cut = fold->next; cut && cut->typeCode == kCutType && engine::isPathItem(cut);
         cut = cut->next) {
      length += engine::itemLength(cut);
      if (length >= limit) break;
      // The first return to the fold's end decides: from here on a failed test gives the run up
      // instead of looking for a later return.
      if (!engine::pointsCoincide(engine::curveItemEnd(*cut), foldEnd)) continue;
      Item* after = cut->next;
      if (!engine::isPathItem(after) || after->typeCode != fold->typeCode) break;
      Point2D afterTangent;
      tangentNear(after, engine::curveItemStart(*after), &afterTangent, &unused);
      // 0.99 allows a bend of about 8 degrees between the two fold items.
      if (engine::dotProduct(foldTangent, afterTangent) <= 0.99f) break;
      engine::Loop* loop = engine::newLoop();
      // The walk goes on from the fold item after the cut, so several detours along one fold line
      // are each found.
      loop->items = fold->next;
      cut->next = nullptr;
      fold->next = after;
      *tail = loop;
      tail = &loop->next;
      break;
    }
  }
  return loops;
}

// Each item of face counts with its full length on the side where its middle lies; middles
// classified as neither inside nor outside count for neither. The inside must win by more than 1:
// 6 against 4.5 is enough, 6 against 5.2 is not.
bool faceMostlyInside(const Face* face, const Face* other) {
  if (!face || !other || !face->outline || !other->outline) return false;
  float inside = 0.0f;
  float outside = 0.0f;
  for (const Item* item = face->outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    const int16_t where = engine::classifyPointInList(middle, other->outline, engine::kPointTolerance);
    if (where == kInside) inside += engine::itemLength(item);
    if (where == kOutside) outside += engine::itemLength(item);
  }
  return inside > outside + 1.0f;
}

// The box test comes first because it is cheap and settles distant faces. After that one matching
// item of the first outline is enough.
bool facesShareEdge(const Face* first, const Face* second) {
  if (!first || !second || !first->outline || !second->outline) return false;
  if (!boxesMeet(outlineBox(first), outlineBox(second))) return false;
  for (const Item* item = first->outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    // Short items that are not fold lines are passed over, so a small stretch of cut line lying
    // beside the other face does not make an edge.
    if (!engine::isFoldableLineType(item->typeCode) && engine::itemLength(item) <= 6.0f) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    Point2D other;
    float distance = 0.0f;
    if (!tangentNear(second->outline, middle, &other, &distance) || distance > 0.02f) continue;
    Point2D own;
    float ownDistance = 0.0f;
    // The two tangents must agree in direction within about 2.6 degrees; an outline that merely
    // passes across the point does not match.
    if (tangentNear(item, middle, &own, &ownDistance) && engine::dotProduct(own, other) > 0.999f) return true;
  }
  return false;
}

// Finds the first face in list order that lies on the other side of the segment and comes within
// 0.1 of the given face's outline near the segment's middle. Sides are judged by one interior
// point of each face.
Face* findFaceAcrossSegment(const SceneDesign* design, Point2D start, Point2D end, const Face* face) {
  if (!design || !face || !face->outline) return nullptr;
  const Point2D middle = engine::midPoint(start, end);
  Point2D near;
  float along = 0.0f;
  if (!engine::nearestItemInList(face->outline, middle, &near, &along)) return nullptr;
  Point2D own;
  if (!engine::interiorPointOfList(face->outline, &own)) return nullptr;
  const float ownSide = sideOf(own, start, end);
  // Widened by the point tolerance because the box of a horizontal or vertical segment has no
  // extent in one direction.
  const engine::BoundingBox segmentBox{std::fmin(start.x, end.x) - engine::kPointTolerance,
                                       std::fmax(start.x, end.x) + engine::kPointTolerance,
                                       std::fmin(start.y, end.y) - engine::kPointTolerance,
                                       std::fmax(start.y, end.y) + engine::kPointTolerance};
  for (Face* other = design->faces; other; other = other->nextFace) {
    if (other == face || !other->outline) continue;
    if (!engine::boxesOverlap(outlineBox(other), segmentBox)) continue;
    if (engine::distanceToList(near, other->outline) > 0.1f) continue;
    Point2D inside;
    // Opposite signs mean opposite sides. An interior point exactly on the segment's line gives 0
    // and is no match.
    if (engine::interiorPointOfList(other->outline, &inside) && sideOf(inside, start, end) * ownSide < 0.0f)
      return other;
  }
  return nullptr;
}

namespace {

float boxArea(const engine::BoundingBox& b) {
  return (b.xmax - b.xmin) * (b.ymax - b.ymin);
}

// Strict on all four sides: boxes that share a side, or are equal, do not hold each other.
bool boxStrictlyHolds(const engine::BoundingBox& outer, const engine::BoundingBox& inner) {
  return outer.xmin < inner.xmin && outer.ymin < inner.ymin && outer.xmax > inner.xmax &&
         outer.ymax > inner.ymax;
}

// The middle is tested besides the ends, since a chord across the outline has both ends on it
// without running along it.
bool itemLiesAlong(const Item* item, const Item* list, float tolerance) {
  Point2D middle;
  engine::itemMidpoint(*item, middle);
  return engine::distanceToList(engine::itemStartPointValue(item), list) < tolerance &&
         engine::distanceToList(engine::lineEndPointValue(item), list) < tolerance &&
         engine::distanceToList(middle, list) < tolerance;
}

// The items of the outline lying along the dropped face's outline go.
void dropSharedItems(Face* holder, const Face* dropped) {
  if (holder->outlineSection || !holder->outline || !dropped->outline) return;
  // Nothing is removed unless the whole outline of the dropped face runs along the holder's; a
  // partial overlap leaves the holder as it is.
  for (const Item* item = dropped->outline; item; item = item->next)
    if (!itemLiesAlong(item, holder->outline, 0.01f)) return;
  bool any = false;
  for (Item* item = holder->outline; item; item = item->next)
    if (itemLiesAlong(item, dropped->outline, 0.01f)) item->typeCode = kRemovedType, any = true;
  if (any) engine::deleteLinesOfType(kRemovedType, &holder->outline);
}

// Unlinks and frees the face with its outline, and the last fold referring
// to it unless that fold is curved.
void dropFace(SceneDesign* design, Face* face) {
  // Each match overwrites the one before, so the last fold in list order is the one taken. Other
  // folds may still point to the face after it is freed; pruneLooseFaces clears those pointers at
  // its end.
  Fold* last = nullptr;
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (f->face1 == face || f->face2 == face) last = f;
  if (last && !isCurvedFold(last)) {
    // The fold must leave the order list before it is unlinked and freed, or that list would keep
    // a pointer to freed memory.
    for (Fold** order = &design->foldOrder; *order; order = &(*order)->nextInOrder)
      if (*order == last) {
        *order = last->nextInOrder;
        break;
      }
    unlinkFreeFold(last, &design->folds);
  }
  if (design->baseFace == face) design->baseFace = nullptr;
  (void)unlinkFace(face, &design->faces);
  // The section's tree owns the items, so freeing it frees the outline as well; face->outline is
  // just cleared, as freeing the list too would free the items twice.
  if (face->outlineSection) {
    engine::freeItemTree(&face->outlineSection);
    face->outline = nullptr;
  } else {
    engine::freeItemList(&face->outline);
  }
  freeFace(&face);
}

// Compares addresses without reading through face, so it can be asked about a face that has been
// freed.
bool inFaceList(const SceneDesign* design, const Face* face) {
  for (const Face* f = design->faces; f; f = f->nextFace)
    if (f == face) return true;
  return false;
}

// Counts folds in pieceKind: the first takes 0 to 11, and each further one adds 1, so a face on
// three folds ends at 13. Values 1 to 10 are left alone.
void raiseMark(Face* face) {
  if (!face) return;
  if (face->pieceKind == 0) {
    face->pieceKind = 11;
  } else if (face->pieceKind > 10) {
    ++face->pieceKind;
  }
}

bool finderMarked(const Face* face) {
  return face->pieceKind >= 1 && face->pieceKind <= 9;
}

}  // namespace

// Drops faces that too few folds hold in place and returns how many went. A design with a single
// face is left alone. Without a straight fold only the face with the largest box stays; otherwise
// the folds of each face are counted in pieceKind and compared with a limit.
int32_t pruneLooseFaces(SceneDesign* design) {
  if (!design || !design->faces || !design->faces->nextFace) return 0;
  int32_t dropped = 0;
  bool anyStraight = false;
  for (const Fold* f = design->folds; f && !anyStraight; f = f->nextFold) anyStraight = !isCurvedFold(f);
  if (!anyStraight) {
    Face* keep = design->faces;
    for (Face* f = design->faces; f; f = f->nextFace)
      if (boxArea(outlineBox(f)) > boxArea(outlineBox(keep))) keep = f;
    for (Face* f = design->faces; f;) {
      // The successor is read first because dropFace frees f.
      Face* next = f->nextFace;
      if (f != keep) dropFace(design, f), ++dropped;
      f = next;
    }
  } else {
    countFoldsAndFaces(design);
    for (Fold* f = design->folds; f; f = f->nextFold)
      if (f->face1 && f->face2) raiseMark(f->face1), raiseMark(f->face2);
    // With limit 11 one fold between two faces is enough to stay. From 4 folds and 5 faces on the
    // limit is 12, so a face needs two such folds or the exception below.
    int16_t limit = 11;
    if (design->foldCount >= 4 && design->faceCount >= 5) {
      limit = 12;
      for (Fold* f = design->folds; f; f = f->nextFold) {
        if (!f->face1 || !f->face2) continue;
        // A face on a single fold is kept when its neighbour is held by more folds or carries
        // finder mark 1. Two faces joined only to each other both stay at 11 and go.
        for (auto [a, b] : {std::pair{f->face1, f->face2}, std::pair{f->face2, f->face1}})
          if (a->pieceKind == 11 && (b->pieceKind > 11 || b->pieceKind == 1)) a->pieceKind = 12;
      }
    }
    for (Face* f = design->faces; f;) {
      Face* next = f->nextFace;
      if (!finderMarked(f)) {
        // The count is only needed during this pass, so pieceKind goes back to 0 for faces without
        // a finder mark.
        const int16_t mark = f->pieceKind;
        f->pieceKind = 0;
        if (mark < limit) {
          const engine::BoundingBox box = outlineBox(f);
          // Must run before the face is dropped, since it compares against that face's outline.
          for (Face* other = design->faces; other; other = other->nextFace)
            if (other != f && boxStrictlyHolds(outlineBox(other), box)) dropSharedItems(other, f);
          dropFace(design, f);
          ++dropped;
        }
      }
      f = next;
    }
  }
  // Folds that survived may still refer to dropped faces; those pointers are cleared before the
  // recount and before the caller sees the design.
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (f->face1 && !inFaceList(design, f->face1)) f->face1 = nullptr;
    if (f->face2 && !inFaceList(design, f->face2)) f->face2 = nullptr;
    if (f->nearFace && !inFaceList(design, f->nearFace)) f->nearFace = nullptr;
    if (f->farFace && !inFaceList(design, f->farFace)) f->farFace = nullptr;
  }
  if (dropped) countFoldsAndFaces(design);
  return dropped;
}

namespace {

constexpr float kLoopGaps[] = {0.79375f, 1.5875f, 2.0f, 2.5f, 3.0f};
constexpr int16_t kCurvedKind = 2;
constexpr int16_t kPlainLineType = 206;
constexpr float kPi = 3.1415927f;

void appendList(Item* list, Item** head) {
  while (*head) head = &(*head)->next;
  *head = list;
}

// Where the trace starts and which way it heads: beside a curved fold from
// its element (0.6 along a single one, the middle of the first of several)
// along the tangent of the element nearest c, turned round when the fold
// ends at p; otherwise from c towards q. A single flat arc asks for a wider
// last gap (bend).
struct TraceStart {
  Point2D point;
  float angle = 0.0f;
  float bend = 0.0f;
};

TraceStart traceStart(const Fold* fold, Point2D p, Point2D q, Point2D c) {
  // By default the heading is that of the line from p to q, applied at c.
  TraceStart t{c, std::atan2(q.y - p.y, q.x - p.x), 0.0f};
  if (!fold || fold->kind != kCurvedKind || !fold->lineItems) return t;
  const Item* first = fold->lineItems;
  if (first->next) {
    engine::itemMidpoint(*first, t.point);
  } else {
    engine::pointAtDistanceOnList(first, 0.6f * engine::itemLength(first), &t.point);
    if (const engine::LineItem* line = engine::asLine(first)) {
      // The flatter the arc, the wider the extra gap: radius 2000 gives 1.5, radius 4000 gives 3.
      // Straight lines and tighter arcs keep 0.
      if (line->geometry.radius > 3000.0f)
        t.bend = 3.0f;
      else if (line->geometry.radius > 1000.0f)
        t.bend = 1.5f;
    }
  }
  Point2D tangent;
  float distance = 0.0f;
  if (tangentNear(fold->lineItems, c, &tangent, &distance)) t.angle = std::atan2(tangent.y, tangent.x);
  if (engine::pointsCoincide(fold->end, p)) t.angle += kPi;
  return t;
}

// One loop traced from the start; how the tracer came by it.
struct TracedLoop {
  Item* items = nullptr;  // owned
  bool retraced = false;  // the outline search around the start gave it
  bool retry = false;     // it runs both ways along a crease: a wider gap may do better
};

void freeLoop(TracedLoop* loop) {
  engine::freeItemList(&loop->items);
  *loop = TracedLoop{};
}

TracedLoop traceLoop(const engine::ItemTreeNode* section, const TraceStart& from, float angle, float gap) {
  FaceLoopTrace trace;
  trace.section = section;
  trace.start = from.point;
  trace.angle = angle;
  TracedLoop out;
  if (!traceFaceLoop(gap, &trace)) return out;
  out.items = trace.loop;
  // The list now belongs to the result alone.
  trace.loop = nullptr;
  out.retraced = trace.retraced;
  out.retry = trace.alongCrease;
  return out;
}

// The signed area depends on the direction of the loop, which does not matter when sizes are
// compared.
double absoluteArea(const Item* list) {
  return std::fabs(engine::itemListSignedArea(list));
}

// The length of the loop's items whose middle lies farther than 0.02 from
// every line of the section.
float lengthOffSection(const Item* loop, const engine::ItemTreeNode* section) {
  // Items count whole or not at all: one of length 5 whose middle is 0.03 from the nearest line
  // adds 5. Without a section the full length counts as off.
  float off = 0.0f;
  for (const Item* item = loop; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    bool near = false;
    if (section) {
      const engine::BoundingBox window{middle.x - 0.02f, middle.x + 0.02f, middle.y - 0.02f,
                                       middle.y + 0.02f};
      engine::forEachItemMeeting(section, window, [&](const Item* other) {
        if (!near && engine::isPathItem(other) && engine::distanceToItem(middle, *other) <= 0.02f)
          near = true;
      });
    }
    if (!near) off += engine::itemLength(item);
  }
  return off;
}

// Cuts out the excursions of a loop: after an item A, a later item that
// ends where A ends and is followed by A's geometry again closes a side
// trip; the items after A up to that one go.
void cutOutExcursions(Item* loop) {
  for (Item* a = loop; a && a->next; a = a->next) {
    if (!engine::isPathItem(a)) continue;
    const Point2D end = engine::pathEnd(*a);
    for (Item* b = a->next; b && b->next; b = b->next) {
      if (!engine::isPathItem(b) || !engine::pointsCoincide(engine::pathEnd(*b), end)) continue;
      if (!engine::itemsEqualGeometry(*a, *b->next)) continue;
      // For A, X, Y, A' with Y ending where A ends, X and Y go and A is left directly before its
      // repeat A'. The caller removes that pair with dropEqualNeighbours.
      Item* cut = a->next;
      a->next = b->next;
      b->next = nullptr;
      engine::freeItemList(&cut);
      break;
    }
  }
}

// The part section's own lines and Beziers the loop was traced over (same
// layer, line type and kind; a line with both ends within 0.01 of the loop
// item) are marked used: layer 0. Fold lines and items of layer 0 stay.
void markUsedSourceItems(engine::ItemTreeNode* section, const Item* traced) {
  if (!section) return;
  engine::forEachItemBelow(section, [&](Item* source) {
    if (!engine::isPathItem(source) || source->pen == 0 || engine::isFoldableLineType(source->typeCode))
      return;
    const bool line = engine::asLine(source) != nullptr;
    for (const Item* item = traced; item; item = item->next) {
      // The traced items must still carry the layers they were traced with; after the loop's
      // layers are set to 0 nothing would match here.
      if (item->pen != source->pen || item->typeCode != source->typeCode || item->kind != source->kind)
        continue;
      if (line && (engine::distanceToItem(engine::pathStart(*source), *item) > 0.01f ||
                   engine::distanceToItem(engine::pathEnd(*source), *item) > 0.01f))
        continue;
      source->pen = 0;
      return;
    }
  });
}

}  // namespace

namespace {

constexpr float kLoopNear = engine::kPointTolerance;

// Distance of p from the endless line through a and b. When a and b coincide there is no
// direction, so the distance to a is used.
float offLine(Point2D p, Point2D a, Point2D b) {
  const float l = engine::pointDistance(a, b);
  if (!(l > 0.0f)) return engine::pointDistance(p, a);
  return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / l;
}

// Compares the ends only, in either direction; the shape between them plays no part.
bool samePoints(const Item& a, const Item& b) {
  const Point2D a0 = engine::pathStart(a), a1 = engine::pathEnd(a);
  const Point2D b0 = engine::pathStart(b), b1 = engine::pathEnd(b);
  return (engine::pointDistance(a0, b0) < kLoopNear && engine::pointDistance(a1, b1) < kLoopNear) ||
         (engine::pointDistance(a0, b1) < kLoopNear && engine::pointDistance(a1, b0) < kLoopNear);
}

// Whether the last line lies along the first (see tidyFaceLoop).
bool liesAlong(const Item& last, const Item& first) {
  const engine::LineItem* l = engine::asLine(&last);
  const engine::LineItem* f = engine::asLine(&first);
  // A radius above 0 marks an arc; only straight lines are compared.
  if (!l || !f || l->geometry.radius > 0.0f || f->geometry.radius > 0.0f) return false;
  const Point2D ls = engine::pathStart(last), le = engine::pathEnd(last);
  const Point2D fs = engine::pathStart(first), fe = engine::pathEnd(first);
  const Point2D lm{0.5f * (ls.x + le.x), 0.5f * (ls.y + le.y)};
  return offLine(ls, fs, fe) <= kLoopNear && offLine(lm, fs, fe) <= kLoopNear &&
         offLine(fe, ls, le) <= kLoopNear;
}

// Two neighbours running over the same points both go, as often as they come.
void dropEqualNeighbours(Item** loop) {
  // Starts over from the head after each removal because the items around the gap may now match: A
  // B B' A' loses B B', then A A', and the list is empty. Callers must be ready for a null loop.
  for (bool removed = true; removed;) {
    removed = false;
    for (Item** slot = loop; *slot && (*slot)->next; slot = &(*slot)->next) {
      Item* a = *slot;
      Item* b = a->next;
      if (!samePoints(*a, *b)) continue;
      *slot = b->next;
      a->next = nullptr;
      b->next = nullptr;
      engine::freeItem(&a);
      engine::freeItem(&b);
      removed = true;
      break;
    }
  }
}

}  // namespace

// Repairs the seam of a closed loop, the place where the list's last item meets its first, which
// the neighbour passes cannot see. Afterwards equal neighbours are dropped and continuing items
// merged along the whole list.
void tidyFaceLoop(Item** loop) {
  if (!loop || !*loop) return;
  // Three items at least keep beforeLast well defined and leave a list after a merge; ten rounds
  // bound the work, since a rotation does not shorten the list.
  for (int round = 0; round < 10 && engine::countItems(*loop) >= 3; ++round) {
    Item* first = *loop;
    Item* beforeLast = first;
    while (beforeLast->next->next) beforeLast = beforeLast->next;
    Item* last = beforeLast->next;
    if (last->pen != first->pen) break;
    if (last->typeCode == first->typeCode && liesAlong(*last, *first) && !samePoints(*last, *first)) {
      // First takes over last's stretch: last from (-3,0) to (0,0) and first from (0,0) to (5,0)
      // become one line from (-3,0) to (5,0).
      engine::moveItemEnd(engine::kMoveStart, engine::pathStart(*last), *first);
      beforeLast->next = nullptr;
      engine::freeItem(&last);
      continue;
    }
    Point2D into, out;
    engine::itemTangentAt(*last, 1.0f, into);
    engine::itemTangentAt(*first, 0.0f, out);
    // A fold line running across the seam is brought together by moving the first item to the end,
    // one per round: F1 F2 C F0 becomes F2 C F0 F1, then C F0 F1 F2. 0.95 allows a bend of about
    // 18 degrees.
    if (last->typeCode == first->typeCode && engine::isFoldableLineType(first->typeCode) &&
        dot(into, out) > 0.95f) {
      *loop = first->next;
      first->next = nullptr;
      last->next = first;
      continue;
    }
    break;
  }
  dropEqualNeighbours(loop);
  engine::mergeContinuingItems(*loop, kLoopNear, 0);
}

// Traces the loop around c and gives the face for it: an existing face when its outline is the
// same, otherwise a new one appended to the design. When no usable loop is found it returns null
// and raises *failures; a missing design or part section returns null without counting.
Face* makeFaceAtPoint(engine::EngineContext* workspace, engine::ItemTreeNode* partSection,
                      const engine::ItemTreeNode* designSection, SceneDesign* design, const Fold* fold,
                      Point2D p, Point2D q, Point2D c, float gapTolerance, int32_t* failures,
                      Item** substitutes) {
  if (!design || !partSection) return nullptr;
  const TraceStart from = traceStart(fold, p, q, c);
  const bool curvedFold = fold && fold->kind == kCurvedKind && fold->lineItems;

  // The fine gaps first; beside a curved fold the way back is traced too.
  TracedLoop loop = traceLoop(partSection, from, from.angle, 0.127f);
  if (!loop.items) loop = traceLoop(partSection, from, from.angle, 0.0127f);
  TracedLoop second;
  if (curvedFold) {
    second = traceLoop(partSection, from, from.angle + kPi, 0.127f);
    if (!second.items) second = traceLoop(partSection, from, from.angle + kPi, 0.0127f);
  }

  // Wider gaps while nothing closed or the loop asks for another try; a
  // wider loop never replaces a tighter one.
  if (!design->skipGapLadder) {
    // The gaps run from narrow to wide and end at the tolerance: 2.2 gives 0.79375, 1.5875, 2.0,
    // 2.2. A bend of 3 adds 3.0 after that, reached only when nothing has closed by then.
    std::vector<float> gaps;
    for (float gap : kLoopGaps)
      if (gap <= gapTolerance) gaps.push_back(gap);
    gaps.push_back(gapTolerance);
    if (from.bend > gapTolerance) gaps.push_back(from.bend);
    for (float gap : gaps) {
      if (loop.items && !loop.retry) break;
      TracedLoop wider = traceLoop(partSection, from, from.angle, gap);
      // The area may grow by 1% at most: a loop of area 50 accepts a wider trace up to 50.5, so a
      // wide gap cannot leak into a neighbouring region.
      if (wider.items && (!loop.items || absoluteArea(wider.items) <= 1.01 * absoluteArea(loop.items))) {
        freeLoop(&loop);
        loop = wider;
      } else {
        freeLoop(&wider);
      }
      if (loop.items && gap >= gapTolerance) break;
    }
  }

  // A first loop that runs mostly where the design has no line gives way
  // to a second one that does not.
  bool fromSecond = false;
  if (loop.items && second.items) {
    const engine::ItemTreeNode* lines = designSection ? designSection : partSection;
    const float firstOff = lengthOffSection(loop.items, lines);
    const float secondOff = lengthOffSection(second.items, lines);
    // The first loop must be worse by more than 0.25 and the second almost wholly on lines: 3.0
    // against 0.05 switches, 3.0 against 0.4 does not.
    if (firstOff - secondOff > 0.25f && secondOff < 0.1f) {
      freeLoop(&loop);
      loop = second;
      // Both structs hold the same list after the assignment; without this reset the later
      // freeLoop(&second) would free the loop in use.
      second = TracedLoop{};
      fromSecond = true;
    }
  }

  int16_t noLoop = 0;
  if (!loop.items) {
    // Lines for the caller to use in place of the loop: a copy of a straight fold's items unless
    // they have type 206, or a plain line from p to q when there is no fold line. They are put on
    // layer 0 and appended to the caller's list, even when the second loop still gives a face
    // below.
    Item* stand = nullptr;
    if (fold && fold->lineItems) {
      if (!isCurvedFold(fold) && fold->lineItems->typeCode != kPlainLineType)
        stand = engine::copyItemList(fold->lineItems);
    } else {
      stand = engine::makeLine(p, q);
    }
    for (Item* i = stand; i; i = i->next) i->pen = 0;
    if (stand && substitutes) appendList(stand, substitutes);
    if (second.items && engine::pointDistance(p, q) > 1.5f) {
      loop = second;
      second = TracedLoop{};
      noLoop = 1;
    }
  }
  freeLoop(&second);
  if (!loop.items) {
    if (failures) ++*failures;
    return nullptr;
  }

  // Traced again with the gaps bridged up to a share of its size: a loop
  // that then closes on a smaller part of it (1% to 95% of its area) is
  // the tighter answer.
  if (!fromSecond && !noLoop) {
    engine::BoundingBox box;
    engine::itemListBox(loop.items, &box);
    // 2% of the box's width plus height, at most 0.7.
    const float reach = std::fmin(0.02f * ((box.xmax - box.xmin) + (box.ymax - box.ymin)), 0.7f);
    const double length = engine::itemListLength(loop.items);
    // Loops narrow for this reach are skipped. A counterclockwise square of side 20 compares 0.7
    // with 0.25 x 400 / 80 = 1.25 and is traced again; a strip 100 by 2 compares 0.7 with about
    // 0.245 and is not. The area is signed, so a clockwise loop is not traced again either.
    if (length > 0.0 && reach <= 0.25 * engine::itemListSignedArea(loop.items) / length) {
      TracedLoop again = traceLoop(partSection, from, from.angle, reach);
      const double old = absoluteArea(loop.items);
      if (again.items && absoluteArea(again.items) >= 0.01 * old && absoluteArea(again.items) <= 0.95 * old) {
        freeLoop(&loop);
        loop = again;
      } else {
        freeLoop(&again);
      }
    }
  }

  tidyFaceLoop(&loop.items);
  // A loop that does not pass within 0.5 of c belongs to some other region, and tidying can also
  // leave no loop at all.
  if (!loop.items || engine::distanceToList(c, loop.items) > 0.5f) {
    freeLoop(&loop);
    if (failures) ++*failures;
    return nullptr;
  }
  engine::mergeContinuingItems(loop.items, kLoopNear, 0);
  if (loop.retraced && freeIfSelfCrossing(true, &loop.items)) {
    freeLoop(&loop);
    if (failures) ++*failures;
    return nullptr;
  }
  engine::ItemListPtr traced = engine::copyItemListPtr(loop.items);  // with the layers of the items it ran over
  // Has to follow the copy above: markUsedSourceItems compares layers and needs the original ones.
  for (Item* i = loop.items; i; i = i->next) i->pen = 0;

  engine::BoundingBox box;
  engine::itemListBox(loop.items, &box);
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!isSameFaceOutline(face, loop.items, box)) continue;
    const float longer = engine::itemListLength(loop.items) - engine::itemListLength(face->outline);
    // The same outline found again replaces the old one only when it is more than 0.5 longer. In
    // either case the existing face is returned and no source items are marked.
    bool take = longer > 0.5f;
    if (take && loop.retraced && longer < 7.0f) {
      // The test frees the list it is given when it finds a touch, so it gets a copy. Here
      // touching is enough to refuse; a gain of 7 or more skips the test.
      engine::ItemListPtr probe = engine::copyItemListPtr(loop.items);
      take = !freeIfSelfCrossing(false, probe.head());
      probe.reset();
    }
    if (take && face->outlineSection) {
      // Its section keeps the outline: numbered there again, and the
      // design's copies follow.
      renumberFaceOutline(workspace, face, loop.items);
      // The section has taken the items over, so the freeLoop below must not see them.
      loop.items = nullptr;
      syncFaceToCopies(workspace, design, face);
    } else if (take) {
      // A face that owned its list gets a section here; from now on the tree owns the items and
      // face->outline is collected from it.
      engine::freeItemList(&face->outline);
      engine::buildItemTree(&loop.items, 0, &face->outlineSection);
      engine::collectItemNodes(face->outlineSection, &face->outline);
    }
    freeLoop(&loop);
    return face;
  }

  // The order matters: cutting an excursion leaves an item beside its repeat, and
  // dropEqualNeighbours then removes the pair. That can empty the loop, hence the test that
  // follows.
  cutOutExcursions(loop.items);
  dropEqualNeighbours(&loop.items);
  if (!loop.items) {
    traced.reset();
    if (failures) ++*failures;
    return nullptr;
  }
  Face* face = newFace();
  face->noLoop = noLoop;
  face->outlineState = 1;
  face->frame = engine::Frame3D{};
  // The face joins the design only after the last failure exit, so a failed trace leaves no
  // half-made face in the list.
  appendFace(face, &design->faces);
  markUsedSourceItems(partSection, traced.get());
  traced.reset();
  engine::buildItemTree(&loop.items, 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
  return face;
}

namespace {

// Item numbers of a face outline's section stay below this.
constexpr int kOutlineNumberLimit = 29900;

}  // namespace

// Takes over outline, which must be a separate list and not the one held by the section, because
// the section is cleared first. The face needs an outlineSection. The design's copies are not
// touched here; callers sync them afterwards.
void renumberFaceOutline(engine::EngineContext* workspace, Face* face, Item* outline) {
  face->outline = nullptr;
  engine::clearItemNode(face->outlineSection);
  engine::insertNumberedItems(workspace, engine::ItemListPtr(outline), face->outlineSection, kOutlineNumberLimit);
  engine::collectItemNodes(face->outlineSection, &face->outline);
}

void repointCopyOutlines(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                         const Item* old) {
  const Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  // Copies are matched by the face's position in the list, so a copy must keep its faces in the
  // same order as its master.
  const int32_t index = getFaceIndex(design, face);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d && index > 0; d = d->nextDesign) {
    if (d == design || d->masterDesign != design) continue;
    Face* own = getNthFace(d->faces, index);
    // The old pointer is only compared, not read, so it may already be freed. A copy with an
    // outline of its own stays as it is.
    if (own && own->outline == old) own->outline = face->outline;
  }
}

// Looks for two items ending at the same point. With angleFlag the lists must really cross there,
// without it touching is enough. On true the whole list has been freed and the caller must not use
// its items.
bool freeIfSelfCrossing(bool angleFlag, Item** list) {
  if (!list || !*list) return false;
  for (const Item* a = *list; a; a = a->next) {
    if (!engine::isPathItem(a) || !a->next) continue;
    // Starts two items on, so a zero-length item right after a is not taken for a touch. The last
    // item is left out as well, since its end is where the loop closes.
    for (const Item* b = a->next->next; b && b->next; b = b->next) {
      if (!engine::isPathItem(b)) continue;
      if (!engine::pointsCoincide(engine::curveItemEnd(*a), engine::curveItemEnd(*b))) continue;
      if (angleFlag && !(engine::isPathItem(a->next) && engine::isPathItem(b->next) &&
                         crossesAtTouch(*a, *a->next, *b, *b->next)))
        continue;
      engine::freeItemList(list);
      return true;
    }
  }
  return false;
}

}  // namespace fold
