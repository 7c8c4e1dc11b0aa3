// Reading the board look of a design from its workspace's board variables.
#include "fold/board/board_look.h"

#include <algorithm>
#include <cmath>

#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_table.h"
#include "fold/model/scene_design.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;

constexpr float kLeastPictureHeight = 0.1f;
constexpr float kInchUnitScale = 10.0f;

// A failed lookup resets the value, so a missing variable and a stored 0 look the same to the
// callers.
float numberAt(EngineContext* workspace, const std::string& prefix, const char* name) {
  platform::StatusWord status;
  float value = 0.0f;
  if (engine::getNumberVariable(&workspace->variables.store, status, prefix + name, value) != 1) value = 0.0f;
  return value;
}

bool textAt(EngineContext* workspace, const std::string& prefix, const char* name, std::string* out) {
  platform::StatusWord status;
  return engine::getStringVariableStd(&workspace->variables.store, status, prefix + name, *out) == 1;
}

// Cuts toward zero, without rounding: 2.9 becomes 2 and -0.5 becomes 0.
int32_t whole(float value) { return static_cast<int32_t>(std::trunc(value)); }

// A layer with a positive caliper and a name; false leaves the count where
// it is.
bool readLayer(EngineContext* workspace, const std::string& prefix, BoardLayer* layer) {
  // The caliper is stored before the name is checked, so a layer refused for its name still holds
  // a caliper. Readers of the look must go by linerCount and mediumCount, not by a non-zero
  // caliper.
  const float caliper = numberAt(workspace, prefix, "CAL");
  // Written as a negated comparison so that a NaN caliper is refused too.
  if (!(caliper > 0.0f)) return false;
  layer->caliper = caliper;
  std::string name;
  if (!textAt(workspace, prefix, "BRD$", &name) || name.empty()) return false;
  layer->name = name;
  layer->colour = whole(numberAt(workspace, prefix, "COLOR"));
  return true;
}

}  // namespace

BoardLook readBoardLook(EngineContext* workspace, int32_t board) {
  BoardLook look;
  if (!workspace) return look;
  // Board 3 reads its look under "DB3.BRD." and its weight under "DB3.BOARD."; the workspace's own
  // board reads its weight from plain "WGHARA", with no prefix at all.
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
  look.weightOption = static_cast<uint16_t>(option >= 0 && option <= 2 ? option : 0);
  look.basisWeight = numberAt(workspace, weightPrefix, "WGHARA");
  // A unit scale above 10 is taken to mean an inch workspace, whose weight is converted to grams
  // per square metre.
  if (engine::workspaceUnitScale(workspace->variables.store) > kInchUnitScale)
    look.basisWeight *= kBasisWeightInchFactor;

  // Stops at the first gap: with LIN1, LIN2 and LIN4 defined the count is 2 and LIN4 is not looked
  // at.
  for (int n = 1; n <= kBoardLookLiners; ++n) {
    if (!readLayer(workspace, prefix + "LIN" + std::to_string(n) + ".", &look.liners[n - 1])) break;
    look.linerCount = static_cast<int16_t>(n);
  }
  // The flute is read only once its medium is accepted, so flutes[i] belongs to mediums[i] for
  // each index below mediumCount.
  for (int n = 1; n <= kBoardLookMediums; ++n) {
    const std::string medium = prefix + "MED" + std::to_string(n) + ".";
    if (!readLayer(workspace, medium, &look.mediums[n - 1])) break;
    BoardFlute& flute = look.flutes[n - 1];
    (void)textAt(workspace, medium, "FLU$", &flute.name);
    flute.height = numberAt(workspace, medium, "FLUH");
    flute.pitch = numberAt(workspace, medium, "FLUP");
    look.mediumCount = static_cast<int16_t>(n);
  }
  // Looked up without the board prefix, so the board number has no effect on it. The caliper alone
  // decides whether it is present; unlike the numbered liners it needs no name.
  const float thirdCaliper = numberAt(workspace, "", "LIN3B.CAL");
  if (thirdCaliper > 0.0f) {
    look.hasThirdLiner = 1;
    look.thirdLiner.caliper = thirdCaliper;
    (void)textAt(workspace, "", "LIN3B.BRD$", &look.thirdLiner.name);
    look.thirdLiner.colour = whole(numberAt(workspace, "", "LIN3B.COLOR"));
  }
  return look;
}

namespace {

constexpr float kThickBoardCaliper = 6.5f;
constexpr float kFlutedMinimumCaliper = 0.1f;
constexpr int16_t kNameToolType = 107;
constexpr int16_t kCreaseType = 2;
constexpr int16_t kReverseCreaseType = 8;

}  // namespace

bool hasFluteName(const char* name) {
  return name && name[0] != '\0' && name[0] != ' ';
}

// A null design counts as solid and not thick. Thickness is tested only when the board is not
// fluted: caliper 7 returns true on a plain board, but false once there are flute layers. The kind
// pointer may be null when only the thickness matters.
bool getBoardKind(const SceneDesign* design, int32_t* kind) {
  int32_t result = kBoardSolid;
  bool thick = false;
  if (design && !design->solidModel) {
    const bool fluted = !design->fluteLayers.empty() ||
                        (hasFluteName(design->fluteName.c_str()) && design->caliper > kFlutedMinimumCaliper);
    if (fluted)
      result = kBoardFluted;
    else
      thick = design->caliper > kThickBoardCaliper;
  }
  if (kind) *kind = result;
  return thick;
}

// The design must not be null, since its caliper is read directly. The base width grows with the
// caliper up to 0.8: caliper 1 gives 0.54, caliper 3 would give 0.92 and is cut to 0.8. Line type
// 107 is held to 0.5 at most.
float bendWidth(const SceneDesign* design, int16_t lineType) {
  int32_t kind = kBoardSolid;
  const bool thickSolid = getBoardKind(design, &kind);
  // A thick solid board gets this narrow strip for every line type, ahead of the rules below.
  if (kind == kBoardSolid && thickSolid) return 0.1f;
  const double caliper = design->caliper;
  float w = static_cast<float>(caliper * 0.19 + 0.35);
  w = std::min(w, 0.8f);
  if (lineType == kNameToolType && w > 0.5f) return 0.5f;
  const float e = static_cast<float>(kind == kBoardFluted ? caliper * 0.75 : caliper * 1.5);
  // Creases may exceed the 0.8 cap: a fluted board of caliper 4 gives 3.0. On thin board the base
  // width wins: solid at caliper 0.2 gives 0.388 against 0.3.
  if ((lineType == kCreaseType || lineType == kReverseCreaseType) && e > w) return e;
  return w;
}

}  // namespace fold
