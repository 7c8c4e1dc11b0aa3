/*
 * Lists a design's layers in drawing order and passes what the user does with them on to the
 * workspace. COrderBox holds the rows and the spin's numbers without a window, COverlayOrderBox
 * ties each row to a layer, and CPropertiesOvlDlg copies between these members and the real
 * controls. A notification goes from the control into a member, then to the public handler that
 * does the work, and ShowState writes the members back to the controls. OK, Cancel and the Layers
 * button all pass through FinishEditing.
 */
#include "ui/views/overlay_properties.h"

#include <algorithm>

#include "frontend/app_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_lock_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/overlay_order_entries.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/controls/stage_bar.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/des_view.h"
#include "ui/views/layer_rules.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr DWORD kListNotify = 0x0001;             // LBS_NOTIFY
constexpr DWORD kListNoIntegralHeight = 0x0100;   // LBS_NOINTEGRALHEIGHT
constexpr DWORD kSpinArrowKeys = 0x0020;          // UDS_ARROWKEYS
constexpr DWORD kSpinHorizontal = 0x0040;         // UDS_HORZ
constexpr int kMainDesignText = 22128;
constexpr int kDeletedText = 18387;
constexpr int kInvalidNameText = 21966;
constexpr int kSameNameBefore = 21881;
constexpr int kSameNameAfter = 21882;
constexpr int kProductTitle = 110;
constexpr int kMaxNameLength = 131;
constexpr int kMainClass = 0;
constexpr int kDiagramClass = 11;
constexpr int kOutsideGraphicsClass = 12;
constexpr int kOutputClass = 13;
constexpr int kHiddenClass = 98;
constexpr int kDeletedClass = 99;
constexpr int kChangeLayerClassCommand = 26099;
// The classes the class list offers, in its order.
constexpr int kOfferedClasses[] = {1, 2, 3, 4, 5, 6, 7, 16, 8, 17, 9, 10, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25};

// Strips blanks only, not tabs; a text of nothing but blanks gives an empty string, which the name
// check and SetLayerNameVariable both rely on.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The name a layer is checked under: "S" stands for the main design's text;
// others are trimmed with runs of blanks reduced to one.
std::string checkedName(const std::string& name) {
  if (name == "S") return LoadResourceString(kMainDesignText);
  std::string out = trimmed(name);
  // The search starts again after each single erase, so longer runs shrink step by step: three
  // blanks become two, then one.
  for (size_t at = out.find("  "); at != std::string::npos; at = out.find("  ")) out.erase(at, 1);
  return out;
}

}  // namespace

// ---- the order box ----

BOOL COrderBox::Create(const RECT& rect, CWnd* parent, UINT id) {
  (void)rect;
  (void)parent;
  (void)id;
  // No window is made here; the box only records the style, so its rows can be used whether or not
  // the dialog has controls.
  listStyle_ = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | kListNotify | kListNoIntegralHeight;
  return TRUE;
}

BOOL COrderBox::CreateSpin(const RECT& rect, CWnd* parent, UINT id, bool horizontal) {
  (void)parent;
  (void)id;
  spinRect_ = rect;
  spinStyle_ = WS_CHILD | WS_VISIBLE | kSpinArrowKeys | (horizontal ? kSpinHorizontal : 0);
  return TRUE;
}

// Sets the selection and the whole spin range together. With 5 rows and row 1 selected the spin
// gets lower 4, upper 0 and position 1; an empty list gives a lower end of -1.
void COrderBox::SelectRow(int row) {
  SetCurSel(row);
  spinLower_ = GetCount() - 1;
  spinUpper_ = 0;
  spinPos_ = row;
}

// Copies the selection alone; the range stays as the last SelectRow left it.
void COrderBox::SyncSpin() { spinPos_ = curSel_; }

void COrderBox::OnSpinDelta(int delta, LRESULT* result) {
  if (delta <= 0)
    MoveUp();
  else
    MoveDown();
  if (result != nullptr) *result = 0;
}

int COrderBox::AddString(const std::string& text, void* data) {
  rows_.emplace_back(text, data);
  return GetCount() - 1;
}

void COrderBox::InsertString(int row, const std::string& text, void* data) {
  // A row beyond the end is clamped, so the text is appended. The selection index is not shifted,
  // which is why the move methods call SelectRow afterwards.
  const int at = std::clamp(row, 0, GetCount());
  rows_.insert(rows_.begin() + at, {text, data});
}

