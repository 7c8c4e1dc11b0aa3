// The folded sample carton's edge picture through the renderer's edges: the
// lines stand where the scene's own picture shows the carton, upright and at
// the picture's size, and only lines are inked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/scene/scene_edge_pictures.h"
#include "pal/gl/wgl.h"
#include "render/drawing/scene_drawing.h"
#include "render/drawing/scene_edges_service.h"
#include "render/release/display_data_release.h"
#include "render/state/render_state.h"
#include "testkit/scoped_services.h"
#include "tests/render/folded_carton.h"

namespace render {
namespace {
namespace scene_edges_image_test {

constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;

// Whether the pixel is darker than near-white in some channel (false off
// the picture).
bool inked(const engine::ImagePixels& p, int c, int r) {
  if (c < 0 || r < 0 || c >= p.width || r >= p.height) return false;
  const std::uint8_t* q = &p.pixels[std::size_t(r) * p.bytesPerRow + std::size_t(c) * 3];
  return q[0] < 215 || q[1] < 215 || q[2] < 215;
}

bool inkedNear(const engine::ImagePixels& p, int c, int r, int reach) {
  for (int dr = -reach; dr <= reach; ++dr)
    for (int dc = -reach; dc <= reach; ++dc)
      if (inked(p, c + dc, r + dr)) return true;
  return false;
}

// The pixels of the carton's silhouette outline in the scene's picture (a
// carton pixel beside the background) and how many of them have a line of
// the edge picture within two pixels.
struct OutlineMatch {
  int outline = 0;
  int matched = 0;
};
OutlineMatch matchOutline(const engine::ImagePixels& scene, const engine::ImagePixels& edges) {
  OutlineMatch m;
  for (int r = 0; r < scene.height; ++r)
    for (int c = 0; c < scene.width; ++c) {
      if (!inked(scene, c, r)) continue;
      const bool border = !inked(scene, c - 1, r) || !inked(scene, c + 1, r) || !inked(scene, c, r - 1) ||
                          !inked(scene, c, r + 1);
      if (!border || c == 0 || r == 0 || c == scene.width - 1 || r == scene.height - 1) continue;
      ++m.outline;
      m.matched += inkedNear(edges, c, r, 2);
    }
  return m;
}

struct InkBox {
  int left = kWidth, right = -1, top = kHeight, bottom = -1, count = 0;
};

// The box of the pixels that differ from the background by more than 40 in
// some channel.
InkBox inkBox(const engine::ImageItem* image, std::uint32_t background) {
  const engine::ImagePixels& p = *image->pixels;
  const int back[3] = {int(background & 0xFF), int((background >> 8) & 0xFF), int((background >> 16) & 0xFF)};
  InkBox box;
  for (int r = 0; r < p.height; ++r)
    for (int c = 0; c < p.width; ++c) {
      const std::uint8_t* q = &p.pixels[std::size_t(r) * p.bytesPerRow + std::size_t(c) * 3];
      bool ink = false;
      for (int k = 0; k < 3; ++k) ink |= std::abs(int(q[k]) - back[k]) > 40;
      if (!ink) continue;
      ++box.count;
      box.left = std::min(box.left, c);
      box.right = std::max(box.right, c);
      box.top = std::min(box.top, r);
      box.bottom = std::max(box.bottom, r);
    }
  return box;
}

class SceneEdgesImage : public FoldedCarton {
 protected:
  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    FoldedCarton::SetUp();
    set = true;
    scoped.set(&engine::EngineServices::sceneEdges, &drawSceneEdgesForView);
  }
  void TearDown() override {
    if (!set) return;
    releaseContextIfOwner(*getRenderState(), &ws);
    FoldedCarton::TearDown();
  }
  bool set = false;
  testkit::ScopedServices scoped;
};

TEST_F(SceneEdgesImage, TheCartonsEdgesStandWhereTheSceneShowsIt) {
  view.view3d.camera.backgroundColour = 0xFFFFFF;
  view.displayWidth = 300;
  view.displayHeight = 200;
  engine::ImageItem* edges = fold::renderSceneEdgesImage(&ws, &view, kWidth, kHeight);
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(view.view3d.camera.pictureWidth, 320) << "the view's picture size comes back";
  EXPECT_EQ(view.view3d.camera.pictureHeight, 240);
  EXPECT_EQ(view.displayWidth, 300);
  EXPECT_EQ(view.displayHeight, 200);
  ASSERT_EQ(edges->pixels->width, kWidth);
  ASSERT_EQ(edges->pixels->height, kHeight);
  EXPECT_TRUE(edges->pixels->pixelsValid);

  engine::ImageItem* scenePicture = renderScenePictureEntry(&ws, &view, kWidth, kHeight, kRenderBitmap);
  ASSERT_NE(scenePicture, nullptr);
  const InkBox lines = inkBox(edges, 0xFFFFFF);
  const InkBox carton = inkBox(scenePicture, 0xFFFFFF);
  ASSERT_GT(carton.count, 2000) << "the carton fills part of the picture";
  EXPECT_GT(lines.count, 150);
  EXPECT_LT(lines.count, carton.count / 2) << "lines are inked, not faces";
  EXPECT_NEAR(lines.left, carton.left, 3);
  EXPECT_NEAR(lines.right, carton.right, 3);
  EXPECT_NEAR(lines.top, carton.top, 3) << "upright, not turned over";
  EXPECT_NEAR(lines.bottom, carton.bottom, 3);
  // Every outline of the carton is a visible edge: the silhouette's border
  // is drawn, the same way up.
  const OutlineMatch outline = matchOutline(*scenePicture->pixels, *edges->pixels);
  ASSERT_GT(outline.outline, 200);
  EXPECT_GE(outline.matched, outline.outline * 4 / 5) << outline.matched << " of " << outline.outline;
  engine::freeImageItemAndData(scenePicture);
  engine::freeImageItemAndData(edges);
}

}  // namespace scene_edges_image_test
}  // namespace
}  // namespace render
