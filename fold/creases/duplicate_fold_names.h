#pragma once
// Folds that carry one name: a crease broken into several folds (by a hole,
// a cut across it) gives each piece the crease's identity; the pieces are
// told apart by a running number.
//
// For every named fold without "#" in its name, the later folds of the list
// with the same name are its duplicates (more than 99 raise the fold fault
// "dupfold"). With duplicates, the fold and its duplicates are ordered by
// where their middles fall along the first one's line (equal places keep
// list order), named "%s#%d" from 1 on, and each takes its saved state from
// the design's saved folds (saved_fold_state.h) when one matches.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

inline constexpr int kMaxDuplicateFoldNames = 99;

void numberDuplicateFoldNames(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
