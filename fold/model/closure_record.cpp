/*
 * Finds which point set a face reads and which role a fold plays in a design's closure records,
 * and frees a record list. Both role lookups take one path: closureFoldRole asks roleIn about the
 * records in list order and stops at the first that names the fold, so a later record naming the
 * same fold is not seen.
 */
#include "fold/model/closure_record.h"

#include <cstddef>

#include "fold/model/mate.h"
#include "fold/model/scene_design.h"

namespace fold {

const ClosurePointSet& closurePointSetOfFace(const ClosureRecord& closure, const Face* face) {
  // A null face cannot match an empty slot, so it reads the fourth set.
  for (size_t i = 0; i < closure.faceSlots.size(); ++i)
    if (face && closure.faceSlots[i] == face) return closure.pointSets[i];
  return closure.pointSets[3];
}

namespace {

// The fold's role in the record, -1 when it does not name it.
int roleIn(const ClosureRecord& record, const Fold* fold) {
  for (const Mate* m : record.mates)
    if (m && m->foldRef == fold) return 1;
  int role = -1;
  if (record.kind > kLastTwoGroupClosureKind) {
    for (const auto& group : record.cornerGroups)
      for (int k = 0; k < kClosureCornerSlots; ++k)
        if (group[k] == fold) role = k;
  } else {
    // Only positions 0 to 16 are scanned; a fold held at 17 or 18 alone gets no role.
    for (const auto& group : record.groups)
      for (int k = 0; k < kClosureRoleSlots; ++k)
        if (group[k] == fold) role = k;
  }
  return role;
}

}  // namespace

int closureFoldRole(const SceneDesign* design, const Fold* fold, ClosureRecord** record) {
  if (!design || !design->closures || !fold) return -1;
  for (ClosureRecord* r = design->closures; r; r = r->next) {
    const int role = roleIn(*r, fold);
    if (role < 0) continue;
    if (record) *record = r;
    return role;
  }
  if (record) *record = nullptr;
  return -1;
}

int closureFoldRoleIndex(const SceneDesign* design, const Fold* fold) {
  return closureFoldRole(design, fold, nullptr);
}

void freeClosureRecords(ClosureRecord** head) {
  while (head && *head) {
    ClosureRecord* next = (*head)->next;
    delete *head;
    *head = next;
  }
}

}  // namespace fold
