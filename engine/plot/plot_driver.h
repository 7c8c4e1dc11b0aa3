#pragma once
// The interface of a plot driver (the printer): the device a plot context
// of device mode 2 draws on. A driver object holds no data of its own: all
// state of an open plot lives in the state record its BeginPlot makes and
// hands back, so one registered object serves any number of open plots.
// Every operation that can fail leaves its outcome in the status word it is
// given (blank on success).
//
// The design plotting never calls a driver directly: it holds a
// PlotDriverHandle (the driver and the state record of one open plot) and
// goes through the call operations of engine/drivers, which open, drive and
// close it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/segment_geom.h"
#include "platform/status_word.h"

namespace engine {

// The record of one open plot; each driver derives its own.
struct PlotDriverState {
  virtual ~PlotDriverState() = default;
};
using PlotDriverStateHolder = std::unique_ptr<PlotDriverState>;

class CPlotDriver {
 public:
  virtual ~CPlotDriver() = default;
  // Ends the page and the document, frees the state record and clears the
  // holder.
  virtual void EndPlot(PlotDriverStateHolder& state, platform::StatusWord& status) = 0;
  // One device-control text of the plot command.
  virtual void DeviceControl(PlotDriverState* state, const std::string& text, platform::StatusWord& status) = 0;
  // Starts a plot on the device unit (1..9): makes the state record and
  // reports the plot area in millimetres and whether it is known.
  virtual void BeginPlot(int16_t unit, PlotDriverStateHolder& state, BoundingBox& area, uint8_t& areaKnown,
                         platform::StatusWord& status) = 0;
  // One row of RGB pixels (red first) at device row and first column, each
  // pixel covering repeatX by repeatY device pixels.
  virtual void DrawRasterRow(PlotDriverState* state, int32_t row, int32_t column, const uint8_t* rgb, int32_t count,
                             int32_t repeatX, int32_t repeatY) = 0;
  // The name with its revision letter.
  virtual std::string GetDriverName() const = 0;
  // Parameters by code; codes a driver does not know answer 0.
  virtual int32_t GetIntParameter(PlotDriverState* state, int32_t code) = 0;
  virtual double GetFloatParameter(PlotDriverState* state, int32_t code) = 0;
  virtual int16_t QueryFlag(PlotDriverState* state, int32_t first, int32_t second) = 0;
  // A line (negative radius) or arc in plot millimetres with a pen value.
  virtual void PlotVector(PlotDriverState* state, const SegmentGeom& segment, int32_t pen,
                          platform::StatusWord& status) = 0;
  // Settings by code; codes a driver does not know are ignored.
  virtual void SetIntParameter(PlotDriverState* state, int32_t code, int32_t value) = 0;
  virtual void SetFloatParameter(PlotDriverState* state, int32_t code, double value) = 0;
  virtual void SetTextParameter(PlotDriverState* state, int32_t code, const std::string& text) = 0;
  virtual void DrawText(PlotDriverState* state, const std::string& text, float x, float y, float height, float angle,
                        float slant, int32_t pen, platform::StatusWord& status) = 0;
};

using PlotDriverRef = std::shared_ptr<CPlotDriver>;

// One open plot: the driver (kept alive by the registry) and the state
// record its BeginPlot made. Made by openPlotDriver, freed by
// closePlotDriver (engine/drivers); the plot context holds it.
struct PlotDriverHandle {
  CPlotDriver* driver = nullptr;
  PlotDriverStateHolder state;
};
using PlotDriverHandlePtr = std::unique_ptr<PlotDriverHandle>;

}  // namespace engine
