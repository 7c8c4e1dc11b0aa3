/*
 * Measures an item's box on a temporary copy whose dimension text is scaled up, so the caller's
 * item stays untouched.
 */
#include "engine/dimensions/enlarged_box.h"

#include "engine/base/item.h"
#include "engine/sections/boxes.h"

namespace engine {

void enlargedDimensionBox(const Item* item, BoundingBox* out) {
  if (!item || !out) return;
  Item* copy = copyItem(item);
  if (!copy) {
    // Without a copy the box is that of the unscaled text.
    itemBox(item, out);
    return;
  }
  if (copy->kind >= ItemKind::Distance && copy->kind <= ItemKind::Diameter) {
    TextPlacement& text = static_cast<DimensionItem*>(copy)->placement;
    text.height *= kEnlargedTextFactor;
    text.width *= kEnlargedTextFactor;
  }
  itemBox(copy, out);
  freeItem(&copy);
}

}  // namespace engine
