/*
 * Shows the layers of a view as rows with an eye cell, a lock cell and a name, and carries clicks
 * and keys back to the engine. The dialog fills the rows from the engine's layer table and lock
 * states; a child list window paints them and passes input on to CLayerListCtrl. Lock clicks are
 * written to the workspace at once, and shown flags go through ApplyShownLayers into the view's
 * filter. The selected row becomes the workspace's current layer later, in CommitCurrentLayer,
 * which runs when the dialog closes or show-all is pressed.
 */
#include "ui/views/layers_dialog.h"

#include <algorithm>
#include <tuple>
#include <cmath>

#include "defaults/startup_app_groups.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/context/device_area.h"
#include "frontend/app_entries.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_lock_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/view_entries.h"
#include "frontend/view_gesture_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/resources/resource_chain.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/stage_bar.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/screen.h"
#include "ui/views/layer_rules.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr int kMainDesignText = 22128;
constexpr int kShowAllTip = 24687;
constexpr int kLockAllTip = 24688;
constexpr int kDeletedClass = 99;
constexpr int kHiddenClass = 98;
constexpr int kOutsideGraphicsClass = 12;
constexpr int kDiagramClass = 11;
constexpr int kOutputClass = 13;
constexpr UINT kStageLayersButton = 1007;

// Layers of classes 98 and 99 get no row, are left out of the row count that sizes the dialog, and
// keep their shown flag when show-all is pressed.
bool listedClass(int layerClass) { return layerClass != kHiddenClass && layerClass != kDeletedClass; }

// The name a layer shows: the main design's text for the name "S".
std::string displayedName(const std::string& name) {
  return name == "S" ? LoadResourceString(kMainDesignText) : name;
}

// Also null when the main window is of another type; OnInitDialog then takes its height limit from
// the view instead.
CMainFrame* mainFrameOf(CCadView* view) {
  return view != nullptr ? dynamic_cast<CMainFrame*>(AfxGetMainWnd()) : nullptr;
}

CStageBar* stageBarOf(CCadView* view) {
  CMainFrame* frame = mainFrameOf(view);
  return frame != nullptr ? frame->GetActiveStageBar() : nullptr;
}

// Views of another type than CQNView, and a null view, are left as they are.
void redrawViewOf(CCadView* view) {
  if (auto* qnView = dynamic_cast<CQNView*>(view)) qnView->OnUpdate(nullptr, 0, nullptr);
}

}  // namespace

// ---- the list ----

int CLayerListCtrl::AddRow(const std::string& text, bool shown, int32_t lockState, int32_t layerClass,
                           int32_t layer) {
  // The result is a row index, which differs from the layer number as soon as a layer is skipped
  // or the rows follow the drawing order.
  rows_.push_back(std::make_unique<LayerRow>(text, lockState, shown, layerClass, layer));
  return GetCount() - 1;
}

// Changes the row's own flag only; the engine's layer table and the view's filter are not touched.
// A layer without a row is ignored.
void CLayerListCtrl::SetRowShown(int layer, bool shown) {
  for (auto& row : rows_) {
    if (row->layer != layer) continue;
    row->shown = shown ? 1 : 0;
    return;
  }
}

// Destroys the rows, so pointers obtained from GetRow are dangling afterwards. Copy what is
// needed, such as the layer number, before refilling.
void CLayerListCtrl::ResetContent() {
  rows_.clear();
  curSel_ = -1;
}

