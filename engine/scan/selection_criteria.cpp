#include "engine/scan/selection_criteria.h"

namespace engine {

void copySelectionCriteria(const SelectionCriteria& source, SelectionCriteria* destination) {
  *destination = source;
}

}  // namespace engine
