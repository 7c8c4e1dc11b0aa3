// Pictures of a workspace saved as files and pictures of views through the
// design plotter: the saved file is read back by Pillow, the layer mask
// chooses the section classes drawn, the base orientation follows "SIDE" and
// "GRAIN", and every path that would need the 3D scene answers "UICSYS".
#include "engine/design_plot/view_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/part_filter.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/plot/offscreen_image.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/geometry_kit.h"
#include "testkit/scoped_services.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace view_images_test {

class ViewImages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-view-images-");
    t.add(testkit::line({0, 0}, {100, 0}, {.type = 0, .number = 100}));
    t.add(testkit::line({0, 50}, {100, 50}, {.type = 0, .number = 200}));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  // Pillow's format, size and count of dark pixels of a written file.
  std::vector<int> readBack(const char* name, std::string* format) {
    // The script prints the format on one line, then width, height and dark count on the next.
    // Dark means a grey value below 128, which leaves room for the slight colour changes of JPEG.
    const std::string text = imagetest::runPillow(
        dir, std::string("im = Image.open('") + name + "')\nprint(im.format)\n"
             "print(*im.size, sum(1 for p in im.convert('L').getdata() if p < 128))");
    *format = text.substr(0, text.find('\n'));
    // Gives {width, height, dark}. Without a newline, npos + 1 wraps to 0 and the whole text is
    // parsed, so callers check the size or use at().
    return imagetest::numbers(text.substr(text.find('\n') + 1));
  }
  void setVariable(const char* name, float value) {
    // The name is defined before it is given a value; both steps report into the shared status
    // code.
    defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name);
    setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name, value);
  }
  // Declared before the workspace, so it is built first and destroyed last, and the workspace's
  // whole life falls within it.
  testing::StatusGuard guard;
  testing::TreeWorkspace t;
  std::filesystem::path dir;
};

TEST_F(ViewImages, AWorkspacePictureIsSavedAsPngOrJpegFittedToItsItems) {
  SaveViewImageRequest r;
  r.format = kViewImagePng;
  r.path = path("design.png");
  r.width = 200;
  r.height = 200;
  r.margin = 2;
  r.fit = true;
  int32_t w = 0, h = 0;
  ASSERT_EQ(saveViewImage(&t.workspace, nullptr, r, &w, &h), 1);
  // The items are 100 wide and 50 high: the picture narrows to their shape.
  EXPECT_EQ(w, 200);
  // At 2 to 1 a width of 200 needs a height of about 100; the bound of 110 leaves room for the
  // margin.
  EXPECT_LT(h, 110);
  std::string format;
  std::vector<int> seen = readBack("design.png", &format);
  EXPECT_EQ(format, "PNG");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], w);
  EXPECT_EQ(seen[1], h);
  EXPECT_GT(seen[2], 2 * 150) << "both lines are drawn across the picture";

  // The request is reused, so size, margin and fit carry over, and only format, path and quality
  // differ from the PNG.
  r.format = 1;
  r.path = path("design.jpg");
  r.quality = 90;
  ASSERT_EQ(saveViewImage(&t.workspace, nullptr, r, &w, &h), 1);
  seen = readBack("design.jpg", &format);
  EXPECT_EQ(format, "JPEG");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ViewImages, TheLayerMaskChoosesTheSectionClassesDrawn) {
  ItemTreeNode* layer = t.addSection("L5", 300);
  layer->record->sectionClass = 5;
  // This line lies inside the box of the other two, so drawing it cannot change the extent of the
  // items, and any extra dark pixels are its own.
  t.add(testkit::line({0, 25}, {100, 25}, {.type = 0, .number = 1}), layer);
  auto darkPixels = [&](uint32_t mask) {
    SaveViewImageRequest r;
    r.format = kViewImagePng;
    r.path = path("mask.png");
    r.width = r.height = 120;
    r.layerMask = mask;
    int32_t w = 0, h = 0;
    EXPECT_EQ(saveViewImage(&t.workspace, nullptr, r, &w, &h), 1);
    std::string format;
    return readBack("mask.png", &format).at(2);
  };
  const int without = darkPixels(0);
  // A class uses the bit one below its number, so class 5 is 1 << 4. With mask 0 the layer is left
  // out, while the view section's own two lines are still drawn.
  const int with = darkPixels(1u << 4);  // bit 4: class 5
  EXPECT_GT(with, without + 50);
}

