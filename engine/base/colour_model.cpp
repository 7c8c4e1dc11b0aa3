/*
 * Converts between ink percentages and screen colours and keeps the pen palette and display
 * background. The forward direction blends eight primaries by ink coverage. The inverse has no
 * closed formula here: rgbToCmyk guesses a lightness, takes inks of the right hue from inksForHue,
 * adds black, compares the model's result with the target and repeats, then snapCmyk tidies the
 * percentages. Primaries and palette live in function-local statics that fill themselves on first
 * use if the start functions have not run, with no locking of their own.
 */
#include "engine/base/colour_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// One primary of the ink model: which inks it holds and its screen colour.
struct Primary {
  bool cyan, magenta, yellow;
  ColourChannels colour;
};

std::array<Primary, 8>& primaries() {
  static std::array<Primary, 8> table{};
  return table;
}

bool& primariesFilled() {
  static bool filled = false;
  return filled;
}

// Maps a pen number to its subset index (0..26), not to a colour; empty means not yet filled.
std::vector<int>& palette() {
  static std::vector<int> pens;
  return pens;
}

DisplayBackground& displayState() {
  static DisplayBackground b;
  return b;
}

// Pens 0 and 27 both hold index 0, black; pen 3 holds 24 = 9*2 + 3*2 + 0, full red and green, so
// yellow.
constexpr int kStartPalette[kStartPenCount] = {0,  26, 18, 24, 6,  8,  2, 20, 13, 23, 22, 11, 14, 15,
                                               21, 19, 3,  12, 25, 10, 9, 1,  4,  5,  7,  16, 17, 0};

// Red goes in the lowest byte, the COLORREF order. The clamp keeps an overflowing channel from
// spilling into its neighbour.
COLORREF pack(int red, int green, int blue) {
  auto byte = [](int v) { return COLORREF(std::clamp(v, 0, 255)); };
  return byte(red) | (byte(green) << 8) | (byte(blue) << 16);
}

// The model colour of the inks (black 0) with channels 0..255.
ColourChannels modelColour(const InkPercent& inks) {
  const ColourChannels p = cmykToRgbPercent(inks);
  // 2.556 takes 100 percent to 255.6, whose whole part is 255; a factor of 2.55 could round to
  // just below and be cut to 254.
  return {p.red * 2.556, p.green * 2.556, p.blue * 2.556};
}

double modelHue(const InkPercent& inks) {
  const ColourChannels c = modelColour({inks.cyan, inks.magenta, inks.yellow, 0.0});
  return colourHue(c.red, c.green, c.blue);
}

double largestInk(const InkPercent& inks) { return std::max({inks.cyan, inks.magenta, inks.yellow}); }

// (1 - t) first + t second, scaled so that its largest ink is the first's.
InkPercent mixInkTriples(const InkPercent& first, const InkPercent& second, double t) {
  InkPercent mix{(1.0 - t) * first.cyan + t * second.cyan, (1.0 - t) * first.magenta + t * second.magenta,
                 (1.0 - t) * first.yellow + t * second.yellow, 0.0};
  const double largest = largestInk(mix);
  if (largest >= 1e-5) {
    // Half of {100, 0, 0} and half of {0, 100, 0} gives {50, 50, 0}; k = 2 lifts it to {100, 100,
    // 0}, so mixing does not thin the ink. The test above avoids dividing by zero for a mix
    // without ink.
    const double k = largestInk(first) / largest;
    mix.cyan *= k;
    mix.magenta *= k;
    mix.yellow *= k;
  }
  return mix;
}

}  // namespace

void initInkPrimaries() {
  primaries() = {{
      {false, false, false, {255, 255, 255}},  // paper
      {true, false, false, {0, 160, 198}},     // cyan
      {false, true, false, {240, 2, 127}},     // magenta
      {false, false, true, {255, 255, 0}},     // yellow
      {false, true, true, {255, 0, 0}},        // red
      {true, false, true, {0, 136, 55}},       // green
      {true, true, false, {19, 0, 124}},       // blue
      {true, true, true, {0, 0, 0}},           // black
  }};
  primariesFilled() = true;
}

ColourChannels cmykToRgbPercent(const InkPercent& inks) {
  if (!primariesFilled()) initInkPrimaries();
  const double c = inks.cyan / 100.0;
  const double m = inks.magenta / 100.0;
  const double y = inks.yellow / 100.0;
  const double keep = 1.0 - inks.black / 100.0;
  ColourChannels out;
  for (const Primary& p : primaries()) {
    // The weight is the share of paper where exactly this primary's inks overlap, and the eight
    // weights add up to 1. Cyan at 50 percent alone is half paper and half cyan: red (255 + 0) / 2
    // / 2.55 = 50.
    const double weight = (p.cyan ? c : 1.0 - c) * (p.magenta ? m : 1.0 - m) * (p.yellow ? y : 1.0 - y);
    out.red += weight * p.colour.red / 2.55;
    out.green += weight * p.colour.green / 2.55;
    out.blue += weight * p.colour.blue / 2.55;
  }
  out.red *= keep;
  out.green *= keep;
  out.blue *= keep;
  return out;
}

