// Recognition of gable-top carton tops in the flat design.
#include "fold/closure_styles/milk_carton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/mates/mate_release.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kCornerGroupUpAngle = 1.3962634f;  // 80 degrees
constexpr float kCornerGroupInfold = -1.5707964f;  // -90 degrees
constexpr float kMidGroupAngle = -2.6179936f;      // -150 degrees
constexpr float kSquare = 1.5707964f;
constexpr float kHalfDegree = 0.5f * 0.01745329f;

int32_t slotsOf(const FoldCorner& c) {
  return std::clamp<int32_t>(c.foldCount, 0, kCornerFoldSlots);
}

// The unit vector from the corner to the far end of its fold i.
engine::Point2D farVector(const FoldCorner& c, int32_t i) {
  const Fold* f = c.folds[static_cast<size_t>(i)];
  if (!f) return {};
  // A set end flag means the fold's end lies at this corner, so its start is the far point.
  return engine::normalized((c.endFlags[static_cast<size_t>(i)] ? f->start : f->end) - c.point, 0.0f);
}

// The fold whose far-end vector has the largest projection on u (the first
// of equal ones).
int32_t mostAlong(const FoldCorner& c, engine::Point2D u) {
  int32_t best = 0;
  // -2 lies below the dot product of two unit vectors, so slot 0 is taken first and a later slot
  // must be strictly larger. A corner without folds also gives 0.
  float most = -2.0f;
  for (int32_t i = 0; i < slotsOf(c); ++i) {
    const float p = dot(farVector(c, i), u);
    if (p > most) {
      most = p;
      best = i;
    }
  }
  return best;
}

// Renumbers the corner's slots so that old slot `first` becomes slot 0.
void rotateCorner(FoldCorner* c, int32_t first) {
  const int32_t n = slotsOf(*c);
  if (n <= 0 || first % n == 0) return;
  // The copy is needed because slots are overwritten while they are still to be read. With 5 slots
  // and first 3, slots 0 to 4 receive old 3, 4, 0, 1, 2; fold, end flag and face of a slot move
  // together.
  const FoldCorner old = *c;
  for (int32_t k = 0; k < n; ++k) {
    const auto from = static_cast<size_t>((first + k) % n);
    c->folds[static_cast<size_t>(k)] = old.folds[from];
    c->endFlags[static_cast<size_t>(k)] = old.endFlags[from];
    c->faces[static_cast<size_t>(k)] = old.faces[from];
  }
}

// Two corners share a fold when exactly one pair of their fold slots
// matches (an empty slot of the second matching any fold) and that fold is
// a real one.
bool shareOneFold(const FoldCorner& a, const FoldCorner& b) {
  // An empty slot in b counts once per slot of a, so against a five-slot corner it adds 5 and the
  // answer is false. Two corners joined by two folds are rejected as well.
  int32_t count = 0;
  const Fold* match = nullptr;
  for (int32_t i = 0; i < slotsOf(a); ++i)
    for (int32_t j = 0; j < slotsOf(b); ++j) {
      const Fold* s = b.folds[static_cast<size_t>(j)];
      if (s == a.folds[static_cast<size_t>(i)] || !s) {
        ++count;
        match = s;
      }
    }
  return count == 1 && match != nullptr;
}

FoldPairs pairsOfTop(const MilkCartonTop& top) {
  FoldPairs pairs;
  const int32_t n = std::clamp<int32_t>(top.nParFolds, 0, 4);
  for (int32_t i = 0; i < n; ++i) pairs.folds[static_cast<size_t>(i)] = top.parFolds[static_cast<size_t>(i)];
  pairs.count = n;
  return pairs;
}

// Holds at most two different folds in order of arrival; a third is dropped. The order matters,
// since erectMilkCarton drives mainFolds[0] or picks a side fold by index.
void addOnce(std::array<Fold*, 2>* list, Fold* fold) {
  if (!fold || (*list)[0] == fold || (*list)[1] == fold) return;
  if (!(*list)[0]) {
    (*list)[0] = fold;
  } else if (!(*list)[1]) {
    (*list)[1] = fold;
  }
}

