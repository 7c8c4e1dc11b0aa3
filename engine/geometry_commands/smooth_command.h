#pragma once
// SMOOTH items FROm s TO b0 b1 ...: the listed lines, arcs and Beziers,
// chained from s, replaced piece by piece between the break points by one
// arc each through the piece's start, middle and end. The arcs become the
// section "SM<n>" at the first listed item's number n, in its section; the
// listed items are deleted (kept for undo).
namespace engine {

struct CommandCall;
struct CommandHandlers;

void smoothCommand(const CommandCall& call);
void addSmoothCommandHandler(CommandHandlers& table);

}  // namespace engine
