/*
 * Measures how much of a camera's picture the scene fills and moves the camera until it fits.
 * Points from display vertices, outlines, solid meshes or box corners all pass through
 * addFitPoint, which projects them and widens a running FitExtents; fitCameraDistance gathers
 * those of the visible designs into one box. zoomCameraToFit repeats that measurement, shifting
 * the target and scaling the distance after each one, so the camera's eye and view frame must be
 * rebuilt before every measurement. The scale and centre queries work from the box of the designs
 * instead, and the scale query also fills the box cached in the scene.
 */
#include "render/camera/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/scene_extents.h"
#include "render/camera/projection.h"

namespace render {

namespace {

// Several passes are needed because in perspective a new distance changes the magnification of
// near and far points by different amounts, so one correction seldom lands exactly.
constexpr int kFitPasses = 8;
// Relative tolerance: a pass counts as settled when the distance changes by less than 0.2 per cent
// and the box centre lies within 0.2 per cent of the picture's half height.
constexpr float kFitSettled = 0.002f;
// Floor for the divisor in the perspective scale. Points level with the eye or behind it get a
// huge positive factor instead of a division by zero or a mirrored position.
constexpr float kSmallestDepth = 1e-4f;

void faceExtents(const engine::Camera& camera, const fold::SceneDesign& design, const fold::Face& face,
                 FitExtents* extents) {
  const engine::Frame3D& frame = face.frame;
  const fold::FaceDisplayNode* node = face.displayNode;
  // A node that has no vertices yet falls through to the outline, so the face still counts in the
  // fit.
  if (node && node->vertices) {
    const int32_t count = fold::nodeVertexCount(*node);
    for (int32_t i = 0; i < count; ++i) {
      const float* v = node->vertices + 3 * i;
      addFitPoint(camera, &frame, {v[0], v[1], v[2]}, extents);
    }
    return;
  }
  // The outline is flat, so each start point is entered twice, once per board surface: a caliper
  // of 0.5 gives z = -0.25 and z = 0.25.
  const float half = design.caliper / 2.0f;
  for (const engine::Item* item = face.outline; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) continue;
    const engine::Point2D start = engine::itemStartPointValue(item);
    addFitPoint(camera, &frame, {start.x, start.y, -half}, extents);
    addFitPoint(camera, &frame, {start.x, start.y, half}, extents);
  }
}

// Answers true for an empty list too, which does no harm because the caller then has no design to
// walk.
bool everyDesignGhosted(const fold::Scene3D& scene) {
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    if (!d->ghosted) return false;
  return true;
}

// Whether some face of some design has no display node yet.
bool faceWithoutDisplay(const fold::Scene3D& scene) {
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    for (const fold::Face* f = d->faces; f; f = f->nextFace)
      if (!f->displayNode) return true;
  return false;
}

// The world direction of the view's axis (0 right, 2 up).
engine::Point3D viewAxis(const engine::Camera& camera, int axis) {
  // Takes one column of the view rotation; its three rows are the world x, y and z parts of that
  // axis.
  const auto& r = camera.viewFrame.rotation;
  return {r[0][static_cast<size_t>(axis)], r[1][static_cast<size_t>(axis)], r[2][static_cast<size_t>(axis)]};
}

}  // namespace

void addFitPoint(const engine::Camera& camera, const engine::Frame3D* frame, const engine::Point3D& point,
                 FitExtents* extents) {
  engine::Point3D world = point;
  if (frame) engine::transformPoint3D(point, *frame, &world);
  engine::Point3D v;
  engine::transformPoint3D(world, camera.viewFrame, &v);
  // In view coordinates y runs away from the eye, while x and z span the picture.
  const float depth = v.y;
  float k = 1.0f;
  // Scales the point onto the plane at the camera's distance: with distance 100 and depth 50, k is
  // 2 and a view x of 3 lands at 6.
  if (camera.perspectiveOn) k = camera.distance / std::max(depth, kSmallestDepth);
  const float x = v.x * k, y = v.z * k;
  engine::BoundingBox& box = extents->box;
  // The four tests are independent rather than chained with else, because the first point put into
  // an empty box has to set both opposite sides. The comparisons are strict, so on a tie the depth
  // of the earlier point stays.
  if (x < box.xmin) {
    box.xmin = x;
    extents->depths[0] = depth;
  }
  if (x > box.xmax) {
    box.xmax = x;
    extents->depths[1] = depth;
  }
  if (y < box.ymin) {
    box.ymin = y;
    extents->depths[2] = depth;
  }
  if (y > box.ymax) {
    box.ymax = y;
    extents->depths[3] = depth;
  }
  // Uses the raw depth, not the clamped one, so the result can be zero or negative when a point
  // lies behind the eye.
  extents->nearestDepth = std::min(extents->nearestDepth, depth);
}

float boxExtents(const engine::Camera& camera, const engine::Box3D& box, FitExtents* extents) {
  // The bits of the corner number pick max over min for x, y and z: corner 5 (binary 101) is max
  // x, min y, max z.
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Point3D p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                            corner & 4 ? box.max.z : box.min.z};
    addFitPoint(camera, nullptr, p, extents);
  }
  // This is the running minimum, so it also covers points added before this box and the caller's
  // starting value.
  return extents->nearestDepth;
}

void designExtents(const engine::Camera& camera, const fold::SceneDesign* design, FitExtents* extents) {
  if (!design) return;
  // A solid model replaces the faces entirely: once there is one, the faces are not measured, even
  // if no mesh holds vertices.
  if (const fold::SolidModel* model = fold::getDesignModel(design)) {
    for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
      if (!mesh->vertices) continue;
      for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float* v = mesh->vertices + 3 * i;
        addFitPoint(camera, &design->modelFrame, {v[0], v[1], v[2]}, extents);
      }
    }
    return;
  }
  for (const fold::Face* face = design->faces; face; face = face->nextFace) faceExtents(camera, *design, *face, extents);
}

