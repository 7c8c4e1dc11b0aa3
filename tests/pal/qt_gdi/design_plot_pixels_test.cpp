// Designs written by the test kit, loaded through the engine's load entry and
// drawn by the front end's plotting entry into an image: items land where
// they are, only what the window shows is visited, layers the view hides
// and the line types never drawn stay off the picture, groups fill or stroke
// by their paint code, and counter lines become channels.
//
// The pictures show the design area 0..100 x 0..100 in 200 x 200 pixels:
// design point (x, y) is pixel (2x, 200 - 2y).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "frontend/load_entry.h"
#include "frontend/plot_entry.h"
#include "engine/workspace/workspace_load.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_gdi/text_session.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace {
namespace design_plot_pixels_test {

using namespace engine;
using testkit::DesignWriter;

constexpr int kSide = 200;
constexpr pal::COLORREF kWhite = 0xFFFFFF;

class DesignPlotPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
  }
  void TearDown() override {
    view.reset();
    releaseWorkspace(&workspace);
  }
  void load(const DesignWriter& design, std::vector<testkit::SectionSpec> more = {}) {
    const std::string path = (folder / "DESIGN.XRQ").string();
    testkit::writeFileBytes(path, testkit::writeDesignWorkspace(design, std::move(more)));
    LoadEntryOutcome outcome;
    ASSERT_EQ(engineLoadWorkspaceFile(0, path, "", &workspace, WorkspaceLoadRequest{}, outcome), 1);
  }
  // Draws the area 0..100 x 0..100 (or the whole design with an empty box).
  int plot(BoundingBox box = BoundingBox{0.0f, 100.0f, 0.0f, 100.0f}) {
    DesignPictureRequest request;
    request.width = request.height = kSide;
    request.box = box;
    request.margin = 0.0f;
    const int drawn = enginePlotDesignPicture(&workspace, view.get(), dc.get(), request, &outcome);
    EXPECT_EQ(drawn, 1);
    return outcome.itemsVisited;
  }
  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }
  // Whether a pixel within one of the design point is not white.
  bool inkAt(float x, float y) const {
    const int col = static_cast<int>(2 * x + 0.5f);
    const int row = kSide - static_cast<int>(2 * y + 0.5f);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (inside(col + dx, row + dy) && dc->GetPixel(col + dx, row + dy) != kWhite) return true;
    return false;
  }
  void clearPicture() { dc = std::make_unique<pal::RasterDc>(kSide, kSide, kWhite); }
  int inkedPixels() const {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += dc->GetPixel(x, y) != kWhite;
    return n;
  }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-plotpix-");
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  std::unique_ptr<pal::RasterDc> dc = std::make_unique<pal::RasterDc>(kSide, kSide, kWhite);
  DesignPictureOutcome outcome;
};

// Colour 3 of the workspace's colour table: black.
testkit::SectionSpec colourTable() {
  using testkit::numberVariable;
  return testkit::variablesSection({testkit::groupVariable(
      "TYPES.", {testkit::groupVariable("C3.", {numberVariable("BLACK", 100), numberVariable("CYAN", 0),
                                              numberVariable("MAGNTA", 0), numberVariable("YELLOW", 0)})})});
}

// A square outline from (x0, y0) to (x1, y1).
void square(DesignWriter& d, float x0, float y0, float x1, float y1) {
  d.items().moveTo(x0, y0).lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).lineTo(x0, y0);
}

TEST_F(DesignPlotPixels, ItemsLandWhereTheDesignHasThem) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(10, 50).lineTo(90, 50).moveTo(30, 10).lineTo(30, 90);
  d.open("ARC", 300);
  d.number(100);
  d.items().moveTo(70, 80).arc(70, 70, 3.14159265f);  // half circle round (70, 70) through (70, 60)
  d.close();
  load(d);
  EXPECT_EQ(plot(), 7);  // the top section, two lines, the section, its arc and both ENDs
  EXPECT_TRUE(inkAt(50, 50));
  EXPECT_TRUE(inkAt(30, 20));
  EXPECT_TRUE(inkAt(80, 70) || inkAt(60, 70));
  EXPECT_FALSE(inkAt(70, 30));
  EXPECT_FALSE(inkAt(50, 70));
  EXPECT_FALSE(inkAt(5, 50));  // the line starts at 10
  // Lines one pixel wide: no more ink than the three curves need.
  EXPECT_LT(inkedPixels(), 160 + 160 + 80);
}

TEST_F(DesignPlotPixels, AWindowFarInsideTheDesignWalksOnlyWhatItShows) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(-50, 60).lineTo(150, 60);  // crosses the window
  d.open("NEAR", 200);
  d.number(100);
  d.items().moveTo(10, 10).lineTo(90, 10);
  d.close();
  d.open("FAR", 300);
  d.number(100);
  d.items().moveTo(5000, 5000).lineTo(5100, 5000).lineTo(5100, 5100);
  d.close();
  load(d);
  const int whole = plot(BoundingBox{});
  clearPicture();
  const int windowed = plot();
  EXPECT_EQ(whole, 10);
  EXPECT_LT(windowed, whole);  // the far section is never entered
  EXPECT_TRUE(inkAt(0.5f, 60));
  EXPECT_TRUE(inkAt(99.5f, 60));
  EXPECT_TRUE(inkAt(50, 10));
  EXPECT_FALSE(inkAt(50, 30));
}