void COrderBox::DeleteString(int row) {
  if (row < 0 || row >= GetCount()) return;
  rows_.erase(rows_.begin() + row);
  // The selection keeps its index, which now means the row that followed; it is dropped only when
  // that index no longer exists.
  if (curSel_ >= GetCount()) curSel_ = -1;
}

void COrderBox::ResetContent() {
  rows_.clear();
  curSel_ = -1;
}

// Moves by inserting a copy and deleting the original. For row 2 of A B C, C is inserted at 1,
// giving A C B C, and the original, pushed to index 3, is deleted, leaving A C B.
void COrderBox::MoveUp() {
  const int r = curSel_;
  if (r <= 0 || r >= GetCount()) return;
  // Taken by value, since the insertion shifts or reallocates rows_ and a reference into it would
  // not survive.
  const auto moved = rows_[static_cast<size_t>(r)];
  InsertString(r - 1, moved.first, moved.second);
  DeleteString(r + 1);
  SelectRow(r - 1);
  // Called last, because COverlayOrderBox::RowMoved reads the layers from the rows' new places.
  RowMoved(r, r - 1);
}

void COrderBox::MoveDown() {
  const int r = curSel_;
  if (r < 0 || r >= GetCount() - 1) return;
  const auto moved = rows_[static_cast<size_t>(r)];
  // The copy goes behind the next row, and the original keeps index r until it is deleted. For row
  // 0 of A B C this gives A B A C, then B A C.
  InsertString(r + 2, moved.first, moved.second);
  DeleteString(r);
  SelectRow(r + 1);
  RowMoved(r, r + 1);
}

// ---- the layer rows ----

std::string COverlayOrderBox::shownText(const LayerRow& layerRow) const {
  // The mark for a deleted layer is added to the shown text only; the LayerRow keeps the bare
  // name, so GetRowName never returns the mark.
  if (layerRow.layerClass != kDeletedClass) return layerRow.text;
  return layerRow.text + " (" + LoadResourceString(kDeletedText) + " )";
}

int COverlayOrderBox::AddRow(const std::string& text, int layer, int layerClass) {
  // The list row holds a raw pointer to the LayerRow. Since owned_ stores unique_ptrs, the records
  // keep their addresses while the vector grows.
  owned_.push_back(std::make_unique<LayerRow>(text, 0, false, layerClass, layer));
  return AddString(shownText(*owned_.back()), owned_.back().get());
}

// An index without a row gives layer 0, class 0 or an empty name. Layer 0 and class 0 are also the
// main design's values, so a caller that must tell them apart has to check the index itself.
int COverlayOrderBox::GetRowLayer(int index) const { return row(index) != nullptr ? row(index)->layer : 0; }
int COverlayOrderBox::GetRowClass(int index) const { return row(index) != nullptr ? row(index)->layerClass : 0; }
std::string COverlayOrderBox::GetRowName(int index) const { return row(index) != nullptr ? row(index)->text : std::string(); }

void COverlayOrderBox::SetRowClass(int index, int layerClass) {
  if (LayerRow* r = row(index)) r->layerClass = layerClass;
}

void COverlayOrderBox::RenameRow(int index, const std::string& name) {
  LayerRow* r = row(index);
  if (r == nullptr) return;
  // The record gets the bare name and the list the shown form, so both change together here,
  // unlike SetText, which touches the list text alone.
  r->text = name;
  SetText(index, shownText(*r));
  SetCurSel(index);
}

void COverlayOrderBox::RowMoved(int from, int to) {
  if (view_ == nullptr) return;
  // The rows have already changed places, so the moved layer is found at `to` and the one it
  // passed at `from`.
  engine::engineSwapLayerOrder(view_->GetWorkspace(), view_->GetPlotContext(), GetRowLayer(to), GetRowLayer(from));
}

void COverlayOrderBox::Clear() {
  // The rows go first, as their data pointers refer to the records freed next.
  ResetContent();
  owned_.clear();
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CPropertiesOvlDlg, CDialog)

