#pragma once
// The front end's plotting entry: a design drawn by the engine's own plotter
// onto a device context the caller owns (a window's back buffer, an image in
// memory). Under the engine lock it makes the workspace and a view current,
// fits the design area into the device's pixels, and draws the workspace's
// current section through the view plot, as a picture: one plot unit a
// pixel, y up, colour slot 0 white and slot 1 black.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "frontend/command_runner.h"
#include "engine/plot/plot_globals.h"
#include "platform/status_word.h"

namespace pal {
class Dc;
}

namespace engine {

struct EngineContext;
struct EngineView;

struct DesignPictureRequest {
  int32_t width = 0;   // pixels of the drawing area, each side 1..60000
  int32_t height = 0;
  BoundingBox box{};   // design area to show; empty: the extent of the section
  float margin = 8.0f; // pixels kept free on every side
};

struct DesignPictureOutcome {
  int32_t itemsVisited = 0;
  Transform2D placement = identityTransform();  // design to pixel coordinates (y up)
};

// Draws the workspace's current section with the view's filter and display
// settings (a temporary view when view is null). 1 when the plot ran, else 0
// with the six-letter code in the last-error buffer: "UPLINI" for a missing
// device context or a drawing area out of range, "UFAINC" for a workspace
// without a section. A drawing error of the plot is reported the same way.
int enginePlotDesignPicture(EngineContext* workspace, EngineView* view, pal::Dc* dc,
                            const DesignPictureRequest& request, DesignPictureOutcome* outcome);

// The plotting switches a picture or a window's plot changes (one plot unit
// a pixel, no tiles, no locked drawing or colour), put back when it goes.
class PictureGlobalsScope {
 public:
  PictureGlobalsScope();
  ~PictureGlobalsScope();
  PictureGlobalsScope(const PictureGlobalsScope&) = delete;
  PictureGlobalsScope& operator=(const PictureGlobalsScope&) = delete;

 private:
  PlotGlobals saved_;
};

// Sets the status code, moves it into the last-error buffer and answers 0.
int failPlotEntry(platform::StatusCode code);

// The placement that shows the box centred in width x height pixels less the
// margin, one scale for both axes, y up.
Transform2D fitDesignToPicture(const BoundingBox& box, int32_t width, int32_t height, float margin);

}  // namespace engine