COLORREF cmykToColorref(const InkPercent& inks) {
  const ColourChannels p = cmykToRgbPercent(inks);
  return pack(int(p.red * 2.556), int(p.green * 2.556), int(p.blue * 2.556));
}

double colourHue(double red, double green, double blue) {
  // Taking off the smallest channel removes the grey part and leaves at most two channels, whose
  // ratio places the hue within its sector. (255, 128, 0) gives 2 * 0.502 / 1.502, about 0.67,
  // between red and yellow.
  const double m = std::min({red, green, blue}) / 255.0;
  const double r = red / 255.0 - m;
  const double g = green / 255.0 - m;
  const double b = blue / 255.0 - m;
  if (r < 0.001) return b + g > 0.0 ? 2.0 + 2.0 * b / (b + g) : 0.0;
  if (g >= 0.001) return 2.0 * g / (g + r);
  if (b >= 0.001) return 4.0 + 2.0 * r / (b + r);
  return 0.0;
}

COLORREF scaleColorref(COLORREF colour, double factor) {
  auto channel = [&](int shift) { return int(double((colour >> shift) & 0xFF) * factor); };
  return pack(channel(0), channel(8), channel(16));
}

double matchBlackForColour(const ColourChannels& target, const InkPercent& inks, ColourChannels& model) {
  const ColourChannels c = modelColour({inks.cyan, inks.magenta, inks.yellow, 0.0});
  // Lightness is a weighted sum in which the largest channel and green count most. Black dims all
  // channels alike, so the ratio of the two sums gives the share of light to keep.
  const double wanted = 3.0 * std::max({target.red, target.green, target.blue}) + 1.4 * target.red +
                        2.3 * target.green + target.blue;
  const double has = 3.0 * std::max({c.red, c.green, c.blue}) + 1.4 * c.red + 2.3 * c.green + c.blue;
  // A model colour that is already black cannot be lightened by black ink.
  double black = 0.0;
  if (has > 1e-9) {
    const double q = wanted / has;
    black = q <= 1.0 ? (1.0 - q) * 100.0 : 0.0;
  }
  // A trace of black is dropped. White needs this: 255 / 255.6 would otherwise ask for about 0.23
  // percent.
  if (black < 0.9) black = 0.0;
  model = modelColour({inks.cyan, inks.magenta, inks.yellow, black});
  return black;
}

InkPercent interpolateInkHue(double hue, const InkPercent& first, const InkPercent& second) {
  double lowHue = modelHue(first);
  double highHue = modelHue(second);
  // Hue is a circle, so values past red are lifted by 6 to make it rise steadily from first to
  // second. From full magenta (about 5.31) to red (0), the upper end becomes 6 and a wanted hue of
  // 0.1 becomes 6.1.
  if (lowHue - 3.0 > hue) hue += 6.0;
  if (lowHue > highHue) highHue += 6.0;
  const double floorHue = lowHue;
  double low = 0.0;
  double high = 1.0;
  // Thirteen halvings narrow t to 1/8192 of the range; the hues at both ends are kept for the
  // final linear step.
  for (int round = 0; round < 13; ++round) {
    const double t = (low + high) / 2.0;
    double h = modelHue(mixInkTriples(first, second, t));
    if (h < floorHue) h += 6.0;
    if (h < hue) {
      low = t;
      lowHue = h;
    } else {
      high = t;
      highHue = h;
    }
  }
  const double span = highHue - lowHue;
  const double t = std::fabs(span) > 1e-12 ? low + (high - low) * (hue - lowHue) / span : (low + high) / 2.0;
  // The clamp leaves a hue that this pair cannot reach at the nearer end instead of extrapolating.
  return mixInkTriples(first, second, std::clamp(t, low, high));
}

InkPercent inksForHue(double hue, double lightness) {
  const double v = (1.0 - lightness) * 100.0;
  const InkPercent red{0, v, v, 0}, yellow{0, 0, v, 0}, green{v, 0, v, 0};
  const InkPercent cyan{v, 0, 0, 0}, blue{v, v, 0, 0}, magenta{0, v, 0, 0};
  if (hue <= 1.0) return interpolateInkHue(hue, red, yellow);
  if (hue <= 2.0) return interpolateInkHue(hue, yellow, green);
  // From here the sector borders are the model's own hues at this lightness, because its cyan,
  // blue and magenta do not fall on 3, 4 and 5.
  if (hue <= modelHue(blue)) {
    if (hue <= modelHue(cyan)) return interpolateInkHue(hue, green, cyan);
    return interpolateInkHue(hue, cyan, blue);
  }
  if (hue <= modelHue(magenta)) return interpolateInkHue(hue, blue, magenta);
  return interpolateInkHue(hue, magenta, red);
}

