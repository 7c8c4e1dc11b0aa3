#pragma once
// The plotting share of the engine's global block: the target of the current
// plot, the pen-width scale of large raster images, the switches that the
// plot commands, the item plotter and the screen surface read, the metafile
// size of a picture plot, the area still to be repainted, and the display
// options of canvas parts that the user interface pushes in.
//
// plotGlobals() reaches it from code that needs nothing else of the block.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "pal/win_types.h"

namespace engine {

// Targets of a plot (plotDevice).
inline constexpr int32_t kPlotDeviceDriver = 0;
inline constexpr int32_t kPlotDeviceScreen = 1;
inline constexpr int32_t kPlotDeviceMetafile = 2;
inline constexpr int32_t kPlotDeviceBitmap = 3;
inline constexpr int32_t kPlotDeviceJpeg = 4;
inline constexpr int32_t kPlotDevicePng = 5;
inline constexpr int32_t kPlotDeviceTiff = 6;

// How canvas parts are framed and filled.
struct PartsDisplayOptions {
  pal::COLORREF frameColour = 0xFF9933;
  pal::COLORREF secondColour = 0x808080;
  pal::COLORREF thirdColour = 0xFFFFFF;
  pal::COLORREF fillColour = 0xFAF0F0;
  int16_t frameKind = 1;  // 1 corner marks, 2 full frames
  int16_t fillMode = 1;   // 1 each part filled, 2 the visible area filled first
  uint8_t currentPartMarks = 1;  // corner marks of the current part with fill mode 0
};

// The linked-picture pixel budget between 3D face renders; while the budget
// is above 0 a placed picture may be read again from its linked file at full
// resolution.
inline constexpr int32_t kLinkedPicturePixelBudget = 15000000;

struct PlotGlobals {
  int32_t linkedPicturePixelBudget = kLinkedPicturePixelBudget;
  // The kind of device the running plot draws on; positive for a plotter,
  // which draws unfilled arrowhead sides in one direction.
  int32_t plotTargetKind = 0;
  int32_t plotDevice = kPlotDeviceDriver;
  int16_t plotDeviceOption = 0;  // JPEG quality of the current plot
  // Scale of pen widths on large raster images; 0 = none (widths / 0.29).
  float rasterLineScale = 0.0f;
  uint8_t printerPlot = 0;
  // Set by the print dialog around the plots it runs and by its preview
  // (engineSetPreviewMode); cleared at engine start.
  uint8_t printOption = 0;
  // While set, the screen surface ignores pen colour requests.
  uint8_t penColourLocked = 0;
  uint8_t tileOption = 0;
  uint8_t lockedDraw = 0;
  double metafileUnitsPerMm = 0.0;
  int32_t metafileHeight = 0;
  int32_t metafileWidth = 0;
  // The area recorded as changed and still to be repainted; none while
  // redrawPending is 0 (or its xmin is at 1e10 or more).
  BoundingBox redrawBox{0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t redrawPending = 0;
  PartsDisplayOptions partsDisplayOptions;
  // With penColourLocked: lines, Beziers and texts use this colour number
  // (pen value number x 10, no pattern) while it is above 0.
  int16_t lockedColourNumber = 0;
  // Set while a device plot of a kind other than the normal view runs.
  uint8_t plotInProgress = 0;
  // Set while a view's window is drawn: it runs in picture units (as a
  // picture), yet the canvas's part frames belong on it as on the screen.
  uint8_t windowPlot = 0;
  // The view the front end is drawing as a ghost (with its ghost plot-style
  // table), or null: its groups draw in the ghost pen, without colours or
  // clips. Not owned.
  const void* ghostView = nullptr;
};

// The plotting record of the engine's global block. Declared here and
// defined with the block (engine/session/engine_globals.cpp), which stands
// above this folder.
PlotGlobals& plotGlobals();

// Sets the linked-picture pixel budget for the life of one face render and
// puts the standing budget back when the render ends, also while a fault
// unwinds through it.
class LinkedPictureBudgetScope {
 public:
  explicit LinkedPictureBudgetScope(int32_t budget) { plotGlobals().linkedPicturePixelBudget = budget; }
  ~LinkedPictureBudgetScope() { plotGlobals().linkedPicturePixelBudget = kLinkedPicturePixelBudget; }
  LinkedPictureBudgetScope(const LinkedPictureBudgetScope&) = delete;
  LinkedPictureBudgetScope& operator=(const LinkedPictureBudgetScope&) = delete;
};

// Set while a device plot keeps its segments back in the nearest-first plot
// buffer for a pen-friendly order. Defined with the view plot (engine/design_plot),
// which sets and clears it; the plot output reads it.
uint8_t& optimisedPlot();

}  // namespace engine
