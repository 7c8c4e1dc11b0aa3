// The folds of a gable top beyond its corner groups: the folds that join
// the gable panels to faces outside the gable, and the folds parallel to
// the top's shortest main fold.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

bool isGableGroup(const FoldGroup* g) {
  return g->kind == kMilkTopFourGroup || g->kind == kMilkCornerGroup || g->kind == kMilkMidGroup;
}

// Scans the used slots of each gable group, not a flag on the fold, so the answer follows the
// groups as they stand at the call.
bool foldInGableGroup(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (!isGableGroup(g)) continue;
    // The stored count is clamped to the slot array, so a negative or oversized count cannot carry
    // the search outside it.
    const int32_t n = std::clamp(g->foldCount, 0, kFoldGroupSlots);
    if (std::find(g->folds.begin(), g->folds.begin() + n, fold) != g->folds.begin() + n) return true;
  }
  return false;
}

bool faceInGableGroup(const SceneDesign* design, const Face* face) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (!isGableGroup(g)) continue;
    const int32_t n = std::clamp(g->faceCount, 0, kFoldGroupSlots);
    if (std::find(g->faces.begin(), g->faces.begin() + n, face) != g->faces.begin() + n) return true;
  }
  return false;
}

// An outside face with its folds from the gable, longest first.
struct ExtraGableFace {
  // The key of the entry; addExtraGableFold keeps one entry per face.
  Face* face = nullptr;
  // Free of duplicates and no longer than kExtraGableFoldRoom. getExtraGableFolds relies on index
  // 0 being the longest.
  std::vector<Fold*> folds;
};

void addExtraGableFold(std::vector<ExtraGableFace>* faces, Face* face, Fold* fold) {
  auto it =
      std::find_if(faces->begin(), faces->end(), [&](const ExtraGableFace& e) { return e.face == face; });
  if (it == faces->end()) {
    faces->push_back({face, {}});
    it = faces->end() - 1;
  }
  // The same group face can sit in several groups or slots, so a fold may arrive here more than
  // once.
  if (std::find(it->folds.begin(), it->folds.end(), fold) != it->folds.end()) return;
  if (it->folds.size() >= static_cast<size_t>(kExtraGableFoldRoom)) return;
  const float length = foldLength(fold);
  // The new fold goes before the first strictly shorter one, so equal lengths keep their order of
  // arrival. With 40 and 20 present, 30 lands between them and another 20 goes last.
  auto at =
      std::find_if(it->folds.begin(), it->folds.end(), [&](const Fold* f) { return foldLength(f) < length; });
  it->folds.insert(at, fold);
}

// Walks the design's fold order for folds with groupFace on one side and a face outside the gable
// on the other. A null groupFace, from an empty slot, adds nothing.
void collectFrom(SceneDesign* design, const Face* groupFace, const char* label,
                 std::vector<ExtraGableFace>* faces) {
  if (!groupFace) return;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    // The face across the fold from groupFace. It is null both for folds that do not touch
    // groupFace and for folds with nothing on their other side.
    Face* other = f->face1 == groupFace ? f->face2 : f->face2 == groupFace ? f->face1 : nullptr;
    // Both tests are needed: a fold may belong to a gable group itself, or merely lead to another
    // face of the gable.
    if (!other || foldInGableGroup(design, f) || faceInGableGroup(design, other)) continue;
    milkTrace(label, static_cast<int>(faces->size()) + 1);
    addExtraGableFold(faces, other, f);
  }
}

// Picks the end farther from the given point, normally the group vertex the fold runs out from; a
// tie gives the start.
engine::Point2D farEnd(const Fold* f, engine::Point2D from) {
  return engine::hypotLength(f->start - from) >= engine::hypotLength(f->end - from) ? f->start : f->end;
}

// Gives null for an index outside the slots, so callers can pass a role index unchecked and test
// the fold instead.
Fold* foldAt(const FoldGroup* g, int32_t index) {
  return index >= 0 && index < kFoldGroupSlots ? g->folds[static_cast<size_t>(index)] : nullptr;
}