// The list keeps ownership of the row; an index outside the list, including the -1 of no
// selection, gives null.
LayerRow* CLayerListCtrl::GetRow(int index) const {
  return index >= 0 && index < GetCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

// A negative rowHeight_ means not measured yet. The first call fixes the height from the parent's
// scale, 24 pixels at 1.5 for example, and later calls reuse it. The fallback of 16 keeps it above
// zero, since ItemFromPoint divides by it.
int CLayerListCtrl::MeasureItem() {
  if (rowHeight_ < 0) {
    HWND window = parent_ != nullptr ? parent_->GetSafeHwnd() : nullptr;
    rowHeight_ = static_cast<int>(16.0 * GetWindowDpiScale(window));
    if (rowHeight_ < 1) rowHeight_ = 16;
  }
  return rowHeight_;
}

int CLayerListCtrl::ItemFromPoint(CPoint point) {
  const int h = MeasureItem();
  // Without this test a point just above the list would hit row 0, because integer division rounds
  // -5 / 16 to 0.
  if (point.y < 0 || point.x < 0) return -1;
  const int index = point.y / h;
  return index < GetCount() ? index : -1;
}

// False means there is no view and the table was left as the caller made it; the outcome of the
// engine call itself is not reported.
bool CLayerListCtrl::readTable(engine::LayerTable* table) const {
  if (view_ == nullptr) return false;
  (void)engine::engineGetLayerTable(view_->GetWorkspace(), view_->GetPlotContext(), table);
  return true;
}

bool CLayerListCtrl::inEyeCell(int x) const {
  const int h = rowHeight_ > 0 ? rowHeight_ : 16;
  return eyeColumn_ && x >= 1 && x <= h;
}

// With both columns and a height of 16, x from 1 to 16 is the eye and 17 to 32 the lock. Without
// the eye column the lock takes over 1 to 16.
bool CLayerListCtrl::inLockCell(int x) const {
  const int h = rowHeight_ > 0 ? rowHeight_ : 16;
  if (inEyeCell(x) || !lockColumn_) return false;
  return eyeColumn_ ? x >= h + 1 && x <= 2 * h : x >= 1 && x <= h;
}

// SendMessage returns after the parent has handled the code, so with code 2 the dialog has already
// run OnOK when this returns.
void CLayerListCtrl::notifyParent(WPARAM code) {
  if (parent_ != nullptr && parent_->GetSafeHwnd() != nullptr) (void)parent_->SendMessage(kLayerListNotify, code, 0);
}

// Keeps the row and the caller's table copy in step. Nothing becomes visible until that copy is
// handed to ApplyShownLayers.
void CLayerListCtrl::showRow(LayerRow* row, engine::LayerTable& table, bool shown) {
  row->shown = shown ? 1 : 0;
  if (row->layer >= 0 && row->layer < engine::kLayerSlots) table.shown[static_cast<size_t>(row->layer)] = row->shown;
}

void CLayerListCtrl::OnKeyDown(UINT key) {
  // OnSelChange compares the new selection with this old one to find the direction of the move, so
  // it must be noted before curSel_ changes.
  anchor_ = curSel_;
  int next = curSel_;
  if (key == VK_DOWN || key == VK_RIGHT)
    next = std::min(curSel_ + 1, GetCount() - 1);
  else if (key == VK_UP || key == VK_LEFT)
    next = std::max(curSel_ - 1, 0);
  else
    return;
  // Stops at either end of the list, where the clamped index equals the old one, and in an empty
  // list, where both are -1.
  if (next == curSel_ || next < 0) return;
  curSel_ = next;
  OnSelChange();
}

// Moves the selection with the button held but applies no shown flags; that waits for OnLButtonUp.
// The dialog also calls this for the button press, so a press on a name selects its row at once.
void CLayerListCtrl::OnMouseMove(UINT flags, CPoint point) {
  if ((flags & MK_LBUTTON) == 0) return;
  const int index = ItemFromPoint(point);
  LayerRow* row = GetRow(index);
  if (row == nullptr || index == curSel_ || inEyeCell(point.x) || inLockCell(point.x)) return;
  // Outside-graphics rows are passed over here, so on release they still differ from curSel_ and
  // take the toggle branch of OnLButtonUp.
  if (row->layerClass != kOutsideGraphicsClass) curSel_ = index;
}

void CLayerListCtrl::OnLButtonDblClk() { notifyParent(2); }

void CLayerListCtrl::OnLButtonUp(CPoint point) {
  if (view_ == nullptr) return;
  // For an ordinary name click the press has already moved curSel_, so prev equals index on
  // release. They differ for the eye of another row and for outside-graphics rows.
  const int prev = curSel_;
  const int index = ItemFromPoint(point);
  if (index < 0) return;
  LayerRow* row = GetRow(index);
  if (row == nullptr) {
    curSel_ = anchor_;
    return;
  }
  engine::LayerTable table;
  (void)readTable(&table);
  engine::EngineContext* workspace = view_->GetWorkspace();

  if (inLockCell(point.x)) {
    // A mixed lock (2) counts as locked here, so clicking it gives 0; only 0 turns into 1.
    row->lockState = row->lockState == 0 ? 1 : 0;
    // The engine takes the whole array back, so the current states are read first and one entry is
    // replaced; otherwise the other layers would lose their locks.
    engine::LayerLockStates locks{};
    const int count = engine::engineGetLayerLockStates(workspace, false, &locks);
    if (row->layer >= 0 && row->layer <= count) locks[static_cast<size_t>(row->layer)] = row->lockState;
    (void)engine::engineSetLayerLockStates(workspace, false, locks);
    // SelectionOnUsableLayers reads the locks from the engine again, so this check has to follow
    // the write above.
    if (!SelectionOnUsableLayers(table)) view_->ResetSelection(1);
    // OnOK reads this through LockChanged and then selects the current tool again.
    lockChanged_ = true;
    return;
  }

  bool changed = false;
  const bool eye = inEyeCell(point.x);
  // The eye of the selected row does nothing, which keeps the selected layer from being hidden by
  // a click on its own eye.
  if (eye && index != prev) {
    showRow(row, table, row->shown == 0);
    changed = true;
  } else if (!eye && row->shown == 0 && eyeColumn_) {
    changed = true;
    if (row->layerClass != kOutsideGraphicsClass) showRow(row, table, true);
  }

  if (!eye && index != prev) {
    if (eyeColumn_ && row->layerClass == kOutsideGraphicsClass) {
      // Outside-graphics rows toggle on a name click and never become the selection.
      showRow(row, table, row->shown == 0);
      curSel_ = anchor_;
      ApplyShownLayers(table);
    } else {
      curSel_ = index;
      if (changed) ApplyShownLayers(table);
    }
  } else if (changed) {
    ApplyShownLayers(table);
  }

  CSelectionRecord* selection = view_->GetSelection();
  // The table already carries the new shown flags, so a selection on a layer that was just hidden
  // is dropped and the tool selected anew. An empty selection leaves the tool alone.
  if (!SelectionOnUsableLayers(table) && selection != nullptr && !selection->IsEmpty()) {
    view_->ResetSelection(1);
    view_->SelectTool(view_->GetCurrentToolId(), 1);
  }
  notifyParent(1);
}

// Completes a keyboard move. curSel_ must be a valid row or -1, as the row pointer is used without
// a test, and anchor_ must still hold the row the move started from.
void CLayerListCtrl::OnSelChange() {
  if (view_ == nullptr) return;
  engine::LayerTable table;
  (void)readTable(&table);
  int n = curSel_;
  if (n == anchor_ || n < 0) return;
  if (GetRow(n)->layerClass == kOutsideGraphicsClass) {
    const bool down = n > anchor_;
    int k = n;
    // Steps over outside-graphics rows in the direction of the move and wraps at the ends. With
    // five rows and row 4 of that class, moving down from row 3 lands on row 0. The step limit
    // ends the loop when every row is of that class.
    for (int steps = 0; steps < GetCount(); ++steps) {
      k = down ? (k + 1 < GetCount() ? k + 1 : 0) : (k - 1 >= 0 ? k - 1 : GetCount() - 1);
      if (GetRow(k)->layerClass != kOutsideGraphicsClass) break;
    }
    n = k;
  }
  bool changed = false;
  LayerRow* row = GetRow(n);
  // A selected layer has to be visible, so a hidden one is switched on.
  if (row->shown == 0) {
    showRow(row, table, true);
    changed = true;
  }
  curSel_ = n;
  // Selecting any other kind of layer hides the diagram and output layers.
  if (row->layerClass != kDiagramClass && row->layerClass != kOutputClass) {
    for (auto& other : rows_) {
      if (other->layerClass != kDiagramClass && other->layerClass != kOutputClass) continue;
      // The old flag must be read before showRow clears it, or the change would go unnoticed and
      // not be applied.
      changed = changed || other->shown != 0;
      showRow(other.get(), table, false);
    }
  }
  if (changed) ApplyShownLayers(table);
}

// Applies the flags and adjusts the zoom only if the view was not zoomed in beforehand. With scale
// 1.0 and an extents scale of 0.9, 0.95 > 0.9 counts as zoomed in and the transform stays. With
// 0.97 it does not: if the new extents need 0.8 the view zooms out to them, while at 1.2 the old
// transform is put back.
void CLayerListCtrl::ApplyShownLayers(const engine::LayerTable& table) {
  if (view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::EngineView* output = view_->GetPlotContext();
  engine::DeviceArea* area = view_->GetDrawState();
  if (area == nullptr) return;
  const engine::Transform2D noted = engine::deviceAreaTransform(*area);
  const float scale0 = engine::engineTransformScale(area);
  // A trial zoom to learn the extents scale under the old filter, so it must precede the filter
  // change; the noted transform is restored right after it.
  const bool r1 = engine::engineZoomToExtents(workspace, output, area, 0.0f);
  const float scale1 = engine::engineTransformScale(area);
  const bool zoomedIn = 0.95f * scale0 > scale1 && r1;
  engine::setDeviceAreaTransform(noted, area);
  // The view's filter follows the shown flags.
  ApplyLayerTableToView(workspace, output, table);
  if (!zoomedIn && r1) {
    const engine::Transform2D again = engine::deviceAreaTransform(*area);
    const float scale2 = engine::engineTransformScale(area);
    const bool r2 = engine::engineZoomToExtents(workspace, output, area, 0.0f);
    const float scale3 = engine::engineTransformScale(area);
    if (scale3 >= scale2 && r2)
      engine::setDeviceAreaTransform(again, area);
    else if (!r2)
      engine::fitScaleForView(area);
  }
  redrawViewOf(view_);
}

// Judges shown flags by the caller's table, which may hold changes not yet applied, but reads
// locks from the engine. Without a view there is nothing to object to and the answer is true.
bool CLayerListCtrl::SelectionOnUsableLayers(const engine::LayerTable& table) const {
  if (view_ == nullptr) return true;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::LayerLockStates locks{};
  (void)engine::engineGetLayerLockStates(workspace, false, &locks);
  CSelectionRecord* selection = view_->GetSelection();
  engine::LayerTable marks;
  engine::engineMarkSelectionLayers(workspace, view_->GetPlotContext(), selection != nullptr ? selection->items : nullptr,
                                    &marks);
  // table.count is the highest layer number, not the number of entries: a count of 3 covers layers
  // 0 to 3, hence the <=.
  for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i) {
    if (marks.shown[static_cast<size_t>(i)] == 0) continue;
    // A mixed lock is the workspace's own unlocked or locked flag underneath.
    const int32_t lock = locks[static_cast<size_t>(i)];
    const bool locked = lock == engine::kLayerLocked ||
                        (lock == engine::kLayerLockMixed && workspace->overlayLocks[static_cast<size_t>(i)] != 0);
    if (table.shown[static_cast<size_t>(i)] == 0 || locked) return false;
  }
  return true;
}

// Searches by displayed text, so when two layers share a name the lower number is tested. Text
// that matches no layer gives false.
bool CLayerListCtrl::IsRowLayerEmpty(const std::string& text) const {
  if (view_ == nullptr || text.empty()) return false;
  engine::LayerTable table;
  (void)readTable(&table);
  for (int n = 0; n <= table.count && n < engine::kLayerSlots; ++n) {
    if (displayedName(table.names[static_cast<size_t>(n)]) != text) continue;
    char section[16];
    // Layer 0 is addressed as "S" and the others by number, so layer 5 becomes "O5".
    if (n == 0)
      std::snprintf(section, sizeof section, "S");
    else
      std::snprintf(section, sizeof section, "O%d", n);
    return engine::isLayerEmpty(view_->GetWorkspace(), false, section);
  }
  return false;
}

// For a row 200 wide and 16 high with both columns, the eye box spans x 1 to 16, the lock box 19
// to 34, and the text runs from 39 to 184. A column that is off leaves its box as LayerRowCells
// initialises it.
LayerRowCells CLayerListCtrl::RowCells(const RECT& rect, bool shown, int32_t lockState, bool selected) const {
  LayerRowCells cells;
  const int h = rect.bottom - rect.top;
  int lockLeft = 1;
  int lockRight = h;
  int textOffset = 3;
  if (eyeColumn_) {
    cells.eyeBox = {rect.left + 1, rect.top, rect.left + h, rect.bottom - 1};
    if (shown) cells.eyeIcon = kEyeIcon;
    lockLeft = h + 3;
    lockRight = 2 * h + 2;
    textOffset = h + 5;
  }
  if (lockColumn_) {
    cells.lockBox = {rect.left + lockLeft, rect.top, rect.left + lockRight, rect.bottom - 1};
    // Zero means no icon: DrawRow then draws the frame of the cell and leaves it empty.
    cells.lockIcon = lockState == 1 ? kLockIcon : lockState == 2 ? kMixedLockIcon : 0;
    textOffset += h;
  } else {
    // Replaces the offset set above: without a lock column the text starts where the lock box
    // would have, at x 21 beside a 16-pixel eye cell.
    textOffset = lockLeft;
  }
  cells.textRect = {rect.left + textOffset + 2, rect.top, rect.right - 16, rect.bottom};
  if (selected && currentMarker_) {
    cells.markerIcon = kCurrentRowIcon;
    cells.markerAt = {rect.right - h, rect.top};
  }
  return cells;
}

// Half of the excess size goes to each side. A 32-pixel icon in a box from 1 to 16 has an excess
// of 17, so it starts at 1 - 8 = -7. When the icon's size cannot be read, fixed offsets are used.
POINT CentredIconPosition(const pal::HICON& icon, const RECT& box) {
  pal::ICONINFO info;
  if (!pal::GetIconInfo(icon, &info)) return POINT{box.left - 6, box.top - 9};
  return POINT{box.left - (box.left + info.width - box.right) / 2, box.top - (box.top + info.height - box.bottom) / 2};
}

void CLayerListCtrl::drawCentredIcon(CDC& dc, UINT iconId, const RECT& box) {
  const pal::HICON icon = pal::LoadIconResource(iconId);
  if (!icon) return;
  const POINT at = CentredIconPosition(icon, box);
  (void)pal::DrawIcon(dc, at.x, at.y, icon);
}

void CLayerListCtrl::DrawRow(CDC* dc, const std::string& text, const RECT& rect, COLORREF textColour,
                             COLORREF backColour, bool shown, int32_t lockState, bool selected) {
  // A row without text is not painted at all, neither its cells nor its background.
  if (dc == nullptr || text.empty()) return;
  const LayerRowCells cells = RowCells(rect, shown, lockState, selected);
  dc->SetROP2(R2_COPYPEN);
  const auto box = [dc](const RECT& r) {
    if (r.right <= r.left) return;
    // The sunken frame of a cell.
    dc->MoveToEx(r.left, r.bottom, nullptr);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right + 1, r.top);
    dc->MoveToEx(r.left + 1, r.bottom, nullptr);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.right, r.top);
  };
  box(cells.eyeBox);
  if (cells.eyeIcon != 0) drawCentredIcon(*dc, cells.eyeIcon, cells.eyeBox);
  box(cells.lockBox);
  if (cells.lockIcon != 0) drawCentredIcon(*dc, cells.lockIcon, cells.lockBox);
  // The text's background: from one pixel left of the text to the row's end.
  (void)dc->FillRect(RECT{cells.textRect.left - 1, rect.top, rect.right, rect.bottom}, pal::CreateSolidBrush(backColour));
  dc->SetTextColor(textColour);
  dc->SetBkColor(backColour);
  const std::u16string wide(text.begin(), text.end());
  (void)dc->TextOutW(cells.textRect.left, cells.textRect.top, wide.c_str(), static_cast<int>(wide.size()));
  // Drawn last because the background fill reaches the right end of the row and would cover the
  // marker.
  if (cells.markerIcon != 0) {
    if (pal::HICON marker = pal::LoadIconResource(cells.markerIcon))
      (void)pal::DrawIcon(*dc, cells.markerAt.x, cells.markerAt.y, marker);
  }
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CLayersDialog, CDialog)

