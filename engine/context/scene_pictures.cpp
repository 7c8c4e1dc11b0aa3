// The 3D picture seam.
#include "engine/context/scene_pictures.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "platform/status_codes.h"

namespace engine {

ImageItem* renderScenePicture(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                              int32_t kind) {
  const ScenePictureRenderer render = servicesOf(workspace).scenePicture;
  ImageItem* image = render && workspace && view ? render(workspace, view, width, height, kind) : nullptr;
  // A null from the renderer itself also ends in this status, replacing whatever it had set, so
  // callers cannot tell a failed drawing from a missing renderer or view.
  if (!image) engineStatus().statusCode.set(status::UICSYS);
  return image;
}

}  // namespace engine
