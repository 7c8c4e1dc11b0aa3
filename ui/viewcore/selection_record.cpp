// The view's selection record: releasing what it holds.
#include "engine/geometry/item_list.h"
#include "ui/viewcore/cad_view.h"

void CSelectionRecord::Release() {
  if (owner) ReleaseBound();
}

void CSelectionRecord::ReleaseBound() { engine::freeItemList(&items); }
