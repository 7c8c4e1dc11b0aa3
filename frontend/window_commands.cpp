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
#include "engine/dispatch/dispatcher.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/fit_scale.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/workspace_commands/plot_commands.h"
#include "frontend/engine_window_layer.h"
#include "frontend/engine_windows.h"
#include "frontend/front_end_commands.h"
#include "frontend/view_entries.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kLargestScale = 10000.0f;
constexpr float kSmallestFactor = 0.0001f;
constexpr size_t kTitleLimit = 4095;

constexpr float kMmPerPixel = 0.29f;
constexpr float kImmediateRefitScale = 0.001f;

bool firstRefitDone = false;

}  // namespace

void refitViewTransform(Transform2D& t, const BoundingBox& design, float w0, float h0, float w1, float h1, float r1,
                        float r2) {
  bool visible = !firstRefitDone;
  const bool hasBox = design.xmin <= design.xmax && design.ymin <= design.ymax;
  if (hasBox && !visible) {
    visible = true;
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
    factor = std::min(r2, fitScale(w1, h1, design, 1.0f) / present);
    anchor = {(design.xmin + design.xmax) / 2.0f, (design.ymin + design.ymax) / 2.0f};
  } else {
    untransformPoint({w0 / 2.0f, h0 / 2.0f}, t, anchor);
  }
  scaleTransform(factor, t);
  Point2D moved;
  transformPoint(anchor, t, moved);
  t.ox += w1 / 2.0f - moved.x;
  t.oy += h1 / 2.0f - moved.y;
  firstRefitDone = true;
}

void refitViewToWindow(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view || !view->plot) return;
  const float w1 = static_cast<float>(view->displayWidth) * kMmPerPixel;
  const float h1 = static_cast<float>(view->displayHeight) * kMmPerPixel;
  BoundingBox& box = view->plot->viewBox;
  float w0 = box.xmax - box.xmin;
  float h0 = box.ymax - box.ymin;
  // A view box without size counts as the new size.
  if (!(w0 > 0.0f) || !(h0 > 0.0f)) {
    w0 = w1;
    h0 = h1;
  }
  if (w1 > 0.0f && h1 > 0.0f && (w0 != w1 || h0 != h1)) {
    BoundingBox design;
    if (!engineGetViewExtents(workspace, view, &design)) design = BoundingBox{};
    const float rw = w1 / w0;
    const float rh = h1 / h0;
    refitViewTransform(view->transform, design, w0, h0, w1, h1, std::min(rw, rh), std::max(rw, rh));
    invertTransform(view->transform, view->inverseTransform);
    view->plot->transform = view->transform;
  }
  box = BoundingBox{0.0f, w1, 0.0f, h1};
}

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
    // One answer from the user: the key the text window gives.
    uint8_t key = 0;
    waitForKey(textOutput(), key);
  }
  g.commandCode = kNoCommand;
}

void wintitleCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, option::kLeadingArgument)) return (void)g.statusCode.set(status::UIDMIS);
  std::string title;
  getTextParamAsString(g, option::kLeadingArgument, title);
  if (title.size() > kTitleLimit) title.resize(kTitleLimit);
  setEngineWindowTitle(engineWindowLayer(), optionGivenBySpelling(g, "GRAPHics"), title.c_str(),
                       static_cast<int>(title.size()));
}

void zoomCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view ? call.view : currentView();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  // A scale out of range is refused before anything else is looked at.
  // A view that was never given a transform stands at the identity.
  float presentScale = view ? transformScale(view->transform) : 0.0f;
  if (!(presentScale > 0.0f)) presentScale = 1.0f;
  const bool scaled = optionGivenBySpelling(g, "SCAle");
  float scale = 0.0f;
  if (scaled) {
    getIntParam(g, optionKeywordNumber("SCAle"), scale);
    if (std::fabs(presentScale * scale) > kLargestScale) return (void)g.statusCode.set(status::UIPSCA);
  }
  if (!view || !view->plot || !workspace) return (void)g.statusCode.set(status::UIPNOC);
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  const int count = optionPresent(g, option::kLeadingArgument) ? slot.numberCount : 0;
  if (count < 2 || (count < 4 && !scaled)) {
    // Points are read from the screen only while the engine has a window to
    // read them from; here none is given.
    return (void)g.statusCode.set(status::UIDMIS);
  }
  auto screenPoint = [&](int entry) {
    Point2D p{numberAt(g, slot.firstNumber + entry) * workspace->unitFactor,
              numberAt(g, slot.firstNumber + entry + 1) * workspace->unitFactor};
    Point2D out;
    transformPoint(p, view->transform, out);
    return out;
  };
  const Point2D first = screenPoint(0);
  const bool twoPoints = count >= 4;
  const Point2D second = twoPoints ? screenPoint(2) : first;
  const BoundingBox& box = view->plot->viewBox;
  const float dx = std::fabs(second.x - first.x);
  const float dy = std::fabs(second.y - first.y);
  if (twoPoints && length(second - first) < kPointTolerance) return (void)g.statusCode.set(status::UIPSCA);
  float factor = scale;
  if (!scaled) factor = std::min((box.xmax - box.xmin) / (dx + 0.1f), (box.ymax - box.ymin) / (dy + 0.1f));
  if (!(factor >= kSmallestFactor && factor <= kLargestScale)) return (void)g.statusCode.set(status::UIPSCA);
  if (std::fabs(presentScale * factor) > kLargestScale) factor = kLargestScale / presentScale;
  const Point2D centre{(first.x + second.x) / 2.0f, (first.y + second.y) / 2.0f};
  const Point2D target{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  const Transform2D zoom{target.x - factor * centre.x, target.y - factor * centre.y, factor, 0.0f, 0.0f, factor};
  Transform2D next;
  composeTransform(view->transform, zoom, next);
  view->transform = next;
  invertTransform(next, view->inverseTransform);
  view->plot->transform = next;
  if (g.interpreter.calls.executionLevel == 0) {
    TextOutput& out = textOutput();
    writeText(out, "  Plotting scale is ");
    writeNumber(out, transformScale(next), 0, 3);
    writeNewLine(out);
  }
  if (g.statusCode == status::ZZEXIT) g.statusCode.clear();
}

}  // namespace engine
