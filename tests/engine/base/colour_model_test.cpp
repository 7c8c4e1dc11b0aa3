/*
 * Checks the conversions between ink percentages and screen colours, the two colour cubes, and the
 * pen and background settings built on them. Ink mixes go to a packed colour and back, and are
 * compared as colours because different mixes can look the same. The pen palette and display
 * background are state held outside the tests, so a test must set what it relies on before reading
 * it.
 */
#include "engine/base/colour_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {
namespace colour_model_test {

// A COLORREF keeps red in the lowest byte and blue in the third, so rgb(0, 0, 64) is 0x400000.
// Reading a hex literal here as red-green-blue would swap the two.
COLORREF rgb(int r, int g, int b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }

TEST(ColourModel, InksToScreen) {
  struct Case {
    InkPercent inks;
    COLORREF colour;
  };
  // Worked by hand from the primaries: half cyan is half paper and half cyan
  // primary, (127.5, 207.5, 226.5) / 2.55 * 2.556; half magenta and yellow
  // weigh paper, magenta, yellow and red a quarter each.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, 0xFFFFFF},
      {{100, 100, 100, 0}, 0x000000},
      {{0, 0, 0, 100}, 0x000000},
      {{100, 0, 0, 0}, rgb(0, 160, 198)},
      {{0, 100, 0, 0}, rgb(240, 2, 127)},
      {{100, 100, 0, 0}, rgb(19, 0, 124)},
      {{50, 0, 0, 0}, rgb(127, 207, 227)},
      {{0, 0, 0, 50}, rgb(127, 127, 127)},
      {{0, 50, 50, 0}, rgb(251, 128, 95)},
  };
  // Levels are cut off, not rounded. For half cyan, 127.5 / 2.55 * 2.556 is 127.8 and gives 127,
  // while 207.5 becomes about 207.99 and still gives 207.
  for (const Case& c : cases) {
    EXPECT_EQ(cmykToColorref(c.inks), c.colour)
        << c.inks.cyan << " " << c.inks.magenta << " " << c.inks.yellow << " " << c.inks.black;
  }
  // This form stops at percentages, before the scaling to byte levels, so bare paper is 100 in
  // each channel and not 255.
  const ColourChannels paper = cmykToRgbPercent({0, 0, 0, 0});
  EXPECT_NEAR(paper.red, 100.0, 1e-9);
  EXPECT_NEAR(paper.blue, 100.0, 1e-9);
}

// Hue counts sixths of the colour circle from red at 0 through green at 2 to blue at 4. Greys and
// black have no hue and give 0. Between the corners the scale is not linear: orange, with green at
// about half, lies at 0.668.
TEST(ColourModel, Hue) {
  // Orange (255, 128, 0): 2 * (128/255) / (128/255 + 1) = 256 / 383.
  struct Case {
    int r, g, b;
    double hue;
  };
  const std::vector<Case> cases = {{255, 0, 0, 0.0},   {255, 255, 0, 1.0}, {0, 255, 0, 2.0},
                                   {0, 255, 255, 3.0}, {0, 0, 255, 4.0},   {255, 0, 255, 5.0},
                                   {128, 128, 128, 0.0}, {0, 0, 0, 0.0},   {255, 128, 0, 256.0 / 383.0}};
  for (const Case& c : cases) EXPECT_NEAR(colourHue(c.r, c.g, c.b), c.hue, 1e-9) << c.r << "," << c.g << "," << c.b;
}

