// The quoting of logged lines and the workspace-level side and grain changes.
#include "ui/viewcore/geometry_mgr.h"

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_entries.h"
#include "frontend/document_entries.h"
#include "ui/app/ui_helpers.h"

namespace {

// The sign of a number variable, 0 when the workspace lacks it.
int variableSign(engine::EngineContext* workspace, const char* name) {
  float value = 0;
  if (!engine::engineGetNumberVariable(workspace, name, value)) return 0;
  // A stored value of 0 counts as positive, which leaves the answer 0 free to mean that the
  // variable is missing.
  return value < 0 ? -1 : 1;
}

// The text is put between apostrophes unescaped, so it must not contain one; the callers here
// build it from fixed words and numbers. "SIDE 1 -1" becomes BEGINUNDO, LOGGEOM 'SIDE 1 -1',
// ENDUNDO.
std::vector<std::string> undoStep(const std::string& text) {
  return {"BEGINUNDO", "LOGGEOM '" + text + "'", "ENDUNDO"};
}

void runLines(engine::EngineContext* workspace, engine::EngineView* view, const std::vector<std::string>& lines) {
  // Results are ignored so that ENDUNDO is still sent when the middle line fails, which keeps the
  // undo pair closed.
  for (const std::string& line : lines) (void)RunWorkspaceCommand(workspace, view, line, nullptr);
}

}  // namespace

// An empty line succeeds and stays empty, without a pair of quotes.
bool QuoteGeometryLine(const std::string& line, std::string& quoted) {
  if (line.empty()) {
    quoted.clear();
    return true;
  }
  return QuoteNameForCommand(line, quoted, '\'');
}

std::vector<std::string> SideLines(engine::EngineContext* workspace, int side, int backSide, bool negate) {
  if (workspace == nullptr) return {};
  const int sideSign = variableSign(workspace, "SIDE");
  const int backSign = variableSign(workspace, "DSIDE");
  // Both variables must exist and match in sign for the command to be dropped. A requested side
  // other than 1 or -1 cannot match, so it gives lines each time.
  const bool unchanged = sideSign != 0 && side == sideSign && backSign != 0 && backSide == backSign;
  if (!negate && unchanged) return {};
  std::string text = "SIDE " + std::to_string(side) + " " + std::to_string(backSide);
  if (negate) text += " NEGATE";
  return undoStep(text);
}

std::vector<std::string> ReverseSideLines(engine::EngineContext* workspace, int side, bool negate) {
  if (workspace == nullptr) return {};
  const int sideSign = variableSign(workspace, "SIDE");
  // As in SideLines, a missing variable or a negation forces the command; DSIDE is not consulted
  // here.
  if (!negate && sideSign != 0 && side == sideSign) return {};
  std::string text = "SIDE " + std::to_string(side);
  if (negate) text += " NEGATE";
  return undoStep(text);
}

std::vector<std::string> GrainLines(engine::EngineContext* workspace, int grain, bool rotate, int angle) {
  if (workspace == nullptr) return {};
  const int part = workspace->currentPartNumber;
  float known = 0;
  // The variable is read just to learn that it exists; the grain compared is that of the current
  // part.
  const bool unchanged = engine::engineGetNumberVariable(workspace, "GRAIN", known) &&
                         grain == engine::engineGetPartGrain(workspace, part);
  if (!rotate && unchanged) return {};
  std::string text = "GRAIN " + std::to_string(grain);
  // A part number below 1 is left out. Grain 2 on part 3 with a rotation by 90 gives "GRAIN 2 3
  // ROTATE 90"; an angle of 0 leaves a bare ROTATE, and without rotate the angle is ignored.
  if (part >= 1) text += " " + std::to_string(part);
  if (rotate) {
    text += " ROTATE";
    if (angle != 0) text += " " + std::to_string(angle);
  }
  return undoStep(text);
}

int RunWorkspaceCommand(engine::EngineContext* workspace, engine::EngineView* view, const std::string& line,
                        int* error) {
  return RunEngineCommandText(workspace, view, line, error) ? 1 : 0;
}

void SetWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, int backSide,
                      bool negate) {
  // A null workspace or an unchanged side gives an empty list, so nothing is run.
  runLines(workspace, view, SideLines(workspace, side, backSide, negate));
}

bool ReverseWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, bool negate) {
  // The lines are made before any is run, since they depend on the state the commands may change.
  // The answer tells whether lines were sent, not whether the engine accepted them.
  const std::vector<std::string> lines = ReverseSideLines(workspace, side, negate);
  runLines(workspace, view, lines);
  return !lines.empty();
}

bool RotateDesignForGrain(engine::EngineContext* workspace, engine::EngineView* view, int grain, bool rotate,
                          int angle) {
  const std::vector<std::string> lines = GrainLines(workspace, grain, rotate, angle);
  runLines(workspace, view, lines);
  // True means that a grain command was sent; its outcome is not reported.
  return !lines.empty();
}
