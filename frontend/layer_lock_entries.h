#pragma once
// The front end's layer entries of the layers dialogs: the lock state of
// every layer (kept in the workspace's overlay locks and, on a canvas, in
// each part's "STDR.P<n>.OVSLK$"), the drawing order of the layers, their
// classes, and which layers hold the items of a view's selection. Each takes
// the engine lock for the call.
#include <array>
#include <cstdint>

#include "engine/layers/layer_table.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// One lock state per layer 0..250: 0 unlocked, 1 locked, 2 mixed (the live
// parts of a canvas do not agree with the workspace).
inline constexpr int32_t kLayerUnlocked = 0;
inline constexpr int32_t kLayerLocked = 1;
inline constexpr int32_t kLayerLockMixed = 2;
using LayerLockStates = std::array<int32_t, kLayerSlots>;

// Fills the states and answers the layer count (the highest layer number).
// Workspace modes 3 and 6: the workspace's own flags. With perPart on a
// canvas that has a current part: that part's locks. Otherwise the
// workspace's locks, with 2 where a live canvas part differs from them.
// Every state 0 and count 0 without a workspace.
int engineGetLayerLockStates(EngineContext* workspace, bool perPart, LayerLockStates* states);

// Stores the states and answers the layer count; a state of 2 keeps what
// each holder (the workspace, every part) has. Modes 3 and 6 store into the
// workspace's own flags. With perPart on a canvas with a current part only
// that part's locks change; otherwise the workspace's and every live part's.
// A part whose locks change is stamped with the time of the change.
int engineSetLayerLockStates(EngineContext* workspace, bool perPart, const LayerLockStates& states);

// Stores byte flags of layers 0..count-1 (at most 251) the way
// engineSetLayerLockStates stores states: bytes unchanged in a workspace of
// mode 3, 0 or 1 otherwise; layers past count keep their flags. Answers the
// layer count.
int engineSetLayerFlags(EngineContext* workspace, bool perPart, const uint8_t* flags, int count);

// order[0..n] = the layer numbers 0..n sorted by the item number of each
// layer's section (a stable sort), that is in drawing order; answers n (the
// layer count, at most 250). With no layers: 0 and order[0] = 0. When the
// section of layer k is missing: 0 and order[0..k-1] = 0..k-1 unsorted.
int engineGetLayerDrawingOrder(EngineContext* workspace, std::array<int32_t, kLayerSlots>* order);

// Clears the shown flags of `out` and sets the flag of every layer that
// holds an item of the selection: the layer of the top-level section the
// view's current section lies in, or, for selected sections of the root,
// the layer each of them is. With the workspace and view current.
void engineMarkSelectionLayers(EngineContext* workspace, EngineView* view, const Item* selection, LayerTable* out);

}  // namespace engine
