/*
 * Moves values between a dialog's fields and its child windows by window messages and direct
 * window calls. Every function reaches its control through one lookup that gives null when the
 * dialog has no window, so writers fall through and readers return before touching their output.
 * The radio calls are built on the check state calls, and no state is kept between calls.
 */
#include "ui/controls/control_exchange.h"

namespace controls {

namespace {

// The messages of a combo box (the list of a drop-down list).
constexpr UINT kComboAddString = 0x0143;
constexpr UINT kComboGetCurSel = 0x0147;
constexpr UINT kComboResetContent = 0x014B;
constexpr UINT kComboSetCurSel = 0x014E;
constexpr LRESULT kComboError = -1;
constexpr UINT kEditSetReadOnly = 0x00CF;

CWnd* control(const CWnd& dialog, UINT id) { return dialog.GetSafeHwnd() != nullptr ? dialog.GetDlgItem(id) : nullptr; }

}  // namespace

void SetControlText(CWnd& dialog, UINT id, const std::string& text) {
  if (CWnd* item = control(dialog, id)) item->SetWindowText(text);
}

bool GetControlText(const CWnd& dialog, UINT id, std::string& text) {
  CWnd* item = control(dialog, id);
  if (item == nullptr) return false;
  text = item->GetWindowText();
  return true;
}

void SetRadioChoice(CWnd& dialog, const std::vector<UINT>& group, int choice) {
  // BM_SETCHECK does not clear the other buttons of a group, so every button is written. With
  // three ids and choice 1 the states sent are unchecked, checked, unchecked; -1 matches no index
  // and clears all three.
  for (size_t k = 0; k < group.size(); ++k) SetCheckState(dialog, group[k], int(k) == choice ? BST_CHECKED : BST_UNCHECKED);
}

bool GetRadioChoice(const CWnd& dialog, const std::vector<UINT>& group, int& choice) {
  bool found = false;
  int checked = -1;
  for (size_t k = 0; k < group.size(); ++k) {
    int state = BST_UNCHECKED;
    // A missing button is skipped but still counts in the numbering: with the first id absent and
    // the second checked, the choice is 1. If several are checked, the first wins.
    if (!GetCheckState(dialog, group[k], state)) continue;
    found = true;
    if (state == BST_CHECKED && checked < 0) checked = int(k);
  }
  if (found) choice = checked;
  return found;
}

void SetCheckState(CWnd& dialog, UINT id, int checked) {
  if (CWnd* item = control(dialog, id)) (void)item->SendMessage(BM_SETCHECK, static_cast<WPARAM>(checked), 0);
}

bool GetCheckState(const CWnd& dialog, UINT id, int& checked) {
  CWnd* item = control(dialog, id);
  if (item == nullptr) return false;
  checked = static_cast<int>(item->SendMessage(BM_GETCHECK, 0, 0));
  return true;
}

void FillDropList(CWnd& dialog, UINT id, const std::vector<std::string>& entries, int selected) {
  CWnd* item = control(dialog, id);
  if (item == nullptr) return;
  (void)item->SendMessage(kComboResetContent, 0, 0);
  // SendMessage returns only after the control has handled the text, so the pointer need not
  // outlive the call.
  for (const std::string& entry : entries)
    (void)item->SendMessage(kComboAddString, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  (void)item->SendMessage(kComboSetCurSel, static_cast<WPARAM>(selected), 0);
}

bool GetDropListChoice(const CWnd& dialog, UINT id, int& selected) {
  CWnd* item = control(dialog, id);
  if (item == nullptr) return false;
  const LRESULT answer = item->SendMessage(kComboGetCurSel, 0, 0);
  selected = answer == kComboError ? -1 : static_cast<int>(answer);
  return true;
}

void EnableControl(CWnd& dialog, UINT id, bool enable) {
  if (CWnd* item = control(dialog, id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void SetEditReadOnly(CWnd& dialog, UINT id, bool readOnly) {
  if (CWnd* item = control(dialog, id)) (void)item->SendMessage(kEditSetReadOnly, readOnly ? TRUE : FALSE, 0);
}

void ShowControl(CWnd& dialog, UINT id, bool show) {
  if (CWnd* item = control(dialog, id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace controls
