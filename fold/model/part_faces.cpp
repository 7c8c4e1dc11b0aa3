/*
 * Makes and frees the lists of face parts that make up a design's pieces; clearing a design runs
 * its lists through the entry release before their array goes.
 */
#include "fold/model/part_faces.h"

#include "engine/geometry/item_list.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

PieceFaceEntry* newPieceFaceEntry() {
  return new PieceFaceEntry();
}

void freePieceFaceEntries(PieceFaceEntry** list) {
  if (!list) return;
  while (PieceFaceEntry* entry = *list) {
    *list = entry->next;
    engine::freeItemList(&entry->outline);
    engine::freeItemList(&entry->extraLines);
    freeFoldList(&entry->folds);
    delete entry;
  }
}

void freeDesignPieces(SceneDesign* design) {
  if (!design) return;
  if (design->pieceFaces) {
    // pieceCount is the length of the array, so it is reset only after this loop.
    for (int16_t k = 0; k < design->pieceCount; ++k) freePieceFaceEntries(&design->pieceFaces[k]);
    delete[] design->pieceFaces;
  }
  design->pieceFaces = nullptr;
  design->pieceCount = 0;
  design->tearChains = nullptr;
}

}  // namespace fold
