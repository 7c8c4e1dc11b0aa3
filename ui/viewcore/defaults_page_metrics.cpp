#include "ui/viewcore/defaults_page_metrics.h"

#include <algorithm>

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

void MeasureFileControlMetrics(int fontHeight) {
  ProcessMetrics& held = processMetrics();
  DefaultsPageMetrics& m = held.metrics;
  makeFileRects(m, held.scale);
  if (fontHeight <= 0) return;
  // An edit line and a button one line of the font plus their frames high;
  // the frame around them grows to hold them.
  const int frameSpace = ScaleByDpi(held.scale, 8);
  m.filePathEditor.bottom = std::max(m.filePathEditor.bottom, m.filePathEditor.top + fontHeight + frameSpace);
  m.fileBrowseButton.bottom = std::max(m.fileBrowseButton.bottom, m.fileBrowseButton.top + fontHeight + frameSpace);
  m.fileFrame.bottom =
      std::max(m.fileFrame.bottom, std::max(m.filePathEditor.bottom, m.fileBrowseButton.bottom) + frameSpace);
}

RECT OptionFrameRect(const DefaultsPageMetrics& metrics, double scale, int optionCount) {
  RECT frame = metrics.optionFrame;
  const int buttonHeight = metrics.optionButton.bottom - metrics.optionButton.top;
  frame.bottom = frame.top + buttonHeight * (optionCount + 1) + ScaleByDpi(scale, 2);
  return frame;
}