BEGIN_MESSAGE_MAP(CLayersDialog, CDialog)
  ON_COMMAND(CLayersDialog::kPropertiesButton, &CLayersDialog::OnPropertiesButton)
  ON_COMMAND(CLayersDialog::kShowAllButton, &CLayersDialog::OnShowAll)
  ON_COMMAND(CLayersDialog::kLockAllButton, &CLayersDialog::OnLockAll)
  ON_COMMAND(CLayersDialog::kCreateButton, &CLayersDialog::OnCreateLayer)
  ON_COMMAND(1004, &CLayersDialog::OnHiddenButton)
  ON_COMMAND(1005, &CLayersDialog::OnHiddenButton)
  ON_COMMAND(1006, &CLayersDialog::OnHiddenButton)
  ON_COMMAND(1198, &CLayersDialog::OnHiddenButton)
  ON_MESSAGE(kLayerListNotify, &CLayersDialog::OnListNotify)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CLayersDialog::CLayersDialog(CCadView* view, CWnd* parent, UINT templateId)
    : CDialog(templateId, parent), view_(view) {
  // The order setting: by drawing order only when the defaults say so.
  defaults::CLayersDlgOrder order;
  // A setting other than 2 lists the layers by number; when loading does not succeed, m_drawnOrder
  // keeps its initial value.
  if (order.Load(defaults::kOriginSharedThenUser, 1) == defaults::kLoadDone)
    m_drawnOrder = defaults::IntAt(order, 0) == 2;
}