void fitCameraDistance(engine::EngineContext* workspace, const engine::Camera& camera, int32_t /*mode*/,
                       engine::BoundingBox* fitBox, float* nearestDepth, std::array<float, 4>* fitDepths) {
  // Emptied before the early return, so callers can recognise "nothing measured" by xmin > xmax.
  engine::resetBox(fitBox);
  if (fitDepths) fitDepths->fill(0.0f);
  // At distance 0 the perspective factor would be 0 and would collapse the whole scene onto one
  // point.
  if (camera.perspectiveOn && camera.distance == 0.0f) return;
  FitExtents extents;
  // Starting from the camera distance means the reported nearest depth is never larger than that
  // distance.
  extents.nearestDepth = camera.distance;
  const fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (scene) {
    const bool allGhosted = everyDesignGhosted(*scene);
    for (const fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (d->ghosted && !allGhosted) continue;
      designExtents(camera, d, &extents);
    }
  }
  *fitBox = extents.box;
  if (nearestDepth) *nearestDepth = extents.nearestDepth;
  if (fitDepths) *fitDepths = extents.depths;
}

float sceneScreenScale(engine::EngineContext* workspace, engine::Camera* camera) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !camera) return 0.0f;
  engine::Box3D box = scene->sceneBox;
  // A box marked valid but inverted is computed again, so an empty result is not held on to.
  if (!scene->sceneBoxValid || box.min.x > box.max.x) {
    if (!scene->designs) {
      scene->sceneBox = engine::Box3D{};
      return 0.0f;
    }
    // Until all faces have display nodes the last complete box is used and the valid mark stays
    // off, so a later call tries again.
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
  for (const engine::Point3D& end : ends) {
    float x = 0.0f, y = 0.0f;
    projectToScreen(*camera, nullptr, end, &x, &y);
    const double length = std::hypot(static_cast<double>(x - x0), static_cast<double>(y - y0));
    // An edge seen nearly end-on is left out of both sums; counting its model length alone would
    // drag the ratio down. Edges of 200 pixels over 100 units and 100 pixels over 50 units give
    // 300 / 150 = 2.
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

void zoomCameraToFit(engine::EngineContext* workspace, engine::Camera* camera, int32_t width, int32_t height,
                     int32_t mode, float margin) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !scene->designs || !camera) return;
  engine::Box3D box;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
  // Tested before anything is written, so a scene with an empty box leaves the camera untouched.
  if (box.min.x > box.max.x) return;
  if (width > 0 && height > 0) {
    camera->pictureWidth = width;
    camera->pictureHeight = height;
  }
  int w = 0, h = 0;
  cameraViewport(*camera, &w, &h);
  camera->target = {(box.min.x + box.max.x) / 2.0f, (box.min.y + box.max.y) / 2.0f, (box.min.z + box.max.z) / 2.0f};
  // The passes only multiply the distance, so it has to be positive beforehand; zero would stay
  // zero.
  if (camera->distance <= 0.0f) camera->distance = fold::calcSceneViewDistance(workspace);
  if (camera->distance <= 0.0f) camera->distance = 1.0f;  // a scene of one point
  // Share of the picture to fill: a margin of 5 gives 0.9. The clamp keeps a margin of 50 or more
  // from giving zero or a negative share, and a negative margin from overfilling.
  const float fill = std::clamp(1.0f - 2.0f * margin / 100.0f, 0.05f, 1.0f);
  for (int pass = 0; pass < kFitPasses; ++pass) {
    // The previous pass moved the target and distance, and the measurement reads the view frame
    // built from them.
    engine::updateCameraEye(camera);
    engine::updateCameraMatrix(camera);
    engine::BoundingBox fit;
    float nearest = camera->distance;
    fitCameraDistance(workspace, *camera, mode, &fit, &nearest, nullptr);
    // Returning here is consistent without the final rebuild, since the eye and view frame were
    // just made for the current target and distance.
    if (fit.xmin > fit.xmax || fit.ymin > fit.ymax) return;
    // Centre the fit box in the picture: move the target across the view.
    const float cx = (fit.xmin + fit.xmax) / 2.0f, cz = (fit.ymin + fit.ymax) / 2.0f;
    const engine::Point3D right = viewAxis(*camera, 0), up = viewAxis(*camera, 2);
    engine::combinePoint3D(camera->target, right, up, cx, cz, &camera->target);
    // The picture's half size at the camera distance.
    const float halfHeight = std::tan(camera->fieldOfView / 2.0f) * camera->distance;
    const float halfWidth = halfHeight * static_cast<float>(w) / static_cast<float>(h);
    // The tighter direction decides, so the box fits both ways. With fill 0.9, a need of 0.45
    // halves the distance, while a need of 0.9 leaves it alone.
    const float need = std::max((fit.xmax - fit.xmin) / 2.0f / halfWidth, (fit.ymax - fit.ymin) / 2.0f / halfHeight);
    // Written as a negated comparison so that NaN stops the loop too; a box without size gives 0
    // and keeps the present distance.
    if (!(need > 0.0f) || !std::isfinite(need)) break;
    const float scale = need / fill;
    camera->distance *= scale;
    if (std::fabs(scale - 1.0f) < kFitSettled && std::fabs(cx) + std::fabs(cz) < kFitSettled * halfHeight) break;
  }
  // Even the settling pass changed the target and distance after its own rebuild, so the view is
  // brought up to date once more.
  engine::updateCameraEye(camera);
  engine::updateCameraMatrix(camera);
}

}  // namespace render
