#pragma once
// The screen-event read of the menus and prompts, and the repaint of the
// engine's graphics window. An event of the input loop (input_loop.h)
// becomes a key code, a point in screen millimetres (0.29 a pixel, y upward
// from the window's bottom edge) or a row and column of the text screen.
// Repaints of the graphics window while waiting refit the view to its window
// and replot what was uncovered; the read goes on after them.
#include <cstdint>

#include "engine/base/vectors.h"
#include "engine/base/bounding_box.h"
#include "frontend/engine_window_layer.h"

namespace engine {

struct EngineContext;
struct EngineView;

struct ScreenEvent {
  int32_t key = 0;      // 3 Enter, 9 cancel, or the character
  Point2D point{};      // in the graphics window, screen millimetres; else 0
  int32_t row = 0;      // the text row; 100 for the graphics window
  int32_t column = 0;
  int32_t event = 0;    // the input loop's event
  bool cancelled = false;  // the wait ended as the user's cancel
};

// One event: a button in the graphics window gives Enter (the right one 9)
// with its point; a key gives itself (with the pointer's point when over the
// graphics window). With rubber-band kind 2 a key other than Enter in the
// graphics window is kept as the next event and 9 is answered; with kind 0
// an answer from the text window is 9. A pending event is answered first.
ScreenEvent readScreenEvent(EngineWindowLayer& layer, EngineContext* workspace, EngineView* view, int mode,
                            int bandKind);
// The event the next read answers at once (a KEEp, a click kept for an
// action); cleared by that read.
void setPendingScreenEvent(EngineWindowLayer& layer, const ScreenEvent& event);
void clearPendingScreenEvent(EngineWindowLayer& layer);

// Repaint of the graphics window, event code c: the view refitted to the
// window's present size; for c from 3 to 9 the whole view is replotted, for
// c of 10 and more the window's painted area (exposedArea) only.
void repaintGraphicsWindow(EngineWindowLayer& layer, EngineContext* workspace, EngineView* view, int code);
// The box in screen millimetres a painted rectangle (pixels, y downward) is
// replotted in: x from left - 2 to right + 2, y from height - bottom - 1 to
// height - top + 1, each times 0.29; the whole window after a size change or
// when the rectangle covers it.
BoundingBox exposedArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height,
                        bool sizeChanged);

}  // namespace engine
