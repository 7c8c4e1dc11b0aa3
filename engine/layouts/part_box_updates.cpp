/*
 * Keeps the cached box of each part in step with its items and reports the areas that changed.
 * updatePartBoxes works in two rounds over the slots: the first finds the fresh boxes and adds or
 * removes size sections, the second compares them with the cached ones and pushes redraw areas.
 * refreshPartBoxes reads the part count first, since updatePartBoxes does nothing while it is 0,
 * and merely marks the slots stale when there is no view to update.
 */
#include "engine/layouts/part_box_updates.h"

#include <algorithm>
#include <array>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"

namespace engine {

namespace {
constexpr int kMaxBoxLayers = 250;
}  // namespace

void updatePartBoxes(EngineContext* workspace, EngineView* view, int mode) {
  if (!workspace || !view || workspace->partCount <= 0) return;
  const int layers = std::min(layerCount(workspace), kMaxBoxLayers);
  std::array<BoundingBox, kMaxPartNumber + 1> fresh;
  std::array<bool, kMaxPartNumber + 1> changed{};
  for (int i = 0; i <= kMaxPartNumber; ++i) {
    PartEntry& entry = workspace->parts[static_cast<size_t>(i)];
    fresh[size_t(i)] = emptyBox();
    if (i > workspace->partCount) {
      entry.boxStale = 1;
      continue;
    }
    if (i == 0) continue;
    const int r = getPartBoxForUpdate(workspace, nullptr, layers, i, true, &fresh[size_t(i)]);
    if (r == kPartBoxDeleted || r == kPartBoxBadArguments) {
      entry.box = emptyBox();
      entry.boxStale = 1;
    } else if (r == kPartBoxFromItems) {
      // Items have come back, so the stored size is no longer needed; removing it counts as a
      // change even if the box stays equal.
      if (deletePartSizeSection(workspace, i)) changed[size_t(i)] = true;
      entry.boxStale = 0;
    } else if (entry.boxStale && mode != 2) {
      entry.boxStale = 1;
    } else {
      // Reached when the part had items at the last update, or in mode 2. entry.box still holds
      // the last known box, which becomes the stored size.
      const int type = getPartType(workspace, i);
      if (type == kPartTypeOutput || type == kPartTypeLayout) {
        fresh[size_t(i)] = emptyBox();
      } else {
        setPartSizeSection(workspace, i, entry.box);
        fresh[size_t(i)] = entry.box;
      }
      changed[size_t(i)] = true;
      entry.boxStale = 1;
    }
  }
  for (int i = 0; i <= kMaxPartNumber; ++i) {
    PartEntry& entry = workspace->parts[static_cast<size_t>(i)];
    if (changed[size_t(i)]) setUndoFlag(1);
    else if (boxesEqual(fresh[size_t(i)], entry.box)) continue;
    // Called before and after the assignment so that both the old and the new area are redrawn;
    // with a void fresh box the cached one stays.
    addPartRedrawBox(workspace, view, i);
    if (boxIsVoid(fresh[size_t(i)])) continue;
    entry.box = fresh[size_t(i)];
    addPartRedrawBox(workspace, view, i);
  }
  engineStatus().statusCode.clear();
}

void refreshPartBoxes(EngineContext* workspace, EngineView* view, int mode) {
  if (!workspace) return;
  // The count is read from the parts table: a workspace just loaded has not
  // cached it yet.
  int current = 0;
  // The clamp keeps the count within the slots of the parts array, which it is later used to
  // index.
  workspace->partCount = std::clamp(readPartCount(workspace, current), 0, kMaxPartNumber);
  if (!view && currentWorkspace() == workspace) view = currentView();
  if (view) {
    updatePartBoxes(workspace, view, mode);
    return;
  }
  // A stale slot found without items gets no size section on the next update unless the mode is 2.
  for (PartEntry& entry : workspace->parts) entry.boxStale = 1;
}

}  // namespace engine
