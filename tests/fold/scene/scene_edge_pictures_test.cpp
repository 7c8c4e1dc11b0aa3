// Edge pictures of a scene through a stand-in for the renderer's edges: the
// drawing is fitted and stood upright in the picture, the view's picture
// size comes back on every path, and laying the drawing over a picture
// changes only the pixels the drawing inks.
#include "fold/scene/scene_edge_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"

namespace fold {
namespace {
namespace scene_edge_pictures_test {

// Checks pictures of a scene's edges without a real renderer. The fixture puts drawStandIn into
// the workspace's services; renderSceneEdgesImage calls it with the view set to the picture's
// size, and it returns the lines held in the fixture's StandIn as a section of line items,
// recording the sizes it saw. The tests then read the pixels back and check that the view has its
// own size again. The overlay tests build on the same fixture and compare the result with a known
// picture, pixel by pixel.
struct Segment {
  float x0, y0, x1, y1;
};

// What the stand-in draws (in drawing pixels, rows downwards) and what it
// saw of the view when it was asked.
struct StandIn {
  int32_t width = 100;
  int32_t height = 50;
  std::vector<Segment> lines;
  int calls = 0;
  int32_t seenCameraWidth = 0, seenCameraHeight = 0, seenViewWidth = 0, seenViewHeight = 0;
};
// The service is a plain function pointer and can carry no state, so the drawer reaches the
// running test's data through this global. SetUp points it at the fixture's member and TearDown
// clears it.
StandIn* standIn = nullptr;

engine::ItemTreeNode* drawStandIn(engine::EngineContext* workspace, engine::EngineView* view, int32_t* width,
                                  int32_t* height) {
  ++standIn->calls;
  standIn->seenCameraWidth = view->view3d.camera.pictureWidth;
  standIn->seenCameraHeight = view->view3d.camera.pictureHeight;
  standIn->seenViewWidth = view->displayWidth;
  standIn->seenViewHeight = view->displayHeight;
  // With no lines the drawer returns null and leaves width and height unwritten, which stands for
  // a scene that yields no edges.
  if (standIn->lines.empty()) return nullptr;
  engine::ItemTreeNode* root = engine::newNamedSectionNode("L");
  int16_t number = 100;
  for (const Segment& s : standIn->lines) {
    auto* line = engine::newItemOf<engine::LineItem>();
    line->number = number++;
    line->geometry.start = {s.x0, s.y0};
    line->geometry.end = {s.x1, s.y1};
    // The length is a stored field beside the two end points, so it is worked out here to agree
    // with them.
    line->geometry.length = std::hypot(s.x1 - s.x0, s.y1 - s.y0);
    engine::insertItemInSection(workspace, line, root, nullptr);
  }
  *width = standIn->width;
  *height = standIn->height;
  return root;
}

bool white(const std::uint8_t* p) {
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

class SceneEdgePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    scene = sceneOf(&ws);
    standIn = &drawn;
    services.sceneEdges = &drawStandIn;
    // The camera's size and the view's size differ on purpose: restoring one from the other would
    // show up in expectSizeKept.
    view.view3d.camera.pictureWidth = 640;
    view.view3d.camera.pictureHeight = 480;
    view.displayWidth = 600;
    view.displayHeight = 400;
  }
  void TearDown() override {
    standIn = nullptr;
    // The scene hangs on the workspace, so it is freed while the workspace still exists.
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
  }
  void expectSizeKept() {
    EXPECT_EQ(view.view3d.camera.pictureWidth, 640);
    EXPECT_EQ(view.view3d.camera.pictureHeight, 480);
    EXPECT_EQ(view.displayWidth, 600);
    EXPECT_EQ(view.displayHeight, 400);
  }
  // The box of the picture's pixels that are not white: columns and rows.
  static std::vector<int> inkBox(const engine::ImageItem* image, int* count) {
    const engine::ImagePixels& p = *image->pixels;
    // Starts inside out, with the first column and row past the end and the last at -1, so the
    // first inked pixel sets all four. A blank picture keeps these values and a count of 0.
    std::vector<int> box{p.width, -1, p.height, -1};
    *count = 0;
    for (int r = 0; r < p.height; ++r)
      for (int c = 0; c < p.width; ++c) {
        // Rows are stepped by bytesPerRow rather than by width x 3, since a row may be longer than
        // its pixels; each pixel takes three bytes.
        if (white(&p.pixels[static_cast<size_t>(r) * p.bytesPerRow + static_cast<size_t>(c) * 3])) continue;
        ++*count;
        box = {std::min(box[0], c), std::max(box[1], c), std::min(box[2], r), std::max(box[3], r)};
      }
    return box;
  }

