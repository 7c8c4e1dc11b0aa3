// WINdow, WINTITLE and ZOOm: a refit of the view to its window, the title of
// one of the engine's windows, and a new scale and origin of the current
// view so that a given area fills it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/fit_scale.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/screen_output.h"
#include "engine/plot_output/view_marks.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/workspace_commands/plot_commands.h"
#include "frontend/engine_window_layer.h"
#include "frontend/engine_windows.h"
#include "frontend/front_end_commands.h"
#include "frontend/input_loop.h"
#include "frontend/rubber_band.h"
#include "frontend/screen_events.h"
#include "frontend/text_grid.h"
#include "frontend/view_entries.h"
#include "frontend/window_echo.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Bounds both a single zoom factor and the resulting scale of the view.
constexpr float kLargestScale = 10000.0f;
constexpr float kSmallestFactor = 0.0001f;
constexpr size_t kTitleLimit = 4095;

// Turns pixels into the millimetres used by view boxes and picked points: 1000 pixels are 290 mm.
constexpr float kMmPerPixel = 0.29f;
constexpr float kImmediateRefitScale = 0.001f;

// One flag for the whole process, not one for each view. Until the first refit has run, a design
// with a valid box counts as visible without its corners being tested.
bool firstRefitDone = false;

}  // namespace

// Adapts the transform when the window goes from w0 x h0 to w1 x h1. A design that was wholly
// visible is fitted again and centred, growing by r2 at most. Otherwise the scale changes by r1
// and the design point at the old window centre stays central. For example, going from 200 x 100
// to 100 x 100 gives r1 0.5: the scale halves and the point at (100, 50) lands at (50, 50).
void refitViewTransform(Transform2D& t, const BoundingBox& design, float w0, float h0, float w1, float h1, float r1,
                        float r2) {
  bool visible = !firstRefitDone;
  const bool hasBox = design.xmin <= design.xmax && design.ymin <= design.ymax;
  if (hasBox && !visible) {
    visible = true;
    // All four corners are tested because a turned transform can push any one of them outside.
    for (const Point2D corner : {Point2D{design.xmin, design.ymin}, Point2D{design.xmax, design.ymin},
                                 Point2D{design.xmin, design.ymax}, Point2D{design.xmax, design.ymax}}) {
      Point2D p;
      transformPoint(corner, t, p);
      visible = visible && p.x >= 0.0f && p.x <= w0 && p.y >= 0.0f && p.y <= h0;
    }
  }
  visible = visible && hasBox;
  float factor = r1;
  Point2D anchor;
  const float present = transformScale(t);
  if (visible && present > 0.0f) {
    // Dividing by the present scale makes the fit a relative factor. A fit scale of 3 at a present
    // scale of 2 gives 1.5, which an r2 of 1.2 cuts to 1.2.
    factor = std::min(r2, fitScale(w1, h1, design, 1.0f) / present);
    anchor = {(design.xmin + design.xmax) / 2.0f, (design.ymin + design.ymax) / 2.0f};
  } else {
    // Must be worked out before scaleTransform changes t, while t still belongs to the old window.
    untransformPoint({w0 / 2.0f, h0 / 2.0f}, t, anchor);
  }
  scaleTransform(factor, t);
  Point2D moved;
  transformPoint(anchor, t, moved);
  // Shifts the origin by what the scaled anchor lacks to the new window centre.
  t.ox += w1 / 2.0f - moved.x;
  t.oy += h1 / 2.0f - moved.y;
  firstRefitDone = true;
}

// Compares the display size in pixels with the view box left by the last refit, adapts the
// transform when they differ and then stores the new box. A second call at the same size therefore
// leaves the transform alone.
void refitViewToWindow(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view || !view->plot) return;
  const float w1 = static_cast<float>(view->displayWidth) * kMmPerPixel;
  const float h1 = static_cast<float>(view->displayHeight) * kMmPerPixel;
  BoundingBox& box = view->plot->viewBox;
  float w0 = box.xmax - box.xmin;
  float h0 = box.ymax - box.ymin;
  // A view box without size counts as the new size.
  if (!(w0 > 0.0f) || !(h0 > 0.0f)) {
    // Both sides are replaced even if only one was missing, so the sizes compare equal below and
    // the transform is kept.
    w0 = w1;
    h0 = h1;
  }
  // A display without width or height skips the refit but still stores its empty box. When the
  // window gets its size back, the test above applies and the old scale survives.
  if (w1 > 0.0f && h1 > 0.0f && (w0 != w1 || h0 != h1)) {
    BoundingBox design;
    if (!engineGetViewExtents(workspace, view, &design)) design = BoundingBox{};
    const float rw = w1 / w0;
    const float rh = h1 / h0;
    // The smaller ratio goes in as r1 and the larger as r2. From 1000 x 500 to 2000 x 600 pixels
    // the ratios are 2 and 1.2, so r1 is 1.2 and r2 is 2.
    refitViewTransform(view->transform, design, w0, h0, w1, h1, std::min(rw, rh), std::max(rw, rh));
    // The inverse and the plot's copy must follow each change of the transform, or picking and
    // drawing would disagree with it.
    invertTransform(view->transform, view->inverseTransform);
    view->plot->transform = view->transform;
  }
  box = BoundingBox{0.0f, w1, 0.0f, h1};
}

