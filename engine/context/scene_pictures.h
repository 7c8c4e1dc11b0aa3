#pragma once
// The seam through which the engine's picture commands reach the 3D
// renderer: a picture of a workspace's 3D scene as its view's camera sees
// it. The engine core declares it and never includes the renderer; the
// start-up routine puts the renderer's entry into the engine's services
// (engine/context/engine_services.h). Without one a request answers null and
// leaves "UICSYS" in the engine's status.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;
struct ImageItem;

// Picture kinds: plain, or with the strong floor shadow.
inline constexpr int32_t kScenePicturePlain = 2;
inline constexpr int32_t kScenePictureStrongShadow = 6;

using ScenePictureRenderer = ImageItem* (*)(EngineContext* workspace, EngineView* view, int32_t width,
                                            int32_t height, int32_t kind);
// A new 24-bit picture of width x height (row 0 at the top) drawn with the
// view's camera by the renderer of the workspace's services, or null.
ImageItem* renderScenePicture(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                              int32_t kind);

}  // namespace engine