BEGIN_MESSAGE_MAP(CPropertiesOvlDlg, CDialog)
  ON_COMMAND(CPropertiesOvlDlg::kLayersButton, &CPropertiesOvlDlg::OnLayersButton)
  ON_COMMAND(CPropertiesOvlDlg::kShowDeletedCheck, &CPropertiesOvlDlg::OnShowDeletedClicked)
  ON_COMMAND(CPropertiesOvlDlg::kHiddenButton, &CPropertiesOvlDlg::OnHiddenButton)
  ON_LBN_SELCHANGE(CPropertiesOvlDlg::kListId, &CPropertiesOvlDlg::OnListBoxSelChange)
  ON_EN_CHANGE(CPropertiesOvlDlg::kNameEdit, &CPropertiesOvlDlg::OnNameEditChange)
  ON_EN_KILLFOCUS(CPropertiesOvlDlg::kNameEdit, &CPropertiesOvlDlg::OnNameEditKillFocus)
  ON_CBN_SELCHANGE(CPropertiesOvlDlg::kClassCombo, &CPropertiesOvlDlg::OnClassComboChange)
  ON_NOTIFY(UDN_DELTAPOS, CPropertiesOvlDlg::kSpinId, &CPropertiesOvlDlg::OnSpin)
END_MESSAGE_MAP()

int32_t& CPropertiesOvlDlg::ShowDeletedSetting() {
  // One value for the whole process: the constructor starts from it and OnShowDeleted writes it,
  // so the choice outlives the dialog.
  static int32_t showDeleted = 0;
  return showDeleted;
}

CPropertiesOvlDlg::CPropertiesOvlDlg(CCadView* view, CWnd* parent)
    : CDialog(IDD, parent), m_showDeleted(ShowDeletedSetting()), view_(view) {}

void CPropertiesOvlDlg::disableEdits() {
  m_nameEnabled = false;
  m_classEnabled = false;
}

BOOL CPropertiesOvlDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetView(view_);
  RECT listRect{};
  RECT dialogUnits{7, 7, 127, 157};  // the list's place in the template
  // Turns the template's dialog units into pixels; the spin is then placed one pixel to the right
  // of the list, 12 pixels wide.
  MapDialogRect(&dialogUnits);
  listRect = dialogUnits;
  (void)m_list.Create(listRect, this, kListId);
  const RECT spinRect{listRect.right + 1, listRect.top, listRect.right + 13, listRect.bottom};
  (void)m_list.CreateSpin(spinRect, this, kSpinId, false);
  if (GetSafeHwnd() != nullptr) (void)m_spin.Create(m_list.SpinStyle(), spinRect, this, kSpinId);
  FillLayerList();
  m_classChoices.clear();
  // The combo box is filled from m_classChoices in the same order, because OnClassSelChange uses
  // the combo's index directly as an index into that vector.
  for (int layerClass : kOfferedClasses) m_classChoices.emplace_back(LayerClassText(layerClass), layerClass);
  if (auto* classes = dynamic_cast<CComboBox*>(GetDlgItem(kClassCombo))) {
    classes->ResetContent();
    for (const auto& [text, code] : m_classChoices) (void)classes->AddString(text);
  }
  m_list.SyncSpin();
  disableEdits();
  UpdateControls();
  ShowState();
  // Under the stage bar's layers button when the frame has one; the
  // dialog keeps its size.
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CStageBar* bar = frame != nullptr && view_ != nullptr ? frame->GetActiveStageBar() : nullptr;
  POINT corner{};
  if (bar != nullptr && GetSafeHwnd() != nullptr && bar->ButtonCornerOnScreen(1007, &corner))
    SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

void CPropertiesOvlDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each exchange depends on its control being there, so UpdateData leaves the member untouched
  // when the control does not exist.
  if (GetDlgItem(kNameEdit) != nullptr) {
    DDX_Text(pDX, kNameEdit, m_name);
    DDV_MaxChars(pDX, m_name, static_cast<int>(kMaxNameLength));
  }
  if (GetDlgItem(kClassCombo) != nullptr) DDX_CBString(pDX, kClassCombo, m_classText);
  if (GetDlgItem(kShowDeletedCheck) != nullptr) {
    int shown = m_showDeleted;
    DDX_Check(pDX, kShowDeletedCheck, shown);
    m_showDeleted = shown;
  }
}

