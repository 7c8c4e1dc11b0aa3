// The closure analysis record: making and freeing it.
#include "fold/model/closure_analysis.h"

namespace fold {

ClosureAnalysis* newClosureAnalysis() { return new ClosureAnalysis(); }

void freeClosureAnalysis(ClosureAnalysis** slot) {
  if (!slot || !*slot) return;
  delete *slot;
  *slot = nullptr;
}

}  // namespace fold
