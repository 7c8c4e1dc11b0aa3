#include "ui/views/side_grain.h"

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_entries.h"
#include "frontend/document_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/qn_view.h"

namespace views {
namespace {

// The sign of a number variable, 0 when the workspace lacks it.
int variableSign(engine::EngineContext* workspace, const char* name) {
  float value = 0;
  if (!engine::engineGetNumberVariable(workspace, name, value)) return 0;
  return value < 0 ? -1 : 1;
}

std::vector<std::string> undoStep(const std::string& text) {
  return {"BEGINUNDO", "LOGGEOM '" + text + "'", "ENDUNDO"};
}

void runLines(engine::EngineContext* workspace, engine::EngineView* view, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) (void)RunEngineCommandText(workspace, view, line);
}

}  // namespace

std::vector<std::string> SideLines(engine::EngineContext* workspace, int side, int backSide, bool negate) {
  if (workspace == nullptr) return {};
  const int sideSign = variableSign(workspace, "SIDE");
  const int backSign = variableSign(workspace, "DSIDE");
  const bool unchanged = sideSign != 0 && side == sideSign && backSign != 0 && backSide == backSign;
  if (!negate && unchanged) return {};
  std::string text = "SIDE " + std::to_string(side) + " " + std::to_string(backSide);
  if (negate) text += " NEGATE";
  return undoStep(text);
}

std::vector<std::string> ReverseSideLines(engine::EngineContext* workspace, int side, bool negate) {
  if (workspace == nullptr) return {};
  const int sideSign = variableSign(workspace, "SIDE");
  if (!negate && sideSign != 0 && side == sideSign) return {};
  std::string text = "SIDE " + std::to_string(side);
  if (negate) text += " NEGATE";
  return undoStep(text);
}

std::vector<std::string> GrainLines(engine::EngineContext* workspace, int grain, bool rotate, int angle) {
  if (workspace == nullptr) return {};
  const int part = workspace->currentPartNumber;
  float known = 0;
  const bool unchanged = engine::engineGetNumberVariable(workspace, "GRAIN", known) &&
                         grain == engine::engineGetPartGrain(workspace, part);
  if (!rotate && unchanged) return {};
  std::string text = "GRAIN " + std::to_string(grain);
  if (part >= 1) text += " " + std::to_string(part);
  if (rotate) {
    text += " ROTATE";
    if (angle != 0) text += " " + std::to_string(angle);
  }
  return undoStep(text);
}

void SetWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, int backSide,
                      bool negate) {
  runLines(workspace, view, SideLines(workspace, side, backSide, negate));
}

bool ReverseWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, bool negate) {
  const std::vector<std::string> lines = ReverseSideLines(workspace, side, negate);
  runLines(workspace, view, lines);
  return !lines.empty();
}

bool RotateDesignForGrain(engine::EngineContext* workspace, engine::EngineView* view, int grain, bool rotate,
                          int angle) {
  const std::vector<std::string> lines = GrainLines(workspace, grain, rotate, angle);
  runLines(workspace, view, lines);
  return !lines.empty();
}

void ApplyDocumentGrainAndSide(documents::CQNDoc& doc, CView* view, bool rotate, bool flip) {
  if (view != nullptr) {
    // With a view the active stage bar makes the changes.
    if (auto* shown = dynamic_cast<CQNView*>(view)) (void)shown->ApplyGrainAndSide(rotate ? 1 : 0, flip ? 1 : 0);
    return;
  }
  engine::EngineContext* workspace = &doc.workspace;
  if (rotate) {
    (void)RotateDesignForGrain(workspace, doc.GetPlotContext(), engine::engineDesignGrain(workspace) == 2 ? 1 : 2,
                               true, 0);
  } else if (flip) {
    const int dieSide = variableSign(workspace, "DSIDE") < 0 ? -1 : 1;
    SetWorkspaceSide(workspace, doc.GetPlotContext(), -engine::engineDesignSide(workspace), -dieSide, true);
  }
}

namespace {
const bool kGrainSideApplierInstalled = (documents::SetGrainSideApplier(&ApplyDocumentGrainAndSide), true);
}  // namespace

}  // namespace views
