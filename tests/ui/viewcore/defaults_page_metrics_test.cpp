// The control rectangles of the generic defaults page at 96 and 120 DPI.
#include <gtest/gtest.h>

#include <array>

#include "ui/viewcore/defaults_page_metrics.h"
#include "ui/viewcore/screen.h"

namespace defaults_page_metrics_test {

using Rect = std::array<int, 4>;

// Turns the rectangle into an array, so that one expectation compares and prints all four edges.
Rect of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(DefaultsPageMetrics, EveryRectangleAt96And120Dpi) {
  struct Case {
    const char* name;
    // A pointer to member lets the one loop below read the same rectangle from both sets.
    RECT DefaultsPageMetrics::*rect;
    Rect at96;
    Rect at120;  // each value times 1.25, halves away from zero
  };
  // Each edge is scaled by itself: 186 x 1.25 = 232.5 becomes 233. Sizes therefore don't scale
  // exactly: the option button is 18 high at 96 DPI, but 55 - 33 = 22 at 120, not 23.
  const Case cases[] = {
      {"text label", &DefaultsPageMetrics::textLabel, {11, 11, 186, 50}, {14, 14, 233, 63}},
      {"text editor", &DefaultsPageMetrics::textEditor, {195, 11, 315, 34}, {244, 14, 394, 43}},
      {"number label", &DefaultsPageMetrics::numberLabel, {11, 11, 186, 50}, {14, 14, 233, 63}},
      {"number editor", &DefaultsPageMetrics::numberEditor, {195, 11, 287, 34}, {244, 14, 359, 43}},
      {"check box", &DefaultsPageMetrics::checkBox, {11, 11, 345, 40}, {14, 14, 431, 50}},
      {"option frame", &DefaultsPageMetrics::optionFrame, {11, 11, 345, 50}, {14, 14, 431, 63}},
      {"option button", &DefaultsPageMetrics::optionButton, {20, 26, 290, 44}, {25, 33, 363, 55}},
      {"file frame", &DefaultsPageMetrics::fileFrame, {11, 11, 305, 68}, {14, 14, 381, 85}},
      {"file path editor", &DefaultsPageMetrics::filePathEditor, {20, 34, 260, 54}, {25, 43, 325, 68}},
      {"file browse button", &DefaultsPageMetrics::fileBrowseButton, {270, 34, 294, 58}, {338, 43, 368, 73}},
  };
  const DefaultsPageMetrics at96 = MakeDefaultsPageMetrics(1.0);
  const DefaultsPageMetrics at120 = MakeDefaultsPageMetrics(1.25);
  for (const Case& c : cases) {
    EXPECT_EQ(of(at96.*c.rect), c.at96) << c.name;
    EXPECT_EQ(of(at120.*c.rect), c.at120) << c.name;
  }
}

TEST(DefaultsPageMetrics, TheOptionFrameHoldsOneButtonHeightMoreThanItsOptions) {
  const DefaultsPageMetrics m = MakeDefaultsPageMetrics(1.0);
  // Button height 18: three options give 11 + 18 * 4 + 2.
  EXPECT_EQ(of(OptionFrameRect(m, 1.0, 3)), (Rect{11, 11, 345, 85}));
  // The 2 extra pixels scale to 2.5 and round to 3, so the bottom is 14 + 66 + 3 = 83. Only the
  // bottom edge depends on the number of options.
  const DefaultsPageMetrics big = MakeDefaultsPageMetrics(1.25);
  // Button height 22 at 120 DPI: 14 + 22 * 3 + 3.
  EXPECT_EQ(of(OptionFrameRect(big, 1.25, 2)), (Rect{14, 14, 431, 83}));
}

TEST(DefaultsPageMetrics, TheProcessSetKeepsItsScaleAndFileMeasurementStartsFromTheTable) {
  const double scale = GenericDefaultsPageScale();
  const DefaultsPageMetrics expected = MakeDefaultsPageMetrics(scale);
  EXPECT_EQ(of(GenericDefaultsPageMetrics().textEditor), of(expected.textEditor));
  // The process set is handed out by reference and can be changed. A useless frame is written into
  // it, to show that measuring starts again from the table and not from the current values.
  GenericDefaultsPageMetrics().fileFrame = RECT{0, 0, 1, 1};
  // A height of 0 leaves the table's own rectangles in place.
  MeasureFileControlMetrics(0);
  EXPECT_EQ(of(GenericDefaultsPageMetrics().fileFrame), of(expected.fileFrame));
  // An edit 30 pixels high: the path line that high, the frame 12 scaled
  // pixels below it, the browse button a 30-pixel square at its corner.
  MeasureFileControlMetrics(30);
  const DefaultsPageMetrics& tall = GenericDefaultsPageMetrics();
  EXPECT_EQ(tall.filePathEditor.top, expected.filePathEditor.top);
  EXPECT_EQ(tall.filePathEditor.bottom, expected.filePathEditor.top + 30);
  EXPECT_EQ(tall.fileFrame.bottom, tall.filePathEditor.bottom + ScaleByDpi(scale, 12));
  // The button keeps its top-left corner; only its right and bottom edges follow the height of the
  // edit.
  EXPECT_EQ(of(tall.fileBrowseButton), (Rect{expected.fileBrowseButton.left, expected.fileBrowseButton.top,
                                             expected.fileBrowseButton.left + 30, expected.fileBrowseButton.top + 30}));
  // Puts the table's values back, since other tests in the process share this set.
  MeasureFileControlMetrics(0);
}

}  // namespace defaults_page_metrics_test