// Null sides are skipped before comparing, so two folds that each lack a face are not taken to
// share one.
Face* commonFace(const Fold* a, const Fold* b) {
  if (a->face1 && (a->face1 == b->face1 || a->face1 == b->face2)) return a->face1;
  if (a->face2 && (a->face2 == b->face1 || a->face2 == b->face2)) return a->face2;
  return nullptr;
}

// Compares each axis on its own, so the accepted area is a square around the point and not a
// circle.
bool samePoint(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) < engine::kPointTolerance && std::fabs(a.y - b.y) < engine::kPointTolerance;
}

// acos of the ratio in degrees, 90 when the ratio is not strictly inside
// (-1, 1) or the divisor is 0.
float sideAngle(float dividend, float divisor) {
  if (divisor == 0.0f) return 90.0f;
  const float r = dividend / divisor;
  // Dividing by the radians in one degree gives degrees: a ratio of 0.5 gives 60. The strict bound
  // keeps acos inside its domain.
  return std::fabs(r) < 1.0f ? std::acos(r) / 0.01745329f : 90.0f;
}

}  // namespace

// Collects outside faces from the corner groups first and the top-four groups second, merged by
// face, then deals their folds into the block's two lists. The counts are not reset here, so folds
// are appended to what the block already holds.
void getExtraGableFolds(SceneDesign* design, MilkCartonTop* top) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || !top) return;
  std::vector<ExtraGableFace> faces;
  for (const FoldGroup* g : top->cornerGroup)
    if (g)
      for (size_t s = 1; s <= 3; ++s) collectFrom(design, g->faces[s], "addExtraFaceA %d", &faces);
  for (const FoldGroup* g : top->topFourGroup)
    if (g)
      for (size_t s = 1; s <= 2; ++s) collectFrom(design, g->faces[s], "addExtraFaceB %d", &faces);
  milkTrace("extrafaces %d", static_cast<int>(faces.size()));
  for (const ExtraGableFace& e : faces) {
    for (size_t i = 0; i < e.folds.size(); ++i) {
      // The longest fold of a face goes to list 0 and its others to list 1. A face with folds of
      // 50, 30 and 10 puts 50 in the first list and 30 and 10 in the second.
      const size_t list = i == 0 ? 0 : 1;
      // Held by reference so that the increment below advances the count stored in the block.
      int16_t& count = block->extraGableFoldCount[list];
      if (count < 0 || count >= kExtraGableFoldRoom) continue;
      block->extraGableFolds[list][static_cast<size_t>(count++)] = e.folds[i];
    }
  }
}

