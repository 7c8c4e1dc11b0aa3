// The information area of the canvas control window (canvas_control_bar.h):
// its controls, their layout below the parts tree, what they show for the
// selected node, and the commits of a typed copy count and of a part's
// description.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/canvas_sheet_entries.h"
#include "frontend/evaluation_entries.h"
#include "frontend/part_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/viewcore/keypad_dlg.h"
#include "ui/views/canvas_control_bar.h"
#include "ui/views/canvas_queries.h"
#include "ui/views/canvas_view.h"

namespace views {

namespace {

constexpr UINT kNotForManufacturingText = 19767;
constexpr UINT kManufacturingText = 19766;
constexpr UINT kCanvasTypeText = 19716;
constexpr UINT kHardwareDescriptionText = 19983;
constexpr UINT kProductDescriptionText = 20698;
constexpr UINT kValueAboveZeroMessage = 22325;
constexpr UINT kInvalidExpressionMessage = 22238;
constexpr UINT kCopyRangeMessage = 19781;
constexpr UINT kReplaceFormulaMessage = 20331;
constexpr int kSetCopiesEvent = 29661;
constexpr UINT kCalculatorIcon = 13155;

// None of these styles has WS_VISIBLE, so the controls stay hidden until a node is selected and
// its section is shown.
constexpr DWORD kEditStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_TABSTOP | BS_MULTILINE;
constexpr DWORD kLabelStyle = WS_CHILD;

// The text of a part type for the field when it has no entry of its own.
UINT partTypeText(int partType) {
  // Types 0 and 1 are absent because RefreshControlWindow adds list entries for them; 0 stands for
  // a type without a text.
  switch (partType) {
    case 2: return 19774;
    case 3: return 19775;
    case 4: return 18501;
    case 5: return 19981;
    case 6: return 20304;
    case 7: return 20691;
    default: return 0;
  }
}

std::string label(UINT id) { return LoadResourceString(id) + ":"; }

std::string countText(int count) { return std::to_string(count); }

// The copy-count text of the part, or its count when it has none.
std::string shownCopies(const PartNodeRecord& part) {
  return part.copyCountText.empty() ? countText(part.copyCount) : part.copyCountText;
}

std::string trimmed(const std::string& text) {
  // A text of nothing but blanks gives an empty string, which CommitCopies refuses where it
  // expects an expression.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool holdsName(const std::string& text) {
  // One ASCII letter is enough to make the text a formula that is kept as typed. "2*3" has none,
  // so it is stored as its value, while "n+1" is stored as text.
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The flag tells typed text from text put in by this code. The commits store nothing without it,
// so fillPartNode and fillLayoutSheet clear it after filling an edit that can be committed.
bool modified(CEdit& edit) { return edit.SendMessage(EM_GETMODIFY, 0, 0) != 0; }
void setModified(CEdit& edit, bool on) { (void)edit.SendMessage(EM_SETMODIFY, on ? 1 : 0, 0); }

// A typed count rounded to a whole number, the value first brought into the
// range of the count so that no value is truncated outside it.
int32_t roundedCount(float value) {
  // Only NaN differs from itself. It becomes 0, which CommitCopies refuses as below 1.
  if (!(value == value)) return 0;
  // Adding a half and cutting off the fraction rounds positive values: 2.4 becomes 2.9 and then 2,
  // 2.5 becomes 3. The clamp keeps the cast defined for huge or infinite values.
  const double clamped = std::clamp(static_cast<double>(value) + 0.5, -2147483647.0, 2147483647.0);
  return static_cast<int32_t>(clamped);
}

void show(CWnd& control, bool on) {
  if (control.GetSafeHwnd() != nullptr) (void)control.ShowWindow(on ? SW_SHOW : SW_HIDE);
}
void enable(CWnd& control, bool on) {
  if (control.GetSafeHwnd() != nullptr) (void)control.EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

// The part type field is a drop-down whose text stays read-only: it shows
// the type of a part that has no entry of its own without a selection.
BEGIN_MESSAGE_MAP(CTabEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

LRESULT CTabEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Asking for all keys keeps dialog navigation from taking RETURN, which would then not reach
  // OnChar.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CEdit::DefWindowProc(message, wParam, lParam);
  return CEdit::DefWindowProc(message, wParam, lParam);
}

void CTabEdit::OnChar(UINT ch, UINT, UINT) {
  CWnd* parent = GetParent();
  if (parent != nullptr && ch == VK_RETURN) {
    (void)parent->SendMessage(kEditReturnMessage, GetDlgCtrlID(), 0);
    // Returning without Default keeps the character out of the edit; the parent has already acted
    // on it.
    return;
  }
  if (parent != nullptr && ch == ' ' && keypad_) {
    (void)parent->SendMessage(kEditSpaceMessage, GetDlgCtrlID(), 0);
    return;
  }
  Default();
}

bool CCanvasControlWnd::createInformationControls() {
  // The rectangle is a placeholder; layoutInformation gives the controls their real places.
  const CRect none(0, 0, 10, 10);
  const auto makeLabel = [&](CStatic& control, UINT text) {
    return control.Create(label(text), kLabelStyle, none, this) != FALSE;
  };
  const auto makeEdit = [&](CEdit& control, UINT id, bool readOnly) {
    if (!control.Create(kEditStyle | (readOnly ? ES_READONLY : 0), none, this, id)) return false;
    return true;
  };
  const auto makeButton = [&](CButton& control, const std::string& caption, UINT id) {
    return control.Create(caption, kButtonStyle, none, this, id) != FALSE;
  };
  // The part section.
  bool made = makeLabel(typeLabel_, 19765) &&
              partType_.Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWN, none, this, kPartTypeId) &&
              makeLabel(copiesLabel_, 19935) && makeButton(copiesInfo_, LoadResourceString(20332), kCopiesInfoId) &&
              makeEdit(copies_, kCopiesId, false) && makeButton(calculator_, "", kCalculatorId) &&
              makeLabel(caliperLabel_, 23925) && makeEdit(partCaliper_, kPartCaliperId, true) &&
              makeLabel(boardCodeLabel_, 19984) && makeEdit(boardCode_, kPartBoardCodeId, true) &&
              makeButton(boardButton_, "...", kPartBoardButtonId) && makeLabel(hardwareLabel_, 19983) &&
              makeEdit(hardwareDescription_, kPartBoardCodeId, true) && makeLabel(proxyLabel_, 24927) &&
              makeEdit(proxy_, kProxyListId, true) && makeButton(createProxy_, LoadResourceString(20097), kCreateProxyId) &&
              makeLabel(boardDescriptionLabel_, 24590) && makeEdit(boardDescription_, kPartBoardDescriptionId, true) &&
              makeButton(database_, LoadResourceString(24589) + "...", kPartDatabaseId);
  // The sheet section.
  made = made && makeLabel(sheetsLabel_, 19799) && makeEdit(sheets_, kSheetsId, false) &&
         makeLabel(sheetWidthLabel_, 19785) && makeEdit(sheetWidth_, kSheetWidthId, false) &&
         makeLabel(sheetHeightLabel_, 19784) && makeEdit(sheetHeight_, kSheetHeightId, false) &&
         summary_.Create("", kLabelStyle | SS_NOTIFY, none, this) &&
         makeButton(sheetProperties_, LoadResourceString(19846), kSheetPropertiesId) &&
         makeButton(layoutInformation_, LoadResourceString(29653), kLayoutInformationId) &&
         makeButton(recalculate_, LoadResourceString(19845), kRecalculateId) &&
         makeButton(sheetDatabase_, LoadResourceString(24589), kSheetDatabaseId);
  // The board section.
  made = made && makeLabel(boardCaliperLabel_, 23925) && makeEdit(boardCaliper_, kBoardCaliperId, true) &&
         makeLabel(boardCodeNodeLabel_, 19984) && makeEdit(boardNodeCode_, kBoardCodeId, true) &&
         makeButton(changeBoard_, "...", kChangeBoardId) && makeLabel(boardDescriptionNodeLabel_, 24590) &&
         makeEdit(boardNodeDescription_, kBoardDescriptionId, true) && makeLabel(insideLossLabel_, 18039) &&
         makeEdit(insideLoss_, kInsideLossId, true) && makeLabel(outsideGainLabel_, 18040) &&
         makeEdit(outsideGain_, kOutsideGainId, true);
  // The && chains stop at the first control that cannot be made. The false return passes through
  // CreateControls to makeControlWindow, which destroys the window along with the controls already
  // made.
  if (!made) return false;
  calculator_.SetIcon(pal::LoadIconResource(kCalculatorIcon));
  // Only the copies edit gets the flag, so a space typed in the sheets edit remains an ordinary
  // character.
  copies_.SetKeypadFlag(true);
  enable(partType_, false);
  return true;
}

// The three sections share the space below the tree, bottom up; only the
// section of the selected node is shown.
void CCanvasControlWnd::layoutInformation(const CRect& client) {
  if (partType_.GetSafeHwnd() == nullptr) return;
  // The scale is recovered from the margin: a margin of 9 gives 1.5, and so a row of 25, a field
  // of 105 and a button of 31 pixels.
  const double x = std::max(1.0, margin() / 6.0);
  const int m = margin();
  const int row = static_cast<int>(17 * x);
  const int field = static_cast<int>(70 * x);
  const int button = static_cast<int>(21 * x);
  const int left = client.left + m;
  // In a pane narrower than its two margins the right edge is still one pixel past the left, so
  // the width stays positive.
  const int right = std::max(left + 1, static_cast<int>(client.right) - m);
  const int width = right - left;
  int y = client.bottom - m;
  const auto place = [&](CWnd& control, int l, int top, int w, int h) { control.MoveWindow(l, top, std::max(1, w), h); };
  // The part section.
  y -= button;
  // y moves upward from the bottom, so a row's height is subtracted before the row is placed.
  // Controls given the same place are alternatives, of which fillPartNode shows at most one;
  // showing both would make them overlap.
  place(database_, left, y, width, button);
  place(createProxy_, left, y, width, button);
  y -= row + 3;
  place(boardDescription_, left, y, width, row);
  place(proxy_, left, y, width, row);
  y -= row;
  place(boardDescriptionLabel_, left, y, width, row);
  place(proxyLabel_, left, y, width, row);
  y -= row + 3;
  place(hardwareDescription_, left, y, width, row);
  place(boardCode_, left, y, width - button, row);
  place(boardButton_, right - button, y, button, row);
  y -= row;
  place(boardCodeLabel_, left, y, width, row);
  place(hardwareLabel_, left, y, width, row);
  y -= row + 3;
  place(copiesLabel_, left, y, width - field - button, row);
  place(caliperLabel_, left, y, width - field, row);
  place(copiesInfo_, right - field - 2 * button, y, button, row);
  // The copies edit leaves room for the calculator button: at scale 1 with the right edge at 200
  // it runs from 130 to 179 and the button from 179 to 200. The caliper, shown instead for the
  // canvas, takes the whole 130 to 200.
  place(copies_, right - field, y, field - button, row);
  place(calculator_, right - button, y, button, row);
  place(partCaliper_, right - field, y, field, row);
  y -= row + 3;
  place(partType_, left, y, width, row);
  y -= row;
  place(typeLabel_, left, y, width, row);
  const int sectionTop = y;
  // The sheet section.
  int s = client.bottom - m;
  // The list is in bottom-up order, so the last button named ends up highest; the edits below
  // follow the same order and put the sheet count on top.
  for (CButton* b : {&sheetDatabase_, &recalculate_, &layoutInformation_, &sheetProperties_}) {
    s -= button;
    place(*b, left, s, width, button);
    s -= static_cast<int>(3 * x);
  }
  s -= row;
  place(summary_, left, s, width, row - 3);
  for (auto [fieldEdit, fieldLabel] : {std::pair<CEdit*, CStatic*>{&sheetHeight_, &sheetHeightLabel_},
                                       {&sheetWidth_, &sheetWidthLabel_},
                                       {&sheets_, &sheetsLabel_}}) {
    s -= row + 3;
    place(*fieldLabel, left, s, width - field, row);
    place(*fieldEdit, right - field, s, field, row);
  }
  // The board section, from the top of the part section down.
  int b = sectionTop;
  // This section is lower than the part section by one button height, 131 against 152 pixels at
  // scale 1. It therefore ends above the bottom margin and needs no limit of its own for the tree.
  for (auto [fieldEdit, fieldLabel] : {std::pair<CEdit*, CStatic*>{&boardCaliper_, &boardCaliperLabel_},
                                       {&insideLoss_, &insideLossLabel_},
                                       {&outsideGain_, &outsideGainLabel_}}) {
    place(*fieldLabel, left, b, width - field, row);
    place(*fieldEdit, right - field, b, field, row);
    b += row + 3;
  }
  place(boardCodeNodeLabel_, left, b, width, row);
  b += row;
  place(boardNodeCode_, left, b, width - button, row);
  place(changeBoard_, right - button, b, button, row);
  b += row + 3;
  place(boardDescriptionNodeLabel_, left, b, width, row);
  b += row;
  place(boardNodeDescription_, left, b, width, row);
  // The tree ends a margin above the highest section.
  const int top = client.top + 4 * m;
  // Both section tops count even while hidden, so the tree keeps its size when the selection moves
  // to another kind of node. At scale 1 the sheet section takes 173 pixels and the part section
  // 152, so the sheet section decides. In a very short pane the tree's height drops to 0 rather
  // than below it.
  const int bottom = std::max(top, std::min(sectionTop, s) - m);
  tree_.MoveWindow(left, top, width, bottom - top);
}

void CCanvasControlWnd::ShowBoardSection(bool on) {
  for (CWnd* c : std::initializer_list<CWnd*>{&boardCaliperLabel_, &boardCaliper_, &boardCodeNodeLabel_, &boardNodeCode_,
                                              &changeBoard_, &boardDescriptionNodeLabel_, &boardNodeDescription_,
                                              &insideLossLabel_, &insideLoss_, &outsideGainLabel_, &outsideGain_})
    show(*c, on);
}

void CCanvasControlWnd::ShowPartSection(bool on) {
  for (CWnd* c : std::initializer_list<CWnd*>{&typeLabel_, &partType_, &boardCodeLabel_, &boardCode_,
                                              &boardDescriptionLabel_, &boardDescription_, &boardButton_, &database_,
                                              &copiesLabel_, &copies_, &copiesInfo_, &calculator_})
    show(*c, on);
  // These controls belong to particular nodes and are hidden for either value of the argument. A
  // caller that needs one has to show it after this call.
  for (CWnd* c : std::initializer_list<CWnd*>{&caliperLabel_, &partCaliper_, &hardwareLabel_, &hardwareDescription_,
                                              &proxyLabel_, &proxy_, &createProxy_})
    show(*c, false);
  // Undoes the disabling that fillPartNode left on some of these controls for the previously
  // selected part.
  for (CWnd* c : std::initializer_list<CWnd*>{&copiesLabel_, &copies_, &copiesInfo_, &calculator_, &caliperLabel_,
                                              &partCaliper_})
    enable(*c, true);
}

void CCanvasControlWnd::ShowSheetSection(bool on) {
  for (CWnd* c : std::initializer_list<CWnd*>{&sheetsLabel_, &sheets_, &sheetWidthLabel_, &sheetWidth_,
                                              &sheetHeightLabel_, &sheetHeight_, &summary_})
    show(*c, on);
  // The buttons are hidden even when the section is shown, though layoutInformation keeps their
  // space.
  for (CWnd* c : std::initializer_list<CWnd*>{&recalculate_, &layoutInformation_, &sheetProperties_, &sheetDatabase_})
    show(*c, false);
  if (on && layoutInformation_.GetSafeHwnd() != nullptr)
    layoutInformation_.SetWindowText(LoadResourceString(29653) + "...");
}

void CCanvasControlWnd::ShowLayoutNode() {
  show(recalculate_, false);
  show(layoutInformation_, false);
  // One button serves layout nodes and layout parts, so each of the two methods sets its own
  // caption.
  if (layoutInformation_.GetSafeHwnd() != nullptr) layoutInformation_.SetWindowText(LoadResourceString(29652) + "...");
}

void CCanvasControlWnd::ShowPartType(int partType) {
  for (int i = 0; i < partType_.GetCount(); ++i) {
    // The entry is found by its item data, which holds the type number, so the match does not
    // depend on the order of the list.
    if (static_cast<int>(partType_.GetItemData(i)) == partType) {
      (void)partType_.SetCurSel(i);
      return;
    }
  }
  (void)partType_.SetCurSel(-1);
  // The text has to come after the selection is cleared, since clearing it also empties the text
  // of the field.
  if (partType >= 2 && partType <= 4) partType_.SetWindowText(LoadResourceString(partTypeText(partType)));
}

void CCanvasControlWnd::SelectPart(int ordinal) {
  if (view_ == nullptr || ordinal < 0) return;
  tree_.SelectPartNode(ordinal);
  RefreshControlWindow();
}

void CCanvasControlWnd::RefreshAll() {
  if (view_ == nullptr) return;
  // The tree comes first because the information is read from its selected node.
  tree_.RefreshTree();
  RefreshControlWindow();
}

void CCanvasControlWnd::RefreshControlWindow() {
  if (view_ == nullptr || partType_.GetSafeHwnd() == nullptr) return;
  const PartsTreeNode* node = tree_.NodeOfItem(tree_.GetSelectedItem());
  // Without a usable node the area keeps what it showed last.
  if (node == nullptr || node->data == nullptr) return;
  // The entries are added on the first refresh that has a node. Their item data is the part type,
  // which ShowPartType looks for.
  if (partType_.GetCount() == 0) {
    (void)partType_.SetItemData(partType_.AddString(LoadResourceString(kNotForManufacturingText)), 0);
    (void)partType_.SetItemData(partType_.AddString(LoadResourceString(kManufacturingText)), 1);
  }
  // Hidden for each node first; the canvas branch of fillPartNode is the one place that shows them
  // again.
  show(caliperLabel_, false);
  show(partCaliper_, false);
  const PartsTreeNodeKind kind = PartsTreeModel::GetNodeKind(node);
  if (kind == kHardwareGroup || kind == 5) {
    ShowBoardSection(false);
    ShowPartSection(false);
    ShowSheetSection(false);
    show(recalculate_, false);
    show(layoutInformation_, false);
  }
  if (kind == kBoardNode) {
    ShowBoardSection(true);
    ShowPartSection(false);
    ShowSheetSection(false);
    show(recalculate_, false);
    show(layoutInformation_, false);
    const engine::BoardRecord* board = PartsTreeModel::GetNodeBoard(node);
    // A board node without a record shows empty fields, so the values of the board selected before
    // do not remain.
    boardCaliper_.SetWindowText(board ? FormatLength(board->caliper, -1) : "");
    insideLoss_.SetWindowText(board ? FormatLength(board->insideLoss, -1) : "");
    outsideGain_.SetWindowText(board ? FormatLength(board->outsideGain, -1) : "");
    boardNodeCode_.SetWindowText(board ? board->code : "");
    boardNodeDescription_.SetWindowText(board ? board->description : "");
  }
  if (kind == kLayoutNode && PartsTreeModel::GetNodeLayout(node) != nullptr) {
    ShowBoardSection(false);
    ShowPartSection(false);
    ShowSheetSection(false);
    ShowLayoutNode();
  }
  // The test is for a part record, not for a node kind. A node that has one without being a part
  // node goes to fillPartNode too, which treats it as the canvas.
  if (const PartNodeRecord* part = PartsTreeModel::GetNodePart(node)) {
    ShowBoardSection(false);
    show(recalculate_, false);
    show(layoutInformation_, false);
    fillPartNode(node, *part);
  }
}

void CCanvasControlWnd::fillLayoutSheet(const PartNodeRecord& part) {
  engine::SheetSettings sheet;
  engine::engineGetPartSheet(view_->GetWorkspace(), part.partNumber, &sheet);
  // A factor of zero or less is replaced by 1, which avoids dividing by zero. With a factor of
  // 25.4 a width of 2440 is shown as 96.06.
  const double unit = view_->GetUnitFactor() > 0 ? view_->GetUnitFactor() : 1.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", sheet.width / unit);
  sheetWidth_.SetWindowText(text);
  std::snprintf(text, sizeof text, "%.2f", sheet.height / unit);
  sheetHeight_.SetWindowText(text);
  sheets_.SetWindowText(countText(part.copyCount));
  setModified(sheets_, false);
  // With the edits read-only nothing can be typed, so the flag cleared above stays off and
  // CommitCopies returns at once when the sheets edit loses the focus.
  for (CEdit* e : std::initializer_list<CEdit*>{&sheets_, &sheetWidth_, &sheetHeight_}) (void)e->SetReadOnly(TRUE);
  show(recalculate_, false);
  show(layoutInformation_, false);
  show(sheetDatabase_, false);
}

void CCanvasControlWnd::fillPartNode(const PartsTreeNode* node, const PartNodeRecord& part) {
  const bool isPart = PartsTreeModel::GetNodeKind(node) == kPartNode;
  // The canvas is given type 1 and so passes the branches below, each of which asks for a real
  // part, down to the last one.
  const int type = isPart ? part.partType : 1;
  const auto hidePartControls = [&] {
    for (CWnd* c : std::initializer_list<CWnd*>{&boardCodeLabel_, &boardCode_, &boardDescriptionLabel_,
                                                &boardDescription_, &boardButton_, &database_, &copiesLabel_, &copies_,
                                                &copiesInfo_, &calculator_, &hardwareLabel_, &hardwareDescription_,
                                                &proxyLabel_, &proxy_, &createProxy_})
      show(*c, false);
  };
  // Without a selection the field is left blank, and the caller has to set its text after this
  // call, not before.
  const auto showType = [&](bool withSelection) {
    show(typeLabel_, true);
    show(partType_, true);
    enable(partType_, false);
    if (withSelection) {
      ShowPartType(type);
    } else {
      (void)partType_.SetCurSel(-1);
    }
  };
  // Type 4 is the one case that shows the sheet section; the other types hide it before they are
  // told apart.
  if (isPart && type == 4) {
    ShowPartSection(false);
    ShowSheetSection(true);
    fillLayoutSheet(part);
    return;
  }
  ShowSheetSection(false);
  if (isPart && type == 6) {
    ShowPartSection(false);
    showType(false);
    partType_.SetWindowText(LoadResourceString(partTypeText(6)));
    return;
  }
  if (isPart && (type == 5 || type == 7)) {
    ShowPartSection(true);
    // ShowPartSection has just re-enabled the copies controls and shown the common ones. Hiding
    // them again gives a known start, from which only what this type needs is shown.
    hidePartControls();
    showType(false);
    partType_.SetWindowText(LoadResourceString(partTypeText(type)));
    boardCode_.SetWindowText("");
    boardDescription_.SetWindowText("");
    show(copiesLabel_, true);
    show(copies_, true);
    show(calculator_, true);
    // The count is shown for information: its controls are visible but disabled, and the edit is
    // read-only too.
    enable(copiesLabel_, false);
    enable(copies_, false);
    enable(calculator_, false);
    copies_.SetWindowText(shownCopies(part));
    (void)copies_.SetReadOnly(TRUE);
    setModified(copies_, false);
    hardwareLabel_.SetWindowText(label(type == 5 ? kHardwareDescriptionText : kProductDescriptionText));
    show(hardwareLabel_, true);
    show(hardwareDescription_, true);
    std::string description;
    // The description and the proxy are asked for by ordinal, not by part number, so the number is
    // converted first.
    const int ordinal = engine::engineCountUndeletedParts(view_->GetWorkspace(), part.partNumber);
    (void)engine::engineGetPartDescription(view_->GetWorkspace(), ordinal, description);
    hardwareDescription_.SetWindowText(description);
    // From here only typing sets the flag again and lets CommitDescription store the text. That
    // can happen for type 7 alone, as the edit is read-only for type 5.
    setModified(hardwareDescription_, false);
    (void)hardwareDescription_.SetReadOnly(type == 5 ? TRUE : FALSE);
    if (type == 5) {
      std::string proxy;
      int32_t number = 0;
      (void)engine::engineGetPartProxy(view_->GetWorkspace(), ordinal, proxy, number);
      proxy_.SetWindowText(proxy);
      show(proxyLabel_, true);
      show(proxy_, true);
    }
    return;
  }
  if (isPart && (type == 2 || type == 3)) {
    ShowPartSection(true);
    hidePartControls();
    showType(false);
    partType_.SetWindowText(LoadResourceString(partTypeText(type)));
    boardCode_.SetWindowText("");
    boardDescription_.SetWindowText("");
    return;
  }
  if (isPart && type == 0) {
    ShowPartSection(true);
    hidePartControls();
    // Type 0 has a list entry of its own, so it is selected there instead of being written as
    // text.
    showType(true);
    return;
  }
  // A manufacturing part (or a type beyond the known ones), or the canvas.
  ShowPartSection(true);
  showType(isPart);
  boardCode_.SetWindowText(part.boardName);
  boardDescription_.SetWindowText(part.boardDescription);
  show(database_, false);
  if (isPart) {
    copies_.SetWindowText(shownCopies(part));
    (void)copies_.SetReadOnly(TRUE);
    setModified(copies_, false);
    show(copiesInfo_, false);
    enable(calculator_, false);
  } else {
    // Set after showType has cleared the selection, because no list entry stands for the canvas.
    partType_.SetWindowText(LoadResourceString(kCanvasTypeText));
    for (CWnd* c : std::initializer_list<CWnd*>{&copiesLabel_, &copies_, &copiesInfo_, &calculator_}) show(*c, false);
    show(caliperLabel_, true);
    show(partCaliper_, true);
    engine::BoardRecord own;
    (void)engine::engineGetPartBoard(view_->GetWorkspace(), 0, &own);
    partCaliper_.SetWindowText(FormatLength(own.caliper, -1));
  }
}

void CCanvasControlWnd::restoreCopies(CEdit& edit, const PartNodeRecord& part, UINT message) {
  edit.SetWindowText(shownCopies(part));
  // With a message of 0 the old count is put back silently.
  if (message != 0) (void)AppMessageBoxId(message, MB_OK | MB_ICONEXCLAMATION, this);
  const int end = edit.GetWindowTextLength();
  edit.SetSel(end, end);
  (void)edit.SetFocus();
  // The edit holds the stored count again, so the next loss of focus must not take it for a new
  // entry.
  setModified(edit, false);
}

// Works in a fixed order: find the part, turn the text into a number, check its range, hand the
// text to the engine and read the count back. The part record changes only after the engine has
// accepted the text, so a refusal at any step leaves record and tree label as they were.
bool CCanvasControlWnd::CommitCopies(CEdit& edit) {
  if (view_ == nullptr) return false;
  if (!modified(edit)) return true;
  const std::string text = trimmed(edit.GetWindowText());
  PartsTreeNode* node = tree_.NodeOfItem(tree_.GetSelectedItem());
  PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  const int type = part != nullptr ? part->partType : -1;
  if (PartsTreeModel::GetNodeKind(node) != kPartNode || part == nullptr ||
      (type != 1 && type != 4 && type != 5 && type != 7)) {
    // Other nodes have no count to set. The entry is dropped, and true is returned so that the
    // edit does not hold the focus.
    setModified(edit, false);
    return true;
  }
  engine::EngineContext* workspace = view_->GetWorkspace();
  int32_t value = 0;
  if (type == 4) {
    long long whole = 0;
    // A sheet count must be a whole number, not an expression. It is read as a 64-bit value, so
    // 3000000000 is refused here instead of wrapping in the cast; zero and negative numbers are
    // left to the range check below.
    if (!ParseIntAtLeast(text, -2147483647LL, whole) || whole > 2147483647LL) {
      restoreCopies(edit, *part, kValueAboveZeroMessage);
      return false;
    }
    value = static_cast<int32_t>(whole);
  } else {
    float result = 0.0f;
    // Empty text is refused before the engine is asked; a return of 0 from the engine means that
    // the expression has no value.
    if (text.empty() || engine::engineEvaluateExpression(workspace, view_->GetPlotContext(), text.c_str(), &result) == 0) {
      restoreCopies(edit, *part, kInvalidExpressionMessage);
      return false;
    }
    value = roundedCount(result);
  }
  const int32_t limit = engine::enginePartLimitOf(workspace, part->partNumber);
  // The check uses the rounded value, so 0.4 becomes 0 and is refused, while 0.5 becomes 1 and
  // passes.
  if (value < 1 || value > limit) {
    restoreCopies(edit, *part, type == 4 ? kValueAboveZeroMessage : kCopyRangeMessage);
    return false;
  }
  // Both must match: a different formula with the same result is still a change and goes on to be
  // stored.
  if (value == part->copyCount && text == part->copyCountText) {
    setModified(edit, false);
    return true;
  }
  // A text that names nothing is a plain number.
  std::string expression = holdsName(text) ? text : std::string();
  // The edit shows the value that will be stored, so a typed "2*3" turns into 6.
  if (expression.empty()) edit.SetWindowText(countText(value));
  if (!part->copyCountText.empty() && expression.empty()) {
    // The flag is cleared before the question appears, since the message box takes the focus and
    // OnCopiesKillFocus would otherwise start a second commit of the same text.
    setModified(edit, false);
    if (AppMessageBoxId(kReplaceFormulaMessage, MB_YESNO | MB_ICONQUESTION, this) != IDYES) {
      edit.SetWindowText(part->copyCountText);
      (void)edit.SetFocus();
      return false;
    }
  }
  const std::string stored = expression.empty() ? countText(value) : expression;
  if (engine::engineSetPartCopyCountText(workspace, view_->GetPlotContext(), part->partNumber, stored) == 0) {
    // The engine refused the text (it could change the logged command).
    restoreCopies(edit, *part, kInvalidExpressionMessage);
    return false;
  }
  // The count is read back rather than taken from value, so the record holds what the engine made
  // of the text. The setter takes the part number, the getter the ordinal.
  part->copyCount = engine::engineGetPartCopyCount(workspace, engine::engineCountUndeletedParts(workspace, part->partNumber));
  // Left empty for a plain number. shownCopies then falls back to the count, and the next plain
  // entry replaces it without a question.
  part->copyCountText = expression;
  tree_.RelabelNode(node);
  if (CDocument* document = view_->GetDocument()) {
    document->UpdateAllViews(nullptr, 0, nullptr);
    document->SetModifiedFlag(TRUE);
  }
  edit.SetWindowText(shownCopies(*part));
  setModified(edit, false);
  TrackFeatureStart(view_, "Set Part Num Copies", kSetCopiesEvent);
  return true;
}

void CCanvasControlWnd::CommitDescription() {
  if (view_ == nullptr || !modified(hardwareDescription_)) {
    setModified(hardwareDescription_, false);
    return;
  }
  const PartsTreeNode* node = tree_.NodeOfItem(tree_.GetSelectedItem());
  const PartNodeRecord* part = PartsTreeModel::GetNodePart(node);
  // The part is the one selected now, and just the two types whose description edit is shown are
  // stored.
  if (PartsTreeModel::GetNodeKind(node) == kPartNode && part != nullptr && (part->partType == 5 || part->partType == 7))
    (void)engine::engineSetPartDescription(view_->GetWorkspace(), part->partNumber,
                                           hardwareDescription_.GetWindowText());
  setModified(hardwareDescription_, false);
}

void CCanvasControlWnd::OnPartTypeChange() {
  // The chosen entry is not stored; the refresh puts the part's own type back into the field.
  if (PartsTreeModel::GetNodePart(tree_.NodeOfItem(tree_.GetSelectedItem())) != nullptr) RefreshControlWindow();
}

void CCanvasControlWnd::OnCopiesKillFocus() { (void)CommitCopies(copies_); }
void CCanvasControlWnd::OnSheetsKillFocus() { (void)CommitCopies(sheets_); }
void CCanvasControlWnd::OnDescriptionKillFocus() { CommitDescription(); }

void CCanvasControlWnd::RunKeypad() {
  if (view_ == nullptr) return;
  const bool wasModified = modified(copies_);
  // Opening the dialog takes the focus from the edit, and with the flag still set
  // OnCopiesKillFocus would commit the unfinished text. Cancelling puts the flag back, so text
  // typed earlier can still be committed.
  setModified(copies_, false);
  CModalKeypadDlg keypad(view_, 0, copies_.GetWindowText(), 0, view_);
  if (keypad.DoModal() != IDOK) {
    setModified(copies_, wasModified);
    return;
  }
  copies_.SetWindowText(trimmed(keypad.ResultText()));
  // The text was set by code, so the flag is raised by hand; CommitCopies would otherwise see
  // nothing to do.
  setModified(copies_, true);
  (void)CommitCopies(copies_);
  (void)copies_.SetFocus();
}

LRESULT CCanvasControlWnd::OnEditReturn(WPARAM id, LPARAM) {
  if (id == kCopiesId && modified(copies_)) (void)CommitCopies(copies_);
  if (id == kSheetsId) (void)CommitCopies(sheets_);
  return 0;
}

LRESULT CCanvasControlWnd::OnEditSpace(WPARAM id, LPARAM) {
  if (id == kCopiesId) RunKeypad();
  return 0;
}

LRESULT CCanvasControlWnd::OnMakePartCurrent(WPARAM ordinal, LPARAM) {
  if (view_ == nullptr) return 0;
  const int wanted = static_cast<int>(ordinal);
  (void)SetViewCurrentPart(view_, wanted, true);
  // What counts is the part the engine now reports as current. When it is not the wanted one, the
  // view selects its tool again.
  if (engine::engineCurrentPartOrdinal(view_->GetWorkspace()) != wanted) view_->ReselectTool();
  (void)tree_.SetFocus();
  return 0;
}

}  // namespace views