// The row of four corners sharing folds in a straight line; fewer when no
// such row exists (the last row tried).
std::vector<int32_t> findRow(const FoldCorner* corners, int32_t count, const std::vector<uint8_t>& taken) {
  // Each pair of free corners sharing a fold seeds a row, which is then extended past its back
  // and, if still short, past its front. A seed that stays short is dropped for the next one.
  std::vector<int32_t> row;
  for (int32_t m = 0; m < count; ++m) {
    if (taken[static_cast<size_t>(m)]) continue;
    for (int32_t o = m + 1; o < count; ++o) {
      if (taken[static_cast<size_t>(o)] || !shareOneFold(corners[m], corners[o])) continue;
      row = {m, o};
      while (row.size() < 4) {
        const int32_t k = findAlignedCorner(corners, count, row[row.size() - 2], row.back());
        if (k < 0 || std::find(row.begin(), row.end(), k) != row.end()) break;
        row.push_back(k);
      }
      while (row.size() < 4) {
        // Passing the first two corners in reverse makes the search run outward from the front:
        // {3, 5, 7} asks from 5 to 3 and may become {1, 3, 5, 7}.
        const int32_t k = findAlignedCorner(corners, count, row[1], row[0]);
        if (k < 0 || std::find(row.begin(), row.end(), k) != row.end()) break;
        row.insert(row.begin(), k);
      }
      if (row.size() == 4) return row;
    }
  }
  return row;
}

// The group of a corner whose faces are its faces, made when missing.
FoldGroup* groupOfCorner(SceneDesign* design, FoldCorner* corner, int32_t kind, bool* made) {
  // The faces are the key of the search, so they are filled first. A group found keeps its roles
  // and angles; the callers set these only when made is true.
  fillCornerFaces(corner);
  FoldGroup* g = findFoldGroup(design, corner->faces.data(), slotsOf(*corner));
  *made = g == nullptr;
  if (!g) g = makeTopFoldGroup(design, *corner, kind);
  return g;
}

}  // namespace

engine::Point2D foldDirectionFrom(const Fold* fold, engine::Point2D corner) {
  if (!fold) return {};
  const bool startNear = engine::hypotLength(fold->start - corner) <= engine::hypotLength(fold->end - corner);
  return startNear ? engine::normalized(fold->end - fold->start, 0.0f)
                   : engine::normalized(fold->start - fold->end, 0.0f);
}

float foldLength(const Fold* fold) {
  return fold ? engine::itemListLength(fold->lineItems) : 0.0f;
}

FiveFoldClosureData* milkCartonBlock(const SceneDesign* design) {
  FiveFoldClosureData* b = design ? design->fiveFoldClosure : nullptr;
  return b && b->blockType == kMilkCartonBlock ? b : nullptr;
}

