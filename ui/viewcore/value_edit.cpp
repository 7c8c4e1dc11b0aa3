#include "ui/viewcore/value_edit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/variable_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/dialog_bar.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/keypad_dlg.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/variable_warnings.h"

IMPLEMENT_DYNAMIC(CButtonWnd, CWnd)
IMPLEMENT_DYNAMIC(CDispKeypadEdit, CEdit)
IMPLEMENT_DYNAMIC(CTextEdit, CDispKeypadEdit)
IMPLEMENT_DYNCREATE(CValueEdit, CTextEdit)

BEGIN_MESSAGE_MAP(CValueEdit, CTextEdit)
  ON_WM_CHAR()
  ON_WM_KEYUP()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolQNEdit, CValueEdit)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr UINT kReservedWordWarning = 22343;
constexpr UINT kWarningCaption = 22101;
constexpr UINT kSecondCancelId = 1743;
constexpr size_t kLongestShownValue = 15;
constexpr UINT kOwnerRefusal = 2;

bool shiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

std::string withoutLeadingBlanks(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

ValueEditErrorGuard& valueEditErrorGuard() {
  static ValueEditErrorGuard guard;
  return guard;
}

// ---- the button host ----

CButtonWnd::~CButtonWnd() {
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow();
}

bool CButtonWnd::CreateBeside(CWnd* parent, UINT id, CDispKeypadEdit* edit, bool toggleMode, bool separateHost) {
  if (parent == nullptr || edit == nullptr || edit->m_hWnd == nullptr) return false;
  edit_ = edit;
  toggleMode_ = toggleMode;
  if (separateHost) {
    id = kFirstSeparateHostId;
    while (parent->GetDlgItem(id) != nullptr) ++id;
  }
  if (m_hWnd == nullptr && !Create(nullptr, "CONTROL", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), parent, id))
    return false;
  CRect editRect;
  edit->GetWindowRect(&editRect);
  parent->ScreenToClient(&editRect);
  const int h = editRect.Height();
  const UINT command = toggleMode ? kToggleButtonCommand : kKeypadButtonCommand;
  if (!button_.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, h, h), this, command)) {
    DestroyWindow();
    return false;
  }
  button_.SetIcon(LoadIconResource(toggleMode ? kToggleIconOff : kKeypadIcon));
  button_.SetTooltip(LoadResourceString(toggleMode ? kToggleTip : kKeypadTip));
  // The edit gives up the button's width at its right end, where the host
  // stands.
  edit->MoveWindow(editRect.left, editRect.top, editRect.Width() - h, h, TRUE);
  MoveWindow(editRect.right - h, editRect.top, h, h, TRUE);
  ShowWindow(SW_SHOW);
  EnableWindow(TRUE);
  return true;
}

void CButtonWnd::showToggleIcon() {
  if (button_.m_hWnd == nullptr) return;
  button_.ShowWindow(SW_HIDE);
  button_.SetIcon(LoadIconResource(toggleState_ == 0 ? kToggleIconOff : kToggleIconOn));
  button_.ShowWindow(SW_SHOW);
}

void CButtonWnd::SetToggleState(int state) {
  toggleState_ = state;
  showToggleIcon();
}

BOOL CButtonWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kKeypadButtonCommand:
      if (edit_ != nullptr) (void)edit_->OpenKeypad();
      return TRUE;
    case kToggleButtonCommand:
      if (toggleMode_) {
        toggleState_ = toggleState_ == 0 ? 1 : 0;
        showToggleIcon();
      }
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

LRESULT CButtonWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (edit_ != nullptr && edit_->m_hWnd != nullptr) edit_->SetFocus();
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- the keypad edit ----

CDispKeypadEdit::~CDispKeypadEdit() {
  if (host_.m_hWnd != nullptr && IsWindow(host_.m_hWnd)) host_.DestroyWindow();
}

BOOL CDispKeypadEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, bool keypadEnabled, int kind,
                             bool attach) {
  textField_ = kind == kFieldText;
  integerField_ = kind == kFieldInteger;
  keypadEnabled_ = keypadEnabled;
  const BOOL made = CEdit::Create(style, rect, parent, id);
  if (made && attach && kind != kFieldText) (void)AttachButtons(parent, keypadEnabled, kind == kFieldAngle);
  return made;
}

