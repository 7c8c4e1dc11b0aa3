#pragma once
// Writing the folded state of the designs of a 3D scene into the fold
// variables of a workspace, in the layouts the fold-state readers take back
// (fold/faces/saved_fold_state.h, fold/scene/fold_variable_readers.h).
//
// Under its design prefix P ("FOLDA." for design 1, "FOLDA.D<n>." after it)
// a design keeps, per written fold j in folding order: "A<j>" the angle
// (radians), "F<j>" and "S<j>" its two further values (deleted when below
// 1e-4 in magnitude), "I<j>$" its identifier text and "O<j>" its order
// number; then "NFOLDS", the base-face variables and the bends, links and
// mate items (fold/scene/design_fold_vars.h), "ECRUSH" and "INVIS". Copy f
// of the design keeps under "<P>C<f>." its "INVIS" and the values of the
// folds that differ from the master's, indexed by the master fold's order
// number. "FOLDA.TRES" and "FOLDA.IGNCON" are workspace-wide.
//
// A fold is written when it has an identifier text and is not a face-finder
// fold drawn as a special-style line. Folds without an order number get the
// next free numbers for the write; the numbers stay with the folds only
// while the scene has an animation or configurations.
//
// The writers own nothing they are given and report nothing: a variable
// that cannot be set is left as it was.
#include <string>
#include <string_view>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// The short number form of the fold records: one blank, the sign, the
// digits and at most four decimals without trailing zeros (" 0", " 0.5",
// " -1.2346").
[[nodiscard]] std::string formatShortNumber(double value);

// "<prefix>A<index>" set to the fold's angle when withAngle, else deleted;
// "F<index>" and "S<index>" set when above 1e-4 in magnitude, else deleted.
void writeFoldValues(engine::EngineContext* target, std::string_view prefix, int index, const Fold* fold,
                     bool withAngle);

// Writes the fold settings of design n (and, with copies, those of the
// scene designs whose master it is) into the target. Returns the next copy
// number (1 without copies or faces), or 0 without writing when the scene
// workspace has no scene or the design has no base face. The view, the
// workspace-wide values and the canvas part copies follow the flags.
int saveDesignFoldVars(engine::EngineContext* sceneWorkspace, engine::EngineView* view, SceneDesign* design,
                       engine::EngineContext* target, int n, bool copies, bool workspaceWide, bool partCopies);

}  // namespace fold
