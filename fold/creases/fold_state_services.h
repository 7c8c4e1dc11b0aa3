#pragma once
// What the fold-state writers need of the closure code built above them:
// the special-style check of a fold drawn with the special-style line type
// (101), and the listing of a design's four-flap closures without applying
// them. The writers take them from their caller (FoldStateServices); the
// program's writers have none of the closure code yet.
//
// Without the check no fold answers, so no "STYLE" is written and
// every bent face keeps its bend record. Without the listing
// writeClosureVars cannot tell the design's closures: it writes the closure
// description the design was loaded with ("CLOS$" of its saved state) when
// it has one, and otherwise leaves the variable as it stands, so a saved
// description is never lost for want of the listing.
//
// Also here: the closure variable "<prefix>CLOS$", the closures one after
// the other, each as its main fold's number then the numbers of its further
// folds separated by single blanks, a ":" ending every closure before the
// next ("5 6 7: 9 10" for the closures 5, 6, 7 and 9, 10). A fold's number is
// its order number.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// Answers of the special-style check.
inline constexpr int32_t kStyleNoAnswer = 0;
inline constexpr int32_t kStyleAnswered = 1;
inline constexpr int32_t kStyleFlagged = 2;

// One closure: its main fold first, then up to five further folds.
using ClosureFolds = std::vector<const Fold*>;

struct FoldStateServices {
  // The special-style check of one fold (kStyleNoAnswer, kStyleAnswered or
  // kStyleFlagged).
  int32_t (*checkStyleFold)(const SceneDesign* design, const Fold* fold) = nullptr;
  // The design's four-flap closures in the order they are found; whether
  // they could be listed.
  bool (*listFourFlapClosures)(engine::EngineContext* workspace, SceneDesign* design,
                               std::vector<ClosureFolds>* closures) = nullptr;
};


// The closure text of the closures (see the header comment).
std::string closureFoldsText(const std::vector<ClosureFolds>& closures);

// Writes "<prefix of design n>CLOS$" into the target: 1 when written, 0 when
// the design has no closures (the variable is deleted), -1 when nothing
// could be told and the variable was left as it stands.
int32_t writeClosureVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                         SceneDesign* design, int n, const FoldStateServices& closures = {});

}  // namespace fold