// Turns a painted pixel rectangle into a view box in millimetres with a small margin, flipping y
// because pixels count downwards. In a window 600 high, left 10, top 20, right 110, bottom 70
// gives x 2.32 to 32.48 and y 153.41 to 168.49. After a change of size the whole window is
// answered, since everything has moved.
BoundingBox exposedArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height,
                        bool sizeChanged) {
  const bool whole = sizeChanged || (left <= 0 && top <= 0 && right >= width && bottom >= height);
  if (whole) return BoundingBox{0.0f, width * kMmPerPixel, 0.0f, height * kMmPerPixel};
  return BoundingBox{(left - 2) * kMmPerPixel, (right + 2) * kMmPerPixel, (height - bottom - 1) * kMmPerPixel,
                     (height - top + 1) * kMmPerPixel};
}

// Refits first, then draws according to the code: below 3 nothing, 3 to 9 the whole view, above 9
// only the painted area. Without a workspace, view or plot it draws nothing.
void repaintGraphicsWindow(EngineWindowLayer& layer, EngineContext* workspace, EngineView* view, int code) {
  EngineGlobals& g = engineGlobals();
  const bool graphics = workspace && view && view->plot;
  bool sizeChanged = false;
  if (graphics) {
    // A copy, because the refit overwrites the box.
    const BoundingBox before = view->plot->viewBox;
    refitViewToWindow(workspace, view);
    const BoundingBox& after = view->plot->viewBox;
    sizeChanged = before.xmax - before.xmin != after.xmax - after.xmin || before.ymax - before.ymin != after.ymax - after.ymin;
  }
  resetViewExtentsOf(view);
  if (graphics && code >= 3) {
    ViewPlotRequest request;
    request.cursor = &view->sectionCursor;
    request.filter = &view->filter;
    if (code <= 9) {
      (void)plotViewContents(view, view->plot, request);
    } else {
      int16_t left = 0, top = 0, right = 0, bottom = 0;
      takePaintedArea(layer, left, top, right, bottom);
      const BoundingBox whole = view->plot->viewBox;
      // The view box is narrowed only for this drawing. It is put back at once, as the next refit
      // and ZOOm take the window's size from it.
      view->plot->viewBox = exposedArea(left, top, right, bottom, view->displayWidth, view->displayHeight, sizeChanged);
      (void)plotViewContents(view, view->plot, request);
      view->plot->viewBox = whole;
    }
  }
  g.commandCode = kNoCommand;
}

// There is one slot, so a second event replaces one not yet read. The cancelled flag is not kept.
void setPendingScreenEvent(EngineWindowLayer& layer, const ScreenEvent& event) {
  InputLoopState& loop = layer.loop;
  loop.pendingEvent = true;
  loop.pendingKey = event.key;
  loop.pendingPoint = event.point;
  loop.pendingRow = event.row;
  loop.pendingColumn = event.column;
  loop.pendingCode = event.event;
}

void clearPendingScreenEvent(EngineWindowLayer& layer) { layer.loop.pendingEvent = false; }

