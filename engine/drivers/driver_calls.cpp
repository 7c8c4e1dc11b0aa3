#include "engine/drivers/driver_calls.h"

namespace engine {

namespace {

PlotDriverState* stateOf(PlotDriverHandle& handle) { return handle.state.get(); }

}  // namespace

void drawDriverRasterRow(PlotDriverHandle* handle, int32_t row, int32_t column, const uint8_t* rgb, int32_t count,
                         int32_t repeatX, int32_t repeatY) {
  if (handle) handle->driver->DrawRasterRow(stateOf(*handle), row, column, rgb, count, repeatX, repeatY);
}

void beginDriverFilledPath(PlotDriverHandle* handle) { setDriverIntParameter(handle, 1100, 1); }

void endDriverFilledPath(PlotDriverHandle* handle) { setDriverIntParameter(handle, 1100, 0); }

void beginDriverStrokedPath(PlotDriverHandle* handle, int32_t endStyle, int32_t joinStyle) {
  if (!handle) return;
  setDriverIntParameter(handle, 1200, 1);
  setDriverIntParameter(handle, 1202, endStyle);
  setDriverIntParameter(handle, 1203, joinStyle);
}

void endDriverStrokedPath(PlotDriverHandle* handle) { setDriverIntParameter(handle, 1200, 0); }

int32_t driverDrawsTexts(PlotDriverHandle* handle) {
  return handle ? handle->driver->GetIntParameter(stateOf(*handle), 1001) : 0;
}

int32_t getDriverPenStyleMode(PlotDriverHandle* handle) {
  return handle ? handle->driver->GetIntParameter(stateOf(*handle), 1002) : 0;
}

void getDriverIntParameter(PlotDriverHandle* handle, int32_t code, int32_t& value) {
  if (handle) value = handle->driver->GetIntParameter(stateOf(*handle), code);
}

void getDriverRasterSupport(PlotDriverHandle* handle, int32_t& support, int32_t& orientation, double& pixelWidth,
                            double& pixelHeight) {
  if (!handle) return;
  CPlotDriver& driver = *handle->driver;
  support = driver.GetIntParameter(stateOf(*handle), 1411);
  if (support == 0) return;
  orientation = driver.GetIntParameter(stateOf(*handle), 1412);
  pixelWidth = driver.GetFloatParameter(stateOf(*handle), 1413);
  pixelHeight = driver.GetFloatParameter(stateOf(*handle), 1414);
}

void getDriverRepeatLayout(PlotDriverHandle& handle, int32_t& count, std::array<double, 4>& distances) {
  count = handle.driver->GetIntParameter(stateOf(handle), 1410);
  for (int32_t i = 0; i < 4; ++i) distances[size_t(i)] = handle.driver->GetFloatParameter(stateOf(handle), 1406 + i);
}

void getDriverRepeatMargins(PlotDriverHandle& handle, std::array<double, 4>& margins) {
  for (int32_t i = 0; i < 4; ++i) margins[size_t(i)] = handle.driver->GetFloatParameter(stateOf(handle), 1402 + i);
  if (margins[2] <= 0.0) margins[2] = margins[0];
  if (margins[3] <= 0.0) margins[3] = margins[1];
}

void plotDriverVector(PlotDriverHandle& handle, const SegmentGeom& segment, int32_t pen,
                      platform::StatusWord& status) {
  handle.driver->PlotVector(stateOf(handle), segment, pen, status);
}

void setDriverColour(PlotDriverHandle& handle, double first, double second, double third, double fourth) {
  setDriverFloatParameter(handle, 1014, first);
  setDriverFloatParameter(handle, 1015, second);
  setDriverFloatParameter(handle, 1016, third);
  setDriverFloatParameter(handle, 1017, fourth);
}

void setDriverIntParameter(PlotDriverHandle* handle, int32_t code, int32_t value) {
  if (handle) handle->driver->SetIntParameter(stateOf(*handle), code, value);
}

void setDriverFloatParameter(PlotDriverHandle& handle, int32_t code, double value) {
  handle.driver->SetFloatParameter(stateOf(handle), code, value);
}

void setDriverTextParameter(PlotDriverHandle& handle, int32_t code, const std::string& text) {
  handle.driver->SetTextParameter(stateOf(handle), code, text);
}

void setDriverLineWidth(PlotDriverHandle& handle, double width) { setDriverFloatParameter(handle, 1007, width); }

void setDriverCopyBox(PlotDriverHandle& handle, const BoundingBox& box) {
  setDriverFloatParameter(handle, 1400, box.xmin);
  setDriverFloatParameter(handle, 1401, box.ymin);
  setDriverFloatParameter(handle, 1402, box.xmax);
  setDriverFloatParameter(handle, 1403, box.ymax);
}

void drawDriverText(PlotDriverHandle& handle, const std::string& text, float x, float y, float height, float angle,
                    float slant, int32_t pen, platform::StatusWord& status) {
  handle.driver->DrawText(stateOf(handle), text, x, y, height, angle, slant, pen, status);
}

}  // namespace engine