void CPropertiesOvlDlg::ShowState() {
  if (GetSafeHwnd() == nullptr) return;
  // Writing the edit's text sends a change notification. Without this flag the handler would read
  // the controls back half written and call ShowState again.
  showing_ = true;
  if (auto* rows = dynamic_cast<CListBox*>(GetDlgItem(kListId))) {
    rows->ResetContent();
    for (int i = 0; i < m_list.GetCount(); ++i) (void)rows->AddString(m_list.GetText(i));
    (void)rows->SetCurSel(m_list.GetCurSel());
  }
  if (CWnd* name = GetDlgItem(kNameEdit)) name->EnableWindow(m_nameEnabled ? TRUE : FALSE);
  if (CWnd* classes = GetDlgItem(kClassCombo)) classes->EnableWindow(m_classEnabled ? TRUE : FALSE);
  if (m_spin.GetSafeHwnd() != nullptr) {
    // The lower end is the larger number, so the up arrow lowers the position and sends a negative
    // delta, which OnSpinDelta takes as a move up.
    m_spin.SetRange(m_list.SpinLower(), m_list.SpinUpper());
    (void)m_spin.SetPos(m_list.SpinPos());
  }
  (void)UpdateData(FALSE);
  showing_ = false;
}

void CPropertiesOvlDlg::OnListBoxSelChange() {
  auto* rows = dynamic_cast<CListBox*>(GetDlgItem(kListId));
  if (showing_ || rows == nullptr) return;
  m_list.SetCurSel(rows->GetCurSel());
  OnSelChangeList();
  ShowState();
}

void CPropertiesOvlDlg::OnNameEditChange() {
  if (showing_) return;
  (void)UpdateData(TRUE);
  OnNameChange();
  ShowState();
}

void CPropertiesOvlDlg::OnNameEditKillFocus() {
  if (showing_) return;
  (void)UpdateData(TRUE);
  OnNameKillFocus();
  ShowState();
}

void CPropertiesOvlDlg::OnClassComboChange() {
  auto* classes = dynamic_cast<CComboBox*>(GetDlgItem(kClassCombo));
  if (showing_ || classes == nullptr) return;
  OnClassSelChange(classes->GetCurSel());
  ShowState();
}

void CPropertiesOvlDlg::OnSpin(NMHDR* header, LRESULT* result) {
  // The order box moves the row and sets the spin where the row is.
  OnSpinDelta(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  ShowState();
  // A nonzero result keeps the spin control from applying the delta itself; ShowState has already
  // set its position.
  if (result != nullptr) *result = 1;
}

void CPropertiesOvlDlg::OnShowDeletedClicked() {
  (void)UpdateData(TRUE);
  OnShowDeleted();
  ShowState();
}

void CPropertiesOvlDlg::FillLayerList() {
  m_list.Clear();
  if (view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  std::array<int32_t, engine::kLayerSlots> order{};
  const int count = engine::engineGetLayerDrawingOrder(workspace, &order);
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view_->GetPlotContext(), &table);
  // The count serves as the highest index, so a count of 3 visits slots 0 to 3; the second test
  // keeps the index inside the array.
  for (int i = 0; i <= count && i < engine::kLayerSlots; ++i) {
    const int layer = order[static_cast<size_t>(i)];
    if (layer < 0 || layer > table.count) continue;
    const int layerClass = table.classes[static_cast<size_t>(layer)];
    // Hidden layers are never listed, deleted ones only while the check box is set.
    if (layerClass == kHiddenClass || (layerClass == kDeletedClass && m_showDeleted == 0)) continue;
    const std::string& name = table.names[static_cast<size_t>(layer)];
    // The main design is stored as "S" but shown under its resource text, and its row is tied to
    // layer 0.
    if (name == "S")
      (void)m_list.AddRow(LoadResourceString(kMainDesignText), 0, layerClass);
    else
      (void)m_list.AddRow(name, layer, layerClass);
  }
  selectLayerRow(workspace != nullptr ? workspace->currentLayer : 0);
}

void CPropertiesOvlDlg::selectLayerRow(int layer) {
  int row = 0;
  for (int i = 0; i < m_list.GetCount(); ++i)
    if (m_list.GetRowLayer(i) == layer) {
      row = i;
      break;
    }
  // An empty list selects -1, that is, nothing.
  m_list.SelectRow(m_list.GetCount() > 0 ? row : -1);
}

// With no row selected this returns without touching the enabled flags, so callers run
// disableEdits first to leave the edits off in that case.
void CPropertiesOvlDlg::UpdateControls() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  const int layerClass = m_list.GetRowClass(row);
  m_name = m_list.GetRowName(row);
  m_classText = LayerClassText(layerClass);
  // Three cases: the main design and deleted layers can be neither renamed nor reclassed, classes
  // 11, 12 and 13 can only be renamed, and the rest allow both.
  if (layerClass == kMainClass || layerClass == kDeletedClass) {
    m_nameEnabled = false;
    m_classEnabled = false;
  } else if (layerClass == kDiagramClass || layerClass == kOutsideGraphicsClass || layerClass == kOutputClass) {
    m_nameEnabled = true;
    m_classEnabled = false;
  } else {
    m_nameEnabled = true;
    m_classEnabled = true;
  }
  m_hiddenButtonText = LoadResourceString(layerClass == kDeletedClass ? 18392 : 18391);
  m_hiddenButtonEnabled = layerClass != kMainClass;
}

