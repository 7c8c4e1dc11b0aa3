/*
 * Runs a modal calculator whose outcome is the text of an expression, not its number. Key presses
 * and variable picks are turned into insertion text by two free functions that look only at the
 * current text and caret, then go into the edit field, after which the display is evaluated again.
 * The variable list builds its lines from the engine's workspace, and a pick or a double click
 * recovers the variable's name from the line text, so the line format is shared by all of them.
 * The list needs its view or workspace before it is filled, and its window attached. OK evaluates
 * the expression once more and closes only when that succeeds.
 */
#include "ui/viewcore/keypad_dlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "frontend/app_entries.h"
#include "frontend/line_type_entries.h"
#include "frontend/part_entries.h"
#include "frontend/variable_entries.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/value_edit.h"

// The second map names CTTipListBox as its base, so mouse moves over the variable list still reach
// the tip handler.
BEGIN_MESSAGE_MAP(CTTipListBox, CListBox)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CVariableListBox, CTTipListBox)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr UINT kEditVariableValueId = 1733;
constexpr UINT kEditVariableLabelId = 1734;
constexpr int kTextParameterType = 3;
// Must begin with a blank: NameFromLine cuts a line at its first blank, so "W  =  10" gives back
// "W".
constexpr const char* kSeparator = "  =  ";
// The board values that a canvas keeps per part.
constexpr const char* kBoardNames[] = {"CAL", "IL", "OG", "CRRV"};

bool isBoardName(const std::string& name) {
  return std::any_of(std::begin(kBoardNames), std::end(kBoardNames), [&](const char* b) { return name == b; });
}

// The bare "/" key fails the length test and is handled as an operator instead.
bool isFractionKey(const std::string& caption) {
  return caption.size() > 1 && caption[0] == '/' && std::isdigit(static_cast<unsigned char>(caption[1]));
}

std::string rightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// The caller passes the start of the selection as the caret, so the character before the selected
// text decides. With "3+5" and the "5" selected, the key "/4" sees "+" and inserts "1/4", giving
// "3+1/4"; with the caret after "3" it inserts "/4", giving "3/4".
std::string KeypadKeyInsertion(const std::string& caption, const std::string& text, int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  if (isFractionKey(caption)) {
    // At caret 0 there is no character before; the null stands for one that is neither
    // alphanumeric nor ")", so a fraction key starts with "1/".
    const char before = caret > 0 ? text[static_cast<size_t>(caret) - 1] : '\0';
    const bool afterOperand = std::isalnum(static_cast<unsigned char>(before)) || before == ')';
    return afterOperand ? caption : "1" + caption;
  }
  if (caption == "/") return caret == 0 ? "1/" : "/";
  return caption;
}

std::string VariablePickInsertion(const std::string& name, const std::string& text, int caret) {
  const std::string trimmed = rightTrimmed(text);
  // Measured against the trimmed text, so a caret among trailing blanks counts as the end. For "W
  // " with the caret at 2, the trimmed length is 1 and picking H inserts "+H"; for "W + " the last
  // character is "+" and H goes in alone.
  const bool atEnd = caret >= static_cast<int>(trimmed.size());
  if (atEnd && !trimmed.empty() && std::string(" *+-/").find(trimmed.back()) == std::string::npos) return "+" + name;
  return name;
}

// ---- the list with tips ----

int CTTipListBox::LineAtPoint(CPoint point) const {
  const int count = GetCount();
  if (count <= 0) return -1;
  CRect client;
  GetClientRect(&client);
  // The lower bound of 1 keeps the division below valid when the measured text height is 0.
  const int lineHeight = std::max(1, static_cast<int>(windowTextExtent(this, "Ag").cy));
  return std::min(count - 1, GetTopIndex() + std::max(0, static_cast<int>(point.y)) / lineHeight);
}

void CTTipListBox::OnMouseMove(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int line = LineAtPoint(point);
  // tips_ is the base class's on/off switch here, not the list of tips that CVariableListBox keeps
  // under the same name.
  if (tips_ && line >= 0 && point.x >= client.left && point.x < client.right) {
    // The framework shows a window's tip text while the pointer rests on it.
    SetToolTipText(GetTipText(line));
  }
  Default();
}

// ---- the variable list ----

std::string CVariableListBox::NameFromLine(const std::string& line) const { return line.substr(0, line.find(' ')); }

