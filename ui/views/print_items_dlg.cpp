#include "ui/views/print_items_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "frontend/item_type_entries.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/layer_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_tracking.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/variable_warnings.h"
#include "ui/views/layer_rules.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// Layers of class 98 are printed by every item; those of class 99 never.
constexpr int kAlwaysOnClass = 98;
constexpr int kHiddenClass = 99;
constexpr UINT kMainDesignText = 22128;

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

IMPLEMENT_DYNAMIC(CPrintItems, CDialog)

CPrintItems::CPrintItems(CQNView* view, CWnd* parent) : CDialog(IDD, parent), view_(view) {}

std::vector<int> CPrintItems::ParseLayerList(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    long long value = 0;
    numbers.push_back(ParseIntAtLeast(word, 0, value) && value <= 100000 ? int(value) : 0);
  }
  return numbers;
}

int CPrintItems::layerAtPosition(int v) const {
  if (v < 1 || v >= engine::kLayerOrderSize) return -1;
  const int layer = order_[size_t(v)];
  return layer >= 0 && layer <= table_.count ? layer : -1;
}

int CPrintItems::positionOfLayer(int layer) const {
  for (int k = 1; k < engine::kLayerOrderSize; ++k) {
    if (order_[size_t(k)] == layer) return k;
  }
  return engine::kLayerOrderSize;
}

void CPrintItems::loadSet() {
  m_set.clear();
  if (m_selected >= 0 && size_t(m_selected) < m_items.size()) m_set = ParseLayerList(m_items[size_t(m_selected)].overlay);
}

void CPrintItems::markTable() {
  for (int n = 0; n <= table_.count; ++n) table_.shown[size_t(n)] = table_.classes[size_t(n)] == kAlwaysOnClass ? 1 : 0;
  for (int v : m_set) {
    const int layer = layerAtPosition(v);
    if (layer >= 0) table_.shown[size_t(layer)] = 1;
  }
}

void CPrintItems::applyToView() {
  if (view_ == nullptr) return;
  ApplyLayerTableToView(view_->GetWorkspace(), view_->GetPlotContext(), table_);
  view_->OnUpdate(nullptr, 0, nullptr);
}

void CPrintItems::showRowsFromTable() {
  for (LayerRow& row : m_layerRows) row.shown = table_.shown[size_t(row.layer)] != 0;
}

BOOL CPrintItems::OnInitDialog() {
  m_modified = false;
  CDialog::OnInitDialog();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const int current = engine::engineGetCurrentItemType(workspace);
  m_items.clear();
  (void)engine::engineListItemTypes(workspace, &m_items);
  m_selected = m_items.empty() ? -1 : 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].id == current) {
      m_selected = int(i);
      break;
    }
  }
  m_name = m_selected >= 0 ? m_items[size_t(m_selected)].name : std::string();

  order_.fill(-1);
  engine::engineGetLayerOrder(workspace, &order_);
  table_ = engine::LayerTable{};
  (void)engine::engineGetLayerTable(workspace, view_ != nullptr ? view_->GetPlotContext() : nullptr, &table_);
  loadSet();
  markTable();
  applyToView();

  m_layerRows.clear();
  for (int n = 0; n <= table_.count; ++n) {
    const int sectionClass = table_.classes[size_t(n)];
    if (sectionClass == kAlwaysOnClass || sectionClass == kHiddenClass) continue;
    LayerRow row;
    row.name = table_.names[size_t(n)] == "S" ? LoadResourceString(kMainDesignText) : table_.names[size_t(n)];
    row.shown = table_.shown[size_t(n)] != 0;
    row.layer = n;
    row.sectionClass = sectionClass;
    m_layerRows.push_back(std::move(row));
  }
  return TRUE;
}

void CPrintItems::OnSelChangeItem(int row) {
  if (row < 0 || size_t(row) >= m_items.size()) return;
  m_selected = row;
  loadSet();
  markTable();
  showRowsFromTable();
  applyToView();
  m_name = m_items[size_t(row)].name;
  m_modified = true;
  TrackFeatureStart(view_, "Switch Print Item", kPrintItemsCommand,
                    {{"ec_i@NumPrintItems", std::to_string(m_items.size())}});
}

void CPrintItems::OnKillFocusName(const std::string& name) {
  if (isBlank(name) || m_selected < 0) return;
  std::string cut = name.substr(0, 30);
  engine::ItemTypeEntry& item = m_items[size_t(m_selected)];
  if (item.name != cut) m_modified = true;
  item.name = cut;
  m_name = cut;
}

void CPrintItems::OnLayerRowClicked(int row) {
  if (row <= 0 || size_t(row) >= m_layerRows.size() || m_selected < 0) return;
  LayerRow& layerRow = m_layerRows[size_t(row)];
  layerRow.shown = !layerRow.shown;
  table_.shown[size_t(layerRow.layer)] = layerRow.shown ? 1 : 0;
  // The layer's position goes into the item's list or out of it.
  const int position = positionOfLayer(layerRow.layer);
  std::string& text = m_items[size_t(m_selected)].overlay;
  const auto found = std::find(m_set.begin(), m_set.end(), position);
  if (found != m_set.end()) {
    m_set.erase(found);
    text.clear();
    for (int v : m_set) text += std::to_string(v) + " ";
  } else {
    m_set.push_back(position);
    text += " " + std::to_string(position);
  }
  applyToView();
  m_layersChanged = true;
}

void CPrintItems::Commit() {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const int id = m_selected >= 0 ? m_items[size_t(m_selected)].id : -1;
  if (!engine::engineStoreItemTypes(workspace, m_items)) {
    (void)WarnTooManyVariables(workspace, view_ != nullptr ? view_->GetMessageHandler(1) : nullptr);
    return;
  }
  if (id >= 0) engine::engineSetCurrentItemType(workspace, id);
  if (view_ != nullptr) {
    // A current layer the chosen item does not print gives way to the first
    // printed layer of its class (the main design when there is none).
    const int current = engine::engineCurrentLayer(workspace);
    if (current >= 0 && current <= table_.count && table_.shown[size_t(current)] == 0) {
      int replacement = 0;
      for (int n = 0; n <= table_.count; ++n) {
        if (table_.classes[size_t(n)] == table_.classes[size_t(current)] && table_.shown[size_t(n)] != 0) {
          replacement = n;
          break;
        }
      }
      ActivateLayer(view_, replacement, true);
    }
    if ((m_modified || m_layersChanged) && view_->GetQNDocument() != nullptr) view_->GetQNDocument()->SetModifiedFlag(TRUE);
  }
  EndDialog(IDOK);
}

int ShowPrintItems(CQNView& view) {
  CPrintItems dialog(&view);
  return int(dialog.DoModal());
}

}  // namespace views
