#include "engine/plot_output/screen_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_text.h"
#include "engine/plot/stroke_font.h"
#include "engine/plot_output/plot_output.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

int32_t displayHeight(const EngineView* view) { return view ? view->displayHeight : 0; }

// Device coordinates stay within this bound: a plot point far outside the
// window (a huge coordinate of a design) is clipped to it, never wrapped
// through the 32 bits of a device point.
constexpr double kDeviceLimit = 1 << 26;

// The pixel of a plot point for the running plot's device, in whole numbers
// but not yet fitted to the device's range.
struct DevicePosition {
  double x = 0.0;
  double y = 0.0;
};

DevicePosition devicePosition(const EngineView* view, Point2D p) {
  const PlotGlobals& g = plotGlobals();
  const double h = displayHeight(view);
  switch (g.plotDevice) {
    case kPlotDeviceMetafile:
      return {std::trunc(p.x * g.metafileUnitsPerMm + 0.5),
              g.metafileHeight - std::trunc(p.y * g.metafileUnitsPerMm + 0.5)};
    case kPlotDeviceBitmap:
      return {std::trunc(static_cast<double>(p.x)), 99.0 - std::trunc(static_cast<double>(p.y))};
    case kPlotDeviceDriver:
    case kPlotDeviceScreen:
      return {std::trunc(p.x / kScreenPixelMm + 0.5), h - std::trunc(p.y / kScreenPixelMm + 0.5)};
    default:
      return {std::trunc(p.x + 0.5), h - std::trunc(p.y + 0.5)};
  }
}

bool withinDevice(const DevicePosition& d) { return std::fabs(d.x) <= kDeviceLimit && std::fabs(d.y) <= kDeviceLimit; }

// A coordinate fitted to the device's range; one that is not a number is 0.
int32_t deviceCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::lround(std::clamp(v, -kDeviceLimit, kDeviceLimit)));
}

pal::POINT fittedPoint(const DevicePosition& d) { return pal::POINT{deviceCoordinate(d.x), deviceCoordinate(d.y)}; }

// Cuts a segment to the part of it inside the device's range, so that what
// shows keeps its direction. A segment that misses the range is left as it
// is: its ends are then clamped onto the range's border, far from anything
// shown.
void clipToDevice(DevicePosition& a, DevicePosition& b) {
  if ((withinDevice(a) && withinDevice(b)) || !std::isfinite(a.x + a.y + b.x + b.y)) return;
  clipPixelSegment(-kDeviceLimit, kDeviceLimit, -kDeviceLimit, kDeviceLimit, a.x, a.y, b.x, b.y);
}

}  // namespace

pal::POINT mapPlotPoint(const EngineView* view, Point2D p) { return fittedPoint(devicePosition(view, p)); }

