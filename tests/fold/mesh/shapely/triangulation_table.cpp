// Writes face outlines and their triangles for triangulation_check.py to
// compare with shapely: for each outline a line "P name mode n", its n
// points, then "T m" and the m triangles' point indexes.
#include <cstdio>
#include <vector>

#include "engine/base/point2d.h"
#include "fold/mesh/triangulation.h"

namespace {

using engine::Point2D;

struct Outline {
  const char* name;
  int mode;
  std::vector<Point2D> points;
};

// A square ring around (cx, cy) of half width r, clockwise from its right
// middle (a hole's boundary), ending back at the start.
std::vector<Point2D> holeFromRight(float cx, float cy, float r) {
  return {{cx + r, cy}, {cx + r, cy - r}, {cx - r, cy - r}, {cx - r, cy + r}, {cx + r, cy + r}, {cx + r, cy}};
}

std::vector<Point2D> join(std::initializer_list<std::vector<Point2D>> parts) {
  std::vector<Point2D> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<Outline> outlines() {
  const std::vector<Point2D> squareWithHole =
      join({{{0, 0}, {10, 0}, {10, 5}}, holeFromRight(5, 5, 2), {{10, 5}, {10, 10}, {0, 10}}});
  // Two holes reached one after the other from the right edge.
  const std::vector<Point2D> twoHoles = join({{{0, 0}, {20, 0}, {20, 3}},
                                              holeFromRight(16, 3, 1),
                                              {{20, 3}, {20, 8}},
                                              holeFromRight(6, 8, 1.5f),
                                              {{20, 8}, {20, 12}, {0, 12}}});
  // Nested slits: the second hole is reached through the first.
  const std::vector<Point2D> nested =
      join({{{0, 0}, {20, 0}, {20, 5}, {16, 5}, {16, 3}, {12, 3}, {12, 5}},
            holeFromRight(6, 5, 1.5f),
            {{12, 5}, {12, 7}, {16, 7}, {16, 5}, {20, 5}, {20, 12}, {0, 12}}});
  // A slit running right into a hole (not one the slit search looks for).
  const std::vector<Point2D> rightward = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 5},
                                          {3, 7}, {7, 7},  {7, 3},   {3, 3},  {3, 5}, {0, 5}};
  // A cut into the face that ends in a small round opening.
  const std::vector<Point2D> cut = join({{{0, 0},
                                          {8, 0},
                                          {8, 4},
                                          {5, 4},
                                          {5, 3.7f},
                                          {4.6f, 3.6f},
                                          {4.4f, 4.0f},
                                          {4.6f, 4.4f},
                                          {5, 4.3f},
                                          {5, 4},
                                          {8, 4},
                                          {8, 8},
                                          {0, 8}}});
  return {
      {"square", 0, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
      {"l shape", 0, {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}},
      {"comb",
       0,
       {{0, 0},
        {9, 0},
        {9, 5},
        {8, 5},
        {8, 1},
        {7, 1},
        {7, 5},
        {6, 5},
        {6, 1},
        {5, 1},
        {5, 5},
        {4, 5},
        {4, 1},
        {3, 1},
        {3, 5},
        {0, 5}}},
      {"star",
       0,
       {{0, -5},
        {1.2f, -1.6f},
        {4.8f, -1.6f},
        {1.9f, 0.6f},
        {2.9f, 4},
        {0, 2},
        {-2.9f, 4},
        {-1.9f, 0.6f},
        {-4.8f, -1.6f},
        {-1.2f, -1.6f}}},
      {"square with a hole", 0, squareWithHole},
      {"square with a hole, no slit search", 2, squareWithHole},
      {"two holes", 0, twoHoles},
      {"nested slits", 0, nested},
      {"nested slits, no slit search", 2, nested},
      {"rightward slit", 0, rightward},
      {"cut with an opening", 0, cut},
  };
}

}  // namespace

int main() {
  for (const Outline& outline : outlines()) {
    const auto n = static_cast<int>(outline.points.size());
    std::printf("P %d %d %s\n", outline.mode, n, outline.name);
    for (const Point2D& p : outline.points) std::printf("%.9g %.9g\n", p.x, p.y);
    const std::vector<fold::TriangleIndices> triangles =
        fold::triangulatePolygon(outline.points.data(), n, outline.mode);
    std::printf("T %d\n", static_cast<int>(triangles.size()));
    for (const auto& t : triangles) std::printf("%d %d %d\n", t[0], t[1], t[2]);
  }
  return 0;
}
