/*
 * Runs the printer plot driver against a fake document whose device context records its drawing
 * calls as strings, and compares those strings. The fixture hands the document over, begin() opens
 * a plot and empties the log, and the tests then set numbered parameters, plot segments and read
 * what was recorded. Between BeginPlot and EndPlot the driver's data lives in the state holder,
 * which printerStateOf looks into. Plot coordinates are millimetres from the bottom left, recorded
 * ones pixels from the top left, so on this page y = 0 is pixel row 499.
 */
#include "engine/plot/printer_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/segments.h"
#include "engine/plot/printer_text.h"
#include "pal/gdi/recording_dc.h"
#include "pal/message_box.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace printer_driver_test {

// A 254-dpi page (10 pixels a millimetre) of 100 × 50 mm.
class PageDc : public pal::RecordingDc {
 public:
  // The pixel size has to agree with the capabilities below: 254 ÷ 25.4 is 10 pixels a millimetre,
  // so 100 × 50 mm is 1000 × 500. The pixel positions expected in the tests rest on this.
  PageDc() : RecordingDc(1000, 500) {}
  int GetDeviceCaps(int index) const override {
    switch (index) {
      case pal::LOGPIXELSX:
      case pal::LOGPIXELSY: return 254;
      case pal::HORZSIZE: return 100;
      case pal::VERTSIZE: return 50;
      case pal::RASTERCAPS: return raster ? pal::RC_BITBLT : 0;
      default: return RecordingDc::GetDeviceCaps(index);
    }
  }
  bool raster = true;
};

// A document that records its document and page calls beside the drawing.
class FakeDocument : public pal::PrintDocument {
 public:
  pal::Dc& dc() override { return page; }
  // The event is recorded before the result is chosen, so a refused call still shows in the list.
  // Zero stands for failure here and in StartPage and EndDoc.
  int StartDoc(std::string_view name, std::string_view file) override {
    events.push_back("StartDoc " + std::string(name) + " [" + std::string(file) + "]");
    return failDoc ? 0 : 1;
  }
  int StartPage() override {
    events.push_back("StartPage");
    return failPage ? 0 : 1;
  }
  int EndPage() override {
    events.push_back("EndPage");
    return 1;
  }
  int EndDoc() override {
    events.push_back("EndDoc");
    return failDelivery ? 0 : 1;
  }
  PageDc page;
  std::vector<std::string> events;
  bool failDoc = false;
  bool failPage = false;
  bool failDelivery = false;
};

class PrinterDriverTest : public testing::Test {
 protected:
  void SetUp() override { setPrintJob(&doc, ""); }
  // The job and the dialog hook are set outside the fixture and would outlast it. Without this,
  // the next test could meet a pointer to a destroyed document or a hook that captured dead
  // locals.
  void TearDown() override {
    setPrintJob(nullptr, "");
    setPrintDialogHook(nullptr);
  }
  // Drops what BeginPlot drew, so later counts start from zero. A failing ASSERT leaves this
  // helper but not the test that called it.
  void begin() {
    driver.BeginPlot(1, state, box, areaKnown, status);
    ASSERT_TRUE(status.isBlank());
    doc.page.clear();
  }
  // Reduces the log to pen movements, in order; rfind at position 0 is a prefix test. Pens,
  // brushes and path calls are checked through page.count instead.
  std::vector<std::string> drawCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : doc.page.calls)
      if (c.rfind("MoveToEx", 0) == 0 || c.rfind("LineTo", 0) == 0) out.push_back(c);
    return out;
  }
  FakeDocument doc;
  CPlotPtrMan driver;
  BoundingBox box;
  uint8_t areaKnown = 0;
  // Tests that never call EndPlot leave the state to the fixture's destructor. Members are
  // destroyed in reverse order, so it goes before the driver and the document.
  PlotDriverStateHolder state;
  platform::StatusWord status;
};

