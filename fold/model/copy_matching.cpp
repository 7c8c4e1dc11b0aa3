// Face and fold lookups between designs of one model.
#include "fold/model/copy_matching.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

// Box centres closer than this go on to the finer outline tests in findNearestSection; at or
// beyond it the centre distance alone ranks a face.
constexpr double kCloseOutline = 2.0;
constexpr double kWithinDistance = 1.0;
// Closure slots: the first closure face, the glue flap, the closure folds.
constexpr int kFirstClosureFace = 0;
constexpr int kGlueFlapSlot = 9;
constexpr int kFirstClosureFold = 21;
constexpr int kLastClosureFold = 24;

engine::Point2D boxCentre(const engine::BoundingBox& box) {
  return {0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
}

engine::Point2D interiorPoint(const engine::ItemTreeNode* section) {
  engine::Point2D p;
  engine::interiorPointOfSection(section, &p);
  return p;
}

double foldLength(const Fold* fold) {
  return engine::distanceD(fold->start, fold->end);
}

// With midpoints 3 apart and lengths of 50 and 58 the score is 8: the worse of the two differences
// counts, not their sum.
double foldScore(const Fold* candidate, const Fold* fold) {
  return std::fmax(engine::distanceD(candidate->middle, fold->middle),
                   std::fabs(foldLength(candidate) - foldLength(fold)));
}

// The fold of the list, of the fold's kind, with the lowest score; a
// candidate is scored only while its midpoint lies nearer than the best
// score so far.
Fold* lowestScoreOfKind(Fold* list, const Fold* fold) {
  double best = std::numeric_limits<double>::max();
  Fold* found = nullptr;
  for (Fold* f = list; f; f = f->nextFold) {
    // The score is never less than the midpoint distance, so a fold whose midpoint is already at
    // or beyond the best score cannot win and its lengths need not be measured.
    if (f->kind != fold->kind || engine::distanceD(f->middle, fold->middle) >= best) continue;
    const double score = foldScore(f, fold);
    if (score < best) {
      best = score;
      found = f;
    }
  }
  return found;
}

Fold* nearestMidpoint(Fold* list, const Fold* fold, double limit) {
  // The limit is exclusive: a midpoint exactly that far away is not taken, and null comes back
  // when none is nearer.
  double best = limit;
  Fold* found = nullptr;
  for (Fold* f = list; f; f = f->nextFold) {
    const double d = engine::distanceD(f->middle, fold->middle);
    if (d < best) {
      best = d;
      found = f;
    }
  }
  return found;
}

// Compares addresses, so a copy of the fold with equal geometry does not count as being in the
// list.
bool inList(const Fold* list, const Fold* fold) {
  for (const Fold* f = list; f; f = f->nextFold)
    if (f == fold) return true;
  return false;
}

// An unnamed fold matches nothing, not even another unnamed one.
bool sameName(const Fold* a, const Fold* b) { return a->name && b->name && std::strcmp(a->name, b->name) == 0; }

}  // namespace

Face* findNearestSection(const Face* face, Face* faces) {
  if (!face || !face->outlineSection) return nullptr;
  const engine::BoundingBox& box = face->outlineSection->box;
  const engine::Point2D centre = boxCentre(box);
  const engine::Point2D inside = interiorPoint(face->outlineSection);
  double best = std::numeric_limits<double>::max();
  Face* found = nullptr;
  for (Face* f = faces; f; f = f->nextFace) {
    if (!f->outlineSection) continue;
    const engine::BoundingBox& other = f->outlineSection->box;
    double d = engine::distanceD(centre, boxCentre(other));
    // Tells apart boxes that share a centre. A 100 x 50 and a 50 x 100 box about one point start
    // at 0, but their lower-left corners differ by 25 in x and 25 in y, so d becomes 50 and the
    // next test is skipped.
    if (d < kCloseOutline) d = std::fmax(d, std::fabs(double(box.xmin) - other.xmin) + std::fabs(double(box.ymin) - other.ymin));
    // Separates different outlines with nearly the same box. It tests d as raised by the step
    // before, and fmax keeps it from lowering that result.
    if (d < kCloseOutline) d = std::fmax(d, engine::distanceD(inside, interiorPoint(f->outlineSection)));
    if (d < best) {
      best = d;
      found = f;
    }
  }
  return found;
}

