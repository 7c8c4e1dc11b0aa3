/*
 * Stores a typed copy count as a number, and keeps text with letters as a string variable besides.
 * The character check and the evaluation come before the first write, so refused text leaves the
 * old count and text in place. The logged command comes last, and its failure does not undo the
 * stored count.
 */
#include "engine/workspace_commands/part_copy_counts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/param_report.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/dispatch/evaluation.h"
#include "engine/layers/parts_table.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool holdsLetter(std::string_view text) {
  for (unsigned char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

std::string copyTextName(int n) { return "STDR.P" + std::to_string(n) + ".NCOPY$"; }

}  // namespace

int32_t copyCountOfValue(float value, int32_t limit) {
  if (!(value == value)) return 0;
  const double top = static_cast<double>(limit);
  // The sum is made in double and clamped before the cast, so the cast stays in range. The 0.1
  // absorbs small evaluation errors: 2.95 gives 3.05 and counts as 3, while 2.85 gives 2.95 and
  // counts as 2.
  const double shifted = std::fmin(std::fmax(static_cast<double>(value) + 0.1, 0.0), top);
  return static_cast<int32_t>(shifted);
}

bool setPartCopyCountText(EngineContext* workspace, int n, std::string_view text, platform::StatusWord& result) {
  result.clear();
  if (workspace == nullptr || n < 1) {
    result.set(status::UIDINV);
    return false;
  }
  // The text goes into logged command text as it stands: nothing in it may
  // end the value or the line.
  if (!isSpliceableCommandText(text)) {
    result.set(status::UICCON);
    return false;
  }
  std::string message;
  const float value = evalNumberExpression(text, message);
  if (!message.empty()) {
    result.set(status::UIDINV);
    return false;
  }
  setPartCopyCount(workspace, n, copyCountOfValue(value, maxPartCopyCount(workspace, n)));
  VariableStore* vars = &workspace->variables.store;
  platform::StatusWord ignored;
  // Text without letters, such as "2*3", names no variable, so a text kept earlier is dropped and
  // nothing is logged.
  if (!holdsLetter(text)) {
    (void)deleteVariable(vars, ignored, copyTextName(n));
    return true;
  }
  (void)setStringVariable(vars, ignored, copyTextName(n), text);
  char reference[32];
  std::snprintf(reference, sizeof reference, "(:S:U:P%d:U1,1)", n);
  const std::string command =
      std::string("MOVEPART ") + reference + " TIMES " + std::string(text) + " ITEMREF " + reference;
  beginUndoCommand(workspace);
  (void)runEngineCommandLine("LOGGEOM " + quoteCommandText(command), result);
  endUndoGroup(workspace, false);
  return true;
}

}  // namespace engine
