// Closure outline and fold geometry.
#include "fold/closure_styles/closure_geometry.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/section_chains.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

using engine::kPointTolerance;

// Both sides move in by 1, so a stretch narrower than 2 closes up and the outline falls into
// separate loops.
constexpr float kNeckOffset = 1.0f;
constexpr float kLengthShare = 0.06f;
constexpr int16_t kHingeFoldKind = 7;

// Compares the end of an item with the start of the next, in x and y separately. The step from the
// last item back to the first is not compared, and a pair in which an item has no end points is
// passed over.
bool hasGap(const engine::Item* list) {
  for (const engine::Item* it = list; it && it->next; it = it->next) {
    engine::Point2D s1, e1, s2, e2;
    if (!engine::itemEndPoints(it, &s1, &e1) || !engine::itemEndPoints(it->next, &s2, &e2)) continue;
    if (std::fabs(e1.x - s2.x) >= kPointTolerance || std::fabs(e1.y - s2.y) >= kPointTolerance) return true;
  }
  return false;
}

}  // namespace

void splitOutlineAtNecks(engine::Item** outline) {
  if (!outline || !*outline || hasGap(*outline)) return;
  const float before = engine::itemListLength(*outline);
  engine::Item* inner = engine::offsetListSafe(-kNeckOffset, 0, 0, *outline).release();
  if (!inner) return;
  for (engine::Item* it = inner; it; it = it->next) it->typeCode = 1;
  engine::Chain* chains =
      engine::collectSectionChains(nullptr, inner, engine::kChainMatching, 0.0f, kPointTolerance);
  int count = 0;
  for (const engine::Chain* c = chains; c; c = c->next) ++count;
  // Fewer than two loops means there is no neck, and the outline in the slot stays as it was.
  if (count < 2) {
    engine::freeChainList(chains);
    return;
  }
  engine::Item* joined = nullptr;
  engine::Item** tail = &joined;
  float after = 0.0f;
  for (engine::Chain* c = chains; c; c = c->next) {
    engine::Item* back = engine::offsetListSafe(kNeckOffset, 0, 0, c->items).release();
    after += engine::itemListLength(back);
    *tail = back;
    while (*tail) tail = &(*tail)->next;
  }
  engine::freeChainList(chains);
  // For an outline of length 100 the joined loops must measure more than 94 and less than 106. One
  // of the two lists is freed either way: the old outline when it is replaced, the joined loops
  // when they are refused.
  if (std::fabs(after - before) < kLengthShare * before) {
    engine::freeItemList(outline);
    *outline = joined;
  } else {
    engine::freeItemList(&joined);
  }
}

bool endsTowardHingeFold(const SceneDesign* design, const Face* face, const engine::Item* item) {
  if (!design || !face || !item) return false;
  const Fold* hinge = nullptr;
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (f->kind == kHingeFoldKind && (f->face1 == face || f->face2 == face)) hinge = f;
  if (!hinge) return false;
  engine::Point2D start, end;
  if (!engine::itemEndPoints(item, &start, &end)) return false;
  // Equal distances give false, as does an item without end points.
  return engine::hypotLength(end - hinge->middle) < engine::hypotLength(start - hinge->middle);
}

}  // namespace fold