// Answers one user event, a pending one before any new input. Buttons become keys: the first gives
// 3, a pick, and the second gives 9, which ends the input. Repaints and the middle button are
// handled here and do not end the read.
ScreenEvent readScreenEvent(EngineWindowLayer& layer, EngineContext* workspace, EngineView* view, int mode,
                            int bandKind) {
  flushTextOutput(textOutput());
  if (view && view->plot && view == currentView()) refreshPositionMarker();
  ScreenEvent e;
  InputLoopState& loop = layer.loop;
  if (loop.pendingEvent) {
    // The slot is emptied before the answer, so an event is delivered once; it comes back
    // unchanged, without the button and window rules below.
    loop.pendingEvent = false;
    e.key = loop.pendingKey;
    e.point = loop.pendingPoint;
    e.row = loop.pendingRow;
    e.column = loop.pendingColumn;
    e.event = loop.pendingCode;
    return e;
  }
  // A band changes the wait mode only when mode is 0: bandKind 1 waits with 3 and bandKind 2 with
  // 4.
  const int waitMode = bandKind > 0 && mode == 0 ? bandKind + 2 : mode;
  for (;;) {
    const UserInput r = waitForUserInput(layer, waitMode);
    // A cancel returns before the band is ended below; zoomCommand ends its own band after
    // reading.
    if (r.cancelled) {
      e = ScreenEvent{};
      e.key = 9;
      e.cancelled = true;
      return e;
    }
    // Window events repaint and the read goes on.
    if (r.event == kRepaintEvent) {
      repaintGraphicsWindow(layer, workspace, view, kRepaintEvent);
      continue;
    }
    endRubberBand(layer);
    e = ScreenEvent{};
    e.event = r.event;
    e.key = r.key;
    // Shifted buttons count as their plain ones.
    const int button = r.event >= 4 && r.event <= 6 ? r.event - 3 : r.event;
    if (r.window == 1) {
      // Pixel y counts from the top and the view's y from the bottom. With a height of 600, pixel
      // (100, 200) becomes (29, 116) mm.
      const int32_t height = view && view->displayHeight > 0 ? view->displayHeight : r.graphicsHeight - 1;
      e.point = {static_cast<float>(r.x) * kMmPerPixel, static_cast<float>(height - r.y) * kMmPerPixel};
      // Row 100 marks a point from the graphics window; zoomCommand accepts a pick only with this
      // row.
      e.row = 100;
      e.column = 0;
      loop.lastPoint = e.point;
    } else {
      int32_t row = 0, column = 0;
      pixelToCell(layer, r.x, r.y, row, column);
      e.row = row;
      e.column = column;
    }
    if (button == 1) e.key = 3;
    if (button == 2) e.key = 9;
    if (button == 3) {
      // The middle button replots the view and the read goes on.
      if (workspace && view && view->plot) repaintGraphicsWindow(layer, workspace, view, 3);
      continue;
    }
    // With bandKind 2 another key ends this read but is not lost: it is stored before e.key
    // changes. Key 65 answers 9 now and 65 at the next read.
    if (r.window == 1 && bandKind == 2 && e.key != 3 && e.key != 9) {
      setPendingScreenEvent(layer, e);
      e.key = 9;
    } else if (r.window != 1 && bandKind == 0) {
      // The answer did not come from the graphics window.
      e.key = 9;
    }
    return e;
  }
}

// Refits at once when there is a leading argument, or when WINdow comes with a SCAle of at most
// 0.001. Otherwise it waits for one user event, whose content is ignored. Without SCAle the scale
// stays 1, so WINdow alone waits.
void windowCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view ? call.view : currentView();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  float scale = 1.0f;
  if (optionGivenBySpelling(g, "SCAle")) getIntParam(g, optionKeywordNumber("SCAle"), scale);
  const bool immediate = optionPresent(g, option::kLeadingArgument) ||
                         (scale <= kImmediateRefitScale && optionGivenBySpelling(g, "WINdow"));
  if (immediate) {
    refitViewToWindow(workspace, view);
  } else {
    // One answer from the user; repaints on the way refit and replot.
    (void)readScreenEvent(engineWindowLayer(), workspace, view, 0, 0);
  }
  g.commandCode = kNoCommand;
}

void wintitleCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, option::kLeadingArgument)) return (void)g.statusCode.set(status::UIDMIS);
  std::string title;
  getTextParamAsString(g, option::kLeadingArgument, title);
  // A longer title is cut, not refused.
  if (title.size() > kTitleLimit) title.resize(kTitleLimit);
  setEngineWindowTitle(engineWindowLayer(), optionGivenBySpelling(g, "GRAPHics"), title.c_str(),
                       static_cast<int>(title.size()));
}

