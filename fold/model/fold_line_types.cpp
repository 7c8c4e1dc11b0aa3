/*
 * Classifies design elements by line type and folds by their geometry. The type tests extend
 * engine::isFoldableLineType with bend or slit types, and foldLineFilter expresses comparable sets
 * as range strings for the item filter. getFoldLineType matches a fold against its first face's
 * outline, and isCurvedFold measures the fold's own elements, with cutListIsStraight able to
 * overrule a curved result. Folds and items are only read here.
 */
#include "fold/model/fold_line_types.h"

#include <cmath>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/region_split.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::Point2D;

constexpr const char* kCutTypes = "1";
constexpr int16_t kCutLineType = 1;
constexpr const char* kFoldTypes = "2..6,8..9,15,205..206,223..224,251..256,267,269";
// Holds everything in kFoldTypes plus 1, 100, 108, 109, 261, 268 and 270.
constexpr const char* kOutlineTypes = "1..6,8..9,15,100,108..109,205..206,223..224,251..256,261,267..270";

// Distance of p from the straight line through a and b (from a when they
// coincide).
float distanceFromChord(Point2D p, Point2D a, Point2D b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return engine::pointDistance(p, a);
  // The cross product of offset and chord over the chord's length is the perpendicular distance: p
  // (1, 2) against a (0, 0) and b (4, 0) gives |1 x 0 - 2 x 4| / 4 = 2.
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

Point2D unitTangent(const Item& item, float t) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, t, frame);
  return frame.tangent;
}

}  // namespace

bool isFoldElement(const Item* item) { return item && engine::isFoldableLineType(item->typeCode); }

bool isFoldOrBendType(int16_t lineType) {
  return engine::isFoldableLineType(lineType) || lineType == 101 || lineType == 103 || lineType == 108 ||
         lineType == 109;
}

bool isFoldOrBendItem(const Item* item) { return item && isFoldOrBendType(item->typeCode); }

bool isFoldOrSlitType(const Item* item) {
  if (!item) return false;
  // Narrower than isFoldOrBendType: the bend types 101 and 103 are not added here.
  return engine::isFoldableLineType(item->typeCode) || item->typeCode == 108 || item->typeCode == 109;
}

void foldLineFilter(int kind, engine::ItemFilter* filter) {
  if (!filter) return;
  const char* types = kind == kFoldFilterCuts ? kCutTypes : kind == kFoldFilterFolds ? kFoldTypes : kOutlineTypes;
  engine::initRangeFilter(engine::kDefaultClasses, types, filter);
  filter->classMode = 2;
}

int32_t typeIndexById(engine::EngineContext* workspace, float identifier) {
  platform::StatusWord status;
  if (!workspace) return 0;
  for (int32_t n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "TYPES.I%d.ID", n);
    float value = 0.0f;
    // The first number without a readable variable ends the search, so the types must be numbered
    // from 1 without gaps to be found.
    if (engine::getNumberVariable(&workspace->variables.store, status, name, value) != 1) return 0;
    // The floats are compared exactly, with no tolerance.
    if (value == identifier) return n;
  }
}

int16_t getFoldLineType(const Fold* fold) {
  if (!fold || !fold->face1) return 2;
  int16_t type = 2;
  float best = 1e10f;
  for (const Item* item = fold->face1->outline; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    const Point2D s = engine::curveItemStart(*item);
    const Point2D e = engine::curveItemEnd(*item);
    // Both pairings are measured because an outline item may run against the fold. For a fold from
    // (0, 0) to (10, 0) and an item from (10, 0) to (0, 0), forward is 20 and backward 0, so the
    // item matches perfectly.
    const float forward = engine::pointDistance(s, fold->start) + engine::pointDistance(e, fold->end);
    const float backward = engine::pointDistance(s, fold->end) + engine::pointDistance(e, fold->start);
    const float sum = std::fmin(forward, backward);
    // The strict comparison keeps the first of equally near items. There is no distance limit, so
    // the nearest item gives its type even when it does not touch the fold.
    if (sum < best) {
      best = sum;
      type = item->typeCode;
    }
  }
  return type;
}

bool isCurvedFold(const Fold* fold) {
  if (!fold || fold->bendType != 0) return false;
  const Item* elements = fold->lineItems;
  if (!elements) return false;
  const Point2D a = fold->start;
  const Point2D b = fold->end;
  const float length = engine::itemListLength(elements);
  const float chord = engine::pointDistance(a, b);
  bool curved = false;
  if (!elements->next) {
    const Point2D t0 = unitTangent(*elements, 0.0f);
    const Point2D t1 = unitTangent(*elements, 1.0f);
    Point2D middle;
    engine::itemMidpoint(*elements, middle);
    // Both tests must hold: an arc whose middle rises 0.02 off the chord counts as straight
    // although its end directions differ.
    curved = std::fabs(engine::crossProduct(t0, t1)) > 0.0005f && distanceFromChord(middle, a, b) > 0.025f;
  } else {
    // For a chord of 100 the limit is 100.03, so a run 100.02 long still counts as straight.
    curved = length > 1.0001f * chord + 0.02f;
  }
  // Cut pieces may add length without the fold bending, so a run that cutListIsStraight accepts is
  // reset to straight.
  if (curved && cutListIsStraight(elements)) curved = false;
  return curved;
}

bool cutListIsStraight(const Item* list) {
  // The first pass totals the cut length and finds the last path item; the second tests the other
  // pieces against the line between the ends.
  float cutLength = 0.0f;
  bool anyCut = false;
  const Item* last = nullptr;
  for (const Item* item = list; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    last = item;
    if (item->typeCode == kCutLineType) {
      anyCut = true;
      cutLength += engine::itemLength(item);
    }
  }
  // Past this point a cut was found, so last is not null when its end is taken.
  if (!anyCut || cutLength <= 0.01f) return false;
  const Point2D a = engine::curveItemStart(*list);
  const Point2D b = engine::curveItemEnd(*last);
  for (const Item* item = list; item; item = item->next) {
    if (!engine::isPathItem(item) || item->typeCode == kCutLineType) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    if (engine::segmentDistance(middle, a, b) > 0.01f) return false;
  }
  return true;
}

}  // namespace fold
