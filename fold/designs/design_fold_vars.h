#pragma once
// The per-design members of the fold variables a workspace keeps for the
// designs of a 3D scene: the base frame, the base-face variables, the bends
// of bent faces, the design's link items and the items of its mates.
//
// A design's variables live under its design prefix ("FOLDA." for design 1,
// "FOLDA.D<n>." after it); a copy k of the design under the copy prefix
// "<design prefix>C<k>.". Under either prefix Q:
//   "BASEF$"   the base-fold list (numbers of the written folds touching the
//              base face, separated by single blanks);
//   "BS1."     the base frame: rows "X1".."Z1", "X2".."Z2", "X3".."Z3", the
//              translation "SHIFTX".."SHIFTZ" and a marker "NEW";
//   "IDES"     the design's position in the scene; "IMAIN" the main design
//              of a copy group; "BASEFN" the base face's position;
//   "BE<b>$"   per bent face the order numbers of the folds around it ("1F"
//              for a one-fold design's first face), "BE<b>A".."BE<b>E" its
//              three bend angles and two bend lengths;
//   "MI<i>$", "NMATE"  the items of the applied mates.
// Link items ("LI<i>$", "NLONG") stand under the design prefix only.
// Numbers are stored as floats. Nothing here owns what it is given; a
// variable that cannot be set is left as it was.
#include <string>
#include <string_view>

#include "engine/base/frame3d.h"
#include "fold/creases/fold_state_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Results of readBaseFrame besides NEW + 1.
inline constexpr int kNoBaseFrame = 0;
inline constexpr int kBaseFrameRead = 1;

// The prefix of copy k of design n (k 0: the design prefix).
[[nodiscard]] std::string designCopyPrefix(int n, int k);

// Reads the base frame under prefix Q. 0 when "BS1.X1" is missing, unless a
// non-empty "BASEF$" exists (then 1 and the identity frame); else the twelve
// members (missing ones 0; a missing "Z1" or "Z2" gives the identity) and
// "NEW" + 1 cut to a whole number when "NEW" is defined, else 1.
[[nodiscard]] int readBaseFrame(engine::EngineContext* workspace, std::string_view prefix, engine::Frame3D* frame);
// Writes the frame into "<Q>BS1."; marker 2 first saves the group's values
// into the undo group; "NEW" is left for a negative marker, deleted for 0,
// set to the marker otherwise.
void writeBaseFrame(engine::EngineContext* workspace, std::string_view prefix, const engine::Frame3D& frame,
                    int marker);
// The base-face variables of copy k (0 the design itself) of design n, j
// folds having been written with the given base-fold list.
void writeBaseFaceVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target, SceneDesign* design,
                       int n, int k, int written, std::string_view baseFolds);
// The bend records of the bent faces of copy k of design n; a copy writes
// only the faces whose bend values differ from its master's. The closure
// code's special-style check (closures.checkStyleFold) is asked at the first
// bent face; without it no "STYLE" is written.
void writeBendVariables(engine::EngineContext* sceneWorkspace, engine::EngineContext* target, SceneDesign* design,
                        int n, int k, const FoldStateServices& closures = {});
// The bends, the link items (design itself only) and the mate items.
void writeDesignMateVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target, SceneDesign* design,
                         int n, int k);
// The design's link items as "LI1$", "LI2$", ... and "NLONG".
void writeLinkItems(const SceneDesign* design, int n, engine::EngineContext* target);
// "NFOLDS" 0, then writeLinkItems.
void clearDesignFolds(const SceneDesign* design, int n, engine::EngineContext* target);

}  // namespace fold
