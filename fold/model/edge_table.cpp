/*
 * Builds an edge table with its arrays sized from the given counts and takes it apart again,
 * including the tie, back and side arrays, which start null.
 */
#include "fold/model/edge_table.h"

#include <new>

#include "fold/model/record_lists.h"

namespace fold {

FaceEdgeTable* newFaceEdgeTable(int32_t pointCount, int32_t entryCount, uint16_t foldCount) {
  FaceEdgeTable* table = new FaceEdgeTable();
  // A negative count becomes 0 here, because the cast to size_t below would turn -1 into a huge
  // size.
  table->pointCount = pointCount > 0 ? pointCount : 0;
  table->entryCount = entryCount > 0 ? entryCount : 0;
  table->foldCount = foldCount;
  table->points = newArray<engine::Point2D>(static_cast<size_t>(table->pointCount));
  table->entries = newArray<EdgeEntry>(static_cast<size_t>(table->entryCount));
  // Zero bytes would name fold 0 and point 0, so the defaults write -1 for none.
  for (int32_t i = 0; i < table->entryCount; ++i) table->entries[i] = EdgeEntry{};
  table->folds = newArray<Fold*>(foldCount);
  return table;
}

void freeFaceEdgeTable(FaceEdgeTable** slot) {
  if (!slot || !*slot) return;
  FaceEdgeTable* table = *slot;
  *slot = nullptr;
  freeBuffer(&table->points);
  freeBuffer(&table->entries);
  freeBuffer(&table->folds);
  freeBuffer(&table->foldTies);
  freeBuffer(&table->backEntries);
  freeBuffer(&table->sideEntries);
  delete table;
}

}  // namespace fold