Face* matchingFaceByPosition(const SceneDesign* a, const SceneDesign* b, const Face* face) {
  if (!a || !b || !face) return nullptr;
  // Counts from 1: for the third face of a, position ends at 3 and the second loop steps twice
  // from b's first face.
  int position = 1;
  const Face* f = a->faces;
  for (; f && f != face; f = f->nextFace) ++position;
  if (!f) return nullptr;
  Face* g = b->faces;
  for (int i = 1; g && i < position; ++i) g = g->nextFace;
  return g;
}

Fold* findNearestFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return nullptr;
  return nearestMidpoint(design->folds, fold, std::numeric_limits<double>::max());
}

Fold* findNearestFoldWithin(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return nullptr;
  return nearestMidpoint(design->folds, fold, kWithinDistance);
}

Fold* findMatchingFold(const SceneDesign* a, const SceneDesign* b, const Fold* fold) {
  if (!a || !b || !fold) return nullptr;
  // Hinge folds are compared by midpoint alone, without kind or length. A fold outside a's hinge
  // list is looked up in b's main list, even if a does not hold it.
  if (inList(a->hingeFolds, fold)) return nearestMidpoint(b->hingeFolds, fold, std::numeric_limits<double>::max());
  return lowestScoreOfKind(b->folds, fold);
}

Fold* findFoldByNameOrPlace(const SceneDesign* design, Fold* others, const Fold* fold, bool byPlace, Fold** inOther) {
  if (inOther) *inOther = nullptr;
  if (!design || !fold) return nullptr;
  if (fold->name) {
    // This search is independent of the one in the design below, so *inOther may be set although
    // the function returns null. Neither name search compares kinds.
    for (Fold* f = others; f; f = f->nextFold)
      if (sameName(f, fold)) {
        if (inOther) *inOther = f;
        break;
      }
    for (Fold* f = design->folds; f; f = f->nextFold)
      if (sameName(f, fold)) return f;
  }
  // Reached by an unnamed fold as well as by one whose name the design lacks.
  return byPlace ? lowestScoreOfKind(design->folds, fold) : nullptr;
}

void remapCopyReferences(SceneDesign* design) {
  if (!design || !design->closureData) return;
  std::array<void*, kClosureElements>& slots = design->closureData->elements;
  if (!slots[kFirstClosureFace] || !slots[kGlueFlapSlot]) return;
  const SceneDesign* source = design->sourceDesign && design->sourceDesign != design &&
                                      design->sourceDesign->closureData
                                  ? design->sourceDesign
                                  : design;
  // A copy of the source's slots: the design may be its own source.
  const std::array<void*, kClosureElements> from = source->closureData->elements;
  // The elements are untyped pointers, so the index alone decides whether one is cast to a Face or
  // a Fold. Slots 15 and 16 belong to neither range and keep their values. The source's records
  // must still be alive here, because the searches read their geometry.
  auto isFaceSlot = [](int k) { return (k >= 0 && k <= 14) || (k >= 17 && k <= 20); };
  for (int k = 0; k < kClosureElements; ++k) {
    if (isFaceSlot(k))
      slots[size_t(k)] = from[size_t(k)] ? findNearestSection(static_cast<const Face*>(from[size_t(k)]), design->faces)
                                         : nullptr;
    else if (k >= kFirstClosureFold && k <= kLastClosureFold)
      slots[size_t(k)] =
          from[size_t(k)] ? findMatchingFold(source, design, static_cast<const Fold*>(from[size_t(k)])) : nullptr;
  }
}

}  // namespace fold
