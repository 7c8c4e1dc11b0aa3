/*
 * Turns fixed 96-DPI rectangles into pixel rectangles for a display scale and keeps one such set
 * for the process. The set and its scale are made together on first access and stored side by
 * side, so a later refit of the file rectangles uses the same scale as the rest. The refit writes
 * into the shared set, so code holding the reference sees the new values.
 */
#include "ui/viewcore/defaults_page_metrics.h"

#include "ui/viewcore/screen.h"

namespace {

RECT scaled(double scale, int left, int top, int right, int bottom) {
  return RECT{ScaleByDpi(scale, left), ScaleByDpi(scale, top), ScaleByDpi(scale, right), ScaleByDpi(scale, bottom)};
}

void makeFileRects(DefaultsPageMetrics& m, double scale) {
  m.fileFrame = scaled(scale, 11, 11, 305, 68);
  m.filePathEditor = scaled(scale, 20, 34, 260, 54);
  m.fileBrowseButton = scaled(scale, 270, 34, 294, 58);
}

struct ProcessMetrics {
  double scale;
  DefaultsPageMetrics metrics;
};

ProcessMetrics& processMetrics() {
  static ProcessMetrics held = [] {
    const double scale = GetDesktopDpiScale(nullptr);
    return ProcessMetrics{scale, MakeDefaultsPageMetrics(scale)};
  }();
  return held;
}

}  // namespace

DefaultsPageMetrics MakeDefaultsPageMetrics(double scale) {
  DefaultsPageMetrics m{};
  m.textLabel = scaled(scale, 11, 11, 186, 50);
  m.textEditor = scaled(scale, 195, 11, 315, 34);
  m.numberLabel = scaled(scale, 11, 11, 186, 50);
  m.numberEditor = scaled(scale, 195, 11, 287, 34);
  m.checkBox = scaled(scale, 11, 11, 345, 40);
  m.optionFrame = scaled(scale, 11, 11, 345, 50);
  m.optionButton = scaled(scale, 20, 26, 290, 44);
  makeFileRects(m, scale);
  return m;
}

DefaultsPageMetrics& GenericDefaultsPageMetrics() { return processMetrics().metrics; }

double GenericDefaultsPageScale() { return processMetrics().scale; }

void MeasureFileControlMetrics(int editHeight) {
  ProcessMetrics& held = processMetrics();
  DefaultsPageMetrics& m = held.metrics;
  // Starting again from the unfitted values keeps repeated calls from building on each other; a
  // height of 0 or less thereby undoes an earlier fit.
  makeFileRects(m, held.scale);
  if (editHeight <= 0) return;
  // The path line is one edit high, the frame ends a margin below it and the
  // browse button is a square as high as the line.
  m.filePathEditor.bottom = m.filePathEditor.top + editHeight;
  // Taken from the path edit's new bottom, so that must be set first. At scale 1 a height of 22
  // gives path bottom 34 + 22 = 56 and frame bottom 56 + 12 = 68.
  m.fileFrame.bottom = m.filePathEditor.bottom + ScaleByDpi(held.scale, 12);
  m.fileBrowseButton.right = m.fileBrowseButton.left + editHeight;
  m.fileBrowseButton.bottom = m.fileBrowseButton.top + editHeight;
}

RECT OptionFrameRect(const DefaultsPageMetrics& metrics, double scale, int optionCount) {
  RECT frame = metrics.optionFrame;
  const int buttonHeight = metrics.optionButton.bottom - metrics.optionButton.top;
  // At scale 1 a button is 44 - 26 = 18 high, so three options give 11 + 18 * 4 + 2 = 85.
  frame.bottom = frame.top + buttonHeight * (optionCount + 1) + ScaleByDpi(scale, 2);
  return frame;
}
