#pragma once
// Bevel and v-notch grooves of a design being loaded. A groove has a width:
// it folds beside its drawn line, and where grooves meet at a corner they
// are trimmed to each other and mitred. prepareBevelLines takes the
// design's grooves that bend (a bend width above 0.9) inside the folded
// section, groups them by width (within 0.005) and by kind: mitred grooves
// (the cutting bevels 268 and 270, and own v-notch types that offset by the
// design's side) and plain bevels (267 and 269, and the other own v-notch
// types, flag byte 8). The mitred grooves are split where a cut line or a
// plain bevel ends on them, offset to their fold position
// (offsetvnotchlines1), cut back to each other where they cross near their
// ends, and their open ends joined to the cut line or groove they should
// reach (mitred against a groove where the two meet as a corner); the plain
// bevels are mitred against the grooves meeting their ends
// (trimBevelJunction). The cut lines of the folded section follow every
// move. The join pieces made on the way that touch a line of a part section
// are filed in that section's new sub-section "JOIN"; those drawn on layer
// 0 are marked for the user too (a copy of line type 4 and a circle of line
// type 4 at each end).
//
// Ownership: the returned lines (plain bevels first, then the mitred
// grooves, each group in order) and the markers belong to the caller.
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// Whether the design has bevel lines: lines or Beziers of bend types
// 267..270 (built in, or own v-notch types) in sections of the classes
// "0..2" and from 1000.
bool hasBevelLines(engine::EngineContext* designWorkspace);

// The diameter of the circles that mark a join piece: a hundredth of the
// larger side of the section's box, at least 0.1.
float sectionMarkerSize(const engine::ItemTreeNode* section);

struct BevelPreparation {
  engine::EngineContext* designWorkspace = nullptr;  // the flat design: its lines, line types and board
  engine::ItemTreeNode* foldTree = nullptr;          // the folded section (a part section per part)
  // The design as the fold tree holds it: the side mirror and any shift.
  engine::Transform2D transform = engine::identityTransform();
};

// The prepared grooves (see above), or null when the design has no bevel
// lines; then nothing changes. The markers are appended to *markers (when
// given, else freed).
[[nodiscard]] engine::ItemListPtr prepareBevelLines(const BevelPreparation& request, engine::Item** markers);

// The bend list of a load: prepareBevelLines of the fold tree, the markers
// appended to *extra. Null when the design workspace has no section tree or
// no bevel lines.
[[nodiscard]] engine::ItemListPtr collectBendLines(engine::EngineContext* designWorkspace,
                                                   engine::ItemTreeNode* foldTree,
                                                   const engine::Transform2D& transform, engine::Item** extra);

}  // namespace fold
