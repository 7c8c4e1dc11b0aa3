// Text on the drawing surface: the chosen face, its rotation and baseline
// shift, and how texts reach the device context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/colour_model.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_text.h"
#include "pal/fonts/system_fonts.h"
#include "pal/gdi/recording_dc.h"

namespace engine {
namespace {

std::string faceText(const pal::LOGFONTW& lf) {
  std::string out;
  for (char16_t c : lf.lfFaceName) {
    if (!c) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

struct TextSurface {
  pal::RecordingDc dc;
  CScreenPlot surface{&dc};
  SurfaceTextView view;
  int32_t savedDevice = plotGlobals().plotDevice;
  uint8_t savedLocked = plotGlobals().lockedDraw;
  TextSurface() { plotGlobals().plotDevice = kPlotDeviceScreen; }
  ~TextSurface() {
    plotGlobals().plotDevice = savedDevice;
    plotGlobals().lockedDraw = savedLocked;
  }
};

TEST(SurfaceText, FontChoiceSetsRotationShiftAndFace) {
  TextSurface t;
  setSurfaceTextFont(t.surface, {10.0f, 0.0f, 0.0f, 1.0f}, "Arial", 3, 0, &t.view);
  EXPECT_EQ(t.view.textFontFlag, 1);
  EXPECT_EQ(faceText(t.surface.font), "Liberation Sans");  // the face the system has for it
  EXPECT_EQ(t.surface.font.lfWeight, 700);
  EXPECT_EQ(t.surface.font.lfItalic, 0);
  EXPECT_EQ(t.surface.font.lfEscapement, 0);
  // (-0.118 s, -0.03 s) in pixels of 0.29 mm, truncated.
  EXPECT_EQ(t.surface.baselineShiftX, -4);
  EXPECT_EQ(t.surface.baselineShiftY, -1);
  EXPECT_GT(t.surface.widthFactor, 0.2f);
  EXPECT_LT(t.surface.widthFactor, 1.0f);

  setSurfaceTextFont(t.surface, {10.0f, static_cast<float>(M_PI / 2), 0.25f, 2.0f}, "Arial", 2, 1, nullptr);
  EXPECT_EQ(t.surface.font.lfEscapement, 900);
  EXPECT_EQ(t.surface.font.lfItalic, 1);
  EXPECT_EQ(t.surface.characterSpacing, 0.25f);
  EXPECT_EQ(t.surface.keepTextColour, 1);
  // Turned a quarter: dx = 0.03 s, dy = -0.118 s.
  EXPECT_EQ(t.surface.baselineShiftX, 1);
  EXPECT_EQ(t.surface.baselineShiftY, -4);

  // A face that is not installed: the default face, never an unset font.
  setSurfaceTextFont(t.surface, {10.0f, 0.0f, 0.0f, 1.0f}, "No Such Face Zq", 1, 0, nullptr);
  EXPECT_EQ(faceText(t.surface.font), pal::fonts::kDefaultFace);
  EXPECT_EQ(textCharacterSet(1255), 177);
  EXPECT_EQ(textCharacterSet(932), 128);
  EXPECT_EQ(textCharacterSet(1252), 1);
}

TEST(SurfaceText, EnumerationTakesTheFirstFontUntilOneOfTheWantedSetComes) {
  auto listed = [](int charSet, const char* family) {
    pal::fonts::ListedFont f;
    f.family = family;
    f.charSet = charSet;
    f.height = 1000;
    f.averageWidth = 400;
    return f;
  };
  FontEnumChoice choice;
  choice.wantedCharSet = 177;
  EXPECT_EQ(fontEnumProc(listed(0, "First"), choice), 1);
  EXPECT_EQ(faceText(choice.font), "First");
  EXPECT_EQ(fontEnumProc(listed(161, "Greek"), choice), 1);
  EXPECT_EQ(faceText(choice.font), "First");  // still the first one
  EXPECT_EQ(fontEnumProc(listed(177, "Hebrew"), choice), 0);
  EXPECT_EQ(faceText(choice.font), "Hebrew");
  EXPECT_EQ(choice.font.lfCharSet, 177);
  EXPECT_EQ(choice.font.lfWidth, 400);
}

TEST(SurfaceText, AFaceWithoutTheCodePagesSetIsEnumeratedAgainForItsAnsiFont) {
  FontEnumChoice choice;
  // Liberation Sans has Hebrew letters: the first pass finds its Hebrew font.
  ASSERT_TRUE(enumerateTextFont("Liberation Sans", 177, choice));
  EXPECT_EQ(choice.font.lfCharSet, 177);
  EXPECT_EQ(faceText(choice.font), "Liberation Sans");
  // Nimbus Sans has none: the second pass over every set wants ANSI.
  ASSERT_TRUE(enumerateTextFont("Nimbus Sans", 177, choice));
  EXPECT_EQ(choice.wantedCharSet, 0);
  EXPECT_EQ(choice.font.lfCharSet, 0);
  EXPECT_EQ(faceText(choice.font), "Nimbus Sans");
  EXPECT_EQ(choice.font.lfItalic, 0);  // the regular font is listed first
  // The default set takes the first font listed, whatever its set.
  ASSERT_TRUE(enumerateTextFont("liberation sans", 1, choice));
  EXPECT_EQ(choice.font.lfCharSet, 0);
  EXPECT_EQ(faceText(choice.font), "Liberation Sans");
  EXPECT_FALSE(enumerateTextFont("No Such Face Zq", 177, choice));
}

TEST(SurfaceText, TinyOrEmptyTextsDrawNothing) {
  TextSurface t;
  drawSurfaceText(t.surface, nullptr, 10, 10, 999, "Box", 0);
  drawSurfaceText(t.surface, nullptr, 10, 10, 12000, "", 0);
  EXPECT_TRUE(t.dc.calls.empty());
}

TEST(SurfaceText, SpacedTextAdvancesByTheFacesPairAdvances) {
  TextSurface t;
  setSurfaceTextFont(t.surface, {5.0f, 0.0f, 0.0f, 1.0f}, "Arial", 1, 0, &t.view);
  const int height = 40000;  // 40 pixels
  drawSurfaceText(t.surface, &t.view, 100, 200, height, "AV", 0);
  ASSERT_EQ(t.dc.count("TextOutW"), 2);
  EXPECT_EQ(t.view.textFontFlag, 0);  // the next text uses the screen font
  const int x0 = 100 + t.surface.baselineShiftX;
  const int y0 = 200 - t.surface.baselineShiftY;
  EXPECT_EQ(t.dc.count("TextOutW " + std::to_string(x0) + "," + std::to_string(y0) + " 1"), 1);
  const auto face = pal::fonts::faceFor("Arial", 1);
  const double u = pal::fonts::pairAdvance(face, 1, U'A', U'V', height / 1000.0 * 0.8696) * t.surface.widthFactor;
  const int x1 = static_cast<int>(std::lround(x0 + u));
  EXPECT_EQ(t.dc.count("TextOutW " + std::to_string(x1) + "," + std::to_string(y0) + " 1"), 1);
  EXPECT_EQ(t.dc.font()->logFont.lfHeight, static_cast<pal::LONG>(40 * 0.8696));
  EXPECT_EQ(t.dc.count("SetTextAlign 24"), 1);

  // A single character is never spaced; mode 2 draws the whole text plainly.
  t.dc.clear();
  setSurfaceTextFont(t.surface, {5.0f, 0.0f, 0.0f, 1.0f}, "Arial", 1, 0, &t.view);
  drawSurfaceText(t.surface, &t.view, 0, 0, height, "A", 0);
  EXPECT_EQ(t.dc.count("TextOutW"), 1);
  t.dc.clear();
  t.view.textFontFlag = 1;
  drawSurfaceText(t.surface, &t.view, 0, 0, height, "Carton", 2);
  EXPECT_EQ(t.dc.count("TextOutW"), 1);
  EXPECT_EQ(t.dc.count("TextOutW " + std::to_string(t.surface.baselineShiftX) + "," +
                       std::to_string(-t.surface.baselineShiftY) + " 6"),
            1);
  EXPECT_EQ(t.dc.count("SetTextAlign"), 0);
  EXPECT_EQ(t.dc.count("SetTextColor"), 0);
  EXPECT_EQ(t.view.textFontFlag, 1);
}

TEST(SurfaceText, LockedDrawingUsesSlotSevenEvenWhenTheColourIsKept) {
  TextSurface t;
  plotGlobals().lockedDraw = 1;
  setSurfaceTextFont(t.surface, {5.0f, 0.0f, 0.0f, 1.0f}, "Arial", 1, 1, &t.view);
  t.surface.brushColour = 0x123456;
  drawSurfaceText(t.surface, &t.view, 0, 0, 20000, "X", 0);
  const int number = cubeEntryOfSubset(penSubsetIndex(7));
  EXPECT_EQ(t.surface.colourNumber, number < 0 ? kColourBlack : number);
  EXPECT_EQ(t.surface.brushColour, colourCubeEntry(t.surface.colourNumber));
}

}  // namespace
TEST(SurfaceText, XorTextIsBlittedInvertedWithItsBottomLeftAtThePoint) {
  TextSurface t;
  setSurfaceTextFont(t.surface, {10.0f, 0.0f, 0.0f, 1.0f}, "Liberation Sans", 1, 0, nullptr);
  drawSurfaceXorText(t.surface, 0, 20, "Move", 100.7f, 80.2f);
  EXPECT_EQ(t.surface.font.lfHeight, 20);  // the height stays in the font
  ASSERT_EQ(t.dc.count("BitBlt"), 1);
  std::string blit;
  for (const std::string& c : t.dc.calls)
    if (c.rfind("BitBlt", 0) == 0) blit = c;
  // x truncated, y the point less the text's height; XOR (SRCINVERT).
  EXPECT_EQ(blit.rfind("BitBlt 100,60 ", 0), 0u) << blit;
  EXPECT_NE(blit.find("x20 0x660046"), std::string::npos) << blit;
  EXPECT_EQ(t.dc.count("GdiFlush"), 1);
  t.dc.clear();
  drawSurfaceXorText(t.surface, 0, 20, "", 100.0f, 80.0f);
  EXPECT_TRUE(t.dc.calls.empty());
}

}  // namespace engine
