/*
 * Answers questions about the folded model by walking its linked lists and arrays, and works out a
 * few measures of a crease's shape. Relations between folds rest on group roles and fold groups:
 * getParentFace goes through getParentFold, while pairedFold and foldGroupPriority read the
 * design's groups. Nothing is cached, so an answer reflects the lists as they stand at the call.
 */
#include "fold/scene/scene_lookups.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr int16_t kMirroredPair = 4;
constexpr int16_t kVertexTriple = 5;
// The solving priority of each fold-group kind, 0 to 15.
constexpr std::array<int32_t, 16> kGroupPriority{9, 4, 5, 8, 7, 6, 0, 1, 6, 2, 2, 6, 6, 4, 3, 6};
// In a group of kind kVertexTriple the first fold ranks 6, from the table, and its other folds
// rank 7.
constexpr int32_t kLaterTriplePriority = 7;
constexpr int32_t kUnknownKindPriority = 6;

bool isMainFold(const Fold* fold) { return fold->groupRole == 1 || fold->groupRole == 3; }

bool onSide(const Fold* fold, const Face* face) { return fold->face1 == face || fold->face2 == face; }

bool groupHolds(const FoldGroup& group, const Fold* fold) {
  // The count is held to the slots a group has, so the scan stays inside its array whatever
  // foldCount says.
  const int32_t n = std::min<int32_t>(group.foldCount, kFoldGroupSlots);
  for (int32_t i = 0; i < n; ++i)
    if (group.folds[size_t(i)] == fold) return true;
  return false;
}

// The other of the first two folds of the last mirrored pair holding the
// fold; null when no pair does.
Fold* pairPartnerIn(const SceneDesign* design, const Fold* fold) {
  Fold* found = nullptr;
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (g->kind != kMirroredPair || g->foldCount < 2) continue;
    if (g->folds[0] == fold) found = g->folds[1];
    else if (g->folds[1] == fold) found = g->folds[0];
  }
  return found;
}

float lengthOf(const engine::Item* list) { return list ? engine::itemListLength(list) : 0.0f; }

}  // namespace

int32_t getDesignIndex(const engine::EngineContext* workspace, const SceneDesign* design) {
  if (!workspace || !design) return 0;
  return sceneDesignNumber(workspace->scene3d, design);
}

int32_t faceIndexFrom(const Face* first, const Face* face) {
  int32_t n = 1;
  for (const Face* f = first; f; f = f->nextFace, ++n)
    if (f == face) return n;
  return 0;
}

int32_t foldArrayIndex(const FaceCurveData* curve, const Fold* fold) {
  if (!curve || curve->foldCount <= 0 || !curve->folds) return -1;
  for (int32_t i = curve->foldCount - 1; i >= 0; --i)
    if (curve->folds[i] == fold) return i;
  return -1;
}

Fold* getParentFold(const SceneDesign* design, Fold* fold) {
  // A null fold comes back as null, so a caller that passes a real fold gets a real one back on
  // every path.
  if (!fold || fold->groupRole < 2 || !design) return fold;
  Fold* best = nullptr;
  float nearest = 1e10f;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!isMainFold(f)) continue;
    const engine::Item* line = f->joinedLine ? f->joinedLine : f->lineItems;
    const float d = engine::distanceToList(fold->middle, line);
    if (d < nearest) {
      nearest = d;
      best = f;
    }
  }
  return best ? best : fold;
}

Face* getParentFace(const SceneDesign* design, const Face* face) {
  if (!design || !face || face->kind != kSubFace) return nullptr;
  Face* parent = nullptr;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (fold->groupRole != 4 || !onSide(fold, face)) continue;
    // main cannot be null, because getParentFold falls back to the fold it was given.
    const Fold* main = getParentFold(design, fold);
    for (Face* side : {main->face1, main->face2})
      if (side && side->kind == kFaceWithSubFaces) parent = side;
  }
  return parent;
}

Fold* pairedFold(const SceneDesign* design, const SceneDesign* other, Fold* fold) {
  if (Fold* partner = pairPartnerIn(design, fold)) return partner;
  if (other && other != design)
    if (Fold* partner = pairPartnerIn(other, fold)) return partner;
  return fold;
}

int32_t foldGroupPriority(const SceneDesign* design, const Fold* fold) {
  int32_t best = -1;
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next) {
    if (!groupHolds(*g, fold)) continue;
    int32_t priority = kUnknownKindPriority;
    // Kinds outside the table, negative ones included, keep kUnknownKindPriority instead of
    // indexing past it.
    if (g->kind >= 0 && g->kind < static_cast<int32_t>(kGroupPriority.size()))
      priority = kGroupPriority[size_t(g->kind)];
    if (g->kind == kVertexTriple && g->folds[0] != fold) priority = kLaterTriplePriority;
    best = std::max(best, priority);
  }
  return best;
}

float foldSignedAngle(const Fold* fold, float angle) {
  if (!fold || fold->reversed == 0) return angle;
  // Plain negation of 0 would give -0, which compares equal to 0 and so fails a test for a
  // negative angle.
  return angle == 0.0f ? -1e-7f : -angle;
}

