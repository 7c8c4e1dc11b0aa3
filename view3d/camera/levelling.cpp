/*
 * Brings designs to rest on a level by reducing them to a few support points and iterating on
 * those alone. levelDesigns settles which designs are selected, findLevelRotation gathers the
 * support through lowestPointsByDirection and builds one rotation pass by pass, and the designs
 * themselves are turned once, at the end. The points are read through the selection marks, so the
 * selection has to stand before the search begins.
 */
#include "view3d/camera/levelling.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "fold/model/face.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/design_selection.h"
#include "view3d/camera/camera_fitting.h"

namespace render {

using engine::Frame3D;
using engine::Point3D;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kLevelPasses = 20;
// Height differences in model units: the passes stop once the difference is down to the first, and
// a search that ends above the second answers 0.
constexpr float kLevelEnough = 5e-4f;
constexpr float kLevelFailed = 0.5f;
constexpr float kFitMargin = 0.3f;

bool marked(const fold::SceneDesign* d) { return d->state[fold::kStateSelection] != 0; }

// Every point of a marked design, through its frames.
template <class Visit>
void forDesignPoints(const fold::SceneDesign& design, Visit&& visit) {
  if (design.solidModel) {
    for (const fold::Mesh* mesh = design.solidModel->meshes; mesh; mesh = mesh->nextMesh)
      for (int32_t v = 0; v < mesh->vertexCount; ++v) {
        const float* p = mesh->vertices + 3 * v;
        Point3D placed;
        engine::transformPoint3D({p[0], p[1], p[2]}, design.frame, &placed);
        visit(placed);
      }
    return;
  }
  for (const fold::Face* face = design.faces; face; face = face->nextFace)
    for (const engine::Item* item = face->outline; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      // Only start points are visited, which reaches each corner once where the lines run head to
      // tail round the face.
      const engine::Point2D& s = static_cast<const engine::LineItem*>(item)->geometry.start;
      Point3D onFace, placed;
      engine::transformPoint2DTo3D(s, face->frame, &onFace);
      engine::transformPoint3D(onFace, design.frame, &placed);
      visit(placed);
    }
}

// The rotation by `turn` about the horizontal axis (ex, ey, 0).
Frame3D tiltAbout(float ex, float ey, float turn) {
  Frame3D tilt;
  engine::makeAxisRotation({ex, ey, 0.0f}, turn + kPi, &tilt);
  return tilt;
}

}  // namespace

std::vector<Point3D> lowestPointsByDirection(engine::EngineContext* workspace, int n, float angle) {
  std::vector<Point3D> kept;
  const fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || n <= 0) return kept;
  for (int j = 0; j < n; ++j) {
    const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(n);
    const Frame3D tilt = tiltAbout(std::cos(theta), std::sin(theta), angle);
    float best = 1e10f;
    Point3D lowest{};
    bool found = false;
    for (const fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (!marked(d)) continue;
      forDesignPoints(*d, [&](const Point3D& p) {
        Point3D tilted;
        engine::transformPoint3D(p, tilt, &tilted);
        // Strictly lower, so among points of equal height the first one met stays.
        if (tilted.z < best) {
          best = tilted.z;
          lowest = p;
          found = true;
        }
      });
    }
    if (!found) continue;
    // Neighbouring tilts often rest on the same corner, so the result can hold far fewer than n
    // points.
    const bool again = std::any_of(kept.begin(), kept.end(),
                                   [&](const Point3D& k) { return engine::pointsCoincide3D(k, lowest); });
    if (!again) kept.push_back(lowest);
  }
  return kept;
}

