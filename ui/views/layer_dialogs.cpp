/*
 * Holds the state and logic behind the layer warning, the layer selection, and the list of layers
 * in that selection. The selection's OnInitDialog fills the list with the layers whose class
 * accepts the current line type, then picks a default row and with it the initial choice. Handlers
 * call UpdateTexts and UpdateButtons to bring the shown state in line with m_choice and the list.
 * OK or a double-click can make the selected layer current through activateSelected. A row is not
 * a layer number: the layer is kept as the row's item data.
 */
#include "ui/views/layer_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "frontend/device_entries.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/tool_layer_options.h"
#include "ui/views/layer_rules.h"

namespace views {

namespace {

// The text with its first "%s" replaced by the value.
std::string lineTypeName(CCadView* view, int lineType) {
  CCadApp* app = GetCadApp();
  engine::EngineContext* workspace = view != nullptr ? view->GetWorkspace() : nullptr;
  // Without an application object the number itself serves as the name, so 206 gives "206".
  return app != nullptr ? app->GetLineTypeName(workspace, view, lineType) : std::to_string(lineType);
}

// ":O<n>", or ":S" for layer 0.
std::string sectionPath(int layer) {
  char name[16];
  engine::layerSectionName(layer, name);
  return name;
}

}  // namespace

// ---- the list ----

int CEnableItemListBox::AddItem(const std::string& text, bool enabled) {
  std::string shown = text;
  if (!enabled) shown += " " + LoadResourceString(24557);
  // The three vectors run in parallel, one entry per row, and must grow and be cleared together.
  // The data stays 0 until SetItemData gives the row its layer.
  texts_.push_back(shown);
  enabled_.push_back(enabled ? 1 : 0);
  data_.push_back(0);
  return GetCount() - 1;
}

bool CEnableItemListBox::IsCurSelEnabled() const {
  if (curSel_ < 0 || curSel_ >= GetCount()) return false;
  return enabled_[static_cast<size_t>(curSel_)] != 0;
}

void CEnableItemListBox::ResetContent() {
  texts_.clear();
  enabled_.clear();
  data_.clear();
  curSel_ = -1;
  anchor_ = -1;
}

void CEnableItemListBox::OnKeyDown(UINT key) {
  anchor_ = curSel_;
  if (key == VK_RIGHT || key == VK_DOWN) {
    // Steps over locked rows: with row 1 locked, Down moves from row 0 to row 2. With nothing
    // selected curSel_ is -1, so the search begins at row 0.
    for (int i = curSel_ + 1; i < GetCount(); ++i) {
      if (IsItemEnabled(i)) {
        curSel_ = i;
        return;
      }
    }
    curSel_ = anchor_;
  } else if (key == VK_LEFT || key == VK_UP) {
    for (int i = curSel_ - 1; i >= 0; --i) {
      if (IsItemEnabled(i)) {
        curSel_ = i;
        return;
      }
    }
  }
}

void CEnableItemListBox::OnLButtonUp(int index, int y) {
  if (index < 0 || index >= GetCount()) return;
  // A release on a locked row puts back the row selected at the press, undoing what a drag in
  // between had selected.
  curSel_ = IsItemEnabled(index) ? index : anchor_;
  lastUpY_ = y;
}

void CEnableItemListBox::OnMouseMove(int index) {
  if (index < 0 || index >= GetCount() || index == curSel_ || !IsItemEnabled(index)) return;
  curSel_ = index;
}

// ---- the warning ----

IMPLEMENT_DYNAMIC(CLayerWarningDlg, CDialog)

CLayerWarningDlg::CLayerWarningDlg(CCadView* view, int lineType, int suggestedLineType)
    : CDialog(IDD), m_lineType(lineType), m_suggestedLineType(suggestedLineType), view_(view) {}

BOOL CLayerWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_messageText = FormatWithText(LoadResourceString(20196), lineTypeName(view_, m_lineType));
  // No suggestion (-1) asks for text 31999, which does not exist.
  m_suggestionText = LineTypeChoiceText(view_, m_suggestedLineType);
  m_suggestionShown = !m_suggestionText.empty();
  if (m_suggestionShown) m_suggestionText = FormatWithText(LoadResourceString(20197), m_suggestionText);
  m_doNotWarnText = LoadResourceString(20201);
  return TRUE;
}

// ---- the selection ----

IMPLEMENT_DYNAMIC(CLayerSelectDlg, CDialog)

CLayerSelectDlg::CLayerSelectDlg(CCadView* view) : CDialog(IDD), view_(view) {}