// Uses the same formula as CLayerListCtrl::MeasureItem. The two have to agree, since the dialog is
// sized with this one while rows are hit-tested with the other.
int CLayersDialog::GetRowHeight() {
  return static_cast<int>(16.0 * GetWindowDpiScale(GetSafeHwnd()));
}

// The order of the steps matters. The list needs its parent before it measures a row,
// SizeListForRows sets the rectangle that the header buttons and the list window are placed by,
// and the tip texts must be loaded before the buttons register them.
BOOL CLayersDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetView(view_);
  m_list.SetParent(this);
  engine::LayerTable table;
  if (view_ != nullptr) (void)engine::engineGetLayerTable(view_->GetWorkspace(), view_->GetPlotContext(), &table);
  int rows = 0;
  for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i)
    if (listedClass(table.classes[static_cast<size_t>(i)])) ++rows;
  int available = 0;
  CMainFrame* frame = mainFrameOf(view_);
  if (frame != nullptr) {
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    available = frameRect.Height();
    if (CStageBar* bar = frame->GetActiveStageBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr) {
      CRect barRect;
      bar->GetWindowRect(&barRect);
      // Leaves six stage-bar heights of the frame free.
      available -= 6 * barRect.Height();
    }
  } else if (view_ != nullptr) {
    CRect client;
    view_->GetClientRect(&client);
    available = client.Height();
  }
  const int h = std::max(1, GetRowHeight());
  // The 30 pixels are kept for the rest of the dialog: with 400 available and rows of 16, 30 rows
  // are cut to 370 / 16 = 23. The lower limit of 0 covers a height below 30. FillLayerList still
  // adds every listed layer.
  if (rows * h + 30 > available) rows = std::max(0, (available - 30) / h);
  // The buttons of the full product's layer kinds and the create button do
  // not show.
  for (UINT hidden : {1004u, 1006u, 1198u, 1005u, static_cast<UINT>(kCreateButton)})
    if (CWnd* button = GetDlgItem(hidden)) button->ShowWindow(SW_HIDE);
  SizeListForRows(rows);
  m_showAllTip = LoadResourceString(kShowAllTip);
  m_lockAllTip = LoadResourceString(kLockAllTip);
  placeHeaderButtons();
  PlaceUnderStageBar();
  FillLayerList();
  makeListWindow();
  return TRUE;
}

