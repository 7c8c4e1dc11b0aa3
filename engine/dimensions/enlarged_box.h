#pragma once
// The box a dimension would take with a larger text: room kept around a
// dimension whose text may grow while it is edited or restored.
#include "engine/base/bounding_box.h"

namespace engine {

struct Item;

// How much larger the text is taken to be.
inline constexpr float kEnlargedTextFactor = 2.5f;

// The box of the item (itemBox) as if the height and width of its text were
// kEnlargedTextFactor times as large; the item itself is not changed. Items
// other than dimensions (kinds 5 to 8) give their own box.
void enlargedDimensionBox(const Item* item, BoundingBox* out);

}  // namespace engine