void fillPlotBox(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, pal::COLORREF colour) {
  const pal::POINT topLeft = mapPlotPoint(view, Point2D{box.xmin, box.ymax});
  const pal::POINT bottomRight = mapPlotPoint(view, Point2D{box.xmax, box.ymin});
  surface.FillRectColour(colour, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  surface.Flush();
}

void setScreenPen(CScreenPlot& surface, const EngineView* view, int32_t styleKept, int32_t pen) {
  const int32_t m = view ? view->xorDrawing : 0;
  const int32_t a = std::abs(pen);
  const int32_t slot = (m == 0 && pen < 0) ? 0 : a / 10;
  surface.SetDrawMode(m);
  if (!plotGlobals().penColourLocked) surface.SetItemColour(slot);
  if (styleKept != 0) return;
  surface.SetDashPattern(slot == 0 ? 0 : a % 10);
  if (slot >= 27 && slot < 100) {
    surface.SetGeometricPen(0, 2, 3);  // mitre join, square end
    surface.ResetLineStyle();
  }
}

int32_t screenArcPieces(float radius, float sweep) {
  // Compared before it is converted: a radius read from a file can be far
  // beyond any integer.
  const float pieces = std::sqrt(radius + 1.0f) * std::fabs(sweep) * 1.2f;
  if (!(pieces < 100.0f)) return 100;
  return static_cast<int32_t>(pieces) + 1;
}

void addLineOnSurface(CScreenPlot& surface, const EngineView* view, Point2D start, Point2D end) {
  DevicePosition from = devicePosition(view, start);
  DevicePosition to = devicePosition(view, end);
  clipToDevice(from, to);
  const pal::POINT a = fittedPoint(from);
  const pal::POINT b = fittedPoint(to);
  surface.AddSegment(a.x, a.y, b.x, b.y);
}

void drawSegmentOnSurface(CScreenPlot& surface, const EngineView* view, const SegmentGeom& s, int32_t pen) {
  setScreenPen(surface, view, 0, pen);
  if (s.radius <= 0.0f) {
    addLineOnSurface(surface, view, s.start, s.end);
    return;
  }
  const int32_t n = screenArcPieces(s.radius, s.sweep);
  const double step = static_cast<double>(s.sweep) / n;
  const double cs = std::cos(step);
  const double sn = std::sin(step);
  double vx = s.start.x - s.centre.x;
  double vy = s.start.y - s.centre.y;
  Point2D previous = s.start;
  for (int32_t i = 1; i <= n; ++i) {
    const double tx = vx * cs - vy * sn;
    vy = vx * sn + vy * cs;
    vx = tx;
    const Point2D next = i == n ? s.end
                                : Point2D{static_cast<float>(s.centre.x + vx), static_cast<float>(s.centre.y + vy)};
    addLineOnSurface(surface, view, previous, next);
    previous = next;
  }
}

void clearViewSurface(CScreenPlot& surface) {
  if (engineInitialised() && !hasEngineWindow()) return;
  surface.ClearToBackground();
}

void resetViewExtentsOf(EngineView* view) {
  if (!view) return;
  view->plotState.windowOrigin = Point2D{0.0f, 0.0f};
  view->plotState.windowExtent = Point2D{static_cast<float>(view->displayWidth * kScreenPixelMm),
                                         static_cast<float>(view->displayHeight * kScreenPixelMm)};
}

bool openPlotDevice(int32_t mode, const char* deviceName, EngineView* view, PlotContext** out, int32_t* flag,
                    ScreenPlotRef surface) {
  EngineStatus& st = engineStatus();
  st.statusCode.clear();
  *out = nullptr;
  if (flag) *flag = 1;
  if (mode != kDeviceModeScreen && mode != kDeviceModeDriver && mode != kDeviceModeNc) {
    st.statusCode.set(status::ADVINV);
    return false;
  }
  PlotContext* plot = newPlotContext(std::move(surface));
  if (deviceName) {
    std::strncpy(plot->name.data(), deviceName, plot->name.size() - 1);
  }
  plot->mode = mode;
  plot->eraseMode = 0;
  plot->transform = identityTransform();
  // A transform saved under exactly this device name replaces the identity.
  savedDeviceTransform(std::string_view(plot->name.data()), plot->transform);
  if (mode == kDeviceModeDriver) {
    // The driver's area is the plot window; when the driver knows it, the
    // output is clipped to it.
    uint8_t areaKnown = 1;
    if (!openPlotDriver(deviceName ? deviceName : "", plot->driver, plot->viewBox, areaKnown, st.statusCode)) {
      deletePlotDevice(&plot);
      return false;
    }
    plot->windowWalk = areaKnown;
  } else if (mode == kDeviceModeNc) {
    plot->windowWalk = 0;
    plot->viewBox = BoundingBox{-1e11f, 1e11f, -1e11f, 1e11f};
    // The machine drivers answer for themselves: "UDVNAM" when none takes
    // the name, else the driver's own refusal (no machine output here).
    PunchDriverHandlePtr machine;
    int16_t highestProgramKind = 0;
    if (!openPunchDriver(deviceName ? deviceName : "", machine, highestProgramKind, st.statusCode)) {
      deletePlotDevice(&plot);
      return false;
    }
    plot->punch = PunchHandleOwner(machine.release(), &freePunchDriverHandle);
  } else if (plotGlobals().plotDevice > kPlotDeviceScreen) {
    plot->viewBox = BoundingBox{0.0f, 99.0f, 0.0f, 99.0f};
    plot->windowWalk = 0;
  } else {
    flushTextOutput(textOutput());
    clearViewSurface(*plot->surface);
    resetViewExtentsOf(view);
    if (view) {
      plot->viewBox = view->windowBox;
      view->plotState.refreshOrigin = 0;
    }
    plot->windowWalk = 1;
  }
  Point2D low;
  Point2D high;
  untransformPoint(Point2D{plot->viewBox.xmin, plot->viewBox.ymin}, plot->transform, low);
  untransformPoint(Point2D{plot->viewBox.xmax, plot->viewBox.ymax}, plot->transform, high);
  plot->viewBox = BoundingBox{low.x, high.x, low.y, high.y};
  *out = plot;
  return true;
}

void closePlotDevice(PlotContext** plot) {
  if (!plot || !*plot) return;
  PlotContext* p = *plot;
  if (p->mode != kDeviceModeScreen) {
    // What an optimised plot kept back reaches the device before it ends.
    flushSegmentBuffer(nullptr, p);
    if (p->mode == kDeviceModeDriver || p->mode == kDeviceModeNc) {
      closePlotDriver(p->driver, engineStatus().statusCode);
      PunchDriverHandlePtr machine(p->punch.release());
      closePunchDriver(machine, engineStatus().statusCode);
    } else {
      engineStatus().statusCode.set(status::ADVINV);
    }
    deletePlotDevice(plot);
    return;
  }
  if (plotGlobals().plotDevice == kPlotDeviceBitmap) deletePlotDevice(plot);
}

EngineContext* newScreenPlotContext() {
  EngineView* view = currentView();
  if (view) {
    deletePlotDevice(&view->plot);
    PlotContext* plot = newPlotContext();
    plot->mode = kDeviceModeScreen;
    plot->eraseMode = 0;
    plot->transform = identityTransform();
    plot->viewBox = view->windowBox;
    plot->windowWalk = 1;
    view->plot = plot;
    view->plotState.refreshOrigin = 0;
  }
  return currentWorkspace();
}


namespace {

// A rotated text without a TrueType face: the built-in stroke font, each
// segment drawn solid in the pen's colour.
void drawStrokeTextOnSurface(CScreenPlot& surface, const EngineView* view, std::string_view text, Point2D position,
                             float size, float angle, float slant, int32_t pen) {
  Point2D d;
  Point2D u;
  strokeTextAxes(TextStyle{size, angle, std::atan(slant)}, d, u);
  StrokeNode* list = nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    strokeCharacter(static_cast<unsigned char>(text[i]), static_cast<int>(i + 1), position, d, u, list);
    while (list) {
      drawSegmentOnSurface(surface, view, list->geom, pen - pen % 10);
      freeStrokeNode(list);
    }
  }
}

}  // namespace