TEST_F(PrinterDriverTest, HandedOverDocumentGetsOnePageAndThePaperBox) {
  begin();
  EXPECT_EQ(box.xmin, 0.0f);
  // The box is in millimetres, 100 by 50, not in the page's 1000 by 500 pixels.
  EXPECT_EQ(box.xmax, 100.0f);
  EXPECT_EQ(box.ymax, 50.0f);
  EXPECT_EQ(areaKnown, 1);
  driver.EndPlot(state, status);
  // The user interface owns the document: only the page is the driver's.
  EXPECT_EQ(doc.events, (std::vector<std::string>{"StartPage", "EndPage"}));
  EXPECT_EQ(printerStateOf(state.get()), nullptr);
}

TEST_F(PrinterDriverTest, OwnedDocumentIsNamedAndFailuresAnswerTheirCodes) {
  // With no document handed over, BeginPlot gets one through the dialog hook and the driver owns
  // it, so StartDoc now appears among the events.
  setPrintJob(nullptr, "out.pdf");
  // Borrowed pointer: the unique_ptr goes to the driver, so made is read before EndPlot gives the
  // document up.
  FakeDocument* made = nullptr;
  bool failDoc = false, failPage = false, failDelivery = false;
  pal::PrintDialogRequest asked;
  // The failure flags are captured by reference, so changing one below affects the next document
  // the hook makes.
  setPrintDialogHook([&](const pal::PrintDialogRequest& request) {
    asked = request;
    auto d = std::make_unique<FakeDocument>();
    d->failDoc = failDoc;
    d->failPage = failPage;
    d->failDelivery = failDelivery;
    made = d.get();
    return d;
  });
  driver.BeginPlot(1, state, box, areaKnown, status);
  ASSERT_TRUE(status.isBlank());
  EXPECT_EQ(made->events, (std::vector<std::string>{"StartDoc Trevalnix Plot [out.pdf]", "StartPage"}));
  EXPECT_EQ(asked.flags, 0x40000u | 0x100u | 0x8u | 0x4u);
  EXPECT_EQ(asked.fromPage, 1);
  EXPECT_EQ(asked.toPage, 1);
  EXPECT_EQ(asked.copies, 1);
  driver.EndPlot(state, status);
  EXPECT_TRUE(status.isBlank());

  // The cases from here on share one status word without blanking it. Neighbouring cases expect
  // different codes, so an answer left over from the case before would not pass.
  failDoc = true;
  driver.BeginPlot(1, state, box, areaKnown, status);
  EXPECT_EQ(status, status::PMDERR);
  EXPECT_EQ(printerStateOf(state.get()), nullptr);
  failDoc = false;
  failPage = true;
  driver.BeginPlot(1, state, box, areaKnown, status);
  EXPECT_EQ(status, status::PMPERR);
  failPage = false;
  failDelivery = true;
  driver.BeginPlot(1, state, box, areaKnown, status);
  driver.EndPlot(state, status);
  EXPECT_EQ(status, status::PMDERR);  // a document that never reached the printer

  // A hook that returns no document is the cancelled dialog, which has its own code apart from the
  // two failures.
  setPrintDialogHook([](const pal::PrintDialogRequest&) { return std::unique_ptr<pal::PrintDocument>(); });
  driver.BeginPlot(1, state, box, areaKnown, status);
  EXPECT_EQ(status, status::UDVCAN);
}

TEST_F(PrinterDriverTest, ParametersAndName) {
  begin();
  EXPECT_EQ(driver.GetDriverName(), "PRTMANu");
  for (int32_t code : {1001, 1002, 1003, 1005, 1412, 1415}) EXPECT_EQ(driver.GetIntParameter(state.get(), code), 1) << code;
  EXPECT_EQ(driver.GetIntParameter(state.get(), 1411), 2);
  EXPECT_EQ(driver.GetIntParameter(state.get(), 1004), 0);
  EXPECT_EQ(driver.GetFloatParameter(state.get(), 1011), -1.0);
  EXPECT_EQ(driver.GetFloatParameter(state.get(), 1017), -1.0);
  // 0.1 agrees with the pixel size of this page in millimetres, 25.4 ÷ 254.
  EXPECT_NEAR(driver.GetFloatParameter(state.get(), 1413), 0.1, 1e-6);
  EXPECT_NEAR(driver.GetFloatParameter(state.get(), 1414), 0.1, 1e-6);
  driver.DeviceControl(state.get(), "ANY", status);
  EXPECT_EQ(status, status::UDVCTL);
}

