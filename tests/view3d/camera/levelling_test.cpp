// Levelling the folded carton: tilted about a horizontal axis, it is turned
// back until the corners it stood on lie level again. The points are
// placed here through the frames by hand (row vectors: p R + t, the face's
// frame, then the design's).
#include "view3d/camera/levelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/design_selection.h"
#include "testkit/expect_geometry.h"
#include "tests/render/folded_carton.h"

namespace render {
namespace {
namespace levelling_test {

struct P {
  double x, y, z;
};

P place(const P& p, const engine::Frame3D& f) {
  const auto& r = f.rotation;
  return {p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0] + f.translation.x,
          p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1] + f.translation.y,
          p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2] + f.translation.z};
}

// Every outline corner of the design, in the scene.
std::vector<P> corners(const fold::SceneDesign* design) {
  std::vector<P> out;
  for (const fold::Face* face = design->faces; face; face = face->nextFace)
    for (const engine::Item* item = face->outline; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      const auto& s = static_cast<const engine::LineItem*>(item)->geometry.start;
      out.push_back(place(place({s.x, s.y, 0.0}, face->frame), design->frame));
    }
  return out;
}

// The turn by `angle` radians about the x axis, as a row-vector frame.
engine::Frame3D aboutX(double angle) {
  engine::Frame3D f;
  const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  f.rotation = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
  return f;
}

// The indices of the corners that lie lowest (within 0.01).
std::vector<size_t> lowest(const std::vector<P>& points) {
  double least = 1e30;
  for (const P& p : points) least = std::min(least, p.z);
  std::vector<size_t> out;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].z - least < 0.01) out.push_back(i);
  return out;
}

class Levelling : public FoldedCarton {};

TEST_F(Levelling, AStandingCartonIsLevelAlready) {
  fold::setDesignSelection(&ws, design);
  engine::Frame3D frame;
  EXPECT_EQ(findLevelRotation(&ws, kLevelDirections, kLevelLargestAngle, &frame), 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(frame.rotation[i][j], i == j ? 1.0f : 0.0f, testkit::kChainedTolerance) << i << j;
  fold::setDesignSelection(&ws, nullptr);
}

TEST_F(Levelling, ATiltedCartonComesBackOntoTheCornersItStoodOn) {
  const std::vector<size_t> standing = lowest(corners(design));
  ASSERT_GE(standing.size(), 3u);
  fold::transformDesign3D(aboutX(0.35), design);  // 20 degrees
  // Tilted, the corners it stood on no longer lie level.
  {
    const std::vector<P> tilted = corners(design);
    double low = 1e30, high = -1e30;
    for (size_t i : standing) low = std::min(low, tilted[i].z), high = std::max(high, tilted[i].z);
    ASSERT_GT(high - low, 1.0);
  }
  levelDesigns(&ws, &view);
  const std::vector<P> after = corners(design);
  double low = 1e30, high = -1e30, least = 1e30;
  for (size_t i : standing) low = std::min(low, after[i].z), high = std::max(high, after[i].z);
  for (const P& p : after) least = std::min(least, p.z);
  EXPECT_LT(high - low, 0.01);
  EXPECT_NEAR(low, least, 0.01);
  // Nothing was selected before; nothing is after.
  EXPECT_EQ(scene->selectedDesigns, nullptr);
  EXPECT_EQ(design->state[fold::kStateSelection], 0);
}

TEST_F(Levelling, ATurnBeyondTheLargestAngleIsRefused) {
  fold::transformDesign3D(aboutX(1.05), design);  // 60 degrees
  fold::setDesignSelection(&ws, design);
  engine::Frame3D frame;
  EXPECT_EQ(findLevelRotation(&ws, kLevelDirections, kLevelLargestAngle, &frame), 0);
  fold::setDesignSelection(&ws, nullptr);
}

}  // namespace levelling_test
}  // namespace
}  // namespace render
