// The plot commands as command text: PLOt onto a PNG image, a plot driver
// and the view, PLOt VARiable, the device selection, the scale checks and
// messages, the device control texts, REPlot and REZoom.
#include "engine/workspace_commands/plot_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/files/design_restore.h"
#include "engine/images/image_codecs.h"
#include "engine/plot/plot_globals.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/restore_command.h"
#include "frontend/command_runner.h"
#include "platform/status_codes.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/recording_surface.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/report_commands/report_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace plot_commands_test {

// A plot driver that records what it is asked; its paper is 300 x 200.
class FakeDriver : public CPlotDriver {
 public:
  void EndPlot(PlotDriverStateHolder& state, platform::StatusWord&) override {
    ++ended;
    state.reset();
  }
  void DeviceControl(PlotDriverState*, const std::string& text, platform::StatusWord& result) override {
    controls.push_back(text);
    if (text == "BAD") result.set(status::UDVCTL);
  }
  void BeginPlot(int16_t, PlotDriverStateHolder& state, BoundingBox& box, uint8_t& areaKnown,
                 platform::StatusWord&) override {
    ++begun;
    box = BoundingBox{0.0f, 300.0f, 0.0f, 200.0f};
    areaKnown = 1;
    state = std::make_unique<PlotDriverState>();
  }
  void DrawRasterRow(PlotDriverState*, int32_t, int32_t, const uint8_t*, int32_t, int32_t, int32_t) override {}
  std::string GetDriverName() const override { return "FAKEu"; }
  int32_t GetIntParameter(PlotDriverState*, int32_t) override { return 0; }
  double GetFloatParameter(PlotDriverState*, int32_t) override { return 0.0; }
  int16_t QueryFlag(PlotDriverState*, int32_t, int32_t) override { return 0; }
  void PlotVector(PlotDriverState*, const SegmentGeom& segment, int32_t, platform::StatusWord&) override {
    vectors.push_back(segment);
  }
  void SetIntParameter(PlotDriverState*, int32_t number, int32_t value) override { ints.emplace_back(number, value); }
  void SetFloatParameter(PlotDriverState*, int32_t, double) override {}
  void SetTextParameter(PlotDriverState*, int32_t, const std::string&) override {}
  void DrawText(PlotDriverState*, const std::string&, float, float, float, float, float, int32_t,
                platform::StatusWord&) override {}

  int begun = 0;
  int ended = 0;
  std::vector<std::string> controls;
  std::vector<SegmentGeom> vectors;
  std::vector<std::pair<int32_t, int32_t>> ints;
};

class PlotCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addWorkspaceCommandHandlers);
    EngineGlobals& g = engineGlobals();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    savedWindow = g.output.window;
    g.output.window = &window;
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
    view->displayWidth = 400;
    view->displayHeight = 300;
    view->windowBox = BoundingBox{0.0f, 400 * 0.29f, 0.0f, 300 * 0.29f};
    driver = std::make_shared<FakeDriver>();
    clearPlotDrivers();
    registerPlotDriver("FAKEx", driver);
    folder = testkit::testScratchFolder("plot-");
  }
  void TearDown() override {
    EngineGlobals& g = engineGlobals();
    flushTextOutput(g.output);
    g.output.window = savedWindow;
    clearPlotDrivers();
    registerPrinterDriver();
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
  }
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    flushTextOutput(engineGlobals().output);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  // A 100 x 50 rectangle of cut lines, written as a design file and read in.
  void restoreRectangle() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
    const std::string path = (folder / "box.xrq").string();
    const auto bytes = testkit::writeDesignWorkspace(d);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(run("REStore \"" + path + "\""), "");
    window.text.clear();
  }
  float variable(const std::string& name) {
    float value = 0.0f;
    const int found =
        getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    engineStatus().statusCode.clear();
    return found ? value : 999.0f;
  }

  RecordingWindow window;
  TextWindow* savedWindow = nullptr;
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  std::shared_ptr<FakeDriver> driver;
  std::filesystem::path folder;
};

DecodedPicture readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedPicture picture;
  platform::StatusWord status;
  EXPECT_TRUE(decodePngBytes(bytes.data(), bytes.size(), picture, status)) << path;
  return picture;
}

