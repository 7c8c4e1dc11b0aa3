/*
 * Frees an edge piece's six item lists through the addresses of its list pointers; the record
 * itself stays.
 */
#include "fold/model/thick_edge_runs.h"

#include "engine/geometry/item_list.h"

namespace fold {

void releaseEdgePiece(EdgePiece* piece) {
  for (engine::Item** list : {&piece->elements, &piece->cornerElements, &piece->offsetLine, &piece->extendedOffset,
                              &piece->endCap, &piece->nextStartCap})
    engine::freeItemList(list);
}

}  // namespace fold
