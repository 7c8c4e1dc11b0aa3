#pragma once
// The display switches of a view's output object: what the design view's
// display commands and the start-up plotting style turn on and off (bridges,
// nick and crease gaps, direction arrows, break-out areas, markers...), and
// the nick style the view draws nicks with. They belong to one view; a second
// view of the same workspace keeps its own.
#include <cstdint>
#include <string>

namespace engine {

struct ViewDisplaySwitches {
  uint8_t fillStrokes = 1;
  uint8_t direction = 0;
  uint8_t bridges = 0;
  uint8_t counterChannel = 0;
  uint8_t endPoints = 0;
  uint8_t ruleLabels = 0;
  uint8_t nickStyle = 0;
  uint8_t nickGap = 0;
  uint8_t creaseGap = 0;
  uint8_t breakOutAreas = 0;
  uint8_t further = 0;
  uint8_t highGraphics = 1;
  uint8_t centrePoints = 0;
  uint8_t axes = 0;
  // On while direction arrows, end points or centre points are shown; a
  // command that hides one of them leaves it as it is.
  uint8_t pointMarkers = 0;
  std::string nickStyleName;
  // The rule labels' text size in millimetres, and whether they stand above
  // their lines (a view's redraw leaves room for them round changed items).
  float ruleLabelSize = 0.0f;
  uint8_t ruleLabelAboveLine = 0;
};

// The dimension format a view prints every dimension in while its override
// switch is on, instead of each dimension's own.
struct DimFormatOverride {
  int16_t unitType = 0;      // 0..8 of the units list (0: the current units)
  char inchFormat = 'D';     // D decimal, Q / F fractions, ` sixteenths or twentieths
  int32_t mmDecimals = 3;
  int32_t inchDecimals = 3;
  uint8_t trailingZeros = 1;
  int32_t rounding = 0;      // denominator of an inch fraction; 0 or less: none
};

}  // namespace engine
