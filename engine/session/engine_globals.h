#pragma once
// The interpreter's single global block: the statement being parsed and the
// command code found for it (ParserState), the parameters parsed for it
// (ParsedCommand), the status words every engine
// operation reports through (EngineStatus), the variable store's program
// frames and switches (VariableGlobals), the exit message and the output line. Each record is
// declared beside the code that owns it and reached there through its own
// accessor, so that code needs nothing of the others.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/point2d.h"
#include "engine/parser/parser_state.h"
#include "engine/session/channel_table.h"
#include "engine/session/interpreter_state.h"
#include "engine/plot/plot_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/session/reference_recording.h"
#include "engine/session/selection_table.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_globals.h"

namespace engine {

struct EngineContext;

// The message that EXIt leaves for "ZMEXIT".
struct ExitMessage {
  bool isCode = false;  // the text is a six-character status code
  std::array<char, 80> text{};
  int16_t length = 0;
};

// Switches of OPTion kept for the engine as a whole: DEBug, BEZIER and
// COLORMAP (the parts that act on them read them here).
struct EngineOptionSwitches {
  uint8_t debug = 0;
  uint8_t bezier = 1;
  uint8_t colourMap = 0;
};

// The pick-up reference of PICKUP, which pasting reads: two points (the from
// and target points of a position, else its base point and offset), the
// pick-up angle (radians) and two stretch factors.
struct PickUpReference {
  Point2D first;
  Point2D second;
  float angle = 0.0f;
  float stretchX = 1.0f;
  float stretchY = 1.0f;
};

// Values the application hands the engine as its defaults are applied and
// gets back unchanged: two start-up switches, a switch and a flag of the
// engine, the parts-management options, the user defaults' four values and
// switch, and a canvas-layout option.
struct ApplicationSettingSwitches {
  uint8_t startupSwitchA = 0;
  uint8_t startupSwitchB = 0;
  uint8_t engineSwitch = 0;
  uint8_t engineFlag = 0;
  std::array<int32_t, 7> partsOptions{};
  std::array<float, 4> userDefaults{};
  uint8_t userDefaultsSwitch = 0;
  int32_t layoutOption = 0;
};

struct EngineGlobals : ParserState, EngineStatus, VariableGlobals {
  // The parameters of the command being run (engine/command_params/parsed_command.h).
  ParsedCommand parsed;
  ExitMessage exitMessage;
  // The output line every text for the user goes through.
  TextOutput output;
  // Control levels, call levels and registers of the I-code machine.
  InterpreterState interpreter;
  // The engine's version number, major * 100 + minor, set from the version
  // text at start-up.
  int16_t engineVersionNumber = 184;
  // The state of plotting (engine/plot/plot_globals.h).
  PlotGlobals plot;
  // The interpreter's file channels and the line last read from one.
  InterpreterChannels channels;
  // Where a command line refers to items and points, noted while the
  // compiler records references (engine/session/reference_recording.h).
  ReferenceRecording references;
  // The translation dictionary's file name (empty: none) and its switch:
  // texts are translated while it is set (engine/session/phrase_dictionary.h).
  std::string dictionaryFileName;
  uint8_t dictionaryActive = 0;
  // The grain highlight of canvas layouts: while it is set, a placement
  // turned against its part's grain is marked as faulty.
  uint8_t grainHighlight = 0;
  // The length below which wide arcs are not split: splitWideArcs splits
  // only arcs longer than a fifth of it.
  float splitLength = 0.0f;
  // The direction (radians) the last path trace ran in, written by the path
  // tracer as it goes.
  float followAngle = 0.0f;
  EngineOptionSwitches options;
  PickUpReference pickUp;
  // The pull-down slots in use (slot 1, ASSIST, from the start); each level
  // keeps the count as it added slots, and the count returns to the level
  // that continues when levels end.
  int16_t pulldownSlotCount = 1;
  // What the last SELection marked (engine/session/selection_table.h).
  SelectionTable selection;
  // The costing context of a canvas formula (engine/layouts/costing_tables.h):
  // the workspace whose formula runs (else null), the one the die-making
  // services leave for calls outside a formula, the row being costed
  // (negative: none) and the second index of the context.
  EngineContext* costingWorkspace = nullptr;
  EngineContext* costingFallbackWorkspace = nullptr;
  int32_t costingRowIndex = 0;
  int32_t costingRowKey = 0;
  ApplicationSettingSwitches applicationSwitches;
};

// The engine's one global block, made on first use (by makeEngineGlobals,
// so that the block's construction and destruction are compiled once, not
// in every unit that asks for it). Inline: nearly every statement asks for
// it many times.
EngineGlobals& makeEngineGlobals();
inline EngineGlobals& engineGlobals() {
  static EngineGlobals& globals = makeEngineGlobals();
  return globals;
}

// failAtColumn on the block's own parser record and status word.
inline bool failAtColumn(EngineGlobals& g, platform::StatusCode code, int position) {
  return failAtColumn(g, g.statusCode, code, position);
}

}  // namespace engine
