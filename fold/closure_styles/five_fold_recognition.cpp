// Recognising the corner closures of a flat design.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/kernel/fill_clip.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/glue_transform.h"
#include "fold/closure_styles/gusset_dumps.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closure_styles/milk_glue_limits.h"
#include "fold/closures/closure_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"

namespace fold {
namespace {

constexpr int kCrossingRoom = 20;
constexpr float kCollinearDot = 0.97f;
constexpr float kDegree = 0.01745329f;
constexpr float kMinTrayAngle = 0.7330382f;   // 42 degrees
constexpr float kMaxTrayAngle = 0.83775795f;  // 48 degrees
constexpr int16_t kFoldingInClass = 1;
constexpr int16_t kHingeFoldKind = 5;
constexpr int16_t kCutFoldKind = 2;

bool hasFace(const Fold* f, const Face* face) {
  return f && face && (f->face1 == face || f->face2 == face);
}

// The face two folds share: face1/face1, face1/face2, face2/face1, face2/face2.
Face* sharedFace(const Fold* a, const Fold* b) {
  if (!a || !b) return nullptr;
  if (a->face1 && (a->face1 == b->face1 || a->face1 == b->face2)) return a->face1;
  if (a->face2 && (a->face2 == b->face1 || a->face2 == b->face2)) return a->face2;
  return nullptr;
}

// The marks the corner search set on the short folds come off on every way
// out of the recogniser.
struct ShortFoldMarks {
  // count must not exceed the length of folds, because the destructor indexes folds up to it;
  // find5FoldClosure sizes the list to the limit it passes to the corner search.
  std::vector<Fold*> folds;
  int32_t count = 0;
  ~ShortFoldMarks() {
    for (int32_t i = 0; i < count; ++i)
      if (folds[static_cast<size_t>(i)]) folds[static_cast<size_t>(i)]->broken = 0;
  }
};

float angleBetween(const Fold* a, const Fold* b) {
  // The absolute value makes the order of a fold's ends irrelevant, so the result lies between 0
  // and 90 degrees. Capping at 1 keeps acos from returning NaN when rounding lifts the product
  // just above it.
  const float d = std::fabs(dot(a->direction, b->direction));
  return std::acos(std::min(1.0f, d));
}

bool nearDiagonal(float radians) {
  return std::fabs(radians - 45.0f * kDegree) <= 3.0f * kDegree;
}

// Exactly one of its folds in the folding order is a hinge fold and at least
// one is of another kind.
bool singleHinged(const SceneDesign* design, const Face* face) {
  int hinges = 0, others = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!hasFace(f, face)) continue;
    if (f->kind == kHingeFoldKind) {
      ++hinges;
    } else {
      ++others;
    }
  }
  return hinges == 1 && others >= 1;
}

bool touchesCutFold(const SceneDesign* design, const Face* face) {
  for (const Fold* f = design->folds; f; f = f->nextFold)
    if (f->kind == kCutFoldKind && hasFace(f, face)) return true;
  return false;
}

int sharedFoldCount(const FoldCorner& a, const FoldCorner& b) {
  int n = 0;
  for (int i = 0; i < std::min(a.foldCount, kCornerFoldSlots); ++i)
    for (int j = 0; j < std::min(b.foldCount, kCornerFoldSlots); ++j)
      if (a.folds[static_cast<size_t>(i)] &&
          a.folds[static_cast<size_t>(i)] == b.folds[static_cast<size_t>(j)])
        ++n;
  return n;
}

