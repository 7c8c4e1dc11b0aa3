// Corners sorted into closures: groups of corners that share folds, merged,
// ordered by size and chained, and the folds of each corner turned to follow
// the chain.
//
// Two corners share a fold when a fold slot of the first and one of the
// second hold the same fold; an empty slot of the second matches every fold
// of the first. "Exactly one shared fold" counts such matches over all pairs
// of slots within the two fold counts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/gusset_dumps.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

int32_t slotsOf(const FoldCorner& c) {
  return std::clamp(c.foldCount, 0, kCornerFoldSlots);
}

// The one fold of `a` that `b` shares with it; null when the matches are not
// exactly one.
Fold* soleSharedFold(const FoldCorner& a, const FoldCorner& b) {
  int32_t matches = 0;
  Fold* shared = nullptr;
  for (int32_t i = 0; i < slotsOf(a); ++i)
    for (int32_t j = 0; j < slotsOf(b); ++j) {
      const Fold* other = b.folds[static_cast<size_t>(j)];
      if (!other || other == a.folds[static_cast<size_t>(i)]) {
        ++matches;
        shared = a.folds[static_cast<size_t>(i)];
      }
    }
  return matches == 1 ? shared : nullptr;
}

bool cornerHolds(const FoldCorner& c, const Fold* f) {
  for (int32_t i = 0; i < slotsOf(c); ++i)
    if (c.folds[static_cast<size_t>(i)] == f) return true;
  return false;
}

int32_t lastPosition(const FoldCorner& c, const Fold* f) {
  int32_t at = -1;
  for (int32_t i = 0; i < slotsOf(c); ++i)
    if (c.folds[static_cast<size_t>(i)] == f) at = i;
  return at;
}

// The fold two places on from f round a crossing corner; null when f is not
// one of its folds.
Fold* oppositeFold(const FoldCorner& crossing, const Fold* f) {
  const int32_t e = lastPosition(crossing, f);
  return e < 0 ? nullptr : crossing.folds[static_cast<size_t>((e + 2) % 4)];
}

bool addFoldPair(FoldPairs* pairs, Fold* a, Fold* b) {
  if (!pairs || pairs->count + 2 > 2 * kMaxFoldPairs) return false;
  pairs->folds[static_cast<size_t>(pairs->count)] = a;
  pairs->folds[static_cast<size_t>(pairs->count + 1)] = b;
  pairs->count += 2;
  return true;
}

// The partner of f in the last pair that holds it; null when none.
Fold* pairPartner(const FoldPairs* pairs, const Fold* f) {
  Fold* partner = nullptr;
  if (!pairs) return nullptr;
  for (int32_t k = 0; k + 1 < pairs->count; k += 2) {
    if (pairs->folds[static_cast<size_t>(k)] == f) partner = pairs->folds[static_cast<size_t>(k + 1)];
    if (pairs->folds[static_cast<size_t>(k + 1)] == f) partner = pairs->folds[static_cast<size_t>(k)];
  }
  return partner;
}

// Turns the corner's folds (and with `withFlags` its end flags) so that slot
// `first` comes first.
void turnCorner(FoldCorner* c, int32_t first, bool withFlags) {
  const int32_t n = slotsOf(*c);
  if (n == 0 || first % n == 0) return;
  const FoldCorner old = *c;
  for (int32_t i = 0; i < n; ++i) {
    const auto from = static_cast<size_t>((i + first) % n);
    c->folds[static_cast<size_t>(i)] = old.folds[from];
    if (withFlags) c->endFlags[static_cast<size_t>(i)] = old.endFlags[from];
  }
}

// The slot of `next` holding the fold it shares with `previous`, directly or
// through the fold's pair partner; -1 when there is none.
int32_t sharedSlot(const FoldPairs* pairs, const FoldCorner& previous, const FoldCorner& next) {
  Fold* f = findSharedFold(pairs, previous, next);
  if (!f) return -1;
  const Fold* partner = pairPartner(pairs, f);
  for (int32_t i = 0; i < slotsOf(next); ++i) {
    const Fold* g = next.folds[static_cast<size_t>(i)];
    if (g == f || (partner && g == partner)) return i;
  }
  return -1;
}

