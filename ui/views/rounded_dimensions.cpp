#include "ui/views/rounded_dimensions.h"

#include <cstdio>

#include "engine/base/item.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/frontend/document_open_entries.h"
#include "engine/frontend/layer_entries.h"
#include "engine/frontend/layer_table_entries.h"
#include "engine/frontend/view_entries.h"
#include "engine/layers/layer_table.h"
#include "ui/views/qn_view.h"

namespace views {

IMPLEMENT_DYNAMIC(CWarningRoundDimDlg, CDialog)

CWarningRoundDimDlg::CWarningRoundDimDlg(CQNView* view, std::vector<const engine::DimensionItem*> dimensions)
    : CDialog(IDD), view_(view), dimensions_(std::move(dimensions)) {}

BOOL CWarningRoundDimDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rows.clear();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  for (const engine::DimensionItem* dim : dimensions_) {
    std::string shown;
    engine::expandValueField(workspace, *dim, shown);
    char measured[64];
    std::snprintf(measured, sizeof measured, "%g", static_cast<double>(dim->value));
    m_rows.emplace_back(shown, measured);
  }
  return TRUE;
}

void WarnRoundedDimensions(CDocument& doc, CView& firstView) {
  auto* view = dynamic_cast<CQNView*>(&firstView);
  if (view == nullptr) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  engine::LayerTable layers{};
  (void)engine::engineGetLayerTable(workspace, output, &layers);
  std::vector<const engine::DimensionItem*> found;
  if (engine::engineFindRoundedDimensions(workspace, output, &found) == 0) return;
  (void)engine::engineZoomToExtents(workspace, output, view->GetDrawState(), 0.0f);
  doc.UpdateAllViews(nullptr);
  CWarningRoundDimDlg dialog(view, std::move(found));
  (void)dialog.DoModal();
  // The view's layer display as it was before the dialog.
  engine::engineSetLayerTable(workspace, output, layers);
  view->Invalidate();
}

}  // namespace views
