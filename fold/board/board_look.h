#pragma once
// The look of the board a folded design is made of, read from the board
// variables of its workspace: the picture heights and picture numbers of
// its outside, inside and edge, up to five liners and four mediums (each a
// board name, a caliper and a colour number; each medium with its flute),
// an optional third liner and the basis weight. Also what a design's board
// is taken to be (getBoardKind: solid, fluted or thick solid) and the width
// of the bend strip of its fold lines (bendWidth).
//
// Board 0 (or less) is the workspace's own board under "BRD."; board n of
// the workspace's board table lies under "DB<n>.BRD." (its basis weight
// under "DB<n>.BOARD."). Liners and mediums count up to the first one
// without a positive caliper or without a name. A missing number reads as 0.
// Colours are read with the engine's colour table (getCmykColour).
#include <array>
#include <cstdint>
#include <string>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

inline constexpr int kBoardLookLiners = 5;
inline constexpr int kBoardLookMediums = 4;
// Pounds per square inch to grams per square metre, for inch workspaces.
inline constexpr float kBasisWeightInchFactor = 4882.427734375f;

struct SceneDesign;

struct BoardLayer {
  std::string name;  // "BRD$"
  float caliper = 0.0f;
  int32_t colour = 0;  // colour number, whole part of "COLOR"
};

struct BoardFlute {
  std::string name;  // "FLU$"
  float height = 0.0f;
  float pitch = 0.0f;
};

struct BoardLook {
  float outsidePictureHeight = 0.0f;  // "OIMH"; below 0.1 reads as 0
  float insidePictureHeight = 0.0f;   // "IIMH"; below 0.1 reads as 0
  int16_t outsidePicture = 0;         // "ONP"
  int16_t insidePicture = 0;          // "INP"
  int16_t edgePicture = 0;            // "ENP"
  int16_t linerCount = 0;
  int16_t mediumCount = 0;
  int16_t hasThirdLiner = 0;
  uint16_t weightOption = 0;  // "WOPT"; above 2 reads as 0
  float basisWeight = 0.0f;   // "WGHARA"
  std::array<BoardLayer, kBoardLookLiners> liners{};
  std::array<BoardLayer, kBoardLookMediums> mediums{};
  BoardLayer thirdLiner;  // "LIN3B."
  std::array<BoardFlute, kBoardLookMediums> flutes{};
};

// The board look of board n of the workspace (see the header comment).
BoardLook readBoardLook(engine::EngineContext* workspace, int32_t board);

// Whether a flute name names flutes: neither empty nor starting with a
// blank.
bool hasFluteName(const char* name);

// Board kinds of getBoardKind.
inline constexpr int32_t kBoardSolid = 0;
inline constexpr int32_t kBoardFluted = 1;
// A solid model: solid, false. Flute layers, or a flute name that does not
// start with a blank with a caliper above 0.1: fluted, false. Otherwise
// solid, and true when the caliper exceeds 6.5 (a thick solid board).
[[nodiscard]] bool getBoardKind(const SceneDesign* design, int32_t* kind);

// Half the width of the bend strip of a fold line of the line type.
float bendWidth(const SceneDesign* design, int16_t lineType);

}  // namespace fold
