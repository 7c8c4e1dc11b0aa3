#include "fold/model/thick_edge_runs.h"

#include "engine/geometry/item_list.h"

namespace fold {

void releaseEdgePiece(EdgePiece* piece) {
  engine::freeItemList(&piece->elements);
  engine::freeItemList(&piece->cornerElements);
  engine::freeItemList(&piece->offsetLine);
  engine::freeItemList(&piece->extendedOffset);
  engine::freeItemList(&piece->endCap);
  engine::freeItemList(&piece->nextStartCap);
}

}  // namespace fold