TEST_F(DesignPlotPixels, LayersTheViewHidesAreNotDrawn) {
  DesignWriter d("T");
  d.open("O1", 200);
  d.number(100);
  d.items().moveTo(10, 20).lineTo(90, 20);
  d.close();
  d.open("O2", 300);
  d.number(100);
  d.items().moveTo(10, 80).lineTo(90, 80);
  d.close();
  load(d);
  setFilterCategoryValue(kCatItems, 200, &view->filter);  // only the section at 2.00 is shown
  plot();
  EXPECT_TRUE(inkAt(50, 20));
  EXPECT_FALSE(inkAt(50, 80));
}

TEST_F(DesignPlotPixels, LineTypesNinetyEightAndNinetyNineAreNeverStroked) {
  DesignWriter d("T");
  d.number(100);
  d.items().shortAttr(209, 99).moveTo(10, 20).lineTo(90, 20);
  d.items().shortAttr(209, 1).moveTo(10, 80).lineTo(90, 80);
  d.items().shortAttr(236, 1000).byteAttr(231, 1);  // a stroke group without colour
  d.open("G", 400);
  d.number(100);
  d.items().shortAttr(209, 98).moveTo(10, 50).lineTo(90, 50);
  d.items().shortAttr(209, 1).moveTo(10, 40).lineTo(90, 40);
  d.close();
  load(d);
  plot();
  EXPECT_FALSE(inkAt(50, 20));
  EXPECT_TRUE(inkAt(50, 80));
  EXPECT_FALSE(inkAt(50, 50));
  EXPECT_TRUE(inkAt(50, 40));
}

TEST_F(DesignPlotPixels, GroupsFillOrStrokeByTheirPaintCode) {
  struct Case {
    const char* what;
    int paint;
    bool inside;
    bool outline;
  };
  const Case cases[] = {
      {"mode 10: the solid fill only", 10, true, true},
      {"mode 11: fill and stroke", 11, true, true},
      {"mode 5: the stroke only", 5, false, true},
      {"no paint code: plain lines", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    clearPicture();
    DesignWriter d("T");
    d.items().shortAttr(236, 1003).byteAttr(231, c.paint).floatsRecord(240, {0.5f});
    d.open("G", 100);
    d.number(100);
    square(d, 20, 20, 80, 80);
    d.close();
    load(d, {colourTable()});
    plot();
    EXPECT_EQ(inkAt(50, 50), c.inside);
    EXPECT_EQ(inkAt(20, 50), c.outline);
    EXPECT_FALSE(inkAt(10, 10));
  }
}

TEST_F(DesignPlotPixels, CounterLinesBecomeChannelsOfTheirWidth) {
  DesignWriter d("T");
  d.number(100);
  d.items().shortAttr(209, 102).moveTo(10, 50).lineTo(50, 50).lineTo(90, 50);
  d.items().shortAttr(209, 1).moveTo(10, 20).lineTo(90, 20);
  load(d, {testkit::variablesSection({testkit::numberVariable("TW3", 8.0f)})});
  plot();
  EXPECT_TRUE(inkAt(50, 50)) << "without the display option the centre line is drawn";
  view->display1.showCounterChannels = 1;
  clearPicture();
  plot();
  EXPECT_FALSE(inkAt(50, 50));
  EXPECT_TRUE(inkAt(30, 54));
  EXPECT_TRUE(inkAt(70, 46));
  EXPECT_TRUE(inkAt(50, 20));
}

TEST_F(DesignPlotPixels, ABadRequestDrawsNothingAndSaysWhy) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(10, 50).lineTo(90, 50);
  load(d);
  DesignPictureRequest request;
  request.width = 0;
  request.height = kSide;
  EXPECT_EQ(enginePlotDesignPicture(&workspace, view.get(), dc.get(), request, &outcome), 0);
  EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), "UPLINI");
  request.width = kSide;
  EXPECT_EQ(enginePlotDesignPicture(&workspace, view.get(), nullptr, request, &outcome), 0);
  EngineContext empty{engine::engineServices()};
  constructWorkspace(&empty);
  initWorkspace(&empty);
  EXPECT_EQ(enginePlotDesignPicture(&empty, nullptr, dc.get(), request, &outcome), 0);
  EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), "UFAINC");
  releaseWorkspace(&empty);
  EXPECT_EQ(inkedPixels(), 0);
}

TEST_F(DesignPlotPixels, TextsAreDrawnOnThePicture) {
  const pal::TextSession texts;
  DesignWriter d("T");
  d.number(100);
  d.items().floatsRecord(237, {8.0f}).floatsRecord(238, {0.0f}).floatsRecord(239, {0.0f}).text(20, 40, 6, "HELLO");
  load(d);
  plot();
  // The text sits to the right of and above its point; nothing is drawn
  // far from it.
  int ink = 0;
  for (int y = 2 * (100 - 60); y < 2 * (100 - 35); ++y)
    for (int x = 2 * 18; x < 2 * 70; ++x) ink += dc->GetPixel(x, y) != kWhite;
  EXPECT_GT(ink, 20);
  EXPECT_EQ(ink, inkedPixels());
}

}  // namespace design_plot_pixels_test
}  // namespace
