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
};

// The engine's one display settings record.
EngineDisplaySettings& engineDisplaySettings();

}  // namespace engine
