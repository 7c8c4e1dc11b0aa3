/*
 * Works from the values already in the caller's settings, so giving the same mark option in a
 * second call undoes the first. The two label switches are settled first, LN before SN, then come
 * the independent switches, the section names and the style set. The combined line-mark switch is
 * derived last, because it depends on the flipped values. An absent mark option leaves its switch
 * as it was.
 */
#include "engine/design_plot/display_toggles.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "engine/plot_output/style_sets.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.01745329f;

// Any non-zero value counts as on, so the result is exactly 0 or 1.
void flip(uint8_t& value) { value = value ? 0 : 1; }

void takeStyleSet(DisplaySettings* settings, std::string_view name) {
  if (name.empty() || !engineStatus().statusCode.isBlank()) return;
  int32_t number = 0;
  if (StyleSet* set = findStyleSet(name, number)) settings->plotStyles = set;
}

}  // namespace

void applyDisplayToggles(DisplaySettings* settings, bool takeViewStyle) {
  if (!settings) return;
  EngineGlobals& g = engineGlobals();
  DisplaySettings& s = *settings;
  if (optionPresent(g, kOptionLn)) {
    // With path labels showing, LN only drops the path: labels 1 and path 1 become 1 and 0.
    if (!s.labelWithPath) flip(s.showLabels);
    s.labelWithPath = 0;
  }
  if (optionPresent(g, kOptionSn)) {
    // From plain labels SN adds the path; otherwise both switches move together, so 0 and 0 become
    // 1 and 1, and a second SN returns them to 0 and 0.
    if (!s.showLabels || s.labelWithPath) {
      flip(s.showLabels);
      s.labelWithPath = s.showLabels;
    } else {
      s.labelWithPath = 1;
    }
  }
  if (optionPresent(g, kOptionBridge)) flip(s.showBridges);
  if (optionPresent(g, kOptionOrigin)) flip(s.showOriginMark);
  if (optionPresent(g, kOptionCp)) flip(s.showViewOrigin);
  if (optionPresent(g, kOptionDn)) flip(s.showDirection);
  if (optionPresent(g, kOptionCentre)) flip(s.showArcCentres);
  if (optionPresent(g, kOptionEndPoints)) flip(s.showEndPoints);
  if (optionPresent(g, kOptionMidPoints)) flip(s.showMidPoints);
  if (optionPresent(g, kOptionCounter)) flip(s.showCounterChannels);
  const int nameOption = optionPresent(g, kOptionItemNames)   ? kOptionItemNames
                         : optionPresent(g, kOptionFileNames) ? kOptionFileNames
                                                              : -1;
  if (nameOption >= 0) {
    s.sectionNameMode = nameOption == kOptionItemNames ? 2 : 1;
    const ParameterSlot& slot = parameterSlot(g, nameOption);
    if (slot.numberCount >= 1) {
      const EngineContext* workspace = currentWorkspace();
      const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
      s.sectionNameSize = unit * numberAt(g, slot.firstNumber);
    }
    if (slot.numberCount >= 2) s.sectionNameSlant = numberAt(g, slot.firstNumber + 1) * kDegreesToRadians;
  }
  if (optionPresent(g, kOptionStyle)) {
    std::string name;
    getTextParamAsString(g, kOptionStyle, name);
    int32_t number = 0;
    // A name that finds no set keeps the previous table, and the view's style is not tried in its
    // place.
    if (StyleSet* set = findStyleSet(name, number)) s.plotStyles = set;
  } else if (takeViewStyle) {
    const EngineView* view = currentView();
    if (view) takeStyleSet(settings, view->display1.name);
  }
  // showCentrePoints has no option here but still counts.
  s.showLineMarks = (s.showLabels || s.showDirection || s.showArcCentres || s.showEndPoints || s.showMidPoints ||
                     s.showCentrePoints)
                        ? 1
                        : 0;
}

}  // namespace engine
