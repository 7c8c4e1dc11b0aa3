#pragma once
// The two small records made with the engine's global block and living as
// long as the engine: the defaults of the editing and plotting code
// (EngineDefaults), and the in-memory result of a bitmap picture written to
// memory instead of a file (PictureMemory). Each is reached through its own
// accessor; engine shutdown empties the picture memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
};

EngineDefaults& engineDefaults();

// A bitmap picture kept in memory; empty when none.
struct PictureMemory {
  std::vector<uint8_t> block;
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
