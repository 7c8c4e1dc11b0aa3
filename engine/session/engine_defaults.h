#pragma once
// The two small records made with the engine's global block and living as
// long as the engine: the defaults of the editing and plotting code
// (EngineDefaults), and the in-memory result of a bitmap picture written to
// memory instead of a file (PictureMemory). Each is reached through its own
// accessor; engine shutdown empties the picture memory.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

inline constexpr int16_t kDefaultProgramVersion = 184;
inline constexpr size_t kDefaultFontFaceLength = 51;
inline constexpr size_t kStrokeFontFileLength = 20;

struct NumberFormatDefault {
  char letter = 'F';
  int16_t decimals = 3;
};

struct EngineDefaults {
  // Default tolerance of searches (0.005 for the duration of some).
  float tolerance = 0.254f;
  int16_t jpegQuality = 80;
  NumberFormatDefault inchFormat{'F', 3};
  NumberFormatDefault metricFormat{'D', 2};
  // The engine's current font: face and stroke-font file.
  std::string fontFace = "Helvetica";
  std::string strokeFontFile = "HELVET.FT";
  // Where the editing commands draw with their default type: line type 14
  // while set, else 4.
  uint8_t defaultLineType14 = 1;
  // Values the application's defaults hand over as they are applied: the
  // application-data value, the dimension-format flags, the units' value and
  // switch, the DXF option and the two output names (NUL-terminated, at most
  // 49 bytes each).
  int16_t appDataValue = 0;
  int16_t dimensionFormatFlags = 0;
  int32_t unitsValue = 0;
  int16_t unitsSwitch = 0;
  int32_t dxfOption = 0;
  std::array<char, 50> outputName1{};
  std::array<char, 50> outputName2{};
  // The PDF start-up options: honour the page rotation stored in PDF files,
  // outline characters a font lacks on export, export in RGB colour mode.
  uint8_t pdfHonourRotation = 0;
  uint8_t pdfOutlineMissingChars = 1;
  uint8_t pdfExportRgb = 0;
};

EngineDefaults& engineDefaults();

// The tools of tool-path line types 140..169 for machine drivers: entry
// L - 140 of line type L. Empty at engine start; a plot whose table is
// active sends its tool paths to the driver pass by pass.
struct ToolEntry {
  int16_t kind = 0;       // 1..5: tools cut in passes
  int32_t value = 0;
  int16_t depthMode = 0;  // 1 and 2: the entry's own depth
  float depth = 0.0f;
  float passDepth = 0.0f;
  std::string name;
};
inline constexpr int16_t kFirstToolLineType = 140;
inline constexpr int16_t kLastToolLineType = 169;
struct ToolTable {
  std::array<ToolEntry, kLastToolLineType - kFirstToolLineType + 1> entries{};
  float defaultDepth = 0.0f;
  bool active = false;          // the table has been filled for the plot
  bool widthToDriver = false;   // the path's line width goes to the driver first
};
// The tool path being gathered: its items, their line type and the end of
// the last one.
struct PendingToolPath {
  ItemListPtr items;
  int16_t lineType = 0;
  Point2D end{};
};

// A bitmap picture kept in memory; empty when none. It also holds the tool
// table and the pending tool path of driver plots.
struct PictureMemory {
  std::vector<uint8_t> block;
  ToolTable tools;
  PendingToolPath toolPath;
};

PictureMemory& pictureMemory();

// Puts a face and a stroke-font file as the engine's current font, cut to
// their capacities (51 and 20 characters).
void setDefaultFont(std::string_view face, std::string_view strokeFontFile);

// The engine's version number from the program's version text: with two
// points the text is cut at the last one; major.minor gives major x 100 +
// minor ("26.07" 2607, "27" 2700). A result outside 1..32766 (an empty or
// non-numeric text) leaves `current`.
int16_t programVersionFromText(std::string_view text, int16_t current = kDefaultProgramVersion);

}  // namespace engine