void drawTextOnSurface(CScreenPlot& surface, EngineView* view, std::string_view text, Point2D position, float size,
                       float angle, float slant, int32_t pen) {
  SurfaceTextView* textView = view ? &view->surfaceText : nullptr;
  const bool trueTypeChosen = textView && textView->textFontFlag != 0;
  const bool rotated = std::fabs(angle) > kUprightTextAngle;
  if (!trueTypeChosen && rotated) {
    drawStrokeTextOnSurface(surface, view, text, position, size, angle, slant, pen);
    return;
  }
  const int32_t m = view ? view->xorDrawing : 0;
  const int32_t slot = (m != 0 || pen >= 0) ? std::abs(pen) / 10 : 0;
  surface.SetDrawMode(m);
  if (!plotGlobals().penColourLocked) surface.SetItemColour(slot);
  const pal::POINT at = mapPlotPoint(view, position);
  const double pixels = plotGlobals().plotDevice > 3 ? size * 1800.0 : size * 1800.0 / kScreenPixelMm;
  const double height = std::floor(pixels + 0.5);
  if (!(height >= 1000.0)) return;  // less than a pixel (or not a number)
  const int mode = (!rotated && slant > 0.05f) ? 1 : 0;
  drawSurfaceText(surface, textView, at.x, at.y, static_cast<int>(std::min(height, 2.0e9)), text, mode);
}

}  // namespace engine
