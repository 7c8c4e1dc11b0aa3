#pragma once
// The call operations on an open plot driver: the design plotting's only way
// to reach a CPlotDriver. Each takes the handle first and passes the
// handle's state record to the driver.
//
// Parameter codes as the design plotting uses them: integer queries 1001
// (the device takes annotation items prepared for plotting), 1002 (pen
// styles), 1410 (step-and-repeat copies), 1411 (raster images: 0 none, 1 in
// the device's orientation 1412, 2 in the plot's), 1415 (enlarge image
// pixels by whole factors); real queries 1402..1405 (step-and-repeat
// margins), 1406..1409 (distances), 1413 and 1414 (a device pixel in
// millimetres); integer settings 1100 (filled path bracket), 1200 (stroked
// path bracket), 1202 and 1203 (the stroke's end-cap and join styles), 1020
// (font style); real settings 1007 (line width), 1014..1017 (colour),
// 1018 (colour off), 1020 and 1021 (text width and spacing), 1400..1403
// (the current copy's box); text setting 1020 (font name).
//
// The operations marked "null-safe" do nothing when the handle is null (a
// getter with a result then answers 0 and leaves its outputs as they
// were); the others are only used with an open handle.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/segment_geom.h"
#include "engine/plot/plot_driver.h"

namespace engine {

// DrawRasterRow (null-safe).
void drawDriverRasterRow(PlotDriverHandle* handle, int32_t row, int32_t column, const uint8_t* rgb, int32_t count,
                         int32_t repeatX, int32_t repeatY);
// Integer 1100 = 1 / 0 (null-safe).
void beginDriverFilledPath(PlotDriverHandle* handle);
void endDriverFilledPath(PlotDriverHandle* handle);
// Integer 1200 = 1, then 1202 = endStyle and 1203 = joinStyle, in this
// order (null-safe); 1200 = 0 ends it (null-safe).
void beginDriverStrokedPath(PlotDriverHandle* handle, int32_t endStyle, int32_t joinStyle);
void endDriverStrokedPath(PlotDriverHandle* handle);
// Integer queries 1001 and 1002 (null-safe: 0).
int32_t driverDrawsTexts(PlotDriverHandle* handle);
int32_t getDriverPenStyleMode(PlotDriverHandle* handle);
// An integer query (null-safe: value left as it was).
void getDriverIntParameter(PlotDriverHandle* handle, int32_t code, int32_t& value);
// Integer 1411; only when it is not 0 also 1412, then reals 1413 and 1414
// (null-safe: outputs left as they were).
void getDriverRasterSupport(PlotDriverHandle* handle, int32_t& support, int32_t& orientation, double& pixelWidth,
                            double& pixelHeight);
// Integer 1410, then reals 1406, 1407, 1408, 1409.
void getDriverRepeatLayout(PlotDriverHandle& handle, int32_t& count, std::array<double, 4>& distances);
// Reals 1402..1405; a third value not above 0 becomes the first, a fourth
// not above 0 the second.
void getDriverRepeatMargins(PlotDriverHandle& handle, std::array<double, 4>& margins);
// PlotVector.
void plotDriverVector(PlotDriverHandle& handle, const SegmentGeom& segment, int32_t pen,
                      platform::StatusWord& status);
// Reals 1014, 1015, 1016 (the three fractions), then 1017 (the fourth value).
void setDriverColour(PlotDriverHandle& handle, double first, double second, double third, double fourth);
// SetIntParameter (null-safe), SetFloatParameter, SetTextParameter.
void setDriverIntParameter(PlotDriverHandle* handle, int32_t code, int32_t value);
void setDriverFloatParameter(PlotDriverHandle& handle, int32_t code, double value);
void setDriverTextParameter(PlotDriverHandle& handle, int32_t code, const std::string& text);
// Real 1007.
void setDriverLineWidth(PlotDriverHandle& handle, double width);
// Reals 1400 = xmin, 1401 = ymin, 1402 = xmax, 1403 = ymax.
void setDriverCopyBox(PlotDriverHandle& handle, const BoundingBox& box);
// DrawText.
void drawDriverText(PlotDriverHandle& handle, const std::string& text, float x, float y, float height, float angle,
                    float slant, int32_t pen, platform::StatusWord& status);

}  // namespace engine