// Finds the shortest main fold among the corners, then the corner farthest from it, and from those
// two corners looks up one or two pairs of parallel folds. The result is nParFolds of 0, 2 or 4,
// telling how many entries of parFolds are current.
void getGableParFold(SceneDesign* design, MilkCartonTop* top, const FoldCorner* midCorners,
                     int32_t midCount) {
  if (!design || !top) return;
  top->qParMain = 0;
  float shortest = 1e10f;
  engine::Point2D reference{};
  bool found = false;
  for (int32_t k = 0; k < 4; ++k) {
    const FoldGroup* g = top->cornerGroup[static_cast<size_t>(k)];
    if (!g) continue;
    // The order matters: r == 1 below means the fold came from roleIndexA, which is what qParMain
    // records. As the comparison is strict, equal lengths keep the earlier corner and roleIndexB.
    const std::array<int16_t, 2> roles{g->roleIndexB, g->roleIndexA};
    for (size_t r = 0; r < 2; ++r) {
      const Fold* f = foldAt(g, roles[r]);
      if (!f) continue;
      const float l = foldLength(f);
      if (l < shortest) {
        shortest = l;
        top->skipCorner = static_cast<int16_t>(k);
        top->qParMain = r == 1 ? 1 : 0;
        reference = g->vertex;
        found = true;
      }
    }
  }
  // Starts below zero so that the first corner present is accepted even at distance 0, as when it
  // is the reference corner itself.
  float farthest = -1.0f;
  for (int32_t k = 0; found && k < 4; ++k) {
    const FoldGroup* g = top->cornerGroup[static_cast<size_t>(k)];
    if (g && engine::hypotLength(g->vertex - reference) > farthest) {
      farthest = engine::hypotLength(g->vertex - reference);
      top->farCorner = static_cast<int16_t>(k);
    }
  }

  int16_t recorded = 0;
  // With no corner found above, farCorner and skipCorner still hold earlier values, so both are
  // clamped before they index the array.
  FoldGroup* p = top->cornerGroup[static_cast<size_t>(std::clamp<int16_t>(top->farCorner, 0, 3))];
  FoldGroup* s = top->cornerGroup[static_cast<size_t>(std::clamp<int16_t>(top->skipCorner, 0, 3))];
  Fold* w = p ? foldAt(p, p->roleIndexA) : nullptr;
  Fold* c = p ? foldAt(p, p->infoldIndex) : nullptr;
  if (top->qParMain && s && w && c) {
    const engine::Point2D we = farEnd(w, p->vertex), ce = farEnd(c, p->vertex);
    Fold* bridge = nullptr;
    float best = 0.0f;
    for (Fold* e = design->folds; e; e = e->nextFold) {
      // Measures how far the fold's two ends lie from the outer ends of w and c, trying both
      // directions since a fold may be drawn either way. End gaps of 1 and 0.5 score 1.5.
      const float sum = std::min(engine::hypotLength(e->end - ce) + engine::hypotLength(e->start - we),
                                 engine::hypotLength(e->start - ce) + engine::hypotLength(e->end - we));
      if (!bridge || sum < best) {
        best = sum;
        bridge = e;
      }
    }
    Face* h = commonFace(w, c);
    // The nearest fold exists in almost any design, so it counts as a bridge only within this gap:
    // a caliper of 0.4 allows less than 3.6. The shared face h is needed to tell the bridge's two
    // sides apart below.
    if (bridge && best < 1.5f * design->caliper + 3.0f && h) {
      top->parFolds[0] = foldAt(s, s->infoldIndex);
      top->parFolds[1] = bridge;
      s->parallelMark = 1;
      // Slot 5 of the skipped corner takes the bridge together with the face on its side away from
      // h.
      s->faces[5] = bridge->face1 == h ? bridge->face2 : bridge->face1;
      s->folds[5] = bridge;
      // The first pair stands on its own, even if the search for the second finds nothing.
      recorded = 2;
      const Fold* sc = foldAt(s, s->roleIndexC);
      if (midCorners && midCount == 2 && sc) {
        const float dx = s->vertex.x - p->vertex.x, dy = s->vertex.y - p->vertex.y;
        const float l = engine::hypotLength(s->vertex - p->vertex);
        // Unit vector from the far corner to the skipped one. If both share a vertex it is zero,
        // every dot product below is 0 and no middle fold qualifies.
        const engine::Point2D u = l > 0.0f ? engine::Point2D{dx / l, dy / l} : engine::Point2D{};
        Fold* k = nullptr;
        float least = 0.0f;
        for (int32_t m = 0; m < 2; ++m)
          for (Fold* f : midCorners[m].folds) {
            // The absolute value accepts folds drawn either way. For unit directions, 0.92 allows
            // about 23 degrees away from u.
            if (!f || std::fabs(dot(f->direction, u)) <= 0.92f) continue;
            const float along = (f->middle.x - p->vertex.x) * u.x + (f->middle.y - p->vertex.y) * u.y;
            // Keeps the fold whose middle lies least far along u, so the one nearest the far
            // corner's side.
            if (!k || along < least) {
              least = along;
              k = f;
            }
          }
        const engine::Point2D end = farEnd(sc, s->vertex);
        Fold* o = nullptr;
        float most = 0.0f;
        for (Fold* f = design->folds; f; f = f->nextFold) {
          if (!samePoint(f->start, end) && !samePoint(f->end, end)) continue;
          // Among the folds meeting the outer end of sc, the one reaching farthest along u is
          // kept.
          const float along = (f->middle.x - end.x) * u.x + (f->middle.y - end.y) * u.y;
          if (!o || along > most) {
            most = along;
            o = f;
          }
        }
        if (k) {
          top->parFolds[2] = o;
          top->parFolds[3] = k;
          recorded = 4;
        }
      }
    }
  }
  top->nParFolds = recorded;
  milkTrace("parfolds %d", static_cast<int>(recorded));
  orderMilkTopMidGroups(top);
}

