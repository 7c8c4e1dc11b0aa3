// The plot-driver registry: the device-name rule, opening and closing by
// name with the unit a name selects, one driver object serving plots with
// separate states, the name lists, and the call operations' parameter
// codes.
#include "engine/drivers/plot_drivers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/drivers/driver_calls.h"
#include "engine/plot/printer_driver.h"
#include "pal/gdi/recording_dc.h"
#include "platform/status_codes.h"
#include "tests/engine/plot_output/fake_driver.h"

namespace engine {
namespace {
namespace plot_drivers_test {

using plotting_test::FakeDriver;

// A document on a recording page, handed to the printer as its job.
class PageDocument : public pal::PrintDocument {
 public:
  // Hands out the same recording page for the whole job.
  pal::Dc& dc() override { return page; }
  int StartDoc(std::string_view, std::string_view) override { return 1; }
  int StartPage() override { return ++pages; }
  int EndPage() override { return 1; }
  int EndDoc() override { return 1; }
  pal::RecordingDc page{1000, 500};
  // Counts StartPage calls, which lets a test tell whether a driver really began a plot.
  int pages = 0;
};

// The driver registry and the print job outlive a single test, so the fixture puts both into a
// known state before each test and restores them afterwards.
class PlotDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    clearPlotDrivers();
    setPrintJob(&document, "");
  }
  // The print job points at the document member, so it is detached before the fixture is
  // destroyed. The printer is registered again because clearing leaves the registry empty for
  // whatever runs next in this process.
  void TearDown() override {
    setPrintJob(nullptr, "");
    clearPlotDrivers();
    registerPrinterDriver();
  }
  PageDocument document;
  BoundingBox area;
  // Output arguments of each open, overwritten from one call to the next, so they must be checked
  // before the following call.
  uint8_t known = 0;
  platform::StatusWord status;
};

TEST(DriverNames, TheStemWholeOrFromThreeLettersWithOneUnitDigit) {
  // The last character of the registered name is not part of the stem, so PRTMANx has the stem
  // PRTMAN. PRTMA5 is five letters of it and the digit 5, giving unit 5; with no digit the unit is
  // 1. A result of 0 means no match: AR1 has only two letters before its digit, PRTMAN10 has two
  // digits, and PRTMANX runs past the stem.
  const struct {
    const char* registered;
    const char* device;
    int unit;
  } cases[] = {
      {"PRTMANx", "PRTMAN", 1}, {"PRTMANx", "PRT", 1},    {"PRTMANx", "PRTMA5", 5}, {"PRTMANx", "PRTMAN2", 2},
      {"PRTMANx", "PR", 0},     {"PRTMANx", "PRTMAN0", 0}, {"PRTMANx", "PRTMAN10", 0},
      {"PRTMANx", "PRTMANX", 0}, {"PRTMANx", "", 0},        {"PRTMANx", "PRTMANUAL", 0},
      {"ARIx", "ARI", 1},       {"ARIx", "ARI9", 9},       {"ARIx", "AR", 0},        {"ARIx", "AR1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchDriverName(c.registered, c.device), c.unit) << c.registered << " " << c.device;
}

TEST_F(PlotDrivers, ThePrinterOpensByNameWithTheUnitItSelects) {
  registerPrinterDriver();
  registerPrinterDriver();  // the registry keeps one printer
  ASSERT_EQ(plotDriverRegistry().size(), 1u);
  EXPECT_EQ(plotDriverRegistry()[0].name, "PRTMANx");
  // The list shows the name the driver reports, ending in u, and not the registered PRTMANx.
  EXPECT_EQ(listPlotDriverNames(), "PRTMANu");
  // Even the registered name itself is refused, since its final x is neither in the stem nor a
  // digit.
  for (const char* refused : {"PR", "PRTMAN0", "PRTMAN10", "PRTMANx", ""}) {
    PlotDriverHandlePtr handle;
    EXPECT_FALSE(openPlotDriver(refused, handle, area, known, status)) << refused;
    EXPECT_EQ(status, status::UDVNAM) << refused;
    EXPECT_EQ(handle, nullptr);
  }
  EXPECT_EQ(document.pages, 0) << "no driver ran for a refused name";
  PlotDriverHandlePtr handle;
  // Lower case matches as well.
  ASSERT_TRUE(openPlotDriver("prtman", handle, area, known, status));
  // The handle refers to the driver in the registry and not to a copy; what belongs to this plot
  // sits in handle->state.
  EXPECT_EQ(handle->driver, plotDriverRegistry()[0].driver.get());
  EXPECT_NE(printerStateOf(handle->state.get()), nullptr);
  EXPECT_EQ(known, 1);
  // Opening alone already starts the first page.
  EXPECT_EQ(document.pages, 1);
  plotDriverControl("ANY", *handle, status);
  EXPECT_EQ(status, status::UDVCTL);
  closePlotDriver(handle, status);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(PlotDrivers, PlotsOnTwoUnitsShareTheDriverAndKeepTheirOwnStates) {
  // The test keeps its own shared pointer, so the counters of the fake stay readable after the
  // plots are closed.
  auto fake = std::make_shared<FakeDriver>();
  registerPlotDriver("FAKEx", fake);
  PlotDriverHandlePtr first;
  PlotDriverHandlePtr second;
  ASSERT_TRUE(openPlotDriver("FAKE1", first, area, known, status));
  ASSERT_TRUE(openPlotDriver("fake2", second, area, known, status));
  EXPECT_EQ(fake->units, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(first->driver, second->driver);
  EXPECT_NE(first->state.get(), second->state.get());
  // Closing ends one plot only: the count goes to 1 here and reaches 2 when the second handle is
  // closed, although both use the same driver object.
  closePlotDriver(first, status);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(fake->endPlots, 1);
  closePlotDriver(second, status);
  EXPECT_EQ(fake->endPlots, 2);
  // The first registered name that matches takes the plot.
  auto other = std::make_shared<FakeDriver>();
  // FAKEx stands earlier in the registry but does not match FAKEY, because Y is not a unit digit,
  // so the search goes on to FAKEYx.
  registerPlotDriver("FAKEYx", other);
  ASSERT_TRUE(openPlotDriver("FAKEY", first, area, known, status));
  EXPECT_EQ(first->driver, other.get());
  closePlotDriver(first, status);
  // Both objects report the name FAKE, so it appears twice although they are registered under
  // different names.
  EXPECT_EQ(listPlotDriverNames(), "FAKE FAKE");
}

TEST_F(PlotDrivers, NameListsAndInterfaceNames) {
  EXPECT_EQ(listPlotDriverNames(), "");
  // Trailing blanks and tabs are cut from each name before they are joined with a single blank.
  EXPECT_EQ(joinDriverNames({"ABPCAf  ", "ARIh\t"}), "ABPCAf ARIh");
  EXPECT_EQ(epsfInterfaceName(), "EPSFb");
  EXPECT_EQ(epsfOutputInterfaceName(), "EPSFOUTd");
  EXPECT_EQ(dxfOutputInterfaceName(), "DXFOUTb");
}

TEST(DriverCalls, EachOperationSendsItsCodesInOrder) {
  // The fake records each parameter it is sent in call order, so the comparisons below check the
  // sequence as well as the values.
  FakeDriver fake;
  PlotDriverHandlePtr handle = plotting_test::handleOn(fake);
  // Code 1200 switches the path on before 1202 and 1203 carry the two arguments, 2 and 1; ending
  // it sends 1200 again with 0. A filled path only switches 1100 on and off.
  beginDriverStrokedPath(handle.get(), 2, 1);
  endDriverStrokedPath(handle.get());
  beginDriverFilledPath(handle.get());
  endDriverFilledPath(handle.get());
  EXPECT_EQ(fake.intsSet,
            (std::vector<std::pair<int32_t, int32_t>>{{1200, 1}, {1202, 2}, {1203, 1}, {1200, 0}, {1100, 1}, {1100, 0}}));
  setDriverColour(*handle, 0.1, 0.2, 0.3, 0.4);
  setDriverLineWidth(*handle, 0.5);
  // The box is given as 1, 3, 2, 4 but sent as 1, 2, 3, 4: its second and third members change
  // places on the way to codes 1401 and 1402.
  setDriverCopyBox(*handle, BoundingBox{1.0f, 3.0f, 2.0f, 4.0f});
  EXPECT_EQ(fake.floatsSet, (std::vector<std::pair<int32_t, double>>{{1014, 0.1}, {1015, 0.2}, {1016, 0.3},
                                                                     {1017, 0.4}, {1007, 0.5}, {1400, 1.0},
                                                                     {1401, 2.0}, {1402, 3.0}, {1403, 4.0}}));
  // Step-and-repeat: margins 3 and 4 fall back to 1 and 2 when not above 0.
  fake.floatAnswers = {{1402, 10.0}, {1403, 20.0}, {1404, 0.0}, {1405, 7.0},
                       {1406, 1.0},  {1407, 2.0},  {1408, 3.0}, {1409, 4.0}};
  // The codes 1402 and 1403 carried box edges when set above; when asked for, they answer with the
  // first two margins.
  fake.intAnswers = {{1410, 6}, {1411, 0}, {1412, 1}, {1001, 1}, {1002, 3}};
  std::array<double, 4> margins{};
  getDriverRepeatMargins(*handle, margins);
  // The third margin was answered with 0 and takes the 10 of the first; the fourth is 7, above 0,
  // and stays.
  EXPECT_EQ(margins, (std::array<double, 4>{10.0, 20.0, 10.0, 7.0}));
  int32_t count = 0;
  std::array<double, 4> distances{};
  getDriverRepeatLayout(*handle, count, distances);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(distances, (std::array<double, 4>{1.0, 2.0, 3.0, 4.0}));
  // Raster support 0: orientation and pixel size are not asked.
  int32_t support = -1, orientation = -1;
  // Starting values of -1 show which outputs were written: orientation keeps its -1 even though
  // the fake holds an answer for 1412.
  double width = -1.0, height = -1.0;
  getDriverRasterSupport(handle.get(), support, orientation, width, height);
  EXPECT_EQ(support, 0);
  EXPECT_EQ(orientation, -1);
  EXPECT_EQ(driverDrawsTexts(handle.get()), 1);
  EXPECT_EQ(getDriverPenStyleMode(handle.get()), 3);
}

// With a null handle the drawing and setting calls return quietly, the two queries that return a
// value give 0, and the getters leave their outputs alone.
TEST(DriverCalls, WithoutAHandleTheNullSafeOperationsDoNothing) {
  PlotDriverHandle* none = nullptr;
  beginDriverStrokedPath(none, 1, 1);
  endDriverStrokedPath(none);
  beginDriverFilledPath(none);
  endDriverFilledPath(none);
  setDriverIntParameter(none, 1020, 1);
  drawDriverRasterRow(none, 0, 0, nullptr, 0, 1, 1);
  EXPECT_EQ(driverDrawsTexts(none), 0);
  EXPECT_EQ(getDriverPenStyleMode(none), 0);
  // The starting values are not 0, so a getter that wrote 0 for a missing handle would be noticed.
  int32_t value = 42, support = 7, orientation = 7;
  double width = 7.0, height = 7.0;
  getDriverIntParameter(none, 1001, value);
  getDriverRasterSupport(none, support, orientation, width, height);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(support, 7);
  EXPECT_EQ(width, 7.0);
}

}  // namespace plot_drivers_test
}  // namespace
}  // namespace engine
