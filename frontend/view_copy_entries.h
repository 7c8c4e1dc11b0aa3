#pragma once
// The front-end entry a second window on a document uses: its output object
// takes over the settings of the view that was active when it was made.
namespace engine {

struct EngineView;

// Copies the source's settings (shown section, transforms, filter, display
// records and switches) into the target under the engine lock; the target
// keeps its own plot context and item lists. Nothing for a null view or a
// view copied onto itself.
void engineCopyViewSettings(const EngineView* source, EngineView* target);

}  // namespace engine