BOOL CLayerSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_choice = 0;
  m_nameAndClass = 1;
  const int lineType = GetCurrentLineType(view_);
  FillForLineType(lineType);
  m_caption = LoadResourceString(20198);
  m_groupText = FormatWithText(LoadResourceString(20199), lineTypeName(view_, lineType));
  // The rows must exist before a default is chosen, and SelectDefaultRow also sets m_choice, which
  // the updates below read.
  m_selectedRow = SelectDefaultRow();
  if (m_selectedRow >= 0) m_list.SetCurSel(m_selectedRow);
  UpdateButtons();
  UpdateTexts();
  // Overrides UpdateTexts, which disables the list for choices 0 and 1; without choice 2 the list
  // starts enabled but with no row selected.
  m_list.Enable(true);
  if (m_choice != 2) m_list.SetCurSel(-1);
  return TRUE;
}

// The view's layers in the layer order whose class `wanted` accepts, locked
// ones disabled; with sheetText the sheet layer "S" of class 0 shows its
// display text. The answer is the layer table's count.
int CLayerSelectDlg::FillLayers(const std::function<bool(int layerClass)>& wanted, bool sheetText) {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view_ != nullptr ? view_->GetPlotContext() : nullptr, &table);
  engine::LayerOrder order;
  // Slots that the engine leaves unwritten stay -1 and are skipped below.
  order.fill(-1);
  engine::engineGetLayerOrder(workspace, &order);
  engine::LayerFlags locks{};
  (void)engine::engineGetLayerFlags(workspace, 1, &locks);
  for (int16_t layer : order) {
    // table.count is the highest layer number, not the number of layers, so a layer equal to it is
    // still listed.
    if (layer < 0 || layer > table.count) continue;
    const int layerClass = table.classes[static_cast<size_t>(layer)];
    if (!wanted(layerClass)) continue;
    const std::string& name = table.names[static_cast<size_t>(layer)];
    const std::string text = sheetText && layerClass == 0 && name == "S" ? LoadResourceString(22128) : name;
    const int index = m_list.AddItem(text, locks[static_cast<size_t>(layer)] == 0);
    // Refused layers get no row, so for the order 0, 5, 3 with 5 refused, row 1 holds layer 3.
    m_list.SetItemData(index, layer);
  }
  return table.count;
}

void CLayerSelectDlg::FillForLineType(int lineType) {
  AllowedClasses allowed{};
  AllowedLayerClasses(lineType, false, allowed);
  // The added 1 turns the highest layer number into a count: 7 stands for layers 0 to 7, which
  // makes 8.
  m_layerCount = FillLayers(
                     [&allowed](int layerClass) {
                       return layerClass >= 0 && layerClass < kLayerClassCount &&
                              allowed[static_cast<size_t>(layerClass)] != 0;
                     },
                     true) +
                 1;
}

void CLayerSelectDlg::FillForClasses() {
  (void)FillLayers(
      [this](int layerClass) {
        return std::find(m_classList.begin(), m_classList.end(), layerClass) != m_classList.end();
      },
      false);
}

int CLayerSelectDlg::SelectDefaultRow() {
  m_choice = 0;
  int result = m_list.GetCount() - 1;
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  engine::EngineView* plot = view_ != nullptr ? view_->GetPlotContext() : nullptr;
  engine::LayerTable tableA;
  engine::LayerTable tableB;
  (void)engine::engineGetLayerTable(workspace, plot, &tableA);
  (void)engine::engineGetLayerTable(workspace, plot, &tableB);
  engine::LayerFlags locks{};
  (void)engine::engineGetLayerFlags(workspace, 1, &locks);
  std::vector<engine::ItemTypeEntry> types;
  if (engine::engineListItemTypes(workspace, &types) == 0) {
    // Without item types every layer counts as shown.
    for (int i = 0; i <= tableA.count && i < engine::kLayerSlots; ++i) tableB.shown[static_cast<size_t>(i)] = 1;
  }
  bool taken = false;
  // The first shown and unlocked row is taken; a later one replaces it when tableA, the unpatched
  // copy, marks its layer shown. With no item types and shown flags 0, 1, 0 for three unlocked
  // rows, row 0 is taken, row 1 replaces it and row 2 is passed over, giving row 1. No match
  // leaves the last row and choice 0, or -1 for an empty list.
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const auto layer = static_cast<size_t>(m_list.GetItemData(i));
    if (tableB.shown[layer] == 0 || locks[layer] != 0) continue;
    if (taken && tableA.shown[layer] == 0) continue;
    taken = true;
    result = i;
    m_choice = 2;
  }
  return result;
}

int CLayerSelectDlg::selectedLayer() const {
  const int row = m_list.GetCurSel();
  return row >= 0 ? m_list.GetItemData(row) : -1;
}

void CLayerSelectDlg::UpdateButtons() {
  const bool valid = m_list.GetCurSel() >= 0 && m_list.IsCurSelEnabled();
  bool hasItems = false;
  if (valid && view_ != nullptr) {
    const std::string path = sectionPath(selectedLayer());
    hasItems = engine::engineIsSectionEmpty(view_->GetWorkspace(), view_->GetPlotContext(), path.c_str()) != 1;
  }
  m_clearEnabled = hasItems && m_choice == 2;
  // An enabled row matters for choice 2 alone; choices 0 and 1 leave OK enabled without one.
  m_okEnabled = valid || m_choice != 2;
}

