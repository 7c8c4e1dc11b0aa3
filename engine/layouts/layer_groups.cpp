/*
 * Splits item lists by the layer their entries lie in, and stores sizes for parts that have lost
 * their own geometry. The grouping works on a copy of the given list and moves each copied entry
 * to the list of its layer, read from the entry's path text. Storing sizes relies on boxes taken
 * before the geometry went.
 */
#include "engine/layouts/layer_groups.h"

#include <algorithm>
#include <string>

#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/undo/undo_replay.h"

namespace engine {

int itemListEntryLayer(const ItemListEntry& entry) {
  std::string path;
  cursorPathText(entry.cursor, &path);
  // ":O12:P3:U1": the top-level section's name runs to the next ":".
  if (path.size() < 3 || path[0] != ':' || path[1] != 'O') return 0;
  int layer = 0;
  size_t i = 2;
  for (; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
    layer = layer * 10 + (path[i] - '0');
    // Tested at each digit, so a long digit run ends here before the int can overflow.
    if (layer > kMaxPartNumber) return 0;
  }
  // No digits, or a name that goes on after them, gives 0: ":O:P3" and ":O12X" do, while ":O12"
  // gives 12.
  if (i == 2 || (i < path.size() && path[i] != ':')) return 0;
  return layer;
}

LayerItemLists groupItemListByLayer(const ItemListEntry* list) {
  LayerItemLists groups;
  ItemListEntry* copy = duplicateItemList(list);
  while (copy) {
    ItemListEntry* entry = copy;
    copy = entry->next;
    entry->next = nullptr;
    const int layer = itemListEntryLayer(*entry);
    const auto at = std::lower_bound(groups.layers.begin(), groups.layers.end(), layer);
    // The index is taken before the insertion, which invalidates the iterator. Both vectors grow
    // at the same place: layers {2, 7} and an entry of layer 5 give index 1.
    const size_t index = size_t(at - groups.layers.begin());
    if (at == groups.layers.end() || *at != layer) {
      groups.layers.insert(at, layer);
      groups.lists.insert(groups.lists.begin() + std::ptrdiff_t(index), nullptr);
    }
    appendItemListEntry(entry, &groups.lists[index]);
  }
  return groups;
}

void releaseLayerItemLists(LayerItemLists& groups) {
  for (ItemListEntry*& list : groups.lists) releaseItemList(&list);
  groups.lists.clear();
  groups.layers.clear();
}

int keepStoredPartSizes(EngineContext* workspace, const std::vector<BoundingBox>& boxes) {
  int stored = 0;
  if (!workspace) return stored;
  // Boxes are indexed by part number, so entry 0 is passed over; an empty vector gives -1 and no
  // pass.
  const int count = std::min({workspace->partCount, kMaxPartNumber, int(boxes.size()) - 1});
  const int layers = layerCount(workspace);
  for (int n = 1; n <= count; ++n) {
    const BoundingBox& before = boxes[size_t(n)];
    if (before.xmax < before.xmin || isPartDeleted(workspace, n)) continue;
    const int type = getPartType(workspace, n);
    if (type != kPartTypeDesign3D && type != kPartTypeOrdinary && type != kPartTypeRemainder) continue;
    BoundingBox now;
    if (getPartBoxEx(workspace, nullptr, layers, n, false, &now) == kPartBoxFromItems) continue;
    setPartSizeSection(workspace, n, before);
    setUndoFlag(1);
    ++stored;
  }
  return stored;
}

}  // namespace engine
