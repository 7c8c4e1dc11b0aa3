/*
 * Keeps a linked list of design and face pairs, each with an optional display mesh. Entries are
 * allocated here with new and deleted by freeHighlightEntries, which hands the mesh to the
 * display's release service first.
 */
#include "fold/model/highlight_list.h"

#include "fold/model/display_services.h"

namespace fold {

HighlightEntry* appendHighlightEntry(HighlightEntry** list, SceneDesign* design, Face* face) {
  if (!list) return nullptr;
  // Walking the links themselves lets an empty list and a filled one share the same store;
  // duplicates are not looked for.
  HighlightEntry** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = new HighlightEntry;
  (*slot)->design = design;
  (*slot)->face = face;
  return *slot;
}

void freeHighlightMesh(const DisplayReleaseServices& display, HighlightEntry* entry) {
  if (!entry || !entry->mesh) return;
  if (auto release = display.releaseHighlightBuffers) release(&entry->mesh);
  // Clearing the pointer makes a second call for the same entry do nothing.
  entry->mesh = nullptr;
}

void freeHighlightMeshes(const DisplayReleaseServices& display, HighlightEntry* first) {
  for (HighlightEntry* e = first; e; e = e->next)
    if (e->mesh) freeHighlightMesh(display, e);
}

void freeHighlightEntries(const DisplayReleaseServices& display, HighlightEntry** list) {
  if (!list) return;
  // The head moves on before the delete, so the list never starts at a freed entry and ends null.
  while (HighlightEntry* e = *list) {
    *list = e->next;
    freeHighlightMesh(display, e);
    delete e;
  }
}

}  // namespace fold
