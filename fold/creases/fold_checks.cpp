/*
 * Judges folds by their lines and writes the result on the fold: a curved crease barely longer
 * than its chord is cut down to one straight line, and a fold whose neighbouring lines differ in
 * type is marked.
 */
#include "fold/creases/fold_checks.h"

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kCurvedFoldKind = 2;
constexpr float kStraightSlack = 1.01f;

bool isCrease(int16_t type) { return type == 2 || type == 8 || type == 223 || type == 224; }

engine::Item* lastOf(engine::Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

}  // namespace

int32_t straightenCreaseFold(Fold* fold) {
  if (!fold || fold->kind != kCurvedFoldKind || fold->vNotch || !fold->lineItems) return 0;
  engine::Item* first = fold->lineItems;
  if (!isCrease(first->typeCode) || !engine::asLine(first)) return 0;
  const engine::Point2D start = engine::curveItemStart(*first);
  const engine::Point2D end = engine::curveItemEnd(*lastOf(first));
  const float chord = engine::hypotLength(end - start);
  // With a chord of 100, lines of 100.9 are straightened, as 101 is more; lines of 102 stay
  // curved. A closed fold has chord 0 and stays curved too.
  if (!(kStraightSlack * chord > engine::itemListLength(first))) return 1;
  fold->kind = 0;
  const engine::ItemListPtr rest(first->next);
  first->next = nullptr;
  const engine::ItemPtrOf<engine::LineItem> straight(engine::makeLine(start, end));
  // Only the geometry is replaced, so the first line keeps its type; rest frees the lines behind
  // it on return.
  engine::asLine(first)->geometry = straight->geometry;
  return 0;
}

void markMixedTypeFolds(SceneDesign* design) {
  if (!design) return;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    for (const engine::Item* i = fold->lineItems; i && i->next; i = i->next)
      if (i->typeCode > 0 && i->next->typeCode > 0 && i->typeCode != i->next->typeCode) {
        // A line of type 0 or less never counts as different, so types 2, 0, 8 leave no mark.
        fold->mixedLineTypes = 1;
        break;
      }
}

}  // namespace fold
