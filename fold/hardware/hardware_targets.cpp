/*
 * Works out where hardware meets the faces of a 3D scene and places copies of it there. The target
 * search drops far faces by a sphere test, carries the model's vertices into the axes of each near
 * face to get a footprint, and scores the faces whose holes lie under it. The side test and the
 * frame builder work only on what they are passed, while the copying step reads the scene's
 * HardwareAnalysis and appends to the scene's designs. Throughout, composeTransforms3D(a, b)
 * stands for a applied first, then b.
 */
#include "fold/hardware/hardware_targets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_analysis.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

// Faces with this mark are passed over by the target search.
constexpr int16_t kDroppedFace = 99;

// Starts inside out, so the first point taken in by min and max sets all four sides. A box round a
// single point has xmax equal to xmin and does not count as empty.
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
  // A tree box whose xmin is 1e10 or more counts as not filled in, and the hole's items are
  // measured instead.
  if (hole->tree && hole->tree->box.xmin < 1e10f) {
    const engine::BoundingBox& b = hole->tree->box;
    return {b.xmin, b.ymin, b.xmax, b.ymax};
  }
  return boxOfItems(hole->items);
}

// Boxes that only touch do not overlap: with x from 0 to 10 and from 10 to 20, the test 10 < 10
// fails.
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
  // Without a display node the radius is half the diagonal of the outline's box, 25 for a box of
  // 30 x 40, and the centre lies in the face's plane at z 0.
  const Box2 box = boxOfItems(face->outline);
  if (box.empty()) return false;
  *centre = {box.midX(), box.midY(), 0.0f};
  *radius = 0.5f * std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
  return true;
}

}  // namespace

// The three outputs are cleared first and then set only together with a new best design, so they
// always belong to the design returned. Each face must pass the sphere test, have a footprint and
// have a hole under it before it is scored.
SceneDesign* findHardwareTarget(engine::EngineContext* workspace, const SceneDesign* hardware, Face** face,
                                engine::Loop** lowerHole, engine::Loop** upperHole) {
  *face = nullptr;
  *lowerHole = *upperHole = nullptr;
  Scene3D* scene = sceneOf(workspace);
  const SolidModel* model = hardware ? getDesignModel(hardware) : nullptr;
  if (!scene || !model) return nullptr;
  const int32_t kind = model->kind;
  // The model's centre carried by the hardware's frame; both the sphere test and the depth of a
  // face are measured from this point.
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
      // Radii of 50 and 20 pass up to a distance just under 70; at 70 the spheres only touch and
      // the face is dropped. This spares far faces the walk over all vertices.
      if (engine::pointDistance3D(mapped, reference) >= radius + model->radius) continue;

      // The hardware's footprint on the face's plane.
      Frame3D faceInverse, toFace;
      engine::invertTransform3D(candidate->frame, &faceInverse);
      // One frame for both steps, out of the hardware and into the face's axes, so each vertex is
      // transformed once and its z is its distance from the face's plane.
      engine::composeTransforms3D(hardware->frame, faceInverse, &toFace);
      const float t =
          kind < kHandHoldHardwareKind ? 0.8f * design->caliper + 1.5f : 2.0f * design->caliper + 10.0f;
      // The reach is never below 4.5. For a kind below kHandHoldHardwareKind a caliper of 3 gives
      // 0.8 x 3 + 1.5 = 3.9, raised to 4.5, and a caliper of 5 gives 5.5; for the other kinds a
      // caliper of 3 gives 16.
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
        // Later holes are compared with the middle of the first hole found, which does not move; a
        // hole at the same height goes to upper. With a single hole, lower and upper are the same.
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
        // The depth counts on either side of the plane. A depth of 2 on a face of 200 x 100 scores
        // 2 + 0.05 x 200 = 12, so a large face can beat a slightly deeper small one.
        score = std::fabs(local.z) + 0.05f * std::max(size.xmax - size.xmin, size.ymax - size.ymin);
      } else {
        const Box2 box = holeBox(lower);
        Point3D at, normal;
        if (!mapFacePointToWorld(design, candidate, {box.midX(), box.midY()}, &at, &normal)) continue;
        // Here the depth keeps its sign, and the normal at the lower hole can turn it: a depth of
        // 5 with the normal exactly against the hardware's z axis scores -5.
        score = local.z * engine::dotProduct3D(normal, hardwareZ);
      }
      const bool greatest = kind <= kHandHoldHardwareKind;
      // The first face with a hole must be taken whatever its score, because bestScore starts at 0
      // and a smallest score may well be above that. Of the scores 4 and -3, kind
      // kHandHoldHardwareKind keeps 4 and the kinds above it keep -3. The strict comparisons leave
      // a tie with the earlier face.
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

