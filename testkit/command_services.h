#pragma once
// The command language's tables for a test: each helper changes the start-up
// record (engine::engineServices()) and installs it again, so that every
// workspace made with it runs the test's handlers and built-in functions.
// Like the start-up routine, a later handler for a slot replaces an earlier
// one.
#include "engine/context/command_tables.h"
#include "engine/context/engine_services.h"
#include "engine/dispatch/statement_runner.h"

namespace testkit {

template <typename Edit>
void editServices(Edit edit) {
  engine::EngineServices services = engine::engineServices();
  edit(services);
  engine::installEngineServices(services);
}

// Sets or removes (nullptr) the handler of a dispatcher slot.
inline void setCommandHandler(int slot, engine::CommandHandler handler) {
  editServices([&](engine::EngineServices& s) { s.commands.set(slot, handler); });
}
// Empties every slot.
inline void clearCommandHandlers() {
  editServices([](engine::EngineServices& s) { s.commands = {}; });
}
// Adds a family of handlers: addCommandHandlers(engine::addUndoCommandHandlers).
inline void addCommandHandlers(void (*add)(engine::CommandHandlers&)) {
  editServices([&](engine::EngineServices& s) { add(s.commands); });
}

// Sets or removes (nullptr) the member of a built-in function code.
inline void setBuiltinFunction(int functionCode, engine::BuiltinFunction member) {
  editServices([&](engine::EngineServices& s) { s.builtins.set(functionCode, member); });
}
// Adds a family of built-in functions: addBuiltinFunctions(engine::addMathFunctions).
inline void addBuiltinFunctions(void (*add)(engine::BuiltinFunctions&)) {
  editServices([&](engine::EngineServices& s) { add(s.builtins); });
}

// The statement runner as the start-up routine sets it up: its I-code
// services, and its commands with every built-in function family.
inline void startStatementServices() {
  editServices([](engine::EngineServices& s) { engine::addStatementServices(s); });
}

}  // namespace testkit