TEST_F(PrinterDriverTest, LinesMapToThePageFromTheBottomLeft) {
  begin();
  // The pen code is the colour number times ten plus the dash number, so 10 is colour 1, undashed.
  // x = 10.25 mm is 102.5 pixels and goes to 103; y = 20 mm gives 499 − 200 = 299.
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {10.25f, 20.0f}), 10, status);
  // y = (pixelsY − 1) − round(10 × y); halves round upwards.
  EXPECT_EQ(drawCalls(), (std::vector<std::string>{"MoveToEx 0,499", "LineTo 103,299"}));
  EXPECT_EQ(doc.page.count("SelectObject pen style=0x010200 width=10 colour=0x000000"), 1);
}

TEST_F(PrinterDriverTest, DashedPensFollowTheDashTable) {
  begin();
  // Pen 1: dash 3, gap 1, dash 3, ... on a 10 mm line: 0-3, 4-7, 8-10.
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {10.0f, 0.0f}), 11, status);
  // The third dash would run from 8 to 11 mm and is cut at the end of the line, pixel 100.
  EXPECT_EQ(drawCalls(), (std::vector<std::string>{"MoveToEx 0,499", "LineTo 30,499", "MoveToEx 40,499",
                                                   "LineTo 70,499", "MoveToEx 80,499", "LineTo 100,499"}));
  doc.page.clear();
  // Pen 3: dash 1, gap 1: a dash ending within 0.005 of the end runs to it.
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {3.004f, 0.0f}), 13, status);
  // The second dash ends at 3 mm, 0.004 short of the end, and is stretched to 3.004, which still
  // rounds to pixel 30. No further dash may follow for the remainder.
  EXPECT_EQ(drawCalls(), (std::vector<std::string>{"MoveToEx 0,499", "LineTo 10,499", "MoveToEx 20,499",
                                                   "LineTo 30,499"}));
}

// A dashed line reaching ten kilometres beyond the 100 x 50 mm page both
// ways: only the dashes that reach the page (with a margin of the line
// width and 1 mm) are drawn, in the phase they have from the line's start.
TEST_F(PrinterDriverTest, DashesAreDrawnOnlyWhereTheyReachThePage) {
  begin();
  driver.PlotVector(state.get(), straightSegment({-1e7f, 25.0f}, {1e7f, 25.0f}), 13, status);
  const std::vector<std::string> calls = drawCalls();
  // Dash 1, gap 1 from -1e7: dashes from every even millimetre, within
  // -2 .. 102 mm and a pair of dashes before.
  EXPECT_LE(calls.size(), 2u * 60u);
  // The page itself holds 50 dashes between 0 and 100 mm, with two calls for each. The upper bound
  // of 120 calls leaves room for the margin, whereas the whole line would need ten million dashes.
  EXPECT_GE(calls.size(), 2u * 50u);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveToEx 0,249"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo 10,249"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveToEx 980,249"), calls.end());
  // Pixel 10 is 1 mm, where a dash ends. A start there would mean that skipping the dashes off the
  // page had shifted the phase.
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "MoveToEx 10,249"), calls.end());
}

TEST_F(PrinterDriverTest, ArcsAreChordChainsEndingOnTheEndPoint) {
  begin();
  // A quarter circle turning anticlockwise from the right of its centre to the top; the length is
  // radius times sweep, 10 × π/2.
  SegmentGeom arc;
  arc.radius = 10.0f;
  arc.centre = {20.0f, 20.0f};
  arc.start = {30.0f, 20.0f};
  arc.end = {20.0f, 30.0f};
  arc.sweep = static_cast<float>(M_PI / 2);
  arc.length = static_cast<float>(5 * M_PI);
  driver.PlotVector(state.get(), arc, 10, status);
  // The root is about 6.45 and its product with π/2 about 10.1, which truncates to 10 before the 1
  // is added. One MoveToEx and 11 LineTo calls make the 12.
  const std::vector<std::string> calls = drawCalls();
  // n = min(100, trunc(√(10 × 0.016 × 254 + 1) × π/2) + 1) = 11 chords.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls.front(), "MoveToEx 300,299");
  EXPECT_EQ(calls.back(), "LineTo 200,199");
  // 6/11 of 90° is about 49.1°, which puts the point at (26.55, 27.56) mm: x is pixel 265 and y is
  // 499 − 276 = 223.
  EXPECT_EQ(calls[6], "LineTo 265,223");  // six of eleven turns, upwards on the page
}

