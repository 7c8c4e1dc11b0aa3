/*
 * Answers two questions about the scene's size: how many pixels a model unit covers in a camera's
 * picture, and where the centre of the designs' box lies. The scale comes from projecting three
 * edges of the scene's cached box, which is computed and stored on the way when it is not usable.
 * The centre is computed afresh from the designs and neither reads nor changes that cache.
 */
#include "render/camera/scene_scale.h"

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/scene_extents.h"
#include "render/camera/projection.h"

namespace render {

namespace {

// Whether some face of some design has no display node yet.
bool faceWithoutDisplay(const fold::Scene3D& scene) {
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    for (const fold::Face* f = d->faces; f; f = f->nextFace)
      if (!f->displayNode) return true;
  return false;
}

}  // namespace

float sceneScreenScale(engine::EngineContext* workspace, engine::Camera* camera) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !camera) return 0.0f;
  engine::Box3D box = scene->sceneBox;
  if (!scene->sceneBoxValid || box.min.x > box.max.x) {
    if (!scene->designs) {
      scene->sceneBox = engine::Box3D{};
      return 0.0f;
    }
    // An incomplete scene borrows the kept copy without setting the valid mark, so the real box is
    // computed once the last display node exists.
    if (faceWithoutDisplay(*scene)) {
      box = scene->sceneBoxCopy;
    } else {
      fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
      scene->sceneBox = box;
      scene->sceneBoxCopy = box;
      scene->sceneBoxValid = 1;
    }
  }
  if (box.min.x > box.max.x) return 0.0f;
  if (camera->pictureWidth == 0 && camera->pictureHeight == 0) {
    camera->pictureWidth = 100;
    camera->pictureHeight = 100;
  }
  const engine::Point3D p0 = box.min;
  const engine::Point3D ends[3] = {
      {box.max.x, p0.y, p0.z}, {p0.x, box.max.y, p0.z}, {p0.x, p0.y, box.max.z}};
  float x0 = 0.0f, y0 = 0.0f;
  projectToScreen(*camera, nullptr, p0, &x0, &y0);
  double screen = 0.0, model = 0.0;
  // Dividing the summed lengths weights long edges more than short ones: 300 pixels over 100 units
  // and 20 over 20 give 320 / 120, about 2.67, not the mean of 3 and 1.
  for (const engine::Point3D& end : ends) {
    float x = 0.0f, y = 0.0f;
    projectToScreen(*camera, nullptr, end, &x, &y);
    const double length = std::hypot(static_cast<double>(x - x0), static_cast<double>(y - y0));
    if (length <= 1.0) continue;
    screen += length;
    model += engine::pointDistance3D(p0, end);
  }
  return model > 0.0 ? static_cast<float>(screen / model) : 0.0f;
}

engine::Point3D sceneCentre(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !scene->designs) return {};
  engine::Box3D box;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
  if (box.min.x > box.max.x) return {};
  return {(box.min.x + box.max.x) / 2.0f, (box.min.y + box.max.y) / 2.0f, (box.min.z + box.max.z) / 2.0f};
}

}  // namespace render