bool white(const DecodedPicture& p, int x, int y) {
  const uint8_t* px = p.pixels.data() + static_cast<size_t>(y) * p.bytesPerRow + static_cast<size_t>(x) * 3;
  return px[0] == 255 && px[1] == 255 && px[2] == 255;
}

// The design is fitted into the image with margins of 1 pixel and one
// more taken off: scale min(197 / 100, 97 / 50) = 1.94, centred, so the
// left edge lands on column 3 and the bottom edge on row 98.
TEST_F(PlotCommandTest, APngPlotFitsTheDesignAndWritesTheImage) {
  restoreRectangle();
  const std::string png = (folder / "box.png").string();
  ASSERT_EQ(run("PLOt PNG 200 100 OUTput \"" + png + "\""), "");
  EXPECT_EQ(window.text, "  Plotting scale is     1.940\n");
  const DecodedPicture picture = readPng(png);
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 100);
  ASSERT_EQ(picture.colourModel, 4);
  EXPECT_FALSE(white(picture, 3, 50));   // the left edge
  EXPECT_FALSE(white(picture, 100, 98)); // the bottom edge
  EXPECT_TRUE(white(picture, 100, 50));  // inside the rectangle
  EXPECT_TRUE(white(picture, 0, 0));
  EXPECT_TRUE(white(picture, 199, 99));
  // Everything of the plot is back to none afterwards.
  EXPECT_EQ(plotGlobals().plotDevice, kPlotDeviceDriver);
  EXPECT_EQ(plotGlobals().rasterLineScale, 0.0f);
}

// While text from an opened file runs, a plot may go to the view but never
// to a device or a file.
TEST_F(PlotCommandTest, TextFromAnOpenedFileNeitherPrintsNorWritesFiles) {
  restoreRectangle();
  const std::string png = (folder / "from_file.png").string();
  {
    FileTextScope fromFile;
    EXPECT_EQ(run("PLOt PNG 200 100 OUTput \"" + png + "\""), "UICLNK");
    EXPECT_EQ(run("PLOt FAKE"), "UICLNK");
  }
  EXPECT_FALSE(std::filesystem::exists(png));
  ASSERT_EQ(run("PLOt PNG 200 100 OUTput \"" + png + "\""), "");
  EXPECT_TRUE(std::filesystem::exists(png));
}

// SCAle without a number asks, offering the fitted scale; an empty reply
// keeps it. A given scale is not printed.
TEST_F(PlotCommandTest, ScaleQuestionAndScaleLimits) {
  restoreRectangle();
  const std::string png = (folder / "asked.png").string();
  ASSERT_EQ(run("PLOt PNG 200 100 SCAle OUTput \"" + png + "\""), "");
  EXPECT_EQ(window.text, "  Change scale [1.9400] ? \n");
  window.text.clear();
  EXPECT_EQ(run("PLOt PNG 200 100 SCAle 2 BY 0,0 OUTput \"" + png + "\""), "");
  EXPECT_EQ(window.text, "");
  EXPECT_EQ(run("PLOt PNG 200 100 SCAle 20000 BY 0,0 OUTput \"" + png + "\""), "UIPSCA");
  EXPECT_EQ(run("PLOt PNG 200 100 SCAle 0.00001 BY 0,0 OUTput \"" + png + "\""), "UIPSCA");
  // An image smaller than its margins fits at no scale; one without its
  // size is refused before it plots.
  EXPECT_EQ(run("PLOt PNG 2 2 OUTput \"" + png + "\""), "UIPSCA");
  EXPECT_EQ(run("PLOt PNG OUTput \"" + png + "\""), "UIDMIS");
}

// A named device plots through its driver: the paper is the area, the
// fitted scale is at most 1, the plot ends with the driver's end.
TEST_F(PlotCommandTest, ANamedDevicePlotsThroughItsDriver) {
  restoreRectangle();
  ASSERT_EQ(run("PLOt FAKE"), "");
  EXPECT_EQ(driver->begun, 1);
  EXPECT_EQ(driver->ended, 1);
  ASSERT_EQ(driver->vectors.size(), 4u);
  // Scale 1 (not the 2.98 that would fill the paper), margins 1 and 1.
  float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f;
  for (const SegmentGeom& s : driver->vectors) {
    xmin = std::min({xmin, s.start.x, s.end.x});
    xmax = std::max({xmax, s.start.x, s.end.x});
    ymin = std::min({ymin, s.start.y, s.end.y});
  }
  EXPECT_FLOAT_EQ(xmin, 1.0f);
  EXPECT_FLOAT_EQ(ymin, 1.0f);
  EXPECT_FLOAT_EQ(xmax, 101.0f);
  EXPECT_NE(window.text.find("  Plotting scale is     1.000"), std::string::npos);
}

