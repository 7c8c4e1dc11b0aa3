#pragma once
// The strip-piece computation of a manufacturing workspace: the sheet cut
// into waste pieces along the outlines of the placed parts and the
// stripping rules, every piece classified by whether the stripping tooling
// removes it. The design plotting shows the pieces of a view (mode 0), the
// strip-grid and chop commands use them (mode 1), and the hole matching
// (mode 2).
//
// The stripping-rule generation (x of 0 or more) and the split of pieces
// the upper board reaches (mode 0) are not part of this edition: a call
// that needs either is refused with "UICSYS" and gives no pieces.
//
// Engine thread only, under the engine lock, on the current workspace.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct StripPiece;

// The pieces of the sheet, or none (a missing main layer, sheet or STRIP
// section is no error). rules: used (as a copy) in place of the stripping
// rules of the workspace. The caller frees the list with freeStripPieceList.
StripPiece* computeStripPieces(EngineContext* workspace, int mode, float x, const Item* rules);

// Frees the pieces the view keeps; for a manufacturing workspace stores the
// pieces of mode 0 (no rule generation) in the view and answers 1, else 0.
int refreshViewStripPieces(EngineContext* workspace, EngineView* view);

}  // namespace engine
