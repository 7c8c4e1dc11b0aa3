/*
 * Works out how one fold of a design lies against another and gives that placement both as a
 * transform and as command text. makeFoldMatePosition picks a point on the first fold from the
 * bounding boxes of the two folds, builds the quarter turn that carries it onto the second, and
 * finishes the texts last. A text needs a reference for both points: the crossing of the two
 * folds, or an end found by makeFoldPointReference. A refused or failed reference leaves the texts
 * unwritten, while the transform and points stay usable.
 */
#include "fold/closure_styles/fold_mate_positions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/geometry/transform.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/selection_pruning.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr float kNearEnd = 0.1f;
constexpr float kQuarterTurn = 1.5707964f;

// The characters an item reference is written with; anything else could
// end the statement or change what it does.
bool isPlainReference(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '(' && c != ')' && c != ':' && c != ',' && c != '.' && c != '_' && c != '-')
      return false;
  }
  return true;
}

// The fold's item reference, or an empty text when it has none that may go
// into a command.
std::string referenceOf(const Fold* fold) {
  std::string text;
  (void)foldReferenceName(fold, &text);
  return isPlainReference(text) ? text : std::string();
}

struct Box {
  float left, right, bottom, top;
};

Box boxOf(const Fold* fold) {
  return {std::min(fold->start.x, fold->end.x), std::max(fold->start.x, fold->end.x),
          std::min(fold->start.y, fold->end.y), std::max(fold->start.y, fold->end.y)};
}

// The design's source workspace, when it still has one.
engine::EngineContext* sourceOf(const SceneDesign* design) {
  return design ? design->sourceWorkspace : nullptr;
}

}  // namespace

bool makeFoldPointReference(engine::EngineContext* source, const SceneDesign* design, const Fold* fold,
                            engine::Point2D point, std::string* out) {
  (void)design;
  const std::string reference = referenceOf(fold);
  if (reference.empty() || !source || !out) return false;
  // A bag fold crossing the crease at the point's x would name the
  // intersection; designs here carry no bag record, so there is none.
  const engine::Item* item = getNamedSectionElements(source, reference);
  const engine::LineItem* line =
      item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
  if (!line) return false;
  engine::SegmentGeom segment = line->geometry;
  engine::Transform2D side;
  // The item's segment is carried by the side transform, when there is one, so that its ends are
  // compared with the point in the same frame.
  if (getSideTransform(source, &side)) engine::transformSegment(side, segment);
  const float toStart = engine::hypotLength(point - segment.start);
  const float toEnd = engine::hypotLength(point - segment.end);
  if (toStart > kNearEnd && toEnd > kNearEnd) return false;
  *out = (toStart < toEnd ? "START" : "END") + reference;
  return true;
}

bool makeFoldMatePosition(const SceneDesign* design, const Fold* first, const Fold* second,
                          engine::Transform2D* transform, std::string* forward, std::string* backward,
                          engine::Point2D* firstPoint, engine::Point2D* secondPoint) {
  engine::EngineContext* source = sourceOf(design);
  const bool wanted = source && first->name && second->name;
  const Box p = boxOf(first);
  const Box q = boxOf(second);
  const bool secondLeft = q.right < p.right;
  const float gap = secondLeft ? p.left - q.right : q.left - p.right;
  // The turn depends on whether the second fold's width is smaller than the gap. With the first
  // spanning x 0 to 10, a second at 12 to 14 (width 2, gap 2) gives no turn and one at 15 to 17
  // (gap 5) gives a turn. On the left the choice is reversed.
  const bool turn = secondLeft != (q.right - q.left < gap);

  engine::Point2D at = *firstPoint;
  std::string firstRef;
  if (second->start.y > p.top + kNearEnd) {
    engine::Point2D hit;
    if (crossSegments(first->start, first->end, second->start, second->end, &hit)) at = hit;
    const std::string pRef = referenceOf(first);
    const std::string qRef = referenceOf(second);
    if (wanted && !pRef.empty() && !qRef.empty()) firstRef = "INTER(" + qRef + "," + pRef + ",LEFT)";
  } else {
    // A first fold less than 1 high is treated as level: its upper end would say little, so the
    // turn picks the left or right end.
    if (p.top - p.bottom >= 1.0f) {
      at = first->start.y > first->end.y ? first->start : first->end;
    } else if (!turn) {
      at = first->start.x > first->end.x ? first->start : first->end;
    } else {
      at = first->start.x < first->end.x ? first->start : first->end;
    }
    if (wanted && !makeFoldPointReference(source, design, first, at, &firstRef)) firstRef.clear();
  }

  engine::Transform2D side;
  const bool otherSide = getSideTransform(source, &side);
  // The text's sign flips when a side transform applies, while the matrix angle does not. Without
  // one, a turn is -90 in both.
  const std::string angleText = turn == otherSide ? "90" : "-90";
  const float angle = turn ? -kQuarterTurn : kQuarterTurn;

  engine::Point2D to = at;
  to.x = turn ? q.right : q.left;
  at.x = turn ? p.left : p.right;
  *firstPoint = at;
  *secondPoint = to;

  engine::Transform2D t;
  engine::rotationTransformF(angle, t);
  // The translation is what remains after rotating the first point, so that this point lands on
  // the second.
  t.ox = to.x - (t.a * at.x + t.b * at.y);
  t.oy = to.y - (t.c * at.x + t.d * at.y);
  *transform = t;

  if (!wanted || firstRef.empty()) return false;
  std::string secondRef;
  // Both references must exist before either text is written, so the caller does not get one
  // direction without the other.
  if (!makeFoldPointReference(source, design, second, to, &secondRef)) return false;
  *forward = firstRef + " FROM " + secondRef + " ROTATE " + angleText;
  *backward = secondRef + " FROM " + firstRef + " ROTATE " + angleText;
  return true;
}

}  // namespace fold
