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
// area when null), under the engine lock with the workspace and view current.
// The view's plot context takes a new surface on the area's device context
// (its previous surface goes with its last holder); its plot window is set
// from the area for the draw (setPlotWindowFromView) and put back, into both
// the plot window and the clip box, afterwards. Plot kinds: 0 the view (its
// filter and display settings); 1 and 2 a plot with the default plot style
// and no display options; 51 to 53 everything, through an all-pass filter,
// without the item list. With an item list (kinds 0 to 2) those items are
// plotted instead (line and arc items; the list stays the caller's). A
// workspace with a 3D scene whose view shows its section "FOLDED" (a view
// without a section is put there) is drawn by Draw3D and answers 0, unless
// flatOnly asks for the 2D plot (a 3D draw takes the area's size as the
// view's pixel size when the area's surfaceSize is not above 0). Unless
// keepMode is set the view's drawing mode is 2 during the draw. A view that
// holds a highlight set is plotted with the set's display settings; its
// overlay item list (kind 0) is drawn first and the design then goes through
// a copy of its overlay filter that takes categories 8 and 25 from the
// view's filter (nothing more is plotted over the overlay of a canvas). The
// view's drawing mode, filter, plot box and display settings and the
// engine's plot-in-progress flag (1 during a plot of a kind other than 0)
// are back as they were afterwards. The draw leaves the null brush, the
// black pen and the system font selected in the device context. drawOption
// is kept for the callers' forms. 1 when the plot ran, else 0 with
// the six-letter code in the last-error buffer: "UPLINI" for an area without
// a device context or with a size out of range, "UFAINC" for a workspace
// without a section when no item list is given.
int enginePlotToDevice(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t plotKind,
                       const DeviceClipRect* clip, Item* items, int32_t drawOption, int32_t keepMode,
                       int32_t flatOnly);

// Sets the view's plot window in plot units (0.29 a pixel, y upwards) and its
// pixel size from the area: the whole area (0..width x 0.29 by 0..height x
// 0.29) without a pixel box; with one, the box widened by two pixels left
// and right and one above and below: (left - 2) x 0.29 .. (right + 2) x
// 0.29 by (height - 1 - bottom) x 0.29 .. (height - top + 1) x 0.29.
void setPlotWindowFromView(EngineView* view, const DeviceArea* area, const DeviceClipRect* pixels);

// The flat display of a 3D scene (its mode 2): the area filled with the
// scene's background colour, then the workspace's background picture section
// "BACKGRD" plotted in 2D onto it through the area's transform. 1 when the
// section was plotted, 0 when there is none (the area is filled still).
int32_t drawFlatDisplay(EngineContext* workspace, EngineView* view, DeviceArea* area);

// Draws the view's queued temporary items (line and arc items) into the
// area's device context on a surface of their own, without replotting the
// design; the view's plot window and clip box are put back afterwards, and
// the null brush and black pen are left selected. Nothing for an area that
// cannot be drawn on.
void engineDrawQueuedItems(EngineContext* workspace, EngineView* view, DeviceArea* area, const DeviceClipRect* clip);

// The same for the items a drag moves (line and arc items of the list), with
// the workspace and output object current: drawn through a new surface on
// the area's device whose draw mode is the low 16 bits of the flags (not 0:
// exclusive-or, so that a second draw takes the items away). 1 when drawn,
// 0 for an area that cannot be drawn on or a view without a plot context.
int32_t engineDrawDragItems(EngineContext* workspace, EngineView* view, Item* items, int32_t flags,
                            DeviceArea* area);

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
