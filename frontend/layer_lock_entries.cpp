/*
 * Reads and writes the layers' lock states, answers the layers' drawing order and marks the layers
 * a selection touches. The lock reader and writer choose between three homes by the same tests:
 * the workspace's own flags in modes 3 and 6, the current part's locks, or the workspace and its
 * parts together. The byte-flag setter goes through both of them while it holds a guard of its
 * own, so the engine lock must allow one thread to take it again.
 */
#include "frontend/layer_lock_entries.h"

#include <algorithm>

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/layers/part_stamps.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Workspaces that keep the flags only in their own table.
bool ownFlagsOnly(const EngineContext* workspace) { return workspace->mode == 3 || workspace->mode == 6; }

// Answers 0 for "no current part", which sends perPart calls on to the workspace-wide branch. With
// partCount 3, number 3 gives 3, while 0 or 4 gives 0.
int currentPartOf(const EngineContext* workspace) {
  const int part = workspace->currentPartNumber;
  return workspace->partCount >= 1 && part >= 1 && part <= workspace->partCount ? part : 0;
}

}  // namespace

int engineGetLayerLockStates(EngineContext* workspace, bool perPart, LayerLockStates* states) {
  if (states == nullptr) return 0;
  states->fill(kLayerUnlocked);
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  const int count = layerCount(workspace);
  if (ownFlagsOnly(workspace)) {
    // The bytes are passed on as stored, so in mode 3 a state may hold a value other than the
    // three lock constants.
    for (int i = 0; i < kLayerSlots; ++i) (*states)[size_t(i)] = workspace->overlayLocks[size_t(i)];
    return count;
  }
  const int part = currentPartOf(workspace);
  std::array<uint8_t, kLayerFlagCount> partLocks{};
  if (perPart && part > 0) {
    getOverlayLocks(workspace, part, partLocks.data());
    for (int i = 0; i < kLayerSlots; ++i) (*states)[size_t(i)] = partLocks[size_t(i)] != 0 ? kLayerLocked : kLayerUnlocked;
    return count;
  }
  // The workspace's own flags go in first as plain 0 or 1; getCombinedOverlayLocks then works on
  // the same array to bring in the mixed state.
  for (int i = 0; i < kLayerSlots; ++i)
    (*states)[size_t(i)] = workspace->overlayLocks[size_t(i)] != 0 ? kLayerLocked : kLayerUnlocked;
  (void)getCombinedOverlayLocks(workspace, states->data());
  return count;
}

int engineSetLayerFlags(EngineContext* workspace, bool perPart, const uint8_t* flags, int count) {
  if (workspace == nullptr || flags == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  // The present states are read first because the store at the end takes every layer. With count
  // 10, layers 0 to 9 come from flags and the others go back as they were read, a mixed one still
  // as 2.
  LayerLockStates states{};
  (void)engineGetLayerLockStates(workspace, perPart, &states);
  // Bytes are flags, never the mixed state: 0 or 1 but in a sheet layout.
  for (int i = 0; i < std::min(count, kLayerSlots); ++i)
    states[size_t(i)] = workspace->mode == 3 ? flags[i] : (flags[i] != 0 ? 1 : 0);
  return engineSetLayerLockStates(workspace, perPart, states);
}

int engineSetLayerLockStates(EngineContext* workspace, bool perPart, const LayerLockStates& states) {
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  const int count = layerCount(workspace);
  if (ownFlagsOnly(workspace)) {
    // A sheet layout keeps its bytes as they are; other kinds 0 or 1.
    for (int i = 0; i < kLayerSlots; ++i) {
      const int32_t s = states[size_t(i)];
      workspace->overlayLocks[size_t(i)] = workspace->mode == 3 ? uint8_t(s) : uint8_t(s != 0 ? 1 : 0);
    }
    return count;
  }
  const int part = currentPartOf(workspace);
  if (perPart && part > 0) {
    (void)setPartOverlayLocks(workspace, states.data(), part);
    return count;
  }
  (void)setAllOverlayLocks(workspace, states.data());
  return count;
}

int engineGetLayerDrawingOrder(EngineContext* workspace, std::array<int32_t, kLayerSlots>* order) {
  if (order == nullptr) return 0;
  order->fill(0);
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  std::array<int, kLayerSlots> numbers{};
  const int count = layerCount(workspace);
  for (int i = 0; i <= count; ++i) numbers[size_t(i)] = i;
  const int n = getLayerNumbers(workspace, numbers.data());
  std::copy(numbers.begin(), numbers.end(), order->begin());
  return n;
}

void engineMarkSelectionLayers(EngineContext* workspace, EngineView* view, const Item* selection, LayerTable* out) {
  if (out == nullptr) return;
  out->shown.fill(0);
  if (workspace == nullptr || selection == nullptr) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  const auto mark = [out](int layer) {
    if (layer >= 0 && layer < kLayerSlots) out->shown[size_t(layer)] = 1;
  };
  ItemTreeNode* section = workspace->currentSection.section;
  if (section != nullptr && section != workspace->root) {
    // Below the root the whole selection lies in one layer, so the first item that is not an End
    // settles it; a list of nothing but End items marks no layer.
    for (const Item* item = selection; item != nullptr; item = item->next)
      if (item->kind != ItemKind::End) {
        mark(layerNumberOfNode(section));
        break;
      }
    return;
  }
  // Items of the root are the layers' own sections.
  for (const Item* item = selection; item != nullptr; item = item->next) {
    if (item->kind != ItemKind::Section || workspace->root == nullptr) continue;
    const int layer = layerIndexOfSection(workspace, findSectionNode(workspace->root, item->number));
    // The layer count is itself the highest layer number, hence the inclusive upper bound.
    if (layer >= 0 && layer <= layerCount(workspace)) mark(layer);
  }
}

}  // namespace engine
