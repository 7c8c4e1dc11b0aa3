#include "fold/hardware/hardware_targets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/context/workspace.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/scene3d.h"
#include "fold/solver/face_mapping.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

constexpr int16_t kDroppedFace = 99;

struct Box2 {
  float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
  bool empty() const { return xmax < xmin; }
  float midX() const { return (xmin + xmax) / 2.0f; }
  float midY() const { return (ymin + ymax) / 2.0f; }
};

Box2 boxOfItems(const engine::Item* items) {
  Box2 box;
  pathBox(items, &box.xmin, &box.ymin, &box.xmax, &box.ymax);
  return box;
}

Box2 holeBox(const engine::Loop* hole) {
  if (hole->tree && hole->tree->box.xmin < 1e10f) {
    const engine::BoundingBox& b = hole->tree->box;
    return {b.xmin, b.ymin, b.xmax, b.ymax};
  }
  return boxOfItems(hole->items);
}

bool strictlyOverlap(const Box2& a, const Box2& b) {
  return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// The face's centre in the face's axes and its radius.
bool faceSphere(const Face* face, Point3D* centre, float* radius) {
  if (face->displayNode) {
    const auto& c = face->displayNode->centre;
    *centre = {c[0], c[1], c[2]};
    *radius = face->displayNode->radius;
    return true;
  }
  const Box2 box = boxOfItems(face->outline);
  if (box.empty()) return false;
  *centre = {box.midX(), box.midY(), 0.0f};
  *radius = 0.5f * std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
  return true;
}

}  // namespace

SceneDesign* findHardwareTarget(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                                engine::Loop** lowerHole, engine::Loop** upperHole) {
  *face = nullptr;
  *lowerHole = *upperHole = nullptr;
  Scene3D* scene = sceneOf(workspace);
  const SolidModel* model = hardware ? getDesignModel(hardware) : nullptr;
  if (!scene || !model) return nullptr;
  const int32_t kind = model->kind;
  Point3D reference;
  engine::transformPoint3D({model->centre[0], model->centre[1], model->centre[2]}, hardware->frame,
                           &reference);
  const Point3D hardwareZ{hardware->frame.rotation[2][0], hardware->frame.rotation[2][1],
                          hardware->frame.rotation[2][2]};

  SceneDesign* bestDesign = nullptr;
  float bestScore = 0.0f;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design == hardware) continue;
    for (Face* candidate = design->faces; candidate; candidate = candidate->nextFace) {
      if (candidate->faceMark == kDroppedFace || !candidate->holes) continue;
      Point3D centre, mapped;
      float radius = 0.0f;
      if (!faceSphere(candidate, &centre, &radius)) continue;
      engine::transformPoint3D(centre, candidate->frame, &mapped);
      if (engine::pointDistance3D(mapped, reference) >= radius + model->radius) continue;

      // The hardware's footprint on the face's plane.
      Frame3D faceInverse, toFace;
      engine::invertTransform3D(candidate->frame, &faceInverse);
      engine::composeTransforms3D(hardware->frame, faceInverse, &toFace);
      const float t =
          kind < kHandHoldHardwareKind ? 0.8f * design->caliper + 1.5f : 2.0f * design->caliper + 10.0f;
      const float reach = std::max(4.5f, t);
      Box2 footprint;
      for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
          const float* v = mesh->vertices + 3 * i;
          Point3D p;
          engine::transformPoint3D({v[0], v[1], v[2]}, toFace, &p);
          if (std::fabs(p.z) > reach) continue;
          footprint.xmin = std::min(footprint.xmin, p.x);
          footprint.ymin = std::min(footprint.ymin, p.y);
          footprint.xmax = std::max(footprint.xmax, p.x);
          footprint.ymax = std::max(footprint.ymax, p.y);
        }
      if (footprint.empty()) continue;

      engine::Loop* lower = nullptr;
      engine::Loop* upper = nullptr;
      float middle = 0.0f;
      for (engine::Loop* hole = candidate->holes; hole; hole = hole->next) {
        const Box2 box = holeBox(hole);
        if (box.empty() || !strictlyOverlap(box, footprint)) continue;
        if (!lower) {
          lower = upper = hole;
          middle = box.midY();
        } else if (box.midY() < middle) {
          lower = hole;
        } else {
          upper = hole;
        }
      }
      if (!lower) continue;

      Point3D local;
      engine::inverseTransformPoint3D(reference, candidate->frame, &local);
      float score = 0.0f;
      if (kind < kHandHoldHardwareKind) {
        const Box2 size = candidate->outlineSection && candidate->outlineSection->box.xmin < 1e10f
                              ? Box2{candidate->outlineSection->box.xmin, candidate->outlineSection->box.ymin,
                                     candidate->outlineSection->box.xmax, candidate->outlineSection->box.ymax}
                              : boxOfItems(candidate->outline);
        score = std::fabs(local.z) + 0.05f * std::max(size.xmax - size.xmin, size.ymax - size.ymin);
      } else {
        const Box2 box = holeBox(lower);
        Point3D at, normal;
        if (!mapFacePointToWorld(design, candidate, {box.midX(), box.midY()}, &at, &normal)) continue;
        score = local.z * engine::dotProduct3D(normal, hardwareZ);
      }
      const bool greatest = kind <= kHandHoldHardwareKind;
      if (!bestDesign || (greatest ? score > bestScore : score < bestScore)) {
        bestDesign = design;
        bestScore = score;
        *face = candidate;
        *lowerHole = lower;
        *upperHole = upper;
      }
    }
  }
  return bestDesign;
}

SceneDesign* findHardwareHost(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                              engine::Loop** lowerHole, engine::Loop** upperHole) {
  return findHardwareTarget(workspace, hardware, face, lowerHole, upperHole);
}

}  // namespace fold
