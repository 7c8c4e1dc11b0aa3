#pragma once
// Entries of the 3D view's dimension tools and property page that work on
// the scene's selections.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct FoldSelectionEntry;
}  // namespace fold

namespace render {

struct RenderState;

// 1 when an entry of the design selection names a hardware mesh, else 0.
int32_t selectionHasMeshes(const fold::FoldSelectionEntry* selection);

// After the property page was confirmed: when the scene's redraw flag was
// clear, every selected design drops its display data (invalidateDesignGL,
// with models when the selection names meshes) and the answer is 1; else
// 0. The redraw flag is set either way. 0 without a scene.
int32_t refreshSelectedDisplay(RenderState& state, engine::EngineContext* workspace,
                               engine::EngineView* view);

}  // namespace render
