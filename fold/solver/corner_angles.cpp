/*
 * Sorts the four-fold corner groups of a design and carries angles over to their flat folds.
 * propagateCornerAngles first rewrites the group list, changing kinds and unlinking groups, so the
 * later steps meet only the corners that are left. The solver step then works on one corner at a
 * time, and the spreading step copies angles between opposite folds, in passes, until nothing
 * changes or the pass limit is reached. The steps write straight into the design's folds and
 * groups. pickFiveFoldVertexFold stands apart and only reads its group.
 */
#include "fold/solver/corner_angles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/points.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/vertex_solvers.h"

namespace fold {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kFlat = kFlatFoldAngle - 1e-5f;
constexpr float kLinedUp = 0.1f;
constexpr float kOffsetsAgree = engine::kPointTolerance;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int16_t kClosingState = 2;
constexpr int kPasses = 5;

bool isFlat(const Fold* f) { return f->angle >= kFlat; }

// The offsets across fold 0's direction from each fold's middle to the
// next one's: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 0.
std::array<float, 4> cornerOffsets(const FoldGroup* g) {
  std::array<float, 4> o{};
  const engine::Point2D u = g->folds[0]->direction;
  for (int k = 0; k < 4; ++k) {
    const engine::Point2D a = g->folds[k]->middle;
    const engine::Point2D b = g->folds[(k + 1) % 4]->middle;
    // The cross product drops the part along u, so the value is near 0 when the two middles line
    // up along fold 0. The four steps go once round the ring, so they add up to 0 apart from
    // rounding.
    o[k] = engine::crossProduct(u, b - a);
  }
  return o;
}

bool isFullCorner(const FoldGroup* g) {
  if (g->kind != kCornerGroup || g->foldCount != 4) return false;
  for (int k = 0; k < 4; ++k)
    if (!g->folds[k]) return false;
  return true;
}

int sharedFaces(const FoldGroup* a, const FoldGroup* b) {
  int n = 0;
  for (int i = 0; i < std::min(a->faceCount, kFoldGroupSlots); ++i)
    if (a->faces[i] &&
        std::find(b->faces.begin(), b->faces.begin() + std::min(b->faceCount, kFoldGroupSlots), a->faces[i]) !=
            b->faces.begin() + std::min(b->faceCount, kFoldGroupSlots))
      ++n;
  return n;
}

void rotateByOne(FoldGroup* g) {
  std::rotate(g->folds.begin(), g->folds.begin() + 1, g->folds.begin() + 4);
  std::rotate(g->faces.begin(), g->faces.begin() + 1, g->faces.begin() + 4);
}

// Step 1: crossings found, half-lined-up corners dropped.
void sortCorners(SceneDesign* design) {
  // slot is the link that leads to the current group, so a group can be unlinked without knowing
  // the one before it. After a drop it stays put, because it already leads to the next group.
  FoldGroup** slot = &design->foldGroups;
  while (*slot) {
    FoldGroup* g = *slot;
    if (g->kind != kCornerGroup) {
      slot = &g->next;
      continue;
    }
    bool drop = !isFullCorner(g);
    for (const FoldGroup* other = design->foldGroups; other && !drop; other = other->next)
      if (other->kind == kEdgeFoldGroup && sharedFaces(g, other) >= 3) drop = true;
    if (!drop) {
      const std::array<float, 4> o = cornerOffsets(g);
      std::array<bool, 4> small{};
      for (int k = 0; k < 4; ++k) small[k] = std::fabs(o[k]) < kLinedUp;
      // Offsets 0.02, 5, -0.05 and -4.97 make a crossing: folds 0 and 1 line up, and so do 2 and
      // 3. If the pairs are 1-2 and 3-0 instead, the group is turned by one so that they also
      // stand at 0-1 and 2-3. A small offset without a small one opposite it drops the corner.
      if (small[0] && small[2]) {
        g->kind = kCrossingGroup;
      } else if (small[1] && small[3]) {
        g->kind = kCrossingGroup;
        rotateByOne(g);
      } else if (small[0] || small[1] || small[2] || small[3]) {
        drop = true;
      }
    }
    if (!drop) {
      slot = &g->next;
      continue;
    }
    *slot = g->next;
    freeFoldGroup(&g);
  }
}

// Runs the fold-angle solver for the one fold at its own angle with only
// the group in the design's list.
void resolveThroughGroup(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* group, Fold* fold) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // Holds the selection, the list head and the group's link as they were before the changes below.
  // The destructor puts them back on every way out; without it the design would be left with a
  // list of one group.
  struct Restore {
    Scene3D* scene;
    SceneDesign* design;
    FoldGroup* group;
    FoldSelectionEntry* selection;
    FoldGroup* groups;
    FoldGroup* next;
    FoldSelectionEntry* entry;
    FoldSolveWork work{};
    ~Restore() {
      freeFoldSolveWork(&work);
      freeSelectionEntry(&entry);
      scene->foldSelection = selection;
      group->next = next;
      design->foldGroups = groups;
    }
  } restore{scene, design, group, scene->foldSelection, design->foldGroups, group->next, newSelectionEntry()};
  restore.entry->design = design;
  restore.entry->fold = fold;
  scene->foldSelection = restore.entry;
  group->next = nullptr;
  design->foldGroups = group;
  calcFoldGroupAngles(workspace, 0, fold->angle * kRadiansToDegrees, &restore.work);
}