// Looks the tip up by the line's text because a sorted list's index does not match the order in
// which lines were added. Of lines with equal text, the first one added supplies the tip.
std::string CVariableListBox::GetTipText(int line) const {
  if (line < 0 || line >= GetCount()) return {};
  const std::string text = GetText(line);
  for (const auto& [shown, tip] : tips_)
    if (shown == text) return tip;
  return {};
}

void CVariableListBox::addLine(const std::string& line, const std::string& tip, int* widest) {
  AddString(line);
  tips_.emplace_back(line, tip);
  *widest = std::max(*widest, static_cast<int>(windowTextExtent(this, line).cx));
}

// A view takes precedence over a workspace set directly. With neither, it returns 0 and leaves the
// present lines and tips as they are.
int CVariableListBox::Fill() {
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : workspace_;
  if (workspace == nullptr) return 0;
  ResetContent();
  tips_.clear();
  int widest = 0;
  int count = 0;
  const engine::BuiltinName* names = engine::engineBuiltinNameList(1, &count);
  std::vector<std::string> standard;
  int live = 0;
  const bool canvas = view_ != nullptr && engine::engineCountLiveParts(workspace, &live) > 0;
  for (int i = 0; names != nullptr && i < count; ++i) {
    const std::string name = names[i].name;
    // Noted before the check for being defined, so a menu parameter with a standard name is left
    // out below even when the standard variable is undefined.
    standard.push_back(name);
    if (!engine::engineIsVariableDefined(workspace, name)) continue;
    // With live parts, a board value is read from the current part under a qualified name: for
    // part 2, "CAL" is read as "DB2.BOARD.CAL" and listed as "CAL(2)".
    if (canvas && isBoardName(name)) {
      const int part = engine::engineCurrentPartOrdinal(workspace);
      char variable[64];
      std::snprintf(variable, sizeof variable, "DB%d.BOARD.%s", part, name.c_str());
      float value = 0.0f;
      (void)engine::engineGetNumberVariable(workspace, variable, value);
      const std::string shown = FormatLength(value, -1);
      addLine(part > 0 ? name + "(" + std::to_string(part) + ")" + kSeparator + shown : name + kSeparator + shown, {},
              &widest);
      continue;
    }
    std::string shown;
    // A trailing "$" marks a text variable, which is read as a string and shown without length
    // formatting.
    if (!name.empty() && name.back() == '$') {
      (void)engine::engineGetStringVariable(workspace, name, shown);
    } else {
      float value = 0.0f;
      (void)engine::engineGetNumberVariable(workspace, name, value);
      shown = FormatLength(value, -1);
    }
    addLine(name + kSeparator + shown, {}, &widest);
  }
  const auto isStandard = [&](const std::string& n) {
    return std::find(standard.begin(), standard.end(), n) != standard.end();
  };
  const int menus = engine::engineStdMenuCount(workspace);
  // The engine's menus, sets and variables are numbered from 1, hence the inclusive upper bounds.
  for (int menu = 1; menu <= menus; ++menu) {
    const int radioSets = engine::engineStdMenuRestrictionCount(workspace, menu);
    // A menu with restriction sets contributes one variable per set and none of its ordinary ones.
    // The value is a choice, so it is shown as a whole number: 2.0 appears as "2".
    if (radioSets > 0) {
      for (int set = 1; set <= radioSets; ++set) {
        std::string name;
        if (!engine::engineGetStdMenuVariableName(workspace, menu, set, name) || name.empty() || isStandard(name))
          continue;
        float choice = 0.0f;
        (void)engine::engineGetNumberVariable(workspace, name, choice);
        addLine(name + kSeparator + std::to_string(static_cast<int>(choice)), {}, &widest);
      }
      continue;
    }
    const int variables = engine::engineStdMenuVariableCount(workspace, menu);
    for (int v = 1; v <= variables; ++v) {
      engine::StdMenuVariable record;
      if (engine::engineStdMenuVariableInfo(workspace, menu, v, &record) == 0 || record.name.empty() ||
          isStandard(record.name))
        continue;
      const std::string shown = record.type == kTextParameterType ? record.text : FormatLength(record.number, -1);
      addLine(record.name + kSeparator + shown, record.description, &widest);
    }
  }
  return widest;
}