TEST_F(PrinterDriverTest, StrokeBracketJoinsConnectedSegmentsAndSetsPenShape) {
  begin();
  // Opens the bracket: segments up to the matching 0 gather in one path, which is stroked once
  // when the bracket closes.
  driver.SetIntParameter(state.get(), 1200, 1);
  driver.SetIntParameter(state.get(), 1202, 2);
  driver.SetIntParameter(state.get(), 1203, 0);
  driver.SetFloatParameter(state.get(), 1007, 5.0);
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {10.0f, 0.0f}), 10, status);
  driver.PlotVector(state.get(), straightSegment({10.0f, 0.0f}, {10.0f, 10.0f}), 10, status);
  driver.PlotVector(state.get(), straightSegment({20.0f, 0.0f}, {30.0f, 0.0f}), 10, status);
  driver.SetIntParameter(state.get(), 1200, 0);
  // The second segment starts where the first ended, so it goes on without a MoveToEx. The third
  // starts at (20, 0), away from (10, 10), and needs one.
  EXPECT_EQ(drawCalls(), (std::vector<std::string>{"MoveToEx 0,499", "LineTo 100,499", "LineTo 100,399",
                                                   "MoveToEx 200,499", "LineTo 300,499"}));
  // Width 50 pixels, square ends, mitre joins with the limit l + 5 for l = 5.
  EXPECT_EQ(doc.page.count("SelectObject pen style=0x012100 width=50"), 3);
  EXPECT_EQ(printerStateOf(state.get())->mitreLimit, 10);
  EXPECT_EQ(doc.page.count("SetMiterLimit 10"), 3);
  EXPECT_EQ(doc.page.count("StrokePath"), 1);
  // Closing the bracket puts the line width back from 5 mm to 1 mm, so it does not carry over into
  // later drawing.
  EXPECT_EQ(printerStateOf(state.get())->lineWidth, 1.0f);
  EXPECT_EQ(printerStateOf(state.get())->pathMode, 1);
}

TEST_F(PrinterDriverTest, FillBracketFillsWithTheCmykColourGivenInside) {
  begin();
  driver.SetIntParameter(state.get(), 1100, 1);
  driver.SetFloatParameter(state.get(), 1014, 0.0);
  driver.SetFloatParameter(state.get(), 1015, 1.0);
  driver.SetFloatParameter(state.get(), 1016, 1.0);
  driver.SetFloatParameter(state.get(), 1017, 0.0);
  // Pen code 20 names colour 2, but the CMYK colour set inside the bracket takes precedence.
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {10.0f, 0.0f}), 20, status);
  driver.PlotVector(state.get(), straightSegment({20.0f, 20.0f}, {0.0f, 0.0f}), 20, status);
  driver.SetIntParameter(state.get(), 1100, 0);
  // Inside a fill: 1-pixel pens, the outline taken as connected.
  EXPECT_EQ(drawCalls(), (std::vector<std::string>{"MoveToEx 0,499", "LineTo 100,499", "LineTo 0,499"}));
  EXPECT_EQ(doc.page.count("SelectObject pen style=0x000000 width=1 colour=0x0000ff"), 2);
  EXPECT_EQ(doc.page.count("SelectObject brush colour=0x0000ff"), 1);  // magenta and yellow: red
  EXPECT_EQ(doc.page.count("StrokeAndFillPath"), 1);
  // The CMYK colour ends with the bracket, so later pens are looked up in the colour table again.
  EXPECT_EQ(printerStateOf(state.get())->cmykSet, 0);
}