TEST_F(PlotCommandTest, DeviceControlTextsGoToTheDriverAndTooLongOnesAreRefused) {
  restoreRectangle();
  ASSERT_EQ(run("PLOt FAKE 'MODE1' 'MODE2'"), "");
  EXPECT_EQ(driver->controls, (std::vector<std::string>{"MODE1", "MODE2"}));
  // A refused text stops the rest and the device is closed again.
  driver->controls.clear();
  EXPECT_EQ(run("PLOt FAKE 'BAD' 'LATER'"), "UDVCTL");
  EXPECT_EQ(driver->controls, std::vector<std::string>{"BAD"});
  EXPECT_EQ(driver->ended, driver->begun);
  driver->controls.clear();
  EXPECT_EQ(run("PLOt FAKE '" + std::string(133, 'X') + "'"), "UITBUF");
  EXPECT_TRUE(driver->controls.empty());
  EXPECT_EQ(driver->ended, driver->begun);
  EXPECT_EQ(run("PLOt FAKE '" + std::string(132, 'X') + "'"), "");
}

TEST_F(PlotCommandTest, PaperOutsideTheDeviceAndEpsfOutputAreRefused) {
  restoreRectangle();
  EXPECT_EQ(run("PLOt FAKE PAPer 400,0"), "UPLPAP");
  EXPECT_EQ(driver->ended, driver->begun);
  EXPECT_EQ(run("PLOt FAKE PAPer 10,10"), "");
  EXPECT_EQ(run("PLOt EPSF"), "NODRIV");
  EXPECT_EQ(run("PLOt 'epsf3'"), "NODRIV");
  EXPECT_EQ(driver->begun, 2);
}

// The grain goes to the driver as parameter 1505, 1 and 2 exchanged when
// the placement turns the design a quarter.
TEST_F(PlotCommandTest, TheGrainGoesToTheDriver) {
  restoreRectangle();
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "GRAIN");
  ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "GRAIN", 1.0f),
            1);
  engineStatus().statusCode.clear();
  ASSERT_EQ(run("PLOt FAKE"), "");
  ASSERT_EQ(run("PLOt FAKE ROTate 90"), "");
  EXPECT_EQ(driver->ints, (std::vector<std::pair<int32_t, int32_t>>{{kGrainParameter, 1}, {kGrainParameter, 2}}));
}

// VARiable opens the device, stores its area and draws nothing.
TEST_F(PlotCommandTest, VariableStoresTheDeviceArea) {
  restoreRectangle();
  ASSERT_EQ(run("PLOt FAKE VARiable X0 Y0 X1 Y1 W H"), "");
  EXPECT_EQ(variable("X0"), 0.0f);
  EXPECT_EQ(variable("Y0"), 0.0f);
  EXPECT_EQ(variable("X1"), 300.0f);
  EXPECT_EQ(variable("Y1"), 200.0f);
  EXPECT_EQ(variable("W"), 300.0f);
  EXPECT_EQ(variable("H"), 200.0f);
  EXPECT_EQ(driver->begun, 1);
  EXPECT_EQ(driver->ended, 1);
  EXPECT_TRUE(driver->vectors.empty());
}

