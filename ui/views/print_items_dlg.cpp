/*
 * Lets the user pick which print item a view shows, rename items and switch their layers on or
 * off. An item's overlay text lists 1-based positions in the draw order, not layer numbers; it is
 * parsed into m_set, turned into shown flags in table_, and from there copied to the rows and
 * pushed to the view. Layer changes therefore show in the view at once, while the items themselves
 * stay in m_items until Commit stores them in the workspace. The draw order and the layer table
 * must be loaded before a set is marked, because positions are translated through both.
 */
#include "ui/views/print_items_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "frontend/item_type_entries.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/layer_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/controls/control_exchange.h"
#include "ui/controls/stage_bar.h"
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
constexpr UINT kBlankNameText = 19071;
constexpr UINT kTooManyItemsText = 19634;
// Counted in bytes of the std::string, and applied to new names and renames alike.
constexpr size_t kNameLimit = 30;

// An empty string counts as blank too, since the search finds no character outside the set.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Null when the main window is not a CMainFrame, so callers test the result before using the bar.
CStageBar* activeStageBar() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame != nullptr ? frame->GetActiveStageBar() : nullptr;
}

}  // namespace

// ---- the new item's name ----

IMPLEMENT_DYNAMIC(CPrintItemsCreate, CDialog)

BOOL CPrintItemsCreate::OnInitDialog() {
  CDialog::OnInitDialog();
  // A position of (0, 0) means none was given, and the dialog stays where the template put it.
  if ((m_position.x != 0 || m_position.y != 0) && GetSafeHwnd() != nullptr) {
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(m_position.x, m_position.y, rect.Width(), rect.Height());
  }
  controls::SetControlText(*this, kNameEdit, m_name);
  if (CWnd* edit = GetSafeHwnd() != nullptr ? GetDlgItem(kNameEdit) : nullptr) edit->SetFocus();
  // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the focus
  // to its own default control.
  return FALSE;
}

void CPrintItemsCreate::OnOK() {
  (void)controls::GetControlText(*this, kNameEdit, m_name);
  // The cut comes before the blank test, so a name of 30 spaces followed by a letter is refused as
  // blank. The dialog then stays open for another try.
  if (m_name.size() > kNameLimit) m_name.resize(kNameLimit);
  if (isBlank(m_name)) {
    AppMessageBoxId(kBlankNameText, MB_OK | MB_ICONEXCLAMATION, this);
    return;
  }
  CDialog::OnOK();
}

// ---- the print items ----

IMPLEMENT_DYNAMIC(CPrintItems, CDialog)

CPrintItems::CPrintItems(CQNView* view, CWnd* parent) : CDialog(IDD, parent), view_(view) {}

// A word that is no number from 0 to 100000 becomes 0 and keeps its slot, so "3 x 5" gives {3, 0,
// 5}. Marking skips the 0, because positions start at 1.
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

// Position 1 is the first entry of the draw order. The result is -1 for a position outside the
// order or a layer the table does not hold.
int CPrintItems::layerAtPosition(int v) const {
  if (v < 1 || size_t(v) > drawOrder_.size()) return -1;
  const int layer = drawOrder_[size_t(v - 1)];
  return layer >= 0 && layer <= table_.count ? layer : -1;
}

// The inverse of layerAtPosition. A layer missing from the draw order gets count + 2, one past the
// highest position that marking accepts: with count 10, positions run from 1 to 11 and the missing
// layer gets 12.
int CPrintItems::positionOfLayer(int layer) const {
  const auto found = std::find(drawOrder_.begin(), drawOrder_.end(), layer);
  return found != drawOrder_.end() ? int(found - drawOrder_.begin()) + 1 : table_.count + 2;
}

// 0 for an empty list, so the first item created gets id 1.
int CPrintItems::highestId() const {
  int highest = 0;
  for (const engine::ItemTypeEntry& item : m_items) highest = std::max(highest, item.id);
  return highest;
}

void CPrintItems::loadSet() {
  m_set.clear();
  if (m_selected >= 0 && size_t(m_selected) < m_items.size()) m_set = ParseLayerList(m_items[size_t(m_selected)].overlay);
}

// Rebuilds every shown flag from nothing, so layers of the item marked before do not linger. The
// table passed in should describe the same layers as table_, whose count limits the lookup in
// layerAtPosition.
void CPrintItems::MarkPrintItemLayers(engine::LayerTable& table) const {
  for (int n = 0; n <= table.count; ++n) table.shown[size_t(n)] = table.classes[size_t(n)] == kAlwaysOnClass ? 1 : 0;
  for (int v : m_set) {
    if (v < 1 || v > table.count + 1) continue;
    const int layer = layerAtPosition(v);
    if (layer >= 0) table.shown[size_t(layer)] = 1;
  }
}

void CPrintItems::markTable() { MarkPrintItemLayers(table_); }

