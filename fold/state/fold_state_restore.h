#pragma once
// Bringing back the saved fold state of the designs the latest load added
// (pendingDesigns, base_face.h): each design's base face (the face that
// stays fixed while the design folds), its edge-crush and hidden flags.
//
// The state lives in the variables of a source workspace under the design's
// prefix (foldSetPrefix of its design number): "BASEF$" lists the saved
// fold entries around the base face, "NFOLDS" counts the saved folds,
// "ECRUSH" and "INVIS" set the flags, "BASEFR" tells a one-fold design on
// which side of its fold the base face lies, "CLOS$" is the description of
// its closures (kept by every pending design, taking part or not). The source is the first pending
// design's own workspace, else the scene's fold-variable workspace.
//
// A design takes part when it stands for a saved design (its
// savedDesignNumber is above 0) or is a copy, or when no pending design
// stands for one. When every pending design is hidden they all show;
// otherwise each copy group settles which of its designs show
// (settleCopyVisibility). Its
// base face is the face most of the listed folds touch (at least half of
// them and one more from three folds on, all of them for one or two): on a
// tie the face with fewer other folds wins, then the earlier face. A design
// with one face takes that face when nothing was voted. A design given a
// base face reads its saved base frame ("BS1.", readBaseFrame) onto that
// face. When some design read one, the designs that read none lose their
// base face; when none did, the base faces are chosen from the geometry
// (chooseBaseFaces, fold/faces/base_face_choice.h). Only a NEW-marked frame
// state stays on the design. Every pending design takes the saved closure
// description "CLOS$" when there is one.
//
// Nothing is owned; missing variables are no error and leave the fields as
// they were ("INVIS" reads as 0).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Results of restoreDesignFoldState.
inline constexpr int32_t kNothingRestored = 0;
inline constexpr int32_t kFoldStateRestored = 1;
inline constexpr int32_t kSolidDesignLast = 2;
inline constexpr int32_t kSomeBaseFacesMissing = 3;

// Restores the saved state onto the pending designs of the workspace's
// scene. *baseFace receives the face the following fold operation should
// keep fixed (null on entry): the voted face of design 1 (of every design
// with mode 0 or 3), else the first face of a first design of at most two
// faces.
// For every design of the scene that is no copy and has copies in a copy
// group (later designs whose master it is, with a copy group above 0): when
// it is hidden and one of those copies shows, they stay as they are;
// otherwise it shows and its copies are hidden.
void settleCopyVisibility(engine::EngineContext* workspace);

[[nodiscard]] int32_t restoreDesignFoldState(engine::EngineContext* workspace, int32_t mode, Face** baseFace);

// The saved state of a design that has no folds any more: its "NFOLDS"
// becomes 0 and its long items' texts are written as "LI1$", "LI2$", ...
// with their count in "NLONG" (under the prefix of the design number). The
// restore does so for a taking-part design without folds whose plain saved
// base frame it read and that has long items.
void resetDesignFoldVariables(int16_t designNumber, engine::EngineContext* workspace,
                              const SceneDesign* design);

// Whether the saved base face of a one-fold design is its second face: the
// base face number (prefix + "BASEFN") is 2 while the first long item (the
// section named by prefix + "LI1$", its middle mirrored in x when "SIDE" is
// negative) lies on the first face's outline (within 0.1), or the number is
// not 2 while the item lies off it; and the design has a second face.
// *offOutline tells whether the item lay off the first face's outline. False
// without the base face number.
bool baseFaceNeedsSwap(engine::EngineContext* workspace, const SceneDesign* design, const std::string& prefix,
                       bool* offOutline);

}  // namespace fold
