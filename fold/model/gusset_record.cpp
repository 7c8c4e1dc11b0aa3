/*
 * Looks up a mate's face, by pointer, among the closure faces recorded for its design.
 */
#include "fold/model/gusset_record.h"

#include "fold/model/mate.h"
#include "fold/model/scene_design.h"

namespace fold {

bool isGussetClosureFace(const Mate* mate) {
  const SceneDesign* design = mate ? mate->design : nullptr;
  const GussetRecord* record = design ? design->gusset : nullptr;
  // A null face must be refused here, because it would match an empty slot.
  if (!record || !mate->face) return false;
  for (const Face* face : record->closureFaces)
    if (face == mate->face) return true;
  return false;
}

}  // namespace fold