// Signed shoelace area: (0,0), (2,0), (2,1), (0,1) gives 2, and the same points in reverse give
// -2. The closure search uses only the sign, to give its corners one turning direction.
double polygonArea(const engine::Point2D* p, int n) {
  double a = 0.0;
  for (int i = 0; i < n; ++i) {
    const engine::Point2D& u = p[i];
    const engine::Point2D& v = p[(i + 1) % n];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return a * 0.5;
}

// A T-shaped four-fold corner: a collinear pair with both other folds on one
// side of its line.
bool isTShape(const FoldCorner& c) {
  if (c.foldCount < 4) return false;
  const Fold* f[4] = {c.folds[0], c.folds[1], c.folds[2], c.folds[3]};
  for (const Fold* x : f)
    if (!x) return false;
  auto absDot = [](const Fold* a, const Fold* b) { return std::fabs(dot(a->direction, b->direction)); };
  const float d02 = absDot(f[0], f[2]), d13 = absDot(f[1], f[3]);
  if (std::max(d02, d13) <= kCollinearDot) return false;
  const bool first = d02 >= d13;
  const Fold* a = first ? f[0] : f[1];
  const Fold* b = first ? f[2] : f[3];
  const Fold* o1 = first ? f[1] : f[0];
  const Fold* o2 = first ? f[3] : f[2];
  // The line runs from one middle of the collinear pair to the other, and the sign of the cross
  // product tells which side of it a fold is on. For a line along (2,0) and middles at (1,3) and
  // (-1,3) from the corner point both products are 6, so the corner is T-shaped. A product of 0 is
  // on neither side and fails.
  const float lx = b->middle.x - a->middle.x, ly = b->middle.y - a->middle.y;
  auto side = [&](const Fold* o) {
    const float vx = o->middle.x - c.point.x, vy = o->middle.y - c.point.y;
    return lx * vy - ly * vx;
  };
  const float s1 = side(o1), s2 = side(o2);
  return (s1 > 0.0f && s2 > 0.0f) || (s1 < 0.0f && s2 < 0.0f);
}

// The fold-over-fold record of a closure corner: the crossing corner whose
// fold joins two of the corner's faces, turned so that fold comes first.
void addFoldOverFold(const FoldCorner& corner, const FoldCorner* crossing, int32_t crossingCount,
                     std::array<FoldCorner, kClosureCorners>* records, int32_t* count) {
  int chosen = -1, index = -1;
  for (int32_t c = 0; c < crossingCount; ++c) {
    // score[k] counts how many of the corner's face slots hold a face of fold k; 2 means that the
    // fold joins two of them. The highest such slot is taken, and a later crossing corner replaces
    // an earlier one.
    int score[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      const Fold* f = crossing[c].folds[static_cast<size_t>(k)];
      if (!f) continue;
      for (const Face* face : corner.faces)
        if (face && (face == f->face1 || face == f->face2)) ++score[k];
    }
    int pick = -1;
    if (score[3] == 2) {
      pick = 3;
    } else {
      for (int k = 2; k >= 0 && pick < 0; --k)
        if (score[k] == 2) pick = k;
    }
    if (pick >= 0) {
      chosen = c;
      index = pick;
    }
  }
  if (chosen < 0 || *count >= kClosureCorners) return;
  const FoldCorner& from = crossing[chosen];
  for (int32_t r = 0; r < *count; ++r) {
    // Two or more matching folds mark the crossing as already recorded, so closure corners that
    // find the same one add it once.
    int equal = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if ((*records)[static_cast<size_t>(r)].folds[static_cast<size_t>(i)] ==
            from.folds[static_cast<size_t>(j)])
          ++equal;
    if (equal >= 2) return;
  }
  FoldCorner copy = from;
  for (int i = 0; i < 4; ++i)
    copy.folds[static_cast<size_t>(i)] = from.folds[static_cast<size_t>((index + i) % 4)];
  (*records)[static_cast<size_t>((*count)++)] = copy;
}

// The faces between consecutive folds of every corner; false when a corner
// has the wrong number of gaps or a face of a cut fold.
bool fillFacesBetween(const SceneDesign* design, FoldCorner* corners, int32_t n, bool fourFold) {
  bool ok = true;
  for (int32_t h = 0; h < n; ++h) {
    FoldCorner& c = corners[h];
    const int folds = std::clamp(c.foldCount, 0, kCornerFoldSlots);
    int gaps = 0;
    for (int i = 0; i < folds; ++i) {
      // faces[i] lies between fold i and fold i + 1, and the last fold wraps round to the first.
      // settleGlueFaces relies on this numbering.
      Face* face = sharedFace(c.folds[static_cast<size_t>(i)], c.folds[static_cast<size_t>((i + 1) % folds)]);
      c.faces[static_cast<size_t>(i)] = face;
      if (!face) {
        ++gaps;
      } else if (touchesCutFold(design, face)) {
        ok = false;
      }
    }
    // A four-fold corner must have exactly one gap, which settleGlueFaces fills later; a five-fold
    // corner must close all round.
    if (gaps != (fourFold ? 1 : 0)) ok = false;
  }
  return ok;
}

// The glue faces of a glued tray closure's corners; the type stays 10 while
// every corner's glue can be made.
uint32_t settleGlueFaces(engine::EngineContext* workspace, SceneDesign* design, FoldCorner* corners,
                         int32_t n, uint32_t type, const FoldCorner* crossing, int32_t crossingCount,
                         std::array<FoldCorner, kClosureCorners>* overFold, int32_t* overCount) {
  for (int32_t h = 0; h < n; ++h) {
    FoldCorner& c = corners[h];
    c.glueFaceIndex = -1;
    if (type != kGluedTrayClosure) continue;
    int J = -1;
    for (int i = 0; i < 4; ++i)
      if (!c.faces[static_cast<size_t>(i)]) J = i;
    if (J < 0) return 0;
    // J is the gap, which lies between folds J and L. For J = 0, d is 3 and L is 1. K is the face
    // across fold J from faces[d], and N the face across fold L from faces[L], so K and N are the
    // two faces that border the gap.
    const int d = (J + 3) % 4, L = (J + 1) % 4;
    const Fold* fJ = c.folds[static_cast<size_t>(J)];
    const Fold* fL = c.folds[static_cast<size_t>(L)];
    Face* K = fJ->face1 == c.faces[static_cast<size_t>(d)] ? fJ->face2 : fJ->face1;
    Face* N = fL->face1 == c.faces[static_cast<size_t>(L)] ? fL->face2 : fL->face1;
    if (!K || !N) return 0;
    c.glueFaceIndex = static_cast<int16_t>(J);
    // The glue face is picked by falling rank: the one that passes singleHinged, if just one does;
    // then N if folds d and J meet at 42 to 48 degrees, or K if folds L and J + 2 do; last the one
    // with the larger signed outline area, K on a tie.
    const bool hk = singleHinged(design, K), hn = singleHinged(design, N);
    Face* glueTo = nullptr;
    if (hk != hn) {
      glueTo = hk ? K : N;
    } else if (nearDiagonal(angleBetween(c.folds[static_cast<size_t>(d)], fJ))) {
      glueTo = N;
    } else if (nearDiagonal(angleBetween(fL, c.folds[static_cast<size_t>((J + 2) % 4)]))) {
      glueTo = K;
    } else {
      glueTo = engine::itemListSignedArea(K->outline) < engine::itemListSignedArea(N->outline) ? N : K;
    }
    // The chosen face closes the gap and the other is kept in faces[4], so both are in place
    // before addFoldOverFold compares faces and the group is made.
    c.faces[static_cast<size_t>(J)] = glueTo;
    c.faces[4] = glueTo == K ? N : K;
    addFoldOverFold(c, crossing, crossingCount, overFold, overCount);
    // This group exists only to try whether the glue transform can be worked out; it is freed
    // again in both cases. After a failure type is 0, and the remaining corners just get
    // glueFaceIndex -1.
    FoldGroup* group = newFoldGroup();
    makeCornerFoldGroup(design, static_cast<int32_t>(kGluedTrayClosure), c, group);
    GlueTransformResult glue;
    const bool ok = getConFourGlueTrans(workspace, design, group, &glue);
    freeFoldGroup(&group);
    if (!ok) type = 0;
  }
  return type;
}

}  // namespace

