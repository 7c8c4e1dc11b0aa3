#pragma once
// The drawing defaults of a workspace: the values with which new dimensions,
// texts, arrows, graphics, hatches, line labels and mates are drawn. Every
// workspace carries one block and the application keeps one more of the same
// layout. Inside a workspace the same values can also live as variables under
// "PDEF." (frontend/drawing_defaults_vars), which is how they travel
// in a design file.
//
// Texts are NUL-terminated in fixed fields; a field of n bytes holds at most
// n - 1 characters.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct PdefGeometry {
  int16_t type = 0;      // "PDEF.DIM.TYPE"
  int16_t pointage = 0;  // "PDEF.DIM.POI"
};

struct PdefHatch {
  float width = 0, angle = 0, crossAngle = 0, scale = 0;
  uint8_t crossHatch = 0, outline = 0;
  int16_t hatchType = 0;
  std::array<char, 256> lineTypeName{};
  int16_t pointage = 0, strokeType = 0;
  std::array<int32_t, 4> lineCmyk{}, fillCmyk{};
  int32_t join = 0, endCap = 0;
  float strokeWidth = 0;
  std::array<char, 132> name{};
  uint8_t noHatch = 0;
  int32_t patternOption = 0;
  std::string patternFile;  // the block's one growable text
  int32_t backgroundOption = 0;
  uint8_t custom = 0;
  int32_t previewOption = 0;
  uint8_t useLayer = 0;
  std::array<char, 135> layerName{};
  int32_t layerColour = 0;
  uint8_t layerBehind = 0, useOffsets = 0;
  float offset1 = 0, offset2 = 0;
};

struct PdefDimension {
  std::array<char, 51> fontName{};
  std::array<char, 21> systemFontName{};
  float textSize = 0, metricTextSize = 0, rotation = 0;
  char formatLetter = 0;
  int16_t decimals = 0;
  float lineWidth = 0, metricLineWidth = 0;
  int16_t headType = 0, headSize = 0, metricDecimals = 0, positionType = 0, unitType = 0;
  uint8_t trailingZeros = 0;
  int32_t roundingValue = 0;
  int16_t roundingSuffix = 0, dimensionSuffix = 0;
  float extensionLength = 0, metricExtensionLength = 0, extensionGap = 0, metricExtensionGap = 0;
  uint8_t scaledToBoard = 0, textHorizontal = 0, drawCentreLine = 0;
  std::array<char, 10> plusMinusText{};
  std::array<char, 11> toleranceSeparatorText{};
  int16_t extensionTolerance = 0;
};

struct PdefText {
  std::array<char, 51> fontName{};
  std::array<char, 21> systemFontName{};
  float rotation = 0, size = 0;
  int32_t alignment = 0;
  float kerning = 0, scale = 0;
  std::array<int32_t, 4> colour{};
  uint8_t defaultColour = 0;
};

struct PdefArrow {
  float size = 0, thickness = 0;
  int32_t head = 0;
};

struct PdefGraphic {
  std::array<int32_t, 4> fillCmyk{}, strokeCmyk{};
  int32_t join = 0, cap = 0;
  float width = 0;
  std::array<char, 20> fillColourName{}, strokeColourName{};
};

struct PdefLineLabel {
  std::array<char, 51> fontName{};
  std::array<char, 21> systemFontName{};
  float size = 0, kerning = 0, rotation = 0, scale = 0;
  std::array<int32_t, 4> colour{};
  uint8_t defaultColour = 0;
  int32_t arrowType = 0, arrowSize = 0;
  float arrowThickness = 0;
  uint8_t withExtension = 0;
  float extensionLength = 0;
  uint8_t border = 0, useFill = 0;
  std::array<int32_t, 4> fillColour{};
};

struct PdefMate {
  std::array<char, 51> fontName{};
  std::array<char, 101> mateName{};
  float size = 0;
  int32_t type = 0, side = 0;
  uint8_t showName = 0, showSide = 0;
  float beadWidth = 0;
  int32_t transparency = 0, red = 0, green = 0, blue = 0;
};

// The unnamed part is carried whole between the application and a workspace.
inline constexpr int kUnnamedDefaultsSize = 216;

struct DrawingDefaultsBlock {
  PdefGeometry geometry;
  PdefHatch hatch;
  PdefDimension dimension;
  PdefText text;
  PdefArrow arrow;
  std::array<uint8_t, kUnnamedDefaultsSize> unnamed{};
  PdefGraphic graphic;
  uint32_t reserved = 0;
  PdefLineLabel lineLabel;
  PdefMate mate;
};

// Constructs the block, all parts zero, its growable text empty.
inline void constructDrawingDefaults(DrawingDefaultsBlock* block) { *block = DrawingDefaultsBlock{}; }
// Sets every part to zero again.
inline void resetDrawingDefaults(DrawingDefaultsBlock* block) { *block = DrawingDefaultsBlock{}; }
inline void constructHatchDefaults(PdefHatch* hatch) { *hatch = PdefHatch{}; }
inline void clearHatchDefaults(PdefHatch* hatch) { *hatch = PdefHatch{}; }

}  // namespace engine
