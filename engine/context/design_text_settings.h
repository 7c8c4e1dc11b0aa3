#pragma once
// The text settings a workspace keeps for the design documents made on it:
// a head block of sizes and angles, two text styles by font, one named text
// style, numbering counters and further sizes. A new design document starts
// from the values applyNewDesignTextDefaults writes; lengths in millimetres.
// The values are kept in the order they are written; this record stores them
// for the design document, which reads them by position.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct DesignTextStyle {
  std::string fontName;
  std::string fontFile;
  uint8_t flag = 0;
  float size = 0.0f;
  float slant = 0.0f;
  char formatLetter = '\0';
  int16_t word = 0;
  float spacing = 0.0f;
  int16_t pointage = 0;
};

struct NamedTextStyle {
  std::string name;
  std::array<float, 12> values{};
};

struct DesignTextSettings {
  uint32_t headCode = 0;
  std::array<float, 4> headValues{};
  int16_t headWord = 0;
  DesignTextStyle firstStyle;
  DesignTextStyle secondStyle;
  NamedTextStyle namedStyle;
  std::array<int32_t, 5> counters{};
  std::array<float, 11> furtherValues{};
  std::array<float, 2> lastValues{};
  int16_t lastWord = 0;
  std::array<float, 3> lastTail{};
};

// The values a new design document starts with.
void applyNewDesignTextDefaults(DesignTextSettings* settings);

}  // namespace engine