// Recomputes both side angles and reports through the return value: 0 without a group, 100 when
// both angles are within 80 to 100 degrees, 0.1 when neither is under 80 but one is over 100,
// otherwise the raised sideB.
float calcGussetSideAngles(SceneDesign* design, FoldGroup* group) {
  if (!group) return 0.0f;
  std::array<engine::Point2D, 5> d{};
  for (size_t i = 0; i < 5; ++i) d[i] = foldDirectionFrom(group->folds[i], group->vertex);
  const float a = sideAngle(dot(d[3], d[4]), cross(d[0], d[1]));
  const float b = sideAngle(dot(d[0], d[1]), cross(d[3], d[4]));
  float& sideA = group->sideAngleA;
  float& sideB = group->sideAngleB;
  // The two angles trade places when roleIndexA is not 0, so sideAngleA stays tied to the main
  // fold's side.
  sideA = group->roleIndexA != 0 ? b : a;
  sideB = group->roleIndexA != 0 ? a : b;
  // Difference in degrees between the turns on either side of the middle fold: 47 from d[2] to
  // d[3] and 45 from d[1] to d[2] give 2. Beyond role index 2 the sign is reversed.
  float skew =
      (std::atan2(cross(d[2], d[3]), dot(d[2], d[3])) - std::atan2(cross(d[1], d[2]), dot(d[1], d[2]))) /
      0.01745329f;
  if (group->roleIndexA > 2) skew = -skew;
  // Smaller differences count as symmetric and leave middleSkew and the flap side as they were.
  if (std::fabs(skew) > 0.05f) {
    FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
    if (block && std::fabs(skew) > 0.5f) {
      block->topVariant = 16;
      // Keeps the largest skew met so far, since several groups share the block.
      block->topVariantWidth = std::max(block->topVariantWidth, std::fabs(skew));
    }
    group->middleSkew = skew;
    if (skew > 0.0f) {
      // A skew of 2 adds 2 to sideB and 0.6 to sideA. The flap side is chosen only while it is
      // still 0, so an earlier choice survives.
      sideB += skew;
      sideA += 0.6f;
      if (group->qFlapOutside == 0) group->qFlapOutside = 1;
    } else {
      // The skew is negative here, so this lowers sideA: -2 takes 2 degrees off it.
      sideA += skew;
      sideB += 0.6f;
      if (group->qFlapOutside == 0) group->qFlapOutside = 2;
    }
  }
  if (sideA >= 80.0f && sideB >= 80.0f) {
    if (sideA > 100.0f || sideB > 100.0f) {
      sideA += 0.1f;
      sideB += 0.1f;
      return 0.1f;
    }
    if (group->qFlapOutside == 1) sideA += 0.25f;
    if (group->qFlapOutside == 2) sideB += 0.25f;
    return 100.0f;
  }
  // Both angles rise by the same step, larger when sideB itself is short. Angles of 75 and 90
  // become 75.5 and 90.5, and 90.5 is returned.
  const float step = sideB < 80.0f ? 1.0f : 0.5f;
  sideA += step;
  sideB += step;
  return sideB;
}

}  // namespace fold
