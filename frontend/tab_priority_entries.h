#pragma once
// The tab priority tool's entry: the tab under a window point of a 3D view
// is brought on top of the tabs lying in its plane.
#include <cstdint>

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// Answers 0 nothing under the point, 1 the tab's priority was changed, 2 no
// other settable tab in the same plane, 3 the tabs already lie at different
// heights, 4 an auto-bottom closure holds the tab, 5 the panel is mated, 6
// the design's closure keeps its own order (its kind written to
// closureKind, 0 otherwise). The drawing state is the one of the window the
// point lies in (may be null).
int32_t engineTabPriority(EngineContext* workspace, EngineView* view, DeviceArea* drawState, int32_t x,
                          int32_t y, float tolerance, int32_t* closureKind);

}  // namespace engine