TEST_F(PrinterDriverTest, CmykInksMixAsThePrinterTableSays) {
  struct Case {
    float c, m, y, k;
    float r, g, b;
  } cases[] = {
      {0, 0, 0, 0, 255, 255, 255}, {1, 0, 0, 0, 0, 160, 198}, {0, 1, 0, 0, 240, 2, 127},
      {1, 0, 1, 0, 0, 136, 55},    {1, 1, 0, 0, 19, 0, 124},  {0, 0, 0, 1, 0, 0, 0},
      {0.5f, 0, 0, 0.5f, 63.75f, 103.75f, 113.25f},
  };
  for (const Case& c : cases) {
    // Full inks give fixed colours, and cyan with magenta is a colour of its own, not the product
    // of the two. Partial inks blend: half cyan lies midway between white and cyan at (127.5,
    // 207.5, 226.5), and half black halves that to (63.75, 103.75, 113.25).
    const auto rgb = printerCmykToRgb(c.c, c.m, c.y, c.k);
    EXPECT_NEAR(rgb[0], c.r, testkit::kChainedTolerance);
    EXPECT_NEAR(rgb[1], c.g, testkit::kChainedTolerance);
    EXPECT_NEAR(rgb[2], c.b, testkit::kChainedTolerance);
  }
}

TEST_F(PrinterDriverTest, PenColoursComeFromTheColourTable) {
  begin();
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {1.0f, 0.0f}), 10, status);
  EXPECT_EQ(printerStateOf(state.get())->penColour, 0u);  // colour number 1: black
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {1.0f, 0.0f}), 3000, status);
  // Code 3000 would be colour number 300.
  EXPECT_EQ(printerStateOf(state.get())->penColour, 0u);  // outside 1..26 without CMYK: black
  driver.PlotVector(state.get(), straightSegment({0.0f, 0.0f}, {1.0f, 0.0f}), 30, status);
  // Code 30 is colour number 3. The numbers start at 1 and the table at 0, hence index 2.
  EXPECT_EQ(printerStateOf(state.get())->penColour, printerStateOf(state.get())->colourTable[2]);
}

TEST_F(PrinterDriverTest, RasterRowsAreRepeatedAndPlacedFromTheTop) {
  begin();
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0};
  driver.DrawRasterRow(state.get(), 10, 5, rgb, 2, 3, 2);
  // Two source pixels repeated 3 times across and 2 down cover 6 × 2 pixels. The position agrees
  // with the same factors: 5 × 3 = 15 and 499 − 10 × 2 = 479.
  EXPECT_EQ(doc.page.count("StretchDIBits 15,479 6x2 from 2x1"), 1);
}

TEST_F(PrinterDriverTest, TrueTypeTextFontFollowsTheFaceParameters) {
  PrinterTextRequest r;
  r.faceName = "Liberation Sans";
  r.style = 3;
  r.dpiX = r.dpiY = 254;
  r.height = 10.0f;
  r.angle = static_cast<float>(M_PI / 2);
  const pal::LOGFONTW lf = printerTextFont(r);
  EXPECT_EQ(lf.lfHeight, 156);  // trunc(254 × 10 × 1.569 ÷ 25.4)
  // The angle is given in radians and the font's escapement in tenths of a degree: π/2 is 900.
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 0);
  r.widthFactor = 2.0f;
  // Both widths are whole numbers, so doubling the factor may differ by 1 from doubling the
  // rounded width.
  EXPECT_NEAR(printerTextFont(r).lfWidth, 2 * lf.lfWidth, 1);

  begin();
  // The face is a parameter of the driver state and has to be set before DrawText, which is not
  // given a name.
  driver.SetTextParameter(state.get(), 1020, "Liberation Sans");
  driver.DrawText(state.get(), "AB", 10.0f, 10.0f, 10.0f, 0.0f, 0.0f, 10, status);
  // The reference point moves by (−0.236 s, −0.03 s): 100 − 23, 399 + 3.
  EXPECT_EQ(doc.page.count("TextOutW 77,402 2"), 1);
}

}  // namespace printer_driver_test
}  // namespace
}  // namespace engine