FiveFoldClosureData* newFiveFoldClosureData() {
  return newBlock<FiveFoldClosureData>();
}
void freeFiveFoldClosureData(FiveFoldClosureData** slot) {
  freeBuffer(slot);
}

// Looks first for a milk carton top and, failing that, for groups of two or four corners, and
// stores what it accepts in design->fiveFoldClosure. A null design or one that already has closure
// data gives 0 at once, so the data must be absent for a new search.
int32_t find5FoldClosure(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return 0;
  if (design->fiveFoldClosure) {
    traceSink("find5FoldClosure q5fclosuredata not null");
    return 0;
  }
  int32_t foldTotal = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++foldTotal;
  design->foldCount = static_cast<int16_t>(foldTotal);
  ShortFoldMarks marks;
  marks.folds.assign(static_cast<size_t>(foldTotal + 4), nullptr);

  std::array<FoldCorner, kMaxFoldCorners> four{}, five{};
  int32_t n4 = 0, n5 = 0;
  collectFoldCorners(design, four.data(), five.data(), &n4, &n5, foldTotal + 4, marks.folds.data(),
                     &marks.count);
  n4 = std::clamp(n4, 0, kMaxFoldCorners);
  n5 = std::clamp(n5, 0, kMaxFoldCorners);
  sortCornerFolds(four.data(), n4);
  sortCornerFolds(five.data(), n5);

  if (checkMilkCarton(design, five.data(), n5, four.data(), n4)) {
    FiveFoldClosureData* block = design->fiveFoldClosure;
    // A top that already stands square gets its twisted gable panels, its
    // extra gable folds marked and its main folds folded again; a flat one
    // keeps its folds unmarked.
    if (block && block->qOrthogonal) {
      setGableTwistedFolds(workspace, design);
      reapplyMilkMainFolds(workspace, design);
    }
    if (block && block->blockType == kMilkCartonType) {
      FiveFoldClosure& entry = block->closures[0];
      entry.closureType = kMilkCartonType;
      entry.qMated = 0;
      // The entry counts as mated only if the closure data has a glue mate. A mate in state 0 has
      // its slot count zeroed before it is connected with its opposite again.
      if (ClosureData* data = design->closureData; data && data->qgluemate) {
        entry.qMated = 1;
        Mate* glue = data->qgluemate;
        if (glue->state == 0) {
          glue->slotCount = 0;
          (void)serviceConnectMatePair(workspace, glue, data->oppositeGlueMate);
        }
      }
      if (entry.qMated || block->qOrthogonal) (void)limitMilkCartonGlueAngles(workspace, design);
    }
    for (Face* face = design->faces; face; face = face->nextFace) face->placed = 0;
    return static_cast<int32_t>(kMilkCartonType);
  }

  std::array<CornerGroup, kMaxCornerGroups> groups{};
  FoldPairs pairs;
  int32_t nGroup4 = makeGroup5Folds(design, four.data(), n4, 0, groups.data(), &pairs);
  nGroup4 = std::clamp(nGroup4, 0, kMaxCornerGroups);

  // Crossing four-fold corners leave the groups for the fold-over-fold search.
  std::array<FoldCorner, kCrossingRoom> crossing{};
  int32_t nCrossing = 0;
  // g does not advance after a removal, because the copy moves the next group into the same place.
  // The first member's cross flag decides for its whole group, and members beyond the room in
  // crossing are dropped.
  for (int32_t g = 0; g < nGroup4;) {
    const CornerGroup& group = groups[static_cast<size_t>(g)];
    if (group.count > 0 && four[static_cast<size_t>(group.members[0])].cross) {
      for (int32_t k = 0; k < std::min(group.count, kCornerGroupMembers); ++k)
        if (nCrossing < kCrossingRoom)
          crossing[static_cast<size_t>(nCrossing++)] =
              four[static_cast<size_t>(group.members[static_cast<size_t>(k)])];
      std::copy(groups.begin() + g + 1, groups.begin() + nGroup4, groups.begin() + g);
      --nGroup4;
      continue;
    }
    ++g;
  }

  // The five-fold groups are written after the four-fold ones, so an index below nGroup4
  // identifies a four-fold group from here on.
  int32_t total = makeGroup5Folds(design, five.data(), n5, nGroup4, groups.data(), nullptr);
  total = std::clamp(total, nGroup4, kMaxCornerGroups);
  if (total == nGroup4) return 0;

  // Which groups are examined: four-fold groups first, then five-fold ones.
  std::vector<std::pair<CornerGroup, bool>> chosen;
  bool dropFour = false;
  // With one group of each sort the four-fold one is dropped only if a corner of it is T-shaped;
  // with three or more groups in total the four-fold ones are dropped outright. For nGroup4 = 2
  // and total = 3 only group 2 is examined.
  if (nGroup4 > 0 && total > nGroup4 && total >= 2) {
    if (total == 2) {
      const CornerGroup& g0 = groups[0];
      for (int32_t k = 0; k < std::min(g0.count, kCornerGroupMembers); ++k)
        if (isTShape(four[static_cast<size_t>(g0.members[static_cast<size_t>(k)])])) dropFour = true;
    } else {
      dropFour = true;
    }
  }
  for (int32_t g = dropFour ? nGroup4 : 0; g < total; ++g)
    chosen.emplace_back(groups[static_cast<size_t>(g)], g < nGroup4);
  if (chosen.size() > 2) chosen.resize(2);

  uint32_t type = 0;
  for (const auto& [group, fourFold] : chosen) {
    type = fourFold ? kGluedTrayClosure : kGussetClosure;
    FoldCorner* source = fourFold ? four.data() : five.data();
    const int32_t n = group.count;
    if (n != 2 && n != 4) {
      type = 0;
      continue;
    }
    std::array<FoldCorner, kClosureCorners> ordered{};
    for (int32_t k = 0; k < n; ++k)
      ordered[static_cast<size_t>(k)] = source[group.members[static_cast<size_t>(k)]];
    FoldPairs* groupPairs = fourFold ? &pairs : nullptr;
    double area = 0.0;
    if (n == 4) {
      // Four corners must form a ring, so the last has to share exactly one fold with the first. A
      // four-fold ring may instead be closed by linking the two corners through linkCornerPair.
      if (sharedFoldCount(ordered[0], ordered[3]) != 1 &&
          !(fourFold &&
            linkCornerPair(&pairs, source, fourFold ? n4 : n5, group.members[0], group.members[3]))) {
        type = 0;
        continue;
      }
      const engine::Point2D quad[4] = {ordered[0].point, ordered[1].point, ordered[2].point,
                                       ordered[3].point};
      area = polygonArea(quad, 4);
    } else {
      // Two points have no turning direction, so the middle of the longest fold after slot 0
      // serves as a third point. The alignment it needs is done on a copy, leaving ordered
      // untouched until its direction is settled.
      std::array<FoldCorner, 2> copy = {ordered[0], ordered[1]};
      alignCornerFolds(design, copy.data(), 2, groupPairs, false);
      const Fold* longest = nullptr;
      float best = -1.0f;
      for (int i = 1; i < std::min(copy[0].foldCount, kCornerFoldSlots); ++i) {
        const Fold* f = copy[0].folds[static_cast<size_t>(i)];
        if (!f) continue;
        const float len = engine::itemListLength(f->lineItems);
        if (len > best) {
          best = len;
          longest = f;
        }
      }
      if (!longest) {
        type = 0;
        continue;
      }
      const engine::Point2D tri[3] = {longest->middle, copy[0].point, copy[1].point};
      area = polygonArea(tri, 3);
    }
    // Corners that turn the negative way are reversed before the final alignment, so
    // alignCornerFolds sees them in the order that is stored.
    if (area < 0.0) std::reverse(ordered.begin(), ordered.begin() + n);
    alignCornerFolds(design, ordered.data(), n, groupPairs, true);

    if (!fillFacesBetween(design, ordered.data(), n, fourFold)) {
      type = 0;
      continue;
    }
    std::array<FoldCorner, kClosureCorners> overFold{};
    int32_t nOverFold = 0;
    type = settleGlueFaces(workspace, design, ordered.data(), n, type, crossing.data(), nCrossing, &overFold,
                           &nOverFold);
    if (type == kGluedTrayClosure) {
      int16_t smallest = 0, second = 0;
      float minAngle = 0.0f;
      const int16_t shape =
          classifyCornerFolds(ordered[0].point, ordered[0].folds.data(), &smallest, &second, &minAngle);
      if (shape == kFoldingInClass) type = kInfoldTrayClosure;
      // The first corner stands for all of them. The range check comes after the infold change, so
      // it holds for both tray types: the smallest angle must be from 42 to 48 degrees.
      if (minAngle < kMinTrayAngle || minAngle > kMaxTrayAngle) type = 0;
    }
    if (type == kGussetClosure && !checkGussetCornerAngles(design, ordered.data(), n)) type = 0;
    if (type == kInfoldTrayClosure && n < 4) type = 0;
    if (type == 0) continue;

    FiveFoldClosureData* block = design->fiveFoldClosure;
    if (!block) {
      block = newFiveFoldClosureData();
      block->blockType = type;
      design->fiveFoldClosure = block;
    }
    if (block->qnclosure >= kMaxFiveFoldClosures) continue;
    const int32_t index = block->qnclosure++;
    FiveFoldClosure& entry = block->closures[static_cast<size_t>(index)];
    entry.n5folds = n;
    entry.corners = ordered;
    entry.foldOverFold = overFold;
    entry.closureType = type;
    // The entry has to be filled in by now, because get5FoldGroups reads it back from the design
    // by index. With kGroupsOnly the groups are made but the main folds are not folded.
    if (type == kGussetClosure) {
      (void)get5FoldGroups(workspace, nullptr, nullptr, design, index, nullptr, nullptr, kGroupsOnly, true,
                           false);
    } else {
      // pairs holds its folds two by two, so p steps by 2 and a leftover single fold is ignored. A
      // pair whose four faces already have a group is not given another.
      for (int32_t p = 0; p + 1 < pairs.count; p += 2) {
        Fold* a = pairs.folds[static_cast<size_t>(p)];
        Fold* b = pairs.folds[static_cast<size_t>(p + 1)];
        if (!a || !b) continue;
        Face* faces[4] = {a->face1, a->face2, b->face1, b->face2};
        if (findFoldGroup(design, faces, 4)) continue;
        FoldGroup* g = newFoldGroup();
        g->kind = 0;
        g->foldCount = 2;
        g->folds[0] = a;
        g->folds[1] = b;
        g->faceCount = 4;
        for (int i = 0; i < 4; ++i) g->faces[static_cast<size_t>(i)] = faces[i];
        appendFoldGroup(g, design);
      }
    }
  }
  debug5fclosure(workspace, design, "Exit find5FoldClosure");
  return static_cast<int32_t>(type);
}

}  // namespace fold
