#pragma once
// The vertices of a planar graph: the ends of its pieces merged within a
// tolerance. A point joins the first vertex that matches it in the 3 x 3
// cells (of twice the tolerance) around it, in the order the vertices were
// made, else it becomes a new vertex. Whether a vertex matches is the
// caller's rule: within the tolerance in x and in y (pointsCoincide), or by
// distance.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

// The key of the grid cell (i, j), for maps of cells.
int64_t gridCellKey(int64_t i, int64_t j);

class VertexGrid {
 public:
  enum class Match {
    EachAxis,  // pointsCoincide: closer than the point tolerance in x and in y
    Distance,  // no farther than the tolerance
  };
  VertexGrid(float tolerance, Match match) : tolerance_(tolerance), match_(match) {}

  // The vertex of the point (its index, counting from 0 in the order made).
  int vertexAt(Point2D p);
  const std::vector<Point2D>& points() const { return points_; }
  void clear();

 private:
  float tolerance_;
  Match match_;
  std::vector<Point2D> points_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
};

}  // namespace engine