void CLayersDialog::placeHeaderButtons() {
  int x = m_listRect.left;
  for (const auto& [id, icon, tip] : {std::tuple{kShowAllButton, kEyeIcon, &m_showAllTip},
                                      std::tuple{kLockAllButton, kLockIcon, &m_lockAllTip}}) {
    auto* button = dynamic_cast<CButton*>(GetDlgItem(id));
    // A button that is absent takes no space, so the next one moves up to its place.
    if (button == nullptr) continue;
    CRect rect;
    button->GetWindowRect(&rect);
    POINT corner{rect.left, rect.top};
    // GetWindowRect gives screen coordinates while MoveWindow wants the dialog's, so the corner is
    // converted to keep the button's height in the dialog.
    ScreenToClient(&corner);
    button->MoveWindow(x, corner.y, rect.Width(), rect.Height());
    button->SetIcon(pal::LoadIconResource(icon));
    if (!m_headerTips.GetSafeHwnd()) (void)m_headerTips.Create(this);
    (void)m_headerTips.AddTool(button, *tip);
    x += rect.Width() + 1;
  }
}

// The callbacks capture this and ask for the list on each call, so rows can be refilled without
// rebuilding the window, but the dialog must outlive them.
void CLayersDialog::makeListWindow() {
  COwnerListWnd::Model model;
  model.count = [this] { return GetLayerList() ? GetLayerList()->GetCount() : 0; };
  model.selected = [this] { return GetLayerList() ? GetLayerList()->GetCurSel() : -1; };
  model.rowHeight = [this] { return GetLayerList() ? GetLayerList()->MeasureItem() : 16; };
  model.draw = [this](CDC& dc, int index, const RECT& rect, bool selected) {
    CLayerListCtrl* list = GetLayerList();
    const LayerRow* row = list ? list->GetRow(index) : nullptr;
    if (row == nullptr) return;
    list->DrawRow(&dc, row->text, rect, COwnerListWnd::TextColour(selected), COwnerListWnd::BackColour(selected),
                  row->shown != 0, row->lockState, selected);
  };
  model.mouse = [this](UINT message, UINT flags, CPoint point, int) {
    CLayerListCtrl* list = GetLayerList();
    if (list == nullptr) return;
    switch (message) {
      // The added MK_LBUTTON makes OnMouseMove treat the press as a drag, which selects the row
      // under the pointer straight away.
      case WM_LBUTTONDOWN: list->OnLButtonDown(); list->OnMouseMove(flags | MK_LBUTTON, point); break;
      case WM_LBUTTONUP: list->OnLButtonUp(point); break;
      case WM_LBUTTONDBLCLK: list->OnLButtonDblClk(); break;
      default: list->OnMouseMove(flags, point); break;
    }
  };
  model.key = [this](UINT key) {
    if (CLayerListCtrl* list = GetLayerList()) list->OnKeyDown(key);
  };
  (void)m_listWindow.ReplaceDialogItem(this, kListId, std::move(model), &m_listRect);
}

