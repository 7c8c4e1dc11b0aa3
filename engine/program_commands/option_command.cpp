/*
 * Shows or switches settings through a table whose entries pair an optional text with a function
 * that finds the setting's flags. optionCommand splits the statement's value into setting and
 * action, asks the entry for its flags, then prints or writes them. The flags are found anew for
 * each statement from the workspace and view that came with the call, so the table keeps no
 * pointer into either.
 */
#include "engine/program_commands/option_command.h"

#include <array>
#include <cmath>

#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"

namespace engine {
namespace {

// Where a setting is kept: the flags it switches (a second one for the
// settings that switch two together), null when its record is missing.
struct SettingFlags {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
};

struct Setting {
  const char* text;   // shown as "<text> is ON." / " is OFF."; null: never shown
  bool inList;        // shown by OPTion without a setting
  bool alwaysTakesState;
  // Answers pointers into live engine state, to be used at once and not kept; an empty result
  // tells the callers to pass the setting over.
  SettingFlags (*flags)(EngineContext* workspace, EngineView* view);
};

SettingFlags none(EngineContext*, EngineView*) { return {}; }
SettingFlags one(uint8_t* flag) { return {flag, nullptr}; }
// The pointer to member lets one helper serve all the single switches of a view, with the test for
// a missing view in one place.
SettingFlags ofView(EngineView* view, uint8_t ViewOptionSwitches::*member) {
  return view != nullptr ? one(&(view->options.*member)) : SettingFlags{};
}
SettingFlags ofViewPair(EngineView* view, std::array<uint8_t, 2> ViewOptionSwitches::*member) {
  if (view == nullptr) return {};
  // Must be a reference: the pointers returned have to lead into the view's own array, not into a
  // local copy.
  std::array<uint8_t, 2>& pair = view->options.*member;
  return {&pair[0], &pair[1]};
}

// Settings 1..20, in the order of the keyword table.
const std::array<Setting, 20>& settings() {
  // The place in the table is the setting's number less one, so an entry put in the middle would
  // shift the numbers of those after it and break their match with the keyword table.
  static const std::array<Setting, 20> table{{
      {"Automatic bridging (BRIDGES)", true, false,
       [](EngineContext* w, EngineView*) { return w ? one(&w->bridgeSettings.autoOn[0]) : SettingFlags{}; }},
      {nullptr, false, false, &none},  // PLOtfit: accepted, no effect
      {"Automatic plot following (FOLLOW)", true, false,
       [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::plotFollowing); }},
      {"Current position following (CP)", true, false,
       [](EngineContext*, EngineView* v) { return ofViewPair(v, &ViewOptionSwitches::positionFollowing); }},
      {"Origin position following (ORIGIN)", true, false,
       [](EngineContext*, EngineView* v) { return ofViewPair(v, &ViewOptionSwitches::originFollowing); }},
      {"Beep (BEEP)", true, false, [](EngineContext*, EngineView*) { return one(&textOutput().bellEnabled); }},
      {nullptr, false, true, [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::quick); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&engineGlobals().options.debug); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&textScreen().menuPlot); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&textScreen().echoTyped); }},
      {"Plot complement (COMP)", true, false,
       [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::complement); }},
      {"Seed menu cursor (SEED)", true, false,
       [](EngineContext*, EngineView*) { return one(&textScreen().seedMenuCursor); }},
      {"Menu graphics cursor (CURSOR)", true, false,
       [](EngineContext*, EngineView*) { return one(&textScreen().menuGraphicsCursor); }},
      {"Fill for graphics (FILL)", true, false,
       [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::fillGraphics); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&engineGlobals().options.bezier); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&engineGlobals().options.colourMap); }},
      {nullptr, false, true, [](EngineContext*, EngineView*) { return one(&workspaceGlobals().partItemsSkipMain); }},
      {nullptr, false, true,
       [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::updateFullSection); }},
      {"Graphics in image (BMPGRAPH)", false, false,
       [](EngineContext*, EngineView* v) { return ofView(v, &ViewOptionSwitches::imageGraphics); }},
      {"Disable error for NEW/SEC [standard overlay] (NEWOLAY)", false, false,
       [](EngineContext* w, EngineView*) {
         return w ? one(&w->statementSwitches.reuseOverlaySections) : SettingFlags{};
       }},
  }};
  return table;
}

void showSetting(const Setting& setting, const SettingFlags& flags) {
  if (setting.text == nullptr || flags.first == nullptr) return;
  TextOutput& out = textOutput();
  writeText(out, setting.text);
  // Only the first flag is read; for a pair the second has no say in what is shown, and
  // optionCommand writes both alike.
  writeText(out, *flags.first != 0 ? " is ON." : " is OFF.");
  writeNewLine(out);
}

}  // namespace

void optionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  // Stays 0 when the statement carries no number, which leads to the list of settings below.
  int16_t value = 0;
  if (g.parsed.numberCount >= 1 && !numberToCount(g, 1, value)) return;
  // Setting 6 is the beep: 24 splits into setting 6 and action 0 and shows it, 25 switches it off
  // and 26 switches it on.
  const int number = value / 4;
  const int action = value % 4;
  // Only action 2 gives 1. A setting that takes its state even when named alone arrives with
  // action 0 and is therefore written as 0.
  const uint8_t state = action == 2 ? 1 : 0;
  if (number == 0) {
    for (const Setting& s : settings()) {
      if (s.inList) showSetting(s, s.flags(call.workspace, call.view));
    }
    return;
  }
  // A number past the table is dropped without a status.
  if (number > static_cast<int>(settings().size())) return;
  const Setting& setting = settings()[static_cast<size_t>(number - 1)];
  const SettingFlags flags = setting.flags(call.workspace, call.view);
  if (action == 0 && !setting.alwaysTakesState) return showSetting(setting, flags);
  // Null for PLOtfit and for settings of a missing workspace or view; the statement then ends
  // without a change and without a status.
  if (flags.first != nullptr) *flags.first = state;
  if (flags.second != nullptr) *flags.second = state;
}

}  // namespace engine
