#pragma once
// The VDIST command.
namespace engine {

struct CommandCall;
struct CommandHandlers;

// VDIST SECtion 'name': the vertical distance from the current section up
// to the named one, in workspace units; stored by VARiable, else written as
// "Vertical distance =" and the value (" BIG" from 1e10 on).
void verticalDistanceCommand(const CommandCall& call);
void addLayoutCommandHandlers(CommandHandlers& table);

}  // namespace engine