// Changes m_set and the overlay text together, so that a later loadSet gives the same set. Removal
// rewrites the text from the set: taking 4 out of "3 4 5" leaves "3 5 ". Adding just appends a
// word, and the extra blanks do no harm because parsing splits on white space.
void CPrintItems::TogglePrintItemLayer(int layer) {
  if (m_selected < 0 || size_t(m_selected) >= m_items.size()) return;
  const int position = positionOfLayer(layer);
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
}

// The table reaches the workspace and plot context first, so the update that follows draws with
// the new flags.
void CPrintItems::applyToView() {
  if (view_ == nullptr) return;
  ApplyLayerTableToView(view_->GetWorkspace(), view_->GetPlotContext(), table_);
  view_->OnUpdate(nullptr, 0, nullptr);
}

// Goes through row.layer because the rows leave out some layers, so a row's index is not its layer
// number.
void CPrintItems::showRowsFromTable() {
  for (LayerRow& row : m_layerRows) row.shown = table_.shown[size_t(row.layer)] != 0;
}

// The dialog's corner at the bottom left of the stage bar's print-items button.
void CPrintItems::placeBelowStageButton() {
  CStageBar* bar = activeStageBar();
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return;
  const int index = bar->CommandToIndex(kPrintItemsCommand);
  if (index < 0) return;
  CRect button;
  bar->GetItemRect(index, &button);
  // The button's rectangle is in the bar's client coordinates, while a top-level dialog is moved
  // in screen coordinates.
  POINT corner{button.left, button.bottom};
  bar->ClientToScreen(&corner);
  CRect rect;
  GetWindowRect(&rect);
  MoveWindow(corner.x, corner.y, rect.Width(), rect.Height());
}

BOOL CPrintItems::OnInitDialog() {
  m_modified = false;
  CDialog::OnInitDialog();
  placeBelowStageButton();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const int current = engine::engineGetCurrentItemType(workspace);
  m_items.clear();
  (void)engine::engineListItemTypes(workspace, &m_items);
  // The first item is the fallback when the workspace's current id matches none in the list; -1
  // stands for an empty list.
  m_selected = m_items.empty() ? -1 : 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].id == current) {
      m_selected = int(i);
      break;
    }
  }
  m_name = m_selected >= 0 ? m_items[size_t(m_selected)].name : std::string();
  controls::SetControlText(*this, kNameEdit, m_name);

  engine::LayerOrder order;
  // Filling with -1 first lets the loop below drop the slots the engine leaves unset, which keeps
  // the positions consecutive.
  order.fill(-1);
  engine::engineGetLayerOrder(workspace, &order);
  drawOrder_.clear();
  for (int16_t layer : order)
    if (layer >= 0) drawOrder_.push_back(layer);
  table_ = engine::LayerTable{};
  (void)engine::engineGetLayerTable(workspace, view_ != nullptr ? view_->GetPlotContext() : nullptr, &table_);
  // Marks the chosen item's layers before the rows are built, since each row copies its shown flag
  // from the table.
  loadSet();
  markTable();
  applyToView();

  m_layerRows.clear();
  for (int n = 0; n <= table_.count; ++n) {
    const int sectionClass = table_.classes[size_t(n)];
    // Layers of these two classes get no row, so the user cannot toggle them here.
    if (sectionClass == kAlwaysOnClass || sectionClass == kHiddenClass) continue;
    LayerRow row;
    row.name = table_.names[size_t(n)] == "S" ? LoadResourceString(kMainDesignText) : table_.names[size_t(n)];
    row.shown = table_.shown[size_t(n)] != 0;
    row.layer = n;
    row.sectionClass = sectionClass;
    m_layerRows.push_back(std::move(row));
  }
  // This edition offers no way to make or delete print items.
  m_createShown = m_deleteShown = false;
  controls::ShowControl(*this, kCreateButton, false);
  controls::ShowControl(*this, kDeleteButton, false);
  return TRUE;
}

// The order matters: the set comes from the new selection, the flags from the set, and the rows
// and view from the flags. Switching alone counts as a modification, because Commit also stores
// which item is current.
void CPrintItems::OnSelChangeItem(int row) {
  if (row < 0 || size_t(row) >= m_items.size()) return;
  m_selected = row;
  loadSet();
  markTable();
  showRowsFromTable();
  applyToView();
  m_name = m_items[size_t(row)].name;
  controls::SetControlText(*this, kNameEdit, m_name);
  m_modified = true;
  TrackFeatureStart(view_, "Switch Print Item", kPrintItemsCommand,
                    {{"ec_i@NumPrintItems", std::to_string(m_items.size())}});
}

// A blank name is ignored and the item keeps its old one. The name is compared after the cut, so
// retyping the same first 30 bytes does not mark a change.
void CPrintItems::OnKillFocusName(const std::string& name) {
  if (isBlank(name) || m_selected < 0) return;
  std::string cut = name.substr(0, kNameLimit);
  engine::ItemTypeEntry& item = m_items[size_t(m_selected)];
  if (item.name != cut) m_modified = true;
  item.name = cut;
  m_name = cut;
}

