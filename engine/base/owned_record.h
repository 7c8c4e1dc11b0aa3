#pragma once
// Records that own what their raw pointers point at (item lists, range
// chains, trees, sub-workspaces) cannot be copied or moved: a copy would
// free the same memory twice. Where a copy is meant, a named function makes
// it (copyItemFilter, cloneWorkspace, copyEngineView...) and says what the
// copy owns. resetRecord puts such a record back to its member initialisers
// in place; whatever it owned must have been freed before.
#include <memory>

namespace engine {

template <typename T>
void resetRecord(T* record) {
  std::destroy_at(record);
  std::construct_at(record);
}

}  // namespace engine
