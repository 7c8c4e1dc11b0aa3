#pragma once
// The engine's colour model: process-ink percentages (cyan, magenta, yellow,
// black) mixed by a fixed model of eight primaries into screen colours, the
// iterative inverse from a screen colour back to inks, the 5x5x5 colour cube,
// the palette of numbered pens and the display background.
//
// The primaries, the pen palette and the background are process-wide tables
// filled at engine start (initInkPrimaries, initPenPalette); only the palette
// command changes the palette afterwards. Engine thread only.
#include <array>
#include <cstdint>

#include "pal/win_types.h"

namespace engine {

using pal::COLORREF;

struct InkPercent {
  double cyan = 0.0;
  double magenta = 0.0;
  double yellow = 0.0;
  double black = 0.0;
};

struct ColourChannels {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

inline constexpr int kStartPenCount = 28;
inline constexpr int kCubeSubsetSize = 27;

// --- ink to screen ---

// Channels 0..100 of the mix of the inks (percentages).
ColourChannels cmykToRgbPercent(const InkPercent& inks);
// Packed colour: each channel is the whole part of its percentage * 2.556.
COLORREF cmykToColorref(const InkPercent& inks);
// Hue in [0, 6) of a colour with channels 0..255: red 0, yellow 1, green 2,
// cyan 3, blue 4, magenta 5; greys are 0.
double colourHue(double red, double green, double blue);
// Each channel times the factor, cut to 0..255.
COLORREF scaleColorref(COLORREF colour, double factor);

// --- screen to ink ---

// Inks (percentages) whose model colour is the screen colour (0..255), found
// by iteration and snapped to whole percentages where that keeps the colour.
InkPercent rgbToCmyk(int red, int green, int blue);
// The black that brings the model colour of the inks (cyan, magenta, yellow
// of inks; its black is ignored) to the lightness of the target colour;
// model is the colour of the inks with that black, channels 0..255.
double matchBlackForColour(const ColourChannels& target, const InkPercent& inks, ColourChannels& model);
// Cyan, magenta and yellow at the lightness (0..1) whose model colour has
// the hue.
InkPercent inksForHue(double hue, double lightness);
// The mix of two ink triples whose model colour has the hue, by bisection.
InkPercent interpolateInkHue(double hue, const InkPercent& first, const InkPercent& second);
// Each ink rounded to a whole percentage, and small inks dropped, wherever
// the packed colour stays the target's.
InkPercent snapCmyk(const InkPercent& inks, int red, int green, int blue);

// --- cube and pens ---

// Cube entry n (0..124): levels 0, 64, 128, 192, 255 for red n / 25, green
// (n / 5) % 5 and blue n % 5; 0 outside.
COLORREF colourCubeEntry(int n);
// Cube entry of subset index i (0..26): 9 red + 3 green + blue levels of
// 0, 128, 255.
int cubeEntryOfSubset(int subsetIndex);
// Colour of a pen with the levels 0, 127, 255; 0 for a pen outside the
// palette.
COLORREF penColour(int pen);
// As penColour, but pen 0 is white and pen 1 black on paper.
COLORREF printerPenColour(int pen);
// The subset index of a pen; -1 outside the palette.
int penSubsetIndex(int pen);
// Pens 0..count-1 take the subset indices given (the palette command).
void setPenPalette(const int* subsetIndices, int count);

// --- start and display ---

// The screen colours of the eight primaries.
void initInkPrimaries();
// The start palette; the background becomes pen 27's colour (black). On an
// engine restart (engineRunning) pens 0 and 1 change places and the
// background is white.
void initPenPalette(bool engineRunning);

// The background of the current display with the two foreground colours and
// two pen numbers chosen for it.
struct DisplayBackground {
  COLORREF background = 0;
  std::array<COLORREF, 2> foreground{};
  std::array<int, 2> pens{};
};
// What the display is configured with: the foreground pair for a light
// background and the two pen numbers.
struct DisplayColourSettings {
  std::array<COLORREF, 2> foreground{0x000000, 0xFFFFFF};
  std::array<int, 2> pens{0, 1};
};
DisplayColourSettings& displayColourSettings();
const DisplayBackground& displayBackground();
// Stores the background; a dark one (R + G + B up to 254) exchanges the
// foreground pair, and exactly 0x7F7F7F sets the pens to 31 and 30.
void setDisplayBackground(COLORREF colour);

}  // namespace engine
