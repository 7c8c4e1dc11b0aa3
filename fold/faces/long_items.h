#pragma once
// Long items: references from a folded design back to the 2D items under
// the longest cut items of its first face's outline, read by the saved fold
// state's votes and the base-face choice.
//
// Order: the first face's outline items of generic line type 1 (lines, arcs
// and Beziers) are ranked by length, at most five; an item that lies over an
// outline item of another design of the scene (its own source, another
// design number) is passed over unless that leaves none. Each ranked item's
// middle is taken back through the inverse of the design transform, and the
// nearest line, arc or Bezier of the design's fold sections (the sections a
// load folds, fold_section_choice.h: those the design's view selects, else
// its saved shown layers; a straight line by its middle) within 0.2 gives
// the reference "(path,number)"; an item chosen by a longer entry is not
// taken twice.
//
// Ownership: the texts are appended to the design's longItems, which owns
// them. Both workspaces are only read.
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct SceneDesign;

inline constexpr int kMaxLongItems = 5;

// designOutput: the design's own view, null when it has none.
void collectLongItems(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                      const engine::EngineView* designOutput, const engine::Transform2D& designTransform,
                      SceneDesign* design);

}  // namespace fold
