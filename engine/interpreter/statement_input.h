#pragma once
// Statement input: nextStatement takes the next statement from where the
// running execution level gets its input (a compiled program, the next line
// of a command-text file, or typed input at level 0) and prepares it for the
// dispatcher. Command-text files carry no compiled block structure, so the
// block statements of a file (IF, ELSe, ENDIf, TRY, RECover, ENDTry, ACTion
// and its kin, LABel, GOTo, RETurn) are executed here with the control-level
// stack and a skip state; every other line is compiled and run as a command.
//
// MTITle opens a menu block and its form; ENDMENu closes the definition and
// is handed on to show the menu (the menu statements themselves run as
// commands). A skipped menu block is skipped whole.
#include "engine/session/engine_globals.h"

namespace engine {

// Block statements of command-text files, by command code.
inline constexpr CommandCode kCmdAction = 0;
inline constexpr CommandCode kCmdAssist = 16;
inline constexpr CommandCode kCmdDefineSubroutine = 74;
inline constexpr CommandCode kCmdElse = 101;
inline constexpr CommandCode kCmdEndAction = 103;
inline constexpr CommandCode kCmdEndAssist = 104;
inline constexpr CommandCode kCmdEndIf = 106;
inline constexpr CommandCode kCmdEndInit = 108;
inline constexpr CommandCode kCmdEndMenu = 109;
inline constexpr CommandCode kCmdEndSubroutine = 112;
inline constexpr CommandCode kCmdEndTry = 113;
inline constexpr CommandCode kCmdExecute = 116;
inline constexpr CommandCode kCmdGoto = 139;
// GOSUB is a command (the dispatcher runs it) that the statement input can
// run from its translation.
inline constexpr CommandCode kCmdGosub = 138;
inline constexpr CommandCode kCmdIf = 148;
inline constexpr CommandCode kCmdLabel = 161;
inline constexpr CommandCode kCmdMinit = 212;
inline constexpr CommandCode kCmdMenuTitle = 233;
inline constexpr CommandCode kCmdPreaction = 286;
inline constexpr CommandCode kCmdRecover = 299;
inline constexpr CommandCode kCmdReturn = 311;
inline constexpr CommandCode kCmdTry = 370;

bool isBlockStatement(CommandCode code);

// While the current workspace's replay queue is active (a REDO running), the
// next statement comes from it rather than from the level's input: the
// queue's next command is compiled and run as a command-text statement (its
// command left for the dispatcher), the running level is put back at the
// queue's return position, and when no command follows the replay is over
// and nothing runs (currentOpcode 1). False, with nothing done, when no
// replay is active. Only the statement readers take records off the queue.
bool replayStatement(EngineGlobals& g);

// Fetches and prepares the next statement of the running level. Returns with
// commandCode set and currentOpcode not 1 when a command is to be dispatched;
// with currentOpcode 1 when nothing is to run (a level ended, an empty typed
// statement, a block statement done). `ready` tells that the statement was
// handled and the caller is to finish it at once.
void nextStatement(EngineGlobals& g, bool& ready);

}  // namespace engine
