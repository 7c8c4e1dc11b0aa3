#pragma once
// Debug dumps of the corner closures: whole closure blocks, corners, corner
// groups, fold groups and mates, written as trace lines and labelled
// elements to the trace sink (fold/model/trace_sink.h).
//
// The closure, corner and corner-group dumps run only while the trace switch
// is on; the fold-group and mate dumps always format their lines. An element
// is labelled only while it still belongs to the design.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct CornerGroup;
struct FoldCorner;
struct SceneDesign;

void debug5fclosure(engine::EngineContext* workspace, const SceneDesign* design, const char* label);
void debug5fold(const char* label, const SceneDesign* design, const FoldCorner* corner);
void debug5folds(const char* label, const SceneDesign* design, const FoldCorner* corners, int32_t count);
void debug5foldGroups(const char* label, const SceneDesign* design, const FoldCorner* corners,
                      const CornerGroup* groups, int32_t first, int32_t end);
void debugFgroupsMates(const SceneDesign* design);
void debugmates1(engine::EngineContext* workspace, const char* label, const SceneDesign* design);

}  // namespace fold