// Each pass finds one row of four corners, decides which side is up, makes the fold groups and
// collects the top's folds. A missing row or up direction ends the search and keeps the tops
// accepted so far, while a corner failing its geometry test returns false for the whole design.
bool checkMilkCarton(SceneDesign* design, FoldCorner* fiveFold, int32_t fiveCount, FoldCorner* fourFold,
                     int32_t fourCount) {
  if (!design || !fiveFold || fiveCount < 4) return false;
  fiveCount = std::min(fiveCount, kMaxFoldCorners);
  fourCount = fourFold ? std::clamp(fourCount, 0, kMaxFoldCorners) : 0;
  // Lives across both passes, so corners of the first row cannot seed the second or serve as mid
  // corners.
  std::vector<uint8_t> taken(static_cast<size_t>(fiveCount), 0);
  int32_t accepted = 0;
  bool orthogonal = false, variant = false;
  float widest = 0.0f;
  std::array<MilkCartonTop, kMilkCartonTops> tops{};
  milkTrace("checkMilkCarton");

  for (int32_t t = 0; t < kMilkCartonTops && accepted < kMilkCartonTops; ++t) {
    const std::vector<int32_t> found = findRow(fiveFold, fiveCount, taken);
    std::array<int32_t, 4> row{};
    int32_t shortestAt = 0;
    float shortest = 0.0f;
    bool any = false;
    for (size_t r = 0; r < found.size(); ++r) {
      row[r] = found[r];
      taken[static_cast<size_t>(found[r])] = 1;
      const FoldCorner& c = fiveFold[found[r]];
      for (int32_t i = 0; i < slotsOf(c); ++i) {
        const float l = foldLength(c.folds[static_cast<size_t>(i)]);
        if (!any || l < shortest) {
          shortest = l;
          shortestAt = static_cast<int32_t>(r);
          any = true;
        }
      }
    }
    if (found.size() < 4) break;
    milkTrace("align5fold");
    // Moves a shortest fold found at corner 0 to the other end of the row; among equal lengths the
    // first corner met counts. The corner indices of the top follow this order.
    if (shortestAt == 0) std::reverse(row.begin(), row.end());

    MilkCartonTop& top = tops[static_cast<size_t>(t)];
    top = MilkCartonTop{};
    const engine::Point2D d = engine::normalized(fiveFold[row[3]].point - fiveFold[row[0]].point, 0.0f);
    // A quarter turn of the row direction, so its sign is still arbitrary: d = (1, 0) gives u =
    // (0, -1). If the second corner has one fold along (0, -1) and two along (0, 1) and (0.7,
    // 0.7), down outnumbers up and u flips to (0, 1).
    engine::Point2D u{d.y, -d.x};
    int32_t up = 0, down = 0;
    for (int32_t i = 0; i < slotsOf(fiveFold[row[1]]); ++i) {
      const float p = dot(farVector(fiveFold[row[1]], i), u);
      if (p > 0.4f) ++up;
      if (p < -0.4f) ++down;
    }
    if (up == 0 || down == 0) break;
    if (down > up) u = {-u.x, -u.y};

    bool failed = false;
    engine::Point2D previous{};
    for (int32_t g = 0; g < 4 && !failed; ++g) {
      FoldCorner* c = &fiveFold[row[static_cast<size_t>(g)]];
      // Slot 0 becomes the fold pointing most directly down; downFold, the role indices and the
      // square test all count on it. The rotation comes before fillCornerFaces, so the faces are
      // filled for the new numbering.
      rotateCorner(c, mostAlong(*c, {-u.x, -u.y}));
      const int32_t b = mostAlong(*c, u);
      // With down in slot 0, slots 1 and 4 serve as the row folds and 2 and 3 as the upper pair.
      // Fold b points most along u, the other of the pair folds in, and roleA is the row fold next
      // to the in-fold: b = 2 gives in-fold 3, roleA 4, roleB 1.
      const int16_t infold = b == 2 ? 3 : 2;
      const int16_t roleA = b == 2 ? 4 : 1;
      const int16_t roleB = b == 2 ? 1 : 4;
      fillCornerFaces(c);
      FoldGroup* group = findFoldGroup(design, c->faces.data(), 5);
      Fold* foldB = c->folds[static_cast<size_t>(b)];
      Fold* foldIn = c->folds[static_cast<size_t>(infold)];
      if (!group && foldB && foldIn) {
        const float a = engine::hypotLength(c->point - foldB->middle);
        const float e = engine::hypotLength(c->point - foldIn->middle);
        // Neither upper fold's middle may be more than five times as far from the corner as the
        // other's: distances 1 and 6 fail because 0.2 * 6 = 1.2 > 1, while 1 and 4 pass.
        if (0.2f * e > a || 0.2f * a > e) failed = true;
      }
      if (failed) break;
      const engine::Point2D e = foldDirectionFrom(c->folds[static_cast<size_t>(roleA)], c->point);
      // The roleA fold must stand square to fold b and must not lead the same way as the previous
      // corner's, so the in-fold side alternates along the row: (1, 0) after (1, 0) fails, after
      // (-1, 0) it passes.
      if (!foldB || std::fabs(dot(e, foldB->direction)) > 0.01f || (g > 0 && dot(e, previous) > 0.9f)) {
        failed = true;
        break;
      }
      previous = e;
      if (!group) {
        group = makeTopFoldGroup(design, *c, kMilkCornerGroup);
        if (!group) {
          failed = true;
          break;
        }
        group->roleIndexC = static_cast<int16_t>(b);
        group->roleIndexB = roleB;
        group->roleIndexA = roleA;
        group->infoldIndex = infold;
        group->angles[static_cast<size_t>(b)] = kCornerGroupUpAngle;
        group->angles[static_cast<size_t>(infold)] = kCornerGroupInfold;
        milkTrace("appendFoldGroup");
      }
      top.downFold[static_cast<size_t>(g)] = c->folds[0];
      if (g == 0) top.edgeFold = c->folds[static_cast<size_t>(roleB)];
      // roleA changes direction from corner to corner, so switching between roleA and roleB picks
      // folds that lead the same way along the row.
      top.rowFold[static_cast<size_t>(g)] = c->folds[static_cast<size_t>(g % 2 == 0 ? roleA : roleB)];
      top.cornerGroup[static_cast<size_t>(g)] = group;
      accepted = t + 1;
    }
    if (failed) {
      for (FoldGroup* group : top.cornerGroup)
        if (group) removeFoldGroup(design, group, nullptr);
      milkTrace("FoldGroups");
      return false;
    }

    // The corners above the row: one per pair of row corners, sharing a fold
    // with both of them, else with one of them (a side corner).
    std::array<int32_t, 2> mids{-1, -1};
    std::array<int32_t, 2> sides{-1, -1};
    for (int32_t p = 0; p < 2; ++p) {
      const FoldCorner& r0 = fiveFold[row[static_cast<size_t>(2 * p)]];
      const FoldCorner& r1 = fiveFold[row[static_cast<size_t>(2 * p + 1)]];
      for (int32_t k = 0; k < fiveCount; ++k) {
        if (taken[static_cast<size_t>(k)]) continue;
        const bool s0 = shareOneFold(fiveFold[k], r0), s1 = shareOneFold(fiveFold[k], r1);
        // Row corners are paired 0-1 and 2-3. The second pair also accepts a corner that shares a
        // fold with only one of them and with row corner 1.
        if ((s0 && s1) || (p == 1 && s0 != s1 && shareOneFold(fiveFold[k], fiveFold[row[1]]))) {
          mids[static_cast<size_t>(p)] = k;
          break;
        }
        if (s0 != s1) sides[static_cast<size_t>(p)] = k;
      }
    }
    std::vector<int32_t> midCorners;
    std::vector<int32_t> sideCorners;
    for (int32_t p = 0; p < 2; ++p) {
      if (mids[static_cast<size_t>(p)] >= 0) {
        midCorners.push_back(mids[static_cast<size_t>(p)]);
      } else if (sides[static_cast<size_t>(p)] >= 0) {
        sideCorners.push_back(sides[static_cast<size_t>(p)]);
      }
    }
    if (midCorners.size() == 1 && sideCorners.size() == 1) midCorners.push_back(sideCorners[0]);
    if (!midCorners.empty()) milkTrace("Top5fold");

    std::array<FoldCorner, 2> midCopies{};
    for (size_t k = 0; k < midCorners.size(); ++k) midCopies[k] = fiveFold[midCorners[k]];
    getGableParFold(design, &top, midCopies.data(), static_cast<int32_t>(midCorners.size()));

    // The four upper corners, each sharing a fold with its row corner and
    // with a mid corner.
    std::array<int32_t, 4> upper{-1, -1, -1, -1};
    if (midCorners.size() == 2 && fourCount > 0) {
      const FoldPairs pairs = pairsOfTop(top);
      bool all = true;
      for (int32_t i = 0; i < 4 && all; ++i) {
        const FoldCorner& r = fiveFold[row[static_cast<size_t>(i)]];
        for (int32_t q = 0; q < fourCount; ++q) {
          if (findSharedFold(&pairs, r, fourFold[q]) &&
              (findSharedFold(&pairs, fiveFold[midCorners[0]], fourFold[q]) ||
               findSharedFold(&pairs, fiveFold[midCorners[1]], fourFold[q]))) {
            upper[static_cast<size_t>(i)] = q;
            break;
          }
        }
        all = upper[static_cast<size_t>(i)] >= 0;
      }
      top.qTopFour = all ? 1 : 0;
    }

    int32_t square = 0;
    for (FoldGroup* group : top.cornerGroup) {
      group->hasTopFour = top.qTopFour;
      if (group->folds[0] && std::fabs(group->folds[0]->angle - kSquare) <= kHalfDegree) ++square;
    }
    // Three corners within half a degree of 90 pull in the fourth: 89.7, 90.2, 90 and 60 degrees
    // all become exactly 90.
    if (square >= 3) {
      orthogonal = true;
      for (FoldGroup* group : top.cornerGroup)
        if (group->folds[0]) group->folds[0]->angle = kSquare;
    }

    if (top.qTopFour) {
      milkTrace("Top4_%d", t);
      for (size_t k = 0; k < 2; ++k) {
        FoldCorner* c = &fiveFold[midCorners[k]];
        const int32_t n = slotsOf(*c);
        // Turns the fold pointing most along u into slot 3 of a five-fold corner, which is the
        // roleIndexC set below: found in slot 4, first is (4 + 2) % 5 = 1 and old slot 4 lands in
        // 3.
        rotateCorner(c, n > 0 ? (mostAlong(*c, u) + 2) % n : 0);
        bool made = false;
        FoldGroup* group = groupOfCorner(design, c, kMilkMidGroup, &made);
        if (group && made) {
          group->roleIndexC = 3;
          for (size_t s = 1; s <= 3; ++s) group->angles[s] = kMidGroupAngle;
          milkTrace("appendFoldGroup MilkTopMid");
          const float w = std::fabs(foldLength(c->folds[2]) - foldLength(c->folds[4]));
          if (w > 0.2f && w < 8.0f && w > widest) {
            variant = true;
            widest = w;
          }
        }
        top.midGroup[k] = group;
      }
      // Runs after the mid groups are stored in the top, because matchMidGroupFold reads them to
      // set the roles that the gusset choice below depends on.
      for (size_t l = 0; l < 4; ++l) {
        FoldCorner* c = &fourFold[upper[l]];
        rotateCorner(c, mostAlong(*c, {-u.x, -u.y}));
        bool made = false;
        FoldGroup* group = groupOfCorner(design, c, kMilkTopFourGroup, &made);
        if (group && made) {
          (void)matchMidGroupFold(&top, group);
          milkTrace("appendFoldGroup MilkTopFour");
        }
        top.topFourGroup[l] = group;
      }
    }

    // Gusset, main and side folds.
    float least = 100.0f;
    for (int32_t k = 0; k < 4; ++k) {
      FoldGroup* cg = top.cornerGroup[static_cast<size_t>(k)];
      const FoldGroup* tf = top.topFourGroup[static_cast<size_t>(k)];
      Fold*& gusset = top.gussetFold[static_cast<size_t>(k)];
      if (tf) gusset = tf->folds[static_cast<size_t>(tf->roleIndexC)];
      if (cg->hasTopFour == 0) gusset = cg->folds[static_cast<size_t>(cg->infoldIndex)];
      if (k == top.skipCorner) continue;
      Fold* mainFold = cg->folds[static_cast<size_t>(cg->roleIndexA)];
      addOnce(&top.mainFolds, mainFold);
      addOnce(&top.sideFolds, cg->folds[static_cast<size_t>(cg->roleIndexB)]);
      if (cg->hasTopFour == 0 && mainFold && gusset) {
        // Rounding can push the dot product just past 1, where acos has no value, hence the clamp.
        // Directions (1, 0) and (0.707, 0.707) give 45 degrees; a least angle of 90 or more is not
        // stored.
        const float c = std::clamp(
            dot(foldDirectionFrom(mainFold, cg->vertex), foldDirectionFrom(gusset, cg->vertex)), -1.0f, 1.0f);
        least = std::min(least, std::acos(c) / 0.01745329f);
      }
    }
    if (least < 90.0f) top.minGussetAngle = least;
  }

  milkTrace("FoldGroups");
  if (accepted == 0) return false;

  FiveFoldClosureData* block = newFiveFoldClosureData();
  block->blockType = kMilkCartonBlock;
  block->qnclosure = 1;
  const ClosureData* cd = design->closureData;
  block->closures[0].qMated = cd && cd->qgluemate ? 1 : 0;
  // A top with its upper corners goes first, because closures[0] and the squaring in
  // erectMilkCarton read vuvo[0].
  if (accepted == 2 && !tops[0].qTopFour && tops[1].qTopFour) std::swap(tops[0], tops[1]);
  for (int32_t i = 0; i < accepted; ++i) block->vuvo[static_cast<size_t>(i)] = tops[static_cast<size_t>(i)];
  block->nMilkVuvo = static_cast<int16_t>(accepted);
  block->qOrthogonal = orthogonal ? 1 : 0;
  // Hung on the design before getExtraGableFolds runs, which gets only the design and a top and
  // has to reach the block's lists through them.
  design->fiveFoldClosure = block;
  const MilkCartonTop& first = block->vuvo[0];
  for (size_t k = 0; k < 2; ++k) {
    const FoldGroup* cg = first.cornerGroup[2 * k];
    block->closures[0].mainfold[k] = cg->folds[static_cast<size_t>(cg->roleIndexA)];
    block->closures[0].sidefold[k] = cg->folds[static_cast<size_t>(cg->roleIndexB)];
  }
  block->extraGableFoldCount = {0, 0};
  for (int32_t i = 0; i < accepted; ++i) getExtraGableFolds(design, &block->vuvo[static_cast<size_t>(i)]);
  if (variant) {
    block->topVariantWidth = widest;
    block->topVariant = 17;
  }
  milkTrace("checkMilkCarton nvuvo %d", accepted);
  return true;
}

}  // namespace fold
