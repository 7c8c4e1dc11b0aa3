#pragma once
// The engine's display and number settings, created with the global block:
// the default number formats by unit, the character that separates whole
// units from sixteenths, and the twentieths mode. Fields are added here as
// the subsystems that use them arrive.
#include <cstdint>

namespace engine {

struct EngineDisplaySettings {
  float tolerance = 0.254f;
  int16_t textWidth = 80;
  // Display format of workspaces whose unit factor is not 1 (inches).
  char inchFormatLetter = 'F';
  int16_t inchDecimals = 3;
  // Display format of workspaces with unit factor 1 (millimetres).
  char metricFormatLetter = 'D';
  int16_t metricDecimals = 2;
  // Written between whole units and sixteenths; a grave accent at start.
  char fractionSeparator = '`';
  // Not 0: whole units and parts are shown and read in twentieths.
  int16_t twentiethsMode = 0;
  // Labels of labelled line types: text height (0: none written), the gap
  // between labels at that height, and whether they follow the line's
  // direction and sit above it.
  float labelHeight = 0.0f;
  float labelGap = 0.0f;
  uint8_t labelRotate = 0;
  uint8_t labelAbove = 0;
  uint8_t labelBreakLine = 0;
};

// The engine's one display settings record.
EngineDisplaySettings& engineDisplaySettings();

}  // namespace engine
