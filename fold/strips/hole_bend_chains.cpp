/*
 * Removes bend chains that merely follow the holes of a densely perforated face. Faces are handled
 * one after another, and a chain dropped for one is gone before the next is counted.
 */
#include "fold/strips/hole_bend_chains.h"

#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/creases/fold_line_edits.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kOnHole = 0.01f;
constexpr int kDenseHoleItems = 100;

bool onHole(const engine::Chain& chain, const engine::Loop* holes) {
  engine::Point2D half;
  // The half-way point stands for the whole chain, so one that only ends at a hole is not taken.
  engine::offsetPointAtDistance(chain.items, engine::itemListLength(chain.items) / 2.0f, 0.0f, &half);
  for (const engine::Loop* hole = holes; hole; hole = hole->next)
    if (engine::distanceToList(half, hole->items) <= kOnHole) return true;
  return false;
}

}  // namespace

void dropHoleBendChains(const SceneDesign* design, FoldChainEntry* entries, int32_t count) {
  if (!design || !entries) return;
  for (const Face* face = design->faces; face; face = face->nextFace) {
    if (!face->holes) continue;
    int bending = 0;
    for (int32_t i = 0; i < count; ++i)
      if (entries[i].fold && entries[i].chains && entries[i].fold->nearFace == face) ++bending;
    // Only near faces count here, while the collection below also takes folds that have the face
    // on their far side.
    if (bending < 2) continue;
    std::vector<std::pair<FoldChainEntry*, engine::Chain*>> found;
    int items = 0;
    for (int32_t i = 0; i < count; ++i) {
      const Fold* fold = entries[i].fold;
      if (!fold || (fold->nearFace != face && fold->farFace != face)) continue;
      for (engine::Chain* chain = entries[i].chains; chain; chain = chain->next)
        if (chain->flag == 1 && chain->items && onHole(*chain, face->holes)) {
          found.emplace_back(&entries[i], chain);
          items += engine::countItems(chain->items);
        }
    }
    // The sum over all chains decides: 50 chains of 2 items are removed, 49 stay. Removal waits
    // for this total, which also keeps the walk above clear of freed chains.
    if (items < kDenseHoleItems) continue;
    for (auto& [entry, chain] : found) {
      engine::unlinkChain(chain, &entry->chains);
      engine::freeChainList(chain);
    }
  }
}

}  // namespace fold
