/*
 * Packs a part's separate line lists into one PartLines record, runs preparePartCreases on it with
 * findTearStrips plugged in as a step, and hands the lists back.
 */
#include "fold/designs/part_chains.h"

#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "fold/creases/part_creases.h"
#include "fold/strips/tear_strip_search.h"

namespace fold {

engine::Chain* buildPartChains(engine::EngineContext* workspace, engine::ItemTreeNode* part,
                               const engine::Chain* outlineChains, engine::Item** creases,
                               engine::Item** foldKinds, engine::Item** specialRules, engine::Item** extra,
                               int32_t* status) {
  PartLines lines;
  lines.pending = foldKinds ? *foldKinds : nullptr;
  if (foldKinds) *foldKinds = nullptr;
  lines.creases = creases ? *creases : nullptr;
  lines.specialRules = specialRules ? *specialRules : nullptr;
  PartLineSteps steps;
  steps.findTearStrips = findTearStrips;
  engine::Chain* chains = preparePartCreases(workspace, workspace, part, outlineChains, &lines, steps);
  // The preparation may change which item comes first, so the callers' heads are stored again.
  if (creases) *creases = lines.creases;
  if (specialRules) *specialRules = lines.specialRules;
  // Appended lines belong to the caller's list; clearing the record's pointer keeps the free below
  // from taking them.
  if (lines.extra && extra) {
    engine::appendItemChain(lines.extra, extra);
    lines.extra = nullptr;
  }
  engine::freeItemList(&lines.extra);
  if (status && lines.extraCount != 0) *status = lines.extraCount;
  return chains;
}

}  // namespace fold