// The fold of a five-fold corner between its two narrowest neighbours.
int32_t narrowestFold(const FoldCorner& c) {
  engine::Point2D u[5];
  for (int32_t i = 0; i < 5; ++i) {
    const Fold* f = c.folds[static_cast<size_t>(i)];
    const float dx = f->middle.x - c.point.x, dy = f->middle.y - c.point.y, d = std::hypot(dx, dy);
    u[i] = d > 0.0f ? engine::Point2D{dx / d, dy / d} : engine::Point2D{0.0f, 0.0f};
  }
  float between[5];  // between[i]: from fold i to fold i + 1
  for (int32_t i = 0; i < 5; ++i) {
    const engine::Point2D a = u[i], b = u[(i + 1) % 5];
    between[i] = std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
  }
  float spread[5];
  for (int32_t k = 0; k < 5; ++k) spread[k] = between[(k + 4) % 5] + between[k];
  const float c1 = std::min(spread[1], 3.0f);
  if (spread[0] < std::min({c1, spread[2], spread[3], spread[4]})) return 0;
  if (spread[4] < std::min({c1, spread[2], spread[3]})) return 4;
  if (spread[3] < std::min(c1, spread[2])) return 3;
  if (spread[2] < c1) return 2;
  if (spread[1] < 3.0f) return 1;
  return 0;
}

void removeGroup(CornerGroup* groups, int32_t at, int32_t* end) {
  for (int32_t g = at; g + 1 < *end; ++g) groups[g] = groups[g + 1];
  groups[*end - 1] = CornerGroup{};
  *end -= 1;
}

// The first pair of groups to merge from the scan; false when none.
bool findMergeCandidate(const FoldCorner* corners, int32_t first, int32_t end, const CornerGroup* groups,
                        FoldPairs* pairs, int32_t* low, int32_t* high) {
  for (int32_t b = first; b < end; ++b)
    for (int32_t c = b + 1; c < end; ++c)
      for (int32_t i = 0; i < groups[b].count; ++i)
        for (int32_t j = 0; j < groups[c].count; ++j) {
          const FoldCorner& t = corners[groups[b].members[static_cast<size_t>(i)]];
          const FoldCorner& v = corners[groups[c].members[static_cast<size_t>(j)]];
          Fold* d = soleSharedFold(t, v);
          if (!d) continue;
          if (t.cross == v.cross) {
            *low = b;
            *high = c;
            return true;
          }
          if (!pairs) continue;
          const FoldCorner& h = t.cross ? t : v;
          Fold* across = oppositeFold(h, d);
          if (!across) continue;
          for (int32_t l = first; l < end; ++l) {
            if (l == b || l == c) continue;
            bool holds = false;
            for (int32_t m = 0; m < groups[l].count && !holds; ++m)
              holds = cornerHolds(corners[groups[l].members[static_cast<size_t>(m)]], across);
            if (!holds) continue;
            if (!addFoldPair(pairs, d, across)) return false;
            const int32_t k = t.cross ? c : b;
            *low = std::min(l, k);
            *high = std::max(l, k);
            return true;
          }
        }
  return false;
}

}  // namespace

Fold* findSharedFold(const FoldPairs* pairs, const FoldCorner& a, const FoldCorner& b) {
  int32_t matches = 0;
  Fold* shared = nullptr;
  for (int32_t i = 0; i < slotsOf(a); ++i) {
    Fold* f = a.folds[static_cast<size_t>(i)];
    const Fold* partner = pairPartner(pairs, f);
    for (int32_t j = 0; j < slotsOf(b); ++j) {
      const Fold* g = b.folds[static_cast<size_t>(j)];
      if (g == f || g == partner) {
        ++matches;
        shared = f;
      }
    }
  }
  return matches == 1 ? shared : nullptr;
}

bool linkCornerPair(FoldPairs* pairs, const FoldCorner* corners, int32_t count, int32_t a, int32_t b) {
  if (findSharedFold(pairs, corners[a], corners[b])) return true;
  if (corners[a].cross || !pairs) return false;
  for (int32_t s = 0; s < count; ++s) {
    if (!corners[s].cross) continue;
    Fold* d = soleSharedFold(corners[s], corners[a]);
    if (!d) continue;
    Fold* across = oppositeFold(corners[s], d);
    if (across && cornerHolds(corners[b], across)) return addFoldPair(pairs, d, across);
  }
  return false;
}

