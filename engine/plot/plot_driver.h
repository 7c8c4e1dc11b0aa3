#pragma once
// The interface of a plot driver (printer or machine): the device a plot
// context of device mode 2 or 3 draws on. Drivers are shared objects; the
// plot context holds a reference for the length of a plot. Every operation
// leaves its outcome in the status word it is given (blank on success).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/segment_geom.h"
#include "platform/status_word.h"

namespace engine {

class CPlotDriver {
 public:
  virtual ~CPlotDriver() = default;
  virtual void EndPlot(platform::StatusWord& status) = 0;
  virtual void DeviceControl(const std::string& text, platform::StatusWord& status) = 0;
  virtual void BeginPlot(const std::string& name, platform::StatusWord& status) = 0;
  // Begins a plot and gives back the plot's box (millimetres) and whether the
  // driver takes windowed output. By default the box is the plot window of
  // float parameters 1400..1403 and the flag is integer parameter 1002.
  virtual void BeginPlot(const std::string& name, BoundingBox& box, int32_t& windowFlag,
                         platform::StatusWord& status) {
    BeginPlot(name, status);
    box = BoundingBox{static_cast<float>(GetFloatParameter(1400)), static_cast<float>(GetFloatParameter(1402)),
                      static_cast<float>(GetFloatParameter(1401)), static_cast<float>(GetFloatParameter(1403))};
    windowFlag = GetIntParameter(1002) == 1 ? 1 : 0;
  }
  // One row of RGB pixels at device row y and column x, each image pixel
  // repeated repeatX times across and repeatY times down.
  virtual void DrawRasterRow(int32_t y, int32_t x, const uint8_t* rgb, int32_t count, int32_t repeatX,
                             int32_t repeatY, platform::StatusWord& status) = 0;
  virtual std::string GetDriverName() const = 0;
  virtual int32_t GetIntParameter(int32_t number) = 0;
  virtual double GetFloatParameter(int32_t number) = 0;
  virtual bool QueryFlag(int32_t number) = 0;
  // A line or arc in device coordinates with a pen value.
  virtual void PlotVector(const SegmentGeom& segment, int32_t pen, platform::StatusWord& status) = 0;
  virtual void SetIntParameter(int32_t number, int32_t value) = 0;
  virtual void SetFloatParameter(int32_t number, double value) = 0;
  virtual void SetTextParameter(int32_t number, const std::string& text, int16_t value) = 0;
  virtual void DrawText(const std::string& text, float x, float y, float height, float angle, float slant,
                        int32_t pen, platform::StatusWord& status) = 0;
};

using PlotDriverRef = std::shared_ptr<CPlotDriver>;

}  // namespace engine
