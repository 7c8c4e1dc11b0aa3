// The frame a design is squared up in: of the base face and the largest
// faces, the one most later candidates agree with up to quarter turns; a
// solid model's placement; and the design's box taken in it while the scene
// measures designs in their own frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/scene_scale.h"

namespace render {
namespace {
namespace reference_frame_test {

engine::Frame3D turnedAboutZ(float angle) {
  engine::Frame3D f;
  const float c = std::cos(angle), s = std::sin(angle);
  f.rotation = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
  return f;
}

engine::Frame3D upsideDown() {
  engine::Frame3D f;
  f.rotation = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  return f;
}

bool sameRotation(const engine::Frame3D& a, const engine::Frame3D& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(a.rotation[i][j] - b.rotation[i][j]) > 1e-5f) return false;
  return true;
}

TEST(DesignReferenceFrame, TheFaceMostLaterCandidatesAgreeWith) {
  // Faces by outline size, with the base face (30 degrees) first: the
  // largest (square) agrees with the quarter-turned and the upside-down
  // ones, the base only with the smaller 30-degree face; the sixth face is
  // not a candidate.
  struct FaceSpec {
    float size;
    engine::Frame3D frame;
  };
  const std::vector<FaceSpec> specs{
      {10, turnedAboutZ(0.5235988f)}, {100, engine::Frame3D{}}, {80, turnedAboutZ(1.5707964f)},
      {60, turnedAboutZ(0.5235988f)}, {40, upsideDown()},       {20, turnedAboutZ(0.5235988f)}};
  std::vector<fold::Face> faces(specs.size());
  fold::SceneDesign design;
  for (size_t i = 0; i < specs.size(); ++i) {
    faces[i].frame = specs[i].frame;
    faces[i].outline = engine::makeLine({0, 0}, {specs[i].size, 0});
    faces[i].nextFace = i + 1 < specs.size() ? &faces[i + 1] : nullptr;
  }
  design.faces = &faces[0];
  design.baseFace = &faces[0];
  engine::Frame3D frame = turnedAboutZ(2.0f);
  designReferenceFrame(&design, &frame);
  EXPECT_TRUE(sameRotation(frame, faces[1].frame));
  // Only the base face and the 30-degree one agreeing: the earliest wins.
  faces[2].nextFace = nullptr;
  faces[1].frame = turnedAboutZ(0.3f);
  faces[2].frame = turnedAboutZ(0.5235988f);
  designReferenceFrame(&design, &frame);
  EXPECT_TRUE(sameRotation(frame, faces[0].frame));
  // A solid model's placement; no faces, the identity.
  fold::SolidModel model;
  design.solidModel = &model;
  design.modelFrame = upsideDown();
  designReferenceFrame(&design, &frame);
  EXPECT_TRUE(sameRotation(frame, upsideDown()));
  fold::SceneDesign empty;
  designReferenceFrame(&empty, &frame);
  EXPECT_TRUE(sameRotation(frame, engine::Frame3D{}));
  for (fold::Face& face : faces) engine::freeItemList(&face.outline);
  design.solidModel = nullptr;
}

class DesignExtents : public FoldedCarton {};

TEST_F(DesignExtents, TakenInTheReferenceFrameOnlyWhileTheSceneAsks) {
  engine::Frame3D frame = turnedAboutZ(1.0f);
  engine::Box3D box;
  EXPECT_EQ(designExtentsInFrame(&ws, design, false, &frame, &box), nullptr);
  EXPECT_TRUE(sameRotation(frame, engine::Frame3D{}));
  engine::Box3D plain;
  fold::getDesignExtents(&ws, design, design, false, nullptr, &plain);
  EXPECT_EQ(box.min.x, plain.min.x);
  EXPECT_EQ(box.max.z, plain.max.z);
  scene->extentsInDesignFrame = 1;
  EXPECT_EQ(designExtentsInFrame(&ws, design, false, &frame, &box), &frame);
  engine::Frame3D reference;
  designReferenceFrame(design, &reference);
  EXPECT_TRUE(sameRotation(frame, reference));
  // The folded carton squared up in its own frame is no larger than in the
  // scene's: every face lies along the frame's axes.
  const auto volume = [](const engine::Box3D& b) {
    return (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z);
  };
  EXPECT_LE(volume(box), volume(plain) * 1.001f);
  EXPECT_EQ(designExtentsInFrame(&ws, design, false, nullptr, &box), nullptr);
  EXPECT_EQ(box.min.x, plain.min.x);
}

}  // namespace reference_frame_test
}  // namespace
}  // namespace render