void CPropertiesOvlDlg::OnSelChangeList() {
  m_list.SyncSpin();
  disableEdits();
  UpdateControls();
}

// Runs while the user types and changes only the list's text. The row's record and the workspace
// variable wait for OnNameKillFocus, so an unfinished name is not stored.
void CPropertiesOvlDlg::OnNameChange() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  if (m_name.size() > kMaxNameLength) m_name.resize(kMaxNameLength);
  m_list.SetText(row, m_name);
  m_list.SetCurSel(row);
}

void CPropertiesOvlDlg::SetLayerNameVariable(int layer) {
  const int row = m_list.GetCurSel();
  if (row < 0 || view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  // Layer 12, for example, keeps its name in the variable "O12N$".
  const std::string variable = "O" + std::to_string(layer) + "N$";
  if (!m_name.empty()) {
    (void)engine::engineSetStringVariable(workspace, variable, m_name);
    m_list.RenameRow(row, m_name);
    return;
  }
  // An empty name is not stored; the row and the edit go back to the name the workspace holds.
  std::string stored;
  (void)engine::engineGetStringVariable(workspace, variable, stored);
  m_list.RenameRow(row, stored);
  m_name = stored;
}

void CPropertiesOvlDlg::OnNameKillFocus() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  if (m_name.size() > kMaxNameLength) m_name.resize(kMaxNameLength);
  // Trimming comes before storing, so a name of blanks only becomes empty and brings the stored
  // name back.
  m_name = trimmed(m_name);
  SetLayerNameVariable(m_list.GetRowLayer(row));
}

void CPropertiesOvlDlg::OnClassSelChange(int index) {
  const int row = m_list.GetCurSel();
  if (row < 0 || index < 0 || index >= static_cast<int>(m_classChoices.size()) || view_ == nullptr) return;
  const int code = m_classChoices[static_cast<size_t>(index)].second;
  m_classText = m_classChoices[static_cast<size_t>(index)].first;
  // The row's class and the workspace's class are set together, as UpdateControls and
  // FinishEditing read the class from the row.
  m_list.SetRowClass(row, code);
  (void)engine::engineSetLayerClass(view_->GetWorkspace(), m_list.GetRowLayer(row), code);
  TrackFeatureStart(view_, "Change Layer Class", kChangeLayerClassCommand);
}

void CPropertiesOvlDlg::OnSpinDelta(int delta) {
  if (view_ == nullptr) return;
  // Read before the move, since the swap changes the drawing order; the remap calls below need the
  // numbers from before it.
  engine::LayerSectionNumbers before{};
  engine::engineGetLayerSections(view_->GetWorkspace(), view_->GetPlotContext(), &before);
  LRESULT result = 0;
  m_list.OnSpinDelta(delta, &result);
  // Every design view of the document keeps showing the same layers.
  auto* qnView = dynamic_cast<CQNView*>(view_);
  CDocument* document = qnView != nullptr ? qnView->GetDocument() : nullptr;
  // Without a document only this dialog's view is remapped.
  if (document == nullptr) {
    engine::engineRemapLayerFilter(view_->GetWorkspace(), view_->GetPlotContext(), before);
    return;
  }
  for (CView* each : document->views())
    if (auto* design = dynamic_cast<CDesView*>(each))
      engine::engineRemapLayerFilter(design->GetWorkspace(), design->GetPlotContext(), before);
}

// Expects m_showDeleted to hold the new state already, as FillLayerList filters by it. Refilling
// also moves the selection back to the workspace's current layer.
void CPropertiesOvlDlg::OnShowDeleted() {
  FillLayerList();
  m_list.SyncSpin();
  disableEdits();
  UpdateControls();
  ShowDeletedSetting() = m_showDeleted;
}

