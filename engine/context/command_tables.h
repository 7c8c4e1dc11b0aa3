#pragma once
// The command language's two tables, held in the engine's services
// (engine/context/engine_services.h): the handlers of the commands, by the
// dispatcher's slot (engine/dispatch/dispatcher.h), and the members of the
// built-in function families, by function code
// (engine/builtins/builtin_evaluator.h). The start-up routine fills both
// once; a slot or code left empty answers "UICSYS".
#include <array>

#include "engine/parser/parser_state.h"

namespace engine {

struct EngineContext;
struct EngineGlobals;
struct EngineView;

// What a handler is given: the command being run (after the dispatcher's
// rewrites), the current workspace and view, and UNDO's value 1.
struct CommandCall {
  CommandCode command = kNoCommand;
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  int value = 0;
};
using CommandHandler = void (*)(const CommandCall& call);

// Handler slots: the code of the owning command, and one slot beyond the
// commands for SMOOTH with FROm (curve smoothing; SMOOTH's own slot is the
// image smoothing).
inline constexpr int kCurveSmoothingSlot = kNoCommand + 1;
inline constexpr int kHandlerSlotCount = kCurveSmoothingSlot + 1;

struct CommandHandlers {
  std::array<CommandHandler, kHandlerSlotCount> bySlot{};
  // Sets or removes (nullptr) the handler of a slot; a slot out of range
  // changes nothing.
  void set(int slot, CommandHandler handler) {
    if (slot >= 0 && slot < kHandlerSlotCount) bySlot[static_cast<size_t>(slot)] = handler;
  }
  CommandHandler at(int slot) const {
    return slot >= 0 && slot < kHandlerSlotCount ? bySlot[static_cast<size_t>(slot)] : nullptr;
  }
};

inline constexpr int kBuiltinCodeCount = 340;
using BuiltinFunction = void (*)(EngineGlobals& g, int functionCode);

struct BuiltinFunctions {
  std::array<BuiltinFunction, kBuiltinCodeCount> members{};
  // Sets or removes (nullptr) the member of a function code; a code out of
  // range changes nothing.
  void set(int functionCode, BuiltinFunction member) {
    if (functionCode >= 0 && functionCode < kBuiltinCodeCount) members[static_cast<size_t>(functionCode)] = member;
  }
  BuiltinFunction at(int functionCode) const {
    return functionCode >= 0 && functionCode < kBuiltinCodeCount ? members[static_cast<size_t>(functionCode)]
                                                                 : nullptr;
  }
};

}  // namespace engine
