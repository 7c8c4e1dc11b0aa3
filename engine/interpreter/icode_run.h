#pragma once
// What one call of the I-code machine keeps while it runs, and the groups of
// instructions it hands each instruction to. Internal to the interpreter.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/context/workspace.h"
#include "engine/files/file_layer.h"
#include "engine/session/engine_globals.h"
#include "platform/status_word.h"

namespace engine {

// Command codes the machine treats itself.
inline constexpr CommandCode kDefineCommand = 73;
inline constexpr CommandCode kDsetCommand = 93;
inline constexpr CommandCode kEndMenuCommand = 109;
inline constexpr CommandCode kLogGeomCommand = 174;
inline constexpr CommandCode kLogPrefCommand = 177;
inline constexpr CommandCode kSystemVariablesCommand = 187;  // QNVAREXE
inline constexpr CommandCode kSetCommand = 335;

struct IcodeRun {
  EngineGlobals& g;
  FileLayer& fl;
  int fileCode;
  int32_t tablePosition;
  int32_t& position;
  int16_t firstSlot;  // > 0: a snippet in the page buffers from this slot
  // The services of the workspace the run began in (runningServices).
  const IcodeServices& services;
  // The page of the instruction being run and its buffer.
  int16_t slot = 0;
  int32_t page = 0;
  const uint8_t* operands = nullptr;  // the bytes after the opcode
  int operandCount = 0;               // bytes after the opcode
  int length = 0;                     // of the instruction; 0 after a taken jump
  bool stop = false;
};

inline bool isSnippet(const IcodeRun& r) { return r.firstSlot > 0; }
inline bool statusBlank(const IcodeRun& r) { return r.g.statusCode.isBlank(); }
// Sets the status and answers false.
inline bool failRun(IcodeRun& r, platform::StatusCode code) {
  r.g.statusCode.set(code);
  return false;
}
// The file layer's status, when it holds one, becomes the engine's.
inline bool takeFileStatus(IcodeRun& r) {
  if (!r.fl.status.isBlank()) r.g.statusCode = r.fl.status;
  return statusBlank(r);
}

// The program whose labels and variable names a run uses: its own, or for a
// snippet that of the current execution level.
void programOfRun(const IcodeRun& r, int& fileCode, int32_t& tablePosition);
// The workspace the run's variables live in; null with "UWSCUR".
EngineContext* runWorkspace(IcodeRun& r);

// --- evaluation stacks (the parsed-command record) ---------------------------
// Underflow of a stack is code the compiler never writes: "CICODE".
[[nodiscard]] bool popNumber(IcodeRun& r, float& x);
[[nodiscard]] bool popText(IcodeRun& r, std::string& text);
[[nodiscard]] bool topText(IcodeRun& r, std::string_view& text);
// Replaces the top text; "UITBUF" when the pool cannot hold it.
[[nodiscard]] bool replaceTopText(IcodeRun& r, std::string_view text);
[[nodiscard]] bool pushNumberValue(IcodeRun& r, float x);
[[nodiscard]] bool pushTextValue(IcodeRun& r, std::string_view text);

// --- instruction groups ---------------------------------------------------------
// Each runs one instruction whose opcode it was given.
void runVariableInstruction(IcodeRun& r, int code);  // 56..59, 135..142, 154..159, 171..179, 7, 8
void runTextInstruction(IcodeRun& r, int code);      // 3..5, 168..170, 172, 256
void runControlInstruction(IcodeRun& r, int code);   // 2, 6, 150..153, 161, 257
void runCommandInstruction(IcodeRun& r, int code);   // 100..128, 700..1057
// Pops the top text and runs it as a command line (kind 316) or expression:
// the machine's stop flag follows what the nested code did.
void executeTopText(IcodeRun& r, int kind, bool reset, bool logged = false);

}  // namespace engine