bool CDispKeypadEdit::AttachButtons(CWnd* parent, bool separateHost, bool toggle) {
  if (parent == nullptr) return false;
  if (m_hWnd == nullptr && !SubclassDlgItem(GetDlgCtrlID(), parent)) return false;
  // The host always stands beside the edit here: the framework keeps a
  // window's parent for its lifetime, so the edit is never moved into it.
  (void)separateHost;
  return host_.CreateBeside(parent, GetDlgCtrlID(), this, toggle, true);
}

bool CDispKeypadEdit::OpenKeypad() {
  if (host_.m_hWnd == nullptr) return false;
  if (!keypadEnabled_) {
    OnKeypadDisabled();
    return true;
  }
  CModalKeypadDlg calculator(view_, 0, GetWindowText(), 0, nullptr);
  if (calculator.DoModal() != IDOK) return true;
  const std::string result = calculator.ResultText();
  if (result == GetWindowText()) return true;
  SetText(result);
  SendMessage(EM_SETMODIFY, TRUE, 0);
  SetFocus();
  if (CWnd* owner = GetOwnerWindow()) owner->SendMessage(kValueFromKeypad, GetDlgCtrlID(), 0);
  return true;
}

LRESULT CDispKeypadEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kOpenFieldKeypad) return CEdit::DefWindowProc(message, wParam, lParam);
  const std::string before = GetWindowText();
  return OpenKeypad() && GetWindowText() != before ? 1 : 0;
}

bool CDispKeypadEdit::HasToggle() const { return host_.m_hWnd != nullptr && host_.IsToggleMode(); }
void CDispKeypadEdit::SetToggle(int state) { host_.SetToggleState(state); }
int CDispKeypadEdit::GetToggle() const { return host_.GetToggleState(); }

CWnd* CDispKeypadEdit::GetOwnerWindow() const {
  if (host_.m_hWnd != nullptr && IsWindow(host_.m_hWnd)) return host_.GetParent();
  return GetParent();
}

void CDispKeypadEdit::ShowWithButtons(int showCommand) {
  if (host_.m_hWnd == nullptr) {
    ShowWindow(showCommand);
    return;
  }
  host_.ShowWindow(showCommand);
  if (keypadEnabled_) ShowWindow(showCommand);
}

void CDispKeypadEdit::EnableWithButtons(bool enable) {
  EnableWindow(enable ? TRUE : FALSE);
  if (host_.m_hWnd != nullptr) host_.EnableWindow(enable ? TRUE : FALSE);
}

// ---- the value edit ----

CValueEdit::CValueEdit(float scale) {
  padLink_ = true;
  scale_ = scale;
  tabMode_ = true;
  Reset();
}

void CValueEdit::Reset() {
  value_ = 0.0f;
  changed_ = false;
  lengthFormat_ = true;
  currentText_.clear();
  lastGoodText_.clear();
  commitOnFocusLoss_ = true;
  focusCommitDisabled_ = false;
  cancelPending_ = false;
  quiet_ = false;
  notifyOnError_ = false;
  view_ = nullptr;
}

void CValueEdit::SetNumberFormat(int16_t code, int decimals) {
  formatCode_ = code;
  decimals_ = decimals;
  lengthFormat_ = false;
}

std::string CValueEdit::FormatValue(float value) const {
  const double shown = static_cast<double>(value) / static_cast<double>(scale_);
  std::string text = lengthFormat_ ? FormatLength(shown, -1)
                                   : FormatNumber(shown, static_cast<char>(formatCode_ & 0xFF), decimals_);
  if (text.size() > kLongestShownValue) text.resize(kLongestShownValue);
  return text;
}

bool CValueEdit::evaluateNumber(const std::string& text, float* value, std::string* message) {
  if (view_ != nullptr) {
    return engine::engineEvalNumberExpression(view_->GetWorkspace(), view_->GetPlotContext(), text.c_str(), value,
                                              message) != 0;
  }
  int error = 0;
  *value = EvaluateExpression(nullptr, nullptr, text, &error);
  if (error == 0) return true;
  *message = LoadResourceString(kExpressionErrorCaption);
  return false;
}