  // The workspace's services: the stand-in drawer in the renderer's place.
  engine::EngineServices services;
  // The services member is declared before the workspace, so it is built first and destroyed last.
  // Tests change its sceneEdges after this line and rely on the workspace seeing the change.
  engine::EngineContext ws{services};
  engine::EngineView view;
  Scene3D* scene = nullptr;
  StandIn drawn;
};

TEST_F(SceneEdgePictures, TheDrawingIsFittedCentredAndStoodUpright) {
  struct Case {
    const char* name;
    int32_t drawingWidth, drawingHeight;
    Segment line;
    // Where the line must land in a 200 x 100 picture (row 0 at the top).
    int firstColumn, lastColumn, row;
  };
  // The scale is the smaller of the two ratios. A 50 x 50 drawing in 200 x 100 gives min(4, 2) =
  // 2, so it is 100 wide and leaves 50 columns free on either side; its row 40 lands on 80.
  const Case cases[] = {
      // Twice the size; y = 10 from the drawing's top lands 20 from the top.
      {"same shape", 100, 50, {10, 10, 90, 10}, 20, 180, 20},
      // Twice the size, centred across: x 0..50 lands at 50..150.
      {"square drawing", 50, 50, {0, 40, 50, 40}, 50, 150, 80},
  };
  for (const Case& c : cases) {
    drawn.width = c.drawingWidth;
    drawn.height = c.drawingHeight;
    drawn.lines = {c.line};
    engine::ImageItem* image = renderSceneEdgesImage(&ws, &view, 200, 100);
    ASSERT_NE(image, nullptr) << c.name;
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_TRUE(image->pixels->pixelsValid);
    EXPECT_EQ(image->pixels->width, 200);
    EXPECT_EQ(image->pixels->height, 100);
    EXPECT_EQ(image->pixels->bitsPerPixel, 24);
    int count = 0;
    const std::vector<int> box = inkBox(image, &count);
    // Half the line's length is enough, 80 pixels for columns 20 to 180, so the exact way the line
    // is rasterised does not matter. The box checks below allow two pixels for the same reason.
    EXPECT_GT(count, (c.lastColumn - c.firstColumn) / 2) << c.name;
    EXPECT_NEAR(box[0], c.firstColumn, 2) << c.name;
    EXPECT_NEAR(box[1], c.lastColumn, 2) << c.name;
    EXPECT_NEAR(box[2], c.row, 2) << c.name;
    EXPECT_NEAR(box[3], c.row, 2) << c.name;
    engine::freeImageItemAndData(image);
    EXPECT_EQ(drawn.seenCameraWidth, 200) << "the edges are found at the picture's size";
    EXPECT_EQ(drawn.seenCameraHeight, 100);
    EXPECT_EQ(drawn.seenViewWidth, 200);
    EXPECT_EQ(drawn.seenViewHeight, 100);
    expectSizeKept();
  }
}

TEST_F(SceneEdgePictures, NoPictureLeavesTheViewsSizeAsItWas) {
  // No lines have been set yet, so the drawer is called once and returns null. The view has
  // already been resized by then, which makes this the path where the size must be put back after
  // a failure.
  EXPECT_EQ(renderSceneEdgesImage(&ws, &view, 200, 100), nullptr) << "the scene yields no edges";
  EXPECT_EQ(drawn.calls, 1);
  EXPECT_EQ(drawn.seenViewWidth, 200);
  expectSizeKept();

  drawn.lines = {{0, 0, 10, 10}};
  EXPECT_EQ(renderSceneEdgesImage(&ws, &view, 0, 100), nullptr) << "no picture size";
  EXPECT_EQ(renderSceneEdgesImage(&ws, nullptr, 200, 100), nullptr) << "no view";
  // This second workspace never gets a newScene3D call, so it has no scene to draw.
  engine::EngineContext bare{engine::engineServices()};
  engine::constructWorkspace(&bare);
  EXPECT_EQ(renderSceneEdgesImage(&bare, &view, 200, 100), nullptr) << "no scene";
  engine::releaseWorkspace(&bare);
  EXPECT_EQ(drawn.calls, 1) << "none of them asks for edges";
  services.sceneEdges = nullptr;
  EXPECT_EQ(renderSceneEdgesImage(&ws, &view, 200, 100), nullptr) << "no renderer";
  expectSizeKept();
}

TEST_F(SceneEdgePictures, setViewPixelSizeSetsTheCameraAndTheView) {
  setViewPixelSize(&view, 33, 44);
  EXPECT_EQ(view.view3d.camera.pictureWidth, 33);
  EXPECT_EQ(view.view3d.camera.pictureHeight, 44);
  EXPECT_EQ(view.displayWidth, 33);
  EXPECT_EQ(view.displayHeight, 44);
}

// Adds a picture for the drawing to be laid over and keeps its bytes in original as the reference.
// The drawing is 100 x 50 and is doubled to 200 x 100, so its lines land on row 20 and column 100.
class SceneDrawingOverlay : public SceneEdgePictures {
 protected:
  void SetUp() override {
    SceneEdgePictures::SetUp();
    drawn.lines = {{10, 10, 90, 10}, {50, 0, 50, 50}};
    original.resize(200 * 100 * 3);
    for (size_t i = 0; i < original.size(); i += 3) {
      original[i] = 10;
      // A row takes 200 x 3 = 600 bytes, so i / 600 is the row: byte 1200 begins row 2. The shade
      // exposes pixels moved between rows, and with red at 10 no pixel is white.
      original[i + 1] = static_cast<std::uint8_t>(i / 600);  // a shade per row
      original[i + 2] = 200;
    }
  }
  engine::ImageItem* picture(int32_t width = 200, int32_t height = 100) {
    return engine::wrapRgbPixels(width, height, original.data());
  }
  std::vector<std::uint8_t> original;
};

TEST_F(SceneDrawingOverlay, OnlyThePixelsTheDrawingInksChange) {
  scene->dragBitmapState = 2;
  // The same drawing is rendered on its own first, to tell which pixels the overlay has to change
  // and to what colour.
  engine::ImageItem* drawing = renderSceneEdgesImage(&ws, &view, 200, 100);
  ASSERT_NE(drawing, nullptr);
  engine::ImageItem* image = picture();
  // Gives the picture a stored form of three bytes, so that the checks below can see the overlay
  // drop it.
  image->pixels->storedKind = 2;
  image->pixels->storedData = {1, 2, 3};
  image->pixels->storedSize = 3;
  EXPECT_EQ(overlaySceneDrawing(&ws, &view, 200, 100, 12345, image), 1);
  const engine::ImagePixels& after = *image->pixels;
  const engine::ImagePixels& ink = *drawing->pixels;
  int inked = 0, kept = 0;
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 200; ++c) {
      const std::uint8_t* d =
          &ink.pixels[static_cast<size_t>(r) * ink.bytesPerRow + static_cast<size_t>(c) * 3];
      const std::uint8_t* got =
          &after.pixels[static_cast<size_t>(r) * after.bytesPerRow + static_cast<size_t>(c) * 3];
      const std::uint8_t* was = &original[(static_cast<size_t>(r) * 200 + static_cast<size_t>(c)) * 3];
      // White in the drawing means no ink, so the picture's own pixel must survive there; anything
      // else, softened line edges included, replaces it whole and is not blended.
      const std::uint8_t* want = white(d) ? was : d;
      ASSERT_TRUE(std::equal(got, got + 3, want)) << "pixel " << c << ", " << r;
      (white(d) ? kept : inked)++;
    }
  EXPECT_GT(inked, 150) << "both lines are laid over";
  // Of 20000 pixels fewer than 1000 may be inked, which rules out a drawing laid over with its
  // background.
  EXPECT_GT(kept, 19000);
  EXPECT_EQ(after.storedKind, 0) << "the stored bytes showed the picture without the drawing";
  EXPECT_TRUE(after.storedData.empty());
  expectSizeKept();
  engine::freeImageItemAndData(drawing);
  engine::freeImageItemAndData(image);
}

TEST_F(SceneDrawingOverlay, APictureOfAnotherSizeTakesTheDrawingWhereTheyOverlap) {
  scene->dragBitmapState = 3;
  // The picture is smaller than the 200 x 100 asked for, so the drawing must be clipped at column
  // 120 and row 30 instead of being scaled or written past the end.
  engine::ImageItem* image = picture(120, 30);
  EXPECT_EQ(overlaySceneDrawing(&ws, &view, 200, 100, 0, image), 1);
  // The horizontal line lands on row 20 from column 20, the upright one on
  // column 100: inked up to the picture's edges.
  const engine::ImagePixels& p = *image->pixels;
  int changed = 0;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 120; ++c)
      changed +=
          !std::equal(&p.pixels[static_cast<size_t>(r) * p.bytesPerRow + static_cast<size_t>(c) * 3],
                      &p.pixels[static_cast<size_t>(r) * p.bytesPerRow + static_cast<size_t>(c) * 3 + 3],
                      &original[(static_cast<size_t>(r) * 120 + static_cast<size_t>(c)) * 3]);
  // Lines one pixel wide would change columns 20 to 119 of row 20, which is 100 pixels, and 30
  // pixels of column 100, less the shared crossing: 129. The limit of 90 leaves room for
  // rasterising.
  EXPECT_GT(changed, 90);
  engine::freeImageItemAndData(image);
}