void CPrintItems::OnLayerRowClicked(int row) {
  // Row 0 is refused as well, so the first listed layer cannot be switched by a click.
  if (row <= 0 || size_t(row) >= m_layerRows.size() || m_selected < 0) return;
  LayerRow& layerRow = m_layerRows[size_t(row)];
  layerRow.shown = !layerRow.shown;
  // One flag is flipped directly instead of marking the whole table again; the item's set and text
  // follow in the next call.
  table_.shown[size_t(layerRow.layer)] = layerRow.shown ? 1 : 0;
  TogglePrintItemLayer(layerRow.layer);
  applyToView();
  m_layersChanged = true;
}

void CPrintItems::OnCreate() {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  CMessageHandler* handler = view_ != nullptr ? view_->GetMessageHandler(1) : nullptr;
  if (WarnTooManyVariables(workspace, handler)) return;
  if (m_items.size() >= kMaxItems) {
    if (handler != nullptr) (void)handler->ShowMessage(LoadResourceString(kTooManyItemsText), 0, this);
    return;
  }
  CPrintItemsCreate ask(this);
  if (ask.DoModal() != IDOK || isBlank(ask.m_name)) return;
  engine::ItemTypeEntry item;
  item.name = ask.m_name.substr(0, kNameLimit);
  // One above the highest id in use, so it cannot clash: ids 1, 2 and 5 give 6.
  item.id = highestId() + 1;
  // The new item shares the layers of the one chosen before.
  if (m_selected >= 0) item.overlay = m_items[size_t(m_selected)].overlay;
  m_items.push_back(item);
  m_selected = int(m_items.size()) - 1;
  m_name = item.name;
  controls::SetControlText(*this, kNameEdit, m_name);
  m_modified = true;
  TrackFeatureStart(view_, "New Print Item", kPrintItemsCommand, {});
}

void CPrintItems::OnDelete() {
  (void)controls::GetControlText(*this, kNameEdit, m_name);
  if (m_selected >= 0 && size_t(m_selected) < m_items.size()) {
    m_items.erase(m_items.begin() + m_selected);
    if (!m_items.empty()) {
      // The index stays, so the following item moves into the selection; after deleting the last
      // of three, index 2 drops to 1. This must precede loadSet, which reads the item at
      // m_selected.
      m_selected = std::min(m_selected, int(m_items.size()) - 1);
      m_name = m_items[size_t(m_selected)].name;
      controls::SetControlText(*this, kNameEdit, m_name);
      loadSet();
      markTable();
      showRowsFromTable();
      applyToView();
    } else {
      m_selected = -1;
    }
  }
  m_modified = true;
  TrackFeatureStart(view_, "Delete Print Item", kPrintItemsCommand, {});
}

// Returning early leaves the dialog open with its edits intact, since EndDialog is reached only
// after the items are stored.
void CPrintItems::Commit() {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  const int id = m_selected >= 0 ? m_items[size_t(m_selected)].id : -1;
  CMessageHandler* handler = view_ != nullptr ? view_->GetMessageHandler(1) : nullptr;
  // A workspace that cannot take more variables is not written at all.
  if (WarnTooManyVariables(workspace, handler)) return;
  if (!engine::engineStoreItemTypes(workspace, m_items)) {
    (void)WarnTooManyVariables(workspace, handler);
    return;
  }
  // Done after the store, so that the id of a newly created item is already in the workspace.
  if (id >= 0) engine::engineSetCurrentItemType(workspace, id);
  CStageBar* bar = activeStageBar();
  if (bar != nullptr) (void)bar->UpdatePrintItemsButton();
  if (view_ != nullptr) {
    // A current layer the chosen item does not print gives way to the first
    // printed layer of its class (the main design when there is none).
    const int current = engine::engineCurrentLayer(workspace);
    if (current >= 0 && current <= table_.count && table_.shown[size_t(current)] == 0) {
      // If layer 3 is current but not printed, and layers 4 and 6 share its class with just 6
      // printed, the scan stops at 6. Layer 0 stands if it finds none.
      int replacement = 0;
      for (int n = 0; n <= table_.count; ++n) {
        if (table_.classes[size_t(n)] == table_.classes[size_t(current)] && table_.shown[size_t(n)] != 0) {
          replacement = n;
          break;
        }
      }
      ActivateLayer(view_, replacement, true);
      if (bar != nullptr) (void)bar->UpdateLayerButton();
    }
    if ((m_modified || m_layersChanged) && view_->GetQNDocument() != nullptr) view_->GetQNDocument()->SetModifiedFlag(TRUE);
  }
  EndDialog(IDOK);
}

// The dialog lives for this one call, so item edits that Commit has not stored are dropped with
// it.
int ShowPrintItems(CQNView& view) {
  CPrintItems dialog(&view);
  return int(dialog.DoModal());
}

}  // namespace views
