/*
 * Finds the rounded dimensions of a design, lists them in a modal dialog and lets the user select
 * them in the view or reset their rounding. WarnRoundedDimensions reads the layer table, collects
 * the dimensions, fits the view, runs the dialog and then puts the layers back. Inside the dialog,
 * picked rows are turned into an item-list text that sets the view's selection. Reset picked takes
 * its text back from that selection, while Reset all builds it from the whole list; both run the
 * same undoable command. The dimension pointers are borrowed and must stay valid while the dialog
 * is open.
 */
#include "ui/views/rounded_dimensions.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/item.h"
#include "engine/dimensions/dimension_text.h"
#include "frontend/document_open_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/selection_entries.h"
#include "frontend/view_entries.h"
#include "engine/layers/layer_table.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/view_records.h"
#include "ui/views/layer_rules.h"
#include "ui/views/qn_view.h"

namespace views {

IMPLEMENT_DYNAMIC(CWarningRoundDimDlg, CDialog)

BEGIN_MESSAGE_MAP(CWarningRoundDimDlg, CDialog)
  ON_COMMAND(CWarningRoundDimDlg::kResetPicked, &CWarningRoundDimDlg::OnResetPicked)
  ON_COMMAND(CWarningRoundDimDlg::kResetAll, &CWarningRoundDimDlg::OnResetAll)
  ON_NOTIFY(LVN_ITEMCHANGED, CWarningRoundDimDlg::kList, &CWarningRoundDimDlg::OnListChanged)
END_MESSAGE_MAP()

CWarningRoundDimDlg::CWarningRoundDimDlg(CQNView* view, std::vector<const engine::DimensionItem*> dimensions)
    : CDialog(IDD), view_(view), dimensions_(std::move(dimensions)) {}

BOOL CWarningRoundDimDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rows.clear();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  // Rows are added in the order of dimensions_, so a row number is also an index into it;
  // itemListText relies on this, and sorting the list would break it.
  for (const engine::DimensionItem* dim : dimensions_) {
    std::string shown;
    engine::expandValueField(workspace, *dim, shown);
    char measured[64];
    // %g keeps at most six significant digits, so 12.3456789 is listed as 12.3457.
    std::snprintf(measured, sizeof measured, "%g", static_cast<double>(dim->value));
    m_rows.emplace_back(shown, measured);
  }
  m_picked.clear();
  if (!m_rows.empty()) m_picked.push_back(0);
  showRows();
  return TRUE;
}

void CWarningRoundDimDlg::showRows() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  if (list == nullptr) return;
  CRect client;
  list->GetClientRect(&client);
  // Room for a scroll bar when the rows fill the list.
  const int rowHeight = list->GetFont() ? static_cast<int>(std::abs(list->GetFont()->logFont.lfHeight)) + 3 : 16;
  // The first column gets two thirds of the space. A client width of 302 with few rows leaves 300,
  // split into 200 and 100; with enough rows to fill the height it leaves 280, split into 186 and
  // 93.
  const int space = client.Width() - (static_cast<int>(m_rows.size()) * rowHeight >= client.Height() ? 22 : 2);
  (void)list->InsertColumn(0, LoadResourceString(24505), LVCFMT_LEFT, space / 3 * 2);
  (void)list->InsertColumn(1, LoadResourceString(24506), LVCFMT_LEFT, space / 3);
  // Inserting and selecting rows sends item-changed notices. While the flag is set OnListChanged
  // ignores them, so filling the list does not touch the view's selection.
  showingRows_ = true;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int row = list->InsertItem(static_cast<int>(i), m_rows[i].first);
    (void)list->SetItemText(row, 1, m_rows[i].second);
    (void)list->SetItemState(row, i == 0 ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  showingRows_ = false;
}

void CWarningRoundDimDlg::OnListChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  if (list == nullptr || showingRows_) return;
  std::vector<int> rows;
  // The search starts before the first row and ends at -1. The set is rebuilt from the list at
  // each notice, so several notices for one click still end in the right rows.
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  PickRows(rows);
  if (view_ != nullptr && view_->GetDocument() != nullptr) view_->GetDocument()->UpdateAllViews(nullptr);
}

std::string CWarningRoundDimDlg::itemListText(const std::vector<int>* rows) const {
  if (view_ == nullptr) return {};
  // Headers carrying the items' numbers stand for the items: the text names
  // them by number in the workspace's current section.
  std::vector<engine::Item> headers;
  const auto add = [&](size_t index) {
    // Indexes past the end and null entries are dropped. Only kind and number are copied, so the
    // real items' own links stay untouched.
    if (index < dimensions_.size() && dimensions_[index] != nullptr) {
      engine::Item header;
      header.kind = dimensions_[index]->kind;
      header.number = dimensions_[index]->number;
      headers.push_back(header);
    }
  };
  if (rows == nullptr) {
    for (size_t i = 0; i < dimensions_.size(); ++i) add(i);
  } else {
    for (int row : *rows)
      if (row >= 0) add(static_cast<size_t>(row));
  }
  if (headers.empty()) return {};
  // Linking waits until the vector is complete, because a push_back may move the headers and leave
  // earlier next pointers dangling.
  for (size_t i = 0; i + 1 < headers.size(); ++i) headers[i].next = &headers[i + 1];
  std::string text;
  // A nonzero result discards the text, and runReset then does nothing, as it does for an empty
  // list.
  if (engine::engineFormatSelectionShort(view_->GetWorkspace(), view_->GetPlotContext(), headers.data(), &text) != 0)
    text.clear();
  return text;
}

void CWarningRoundDimDlg::PickRows(const std::vector<int>& rows) {
  m_picked = rows;
  if (view_ == nullptr) return;
  view_->GetSelection()->SelectByText(itemListText(&rows), nullptr);
}

// The item list is inserted as it stands, so it must not be empty; runReset tests that before
// calling.
std::string CWarningRoundDimDlg::ResetCommand(const std::string& itemList) {
  return "CHA " + itemList + " LEV 0 TO TEXT \"\" DIMROUND -1";
}

void CWarningRoundDimDlg::runReset(const std::string& itemList) {
  if (view_ == nullptr || itemList.empty()) return;
  int error = 0;
  (void)view_->RunUndoableGeometry(ResetCommand(itemList), 0, 0, &error);
}

// Works from the view's selection, not from m_picked.
void CWarningRoundDimDlg::OnResetPicked() {
  if (view_ == nullptr) return;
  std::string text;
  view_->GetSelection()->FormatAsText(text);
  runReset(text);
}

void CWarningRoundDimDlg::OnResetAll() { runReset(itemListText(nullptr)); }

void WarnRoundedDimensions(CDocument& doc, CView& firstView) {
  auto* view = dynamic_cast<CQNView*>(&firstView);
  if (view == nullptr) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  engine::EngineView* output = view->GetPlotContext();
  // Read before the zoom and the dialog, so that the state put back at the end is the earlier one.
  engine::LayerTable layers{};
  (void)engine::engineGetLayerTable(workspace, output, &layers);
  std::vector<const engine::DimensionItem*> found;
  // With no rounded dimensions the function ends here, before the view has been zoomed or redrawn.
  if (engine::engineFindRoundedDimensions(workspace, output, &found) == 0) return;
  (void)engine::engineZoomToExtents(workspace, output, view->GetDrawState(), 0.0f);
  doc.UpdateAllViews(nullptr);
  CWarningRoundDimDlg dialog(view, std::move(found));
  (void)dialog.DoModal();
  // The view's layer display as it was before the dialog.
  ApplyLayerTableToView(workspace, output, layers);
  view->Invalidate();
}

}  // namespace views