TEST(ColourModel, ScreenToInksAndBack) {
  const InkPercent white = rgbToCmyk(255, 255, 255);
  EXPECT_EQ(white.cyan, 0.0);
  EXPECT_EQ(white.magenta, 0.0);
  EXPECT_EQ(white.yellow, 0.0);
  EXPECT_EQ(white.black, 0.0);
  // The cyan primary is 100 % cyan; a 60 % grey is 40 % black alone.
  const InkPercent cyan = rgbToCmyk(0, 160, 198);
  EXPECT_EQ(cyan.cyan, 100.0);
  EXPECT_EQ(cyan.magenta + cyan.yellow + cyan.black, 0.0);
  const InkPercent grey = rgbToCmyk(153, 153, 153);
  EXPECT_EQ(grey.cyan + grey.magenta + grey.yellow, 0.0);
  EXPECT_EQ(grey.black, 40.0);
  // Colours the model can make come back to (nearly) the same colour, and
  // the inks are percentages.
  const std::vector<InkPercent> made = {{100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0},  {0, 100, 100, 0},
                                        {100, 0, 100, 0}, {100, 100, 0, 0}, {30, 60, 0, 0}, {20, 0, 70, 10},
                                        {0, 40, 80, 0}, {0, 0, 0, 40},     {60, 20, 0, 30}};
  // The inks themselves are not compared, since full cyan, magenta and yellow give the same black
  // as full black ink. What must survive is the colour, within 6 levels a channel.
  for (const InkPercent& inks : made) {
    const COLORREF colour = cmykToColorref(inks);
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    const InkPercent back = rgbToCmyk(r, g, b);
    for (double v : {back.cyan, back.magenta, back.yellow, back.black}) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 100.0);
    }
    const COLORREF again = cmykToColorref(back);
    EXPECT_LE(std::abs(int(again & 0xFF) - r), 6) << std::hex << colour;
    EXPECT_LE(std::abs(int((again >> 8) & 0xFF) - g), 6) << std::hex << colour;
    EXPECT_LE(std::abs(int((again >> 16) & 0xFF) - b), 6) << std::hex << colour;
  }
}

TEST(ColourModel, SnappingKeepsTheColour) {
  // Inks a hair off whole numbers snap when the colour stays; small inks
  // that change nothing are dropped.
  const InkPercent exact{40, 10, 0, 0};
  // The target colour is computed from the whole-number mix, so 40 and 10 are certain to reproduce
  // it and the snap has a valid result to find.
  const COLORREF colour = cmykToColorref(exact);
  const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
  const InkPercent snapped = snapCmyk({40.2, 9.9, 0.3, 0.4}, r, g, b);
  EXPECT_EQ(cmykToColorref(snapped), colour);
  EXPECT_EQ(snapped.cyan, 40.0);
  EXPECT_EQ(snapped.magenta, 10.0);
  EXPECT_EQ(snapped.yellow, 0.0);
  EXPECT_EQ(snapped.black, 0.0);
}

// Scaling stops at 255: doubling 200 gives 255, while 100 becomes 200. A cube index is 25 * red +
// 5 * green + blue, each a step from 0 to 4 standing for 0, 64, 128, 192 or 255; 62 is steps 2, 2,
// 2, the middle grey. The subset has three steps a channel, each worth two cube steps, so 13 (1,
// 1, 1) maps to 62.
TEST(ColourModel, ScaleAndCube) {
  EXPECT_EQ(scaleColorref(rgb(128, 64, 32), 0.5), rgb(64, 32, 16));
  EXPECT_EQ(scaleColorref(rgb(200, 100, 0), 2.0), rgb(255, 200, 0));
  EXPECT_EQ(colourCubeEntry(124), 0xFFFFFFu);
  EXPECT_EQ(colourCubeEntry(62), 0x808080u);
  EXPECT_EQ(colourCubeEntry(0), 0u);
  EXPECT_EQ(colourCubeEntry(1), rgb(0, 0, 64));
  EXPECT_EQ(colourCubeEntry(25 * 3 + 5 * 4), rgb(192, 255, 0));
  EXPECT_EQ(cubeEntryOfSubset(26), 124);
  EXPECT_EQ(cubeEntryOfSubset(13), 62);
}

