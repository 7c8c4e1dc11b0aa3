/*
 * Empties shelf records and tells what role a design plays in the shelf display: a part of the
 * display, a board, or a product standing on a shelf. Clearing runs from the record through its
 * shelves to their slots, because the unit lists hang from raw pointers that no destructor
 * follows. The queries change nothing and answer false or null when the scene, record or design is
 * missing.
 */
#include "fold/model/shelf_display.h"

#include "engine/parser/text_utils.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

void clearShelfSlot(ShelfSlot* slot) {
  if (!slot) return;
  // The blank slot assigned next has a null unit list, so entries not released here would be lost.
  releaseSelectionEntries(&slot->units);
  *slot = ShelfSlot{};
}

void initShelf(Shelf* shelf) {
  if (!shelf) return;
  for (ShelfSlot& slot : shelf->slots) releaseSelectionEntries(&slot.units);
  *shelf = Shelf{};
}

void freeShelfDisplay(Scene3D* scene) {
  if (!scene || !scene->shelves) return;
  // Goes over the whole array, not just shelfCount shelves, so units left in a shelf no longer in
  // use are released too.
  for (Shelf& shelf : scene->shelves->shelves) initShelf(&shelf);
  delete scene->shelves;
  scene->shelves = nullptr;
}

SceneDesign* findShelfDesign(engine::EngineContext* workspace) { return findShelfDesign(sceneOf(workspace)); }

SceneDesign* findShelfDesign(const Scene3D* scene) {
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign)
    if (d->loadKind == 1 && engine::findSubstring(kShelfDesignName, d->fileName.c_str()) >= 0)
      return d->masterDesign ? d->masterDesign : d;
  return nullptr;
}

bool isShelfFixture(engine::EngineContext* workspace, const SceneDesign* design) {
  return isShelfFixture(sceneOf(workspace), design);
}

bool isShelfFixture(const Scene3D* scene, const SceneDesign* design) {
  const ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record || !design) return false;
  if (isDisplayPart(record, design)) return true;
  const SceneDesign* shelfDesign = findShelfDesign(scene);
  if (!shelfDesign) return false;
  // Boards are copies, so both sides are reduced to their masters before the comparison; the shelf
  // design itself therefore counts as well.
  const SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  return master == (shelfDesign->masterDesign ? shelfDesign->masterDesign : shelfDesign);
}

bool isDisplayPart(const ShelfDisplay* record, const SceneDesign* design) {
  if (!record || !design) return false;
  for (const SceneDesign* part : record->displayParts)
    if (part == design) return true;
  return false;
}

bool isOnShelf(const ShelfDisplay* record, const SceneDesign* design) {
  if (!record || !design) return false;
  // Both limits apply: with a shelfCount of 9 the loop still stops after the 7 shelves the array
  // has. Slots are bounded the same way by 12.
  for (int i = 0; i < record->shelfCount && i < kMaxShelves; ++i) {
    const Shelf& shelf = record->shelves[i];
    for (int s = 0; s < shelf.slotCount && s < kMaxShelfSlots; ++s)
      for (const FoldSelectionEntry* unit = shelf.slots[s].units; unit; unit = unit->nextGroup)
        for (const FoldSelectionEntry* e = unit; e; e = e->nextMember)
          if (e->design == design) return true;
  }
  return false;
}

}  // namespace fold
