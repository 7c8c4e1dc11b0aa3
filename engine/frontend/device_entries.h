#pragma once
// The front end's device entries: a window that shows a design draws it
// through these into the device context of its device area, under the view
// transform the area holds (design to pixels as the window converts them:
// x = (m11*x + m12*y + tx) / 0.29, y = height - (m21*x + m22*y + ty) / 0.29).
// Each entry takes the engine lock for the whole call and makes the workspace
// and the view current around it.
#include <array>
#include <cstdint>

#include "engine/context/device_area.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// A clip rectangle in window pixels, in the order the entries take it.
struct DeviceClipRect {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// Flags of every layer of a workspace (layers 0..250).
inline constexpr int kDeviceLayerFlagCount = 251;
using LayerFlags = std::array<uint8_t, kDeviceLayerFlagCount>;

// Plots into the area's device context within the clip rectangle (the whole
// area when null). Without an item list it plots the workspace's current
// section with the view's filter and display settings; with one it plots
// those items (line and arc items; the list stays the caller's). plotMode,
// drawOption and the constant argument are kept for the callers' forms; the
// flat flag asks for the flat drawing of a folded design, which is the only
// drawing this edition has. 1 when the plot ran, else 0 with the six-letter
// code in the last-error buffer: "UPLINI" for an area without a device
// context or with a size out of range, "UFAINC" for a workspace without a
// section when no item list is given.
int enginePlotToDevice(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t plotMode,
                       const DeviceClipRect* clip, Item* items, int32_t drawOption, int32_t one, int32_t flatFlag);

// The overlay pass over the design: the workspace's point marks (the marks
// that commands leave at selected points, intersections and line ends) as
// plot symbols. The clip rectangle is widened by 2 pixels; null means the
// whole area. 1 when it ran, 0 (with "UPLINI") for an area it cannot draw on.
int enginePlotOverlay(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip);

// The number of layers (1 + the highest layer the workspace defines, at
// most 251; from "ZNOL2", else "ZNOL") and one flag per layer in `flags`:
// with part 1 the input lock of every layer (non-zero: the layer refuses
// input), with any other part whether each layer is shown (every flag 1:
// this edition keeps no visibility of its own). A null workspace gives
// count 0 with the flags cleared (part 1) or set (other parts).
int engineGetLayerFlags(EngineContext* workspace, int32_t part, LayerFlags* flags);

}  // namespace engine