// Turns numbers or picked points into window millimetres, derives a factor and a centre from them,
// and puts a zoom after the view's transform. Refusals set a status and return before the view is
// changed.
void zoomCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view ? call.view : currentView();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  // A scale out of range is refused before anything else is looked at.
  // A view that was never given a transform stands at the identity.
  float presentScale = view ? transformScale(view->transform) : 0.0f;
  // Written as a negated test so that a scale that is not a number also becomes 1.
  if (!(presentScale > 0.0f)) presentScale = 1.0f;
  const bool scaled = optionGivenBySpelling(g, "SCAle");
  float scale = 0.0f;
  if (scaled) {
    getIntParam(g, optionKeywordNumber("SCAle"), scale);
    // At a present scale of 50, SCAle 300 would give 15000 and is refused.
    if (std::fabs(presentScale * scale) > kLargestScale) return (void)g.statusCode.set(status::UIPSCA);
  }
  if (!view || !view->plot || !workspace) return (void)g.statusCode.set(status::UIPNOC);
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  const int count = optionPresent(g, option::kLeadingArgument) ? slot.numberCount : 0;
  // Accepted are no numbers, two with SCAle for a centre, or four and more for two corners. With
  // SCAle and two corners, the corners only supply the centre.
  if ((count >= 2 && count < 4 && !scaled) || count == 1 || count == 3) return (void)g.statusCode.set(status::UIDMIS);
  auto screenPoint = [&](int entry) {
    // Typed numbers are in workspace units. After the unit factor and the view's transform they
    // are in the same window millimetres as picked points.
    Point2D p{numberAt(g, slot.firstNumber + entry) * workspace->unitFactor,
              numberAt(g, slot.firstNumber + entry + 1) * workspace->unitFactor};
    Point2D out;
    transformPoint(p, view->transform, out);
    return out;
  };
  Point2D first, second;
  bool twoPoints = count >= 4;
  if (count == 0) {
    // The points are read from the screen: with SCAle the centre, else two
    // corners, the band drawn from the first. Tab or a cancel ends it.
    EngineWindowLayer& layer = engineWindowLayer();
    auto readPoint = [&](Point2D& p) {
      for (;;) {
        const ScreenEvent e = readScreenEvent(layer, workspace, view, 1, 0);
        // The status set here is cleared by the caller, so giving up leaves no error and an
        // unchanged view.
        if (e.key == 9 || e.key == 10 || e.cancelled) return (void)g.statusCode.set(status::ZZEXIT), false;
        if (e.key == 3 && e.row == 100) {
          p = e.point;
          return true;
        }
        writeChar(textOutput(), static_cast<char>(kBellCode));
      }
    };
    if (!readPoint(first)) return (void)g.statusCode.clear();
    second = first;
    if (!scaled) {
      // The band is drawn in pixels, so the picked millimetres are converted back in a copy; first
      // itself is still needed.
      Point2D pixels = first;
      mmPointToPixels(layer, 1, pixels);
      beginRubberBand(layer, static_cast<int32_t>(std::lround(pixels.x)), static_cast<int32_t>(std::lround(pixels.y)), 0,
                      1);
      const bool got = readPoint(second);
      endRubberBand(layer);
      if (!got) return (void)g.statusCode.clear();
      twoPoints = true;
    }
  } else {
    first = screenPoint(0);
    second = twoPoints ? screenPoint(2) : first;
  }
  const BoundingBox& box = view->plot->viewBox;
  const float dx = std::fabs(second.x - first.x);
  const float dy = std::fabs(second.y - first.y);
  // Two corners in the same place enclose no area to fill.
  if (twoPoints && length(second - first) < kPointTolerance) return (void)g.statusCode.set(status::UIPSCA);
  float factor = scale;
  // The smaller ratio keeps the whole area in view, and the 0.1 avoids a division by zero when the
  // corners share an x or a y. An area of 58 x 34.8 in a box of 290 x 174 gives about 4.99.
  if (!scaled) factor = std::min((box.xmax - box.xmin) / (dx + 0.1f), (box.ymax - box.ymin) / (dy + 0.1f));
  // The negated range test also refuses zero, negative factors and values that are not a number.
  if (!(factor >= kSmallestFactor && factor <= kLargestScale)) return (void)g.statusCode.set(status::UIPSCA);
  // A factor too large for the view is reduced, not refused: at a present scale of 5000, a factor
  // of 4 becomes 2.
  if (std::fabs(presentScale * factor) > kLargestScale) factor = kLargestScale / presentScale;
  const Point2D centre = midPoint(first, second);
  const Point2D target{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  // Scales about the chosen centre and moves it to the middle of the window. With factor 2, centre
  // (40, 30) and target (145, 87) the offset is (65, 27), and 2 x 40 + 65 is 145 again.
  const Transform2D zoom{target.x - factor * centre.x, target.y - factor * centre.y, factor, 0.0f, 0.0f, factor};
  Transform2D next;
  composeTransform(view->transform, zoom, next);
  view->transform = next;
  invertTransform(next, view->inverseTransform);
  view->plot->transform = next;
  // The view is drawn again at its new scale.
  ViewPlotRequest request;
  request.cursor = &view->sectionCursor;
  request.filter = &view->filter;
  // A status set before the drawing wins over one the drawing sets; if it was blank, the drawing's
  // status stands.
  const platform::StatusWord before = g.statusCode;
  (void)plotViewContents(view, view->plot, request);
  if (!before.isBlank()) g.statusCode = before;
  // The new scale is reported only at execution level 0, so nested command runs stay quiet.
  if (g.interpreter.calls.executionLevel == 0) {
    TextOutput& out = textOutput();
    writeText(out, "  Plotting scale is ");
    writeNumber(out, transformScale(next), 0, 3);
    writeNewLine(out);
  }
  if (g.statusCode == status::ZZEXIT) g.statusCode.clear();
}

}  // namespace engine
