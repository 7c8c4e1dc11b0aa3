// Reading the board look of a design from its workspace's board variables.
#include "fold/scene/board_look.h"

#include <cmath>

#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_table.h"

namespace fold {

namespace {

using engine::EngineContext;

// Picture heights below this count as no picture height: readBoardLook stores 0 for 0.05 and keeps
// 0.1 and above.
constexpr float kLeastPictureHeight = 0.1f;
constexpr float kInchUnitScale = 10.0f;

// A variable that can't be read counts as 0, so callers can't tell a missing number from a stored
// zero.
float numberAt(EngineContext* workspace, const std::string& prefix, const char* name) {
  float value = 0.0f;
  if (engine::getNumberVariable(&workspace->variables.store, prefix + name, value) != 1) value = 0.0f;
  return value;
}

bool textAt(EngineContext* workspace, const std::string& prefix, const char* name, std::string* out) {
  return engine::getStringVariableStd(&workspace->variables.store, prefix + name, *out) == 1;
}

// Drops the fraction towards zero, so 2.9 becomes 2 and -0.5 becomes 0.
int32_t whole(float value) { return static_cast<int32_t>(std::trunc(value)); }

// A layer with a positive caliper and a name; false leaves the count where
// it is.
bool readLayer(EngineContext* workspace, const std::string& prefix, BoardLayer* layer) {
  const float caliper = numberAt(workspace, prefix, "CAL");
  // Written as a negated comparison so that a NaN caliper is refused along with zero and negative
  // ones.
  if (!(caliper > 0.0f)) return false;
  layer->caliper = caliper;
  std::string name;
  // The caliper is already stored when a missing name refuses the layer, so a refused slot can
  // hold a caliper. Readers have to go by the counts, not by the slot's contents.
  if (!textAt(workspace, prefix, "BRD$", &name) || name.empty()) return false;
  layer->name = name;
  layer->colour = whole(numberAt(workspace, prefix, "COLOR"));
  return true;
}

}  // namespace

// Without a workspace the look keeps its default values. Otherwise each value is read by name
// through the helpers above.
BoardLook readBoardLook(EngineContext* workspace, int32_t board) {
  BoardLook look;
  if (!workspace) return look;
  // Board 2 reads "DB2.BRD." names and its weight under "DB2.BOARD."; board 0 or below reads
  // "BRD." names and the weight with no prefix at all.
  const std::string prefix = board > 0 ? "DB" + std::to_string(board) + ".BRD." : std::string("BRD.");
  const std::string weightPrefix = board > 0 ? "DB" + std::to_string(board) + ".BOARD." : std::string();

  look.outsidePictureHeight = numberAt(workspace, prefix, "OIMH");
  if (look.outsidePictureHeight < kLeastPictureHeight) look.outsidePictureHeight = 0.0f;
  look.insidePictureHeight = numberAt(workspace, prefix, "IIMH");
  if (look.insidePictureHeight < kLeastPictureHeight) look.insidePictureHeight = 0.0f;
  look.outsidePicture = static_cast<int16_t>(whole(numberAt(workspace, prefix, "ONP")));
  look.insidePicture = static_cast<int16_t>(whole(numberAt(workspace, prefix, "INP")));
  look.edgePicture = static_cast<int16_t>(whole(numberAt(workspace, prefix, "ENP")));
  const int32_t option = whole(numberAt(workspace, prefix, "WOPT"));
  // An option outside 0 to 2 falls back to 0, which also keeps a negative number from wrapping in
  // the unsigned field.
  look.weightOption = static_cast<uint16_t>(option >= 0 && option <= 2 ? option : 0);
  look.basisWeight = numberAt(workspace, weightPrefix, "WGHARA");
  if (engine::workspaceUnitScale(workspace->variables.store) > kInchUnitScale)
    look.basisWeight *= kBasisWeightInchFactor;

  // Reading stops at the first refused liner, so the counted ones have no gaps: with LIN2 missing,
  // LIN3 isn't looked at and the count stays 1.
  for (int n = 1; n <= kBoardLookLiners; ++n) {
    if (!readLayer(workspace, prefix + "LIN" + std::to_string(n) + ".", &look.liners[n - 1])) break;
    look.linerCount = static_cast<int16_t>(n);
  }
  for (int n = 1; n <= kBoardLookMediums; ++n) {
    const std::string medium = prefix + "MED" + std::to_string(n) + ".";
    if (!readLayer(workspace, medium, &look.mediums[n - 1])) break;
    // Medium and flute of one number share an index, and the flute is filled only once its medium
    // was accepted.
    BoardFlute& flute = look.flutes[n - 1];
    (void)textAt(workspace, medium, "FLU$", &flute.name);
    flute.height = numberAt(workspace, medium, "FLUH");
    flute.pitch = numberAt(workspace, medium, "FLUP");
    look.mediumCount = static_cast<int16_t>(n);
  }
  // These names carry no board prefix, so the board number makes no difference here. A positive
  // caliper is enough; the name may be missing.
  const float thirdCaliper = numberAt(workspace, "", "LIN3B.CAL");
  if (thirdCaliper > 0.0f) {
    look.hasThirdLiner = 1;
    look.thirdLiner.caliper = thirdCaliper;
    (void)textAt(workspace, "", "LIN3B.BRD$", &look.thirdLiner.name);
    look.thirdLiner.colour = whole(numberAt(workspace, "", "LIN3B.COLOR"));
  }
  return look;
}

}  // namespace fold
