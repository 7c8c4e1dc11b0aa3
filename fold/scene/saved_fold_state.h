#pragma once
// Readers of the fold state a 3D workspace keeps in its engine variables.
//
// Saved design n keeps its folds under the prefix of foldSetPrefix(n)
// ("FOLDA." for n = 1, "FOLDA.D<n>." above): "NFOLDS" entries numbered from
// 1, each with its name "I<i>$" (the "(path,number)" reference of the design
// line the fold was made from, "#k" appended when several folds come from
// one line), its angle "A<i>" in radians, its two further values "F<i>" and
// "S<i>" and its order number "O<i>" (missing numbers read as 0). An entry
// without an angle never matches. Saved designs are numbered without gaps:
// design 1 always counts, design n above 1 while its "NFOLDS" is defined.
//
// Counts come from the workspace's variables and are bounded before they are
// walked: a count that is not a number, negative or beyond the range of a
// design's fold count reads as no folds at all.
//
// Nothing here owns what it is given; a fold is changed only when a search
// answers true.
#include <cstdint>
#include <string_view>

namespace engine {
struct EngineContext;
struct Transform2D;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The most numbers a fold-number list holds; one more raises the fold fault.
inline constexpr int32_t kMaxFoldNumberList = 100;
// The highest fold count read from a saved design (the range of a design's
// fold count).
inline constexpr int32_t kMaxSavedFoldCount = 32767;

// The value of design n's "NFOLDS" as a whole number (value + 0.1 cut), 0
// when missing or outside 0..kMaxSavedFoldCount.
int32_t countSavedFolds(engine::EngineContext* workspace, int32_t design);

// Whether entries 1..count of design n hold the fold's state: the first entry
// whose name equals the fold name wins; failing that, the last entry whose
// name cut before its last '#' equals it, when its order number is above 0.
// A match sets the fold's angle, valueF, valueS and order number.
[[nodiscard]] bool findSavedFoldState(engine::EngineContext* workspace, int32_t design, int32_t count,
                                      std::string_view name, Fold* fold);

// findSavedFoldState on design n (when count is above 0), then on the other
// saved designs 1, 2, ... (stopping at n when n has no fold count, skipping
// designs without folds); *matched receives the design that held the state,
// 0 when none did.
[[nodiscard]] bool findSavedFoldStateAnyDesign(engine::EngineContext* workspace, int32_t design, int32_t count,
                                               std::string_view name, Fold* fold, int32_t* matched);

// The folds named by a list of order numbers (tokens split at characters of
// code 32 and below; tokens that are not whole numbers are skipped): for each
// number the last fold of the design's fold list with that order number.
// More than kMaxFoldNumberList numbers raise the fold fault. out has room for
// kMaxFoldNumberList folds; the number written is returned.
int32_t foldsByOrderNumbers(const SceneDesign* design, std::string_view text, Fold** out);

// The folds named by a list of saved entry numbers of design n: for each
// token t the first fold of the design's fold list whose name, or its name
// cut before its last '#', equals the text of "I<t>$"; at most one fold per
// token and kMaxFoldNumberList in all.
int32_t foldsBySavedEntries(engine::EngineContext* workspace, const SceneDesign* design, int32_t designNumber,
                            std::string_view text, Fold** out);

// Gives each outline piece of the list (faces linked through nextFace) the
// saved design it stands for, in its `kind` (a piece with a number keeps it),
// and returns the number of saved designs. Every saved fold name (weight 3),
// long item "LI<i>$" and mate reference "MI<i>$" (weight 1) that resolves in
// the workspace to a line, arc or Bezier votes, with its middle mapped by the
// transform, for every piece it lies within 0.2 of or inside. Pieces are then
// given designs greedily by the highest vote (a piece's first design counting
// double; the earlier piece and pair on ties), each design once. A piece
// keeps at most ten candidate designs.
int32_t assignSavedDesignsToFaces(engine::EngineContext* workspace, Face* pieces, const engine::Transform2D& transform);

// The number of saved designs: 1, and one more for every "FOLDA.D<n>.NFOLDS"
// defined from n = 2 on.
int32_t countSavedDesigns(engine::EngineContext* workspace);

}  // namespace fold
