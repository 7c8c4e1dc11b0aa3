#pragma once
// The board of a design or of a canvas part as one record: its code and
// description, caliper and allowances, flute, test values, costs, the colours
// and images of its faces in the 3D view, and its liners and mediums.
//
// The board lives only in variables: the design's own under plain names
// ("CAL", "BRD$"...) with its appearance under "BRD.", part n's under
// "DB<n>.BOARD." with its appearance under "DB<n>.BRD.". A BoardRecord is a
// transient copy the caller fills with getPartBoard.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;

struct BoardLayer {
  std::string description;  // "BDD$"
  std::string code;         // "BRD$"
  float caliper = 0.0f;     // "CAL"
  int32_t color = 0;        // "COLOR", -1 none
};

struct BoardFlute {
  std::string flute;        // "FLU$"
  float fluteHeight = 0.0f; // "FLUH"
  float flutePitch = 0.0f;  // "FLUP"
};

struct BoardRecord {
  int32_t keyId = 0;
  float caliper = 0.0f;
  float insideLoss = 0.0f;
  float outsideGain = 0.0f;
  std::string flute;
  std::string description;
  std::string code;
  float transparency = 0.0f;
  int32_t insideColor = 0;
  int32_t outsideColor = 0;
  int32_t insideSpecular = 0;
  int32_t outsideSpecular = 0;
  int32_t insideAmbient = 0;
  int32_t outsideAmbient = 0;
  std::string edgeImage;
  std::string insideImage;
  std::string outsideImage;
  float insideImageHeight = 0.0f;
  float outsideImageHeight = 0.0f;
  int16_t edgeNp = 0;
  int16_t insideNp = 0;
  int16_t outsideNp = 0;
  int16_t wopt = 0;
  int16_t linerCount = 0;
  int16_t mediumCount = 0;
  int16_t hasLiner3B = 0;
  std::array<BoardLayer, 5> liners{};
  std::array<BoardLayer, 4> mediums{};
  BoardLayer liner3B;
  std::array<BoardFlute, 4> mediumFlutes{};
  std::string testCode;
  float testValue = 0.0f;
  float roundingValue = 0.0f;
  float basisWeight = 0.0f;
  float basisCost = 0.0f;
  float adWeight = 0.0f;
  float adCost = 0.0f;
};

// prefix + name as a number: 1 when it exists, else 0 and the value 0. The
// status is left blank either way.
int getPrefixedNumber(EngineContext* workspace, const std::string& prefix, const char* name, float& value);
// prefix + name set to the number (its groups made first), or deleted when
// the value is negative.
void setPrefixedNumberOrDelete(EngineContext* workspace, const std::string& prefix, const char* name, float value);
void setPrefixedNumber(EngineContext* workspace, const std::string& prefix, const char* name, float value);
void setPrefixedText(EngineContext* workspace, const std::string& prefix, const char* name, const std::string& text);
// prefix + name plus 0.5 cut towards zero, at most 0xFFFFFF; -1 when missing.
int32_t getPrefixedInteger(EngineContext* workspace, const std::string& prefix, const char* name);
// Fills the record from the board of the design (part 0) or of part n. 1 when
// the code, the description and the caliper all exist; the images, image
// settings, transparency and layers are read only then.
int getPartBoard(EngineContext* workspace, int part, BoardRecord* board);

// Empties the record and reads only the caliper, inside loss and outside gain
// ("CAL", "IL", "OG") of the design (part 0 or less) or of part n; a missing
// value reads as 0. 1 when the caliper exists.
int getBoardAllowances(EngineContext* workspace, int part, BoardRecord* board);

// getPartBoard with the caliper, inside loss and outside gain in millimetres
// (times the workspace's unit scale); a caliper below 0.1 becomes 0.1 and an
// inside loss above the caliper becomes the caliper. For the 3D loaders.
int getPartBoardScaled(EngineContext* workspace, int part, BoardRecord* board);
// getBoardAllowances with the three values times the unit scale.
int getBoardAllowancesScaled(EngineContext* workspace, int part, BoardRecord* board);
// Writes the record as the board of the design (part 0) or of part n: the
// board variables (the code also as the grade "GRD$", the cost per weight
// "CSTWGH" derived), the appearance (colours, images and settings that are
// negative are deleted), the liners and mediums present (the others'
// groups deleted) and, when the die side is missing or the board changes
// between fluted and unfluted, the die side derived again. A part's outline
// is marked for an update at once. A change of the caliper, inside loss or
// outside gain drops the loaded line types (they are built again from the
// variables); with a view, the lines whose offset follows the caliper are
// pushed into its change region first, and when there were any the view is
// then marked to redraw whole.
void setPartBoard(EngineContext* workspace, EngineView* view, int part, const BoardRecord& board);
// Part n's design record and board copied from the canvas into the design
// workspace made from that part: the customer, designer, owner and
// salesperson groups of "DB<n>." and of the canvas's own "DBREC." into the
// design's "DBREC.", the board numbers and texts of "DB<n>.BOARD." into the
// design's plain names (0 or empty when missing), and "DB<n>.BRD." whole
// into "BRD.".
void copyPartBoardToDesign(EngineContext* canvas, EngineContext* design, int part);

// The die side variable of the design (part 0: "DSIDE") or of part n
// ("DB<n>.BOARD.DSIDE"); it holds +1 or -1.
std::string dieSideVariable(int part);
// 1 when the die side of the design or part is zero or positive, 0 when it
// is negative. A missing die side is derived and stored first: +1 when the
// design is reversed ("SIDE" below 0) exactly when the board has no flute
// ("FLU$"), else -1; outside workspace mode 1 nothing is stored and the
// answer is 1.
int boardSideCode(EngineContext* workspace, int part);
// Sets the die side of the design or part to +1 (positive) or -1; only in
// workspace mode 1 (a 2D design or canvas).
void setDieSide(EngineContext* workspace, int part, bool positive);

}  // namespace engine