// Checks the names first, then makes the selected layer current and sets which layers are shown. A
// failed check returns before any of the layer changes.
void CPropertiesOvlDlg::FinishEditing() {
  if (view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view_->GetPlotContext(), &table);
  // Indexed by layer number, so names[i] and table.classes[i] describe the same layer, whatever
  // its place in the list.
  std::vector<std::string> names;
  for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i)
    names.push_back(checkedName(table.names[static_cast<size_t>(i)]));
  // Selects the layer a message is about, so its name is in the controls' members when the message
  // appears.
  const auto pointAt = [&](int layer) {
    selectLayerRow(layer);
    m_list.SyncSpin();
    disableEdits();
    UpdateControls();
  };
  const std::string title = LoadResourceString(kProductTitle);
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty()) continue;
    pointAt(static_cast<int>(i));
    (void)ShowMessageBox(LoadResourceString(kInvalidNameText), title, MB_ICONINFORMATION, this);
    m_nameFocused = true;
    return;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    if (table.classes[i] == kDeletedClass) continue;
    // Counts the later layers of the same name, leaving out deleted ones. Three layers with one
    // name give 2 here and 3 in the message; only the first such name is reported.
    int later = 0;
    for (size_t j = i + 1; j < names.size(); ++j)
      if (table.classes[j] != kDeletedClass && names[j] == names[i]) ++later;
    if (later == 0) continue;
    const std::string text = LoadResourceString(kSameNameBefore) + " " + std::to_string(1 + later) + " " +
                             LoadResourceString(kSameNameAfter) + "\n" + names[i];
    pointAt(static_cast<int>(i));
    (void)ShowMessageBox(text, title, MB_ICONINFORMATION, this);
    return;
  }
  int row = m_list.GetCurSel();
  const int selectedClass = m_list.GetRowClass(row);
  // Layers of these classes are not made current; the main design's row takes their place when it
  // is listed.
  if (selectedClass == kOutsideGraphicsClass || selectedClass == kDeletedClass || selectedClass == kHiddenClass) {
    for (int i = 0; i < m_list.GetCount(); ++i)
      if (m_list.GetRowClass(i) == kMainClass) {
        row = i;
        break;
      }
  }
  bool hasMain = false;
  for (int i = 0; i < m_list.GetCount(); ++i) hasMain = hasMain || m_list.GetRowClass(i) == kMainClass;
  const int layer = m_list.GetRowLayer(row);
  if (hasMain && row >= 0) ActivateLayer(view_, layer, true);
  (void)engine::engineGetLayerTable(workspace, view_->GetPlotContext(), &table);
  const int rowClass = m_list.GetRowClass(row);
  if (rowClass != kDiagramClass && rowClass != kOutputClass) {
    // The diagram and output layers are switched off.
    for (int i = 0; i <= table.count && i < engine::kLayerSlots; ++i)
      if (table.classes[static_cast<size_t>(i)] == kDiagramClass || table.classes[static_cast<size_t>(i)] == kOutputClass)
        table.shown[static_cast<size_t>(i)] = 0;
  }
  // Comes after the switching off, so the chosen layer ends up shown in every case.
  if (layer >= 0 && layer < engine::kLayerSlots) table.shown[static_cast<size_t>(layer)] = 1;
  ApplyLayerTableToView(workspace, view_->GetPlotContext(), table);
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    if (CStageBar* bar = frame->GetActiveStageBar()) (void)bar->UpdateLayerButton();
  auto* qnView = dynamic_cast<CQNView*>(view_);
  if (documents::CQNDoc* document = qnView != nullptr ? qnView->GetQNDocument() : nullptr)
    document->NotifyChanged(qnView, 0);
}

void CPropertiesOvlDlg::OnOK() {
  FinishEditing();
  EndDialog(IDOK);
}

// Cancel takes nothing back, since edits have already reached the workspace; it differs from OK
// only in the dialog's result.
void CPropertiesOvlDlg::OnCancel() {
  FinishEditing();
  EndDialog(IDCANCEL);
}

void CPropertiesOvlDlg::OnLayersButton() {
  FinishEditing();
  // The button's own id is the result, which lets the caller tell this ending from OK and Cancel.
  EndDialog(static_cast<int>(kLayersButton));
}

}  // namespace views