void CValueEdit::reportError(const std::string& message, bool throughOwner, int selectionEnd) {
  ValueEditErrorGuard& guard = valueEditErrorGuard();
  guard.active = true;
  guard.field = this;
  commitOnFocusLoss_ = false;
  if (!quiet_) {
    const std::string caption = LoadResourceString(kExpressionErrorCaption);
    CWnd* owner = GetOwnerWindow();
    if (throughOwner && owner != nullptr && IsWindow(owner->m_hWnd))
      (void)owner->MessageBox(message, caption, MB_ICONINFORMATION);
    else
      (void)ShowMessageBox(message, caption, MB_ICONINFORMATION);
  }
  commitOnFocusLoss_ = true;
  if (m_hWnd != nullptr) {
    SetFocus();
    SetSel(0, selectionEnd < 0 ? -1 : selectionEnd);
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
  changed_ = true;
  guard.active = false;
  guard.field = nullptr;
}

float CValueEdit::GetValue(int* error) {
  const float result = evaluateChanged(error);
  if (error != nullptr && *error != 0) return 0.0f;
  if (HasToggle()) {
    if (GetToggle() == 1 && result >= 0.0f) return -result;
    if (GetToggle() == 0 && result < 0.0f) return -result;
  }
  return result;
}

float CValueEdit::evaluateChanged(int* error) {
  if (error != nullptr) *error = 0;
  float result = value_;
  if (changed_) {
    currentText_ = m_hWnd != nullptr ? GetWindowText() : currentText_;
    float number = 0.0f;
    std::string message;
    const bool ok = evaluateNumber(currentText_, &number, &message);
    if (!ok) {
      if (error != nullptr) *error = 1;
      if (cancelPending_) {
        if (!lastGoodText_.empty() && m_hWnd != nullptr) {
          SetWindowText(lastGoodText_);
          changed_ = false;
        }
        cancelPending_ = false;
      } else {
        reportError(message, true, static_cast<int>(currentText_.size()));
      }
      return 0.0f;
    }
    value_ = number * scale_;
    changed_ = false;
    result = value_;
  }
  return result;
}

bool CValueEdit::notifyOwner() {
  CWnd* owner = GetOwnerWindow();
  if (owner == nullptr || !IsWindow(owner->m_hWnd)) return true;
  const auto whole = static_cast<LPARAM>(std::trunc(value_));
  return owner->SendMessage(kValueCommitted, GetDlgCtrlID(), whole) != kOwnerRefusal;
}

bool CValueEdit::CommitValue() {
  if (!changed_ || (m_hWnd != nullptr && !IsWindowVisible())) return true;
  int error = 0;
  if (textField_) {
    const std::string text = GetExpressionText(&error);
    lastGoodText_ = text;
    if (error == 0) {
      if (m_hWnd != nullptr) SetWindowText(text);
      lastGoodText_ = text;
    }
  } else {
    // The sign as typed: a negative value sets the toggle below.
    value_ = evaluateChanged(&error);
    if (error != 0) value_ = 0.0f;
  }
  changed_ = false;
  if (error != 0) {
    if (!notifyOnError_) return true;
  } else if (!textField_) {
    if (HasToggle() && value_ < 0.0f) {
      SetToggle(1);
      value_ = -value_;
    } else if (integerField_) {
      value_ = std::floor(value_ + 0.5f);
    }
    const std::string shown = FormatValue(value_);
    if (m_hWnd != nullptr) SetWindowText(shown);
    lastGoodText_ = shown;
  }
  return notifyOwner();
}

std::string CValueEdit::EvaluateText(int* error) {
  if (error != nullptr) *error = 0;
  value_ = 0.0f;
  if (!changed_) return currentText_;
  if (m_hWnd != nullptr) currentText_ = GetWindowText();
  if (!currentText_.empty() && currentText_[0] == '=' && view_ != nullptr) {
    const std::string rest = withoutLeadingBlanks(" " + currentText_.substr(1));
    if (!rest.empty()) {
      std::string result, message;
      if (engine::engineEvalStringExpression(view_->GetWorkspace(), view_->GetPlotContext(), rest.c_str(), &result,
                                             &message) != 0) {
        changed_ = false;
        currentText_ = result;
        lastGoodText_ = result;
        if (m_hWnd != nullptr) SetWindowText(result);
      } else if (cancelPending_) {
        if (!lastGoodText_.empty() && m_hWnd != nullptr) {
          SetWindowText(lastGoodText_);
          changed_ = false;
        }
        cancelPending_ = false;
      } else {
        if (error != nullptr) *error = 1;
        reportError(message, false, -1);
      }
    }
  }
  return currentText_;
}

std::string CValueEdit::GetExpressionText(int* error) {
  int failed = 0;
  std::string text;
  if (textField_) {
    text = EvaluateText(&failed);
  } else {
    float value = GetValue(&failed);
    if (HasToggle() && value < 0.0f) value = -value;
    text = FormatValue(value);
  }
  if (error != nullptr) *error = failed;
  if (failed != 0) return "0";
  if (HasToggle() && GetToggle() == 1) text = "-(" + text + ")";
  return text;
}

void CValueEdit::SetValue(float value) {
  if (HasToggle()) {
    SetToggle(value < 0.0f ? 1 : 0);
    if (value < 0.0f) value = -value;
  }
  value_ = value;
  changed_ = false;
  if (m_hWnd == nullptr) return;
  const std::string shown = FormatValue(value);
  SetWindowText(shown);
  UpdatePad(shown);
  currentText_ = shown;
  lastGoodText_ = shown;
}

void CValueEdit::SetText(const std::string& given) {
  changed_ = true;
  if (m_hWnd == nullptr) return;
  std::string text = given;
  if (HasToggle()) {
    if (text.empty() || text[0] != '-') {
      SetToggle(0);
    } else if (text.compare(0, 2, "-(") == 0) {
      text.erase(0, 2);
      if (!text.empty() && text.back() == ')') text.pop_back();
      SetToggle(1);
    } else if (text.find_first_of("+-*/ ", 1) == std::string::npos) {
      text.erase(0, 1);
      SetToggle(1);
    } else {
      SetToggle(0);
    }
  }
  SetWindowText(text);
  (void)CommitValue();
  UpdatePad(currentText_);
  lastGoodText_ = text;
}

void CValueEdit::escape() {
  changed_ = false;
  currentText_ = GetWindowText();
  SetWindowText(FormatValue(value_));
}

void CValueEdit::OnChar(UINT ch, UINT, UINT) {
  switch (ch) {
    case VK_ESCAPE:
      escape();
      return;
    case VK_RETURN:
      (void)CommitValue();
      UpdatePad({});
      return;
    case ' ':
      if (OpenKeypad()) return;
      break;
    default:
      break;
  }
  changed_ = true;
  Default();
  UpdatePad({});
}

void CValueEdit::OnKeyUp(UINT key, UINT, UINT) {
  Default();
  if (key == VK_ESCAPE) {
    escape();
  } else if (key == VK_RETURN) {
    (void)CommitValue();
  } else if (key == VK_DELETE) {
    changed_ = true;
  }
}

void CValueEdit::OnSetFocus(CWnd* old) {
  const ValueEditErrorGuard& guard = valueEditErrorGuard();
  if (guard.active && guard.field != this) return;
  Default();
  if (CWnd* owner = GetOwnerWindow()) owner->SendMessage(kValueFocusGained, GetDlgCtrlID(), reinterpret_cast<LPARAM>(old));
}

void CValueEdit::CheckCancelTarget(CWnd* gaining) {
  CWnd* dialog = GetOwnerWindow();
  while (dialog != nullptr && IsWindow(dialog->m_hWnd) && dynamic_cast<CDialog*>(dialog) == nullptr)
    dialog = dialog->GetParent();
  if (dialog == nullptr || !IsWindow(dialog->m_hWnd)) return;
  CWnd* cancel = dialog->GetDlgItem(IDCANCEL);
  if (cancel == nullptr) cancel = dialog->GetDlgItem(kSecondCancelId);
  if (cancel != nullptr && cancel == gaining) cancelPending_ = true;
}

void CValueEdit::OnKillFocus(CWnd* gaining) {
  Default();
  if (focusCommitDisabled_ || !commitOnFocusLoss_ || gaining == nullptr) return;
  // The application's pads report no windows in this edition: a window
  // without a parent stands for them.
  if (gaining->GetParent() == nullptr || gaining == this) {
    cancelPending_ = false;
    return;
  }
  CheckCancelTarget(gaining);
  if (!cancelPending_) {
    if (CWnd* owner = GetOwnerWindow())
      owner->SendMessage(kValueFocusLosing, GetDlgCtrlID(), reinterpret_cast<LPARAM>(gaining));
    (void)CommitValue();
  }
  cancelPending_ = false;
}

LRESULT CValueEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The field takes Enter and Esc itself, so that a dialog around it does
  // not end on them.
  if (message == WM_GETDLGCODE && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return CTextEdit::DefWindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
  return CTextEdit::DefWindowProc(message, wParam, lParam);
}


// ---- the tool field ----

bool CToolQNEdit::checkUndefinedNames(const std::string& text) {
  std::vector<std::string> names;
  if (engine::engineUndefinedVariables(view_->GetWorkspace(), text, &names) <= 0) return true;
  for (const std::string& name : names) {
    if (engine::engineIsReservedWord(name.c_str()) != 0) {
      std::string warning = LoadResourceString(kReservedWordWarning);
      if (const size_t at = warning.find("%1"); at != std::string::npos) warning.replace(at, 2, name);
      (void)ShowMessageBox(warning, LoadResourceString(kWarningCaption), MB_ICONWARNING, GetOwnerWindow());
      return false;
    }
  }
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "'" : ",'") + name + "'";
  (void)AskDefineUndefinedVariables(view_->GetWorkspace(), list);
  return true;
}

