/*
 * Answers which role a fold, face or mate plays in the design's closures, by searching the linked
 * list of fold groups and the closure block with its corners and milk carton tops. Matches are by
 * pointer identity, and a missing design, block or argument gives false, or 0 where an index is
 * returned. The fold queries differ mainly in the group kinds and slot ranges they accept, so a
 * change to one does not carry over to the others. The last function is the exception to this
 * read-only pattern: it uses the glue mate test and then has the closure's fold groups rebuilt.
 */
#include "fold/closure_styles/closure_roles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

// Face slot of a group's fifth face.
constexpr int kFifthFace = 4;

bool isCornerType(uint32_t type) {
  return type == kGluedTrayClosure || type == kInfoldTrayClosure;
}

const FiveFoldClosureData* blockOf(const SceneDesign* design) {
  return design ? design->fiveFoldClosure : nullptr;
}

// Stored counts are clamped to the array size here and in the next two helpers, so a negative or
// oversized count cannot take a loop outside its array.
int32_t entryCount(const FiveFoldClosureData& block) {
  return std::clamp<int32_t>(block.qnclosure, 0, kMaxFiveFoldClosures);
}

int32_t cornerCount(const FiveFoldClosure& entry) {
  return std::clamp<int32_t>(entry.n5folds, 0, kClosureCorners);
}

int32_t groupFolds(const FoldGroup& group) {
  return std::clamp<int32_t>(group.foldCount, 0, kFoldGroupSlots);
}

// Whether the fold sits in the group at a slot in [first, last).
bool inSlots(const FoldGroup& group, const Fold* fold, int32_t first, int32_t last) {
  // The range is cut to the filled slots, and an empty or reversed range finds nothing. The fold
  // must not be null, or it could match an empty slot; the queries below test for that first.
  last = std::min(last, groupFolds(group));
  for (int32_t i = std::max(first, 0); i < last; ++i)
    if (group.folds[i] == fold) return true;
  return false;
}

bool inGroup(const FoldGroup& group, const Fold* fold) {
  return inSlots(group, fold, 0, groupFolds(group));
}

bool faceOfCorner(const FoldCorner& corner, const Face* face) {
  for (const Face* f : corner.faces)
    if (f && f == face) return true;
  return false;
}

bool glueFaceOf(const FoldCorner& corner, const Face** out) {
  // True means only that the stored index is valid; the face handed out may still be null.
  if (corner.glueFaceIndex < 0 || corner.glueFaceIndex >= kCornerFoldSlots) return false;
  *out = corner.faces[corner.glueFaceIndex];
  return true;
}

}  // namespace

int32_t milkTopIndexOfGroup(const SceneDesign* design, const FoldGroup* group) {
  const FiveFoldClosureData* block = blockOf(design);
  // The result 0 stands for the first top as well as for no match or an unsuitable kind, so it
  // does not prove that the group belongs to a top.
  if (!block || !group || !(group->kind == 9 || group->kind > 12)) return 0;
  const int32_t tops = std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops);
  int32_t found = 0;
  for (int32_t t = 0; t < tops; ++t) {
    const MilkCartonTop& top = block->vuvo[t];
    const FoldGroup* slots[10] = {top.cornerGroup[0],  top.cornerGroup[1],  top.cornerGroup[2],
                                  top.cornerGroup[3],  top.midGroup[0],     top.midGroup[1],
                                  top.topFourGroup[0], top.topFourGroup[1], top.topFourGroup[2],
                                  top.topFourGroup[3]};
    // The search does not stop at a match, so a group entered in several tops yields the last of
    // them.
    for (const FoldGroup* slot : slots)
      if (slot == group) found = t;
  }
  return found;
}

bool isClosureFaceInCorner(const SceneDesign* design) {
  const FiveFoldClosureData* block = blockOf(design);
  if (!block || !design->closureData) return false;
  // Elements 5 to 8 are cast to faces without a type check, so these positions must hold faces or
  // null.
  for (int32_t e = 5; e <= 8; ++e) {
    const Face* face = static_cast<const Face*>(design->closureData->elements[e]);
    if (!face) continue;
    for (int32_t i = 0; i < entryCount(*block); ++i) {
      const FiveFoldClosure& entry = block->closures[i];
      if (entry.closureType != kGussetClosure && !isCornerType(entry.closureType)) continue;
      for (int32_t c = 0; c < cornerCount(entry); ++c)
        if (faceOfCorner(entry.corners[c], face)) return true;
    }
  }
  return false;
}

bool isCornerGlueToFace(const SceneDesign* design, const Face* face) {
  const FiveFoldClosureData* block = blockOf(design);
  if (!block || !face) return false;
  for (int32_t i = 0; i < entryCount(*block); ++i) {
    const FiveFoldClosure& entry = block->closures[i];
    if (entry.closureType != kGluedTrayClosure) continue;
    // Every corner slot is examined here, whatever the entry's corner count says.
    for (int32_t c = 0; c < kClosureCorners; ++c) {
      const Face* glue = nullptr;
      if (glueFaceOf(entry.corners[c], &glue) && glue == face) return true;
    }
  }
  return false;
}