// The parameter's type decides how the entry is read: anything but text is evaluated as a number,
// while text is stored as typed unless it begins with "=". An evaluation error leaves the variable
// unchanged. After a successful store the list is refilled, because each line holds a formatted
// copy of its value.
void CVariableListBox::OnLButtonDblClk(UINT, CPoint) {
  const int selected = GetCurSel();
  if (selected < 0) return;
  const std::string name = NameFromLine(GetText(selected));
  CEditVarDlg dialog(name, this);
  if (dialog.DoModal() != IDOK || view_ == nullptr) return;
  engine::EngineContext* workspace = view_->GetWorkspace();
  const bool text = engine::engineStdParamTypeByName(workspace, name) == kTextParameterType;
  if (!text) {
    int error = 0;
    const double value = view_->EvaluateNumber(dialog.value, &error);
    if (error != 0) return;
    if (engine::engineSetNumberVariable(workspace, name, static_cast<float>(value))) Fill();
    return;
  }
  if (dialog.value.empty()) return;
  std::string stored = dialog.value;
  if (stored[0] == '=') {
    // Skips the blanks after "=": for "=  A$" the index is 3 and "A$" is evaluated. With nothing
    // after "=", an empty string is evaluated.
    size_t first = stored.find_first_not_of(' ', 1);
    int error = 0;
    stored = view_->EvaluateText(first == std::string::npos ? std::string() : stored.substr(first), &error);
    if (error != 0) return;
  }
  if (engine::engineSetStringVariable(workspace, name, stored)) Fill();
}

// ---- the variable's value ----

CEditVarDlg::CEditVarDlg(const std::string& name, CWnd* parent)
    : CDialog(kEditVariableTemplateId, parent), name_(name), field_(new CValueEdit(1.0f)) {}

// The dialog owns the value field it created in the constructor.
CEditVarDlg::~CEditVarDlg() { delete field_; }

void CEditVarDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Text(exchange, kEditVariableValueId, value);
}

BOOL CEditVarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  (void)field_->SubclassDlgItem(kEditVariableValueId, this);
  if (!name_.empty()) {
    SetDlgItemText(kEditVariableLabelId, name_);
    SetWindowText(GetWindowText() + ": " + name_);
  }
  if (CWnd* edit = GetDlgItem(kEditVariableValueId)) edit->SetFocus();
  // FALSE tells the dialog manager that the focus has already been set, so it does not move it to
  // the first control.
  return FALSE;
}

// ---- the calculator ----

CModalKeypadDlg::CModalKeypadDlg(CCadView* view, int mode, const std::string& initial, int unitKind, CWnd* parent)
    : CDialog(kKeypadTemplateId, parent), view_(view), initial_(initial) {
  (void)mode;
  (void)unitKind;
  variables_.SetView(view);
}

CModalKeypadDlg::~CModalKeypadDlg() = default;

BOOL CModalKeypadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  (void)expression_.SubclassDlgItem(kKeypadExpressionId, this);
  (void)display_.SubclassDlgItem(kKeypadDisplayId, this);
  (void)variables_.SubclassDlgItem(kKeypadVariablesId, this);
  LOGFONTW operatorFace{};
  operatorFace.lfHeight = 20;
  operatorFace.lfWidth = 8;
  operatorFace.lfWeight = 300;
  operatorFont_ = CreateFontIndirectW(&operatorFace);
  // Operator keys are found by caption, not by id; the comparison is exact, so "/" does not pick
  // up fraction keys such as "/4".
  for (const char* caption : {"(", ")", "-", ".", "+", "*", "/"}) {
    for (UINT id = kKeypadFirstKey; id <= kKeypadLastKey; ++id) {
      CWnd* key = GetDlgItem(id);
      if (key != nullptr && key->GetWindowText() == caption) key->SetFont(operatorFont_, TRUE);
    }
  }
  // The list must be attached by now, since filling it adds lines and measures text through its
  // window.
  const int widest = variables_.Fill();
  CRect client;
  variables_.GetClientRect(&client);
  if (widest > client.Width()) {
    // List and dialog grow by the same amount: a widest line of 260 in a client width of 200 adds
    // 60 to both.
    const int more = widest - client.Width();
    CRect list, dialog;
    variables_.GetWindowRect(&list);
    // MoveWindow places a child in its parent's client coordinates, whereas GetWindowRect gives
    // screen coordinates. The dialog's own rectangle below needs no such conversion.
    ScreenToClient(&list);
    variables_.MoveWindow(list.left, list.top, list.Width() + more, list.Height(), TRUE);
    GetWindowRect(&dialog);
    MoveWindow(dialog.left, dialog.top, dialog.Width() + more, dialog.Height(), TRUE);
  }
  if (!initial_.empty()) expression_.SetWindowText(initial_);
  expression_.SetFocus();
  expression_.SetSel(static_cast<int>(initial_.size()), static_cast<int>(initial_.size()));
  // With no initial text nothing has been set in the field, so this call brings up the "0.0".
  RefreshDisplay();
  return FALSE;
}