InkPercent snapCmyk(const InkPercent& inks, int red, int green, int blue) {
  const COLORREF target = pack(int(red + 0.1), int(green + 0.1), int(blue + 0.1));
  InkPercent out = inks;
  double* values[4] = {&out.cyan, &out.magenta, &out.yellow, &out.black};
  auto tryValue = [&](double* slot, double value) {
    const double old = *slot;
    *slot = value;
    if (cmykToColorref(out) != target) *slot = old;
  };
  // Inks are rounded one at a time, each kept only if the packed colour is exactly the target.
  // Rounding all four together is tried next, since errors that fail singly may cancel out.
  for (double* v : values) tryValue(v, std::round(*v));
  const InkPercent before = out;
  for (double* v : values) *v = std::round(*v);
  if (cmykToColorref(out) != target) out = before;
  for (int i = 0; i < 4; ++i)
    if (*values[i] < (i < 3 ? 4.0 : 2.0)) tryValue(values[i], 0.0);
  return out;
}

InkPercent rgbToCmyk(int red, int green, int blue) {
  const ColourChannels target{double(red), double(green), double(blue)};
  const double hue = colourHue(red, green, blue);
  const double a = std::min({red, green, blue}) / 255.0;
  double m = a;
  InkPercent inks;
  for (int round = 0; round < 12; ++round) {
    // Once the lightness has run up to paper, the last inks and black stand.
    if (round > 0 && m > 0.9999) break;
    const InkPercent base = inksForHue(hue, m);
    double v = m;
    for (int step = 0; step < 2; ++step) {
      // Scales inks made for lightness m to the corrected lightness v: with m 0.2 and v 0.3 they
      // shrink to 0.7 / 0.8 = 0.875. Near paper the divisor vanishes, so the inks become 0.
      const double w = 1.0 - m < 1e-5 ? 0.0 : (1.0 - v) / (1.0 - m);
      inks = {std::min(100.0, w * base.cyan), std::min(100.0, w * base.magenta), std::min(100.0, w * base.yellow),
              0.0};
      ColourChannels model;
      inks.black = matchBlackForColour(target, inks, model);
      // Moves the lightness by 0.88 of the gap between the smallest channels of target and model;
      // the second step and the next round start from the result.
      v = std::max(0.0, v + 0.88 * (a - std::min({model.red, model.green, model.blue}) / 255.0));
    }
    m = v;
  }
  return snapCmyk(inks, red, green, blue);
}

COLORREF colourCubeEntry(int n) {
  static constexpr int kLevels[5] = {0, 64, 128, 192, 255};
  if (n < 0 || n > 124) return 0;
  return pack(kLevels[n / 25], kLevels[(n / 5) % 5], kLevels[n % 5]);
}

int cubeEntryOfSubset(int i) {
  if (i < 0 || i >= kCubeSubsetSize) return -1;
  // The three steps pick cube levels 0, 2 and 4: index 13 is (1, 1, 1), giving entry 62, the
  // cube's middle grey.
  return 50 * (i / 9) + 10 * ((i / 3) % 3) + 2 * (i % 3);
}

int penSubsetIndex(int pen) {
  if (palette().empty()) initPenPalette(false);
  if (pen < 0 || pen >= int(palette().size())) return -1;
  return palette()[size_t(pen)];
}

COLORREF penColour(int pen) {
  const int i = penSubsetIndex(pen);
  if (i < 0 || i >= kCubeSubsetSize) return 0;
  // Doubling 127 would give 254, so the top step is set to 255 by itself.
  auto level = [](int step) { return step == 2 ? 255 : 127 * step; };
  return pack(level(i / 9), level((i / 3) % 3), level(i % 3));
}

COLORREF printerPenColour(int pen) {
  if (pen == 0) return 0xFFFFFF;
  if (pen == 1) return 0x000000;
  return penColour(pen);
}

void setPenPalette(const int* subsetIndices, int count) {
  if (!subsetIndices || count <= 0) return;
  if (palette().empty()) initPenPalette(false);
  if (size_t(count) > palette().size()) palette().resize(size_t(count), 0);
  // Indices are stored unchecked; penColour answers 0 for one outside the subset. Pens from count
  // upward keep their entries.
  for (int pen = 0; pen < count; ++pen) palette()[size_t(pen)] = subsetIndices[pen];
}

void initPenPalette(bool engineRunning) {
  // Must come before penColour, which on an empty palette would call this function again without
  // end.
  palette().assign(std::begin(kStartPalette), std::end(kStartPalette));
  displayState().background = penColour(27);
  if (engineRunning) {
    std::swap(palette()[0], palette()[1]);
    displayState().background = 0xFFFFFF;
  }
}

DisplayColourSettings& displayColourSettings() {
  static DisplayColourSettings settings;
  return settings;
}

const DisplayBackground& displayBackground() { return displayState(); }

void setDisplayBackground(COLORREF colour) {
  const DisplayColourSettings& configured = displayColourSettings();
  DisplayBackground& b = displayState();
  b.background = colour;
  const int sum = int(colour & 0xFF) + int((colour >> 8) & 0xFF) + int((colour >> 16) & 0xFF);
  // Reloaded from the configured pair on each call, so repeated dark backgrounds do not swap it
  // back and forth.
  b.foreground = configured.foreground;
  if (sum <= 254) std::swap(b.foreground[0], b.foreground[1]);
  b.pens = colour == 0x7F7F7F ? std::array<int, 2>{31, 30} : configured.pens;
}

}  // namespace engine
