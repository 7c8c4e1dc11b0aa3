#pragma once
// The seam through which the engine's picture commands reach the 3D
// renderer: a picture of a workspace's 3D scene as its view's camera sees
// it. The engine core declares it and never includes the renderer; the
// start-up routine puts the renderer's entry into the engine's services
// (engine/context/engine_services.h). Until then a request answers null and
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
// Replaces the renderer in the engine's services, for tests; null puts the
// built-in answer back.
void installScenePictureRenderer(ScenePictureRenderer renderer);

// A new 24-bit picture of width x height (row 0 at the top) drawn with the
// view's camera, or null.
ImageItem* renderScenePicture(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                              int32_t kind);

}  // namespace engine