bool isCornerFoldSet(const SceneDesign* design, Fold* const* folds) {
  const FiveFoldClosureData* block = blockOf(design);
  if (!block || !folds || !isCornerType(block->blockType)) return false;
  for (int32_t i = 0; i < entryCount(*block); ++i) {
    for (const FoldCorner& corner : block->closures[i].corners) {
      // The caller's array must hold at least this many folds, since the stored count alone
      // decides how far it is read.
      const int32_t n = std::min<int32_t>(corner.foldCount, kCornerFoldSlots);
      if (n <= 0) continue;
      // The score counts equal pairs, so the order of the folds does not matter. Five folds
      // containing the corner's first four give exactly 4; a fold listed twice would be counted
      // twice, so the list should hold each one once.
      int32_t score = 0;
      for (int32_t k = 0; k < 4; ++k)
        for (int32_t j = 0; j < n; ++j)
          if (corner.folds[k] && corner.folds[k] == folds[j]) ++score;
      if (score == 4) return true;
    }
  }
  return false;
}

bool isCornerGlueMate(const Mate* mate, const Mate* other) {
  if (!mate || !other) return false;
  const FiveFoldClosureData* block = blockOf(mate->design);
  if (!block) return false;
  for (int32_t i = 0; i < entryCount(*block); ++i) {
    const FiveFoldClosure& entry = block->closures[i];
    // The type is tested per entry, not on the whole block as isCornerFoldSet does.
    if (!isCornerType(entry.closureType)) continue;
    for (int32_t c = 0; c < cornerCount(entry); ++c) {
      const FoldCorner& corner = entry.corners[c];
      const Face* glue = nullptr;
      if (!glueFaceOf(corner, &glue)) continue;
      const Face* fifth = corner.faces[kFifthFace];
      // The two mates may come in either order, one on the glue face and the other on the fifth.
      if ((mate->face == fifth && other->face == glue) || (mate->face == glue && other->face == fifth))
        return true;
    }
  }
  return false;
}

bool isMateOnClosureGroup(const SceneDesign* design, const Mate* mate) {
  const FiveFoldClosureData* block = blockOf(design);
  // Only the mate's first group link is compared; further links do not count.
  if (!block || !mate || mate->groupCount <= 0 || !mate->foldGroupLinks[0]) return false;
  for (int32_t i = 0; i < entryCount(*block); ++i)
    for (const FoldGroup* group : block->closures[i].foldGroups)
      if (group == mate->foldGroupLinks[0]) return true;
  return false;
}

bool isMilkTopMatePair(const Mate* mate, const Mate* other) {
  if (!mate || !other) return false;
  const FiveFoldClosureData* block = blockOf(mate->design);
  if (!block || block->blockType != kMilkCartonBlock) return false;
  const int32_t tops = std::clamp<int32_t>(block->nMilkVuvo, 0, kMilkCartonTops);
  for (int32_t t = 0; t < tops; ++t) {
    // The count starts afresh for each top, so two matching corner groups must belong to the same
    // one. A group counts once even when both of its tested faces match.
    int32_t count = 0;
    for (int32_t g = 0; g < 4; ++g) {
      const FoldGroup* group = block->vuvo[t].cornerGroup[g];
      if (!group) continue;
      const Face* first = group->faces[0];
      const Face* fifth = group->faces[kFifthFace];
      const auto holds = [&](const Face* f) { return f && (f == mate->face || f == other->face); };
      if (holds(first) || holds(fifth)) ++count;
    }
    if (count >= 2) return true;
  }
  return false;
}

bool isCornerMatePair(const Mate* mate) {
  // The state and the partner are tested before the partner's face is read.
  if (!mate || mate->state == 0 || !mate->partner) return false;
  const FiveFoldClosureData* block = blockOf(mate->design);
  if (!block) return false;
  const Face* face = mate->face;
  const Face* partnerFace = mate->partner->face;
  for (int32_t i = 0; i < entryCount(*block); ++i) {
    for (int32_t c = 0; c < kClosureCorners; ++c) {
      const FoldCorner& corner = block->closures[i].corners[c];
      // Two of a corner's folds must border either mate's face. A fold lying between the two faces
      // scores once, so it is not enough by itself.
      int32_t score = 0;
      for (const Fold* fold : corner.folds) {
        if (!fold) continue;
        if (fold->face1 == face || fold->face2 == face || fold->face1 == partnerFace ||
            fold->face2 == partnerFace)
          ++score;
      }
      if (score >= 2) return true;
    }
  }
  return false;
}

