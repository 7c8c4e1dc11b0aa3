#pragma once
// The statements that record what the engine does and where it finds files:
// JOUrnal (typed commands written to a journal file), TRACe (commands,
// variables and errors traced to the text output or a trace file), MACro
// (the command macros), RERUN (the workspace's rerun flag) and SEArch (the
// engine's file search path). Journal and trace files are file units named
// by OUTput or APPend; a name reaches nothing but the file layer.
#include <bitset>

#include "engine/dispatch/dispatcher.h"
#include "engine/session/engine_globals.h"

namespace engine {

using CommandSet = std::bitset<kNoCommand + 1>;

// The command list of the statement applied to a set, item by item: ALL
// adds every command but CHECKBIT, EXCept makes every later word remove its
// command, a command word adds its command (the set is emptied first when
// the list starts with one). "AICODE" for a value that is no command. With
// defaultAll, a set left empty takes every command but CHECKBIT unless
// VARiable is given.
void adjustCommandSet(EngineGlobals& g, bool defaultAll, CommandSet& set);

// Without OFF: "UIJAON" when a journal is open; else the journal keeps every
// command but NOW, PLOt, PRInt, REPlot, FIXplot, JOUrnal, LISt, ZOOm and LV,
// adjusted by the list, and its file is opened. Without OUTput or APPend no
// file opens and journalling stays off. With OFF the journal is closed
// ("WIJOFF" when none is open).
void journalCommand(const CommandCall& call);

// Every TRACe replaces the whole trace: the old one stops first. The traced
// set is the list (every command but CHECKBIT without one, unless CHECK or
// VARiable is given), without TRACe itself; VARiable's text limits the
// traced variables; STEp waits after each traced line. With OFF tracing
// stays off. A set that holds BYE (the default set and ALL do) is a full
// trace: errors and variables are traced too, and a full trace into a file
// sets the check flag.
void traceCommand(const CommandCall& call);

// Without a name the macros are listed ("No currently defined macros."
// when there are none); with one (at most ten characters, else "UIDINV")
// the macro of that name gets the text, or a new macro is added at the end.
void macroCommand(const CommandCall& call);

// With a count the workspace's rerun flag becomes 1 (above 0) or 0; without
// one "RERUN level" and the flag are written. "UWSCUR" without a workspace.
void rerunCommand(const CommandCall& call);

// Without folders the search path is written ("No search list" when it is
// empty): "Current search list: " and its entries, each its folder, a comma
// and its kind letter (T, I, W or L), separated by ";". With folders (each
// with its kinds), a folder of kind T, I or W that does not end in "\", "/",
// "]" or ":" gets "\"; an L entry opens its library. The new list replaces
// the old only when every entry was taken.
void searchCommand(const CommandCall& call);

}  // namespace engine
