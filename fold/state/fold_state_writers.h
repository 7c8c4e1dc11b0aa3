#pragma once
// Writing the folded state of the designs of a 3D scene into the fold
// variables of a workspace, in the layouts the fold-state readers take back
// (fold/scene/saved_fold_state.h, fold/creases/fold_variable_readers.h).
//
// Under its design prefix P ("FOLDA." for design 1, "FOLDA.D<n>." after it)
// a design keeps, per written fold j in folding order: "A<j>" the angle
// (radians), "F<j>" and "S<j>" its two further values (deleted when below
// 1e-4 in magnitude), "I<j>$" its identifier text and "O<j>" its order
// number; then "NFOLDS", the base-face variables and the bends, links and
// mate items (fold/designs/design_fold_vars.h), the closure variable "CLOS$"
// (fold/creases/fold_state_services.h), "ECRUSH" and "INVIS"; a design that
// is no copy also writes its board back (fold/board/board_vars.h). Copy f
// of the design keeps under "<P>C<f>." its "INVIS" and the values of the
// folds that differ from the master's, indexed by the master fold's order
// number. "FOLDA.TRES" and "FOLDA.IGNCON" are workspace-wide.
//
// A fold is written when it has an identifier text and is not a face-finder
// fold drawn as a special-style line. Folds without an order number get the
// next free numbers for the write; the numbers stay with the folds only
// while the scene has an animation or configurations.
//
// Snapshot records, under a frame prefix ("ANIM.U<n>.", "ANIM.R<n>.",
// "ANIMC.R<n>.") or a configuration prefix ("CNFG.D<k>.C<c>."), each kind
// numbered from 1 over the records written:
//   "F<i>$"  a fold state: design number, fold order number and angle
//            ("%10.8f" when within 1e-5 of 0, else "%8.6f"), then its two
//            further values in the short form when either is above 1e-4;
//   "B<i>$"  a face state: design number (a hardware design's reference
//            text in its place), face position and the third bend value,
//            the rest of the five values when the first is above 0.005 or
//            the face position is 0;
//   "M<i>$", "MD<i>$"  a mate state: the mate's name and six numbers, the
//            names of its linked mates; its design's number and theirs;
//   "T<i>$", "H<i>$"  a design's placement in a frame: the number (or the
//            hardware reference), the rotation column by column, the
//            translation and the flag value; "TIME" the frame's time.
// Animations live under "ANIM." (the current one, with "FTIME" and
// "SF<j>" 1 for each frame j marked as a stop) and "ANIMC." (the
// configuration list); configurations under "CNFG." with
// "DNUM", per design entry "CNUM", "DNUM" and per configuration "NAME$".
//
// The writers own nothing they are given and report nothing: a variable
// that cannot be set is left as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct SceneAnimation;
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

// When the design has no fold that is written by name: its link-item names
// (nodeNames) take the names of the first four named folds of its fold list.
void collectFoldNameTexts(SceneDesign* design);

// Stamps the workspace and every one of its canvas parts with the current
// time (nothing while the part values are being read or composed).
void stampPartTimes(engine::EngineContext* target);

// Writes the fold settings of design n (and, with copies, those of the
// scene designs whose master it is) into the target. Returns the next copy
// number (1 without copies or faces), or 0 without writing when the scene
// workspace has no scene or the design has no base face. The view, the
// workspace-wide values and the canvas part copies follow the flags.
int saveDesignFoldVars(engine::EngineContext* sceneWorkspace, engine::EngineView* view, SceneDesign* design,
                       engine::EngineContext* target, int n, bool copies, bool workspaceWide,
                       bool partCopies);

struct StateSnapshot;

// The records of one snapshot under the prefix, in list order; nothing when
// an argument is missing.
void writeFoldAngleState(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                         const StateSnapshot* snapshot, std::string_view prefix);
void writeBendState(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                    const StateSnapshot* snapshot, std::string_view prefix);
void writeMateState(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                    const StateSnapshot* snapshot, std::string_view prefix);

// Replaces the "ANIM." and "ANIMC." groups of the target by the scene's
// current animation and its configuration list.
void writeAnimationVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target);

// Carries the saved key frames of the listed designs (by number) along a
// 3D frame: in every step "ANIM.U<n>." and then "ANIM.R<n>." of the
// workspace (n = 1, 2, ... while the step's group exists), each key frame
// "T<k>$" (k = 1, 2, ... up to the first one missing or holding fewer than
// 13 numbers) of a listed design becomes the given frame followed by the
// stored one, written back in the placement layout with its design number
// and trailing value (0 when it had none). Nothing when the frame's first
// rotation value is above 0.999 (a turn of under about 2.6 degrees), without
// "ANIM.FTIME" or with no design listed; other texts stay byte for byte.
void transformAnimationFrames(engine::EngineContext* workspace, const engine::Frame3D& frame,
                              const std::vector<int32_t>& designs);
// The configuration list's switch ("ANIMC.FTIME"): 1 when the scene has no
// other animation or the list is the current animation, else 0. Returns
// the list, null when the scene has none.
engine::SceneAnimation* setConfigAnimationTime(engine::EngineContext* sceneWorkspace);
// Replaces the "CNFG." group of the target when the scene has
// configurations of designs from the target; an old group stays otherwise.
// Each entry's thumbnails go with it (writeConfigThumbnails).
void writeConfigurationVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target);

struct DesignConfigurations;
// When the entry's design came from the target: the target's section
// "THUMB:D<designNumber>" (made when missing, emptied when present) takes a
// copy of each configuration's thumbnail, numbered 1.00, 1.01, ... A
// configuration whose thumbnail was one of the emptied section's items
// refers to its copy afterwards.
void writeConfigThumbnails(engine::EngineContext* target, engine::EngineContext* sceneWorkspace,
                           int designNumber, DesignConfigurations* entry);

// Writes the view, light and display settings under "FOLD." when the target
// is the scene workspace (which then also gets its own scene switches),
// else under "FOLDA." (the scene workspace then gets the fixed display
// values of a design shown from another workspace). Angles are written in
// degrees. Nothing without a scene, a target or a view.
void writeFoldViewSettings(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                           engine::EngineView* view);

}  // namespace fold
