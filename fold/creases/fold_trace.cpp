// The fold trace hook of face finding.
#include "fold/creases/fold_trace.h"

#include <atomic>

namespace fold {
namespace {

// Keeps one process-wide hook in an atomic slot that starts on a do-nothing function and is never
// null, so a trace step calls it without a check.
void traceNothing(const char*, const SceneDesign*, const engine::ItemTreeNode*) {}

std::atomic<FoldTraceHook> installed{&traceNothing};

}  // namespace

FoldTraceHook installFoldTraceHook(FoldTraceHook hook) {
  return installed.exchange(hook ? hook : &traceNothing);
}

void traceFoldStep(const char* label, const SceneDesign* design, const engine::ItemTreeNode* section) {
  installed.load()(label, design, section);
}

}  // namespace fold
