/*
 * Classifies a design in one pass over its faces and two over its folds, and stores the results in
 * the design itself. The curved-faces state doubles as the mark that the work is done, so faces,
 * folds and fold lines must be in place before the first call.
 */
#include "fold/board/board_sides.h"

#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr uint8_t kYes = 1;
constexpr uint8_t kNo = 2;
constexpr int16_t kTornSideA = 108;
constexpr int16_t kTornSideB = 109;
constexpr float kPresetAngleMinimum = 1e-5f;

}  // namespace

void classifyDesignBoardSides(engine::EngineContext* workspace, SceneDesign* design, TornEdgeImageLoader load) {
  if (!design || design->curvedFacesState != 0) return;
  bool curved = false;
  for (const Face* face = design->faces; face && !curved; face = face->nextFace) curved = face->curved != 0;
  design->curvedFacesState = curved ? kYes : kNo;
  bool preset = false;
  bool anyLines = false;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    preset = preset || std::fabs(fold->presetAngle) > kPresetAngleMinimum;
    anyLines = anyLines || fold->lineItems;
  }
  design->presetAnglesState = preset ? kYes : kNo;
  // This leaves the torn-top values untouched, whereas a design with no folds at all goes on and
  // gets 2 for both sides.
  if (design->folds && !anyLines) return;
  bool tornA = false;
  bool tornB = false;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->lineItems) continue;
    tornA = tornA || fold->lineItems->typeCode == kTornSideA;
    tornB = tornB || fold->lineItems->typeCode == kTornSideB;
  }
  // The loader runs only for a torn side without a picture; a null result clears both flags below.
  if ((tornA || tornB) && !design->tornEdgeImage && load) design->tornEdgeImage = load(workspace, design);
  if (!design->tornEdgeImage) tornA = tornB = false;
  design->tornTop = {tornA ? int16_t(kYes) : int16_t(kNo), tornB ? int16_t(kYes) : int16_t(kNo)};
  if (design->boardSide != 0) std::swap(design->tornTop[0], design->tornTop[1]);
}

}  // namespace fold
