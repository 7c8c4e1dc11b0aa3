#pragma once
// Small lookups of the mates that tie folds: the mate holding a fold, the
// mate applied unless a closure claims it, and a pointer-count table test.
//
// findFoldMate walks the design's mates connected to a partner (state 1):
// a mate tied to the fold (boundToFold set, boundFold the fold) answers
// itself; otherwise a partner tied to the fold answers for it. The last mate
// so found holds, and its design goes into the record; without a design the
// record's mate is cleared and its design left as it was.
//
// Nothing here owns what it is given.
#include <cstdint>
#include <span>

#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct Mate;
struct SceneDesign;

struct FoldMateLookup {
  const Fold* fold = nullptr;     // the key
  SceneDesign* design = nullptr;  // in: where to look; out: the found mate's design
  Mate* mate = nullptr;           // out
};
void findFoldMate(FoldMateLookup* lookup);

// Applies the mate (applyMate, click mode) unless it belongs to a closure
// (the mates' closure test); the applyMate status, or -1 when it was left
// alone or there is nothing to apply.
int32_t applyMateUnlessClosure(engine::EngineContext* workspace, Mate* mate,
                               const MateServices& mates = mateServices());

// An entry of a table that counts what it holds of a record.
struct PointerCount {
  const void* pointer = nullptr;
  int32_t count = 0;
};
// Whether some entry for the pointer has a count above 0.
bool entryHasCount(std::span<const PointerCount> entries, const void* pointer);

}  // namespace fold
