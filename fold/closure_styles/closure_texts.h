#pragma once
// Four-flap closures given as the text saved with a design ("CLOS$"):
// groups separated by ":", each the fold numbers (decimal, separated by
// blanks) of the folds of one flap; four groups describe a closure.
#include <string>
#include <vector>

#include "fold/closures/closure_search.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct SceneDesign;

// The flaps the text names on the design, in order: per group the face that
// is the near or far face of every fold of the group (the design's last
// such face) with the group's first fold. Fold numbers are looked up among
// the design's folds (the last fold with the number). Reading stops after a
// group whose face is not found (which then gives no entry), after the
// fifth group, or at the end of the text; a token that is no number reads
// as 0 and only positive numbers count.
[[nodiscard]] std::vector<ClosureTriple> parseClosureText(SceneDesign* design, const std::string& text);
// For each design from the first on: a design with closure text whose
// kind-4 closure has not been applied has the text read into flaps; four
// flaps go to the design's kind-4 closure (applied, mode 2, no undo step).
// The text of a design so read is cleared whether or not the closure could
// be applied.
void applyClosureTexts(engine::EngineContext* workspace, SceneDesign* first);

}  // namespace fold
