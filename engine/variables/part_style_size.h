#pragma once
// The style size of a design: L, W and D of the workspace itself (part 0) or
// of a canvas part n (STDR.P<n>.L, STDR.P<n>.W, STDR.P<n>.D). Read straight
// from the variable tables, never through a built-in redirection.
#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

struct PartStyleSize {
  float length = 0.0f;  // L
  float width = 0.0f;   // W
  float depth = 0.0f;   // D
  int lengthFound = 0;
  int widthFound = 0;
  int depthFound = 0;
};

// Each value with its found flag (0 and flag 0 when undefined); any status is cleared.
void getPartStyleSize(VariableWorkspace* ws, platform::StatusWord& status, int part, PartStyleSize& out);
// Writes each value that is positive or whose variable exists; a part
// without its STDR.P<n>. group takes nothing. Any status is cleared.
void setPartStyleSize(VariableWorkspace* ws, platform::StatusWord& status, int part,
                      const PartStyleSize& size);

}  // namespace engine
