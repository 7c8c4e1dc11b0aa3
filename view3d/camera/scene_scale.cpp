/*
 * Measures the folded scene for its drawers: pixels per model unit, the centre, and the extents of
 * one design along the scene's axes or along a frame taken from the design itself.
 * sceneScreenScale works from the box kept in the scene, refilling it when it is stale, and
 * projects its edges through the camera. designExtentsInFrame asks designReferenceFrame for the
 * axes when the scene's setting calls for them.
 */
#include "view3d/camera/scene_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "view3d/camera/projection.h"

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
  // A minimum above the maximum marks an empty box, which is measured again even when flagged
  // valid.
  if (!scene->sceneBoxValid || box.min.x > box.max.x) {
    if (!scene->designs) {
      scene->sceneBox = engine::Box3D{};
      return 0.0f;
    }
    // Until each face has its display node the last measured copy serves, and the valid flag stays
    // unset so that a later call measures afresh.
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
  // The fallback size is stored in the camera itself, so it outlasts this call.
  if (camera->pictureWidth == 0 && camera->pictureHeight == 0) {
    camera->pictureWidth = 100;
    camera->pictureHeight = 100;
  }
  const engine::Point3D p0 = box.min;
  // The three box edges that leave the minimum corner, one along each axis.
  const engine::Point3D ends[3] = {
      {box.max.x, p0.y, p0.z}, {p0.x, box.max.y, p0.z}, {p0.x, p0.y, box.max.z}};
  float x0 = 0.0f, y0 = 0.0f;
  projectToScreen(*camera, nullptr, p0, &x0, &y0);
  double screen = 0.0, model = 0.0;
  for (const engine::Point3D& end : ends) {
    float x = 0.0f, y = 0.0f;
    projectToScreen(*camera, nullptr, end, &x, &y);
    const double length = std::hypot(static_cast<double>(x - x0), static_cast<double>(y - y0));
    // An edge seen end-on would add model length but hardly any pixels and pull the scale down.
    if (length <= 1.0) continue;
    screen += length;
    model += engine::pointDistance3D(p0, end);
  }
  // Dividing the sums lets long edges weigh more: edges of 10 and 20 units covering 30 and 60
  // pixels give 90 / 30 = 3.
  return model > 0.0 ? static_cast<float>(screen / model) : 0.0f;
}

// Measures the designs on each call instead of using the kept box; a scene without designs or with
// empty extents gives the default point.
engine::Point3D sceneCentre(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !scene->designs) return {};
  engine::Box3D box;
  fold::getDesignExtents(workspace, scene->designs, nullptr, false, nullptr, &box);
  if (box.min.x > box.max.x) return {};
  return engine::midPoint(box.min, box.max);
}

}  // namespace render

namespace render {

namespace {

constexpr int kReferenceCandidates = 5;
// The cosine of about 1.8 degrees, the most an axis may lean from its counterpart.
constexpr float kQuarterTurnAgreement = 0.9995f;

// Whether the two rotations differ by quarter turns only: every row of
// a x b^T has a component above the agreement in size.
bool agreeUpToQuarterTurns(const engine::Frame3D& a, const engine::Frame3D& b) {
  // A quarter turn about z leaves one entry of size 1 in each row and agrees; an eighth turn gives
  // 0.707 at best in two rows and does not.
  for (int i = 0; i < 3; ++i) {
    bool row = false;
    for (int j = 0; j < 3; ++j) {
      float dot = 0.0f;
      for (int k = 0; k < 3; ++k) dot += a.rotation[i][k] * b.rotation[j][k];
      row = row || std::fabs(dot) > kQuarterTurnAgreement;
    }
    if (!row) return false;
  }
  return true;
}

// Width plus height of the outline's box, used only to rank faces; an empty outline gives 0 and
// sorts last.
float outlineSize(const fold::Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return engine::isBoxEmpty(box) ? 0.0f : (box.xmax - box.xmin) + (box.ymax - box.ymin);
}

}  // namespace

// Picks the face frame that the most other candidates share up to quarter turns, so that the
// extents follow the design's main axes. A solid model brings its own frame, and without a
// candidate the default frame stays.
void designReferenceFrame(const fold::SceneDesign* design, engine::Frame3D* frame) {
  *frame = engine::Frame3D{};
  if (!design) return;
  if (design->solidModel) {
    *frame = design->modelFrame;
    return;
  }
  std::vector<const fold::Face*> candidates;
  if (design->baseFace) candidates.push_back(design->baseFace);
  std::vector<std::pair<float, const fold::Face*>> bySize;
  for (const fold::Face* face = design->faces; face; face = face->nextFace)
    if (face != design->baseFace) bySize.emplace_back(outlineSize(face), face);
  // The stable sort keeps faces of equal size in list order, so the choice does not vary between
  // calls.
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [size, face] : bySize) {
    if (candidates.size() >= static_cast<size_t>(kReferenceCandidates)) break;
    candidates.push_back(face);
  }
  int best = -1, bestCount = -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    int count = 0;
    // Counting only later candidates is enough: if the first, third and fourth of four agree, they
    // count 2, 1 and 0, and the first wins.
    for (size_t j = i + 1; j < candidates.size(); ++j)
      count += agreeUpToQuarterTurns(candidates[i]->frame, candidates[j]->frame) ? 1 : 0;
    // Strictly more, so ties go to the earlier candidate, with the base face ahead of the larger
    // ones.
    if (count > bestCount) {
      bestCount = count;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) *frame = candidates[static_cast<size_t>(best)]->frame;
}

// The returned pointer tells which axes the box is in: the caller's frame when the design's own
// were used, null for the scene's.
const engine::Frame3D* designExtentsInFrame(engine::EngineContext* workspace, fold::SceneDesign* design,
                                            bool includeInvisible, engine::Frame3D* frame,
                                            engine::Box3D* out) {
  *out = engine::Box3D{};
  const fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!frame) {
    fold::getDesignExtents(workspace, design, design, includeInvisible, nullptr, out);
    return nullptr;
  }
  if (scene && scene->extentsInDesignFrame != 0) {
    designReferenceFrame(design, frame);
    fold::getDesignExtents(workspace, design, design, includeInvisible, frame, out);
    return frame;
  }
  *frame = engine::Frame3D{};
  fold::getDesignExtents(workspace, design, design, includeInvisible, nullptr, out);
  return nullptr;
}

}  // namespace render