bool isInnerGroupFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    const int32_t n = groupFolds(*g);
    // Kinds 8 and 12 leave out their first and last folds, so a group of five matches at slots 1
    // to 3. Kind 13 leaves out only the first.
    if ((g->kind == 8 || g->kind == 12) && inSlots(*g, fold, 1, n - 1)) return true;
    if (g->kind == 13 && inSlots(*g, fold, 1, n)) return true;
  }
  return false;
}

bool isGroupedFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    const int32_t k = g->kind;
    if ((k == 8 || k == 9 || k == 12 || k == 13 || k == 14) && inGroup(*g, fold)) return true;
  }
  const FiveFoldClosureData* block = blockOf(design);
  if (!block) return false;
  // Folds in the first row of the extra gable table count as grouped although they may be in no
  // fold group.
  const int32_t n = std::clamp<int32_t>(block->extraGableFoldCount[0], 0, kExtraGableFoldRoom);
  for (int32_t i = 0; i < n; ++i)
    if (block->extraGableFolds[0][i] == fold) return true;
  return false;
}

bool isCoupledFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    const int32_t k = g->kind;
    if ((k == 8 || k == 13 || k == 15) && inGroup(*g, fold)) return true;
    // The end folds of a kind-12 group do not count here, unlike in isGroupedFold, but they can
    // still qualify through a corner below.
    if (k == 12 && inSlots(*g, fold, 1, groupFolds(*g) - 1)) return true;
  }
  const FiveFoldClosureData* block = blockOf(design);
  if (!block) return false;
  for (int32_t i = 0; i < entryCount(*block); ++i) {
    const FiveFoldClosure& entry = block->closures[i];
    for (int32_t c = 0; c < cornerCount(entry); ++c) {
      const FoldCorner& corner = entry.corners[c];
      const int32_t n = std::clamp<int32_t>(corner.foldCount, 0, kCornerFoldSlots);
      for (int32_t j = 0; j < n; ++j)
        if (corner.folds[j] == fold) return true;
    }
  }
  return false;
}

bool isFoldInGroups(const SceneDesign* design, const Fold* fold, bool wide) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    // Kind 15 is considered only on request; the other three kinds match at every filled slot.
    const int32_t k = g->kind;
    if ((k == 8 || k == 12 || k == 13 || (wide && k == 15)) && inGroup(*g, fold)) return true;
  }
  return false;
}

bool isGroupGlueFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == 8 && g->glueFoldIndex >= 0 && g->glueFoldIndex < kFoldGroupSlots &&
        g->folds[g->glueFoldIndex] == fold)
      return true;
  return false;
}

bool isSecondOrFifthGroupFold(const FoldGroup* group, const Fold* fold) {
  // The null test on the fold matters because an empty slot would otherwise match; the fold count
  // is not consulted.
  return group && fold && (group->folds[1] == fold || group->folds[4] == fold);
}

bool isKind15GroupFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == 15 && inGroup(*g, fold)) return true;
  return false;
}

bool isDrivenGroupFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return false;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    const int32_t k = g->kind;
    if ((k == 9 || k == 14) && inGroup(*g, fold)) return true;
    // The range is fixed at slots 1 to 3. In a group of six, isInnerGroupFold would also accept
    // slot 4.
    if (k == 12 && inSlots(*g, fold, 1, 4)) return true;
    // The third and fourth slots whatever the group's fold count.
    if (k == 13 && (g->folds[2] == fold || g->folds[3] == fold)) return true;
  }
  return false;
}

bool regroupCornerGlueMate(engine::EngineContext* workspace, Mate* mate, Mate* other) {
  // A positive glue mate test also proves that both mates, the design and its closure block exist,
  // so the code below uses them without further checks.
  if (!isCornerGlueMate(mate, other) || mate->state != 0) return false;
  SceneDesign* design = mate->design;
  // A negative lookup result falls back to closure entry 0.
  const int32_t index = std::max(findClosureOfMateFace(design, mate), 0);
  // Apart is the default and stands when the block is not a tray type or a face is missing, since
  // no distance can then be measured.
  bool apart = true;
  const FiveFoldClosureData* block = design->fiveFoldClosure;
  if (isCornerType(block->blockType) && mate->face && other->face) {
    engine::Point3D a, b;
    engine::transformPoint2DTo3D(mate->anchor, mate->face->frame, &a);
    engine::transformPoint2DTo3D(other->anchor, other->face->frame, &b);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The limit grows with the caliper but not below 0.2: a caliper of 0.5 gives 1.25, while 0.05
    // would give 0.125 and is raised to 0.2.
    const float threshold = std::max(0.2f, 2.5f * design->caliper);
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < threshold) apart = false;
  }
  get5FoldGroups(workspace, nullptr, nullptr, design, index, nullptr, nullptr, apart ? 1 : 0, true, false);
  // True reports that regrouping was requested, not how it turned out.
  return true;
}

}  // namespace fold
