/*
 * Takes the place of a real plot driver in tests, which set its answers first, let the engine
 * draw, and then read the public lists. Numeric questions are looked up in two maps, and a number
 * without an entry answers 0. Vectors and pens grow together, as do texts and their places, so
 * equal indexes belong to the same call. The lists keep growing until a test clears them.
 * BeginPlot creates the driver state and EndPlot releases it.
 */
#pragma once
// A plot driver that records what it is asked to draw and set.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/plot/plot_driver.h"

namespace plotting_test {

struct RasterRowCall {
  int32_t y = 0;
  int32_t x = 0;
  std::vector<uint8_t> rgb;
  int32_t repeatX = 1;
  int32_t repeatY = 1;
};

class FakeDriver : public engine::CPlotDriver {
 public:
  void EndPlot(engine::PlotDriverStateHolder& state, platform::StatusWord& /*status*/) override {
    // The counter lets a test tell which of several drivers was closed, and how often.
    ++endPlots;
    state.reset();
  }
  void DeviceControl(engine::PlotDriverState*, const std::string& text, platform::StatusWord& /*status*/) override {
    controls.push_back(text);
  }
  // The area from the window parameters 1400..1403, known when 1002 is 1.
  void BeginPlot(int16_t unit, engine::PlotDriverStateHolder& state, engine::BoundingBox& area, uint8_t& areaKnown,
                 platform::StatusWord& /*status*/) override {
    units.push_back(unit);
    // BoundingBox takes xmin, xmax, ymin, ymax, while the parameters run left, bottom, right, top.
    // This is why 1402 comes before 1401.
    area = engine::BoundingBox{static_cast<float>(floatAnswer(1400)), static_cast<float>(floatAnswer(1402)),
                               static_cast<float>(floatAnswer(1401)), static_cast<float>(floatAnswer(1403))};
    areaKnown = intAnswer(1002) == 1 ? 1 : 0;
    state = std::make_unique<engine::PlotDriverState>();
  }
  void DrawRasterRow(engine::PlotDriverState*, int32_t y, int32_t x, const uint8_t* rgb, int32_t count,
                     int32_t repeatX, int32_t repeatY) override {
    // A pixel has three bytes, so a count of 4 copies 12. The copy keeps the row readable after
    // the caller reuses its buffer.
    rows.push_back(RasterRowCall{y, x, std::vector<uint8_t>(rgb, rgb + 3 * count), repeatX, repeatY});
  }
  std::string GetDriverName() const override { return "FAKE"; }
  int32_t GetIntParameter(engine::PlotDriverState*, int32_t number) override { return intAnswer(number); }
  double GetFloatParameter(engine::PlotDriverState*, int32_t number) override { return floatAnswer(number); }
  int16_t QueryFlag(engine::PlotDriverState*, int32_t, int32_t) override { return 0; }
  void PlotVector(engine::PlotDriverState*, const engine::SegmentGeom& segment, int32_t pen,
                  platform::StatusWord& status) override {
    vectors.push_back(segment);
    pens.push_back(pen);
    // The vector is recorded before the failure is reported, so a test can count how many were
    // tried after an error.
    if (failVectors) status.set("PMPERR");
  }
  void SetIntParameter(engine::PlotDriverState*, int32_t number, int32_t value) override {
    intsSet.emplace_back(number, value);
  }
  void SetFloatParameter(engine::PlotDriverState*, int32_t number, double value) override {
    floatsSet.emplace_back(number, value);
  }
  void SetTextParameter(engine::PlotDriverState*, int32_t number, const std::string& text) override {
    textsSet.emplace_back(number, text);
  }
  void DrawText(engine::PlotDriverState*, const std::string& text, float x, float y, float height,
                float /*angle*/, float /*slant*/, int32_t /*pen*/, platform::StatusWord& /*status*/) override {
    // Angle, slant and pen are not kept, so tests can check only the text, its position and its
    // height.
    texts.push_back(text);
    textPlaces.push_back({x, y, height});
  }
  // The lookup uses count and at rather than the index operator, which would insert missing
  // numbers and cannot be used in a const method.
  int32_t intAnswer(int32_t number) const { return intAnswers.count(number) ? intAnswers.at(number) : 0; }
  double floatAnswer(int32_t number) const { return floatAnswers.count(number) ? floatAnswers.at(number) : 0.0; }

  std::vector<std::string> controls;
  std::vector<int16_t> units;
  std::vector<engine::SegmentGeom> vectors;
  std::vector<int32_t> pens;
  std::vector<std::pair<int32_t, int32_t>> intsSet;
  std::vector<std::pair<int32_t, double>> floatsSet;
  std::vector<std::pair<int32_t, std::string>> textsSet;
  std::vector<std::string> texts;
  std::vector<std::array<float, 3>> textPlaces;  // x, y and height of each text
  std::vector<RasterRowCall> rows;
  std::map<int32_t, int32_t> intAnswers;
  std::map<int32_t, double> floatAnswers;
  int endPlots = 0;
  bool failVectors = false;
};

// A handle of an open plot on the driver, as the plot context holds it.
inline engine::PlotDriverHandlePtr handleOn(FakeDriver& driver) {
  auto handle = std::make_unique<engine::PlotDriverHandle>();
  // The handle only points to the driver and does not own it, so the driver must outlive every
  // plot that uses the handle.
  handle->driver = &driver;
  return handle;
}

}  // namespace plotting_test
