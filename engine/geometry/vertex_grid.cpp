/*
 * Merges nearby points by hashing them into square cells, so a lookup tests only the vertices in
 * neighbouring cells.
 */
#include "engine/geometry/vertex_grid.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"

namespace engine {

// The mask stops a negative j from spreading its sign bits over i.
int64_t gridCellKey(int64_t i, int64_t j) { return (i << 32) ^ (j & 0xffffffffLL); }

int VertexGrid::vertexAt(Point2D p) {
  // At twice the tolerance, a vertex within tolerance_ lies at most one cell away, so the 3 x 3
  // search finds it.
  const float cell = 2.0f * tolerance_;
  const int64_t i = static_cast<int64_t>(std::floor(p.x / cell));
  const int64_t j = static_cast<int64_t>(std::floor(p.y / cell));
  for (int64_t di = -1; di <= 1; ++di) {
    for (int64_t dj = -1; dj <= 1; ++dj) {
      const auto found = cells_.find(gridCellKey(i + di, j + dj));
      if (found == cells_.end()) continue;
      for (const int v : found->second) {
        const bool same = match_ == Match::EachAxis ? pointsCoincide(points_[v], p)
                                                    : length(points_[v] - p) <= tolerance_;
        if (same) return v;
      }
    }
  }
  const int v = static_cast<int>(points_.size());
  points_.push_back(p);
  cells_[gridCellKey(i, j)].push_back(v);
  return v;
}

void VertexGrid::clear() {
  points_.clear();
  cells_.clear();
}

}  // namespace engine