// Step 2: the fold after the one flat (or the one closing) fold of a corner
// is solved again at its own angle.
void resolveCorners(engine::EngineContext* workspace, SceneDesign* design) {
  std::vector<FoldGroup*> corners;
  for (FoldGroup* g = design->foldGroups; g; g = g->next)
    if (isFullCorner(g)) corners.push_back(g);
  for (FoldGroup* g : corners) {
    int flat = 0, closing = 0, flatAt = -1, closingAt = -1;
    for (int k = 0; k < 4; ++k) {
      if (isFlat(g->folds[k])) ++flat, flatAt = k;
      if (g->folds[k]->broken == kClosingState) ++closing, closingAt = k;
    }
    // With only fold 3 flat, fold 0 is solved, as (3 + 1) % 4 is 0. A closing fold counts only
    // when no fold is flat, and a corner with two flat folds is left to the spreading step.
    int at = -1;
    if (flat == 1) at = flatAt;
    else if (flat == 0 && closing == 1) at = closingAt;
    if (at >= 0) resolveThroughGroup(workspace, design, g, g->folds[(at + 1) % 4]);
  }
}

void takeAngles(Fold* to, const Fold* from) {
  to->angle = from->angle;
  to->valueF = from->valueF;
  to->valueS = from->valueS;
}

// Step 3, one corner: flat folds take their folded opposite's angle.
bool spreadCorner(FoldGroup* g) {
  const std::array<float, 4> o = cornerOffsets(g);
  bool changed = false;
  bool paired = false;
  for (int k = 0; k < 4; ++k) {
    const int opposite = (k + 2) % 4;
    if (std::fabs(std::fabs(o[k]) - std::fabs(o[opposite])) > kOffsetsAgree) continue;
    // One agreeing pair is enough to rule out the outline fallback below, even when no angle
    // changes.
    paired = true;
    Fold* f = g->folds[k];
    const Fold* other = g->folds[opposite];
    if (!isFlat(f) || isFlat(other)) continue;
    // With offsets 2, 1, -2, -1 the steps from folds 0 and 2 run opposite ways, so a flat fold 0
    // facing fold 2 at 1.2 becomes -1.2.
    const bool sameTurn = (o[k] >= 0.0f) == (o[opposite] >= 0.0f);
    f->angle = sameTurn ? other->angle : -other->angle;
    changed = true;
  }
  if (paired) return changed;
  // The fold whose face has the longest outline decides the pair.
  int longest = 0;
  float best = -1.0f;
  for (int k = 0; k < 4; ++k) {
    const float length = g->faces[k] ? engine::itemListLength(g->faces[k]->outline) : 0.0f;
    if (length > best) best = length, longest = k;
  }
  Fold* a = g->folds[longest];
  Fold* b = g->folds[(longest + 2) % 4];
  if (isFlat(a) && !isFlat(b)) takeAngles(a, b), changed = true;
  else if (isFlat(b) && !isFlat(a)) takeAngles(b, a), changed = true;
  return changed;
}

}  // namespace

void propagateCornerAngles(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  sortCorners(design);
  if (workspace) resolveCorners(workspace, design);
  // An angle taken in one corner can be passed on by another corner that holds the same fold,
  // which may need a further pass. spreadCorner stands first in the "or" below so that it runs for
  // each corner.
  for (int pass = 0; pass < kPasses; ++pass) {
    bool changed = false;
    for (FoldGroup* g = design->foldGroups; g; g = g->next)
      if (isFullCorner(g)) changed = spreadCorner(g) || changed;
    if (!changed) break;
  }
}

int32_t pickFiveFoldVertexFold(const FoldGroup* group) {
  if (!group || group->foldCount != 5) return 0;
  std::array<Fold*, 5> folds{};
  for (int k = 0; k < 5; ++k) {
    if (!group->folds[k]) return 0;
    folds[k] = group->folds[k];
  }
  std::array<float, 5> sines{}, cosines{};
  vertexSectorAngles(group->kind, folds, group->vertex, 0, sines, cosines);
  std::array<float, 5> sectors{};
  // Dropping the sign gives each sector as 0 to pi. Sectors 1.5, 1.0, 0.8, 1.4 and 1.58 give the
  // sums 2.5, 1.8, 2.2, 2.98 and 3.08; the second is the smallest, so the answer is fold 2.
  for (int k = 0; k < 5; ++k) sectors[k] = std::fabs(std::atan2(sines[k], cosines[k]));
  int32_t best = 0;
  float smallest = 0.0f;
  for (int k = 0; k < 5; ++k) {
    float sum = sectors[k] + sectors[(k + 1) % 5];
    if (k == 0 && sum >= kTwoPi) sum = kTwoPi;
    if (k == 0 || sum < smallest) smallest = sum, best = (k + 1) % 5;
  }
  return best;
}

}  // namespace fold
