#include "fold/solver/five_fold_alignment.h"

#include <array>
#include <cstdint>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/solver/corner_angles.h"

namespace fold {

namespace {

constexpr int32_t kFiveFoldGroup = 10;
constexpr int32_t kVertexFolds = 5;

int32_t wrap(int32_t i) {
  return ((i % kVertexFolds) + kVertexFolds) % kVertexFolds;
}

bool isFiveFold(const FoldGroup* g) {
  if (!g || g->kind != kFiveFoldGroup || g->foldCount != kVertexFolds) return false;
  for (int32_t k = 0; k < kVertexFolds; ++k)
    if (!g->folds[static_cast<size_t>(k)]) return false;
  return true;
}

// The group's narrowest fold position, found from the fold itself so that
// turning the group does not change which fold it is.
struct Vertex {
  FoldGroup* group = nullptr;
  const Fold* narrowest = nullptr;
  bool paired = false;

  int32_t narrowestAt() const {
    for (int32_t k = 0; k < kVertexFolds; ++k)
      if (group->folds[static_cast<size_t>(k)] == narrowest) return k;
    return 0;
  }
  const Fold* at(int32_t position) const { return group->folds[static_cast<size_t>(wrap(position))]; }
};

// Reorders the group to take its folds (and their angles) from p on,
// forward or backward, so that p comes to position `place`.
void turnGroup(FoldGroup* g, int32_t p, bool reversed, int32_t place) {
  std::array<Fold*, kVertexFolds> folds{};
  std::array<float, kVertexFolds> angles{};
  const int32_t step = reversed ? -1 : 1;
  for (int32_t i = 0; i < kVertexFolds; ++i) {
    const auto from = static_cast<size_t>(wrap(p + step * (i - place)));
    folds[static_cast<size_t>(i)] = g->folds[from];
    angles[static_cast<size_t>(i)] = g->angles[from];
  }
  for (int32_t i = 0; i < kVertexFolds; ++i) {
    g->folds[static_cast<size_t>(i)] = folds[static_cast<size_t>(i)];
    g->angles[static_cast<size_t>(i)] = angles[static_cast<size_t>(i)];
  }
}

// Pairs vertex i with the first later unpaired vertex that holds one of its
// folds: the folds of i at the `lookups` positions (from its narrowest fold)
// are tried in turn against the same positions of the later vertices. A
// group whose shared fold lies at `forward` keeps its direction, the other
// is reversed; the shared fold goes to `place`.
bool pairVertex(std::vector<Vertex>& vertices, size_t i, const std::array<int32_t, 2>& lookups,
                int32_t forward, int32_t place, int32_t start, bool onlyUnstarted) {
  Vertex& a = vertices[i];
  const int32_t d = a.narrowestAt();
  for (const int32_t offsetA : lookups) {
    const Fold* shared = a.at(d + offsetA);
    for (size_t j = i + 1; j < vertices.size(); ++j) {
      Vertex& b = vertices[j];
      if (b.paired || (onlyUnstarted && b.group->alternateStart != 0)) continue;
      const int32_t k = b.narrowestAt();
      for (const int32_t offsetB : lookups) {
        if (b.at(k + offsetB) != shared) continue;
        turnGroup(a.group, wrap(d + offsetA), offsetA != forward, place);
        turnGroup(b.group, wrap(k + offsetB), offsetB != forward, place);
        a.group->alternateStart = start;
        b.group->alternateStart = start;
        a.paired = b.paired = true;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int32_t alignFiveFoldClosures(FoldGroup* first) {
  std::vector<Vertex> vertices;
  for (FoldGroup* g = first; g; g = g->next)
    if (isFiveFold(g)) vertices.push_back({g, g->folds[static_cast<size_t>(pickFiveFoldVertexFold(g))]});

  int32_t pairs = 0;
  // Neighbours of the narrowest fold: one before keeps the direction.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!vertices[i].paired && pairVertex(vertices, i, {-1, 1}, -1, 1, 1, false)) ++pairs;
  // The folds across from it: three after runs forward.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!vertices[i].paired && vertices[i].group->alternateStart == 0 &&
        pairVertex(vertices, i, {2, 3}, 3, 0, 2, true))
      ++pairs;
  return pairs;
}

void alignDesignFiveFoldClosures(SceneDesign* design) {
  if (design) (void)alignFiveFoldClosures(design->foldGroups);
}

}  // namespace fold