void CLayerSelectDlg::UpdateTexts() {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  m_printItemShown = engine::engineGetCurrentItemType(workspace) > 0;
  m_printItemEnabled = m_choice == 2;
  m_nameAndClassEnabled = m_choice == 0;
  m_nameAndClassText = LoadResourceString(25259);
  if (m_choice == 1) {
    m_list.Enable(false);
    m_explanation = LoadResourceString(25260);
  } else if (m_choice == 2) {
    m_list.Enable(true);
    // The list may have lost its selection in OnInitDialog, so the remembered row is selected
    // again.
    if (m_selectedRow >= 0) m_list.SetCurSel(m_selectedRow);
    m_explanation = LoadResourceString(m_clearBeforeUse != 0 ? 25261 : 25262);
  } else if (m_choice == 0) {
    m_list.Enable(false);
    m_explanation = m_nameAndClass != 0 ? LoadResourceString(25263)
                                         : FormatWithText(LoadResourceString(25264), m_newLayerName);
  }
}

void CLayerSelectDlg::OnChoiceChanged() {
  // UpdateTexts comes first because it can restore the list's row, which UpdateButtons then
  // checks.
  UpdateTexts();
  UpdateButtons();
}

void CLayerSelectDlg::OnListNotify() {
  m_selectedRow = m_list.GetCurSel();
  if (m_selectedRow >= 0) UpdateButtons();
}

void CLayerSelectDlg::OnPrintItemOnlyChanged() {
  CToolLayerOptions options;
  options.LoadFromApplication();
  const bool wanted = m_printItemOnly != 0;
  CCadApp* app = GetCadApp();
  if (options.alwaysPromptForBandV != wanted && app != nullptr) {
    ToolLayerSettings settings;
    // The full settings are read first, so that storing them changes this one value and keeps the
    // others.
    app->ExchangeToolLayerSettings(settings, kFill);
    settings.alwaysPromptForBandV = wanted ? 1 : 0;
    app->ExchangeToolLayerSettings(settings, kStore);
  }
  m_list.ResetContent();
  FillForClasses();
}

void CLayerSelectDlg::activateSelected() {
  const int layer = selectedLayer();
  if (layer < 0 || view_ == nullptr) return;
  ActivateLayer(view_, layer, true);
  engine::EngineContext* workspace = view_->GetWorkspace();
  // The table is read after ActivateLayer and written back whole, so any change that call made to
  // it is kept.
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view_->GetPlotContext(), &table);
  table.shown[static_cast<size_t>(layer)] = 1;
  engine::engineSetLayerTable(workspace, view_->GetPlotContext(), table);
}

void CLayerSelectDlg::OnListDoubleClick() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  if (row == m_list.GetCount() - 1) {
    // Below the last item there is nothing to double-click.
    const int top = row * CEnableItemListBox::MeasureItem();
    // For row 3 and a height of 16 the release must lie in 48 to 63; 64 is already below the item.
    const int y = m_list.LastButtonUpY();
    if (y < top || y >= top + CEnableItemListBox::MeasureItem()) return;
  }
  // Choice 1 closes without touching the layer; the other choices switch to the selected one
  // unless it is locked.
  if (m_choice != 1) {
    if (!m_list.IsCurSelEnabled()) return;
    activateSelected();
  }
  EndDialog(IDOK);
}

void CLayerSelectDlg::OnOK() {
  if (m_choice == 1) {
    EndDialog(IDOK);
    return;
  }
  if (m_choice == 2 && m_clearBeforeUse != 0) {
    const int answer = ShowMessageBox(LoadResourceString(24450), LoadResourceString(18447), MB_YESNO, this);
    if (answer != IDYES || m_list.GetCurSel() < 0 || view_ == nullptr) return;
    // The layer's section holds only numbers: no name reaches the command.
    const std::string command = "DELETE (" + sectionPath(selectedLayer()) + ",0..) GROUP";
    int error = 0;
    // A clear that failed does not start the tool on the uncleared layer:
    // the dialog stays open for another choice.
    if (view_->RunUndoableGeometry(command, 1, 0, &error) == 0 || error != 0) return;
    // Reached once the delete has succeeded; the cleared layer becomes current before the dialog
    // closes.
    activateSelected();
    EndDialog(IDOK);
    return;
  }
  if (m_choice == 2) {
    // A locked or missing selection keeps the dialog open.
    if (!m_list.IsCurSelEnabled()) return;
    activateSelected();
    EndDialog(IDOK);
    return;
  }
  // Creating a new layer: the views of this edition create none, so the
  // dialog stays open.
}

std::string FormatWithText(const std::string& text, const std::string& value) {
  // Just the first "%s" is replaced, and the value goes in as plain text: "A %s" with "50%" gives
  // "A 50%".
  const size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + value + text.substr(at + 2);
}

}  // namespace views
