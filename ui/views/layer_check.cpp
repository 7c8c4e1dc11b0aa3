/*
 * Decides whether a drawing tool may start on the current layer. CheckLayerForTool filters by view
 * and tool, then WarnUnsuitableLayer tests the layer against the line type and opens the warning
 * dialog when they do not fit; that dialog can lead on to the layer selection. The application's
 * m_layerWarning switches the warning off once the user has asked for no more of them.
 */
#include "ui/views/layer_check.h"

#include "engine/context/workspace.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_line_type_entry.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/des_view.h"
#include "ui/views/layer_dialogs.h"
#include "ui/views/layer_rules.h"

namespace views {

namespace {

constexpr int kBendLineType = 206;
constexpr int kGuideLayerClass = 23;

// The warning's own decision, before the do-not-warn box is looked at.
bool answerWarning(CCadView* view, const CLayerWarningDlg& warning, INT_PTR code) {
  if (code != IDOK) return false;
  if (warning.m_choice != 0) return true;  // continue here, or the suggested line type
  CLayerSelectDlg select(view);
  if (select.DoModal() != IDOK) return false;
  auto* qnView = dynamic_cast<CQNView*>(view);
  documents::CQNDoc* document = qnView != nullptr ? qnView->GetQNDocument() : nullptr;
  if (document != nullptr) document->NotifyChanged(qnView, 0);
  return true;
}

}  // namespace

bool IsLayerCheckedDrawingTool(int toolId) {
  // Tool 25537 lies between the first two ranges and is not checked.
  return (toolId >= 25528 && toolId <= 25536) || (toolId >= 25538 && toolId <= 25540) || toolId == 25696 ||
         toolId == 25697 || (toolId >= 25816 && toolId <= 25819);
}

bool CheckLayerForTool(CCadView* view, int toolId) {
  auto* designView = dynamic_cast<CDesView*>(view);
  if (designView == nullptr || !IsLayerCheckedDrawingTool(toolId)) return true;
  const int lineType = GetCurrentLineType(view);
  if (WarnUnsuitableLayer(view, lineType, true)) return true;
  CStage* stage = designView->GetOrCreateStage();
  if (stage == nullptr) return true;
  designView->SelectTool(stage->GetDefaultToolId(), 0);
  return false;
}

bool WarnUnsuitableLayer(CCadView* view, int lineType, bool offerLineType) {
  CQNApp* app = GetApplication();
  if (view == nullptr || app == nullptr || app->m_layerWarning == 0) return true;
  engine::EngineContext* workspace = view->GetWorkspace();
  if (workspace == nullptr) return true;
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view->GetPlotContext(), &table);
  const int current = workspace->currentLayer;
  if (engine::engineLayerHasLineType(workspace, current, lineType)) return true;
  // A current layer outside the table's slots is treated as class 0 instead of indexing past the
  // array.
  const int layerClass = current >= 0 && current < engine::kLayerSlots ? table.classes[static_cast<size_t>(current)] : 0;
  const int suited = SuitableLineType(view, lineType, layerClass, false);
  // Line type 206 on a layer of class 23 passes even when another line type is the suited one.
  if (suited == lineType || (lineType == kBendLineType && layerClass == kGuideLayerClass)) return true;

  CLayerWarningDlg warning(view, lineType, offerLineType ? suited : -1);
  const INT_PTR code = warning.DoModal();
  bool result = answerWarning(view, warning, code);
  // Choice 2 hands the suggestion to the main frame, which keeps the current
  // line type in this edition.
  if (warning.m_doNotWarn != 0) {
    // Ticking the box overrides the answer: even a cancelled warning then returns true, and later
    // calls return before they reach the dialog.
    app->m_layerWarning = 0;
    result = true;
  }
  return result;
}

}  // namespace views

// The views:: prefix picks the free function; without it the name would find this member again.
int views::CQNView::CheckLayerForTool(int toolId) { return views::CheckLayerForTool(this, toolId) ? 1 : 0; }
