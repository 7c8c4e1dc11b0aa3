// The bend-panel selection list.
#include "fold/model/bend_selection.h"

#include "fold/model/display_services.h"

namespace fold {

namespace {

// Shared by single removal and freeing the whole list; the buffers go first, since the release
// service is passed the entry itself.
void deleteEntry(const DisplayReleaseServices& display, BendSelectionEntry* entry) {
  if (entry->buffers)
    if (auto release = display.releaseBendBuffers) release(entry);
  delete entry;
}

}  // namespace

BendSelectionEntry* appendBendSelection(SceneDesign* design, Face* face, BendSelectionEntry** list) {
  BendSelectionEntry* node = new BendSelectionEntry;
  node->design = design;
  node->face = face;
  // Walking the address of each link makes an empty list and a tail the same case: the new node is
  // stored wherever the null link was found.
  BendSelectionEntry** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = node;
  return node;
}

BendSelectionEntry* findBendSelection(BendSelectionEntry* list, const Face* face) {
  // Hardware entries have a null face, so the extra test keeps a null argument from matching one
  // of them.
  for (; list; list = list->next)
    if (list->face && list->face == face) return list;
  return nullptr;
}

void toggleBendRegion(const DisplayReleaseServices& display, SceneDesign* design, Face* face, int16_t bit,
                      BendSelectionEntry** list) {
  for (BendSelectionEntry** slot = list; *slot; slot = &(*slot)->next) {
    BendSelectionEntry* node = *slot;
    if (node->face != face) continue;
    // With regions 3, toggling bit 1 leaves 2 and the node stays; toggling bit 2 then leaves 0,
    // and the node is unlinked through slot and deleted.
    node->regions = static_cast<int16_t>(node->regions ^ bit);
    if (node->regions & kBendRegionBits) {
      // Drawn from other zones now: the buffers are made again.
      if (node->buffers)
        if (auto release = display.releaseBendBuffers) release(node);
      return;
    }
    *slot = node->next;
    deleteEntry(display, node);
    return;
  }
  appendBendSelection(design, face, list)->regions = bit;
}

void freeBendSelection(const DisplayReleaseServices& display, BendSelectionEntry** list) {
  while (*list) {
    // Read before the node is deleted.
    BendSelectionEntry* next = (*list)->next;
    deleteEntry(display, *list);
    *list = next;
  }
}

}  // namespace fold