TEST(ColourModel, StartPalette) {
  initPenPalette(false);
  // Pen, then its colour in the cube.
  const int table[28][3] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                            {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {128, 128, 128}, {255, 128, 255},
                            {255, 128, 128}, {128, 0, 255},   {128, 128, 255}, {128, 255, 0},   {255, 128, 0},
                            {255, 0, 128},   {0, 128, 0},     {128, 128, 0},   {255, 255, 128}, {128, 0, 128},
                            {128, 0, 0},     {0, 0, 128},     {0, 128, 128},   {0, 128, 255},   {0, 255, 128},
                            {128, 255, 128}, {128, 255, 255}, {0, 0, 0}};
  // Pens show the middle level as 127 although the cube entry they come from holds 128, so the
  // table's 128s are lowered before comparing.
  auto penLevel = [](int v) { return v == 128 ? 127 : v; };
  for (int pen = 0; pen < 28; ++pen) {
    const int* c = table[pen];
    EXPECT_EQ(colourCubeEntry(cubeEntryOfSubset(penSubsetIndex(pen))), rgb(c[0], c[1], c[2])) << pen;
    EXPECT_EQ(penColour(pen), rgb(penLevel(c[0]), penLevel(c[1]), penLevel(c[2]))) << pen;
  }
  // Index 28 is just past the start palette and reads as 0.
  EXPECT_EQ(penColour(28), 0u);
  // On the printer pens 0 and 1 trade black and white compared with the screen colours above,
  // while pen 2 stays red.
  EXPECT_EQ(printerPenColour(0), 0xFFFFFFu);
  EXPECT_EQ(printerPenColour(1), 0u);
  EXPECT_EQ(printerPenColour(2), rgb(255, 0, 0));
  EXPECT_EQ(displayBackground().background, 0u);

  // With true, pens 0 and 1 swap and the background turns white, so pen 0 contrasts with the
  // background in both modes.
  initPenPalette(true);  // an engine restart
  EXPECT_EQ(penColour(0), 0xFFFFFFu);
  EXPECT_EQ(penColour(1), 0u);
  EXPECT_EQ(displayBackground().background, 0xFFFFFFu);

  // The entries are subset indices, not pen numbers. Pen 0 gets index 2, which is steps 0, 0, 2
  // and so full blue; pen 29 gets index 13, steps 1, 1, 1, the middle grey.
  const int pens[] = {2, 6, 18, 20, 26, 0, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21, 22, 23, 24, 25, 13, 13, 13};
  setPenPalette(pens, 30);
  EXPECT_EQ(penColour(0), rgb(0, 0, 255));
  EXPECT_EQ(penColour(29), rgb(127, 127, 127));
  // The palette outlives the test, so the start palette is put back for whatever runs next.
  initPenPalette(false);
}

TEST(ColourModel, DisplayBackground) {
  // This is a reference to the shared settings, so the assignments take effect at once. They come
  // before setDisplayBackground because its result is expected to carry them.
  DisplayColourSettings& configured = displayColourSettings();
  configured.foreground = {0x000000, 0xFFFFFF};
  configured.pens = {7, 8};
  setDisplayBackground(0xFFFFFF);
  EXPECT_EQ(displayBackground().foreground[0], 0x000000u);
  EXPECT_EQ(displayBackground().pens[0], 7);
  setDisplayBackground(rgb(100, 100, 54));  // sum 254: dark
  EXPECT_EQ(displayBackground().foreground[0], 0xFFFFFFu);
  // A sum of 381 counts as light, so black stays first. This grey gets pens 31 and 30 instead of
  // the configured 7 and 8.
  setDisplayBackground(0x7F7F7F);
  EXPECT_EQ(displayBackground().foreground[0], 0x000000u);
  EXPECT_EQ(displayBackground().pens[0], 31);
  EXPECT_EQ(displayBackground().pens[1], 30);
  EXPECT_EQ(displayBackground().background, 0x7F7F7Fu);
}

}  // namespace colour_model_test
}  // namespace
}  // namespace engine