namespace {

// The mesh vertices of the design's model carried by `frame`, then out of
// `faceFrame`, visited in turn.
template <typename Visit>
void visitVerticesInFace(const SceneDesign* design, const Frame3D& frame, const Frame3D& faceFrame,
                         Visit visit) {
  const SolidModel* model = getDesignModel(design);
  if (!model) return;
  for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    if (!mesh->vertices) continue;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
      Point3D p{mesh->vertices[3 * i], mesh->vertices[3 * i + 1], mesh->vertices[3 * i + 2]};
      engine::transformPoint3D(p, frame, &p);
      engine::inverseTransformPoint3D(p, faceFrame, &p);
      visit(p);
    }
  }
}

Frame3D faceFrameInScene(const SceneDesign* design, const Face* face) {
  Frame3D out;
  engine::composeTransforms3D(face->frame, design->frame, &out);
  return out;
}

// Counts from 0, and gives -1 for a face that is not in the design. faceAt answers -1 with null,
// so the two can be chained without a test between them.
int faceIndexIn(const SceneDesign* design, const Face* face) {
  int index = 0;
  for (const Face* f = design->faces; f; f = f->nextFace, ++index)
    if (f == face) return index;
  return -1;
}

// Also null when the design has fewer faces than the index asks for.
const Face* faceAt(const SceneDesign* design, int index) {
  const Face* f = design->faces;
  for (int i = 0; f && i < index; ++i) f = f->nextFace;
  return index >= 0 ? f : nullptr;
}

}  // namespace

bool classifyMeshSide(const SceneDesign* hardware, const Frame3D& hardwareFrame, const Frame3D& faceFrame,
                      float thickness, const engine::Item* outline, Point2D* side, Point3D* sideInFrame) {
  *side = {};
  *sideInFrame = {};
  if (!hardware) return false;
  const float reach = 0.8f * thickness + 1.5f;
  Box2 m;
  visitVerticesInFace(hardware, hardwareFrame, faceFrame, [&](const Point3D& p) {
    if (std::fabs(p.z) > reach) return;
    m.xmin = std::min(m.xmin, p.x);
    m.xmax = std::max(m.xmax, p.x);
    m.ymin = std::min(m.ymin, p.y);
    m.ymax = std::max(m.ymax, p.y);
  });
  const Box2 b = boxOfItems(outline);
  if (m.empty() || b.empty()) return false;
  constexpr float kTolerance = engine::kPointTolerance;
  // Touching an edge is not enough, the hardware must also end before the middle. With the outline
  // from 0 to 100 in x, hardware from -1 to 20 is on the left, while hardware from -1 to 60 is
  // not. The x sides are tried first, so hardware in a corner gets an x side.
  if (m.xmin <= b.xmin + kTolerance && m.xmax < b.midX())
    *side = {-1.0f, 0.0f};
  else if (m.xmax >= b.xmax - kTolerance && m.xmin > b.midX())
    *side = {1.0f, 0.0f};
  else if (m.ymin <= b.ymin + kTolerance && m.ymax < b.midY())
    *side = {0.0f, -1.0f};
  else if (m.ymax >= b.ymax - kTolerance && m.ymin > b.midY())
    *side = {0.0f, 1.0f};
  else
    return false;
  engine::transformVector3D({side->x, side->y, 0.0f}, faceFrame, sideInFrame);
  return true;
}