void CLayersDialog::SizeListForRows(int rows) {
  m_listRows = rows;
  const int h = GetRowHeight();
  // The list's place from the template, in dialog client pixels.
  CRect list(10, 20, 20, 20);
  if (const pal::res::DialogTemplate* dialogTemplate = pal::res::findDialog(m_nIDTemplate)) {
    for (const pal::res::DialogControl& control : dialogTemplate->controls) {
      if (control.id != kListId) continue;
      // The template holds dialog units; MapDialogRect turns them into pixels for the dialog's
      // font.
      list = CRect(control.x, control.y, control.x + control.w, control.y + control.h);
      MapDialogRect(&list);
    }
  }
  int bottom = list.top + rows * h + 6;
  if (GetSafeHwnd() != nullptr) {
    CRect client;
    GetClientRect(&client);
    if (client.bottom < bottom + 15) {
      // The dialog grows downward only.
      CRect window;
      GetWindowRect(&window);
      // The 21 is the list's 6 spare pixels plus the 15 below it. Ten rows of 16 against a
      // template height of 100 add 160 - 100 + 21 = 81.
      window.bottom += rows * h - list.Height() + 21;
      MoveWindow(window);
    } else {
      // The dialog has room to spare, so the list is stretched to 15 pixels above its bottom edge
      // instead of ending after the last row.
      bottom = client.bottom - 15;
    }
  }
  m_listRect = CRect(list.left, list.top, list.right, bottom);
  m_list.SetLockColumn(true);
}

