/*
 * Answers the messages of the engine's windows from one record shared by the whole process.
 * Repaint areas pass through two unions: invalidateGraphicsWindow gathers the area waiting for a
 * repaint, then WM_PAINT takes it, erases it, redraws the rubber band and passes it to
 * collectPaintedArea, whose union takePaintedArea hands out. Messages a case does not apply to
 * break out of the switch and reach the default procedure, which answers 0 when none is set.
 */
#include "frontend/engine_windows.h"

#include <algorithm>
#include <string>

#include "engine/base/colour_model.h"
#include "engine/context/view.h"
#include "engine/session/display_settings.h"
#include "frontend/rubber_band.h"
#include "platform/strings.h"

namespace engine {

// The surface is fetched only while the layer has none, so one set earlier stays; the display
// settings are set again on every call.
EngineWindowLayer& engineWindowLayer() {
  static EngineWindowLayer layer;
  if (!layer.windows.surface) layer.windows.surface = engineScreenPlot();
  layer.display = &engineDisplaySettings();
  return layer;
}

bool textWindowExists(const EngineWindowLayer& layer) {
  return layer.windows.textWindow != nullptr || layer.windows.windowForTests;
}

pal::Dc* surfaceDc(const EngineWindowLayer& layer) {
  return layer.windows.surface ? layer.windows.surface->deviceContext : nullptr;
}

// Out-of-range indexes are clamped to the table's ends: -3 gives entry 0 and 40 gives entry 26.
pal::COLORREF screenColour(int index) { return colourCubeEntry(cubeEntryOfSubset(std::clamp(index, 0, 26))); }

namespace {

pal::LRESULT defaultWindowProc(EngineWindowState& s, pal::HWND window, pal::UINT message, pal::WPARAM wParam,
                               pal::LPARAM lParam) {
  return s.defaultProc ? s.defaultProc(window, message, wParam, lParam) : 0;
}

// The null test matters because the surface's own handle may be empty too, and two empty handles
// would otherwise match.
bool isGraphicsWindow(const EngineWindowState& s, pal::HWND window) {
  return window != nullptr && s.surface && s.surface->window == window;
}

}  // namespace

void collectPaintedArea(EngineWindowState& s, const pal::RECT& rect) {
  // The union is kept in 16 bits, so coordinates need to lie within -32768 to 32767.
  const auto l = static_cast<int16_t>(rect.left);
  const auto t = static_cast<int16_t>(rect.top);
  const auto r = static_cast<int16_t>(rect.right);
  const auto b = static_cast<int16_t>(rect.bottom);
  // The first rectangle after a hand-over replaces the old bounds; later ones widen them.
  // (10,10,50,40) followed by (30,5,60,20) gives (10,5,60,40).
  if (s.paintCount++ > 0) {
    s.paintLeft = std::min(s.paintLeft, l);
    s.paintTop = std::min(s.paintTop, t);
    s.paintRight = std::max(s.paintRight, r);
    s.paintBottom = std::max(s.paintBottom, b);
  } else {
    s.paintLeft = l;
    s.paintTop = t;
    s.paintRight = r;
    s.paintBottom = b;
  }
}

void invalidateGraphicsWindow(EngineWindowState& s, const pal::RECT& rect) {
  // The flag decides whether an area is waiting, since merging with the initial zero rectangle
  // would stretch the area to the origin.
  if (!s.graphicsDamaged) {
    s.graphicsDamage = rect;
    s.graphicsDamaged = true;
    return;
  }
  s.graphicsDamage.left = std::min(s.graphicsDamage.left, rect.left);
  s.graphicsDamage.top = std::min(s.graphicsDamage.top, rect.top);
  s.graphicsDamage.right = std::max(s.graphicsDamage.right, rect.right);
  s.graphicsDamage.bottom = std::max(s.graphicsDamage.bottom, rect.bottom);
}

pal::LRESULT engineWindowProc(EngineWindowLayer& layer, pal::HWND window, pal::UINT message, pal::WPARAM wParam,
                              pal::LPARAM lParam) {
  EngineWindowState& s = layer.windows;
  switch (message) {
    case pal::WM_CREATE:
      if (isGraphicsWindow(s, window)) {
        const auto& surface = *s.surface;
        invalidateGraphicsWindow(s, pal::RECT{0, 0, surface.clientWidth, surface.clientHeight});
      }
      return 0;
    case pal::WM_SIZE:
      if (s.surface) {
        s.surface->UpdateClientSize();
        if (layer.view) {
          layer.view->displayWidth = s.surface->clientWidth;
          layer.view->displayHeight = s.surface->clientHeight;
        }
      }
      return 0;
    case pal::WM_PAINT: {
      if (!isGraphicsWindow(s, window)) break;
      // BeginPaint hands over the damaged area and validates it.
      const pal::RECT damaged = s.graphicsDamaged ? s.graphicsDamage : pal::RECT{};
      // Cleared before the drawing, so damage marked during the redraw starts a new area instead
      // of being lost.
      s.graphicsDamaged = false;
      CScreenPlot& surface = *s.surface;
      const pal::COLORREF background = screenBackground();
      // The fill below uses the surface's brush, so the background has to be selected first; the
      // band is drawn after the fill, which would otherwise erase it.
      surface.SelectSolidBrush(surface.deviceContext, background);
      if (surface.deviceContext) surface.deviceContext->FillRect(damaged, surface.brush);
      repaintRubberBand(layer, 1, damaged.left, damaged.top, damaged.right, damaged.bottom);
      collectPaintedArea(s, damaged);
      s.windowEvent = 11;
      return 0;
    }
    case pal::WM_SETCURSOR:
      // The low word of lParam is the hit-test code; borders and title bar are left to the default
      // procedure.
      if (pal::LOWORD(static_cast<std::uintptr_t>(lParam)) != pal::HTCLIENT) break;
      s.shownCursor = s.graphicsCursor;
      return 1;
    case pal::WM_QUERYNEWPALETTE:
      if (!isGraphicsWindow(s, window) && (window == nullptr || window != s.textWindow)) break;
      if (pal::Dc* dc = surfaceDc(layer)) dc->RealizePalette();
      return 1;
    case pal::WM_MOUSEWHEEL:
      return 1;
    default:
      break;
  }
  return defaultWindowProc(s, window, message, wParam, lParam);
}

void setEngineWindowTitle(EngineWindowLayer& layer, bool toGraphics, const char* text, int length) {
  EngineWindowState& s = layer.windows;
  // A null text or a negative length gives an empty title.
  const std::u16string title = platform::utf8CharsToWide(text ? text : "", text ? std::max(length, 0) : 0);
  if (toGraphics) {
    if (s.surface && s.surface->window) s.graphicsTitle = title;
  } else if (textWindowExists(layer)) {
    s.textTitle = title;
  }
}

void takePaintedArea(EngineWindowLayer& layer, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) {
  EngineWindowState& s = layer.windows;
  left = s.paintLeft;
  top = s.paintTop;
  right = s.paintRight;
  bottom = s.paintBottom;
  // Only the count is reset: the bounds stay, and a second call before another repaint returns the
  // same rectangle.
  s.paintCount = 0;
}

}  // namespace engine
