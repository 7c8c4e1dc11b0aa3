#pragma once
// The folds of a torn design's pieces after the pieces are built: folds
// that share a name across the pieces are told apart, and each piece takes
// back its saved visibility and the saved states of its folds.
namespace engine {
struct EngineContext;
}

namespace fold {

struct SceneDesign;

// Works on the designs after the design in its list that share its piece
// group. Each named fold F of the design: when more than one fold of those
// designs has exactly F's name, they are ranked by where the point of F's
// line nearest their middle lies along it (equal places keep their order)
// and named "%s#%d", F's name cut at its last '#' (not a leading one) and
// the rank from 1. Then each piece, with n its design number (or, without
// one, its place after the design plus 1) and the fold prefix of n in the
// source workspace: when "NFOLDS" is there and the source holds saved
// animations ("ANIM."), the piece is hidden exactly when its "INVIS" is
// above 0; a piece that is not hidden and has saved folds gives each of
// its named folds its saved state back by name.
void nameAndShowPieceFolds(engine::EngineContext* workspace, engine::EngineContext* source,
                           SceneDesign* design);

}  // namespace fold