void CLayersDialog::PlaceUnderStageBar() {
  CStageBar* bar = stageBarOf(view_);
  POINT corner{};
  // Without a stage bar, a window or a known button corner, the dialog stays where it is.
  if (bar == nullptr || GetSafeHwnd() == nullptr || !bar->ButtonCornerOnScreen(kStageLayersButton, &corner)) return;
  SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CLayersDialog::FillLayerList() {
  m_list.ResetContent();
  if (view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  std::array<int32_t, engine::kLayerSlots> order{};
  if (m_drawnOrder) (void)engine::engineGetLayerDrawingOrder(workspace, &order);
  engine::LayerLockStates locks{};
  (void)engine::engineGetLayerLockStates(workspace, false, &locks);
  float current = 0.0f;
  // Layer 0 counts as current when the variable cannot be read.
  if (!engine::engineGetNumberVariable(workspace, "CUROL", current)) current = 0.0f;
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view_->GetPlotContext(), &table);
  const int cur = static_cast<int>(current);
  int sel = cur;
  for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i) {
    // In drawing order, i is a position and the array gives the layer number there. The table and
    // the locks are indexed by layer number, so everything below uses pos.
    const int pos = m_drawnOrder ? order[static_cast<size_t>(i)] : i;
    if (pos < 0 || pos >= engine::kLayerSlots) continue;
    const size_t p = static_cast<size_t>(pos);
    if (!listedClass(table.classes[p])) continue;
    const int index = m_list.AddRow(displayedName(table.names[p]), table.shown[p] != 0, locks[p], table.classes[p], pos);
    // Turns the current layer into its row: if layer 1 is deleted and the rows go by number,
    // current layer 3 sits in row 2.
    if (pos == cur) sel = index;
  }
  m_list.SetCurSel(sel);
  m_listWindow.Refresh();
}