std::vector<SceneDesign*> uniqueSourceDesigns(SceneDesign* const* designs, int32_t count) {
  std::vector<SceneDesign*> sources;
  for (int32_t i = 0; designs && i < count; ++i) {
    // A null design counts as having a null source, so the result can hold one null entry.
    SceneDesign* source = designs[i] ? designs[i]->sourceDesign : nullptr;
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  }
  return sources;
}

int32_t pointIndexIn(engine::Point2D point, const engine::Point2D* points, int32_t count) {
  for (int32_t i = 0; points && i < count; ++i)
    if (engine::pointsCoincide(point, points[i])) return i;
  return -1;
}

float sectionExtentStep(const engine::ItemTreeNode* section) {
  if (!section) return 0.0f;
  const engine::BoundingBox& box = section->box;
  // A box of 500 by 300 gives 0.014 x 500 = 7.
  return 0.014f * std::max(box.xmax - box.xmin, box.ymax - box.ymin);
}

int32_t copyNodeName(engine::ChainedString text, char* buffer, int32_t capacity) {
  if (!buffer || capacity < 1) return 0;
  int16_t length = 0;
  // One byte is held back from the copy so that the NUL written at buffer[length] still fits.
  engine::unpackString(text, buffer, capacity - 1, &length);
  buffer[length] = '\0';
  return length;
}

bool getSideTransform(engine::EngineContext* workspace, engine::Transform2D* out) {
  platform::StatusWord status;
  engine::Transform2D t = engine::identityTransform();
  bool mirrored = false;
  if (workspace) {
    float side = 0.0f;
    if (engine::getNumberVariable(&workspace->variables.store, status, "SIDE", side) == 1 && side < 0.0f) {
      t.a = -1.0f;
      mirrored = true;
    }
  }
  if (out) *out = t;
  return mirrored;
}

float creaseBeadDepth(float caliper, float* depth) {
  // Caliper 0.5 gives 0.05 for both results; caliper 1 is capped at a depth of 0.08 and returns
  // 0.06.
  const float d = std::min(0.1f * caliper, 0.08f);
  if (depth) *depth = d;
  return std::min(d, 0.06f);
}

float edgePieceFactor(const engine::Item* first, const engine::Item* second) {
  const float a = lengthOf(first);
  // An empty or zero-length first list gives ratio 0 and so the full 0.36. Lengths 10 and 20 give
  // ratio 2 and 0.18.
  const float ratio = a > 0.0f ? lengthOf(second) / a : 0.0f;
  return ratio > 1.0f ? 0.36f / ratio : 0.36f;
}

void creaseEdgeProfile(float caliper, float angle, bool flatTop, CreaseProfile* out) {
  if (!out) return;
  const float a = std::max(caliper, 0.2f);
  float depth = 0.0f;
  float f = creaseBeadDepth(a, &depth);
  const float turn = std::fabs(angle);
  // An angle of exactly 0 would divide by zero below.
  float t = std::tan(turn);
  if (t == 0.0f) t = 1e-7f;
  const float h = 0.03f * t * a;
  // The bead width f is held to 3 percent of the slope's run across the board, t x a, but not
  // below the point tolerance. At caliper 1 and 45 degrees, f drops from 0.06 to 0.03 and l
  // becomes 1.03.
  if (f > h) f = std::max(h, engine::kPointTolerance);
  const float l = t * a + f;
  const float r = a / 2.0f;
  const float y0 = flatTop ? -r : depth - r;
  // Points 0 to 3 follow the line y = y0 - x / t, cut off at the upper face y = r. With caliper 1,
  // 45 degrees and no flat top, y0 is -0.42, point 1 is (-0.03, -0.39), and point 2 at x = -0.94
  // would reach 0.52 and is cut to 0.5. Points 6 to 11 lie on the lower face.
  auto& p = out->points;
  p[0] = {0.0f, y0};
  p[1] = {-f, std::min(r, y0 + f / t)};
  p[2] = {3 * f - l, std::min(r, y0 - (3 * f - l) / t)};
  p[3] = {2 * f - l, std::min(r, y0 - (2 * f - l) / t)};
  p[4] = {f - l, r};
  p[5] = {-l, r};
  p[6] = {-l, -r};
  p[7] = {f - l, -r};
  p[8] = {2 * f - l, -r};
  p[9] = {-2 * f, -r};
  p[10] = {-f, -r};
  p[11] = {0.0f, -r};
  auto& n = out->normals;
  n[0] = {0.0f, 1.0f};
  // This normal is perpendicular to the sloping line of the points above, whose direction is (-1,
  // 1 / t).
  for (int i = 1; i <= 4; ++i) n[size_t(i)] = {std::cos(turn), std::sin(turn)};
  n[5] = {0.0f, 1.0f};
  for (int i = 6; i < kCreaseProfilePoints; ++i) n[size_t(i)] = {0.0f, -1.0f};
}

}  // namespace fold
