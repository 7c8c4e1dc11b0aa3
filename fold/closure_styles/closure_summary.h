#pragma once
// What the erect and mate commands of the 3D view are offered for: the
// closures of the selected designs summed up into one kind, whether they are
// open or closed, and the two flags and the code the commands' labels and
// enabling read.
//
// Over the design selection, each design counts once: a design with a
// five-fold closure block (and no first closure data of a kind of its own)
// gives its closure entry (the second when it holds two and the first is
// closed while the second is not): its type is the kind, it is closed once
// its fold groups are made (or, for a gable top, its glue mate connected);
// a closed gable top sets flag A; a board thicker than 3.18 gives code 19
// with the caliper as value; a gusset closure whose flap side is 0 sets
// flag B; gusset and gable closures give the block's top variant and its
// width as code and value while the code is 0. A design with no closure
// data and no analysis and at least 10 folds is analysed now and counts as
// not yet analysed. Otherwise the design's closure data kind (an analysed
// auto-bottom counting as kind 2; kinds 2 to 8 merge as 2) with its erected
// mark. Kinds that differ conflict: kind 14 and nothing else.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct ClosureSummary {
  int32_t kind = 0;
  bool flagA = false;
  bool flagB = false;
  int32_t code = 0;
  float value = 0.0f;
};

inline constexpr int32_t kSummaryConflict = 14;

// 1 when something is open and every design is analysed, 2 when something
// is closed and every design is analysed (flag A set too for kind 1),
// otherwise 0 with every output cleared; 0 without a scene.
int32_t selectedClosureSummary(engine::EngineContext* workspace, ClosureSummary* out);

}  // namespace fold
