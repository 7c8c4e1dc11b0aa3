// Rule lengths of layout sections.
#include "engine/layouts/layout_boxes.h"

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"

namespace engine {

float sectionRuleLength(EngineContext* workspace, ItemTreeNode* section) {
  if (!workspace || !section) return 0.0f;
  ItemFilter filter;
  initRangeFilter(kDefaultClasses, "1..13", &filter);
  // The filter serves only the collecting and is reset right after it; the collected list belongs
  // to this function and is freed below.
  Item* items = collectDesignPaths(workspace, section, 0, &filter, identityTransform());
  resetItemFilter(&filter);
  // Summed in double, so that many short lengths lose no digits before the final conversion to
  // float.
  double length = 0.0;
  for (const Item* item = items; item; item = item->next) length += itemLength(item);
  freeItemList(&items);
  return static_cast<float>(length);
}

}  // namespace engine