// The target and its image parameters by option; the JPEG quality from a
// fifth number, else the default 80.
TEST_F(PlotCommandTest, DeviceSelection) {
  struct Option {
    int option;
    std::vector<float> numbers;
    std::vector<std::string> texts;
  };
  struct Case {
    const char* name;
    std::vector<Option> options;
    int32_t device;
    int16_t quality;
    int32_t kind;
  };
  const std::vector<Case> cases = {
      {"view", {}, kPlotDeviceScreen, 0, 0},
      {"named", {{plot_option::kBare, {}, {"PRTMAN"}}}, kPlotDeviceDriver, 0, 2},
      {"metafile", {{plot_option::kMetafile, {}, {}}}, kPlotDeviceMetafile, 0, 0},
      {"bitmap", {{plot_option::kBitmap, {}, {}}}, kPlotDeviceBitmap, 0, 0},
      {"jpeg 4", {{plot_option::kJpeg, {10, 20, 1, 1}, {}}}, kPlotDeviceJpeg, 80, 0},
      {"jpeg 5", {{plot_option::kJpeg, {10, 20, 1, 1, 55.7f}, {}}}, kPlotDeviceJpeg, 55, 0},
      {"png", {{plot_option::kPng, {10, 20}, {}}}, kPlotDevicePng, 0, 0},
      {"tiff", {{plot_option::kTiff, {10, 20}, {}}}, kPlotDeviceTiff, 0, 0},
  };
  EngineGlobals& g = engineGlobals();
  for (const Case& c : cases) {
    clearCommandState(g);
    for (const auto& o : c.options) {
      for (float x : o.numbers) ASSERT_TRUE(pushNumber(g, x));
      for (const std::string& t : o.texts) ASSERT_TRUE(pushText(g, t));
      recordOptionParameter(g, o.option);
    }
    plotGlobals().plotDeviceOption = 0;
    PlotRecord record;
    selectPlotDevice(record);
    EXPECT_TRUE(g.statusCode.isBlank()) << c.name;
    EXPECT_EQ(plotGlobals().plotDevice, c.device) << c.name;
    EXPECT_EQ(plotGlobals().plotDeviceOption, c.quality) << c.name;
    EXPECT_EQ(record.deviceKind, c.kind) << c.name;
    EXPECT_EQ(record.fixedArea, c.device >= kPlotDeviceJpeg) << c.name;
  }
  clearCommandState(g);
  plotGlobals().plotDevice = kPlotDeviceDriver;
}

TEST_F(PlotCommandTest, ReplotNeedsAPlotInTheView) {
  EXPECT_EQ(run("REPlot"), "UIPNOC");
  EXPECT_EQ(run("REZoom"), "UIPNOC");
  EXPECT_EQ(run("REPlot OFF"), "UIPNOC");
}

// A view plot stays with the view: REPlot draws it again with its scale,
// REPlot OFF with nothing pending changes nothing.
TEST_F(PlotCommandTest, AViewPlotIsKeptForReplot) {
  testkit::RecordingSurfaceScope surfaces;
  restoreRectangle();
  ASSERT_EQ(run("PLOt"), "");
  EXPECT_EQ(view->plotState.plotted, 1);
  // The view's 116 x 87 area less the margins: scale min(114 / 100, 85 / 50).
  EXPECT_NEAR(view->plotState.plotTransform.a, 1.14f, testkit::kComputedTolerance);
  EXPECT_NEAR(view->plotState.plotTransform.ox, 116.0f / 2 - 1.14f * 50, testkit::kChainedTolerance);
  window.text.clear();
  ASSERT_EQ(run("REPlot"), "");
  EXPECT_EQ(window.text, "  Plotting scale is 1.140\n");
  EXPECT_EQ(view->plotState.plotted, 1);
  plotGlobals().redrawPending = 0;
  EXPECT_EQ(run("REPlot OFF"), "");
  EXPECT_EQ(run("REZoom"), "");
  // PLOt OFF only clears the view.
  EXPECT_EQ(run("PLOt OFF"), "");
  EXPECT_EQ(view->plotState.plotted, 1);
}

TEST_F(PlotCommandTest, MultiPlotPlotsOnlyUnderItsSwitches) {
  restoreRectangle();
  multiPlotSwitches() = MultiPlotSwitches{};
  EXPECT_EQ(run("MPLOt FAKE"), "");
  EXPECT_EQ(driver->begun, 0);
  multiPlotSwitches().windowOn = true;
  multiPlotSwitches().optionOn = true;
  EXPECT_EQ(run("MPLOt FAKE"), "");
  EXPECT_EQ(driver->begun, 1);
  EXPECT_TRUE(multiPlotSwitches().plotted);
  multiPlotSwitches() = MultiPlotSwitches{};
}