float CToolQNEdit::GetValue(int* error) {
  if (error != nullptr) *error = 0;
  if (!changed_) return value_;
  currentText_ = m_hWnd != nullptr ? GetWindowText() : currentText_;
  if (!outsideFocusLoss_) {
    int failed = 0;
    const float number = EvaluateExpression(nullptr, nullptr, currentText_, &failed);
    if (failed == 0) value_ = number;
    if (error != nullptr) *error = failed;
    return value_;
  }
  if (view_ != nullptr && !checkUndefinedNames(currentText_)) {
    if (error != nullptr) *error = 1;
    return 0.0f;
  }
  float number = 0.0f;
  std::string message;
  if (!evaluateNumber(currentText_, &number, &message)) {
    if (error != nullptr) *error = 1;
    if (cancelPending_) {
      if (!lastGoodText_.empty() && m_hWnd != nullptr) {
        SetWindowText(lastGoodText_);
        changed_ = false;
      }
      cancelPending_ = false;
      return 0.0f;
    }
    commitOnFocusLoss_ = false;
    (void)ShowMessageBox(message, LoadResourceString(kExpressionErrorCaption), MB_ICONINFORMATION, GetOwnerWindow());
    commitOnFocusLoss_ = true;
    if (m_hWnd != nullptr) {
      SetFocus();
      SetSel(0, static_cast<int>(currentText_.size()));
      SendMessage(EM_SCROLLCARET, 0, 0);
    }
    changed_ = true;
    return 0.0f;
  }
  value_ = number;
  changed_ = false;
  return value_;
}

