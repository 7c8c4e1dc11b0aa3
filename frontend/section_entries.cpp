#include "frontend/section_entries.h"

#include <string>

#include "engine/context/workspace.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/section_names.h"
#include "frontend/entry_forms.h"

namespace engine {

int engineGetLayerNumbers(EngineContext* workspace, std::array<int, kLayerSlots>* numbers) {
  if (!workspace || !numbers) return 0;
  numbers->fill(-1);
  return callEntry(kContext, workspace, nullptr, [&] { return getLayerNumbers(workspace, numbers->data()); });
}

int engineLayerHasItems(EngineContext* workspace, int layer) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, nullptr, [&] {
    const int16_t n = static_cast<int16_t>(layer);
    const std::string path = n == 0 ? std::string("S") : "O" + std::to_string(n);
    return truthValue(!isLayerEmpty(workspace, false, path.c_str()));
  });
}

float engineDesignExtentValue(EngineContext* workspace) {
  if (!workspace) return 0.0f;
  return callEntry(kContext, workspace, nullptr, [&] { return designExtentValue(workspace, 0, nullptr); });
}

platform::StatusWord engineResolvePath(EngineContext* workspace, EngineView* view, std::string_view path,
                                       SectionCursor* out) {
  platform::StatusWord status;
  if (!workspace || !out) return status;
  callEntry(kContext, workspace, view, [&] {
    resolveSectionPathTo(path.data(), static_cast<int>(path.size()), workspace->currentSection, out, &status);
  });
  return status;
}

void engineItemListBox(EngineContext* workspace, EngineView* view, const Item* list, BoundingBox* box) {
  if (!box) return;
  callEntry(kContext, workspace, view, [&] { itemListBox(list, box); });
}

void engineInitItemFilter(ItemFilter* filter) {
  if (filter) initItemFilter(filter);
}

ItemFilter* engineCopyItemFilter(const ItemFilter* source, ItemFilter* destination) {
  return copyItemFilter(source, destination);
}

void engineCopyRangeFilter(const ItemFilter* source, ItemFilter* destination) {
  if (!source || !destination || source == destination) return;
  freeRangeList(&destination->categories);
  freeRangeList(&destination->windows);
  destination->categories = copyRangeList(source->categories);
  destination->windows = copyRangeList(source->windows);
}

}  // namespace engine