int32_t findLevelRotation(engine::EngineContext* workspace, int n, float angle, Frame3D* frame) {
  engine::setIdentity3D(frame);
  const std::vector<Point3D> support = lowestPointsByDirection(workspace, n, angle);
  if (support.empty() || n <= 0) return 0;
  // Limits one pass to 0.6 of the allowed turn: 21 degrees for 35, so a steep start is taken in
  // several passes.
  const float stepLimit = 0.6f * angle;
  struct Direction {
    float ex, ey, fx, fy, centreU;
  };
  std::vector<Direction> directions;
  for (int i = 0; i < n; ++i) {
    const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    // (fx, fy) is the horizontal direction square to the axis (ex, ey); u below is a point's
    // position along it, and so its lever arm when turning about that axis.
    Direction d{std::cos(theta), std::sin(theta), std::sin(theta), -std::cos(theta), 0.0f};
    float low = 1e30f, high = -1e30f;
    for (const Point3D& p : support) {
      const float u = d.fx * p.x + d.fy * p.y;
      low = std::min(low, u);
      high = std::max(high, u);
    }
    // The middle comes from the unturned support points and stays fixed through all passes.
    d.centreU = (low + high) / 2.0f;
    directions.push_back(d);
  }
  // Above kLevelEnough, so that the first pass runs; it also makes the search answer 0 if that
  // pass finds no usable direction.
  float y = 1.0f;
  for (int pass = 0; pass < kLevelPasses && std::fabs(y) > kLevelEnough; ++pass) {
    std::vector<Point3D> placed(support.size());
    for (size_t k = 0; k < support.size(); ++k) engine::transformPoint3D(support[k], *frame, &placed[k]);
    // The direction whose two lowest points, one each side of its centre,
    // differ most in height.
    int bestDirection = -1;
    float bestScore = -1e30f, firstZ = 0.0f, secondZ = 0.0f, firstU = 0.0f, secondU = 0.0f;
    for (size_t i = 0; i < directions.size(); ++i) {
      const Direction& d = directions[i];
      bool haveL = false, haveM = false;
      float lValue = 1e30f, mValue = 1e30f, lz = 0, mz = 0, lu = 0, mu = 0;
      for (const Point3D& p : placed) {
        const float u = d.fx * p.x + d.fy * p.y;
        // The small bonus for distance from the centre settles near ties in favour of the outer
        // point: at equal height, points 10 and 50 away get -0.01 and -0.05, and the second wins.
        const float value = p.z - 0.001f * std::fabs(u - d.centreU);
        if (u < d.centreU) {
          if (value < lValue) lValue = value, lz = p.z, lu = u, haveL = true;
        } else if (value < mValue) {
          mValue = value, mz = p.z, mu = u, haveM = true;
        }
      }
      if (!haveL || !haveM) continue;
      // mu is at least centreU and lu is below it, so the spread is positive. It lifts the wider
      // pair when the height differences are nearly equal; a spread of 100 adds 0.04.
      const float score = std::fabs(mz - lz) + 0.0004f * (mu - lu);
      if (score > bestScore) {
        bestScore = score;
        bestDirection = static_cast<int>(i);
        firstZ = lz, secondZ = mz, firstU = lu, secondU = mu;
      }
    }
    // Happens when no direction has points on both sides of its centre. A single support point
    // lies on its own centre everywhere, so y stays 1 and the answer is 0.
    if (bestDirection < 0) break;
    y = secondZ - firstZ;
    // The slope between the two points: a rise of 10 over a run of 10 asks for 45 degrees, cut to
    // 21 when the largest turn is 35.
    const float tilt = std::clamp(std::atan2(y, secondU - firstU), -stepLimit, stepLimit);
    const Direction& d = directions[static_cast<size_t>(bestDirection)];
    const Frame3D turn = tiltAbout(d.ex, d.ey, tilt);
    Frame3D next;
    engine::composeTransforms3D(*frame, turn, &next);
    // Keeps rounding from up to 20 composed turns from building up into a stretch or skew of the
    // designs.
    engine::orthonormalize3D(&next);
    *frame = next;
  }
  // y was measured at the start of the last pass, before that pass's own turn.
  if (std::fabs(y) > kLevelFailed) return 0;
  // The total turn of the rotation: trace = 1 + 2 cos(turn).
  const auto& r = frame->rotation;
  // Rounding can carry the cosine just past 1, where acos gives no number. A turn of 30 degrees
  // has trace 2.732, hence 0.866 and 30 degrees again.
  const float cosine = std::clamp((r[0][0] + r[1][1] + r[2][2] - 1.0f) / 2.0f, -1.0f, 1.0f);
  return std::acos(cosine) < angle ? 1 : 0;
}

void levelDesigns(engine::EngineContext* workspace, engine::EngineView* view) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !scene->designs) return;
  // Remembers whether the selection was made only for this command, so that the end can clear it
  // again.
  const bool madeHere = scene->selectedDesigns == nullptr;
  if (madeHere) fold::setDesignSelection(workspace, scene->designs);
  else fold::spreadSelectionThroughMates(workspace);
  Frame3D level;
  (void)findLevelRotation(workspace, kLevelDirections, kLevelLargestAngle, &level);
  // The frame is applied whatever the search answered; it is the identity when no support point
  // was found.
  fold::transformSelectedDesigns3D(workspace, level);
  fold::freeSceneShadow(workspace);
  if (madeHere) fold::setDesignSelection(workspace, nullptr);
  else fold::syncSelectionMarks(workspace);
  if (view) zoomViewToFit(workspace, view, view->displayWidth, view->displayHeight, kFitDesigns, kFitMargin);
}

}  // namespace render