bool CToolQNEdit::CommitValue() {
  if (!changed_) return true;
  int error = 0;
  value_ = GetValue(&error);
  changed_ = false;
  if (error != 0) return true;
  if (m_hWnd != nullptr) SetWindowText(FormatValue(value_));
  if (tool_ != nullptr) tool_->OnEditValue(value_);
  if (selectAllAfterCommit_ && m_hWnd != nullptr) {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
  return true;
}

void CToolQNEdit::OnKillFocus(CWnd* gaining) {
  outsideFocusLoss_ = false;
  Default();
  if (commitOnFocusLoss_ && gaining != nullptr) {
    if (gaining->GetParent() == nullptr || gaining == this) {
      cancelPending_ = false;
    } else {
      CheckCancelTarget(gaining);
      if (CWnd* owner = GetOwnerWindow())
        owner->SendMessage(kValueFocusLosing, GetDlgCtrlID(), reinterpret_cast<LPARAM>(gaining));
      if (!cancelPending_) (void)CommitValue();
      cancelPending_ = false;
    }
  }
  outsideFocusLoss_ = true;
}

BOOL CToolQNEdit::PreTranslateMessage(MSG* msg) {
  if (tabToOwner_ && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    if (CWnd* owner = GetOwnerWindow()) owner->SendMessage(kValueTab, GetDlgCtrlID(), shiftDown() ? 1 : 0);
    return TRUE;
  }
  return CValueEdit::PreTranslateMessage(msg);
}

// ---- the Tab and Enter field ----

LRESULT CValueTabEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* owner = GetOwnerWindow();
  const auto send = [&](UINT what) {
    if (owner != nullptr) owner->SendMessage(what, GetDlgCtrlID(), shiftDown() ? 1 : 0);
  };
  if (tabMode_) {
    if (message == WM_GETDLGCODE && wParam == VK_TAB) {
      send(kValueTab);
      return 0;
    }
    if (message == WM_GETDLGCODE && wParam == VK_RETURN) {
      if (CommitValue()) send(kValueEnter);
      return 0;
    }
  } else {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
      if (CommitValue()) send(kValueEnter);
      return 0;
    }
    if (message == WM_CHAR && wParam == VK_TAB) {
      send(kValueTab);
      return 0;
    }
  }
  return CValueEdit::WindowProc(message, wParam, lParam);
}