// False means there is no list. Nothing to change also returns true, and the early return spares
// the document a change notice. Without a selected row, layer 0 is committed.
bool CLayersDialog::CommitCurrentLayer() {
  CLayerListCtrl* list = GetLayerList();
  if (list == nullptr) return false;
  const LayerRow* row = list->GetRow(list->GetCurSel());
  const int layer = row != nullptr ? row->layer : 0;
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  if (workspace == nullptr || layer == workspace->currentLayer) return true;
  ActivateLayer(view_, layer, true);
  auto* qnView = dynamic_cast<CQNView*>(view_);
  if (documents::CQNDoc* document = qnView != nullptr ? qnView->GetQNDocument() : nullptr)
    document->NotifyChanged(qnView, 0);
  return true;
}

void CLayersDialog::UpdateStageBar() {
  if (CStageBar* bar = stageBarOf(view_)) (void)bar->UpdateLayerButton();
}

void CLayersDialog::redrawView() { redrawViewOf(view_); }

void CLayersDialog::OnShowAll() {
  if (view_ == nullptr) return;
  const int sel = m_list.GetCurSel();
  const LayerRow* selected = m_list.GetRow(sel);
  // The layer number is copied now because FillLayerList below destroys the row that selected
  // points to.
  const int keep = selected != nullptr ? selected->layer : 0;
  int shown = 0;
  for (int i = 0; i < m_list.GetCount(); ++i) shown += m_list.GetRow(i)->shown != 0 ? 1 : 0;
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(view_->GetWorkspace(), view_->GetPlotContext(), &table);
  (void)CommitCurrentLayer();
  // Works as a switch on the number of shown rows. With three of five shown, the selected layer
  // alone remains; pressing again finds exactly one shown and shows them all.
  for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i)
    if (listedClass(table.classes[static_cast<size_t>(i)])) table.shown[static_cast<size_t>(i)] = shown == 1 ? 1 : 0;
  // Must follow the loop, which may just have cleared this layer's flag.
  if (keep >= 0 && keep < engine::kLayerSlots) table.shown[static_cast<size_t>(keep)] = 1;
  engine::engineSetLayerTable(view_->GetWorkspace(), view_->GetPlotContext(), table);
  redrawView();
  FillLayerList();
  // The refill selects the current layer's row, so the user's row is put back.
  m_list.SetCurSel(sel);
}

// Locks every listed layer when none is locked; a single locked or mixed one is enough to make it
// unlock them all. Layers without a row keep their state.
void CLayersDialog::OnLockAll() {
  if (view_ == nullptr) return;
  const int sel = m_list.GetCurSel();
  int locked = 0;
  for (int i = 0; i < m_list.GetCount(); ++i) locked += m_list.GetRow(i)->lockState != 0 ? 1 : 0;
  engine::LayerLockStates locks{};
  engine::EngineContext* workspace = view_->GetWorkspace();
  (void)engine::engineGetLayerLockStates(workspace, false, &locks);
  for (int i = 0; i < m_list.GetCount(); ++i) {
    const int layer = m_list.GetRow(i)->layer;
    if (layer >= 0 && layer < engine::kLayerSlots) locks[static_cast<size_t>(layer)] = locked == 0 ? 1 : 0;
  }
  (void)engine::engineSetLayerLockStates(workspace, false, locks);
  redrawView();
  FillLayerList();
  m_list.SetCurSel(sel);
}

void CLayersDialog::OnOK() {
  // The layer is committed before the stage bar's layer button is updated.
  if (CommitCurrentLayer()) UpdateStageBar();
  if (m_list.LockChanged() && view_ != nullptr) view_->SelectTool(view_->GetCurrentToolId(), 1);
  EndDialog(IDOK);
}

// Closing the window undoes nothing: the selected layer is still made current, and earlier lock
// and visibility changes stay.
void CLayersDialog::OnClose() {
  (void)CommitCurrentLayer();
  UpdateStageBar();
  EndDialog(IDCANCEL);
}

void CLayersDialog::OnPropertiesButton() {
  (void)CommitCurrentLayer();
  UpdateStageBar();
  // The separate result lets the caller tell this way out from OK and cancel.
  EndDialog(kPropertiesResult);
}

LRESULT CLayersDialog::OnListNotify(WPARAM wParam, LPARAM) {
  // Code 2 is a double click and acts like OK; code 1, sent after an ordinary click, needs no
  // action here.
  if (wParam == 2) OnOK();
  return 0;
}

}  // namespace views
