/*
 * Copies criteria for sharing: the filter through shareItemFilter, the item list by its pointer.
 */
#include "engine/scan/selection_criteria.h"

namespace engine {

void copySelectionCriteria(const SelectionCriteria& source, SelectionCriteria* destination) {
  if (&source == destination) return;
  shareItemFilter(source.filter, &destination->filter);
  destination->items = source.items;
}

}  // namespace engine