TEST_F(ViewImages, APartNumberNarrowsThePictureToThatPartsSections) {
  t.add(testkit::line({0, 20}, {100, 20}, {.type = 0, .number = 1}), t.addSection("A", 300));
  t.add(testkit::line({0, 30}, {100, 30}, {.type = 0, .number = 1}), t.addSection("B", 400));
  // Part 2 is item type 1, whose list names the top-level section 4.00.
  defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "TYPES.");
  defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "TYPES.I1.");
  setVariable("TYPES.I1.ID", 2);
  // The list is text and holds whole section numbers: "4" stands for 4.00, which is stored as 400
  // and matches section B.
  setStringVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "TYPES.I1.OV$", "4");

  ItemFilter filter;
  initItemFilter(&filter);
  makePartItemFilter(&t.workspace, 2, &filter);
  std::vector<std::pair<int, int>> ranges;
  for (const RangeNode* r = findFilterCategory(&filter, kCatItems); r; r = r->nextRange)
    ranges.emplace_back(r->low, r->high);
  // No section "S": its number 0 comes first, then the listed section.
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 0}, {400, 400}}));
  // The filter is passed again without a reset, so accepting everything also shows that the ranges
  // of part 2 are gone.
  makePartItemFilter(&t.workspace, 0, &filter);
  EXPECT_TRUE(filterAcceptsAll(&filter));
  resetItemFilter(&filter);

  auto darkPixels = [&](int32_t part) {
    SaveViewImageRequest r;
    r.format = kViewImagePng;
    r.path = path("part.png");
    r.width = r.height = 120;
    r.part = part;
    int32_t w = 0, h = 0;
    EXPECT_EQ(saveViewImage(&t.workspace, nullptr, r, &w, &h), 1);
    std::string format;
    return readBack("part.png", &format).at(2);
  };
  const int whole = darkPixels(0);
  const int partTwo = darkPixels(2);
  EXPECT_GT(partTwo, 50) << "the part's own line is drawn";
  // Four lines are drawn for part 0 and one for part 2. Items 100 and 200 of the view section fall
  // outside the ranges too, so three lines disappear.
  EXPECT_LT(partTwo, whole - 150) << "the other sections' lines are not";
}

TEST_F(ViewImages, TheBaseOrientationFollowsSideAndGrain) {
  // These are the values the cases are measured against: a side or grain equal to them, or 0,
  // leaves the orientation alone.
  setVariable("SIDE", 1.0f);
  setVariable("GRAIN", 1.0f);
  struct Case {
    const char* what;
    int32_t side, grain;
    float a, b, c, d;
  } const cases[] = {
      {"same side, same grain", 1, 1, 1, 0, 0, 1},
      {"other side: a mirror in x", -1, 0, -1, 0, 0, 1},
      {"other grain: a quarter turn", 0, 2, 0, -1, 1, 0},
      {"other side and grain", -1, 2, 0, -1, -1, 0},
      {"grain 3 is no grain", 0, 3, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mirror negates a and c: the quarter turn (0, -1, 1, 0) becomes (0, -1, -1, 0). The exact
    // comparison still holds if negating yields a negative zero, since -0 equals 0.
    const Transform2D t2 = pictureBaseTransform(&t.workspace, c.side, c.grain);
    EXPECT_EQ((std::vector<float>{t2.a, t2.b, t2.c, t2.d}), (std::vector<float>{c.a, c.b, c.c, c.d}));
  }
}

// Dark pixels of a picture of the workspace's section drawn by renderViewToImage.
int darkPixelsOfView(const SectionCursor& document) {
  ViewImageRequest r;
  r.document = document;
  r.mode = 5;
  r.width = 64;
  r.height = 64;
  ImageItem* image = renderViewToImage(r);
  // A failed render gives -1, which cannot pass the lower bounds the callers set.
  if (!image) return -1;
  EXPECT_EQ(image->pixels->width, 64);
  int dark = 0;
  const auto fetch = getPixelFetcher(*image->pixels);
  const auto table = buildGreyTable(*image);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t rgb[3];
      // The row comes before the column here, unlike the usual x, y order.
      fetch(*image->pixels, table, y, x, rgb);
      // A sum below 384 means an average below 128, close to the threshold used for saved files.
      if (rgb[0] + rgb[1] + rgb[2] < 3 * 128) ++dark;
    }
  // Releasing works on a list of items, so the single image is passed as a list of one through a
  // base pointer.
  Item* list = image;
  releaseImageItems(&list);
  return dark;
}