void makeHardwareFrame(const Point3D& direction, Point3D* point, const Point3D& target, const Face* face,
                       const Frame3D& faceFrame, float thickness, const Point3D& origin, bool useDirection,
                       bool reverse, Point3D* normal, Frame3D* frame) {
  // The point has to be settled before z is turned, since the turn depends on where the target
  // lies from it. Without a face or an outline section the caller's point is used as it came.
  if (face && face->outlineSection) {
    const engine::BoundingBox& box = face->outlineSection->box;
    engine::transformPoint2DTo3D({(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f}, faceFrame,
                                 point);
  }
  Point3D z{faceFrame.rotation[2][0], faceFrame.rotation[2][1], faceFrame.rotation[2][2]};
  Point3D toTarget;
  engine::unitVectorBetween3D(*point, target, &toTarget);
  const float dot = engine::dotProduct3D(z, toTarget);
  // A dot of exactly 0 turns z with reverse and leaves it without, so the two settings give
  // opposite axes for every target.
  if ((reverse && dot >= 0.0f) || (!reverse && dot < 0.0f)) engine::negateVector3D(&z);
  const Point3D q = useDirection ? direction : Point3D{0.0f, 0.0f, 1.0f};
  Point3D x;
  // When q runs along z the two span no plane and there is no normal to take. With the default q
  // and z both (0, 0, 1), x becomes (1, 0, 0) and y then (0, 1, 0).
  if (engine::unitNormal3D(q, z, &x) < 1e-5f) x = {1.0f, 0.0f, 0.0f};
  Point3D y;
  engine::unitNormal3D(z, x, &y);
  // The rows are the axes, the same layout from which z was read above.
  frame->rotation = {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
  // Measured from the origin passed in, not from the point: a thickness of 4 moves the frame 2
  // along the turned z.
  engine::offsetPoint3D(origin, z, thickness / 2.0f, &frame->translation);
  *normal = z;
}

SceneDesign* addHardwareDesignCopies(engine::EngineContext* workspace, StateSnapshot* snapshot,
                                     SceneDesign* target, SceneDesign** second) {
  if (second) *second = nullptr;
  Scene3D* scene = sceneOf(workspace);
  HardwareAnalysis* analysis = scene ? scene->hardwareAnalysis : nullptr;
  if (!analysis || !target) return nullptr;
  Frame3D transform;
  if (target != analysis->targetDesign && analysis->targetDesign && analysis->targetFace) {
    // Faces are matched by their place in the list, the third face to the third, so both designs
    // must list their faces in the same order.
    const Face* other = faceAt(target, faceIndexIn(analysis->targetDesign, analysis->targetFace));
    if (other) {
      Frame3D inverse;
      // Undoes the analysis's face and then applies the matching face of the target, so a part
      // keeps its position relative to the face.
      engine::invertTransform3D(faceFrameInScene(analysis->targetDesign, analysis->targetFace), &inverse);
      engine::composeTransforms3D(inverse, faceFrameInScene(target, other), &transform);
    }
  }
  SceneDesign* made[2] = {nullptr, nullptr};
  for (int i = 0; i < 2 && i < analysis->hardwareCount; ++i) {
    SceneDesign* part = analysis->hardwareDesigns[i];
    SolidModel* model = part ? part->solidModel : nullptr;
    if (!model) continue;
    bool firstOfModel = true;
    // This must run before the new design is appended; afterwards the new design itself would show
    // the model, and the section would never be copied.
    for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->solidModel == model) firstOfModel = false;
    ++model->useCount;
    SceneDesign* design = newDesign3D();
    if (!design) break;
    engine::composeTransforms3D(part->frame, transform, &design->frame);
    // The model is shared with the part, its meshes are not copied.
    design->solidModel = model;
    appendSceneDesign(workspace, design);
    design->designText =
        copyText(model->fileName ? model->fileName : (model->modelFile ? model->modelFile : ""));
    if (firstOfModel) copyHardwareSection(workspace, part, workspace, design);
    design->outsideMaterial = part->outsideMaterial;
    design->insideMaterial = part->insideMaterial;
    design->hardwareAngles = part->hardwareAngles;
    if (snapshot) recordAddedDesign(workspace, design, snapshot, false);
    // Each part keeps its own slot. When the first part has no model the return value is null
    // although *second may hold a new design.
    made[i] = design;
  }
  if (second) *second = made[1];
  return made[0];
}

}  // namespace fold
