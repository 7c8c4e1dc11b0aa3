#pragma once
// The window procedure of the engine's text and graphics windows, their
// titles and the union of the graphics window's repainted rectangles (the
// records are in engine_window_layer.h).
//
// No message comes here in this program: the design view forwards its
// messages only while a flag of its own is set, and nothing sets it. The
// operations keep their contracts with empty handles.
#include <cstdint>

#include "frontend/engine_window_layer.h"
#include "pal/qt_wnd/cursors.h"

namespace engine {

// The window procedure. WM_CREATE marks the whole window for a repaint;
// WM_SIZE lets the surface re-read its client size and gives it to the view;
// WM_PAINT of the graphics window fills the damaged rectangle with the
// background, redraws the rubber band inside it, adds it to the repaint
// union and sets the window event to 11; WM_SETCURSOR over the client area
// shows the graphics cursor; WM_QUERYNEWPALETTE realises the surface's
// palette; WM_MOUSEWHEEL is swallowed. Everything else (and each of these
// where it does not apply) goes to the default procedure.
pal::LRESULT engineWindowProc(EngineWindowLayer& layer, pal::HWND window, pal::UINT message, pal::WPARAM wParam,
                              pal::LPARAM lParam);
// The window procedure as the application's entry calls it.
inline pal::LRESULT engineCallWindowProc(EngineWindowLayer& layer, pal::HWND window, pal::UINT message,
                                         pal::WPARAM wParam, pal::LPARAM lParam) {
  return engineWindowProc(layer, window, message, wParam, lParam);
}

// Sets the title of the graphics window (toGraphics) or of the text window
// to the UTF-8 text; nothing for a window that does not exist.
void setEngineWindowTitle(EngineWindowLayer& layer, bool toGraphics, const char* text, int length);

// Hands out the repaint union and starts a new one.
void takePaintedArea(EngineWindowLayer& layer, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom);

// Adds a repainted rectangle to the union.
void collectPaintedArea(EngineWindowState& state, const pal::RECT& rect);

// Marks an area of the graphics window for a repaint (what invalidating a
// window does); the next WM_PAINT hands the union of the marked areas over.
void invalidateGraphicsWindow(EngineWindowState& state, const pal::RECT& rect);

}  // namespace engine
