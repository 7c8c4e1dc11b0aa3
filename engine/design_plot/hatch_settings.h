#pragma once
// Hatch descriptions: everything that describes one hatch (spacing, angles,
// cross-hatch, outline, line attributes, stroke and fill colours, the
// description and the pattern file), and the reading of a hatch group (a
// section of class 903 with its "OL", "IL", "TEXT" and "GFX" sections) back
// into one.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kHatchGroupClass = 903;

struct HatchSpec {
  float spacing = 0.0f;     // between hatch lines
  float angle = 0.0f;       // degrees
  float crossAngle = 0.0f;  // degrees
  float scale = 1.0f;       // of the pattern
  uint8_t crossHatch = 0;
  uint8_t outlineOn = 1;
  uint8_t strokeType = 0;  // 1: drawn with a section stroke colour
  std::string lineType;    // the lines' line type as decimal text
  int16_t pen = 0;
  int16_t subtype = 0;
  std::array<int32_t, 4> strokeCmyk{};
  std::array<int32_t, 4> fillCmyk{};
  int32_t join = 0;    // 0..2
  int32_t endCap = 0;  // 0..2
  float strokeWidth = 0.0f;
  std::string name;  // the description
  int32_t noHatch = 0;
  int32_t patternOption = 0;  // 1: the pattern file is laid out
  std::string patternFile;
  int32_t fillOption = 0;  // 1: the area is filled
  int32_t custom = 1;      // not taken from a hatch group
  int32_t previewOnly = 0;
  uint8_t useLayer = 0;
  std::string layerName;
  int32_t layerColour = 5;
  uint8_t layerBlank = 0;
  uint8_t useOffsets = 0;
  float offset1 = 0.0f;
  float offset2 = 0.0f;
};

// Every field 0 or empty except scale 1, outlineOn 1, custom 1 and
// layerColour 5.
void initHatchSpec(HatchSpec* spec);

// An angle in radians as a hatch direction in degrees: 180 added to a
// negative angle, magnitudes below 0.005 made 0, rounded to 0.01 (halves away
// from zero).
float hatchAngleDegrees(float radians);

// Fills spec from the hatch group (custom 0). Sections that are missing leave
// the fields they would fill at their initial values; no status is left. 0
// only without a workspace or a group.
int readHatchSpec(EngineContext* workspace, ItemTreeNode* group, HatchSpec* spec);

// The angles of a pattern hatch of the older layout, from the first lines of
// "HATA" and "CROSSA" in "IL": found when "HATA" exists.
bool readLegacyHatchAngles(EngineContext* workspace, ItemTreeNode* group, HatchSpec* spec);

}  // namespace engine