int32_t makeGroup5Folds(SceneDesign* design, const FoldCorner* corners, int32_t count, int32_t firstGroup,
                        CornerGroup* groups, FoldPairs* pairs) {
  if (firstGroup > kMaxCornerGroups) return firstGroup;
  int32_t end = firstGroup;
  // Collect: each corner joins the last group holding a corner of its kind
  // that shares exactly one fold with it.
  for (int32_t j = 0; j < count; ++j) {
    int32_t chosen = -1;
    for (int32_t g = firstGroup; g < end; ++g)
      for (int32_t m = 0; m < groups[g].count; ++m) {
        const FoldCorner& member = corners[groups[g].members[static_cast<size_t>(m)]];
        if (member.cross == corners[j].cross && soleSharedFold(member, corners[j])) chosen = g;
      }
    if (chosen < 0) {
      if (end >= kMaxCornerGroups) return firstGroup;
      groups[end] = CornerGroup{};
      groups[end].firstFoldCount = corners[j].foldCount;
      chosen = end++;
    }
    if (groups[chosen].count >= kCornerGroupMembers) return firstGroup;
    groups[chosen].members[static_cast<size_t>(groups[chosen].count++)] = j;
  }
  debug5foldGroups("makeGroup5Foldsa", design, corners, groups, firstGroup, end);
  // Merge groups that share a fold, until none does or a merge would give
  // more than four corners.
  for (int32_t low = 0, high = 0; findMergeCandidate(corners, firstGroup, end, groups, pairs, &low, &high);) {
    if (groups[low].count + groups[high].count > kCornerGroupMembers) break;
    for (int32_t m = 0; m < groups[high].count; ++m)
      groups[low].members[static_cast<size_t>(groups[low].count++)] =
          groups[high].members[static_cast<size_t>(m)];
    removeGroup(groups, high, &end);
  }
  debug5foldGroups("makeGroup5Foldsb", design, corners, groups, firstGroup, end);
  // The largest groups first; equal sizes keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t g = firstGroup; g + 1 < end; ++g)
      if (groups[g].count < groups[g + 1].count) {
        std::swap(groups[g], groups[g + 1]);
        swapped = true;
      }
  }
  // Chain each group: every corner links to the one placed before it.
  for (int32_t g = firstGroup; g < end; ++g) {
    CornerGroup& group = groups[g];
    if (group.count < 2) continue;
    std::array<int32_t, kCornerGroupMembers> chained{};
    std::array<bool, kCornerGroupMembers> placed{};
    chained[0] = group.members[0];
    placed[0] = true;
    for (int32_t pos = 1; pos < group.count; ++pos) {
      int32_t next = -1;
      for (int32_t m = 1; m < group.count && next < 0; ++m) {
        const int32_t candidate = group.members[static_cast<size_t>(m)];
        const int32_t previous = chained[static_cast<size_t>(pos - 1)];
        if (!placed[static_cast<size_t>(m)] && previous < count && candidate < count &&
            linkCornerPair(pairs, corners, count, previous, candidate))
          next = m;
      }
      if (next < 0) return firstGroup;
      placed[static_cast<size_t>(next)] = true;
      chained[static_cast<size_t>(pos)] = group.members[static_cast<size_t>(next)];
    }
    group.members = chained;
  }
  debug5foldGroups("makeGroup5Foldsc", design, corners, groups, firstGroup, end);
  return end;
}

void alignCornerFolds(SceneDesign*, FoldCorner* corners, int32_t count, const FoldPairs* pairs,
                      bool lastTurn) {
  if (count == 2 && corners[0].foldCount == 5 && corners[1].foldCount == 5) {
    for (int32_t c = 0; c < 2; ++c) turnCorner(&corners[c], (narrowestFold(corners[c]) + 3) % 5, true);
    if (corners[1].folds[4] == corners[0].folds[0]) std::swap(corners[0], corners[1]);
  }
  for (int32_t b = 0; b < count; ++b) {
    const int32_t next = (b + 1) % count;
    const int32_t at = sharedSlot(pairs, corners[b], corners[next]);
    if (at < 0) continue;
    const bool last = count <= 3 && next == 0 && lastTurn;
    turnCorner(&corners[next], last ? at + 1 : at, false);
  }
}

}  // namespace fold