TEST_F(SceneDrawingOverlay, NothingIsLaidOverWithoutADraggedSceneOrADrawing) {
  struct Case {
    const char* name;
    int16_t state;
    bool lines, renderer;
    int32_t result;
    int calls;
  };
  // The overlay needs a scene state of at least 2, and below that the drawer is not even called. A
  // scene without edges still returns 1, while a missing renderer returns 0.
  const Case cases[] = {
      {"scene state 0", 0, true, true, 0, 0},
      {"scene state 1", 1, true, true, 0, 0},
      {"no edges in the scene", 2, false, true, 1, 1},
      {"no renderer", 2, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    scene->dragBitmapState = c.state;
    if (!c.lines) drawn.lines.clear();
    services.sceneEdges = c.renderer ? &drawStandIn : nullptr;
    drawn.calls = 0;
    engine::ImageItem* image = picture();
    EXPECT_EQ(overlaySceneDrawing(&ws, &view, 200, 100, 0, image), c.result) << c.name;
    EXPECT_EQ(drawn.calls, c.calls) << c.name;
    // The pixels must be untouched in all four cases, also where the result is 1.
    EXPECT_TRUE(std::equal(original.begin(), original.end(), image->pixels->pixels.begin())) << c.name;
    engine::freeImageItemAndData(image);
    expectSizeKept();
  }
  engine::EngineContext bare{engine::engineServices()};
  engine::constructWorkspace(&bare);
  engine::ImageItem* image = picture();
  EXPECT_EQ(overlaySceneDrawing(&bare, &view, 200, 100, 0, image), 0) << "no scene";
  engine::freeImageItemAndData(image);
  engine::releaseWorkspace(&bare);
}

}  // namespace scene_edge_pictures_test
}  // namespace
}  // namespace fold