TEST_F(ViewImages, AViewPictureIsDrawnThroughThePlotterWithoutThePasteSection) {
  const int lines = darkPixelsOfView(t.workspace.currentSection);
  EXPECT_GT(lines, 2 * 50);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  ItemTreeNode* paste = t.addSection("PASTE", 29100);
  paste->record->sectionClass = 99;
  t.add(testkit::line({50, 0}, {50, 50}, {.type = 0, .number = 1}), paste);
  // An equal count shows that the section neither adds pixels nor changes the scale of the
  // picture.
  EXPECT_EQ(darkPixelsOfView(t.workspace.currentSection), lines) << "class 99 is left out";
  // Only the class changes; name and number stay, so it is the class 99 that keeps the section
  // out.
  paste->record->sectionClass = 98;
  EXPECT_GT(darkPixelsOfView(t.workspace.currentSection), lines + 10);
}

TEST(TransparentRenders, TwoBackgroundsGiveAlphaAndTheOverlayStaysOpaque) {
  // Pixels: the background (0xFEFFFF, then 0x010000), a colour equal in both
  // renders, and a colour that lets half the background through.
  const uint8_t first[] = {255, 255, 254, 100, 50, 25, 200, 200, 200};
  const uint8_t second[] = {0, 0, 1, 100, 50, 25, 100, 100, 100};
  const std::vector<uint8_t> rgba = combineTransparentRenders(first, second, nullptr, 3);
  // Four bytes per pixel. A pure background pixel becomes white with alpha 3, not 0, and a pixel
  // equal in both renders keeps its colour with alpha 255.
  const std::vector<uint8_t> expected = {255, 255, 255, 3, 100, 50, 25, 255, 161, 161, 161, 176};
  EXPECT_EQ(rgba, expected);

  // White in the overlay means nothing is drawn there. Its first pixel replaces a see-through one
  // and becomes opaque, while the second leaves the combined pixel as it was.
  const uint8_t overlay[] = {10, 20, 30, 255, 255, 255, 255, 255, 255};
  const std::vector<uint8_t> overlaid = combineTransparentRenders(first, second, overlay, 3);
  EXPECT_EQ(std::vector<uint8_t>(overlaid.begin(), overlaid.begin() + 8),
            (std::vector<uint8_t>{10, 20, 30, 255, 100, 50, 25, 255}));

  // Without a second render there is nothing to derive alpha from, so each pixel keeps the first
  // render's colour, background included, at alpha 255.
  const std::vector<uint8_t> opaque = combineTransparentRenders(first, nullptr, nullptr, 3);
  EXPECT_EQ(opaque, (std::vector<uint8_t>{255, 255, 254, 255, 100, 50, 25, 255, 200, 200, 200, 255}));
}

TEST_F(ViewImages, ThreeDimensionalScenesHaveNoRenderer) {
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  ViewImageRequest r;
  r.view = view.get();
  r.plot = false;
  r.document = t.workspace.currentSection;
  r.width = r.height = 16;
  EXPECT_EQ(renderViewToImage(r), nullptr);
  EXPECT_EQ(engineStatus().statusCode, status::UICSYS);
  // Cleared after each failure; otherwise the code left by one call would satisfy the check on the
  // next.
  engineStatus().statusCode.clear();
  EXPECT_EQ(renderWorkspaceImage(&t.workspace, view.get(), 16, 16, 0, false, true), nullptr);
  EXPECT_EQ(engineStatus().statusCode, status::UICSYS);
  engineStatus().statusCode.clear();
  EXPECT_TRUE(renderTransparentRgba(&t.workspace, view.get(), 16, 16, 0, true).empty());
  EXPECT_EQ(engineStatus().statusCode, status::UICSYS);
  engineStatus().statusCode.clear();
  SaveViewImageRequest save;
  save.format = kViewImageTransparentPng;
  save.path = path("clear.png");
  save.width = save.height = 16;
  int32_t w = 0, h = 0;
  EXPECT_EQ(saveViewImage(&t.workspace, view.get(), save, &w, &h), 0);
  // A failed save must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(save.path));
  engineStatus().statusCode.clear();
}

