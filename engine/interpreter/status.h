#pragma once
// Conventions of the status words in the global block. Only the first
// character is tested: blank is success. Clearing writes only that character,
// so the other five may still hold the letters of an earlier code.
#include "engine/interpreter/engine_globals.h"

namespace engine {

// Withdraws the current status by blanking its first character.
inline void clearStatus(EngineGlobals& g) {
  g.statusCode.text[0] = ' ';
}

// Moves the current status aside into pendingStatusCode, for a step that must
// not stop the operation it belongs to; it is reported when the command ends.
inline void deferStatus(EngineGlobals& g) {
  if (g.statusCode.isBlank()) return;
  g.pendingStatusCode = g.statusCode;
  clearStatus(g);
}

// A command succeeded when neither status word holds a code.
inline bool commandSucceeded(const EngineGlobals& g) {
  return g.statusCode.isBlank() && g.pendingStatusCode.isBlank();
}

// The code a command leaves for the user interface: statusCode, replaced by
// pendingStatusCode when that holds one; both are cleared.
inline platform::StatusWord takeStatusCodes(EngineGlobals& g) {
  platform::StatusWord code;
  if (!g.statusCode.isBlank()) code = g.statusCode;
  if (!g.pendingStatusCode.isBlank()) code = g.pendingStatusCode;
  clearStatus(g);
  g.pendingStatusCode.text[0] = ' ';
  return code;
}

}  // namespace engine
