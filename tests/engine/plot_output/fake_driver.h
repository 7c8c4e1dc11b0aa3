#pragma once
// A plot driver that records what it is asked to draw and set.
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
  void EndPlot(platform::StatusWord& /*status*/) override { ++endPlots; }
  void DeviceControl(const std::string& /*text*/, platform::StatusWord& /*status*/) override {}
  void BeginPlot(const std::string& /*name*/, platform::StatusWord& /*status*/) override {}
  void DrawRasterRow(int32_t y, int32_t x, const uint8_t* rgb, int32_t count, int32_t repeatX, int32_t repeatY,
                     platform::StatusWord& /*status*/) override {
    rows.push_back(RasterRowCall{y, x, std::vector<uint8_t>(rgb, rgb + 3 * count), repeatX, repeatY});
  }
  std::string GetDriverName() const override { return "FAKE"; }
  int32_t GetIntParameter(int32_t number) override { return intAnswers.count(number) ? intAnswers[number] : 0; }
  double GetFloatParameter(int32_t number) override {
    return floatAnswers.count(number) ? floatAnswers[number] : 0.0;
  }
  bool QueryFlag(int32_t /*number*/) override { return false; }
  void PlotVector(const engine::SegmentGeom& segment, int32_t pen, platform::StatusWord& status) override {
    vectors.push_back(segment);
    pens.push_back(pen);
    if (failVectors) status.set("PMPERR");
  }
  void SetIntParameter(int32_t number, int32_t value) override { intsSet.emplace_back(number, value); }
  void SetFloatParameter(int32_t number, double value) override { floatsSet.emplace_back(number, value); }
  void SetTextParameter(int32_t number, const std::string& text, int16_t) override { textsSet.emplace_back(number, text); }
  void DrawText(const std::string& text, float /*x*/, float /*y*/, float /*height*/, float /*angle*/,
                float /*slant*/, int32_t /*pen*/, platform::StatusWord& /*status*/) override {
    texts.push_back(text);
  }

  std::vector<engine::SegmentGeom> vectors;
  std::vector<int32_t> pens;
  std::vector<std::pair<int32_t, int32_t>> intsSet;
  std::vector<std::pair<int32_t, double>> floatsSet;
  std::vector<std::pair<int32_t, std::string>> textsSet;
  std::vector<std::string> texts;
  std::vector<RasterRowCall> rows;
  std::map<int32_t, int32_t> intAnswers;
  std::map<int32_t, double> floatAnswers;
  int endPlots = 0;
  bool failVectors = false;
};

}  // namespace plotting_test