// A stand-in renderer: the view camera's background colour with a red
// square of 4 x 4 in the middle; it counts its calls and their kinds.
struct StandInScene {
  static inline int calls = 0;
  static inline int32_t lastKind = 0;
  static ImageItem* render(EngineContext*, EngineView* view, int32_t width, int32_t height, int32_t kind) {
    ++calls;
    lastKind = kind;
    // Read at the time of the call, so a caller that wants another background has to set it on the
    // view before rendering.
    const uint32_t c = view->view3d.camera.backgroundColour;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Twice the distance from the pixel's centre to the middle, which keeps the test in whole
        // numbers. At width 16, x = 4 gives |9 - 16| = 7 and is inside, x = 3 gives 9 and is
        // outside, so columns 4 to 11 pass.
        const bool square = std::abs(2 * x + 1 - width) < 8 && std::abs(2 * y + 1 - height) < 8;
        const uint32_t colour = square ? 0x0000FFu : c;
        // The lowest byte goes first, as red, so 0x0000FF comes out red.
        for (int k = 0; k < 3; ++k) rgb[(size_t(y) * width + x) * 3 + k] = uint8_t(colour >> (8 * k));
      }
    return wrapRgbPixels(width, height, rgb.data());
  }
};

TEST_F(ViewImages, ThreeDimensionalScenesAreDrawnByTheInstalledRenderer) {
  testkit::ScopedServices scoped;
  scoped.set(&engine::EngineServices::scenePicture, &StandInScene::render);
  // The counters are static and keep their values between tests, so the count starts from zero
  // here.
  StandInScene::calls = 0;
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  view->view3d.camera.backgroundColour = 0x123456;

  ViewImageRequest r;
  r.view = view.get();
  r.plot = false;
  r.document = t.workspace.currentSection;
  r.width = r.height = 16;
  ImageItem* picture = renderViewToImage(r);
  ASSERT_NE(picture, nullptr) << "the view's scene, not its section plotted";
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Red is the low byte of 0x123456, hence 0x56 in the first byte of the corner pixel, which lies
  // outside the square.
  EXPECT_EQ(picture->pixels->pixels[0], 0x56);
  Item* list = picture;
  releaseImageItems(&list);

  picture = renderFoldViewWithBackground(&t.workspace, view.get(), 16, 16, 0, 0x00FF00, true);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixels->pixels[1], 0xFF) << "drawn on the colour given";
  EXPECT_EQ(StandInScene::lastKind, kScenePictureStrongShadow) << "the alternate mode";
  EXPECT_EQ(view->view3d.camera.backgroundColour, 0x123456u) << "the view's colour is put back";
  list = picture;
  releaseImageItems(&list);

  // The transparent PNG: the background is see-through white, the square
  // opaque red.
  SaveViewImageRequest save;
  save.format = kViewImageTransparentPng;
  save.path = path("clear.png");
  save.width = save.height = 16;
  int32_t w = 0, h = 0;
  EXPECT_EQ(saveViewImage(&t.workspace, view.get(), save, &w, &h), 1);
  const std::string text = imagetest::runPillow(
      dir, "im = Image.open('clear.png')\nprint(im.mode, *im.size)\nprint(*im.getpixel((0, 0)), *im.getpixel((8, 8)))");
  EXPECT_EQ(text.substr(0, text.find('\n')), "RGBA 16 16");
  // The corner changes with the background and gets alpha 3; the pixel at (8, 8) is the same red
  // in both renders and so is opaque.
  EXPECT_EQ(imagetest::numbers(text.substr(text.find('\n') + 1)),
            (std::vector<int>{255, 255, 255, 3, 255, 0, 0, 255}));
  // One call for the view picture, one for the fold view and two for the transparent file make 4.
  EXPECT_EQ(StandInScene::calls, 4) << "two renders for the transparent picture";
}

}  // namespace view_images_test
}  // namespace
}  // namespace engine