// Does nothing until the display is attached. Empty text is handled before the view is checked, so
// "0.0" appears even without a view.
void CModalKeypadDlg::RefreshDisplay() {
  if (display_.m_hWnd == nullptr) return;
  const std::string text = expression_.GetWindowText();
  if (text.empty()) {
    display_.SetWindowText("0.0");
    return;
  }
  if (view_ == nullptr) return;
  int error = 0;
  const float value = EvaluateExpression(view_->GetWorkspace(), view_->GetPlotContext(), text, &error);
  display_.SetWindowText(error != 0 ? "ERR" : FormatLength(value, -1));
}

// Replaces the selection, if there is one. The focus goes back to the expression because clicking
// a key takes it away, and typing can then continue at the caret.
void CModalKeypadDlg::insertAtCaret(const std::string& text) {
  expression_.ReplaceSel(text);
  expression_.SetFocus();
  RefreshDisplay();
}

void CModalKeypadDlg::pressKey(UINT id) {
  CWnd* key = GetDlgItem(id);
  if (key == nullptr) return;
  int start = 0, end = 0;
  expression_.GetSel(start, end);
  insertAtCaret(KeypadKeyInsertion(key->GetWindowText(), expression_.GetWindowText(), start));
}

// Works as a backspace: without a selection it first selects the character before the caret, so
// "123" with the caret at 2 becomes "13". At the start of the text it does nothing.
void CModalKeypadDlg::deleteAtCaret() {
  int start = 0, end = 0;
  expression_.GetSel(start, end);
  if (start == end) {
    if (start == 0) return;
    expression_.SetSel(start - 1, start);
  }
  expression_.ReplaceSel("");
  expression_.SetFocus();
  RefreshDisplay();
}

void CModalKeypadDlg::pickVariable() {
  const int selected = variables_.GetCurSel();
  if (selected < 0) return;
  const std::string name = variables_.NameFromLine(variables_.GetText(selected));
  int start = 0, end = 0;
  expression_.GetSel(start, end);
  insertAtCaret(VariablePickInsertion(name, expression_.GetWindowText(), start));
}

// The delete key and the variable list have ids above the key range, so the first test does not
// catch them. Whatever is not handled here, OK and Cancel included, goes on to the base class.
BOOL CModalKeypadDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id >= kKeypadFirstKey && id <= kKeypadLastKey && code == BN_CLICKED) {
    pressKey(id);
    return TRUE;
  }
  if (id == kKeypadDeleteKey && code == BN_CLICKED) {
    deleteAtCaret();
    return TRUE;
  }
  if (id == kKeypadVariablesId && code == LBN_SELCHANGE) {
    pickVariable();
    return TRUE;
  }
  if (id == kKeypadExpressionId && (code == EN_CHANGE || code == EN_KILLFOCUS)) {
    RefreshDisplay();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The text is stored before it is checked, so after a rejected OK the result already holds the
// faulty text; callers should rely on it only when the dialog ended with IDOK. Without a view the
// expression is evaluated with no workspace, and the caption text doubles as the error message.
void CModalKeypadDlg::OnOK() {
  result_ = expression_.GetWindowText();
  float value = 0.0f;
  std::string message;
  bool ok = false;
  if (view_ != nullptr) {
    ok = engine::engineEvalNumberExpression(view_->GetWorkspace(), view_->GetPlotContext(), result_.c_str(), &value,
                                            &message) != 0;
  } else {
    int error = 0;
    (void)EvaluateExpression(nullptr, nullptr, result_, &error);
    ok = error == 0;
    message = LoadResourceString(kExpressionErrorCaption);
  }
  if (!ok) {
    (void)MessageBox(message, LoadResourceString(kExpressionErrorCaption), MB_ICONINFORMATION);
    expression_.SetFocus();
    return;
  }
  EndDialog(IDOK);
}
