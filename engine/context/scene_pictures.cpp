// The 3D picture seam.
#include "engine/context/scene_pictures.h"

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "platform/status_codes.h"

namespace engine {

namespace {
ScenePictureRenderer installed() { return engineServices().scenePicture; }
}  // namespace

void installScenePictureRenderer(ScenePictureRenderer renderer) {
  EngineServices services = engineServices();
  services.scenePicture = renderer;
  installEngineServices(services);
}

ImageItem* renderScenePicture(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                              int32_t kind) {
  ImageItem* image = installed() && workspace && view ? installed()(workspace, view, width, height, kind) : nullptr;
  if (!image) engineStatus().statusCode.set(status::UICSYS);
  return image;
}

}  // namespace engine
