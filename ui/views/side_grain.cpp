/*
 * Turns a document's grain or reverses its side, through its view when it has one and otherwise
 * directly on the document's workspace.
 */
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

}  // namespace

void ApplyDocumentGrainAndSide(documents::CQNDoc& doc, CView* view, bool rotate, bool flip) {
  // A view that is not a CQNView leaves everything as it was: the return comes before the
  // workspace code.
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
    // A missing or zero DSIDE counts as 1, so the flip passes -1; a negative one makes it pass 1.
    const int dieSide = variableSign(workspace, "DSIDE") < 0 ? -1 : 1;
    SetWorkspaceSide(workspace, doc.GetPlotContext(), -engine::engineDesignSide(workspace), -dieSide, true);
  }
}

namespace {
// The comma expression installs the applier during static initialization; the constant itself is
// just true.
const bool kGrainSideApplierInstalled = (documents::SetGrainSideApplier(&ApplyDocumentGrainAndSide), true);
}  // namespace

}  // namespace views
