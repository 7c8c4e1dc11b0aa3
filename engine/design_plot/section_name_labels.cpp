/*
 * Writes a section's name in the middle of its box, provided the whole box lies within the clip
 * box. The text size comes from the box width, the name's length and the clip width; the screen
 * then shortens the name by measured width, while other devices use an estimated width and the
 * full name. A driver plot has its text parameters set just before the text goes out, so that
 * order must be kept.
 */
#include "engine/design_plot/section_name_labels.h"

#include <algorithm>
#include <cstring>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drivers/driver_calls.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/text_measure.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_state.h"

namespace engine {

namespace {

constexpr float kNameWidthFactor = 0.7f;
constexpr float kScreenLeastSize = 3.19f;
constexpr float kClipShare = 0.016f;
constexpr int16_t kNameLineType = 20;
constexpr int32_t kDefaultNamePen = 3;
constexpr int32_t kDriverTextStyle = 1020;  // style, face and width factor
constexpr int32_t kDriverTextSpacing = 1021;
constexpr float kSlantedText = 0.1745329f;  // 10 degrees
constexpr float kInside = kPointTolerance;  // allowance on every side of the clip box

// The whole box has to fit, not merely overlap, so a section partly out of view gets no name.
bool inside(const BoundingBox& box, const BoundingBox& clip) {
  return box.xmin >= clip.xmin - kInside && box.xmax <= clip.xmax + kInside && box.ymin >= clip.ymin - kInside &&
         box.ymax <= clip.ymax + kInside;
}

// Mode 2 takes the section's name, other modes its file name, read up to the first NUL or the full
// field if there is none.
std::string nameOf(const SectionItem& section, int16_t mode) {
  std::string name;
  if (mode == 2) {
    name.assign(section.name.data(), section.name.size());
  } else {
    name.assign(section.fileName.data(), strnlen(section.fileName.data(), section.fileName.size()));
  }
  // For a name of blanks only, the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased and the caller draws nothing.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace

// Nine characters in a box 70 wide give 70 / 10 / 0.7 = 10. With a clip width of 500 the share is
// 8, which pulls the size down to 0.6 * 8 + 0.4 * 10 = 8.8. A name size of 5 at scale 1 then caps
// it at 5; zero or less means no cap.
float sectionNameSize(int length, float boxWidth, float clipWidth, float scale, float nameSize, bool screen) {
  float u = boxWidth / static_cast<float>(length + 1) / kNameWidthFactor;
  const float share = kClipShare * clipWidth;
  if (share < u) u = 0.6f * share + 0.4f * u;
  if (nameSize > 0.0f) u = std::min(u, scale * nameSize);
  // The screen minimum comes last and overrides both the cap and the fit to the box, which is why
  // drawSectionName still has to fit the name by width.
  if (screen) u = std::max(u, kScreenLeastSize);
  return u;
}

void drawSectionName(EngineContext* workspace, EngineView* view, PlotContext* plot, const DisplaySettings& settings,
                     StyleSet* plotStyles, const SectionItem& section, float scale, const BoundingBox& clipBox) {
  PlotGlobals& g = plotGlobals();
  if (g.lockedDraw || !plot || settings.sectionNameMode < 1) return;
  const BoundingBox& box = section.box;
  if (boxIsVoid(box) || !inside(box, clipBox)) return;
  std::string name = nameOf(section, settings.sectionNameMode);
  if (name.empty()) return;
  const bool screen = g.plotDevice == kPlotDeviceScreen;
  const float width = box.xmax - box.xmin;
  const float u = sectionNameSize(static_cast<int>(name.size()), width, clipBox.xmax - clipBox.xmin, scale,
                                  settings.sectionNameSize, screen);
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
  auto measure = [&](const std::string& text) {
    float w = 0.0f, h = 0.0f;
    measureText(font, 0.0f, text, u, w, h);
    return w;
  };
  // Estimate used off the screen: nine characters at size 10 give 9.6 * 0.7 * 10 = 67.2.
  float textWidth = (static_cast<float>(name.size()) + 0.6f) * kNameWidthFactor * u;
  if (screen) {
    // Nothing is drawn when no part of the name fits; otherwise the width is measured again, since
    // the name may have become shorter.
    name = fittedSectionName(name, width, measure);
    if (name.empty()) return;
    textWidth = measure(name);
  }
  g.penColourLocked = 0;
  // A throwaway item of the name line type, there to look up the pen in the style set. Without a
  // style set, or with pen 0, the default pen is used.
  LineItem marker;
  marker.typeCode = kNameLineType;
  int32_t pen = plotStyles ? itemOutputStyle(&marker, nullptr, plotStyles).pen : 0;
  if (pen == 0) pen = kDefaultNamePen;
  // A driver plot gets the text style first: slanted beyond 10 degrees or
  // upright, the default face, plain width and spacing.
  if (g.plotDevice == kPlotDeviceDriver && engineInitialised() && plot->driver) {
    const EngineView* current = currentView();
    const float slant = current ? current->display1.sectionNameSlant : settings.sectionNameSlant;
    setDriverIntParameter(plot->driver.get(), kDriverTextStyle, slant > kSlantedText ? 2 : 1);
    setDriverTextParameter(*plot->driver, kDriverTextStyle, engineDefaults().fontFace);
    setDriverFloatParameter(*plot->driver, kDriverTextStyle, 1.0);
    setDriverFloatParameter(*plot->driver, kDriverTextSpacing, 0.0);
  }
  const Point2D centre{(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
  PlotTextStyle style;
  style.size = u;
  style.slant = settings.sectionNameSlant;
  // The text starts half its width left of the centre and half its size below it, so a wrong
  // textWidth would shift the name sideways.
  drawPlotTextBuffered(view, plot, name, Point2D{centre.x - textWidth * 0.5f, centre.y - u * 0.5f}, style, pen);
}

}  // namespace engine