// The line the print dialog sends for a sheet plots through the named
// device at the dialog's scale, moved by its positions, within its window.
TEST_F(PlotCommandTest, ThePrintDialogsSheetCommand) {
  restoreRectangle();
  ASSERT_EQ(run("plot fake  scale 1.00000  from 0.0000*#m 0.0000*#m  pos 50.0000*#m 75.0000*#m "
                " win 0.0000*#m 0.0000*#m 100.0000*#m 50.0000*#m  OUT 'sheet.pdf'"),
            "");
  ASSERT_EQ(driver->vectors.size(), 4u);
  float xmin = 1e9f, ymin = 1e9f;
  for (const SegmentGeom& s : driver->vectors) {
    xmin = std::min({xmin, s.start.x, s.end.x});
    ymin = std::min({ymin, s.start.y, s.end.y});
  }
  EXPECT_FLOAT_EQ(xmin, 50.0f);
  EXPECT_FLOAT_EQ(ymin, 75.0f);
  EXPECT_EQ(plotDeviceSettings().outputFile, "sheet.pdf");
  // In an inch design "*#i" stands for an inch and "*#m" for a millimetre.
  workspace.unitFactor = 25.4f;
  driver->vectors.clear();
  ASSERT_EQ(run("plot fake scale 1 from 0*#i 0*#i pos 2*#i 25.4*#m"), "");
  ASSERT_EQ(driver->vectors.size(), 4u);
  EXPECT_NEAR(std::min(driver->vectors[0].start.x, driver->vectors[0].end.x), 50.8f,
              testkit::kChainedTolerance);
  EXPECT_NEAR(std::min(driver->vectors[0].start.y, driver->vectors[0].end.y), 25.4f,
              testkit::kChainedTolerance);
}

// REPrint lets a view plot that would draw the same again draw nothing.
TEST_F(PlotCommandTest, ReprintReusesTheViewsPlot) {
  testkit::RecordingSurfaceScope surfaces;
  restoreRectangle();
  ASSERT_EQ(run("PLOt"), "");
  PlotContext* first = view->plot;
  ASSERT_EQ(run("PLOt REPrint"), "");
  EXPECT_EQ(view->plot, first);  // kept: nothing was opened or drawn
  ASSERT_EQ(run("PLOt REPrint DN"), "");  // another display: plotted afresh
  EXPECT_EQ(view->display2.showDirection, 1);
}

// A metafile plot writes the placeable metafile named by OUTput; without a
// name nothing is written ("UIDMIS"). A bitmap plot writes a BMP file.
TEST_F(PlotCommandTest, MetafileAndBitmapPictures) {
  restoreRectangle();
  const std::string wmf = (folder / "box.wmf").string();
  ASSERT_EQ(run("PLOt METAFILE OUTput \"" + wmf + "\""), "");
  std::ifstream in(wmf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 22u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  EXPECT_EQ(run("PLOt METAFILE"), "UIDMIS");
  const std::string bmp = (folder / "box.bmp").string();
  ASSERT_EQ(run("PLOt BITMAP OUTput \"" + bmp + "\""), "");
  std::ifstream bin(bmp, std::ios::binary);
  const std::string bits((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bits.substr(0, 2), "BM");
  EXPECT_EQ(plotGlobals().plotDevice, kPlotDeviceDriver);
}

// A name no plot driver takes goes to the machine drivers, which write no
// machine files in this edition; an unknown name is refused.
TEST_F(PlotCommandTest, MachineNamesReachTheMachineDrivers) {
  restoreRectangle();
  registerPunchDrivers();
  EXPECT_EQ(run("PLOt ABPCA"), "UICSYS");
  EXPECT_EQ(run("PLOt NOSUCHDEVICE"), "UDVNAM");
  clearPunchDrivers();
}

// TILE on a view plot: sheets of 50 x 50 at scale 1; two squares 200 apart
// make two tiles, each announced before it is drawn.
TEST_F(PlotCommandTest, TilesOfAViewPlot) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10).lineTo(0, 10).lineTo(0, 0);
  d.items().moveTo(200, 0).lineTo(210, 0).lineTo(210, 10).lineTo(200, 10).lineTo(200, 0);
  const std::string path = (folder / "two.xrq").string();
  const auto bytes = testkit::writeDesignWorkspace(d);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(run("REStore \"" + path + "\""), "");
  window.text.clear();
  ASSERT_EQ(run("PLOt SCAle 1 BY 0,0 TILE 50 50"), "");
  EXPECT_NE(window.text.find("Tile   1 of   2\n"), std::string::npos) << window.text;
  EXPECT_NE(window.text.find("Tile   2 of   2\n"), std::string::npos);
  EXPECT_EQ(window.text.find("Tile   3"), std::string::npos);
}

}  // namespace plot_commands_test
}  // namespace
}  // namespace engine
