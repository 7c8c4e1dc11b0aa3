/*
 * Moves values between a dialog's controls and its members in the direction set by
 * m_bSaveAndValidate, and checks them on the way back. UpdateData builds the exchange object and
 * runs DoDataExchange, whose DDX calls each look up their control through PrepareCtrl or
 * PrepareEditCtrl. That lookup records the control's id, which a later failure uses to decide
 * where the focus goes, so a DDV check belongs straight after the DDX call of its value. A failure
 * leaves by an exception that UpdateData turns into FALSE.
 */
#include "pal/qt_wnd/ddx.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/framework_strings.h"
#include "pal/qt_wnd/resource_table.h"

namespace pal {

// ---- CWnd::UpdateData ----

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  try {
    // A failure skips the rest of the DoDataExchange list, but nothing is rolled back: members
    // read before the failing entry already hold their new values.
    DoDataExchange(&dx);
  } catch (const DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

// ---- the exchange ----

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  // The id is recorded even when the dialog has no such control. Fail and DDV_MaxChars look the
  // control up again from it.
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(static_cast<UINT>(nIDC)) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* control = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag; the other order would lose it.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // While loading, the user has typed nothing that needs correcting, so the focus stays where it
  // is and only the exchange ends.
  if (!m_bSaveAndValidate) throw DataExchangeFailure{};
  if (CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
    control->SetFocus();
    // Selecting the whole text lets the user type over the refused value. It needs both a real
    // edit control and an exchange that prepared it as one.
    if (auto* edit = dynamic_cast<CEdit*>(control); edit != nullptr && m_bEditLastControl) edit->SetSel(0, -1);
  }
  throw DataExchangeFailure{};
}

std::string frameworkPrompt(UINT id, const std::string& first, const std::string& second) {
  std::string text;
  // A string of the program's own resources under the same id takes precedence over the built-in
  // text. With neither, the prompt is empty.
  if (!LoadStringResource(id, text)) {
    const std::string* own = frameworkString(id);
    text = own ? *own : std::string();
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // One pass over the prompt, so a "%1" inside an inserted value is not replaced again. With 1
    // and 10, "from %1 to %2" becomes "from 1 to 10"; any other percent sign is copied as it
    // stands.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// Does not return, because Fail throws. Callers depend on this: the assignment after a failed
// parse is never reached, and the member keeps its old value.
void failWith(CDataExchange* pDX, UINT prompt, const std::string& first = {}, const std::string& second = {}) {
  (void)AfxMessageBox(frameworkPrompt(prompt, first, second), MB_ICONEXCLAMATION);
  pDX->Fail();
}

// The text without the blanks around it.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The whole trimmed text must be one number that fits T. " 12 " gives 12; "12a" fails because
// parsing stops before the end, 40000 fails for a short, and "-1" fails for an unsigned type.
// from_chars accepts no leading plus sign, hence the skip.
template <class T>
bool parseWhole(const std::string& text, T& value) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  const char* begin = t.c_str();
  if (*begin == '+') ++begin;
  const char* end = t.c_str() + t.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end;
}

// The same whole-text rule as parseWhole, for fixed or exponent notation: "2.5" and "1e3" both
// pass, "2.5 kg" does not. from_chars ignores the locale, so the decimal separator is a point.
bool parseReal(const std::string& text, double& value) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  const char* begin = t.c_str();
  if (*begin == '+') ++begin;
  const char* end = t.c_str() + t.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  return ec == std::errc() && ptr == end;
}

std::string realText(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

// Shared by the whole-number DDX_Text overloads; T decides the accepted range and the prompt only
// the wording. The text is parsed into a local first, so a refused text leaves the member alone.
template <class T>
void exchangeWhole(CDataExchange* pDX, int nIDC, T& value, UINT prompt) {
  CWnd* edit = pDX->PrepareEditCtrl(nIDC);
  if (edit == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    T read{};
    if (!parseWhole(edit->GetWindowText(), read)) failWith(pDX, prompt);
    value = read;
  } else {
    edit->SetWindowText(std::to_string(value));
  }
}

// The buttons of the radio group that starts at the control.
std::vector<CWnd*> radioGroup(CWnd* first) {
  std::vector<CWnd*> group;
  for (CWnd* w = first; w != nullptr; w = w->GetWindow(GW_HWNDNEXT)) {
    // WS_GROUP on the first control starts this group and must not end it; on a later control it
    // starts the next one. Controls in between that are not radio buttons are passed over and take
    // no index.
    if (w != first && (w->GetStyle() & WS_GROUP)) break;
    auto* button = dynamic_cast<CButton*>(w);
    if (button != nullptr && button->IsRadio()) group.push_back(w);
  }
  return group;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  CWnd* control = pDX->PrepareEditCtrl(nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = control->GetWindowText();
  else
    control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { exchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { exchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { exchangeWhole(pDX, nIDC, value, AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  CWnd* edit = pDX->PrepareEditCtrl(nIDC);
  if (edit == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    double read = 0.0;
    if (!parseReal(edit->GetWindowText(), read)) failWith(pDX, AFX_IDP_PARSE_REAL);
    value = read;
  } else {
    edit->SetWindowText(realText(value, std::numeric_limits<double>::digits10));
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  CWnd* edit = pDX->PrepareEditCtrl(nIDC);
  if (edit == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    double read = 0.0;
    // Parsed as a double and checked against the float range before narrowing, so 1e39 is refused
    // with the prompt instead of being converted out of range.
    if (!parseReal(edit->GetWindowText(), read) || read > std::numeric_limits<float>::max() ||
        read < -std::numeric_limits<float>::max())
      failWith(pDX, AFX_IDP_PARSE_REAL);
    value = static_cast<float>(read);
  } else {
    edit->SetWindowText(realText(value, std::numeric_limits<float>::digits10));
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* control = pDX->PrepareCtrl(nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(control->SendMessage(BM_GETCHECK));
  else
    (void)control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* first = pDX->PrepareCtrl(nIDC);
  if (first == nullptr) return;
  const std::vector<CWnd*> group = radioGroup(first);
  // Stays -1 when no button is checked. Loading -1 matches no index and so clears the whole group;
  // loading 1 in a group of three checks the second button and unchecks the others.
  if (pDX->m_bSaveAndValidate) value = -1;
  for (size_t i = 0; i < group.size(); ++i) {
    if (pDX->m_bSaveAndValidate) {
      if (group[i]->SendMessage(BM_GETCHECK) != 0) value = static_cast<int>(i);
    } else {
      (void)group[i]->SendMessage(BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  auto* box = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (box == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    index = box->GetCurSel();
  else
    (void)box->SetCurSel(index);
}

namespace {
void exchangeComboText(CDataExchange* pDX, int nIDC, std::string& value, bool exact) {
  auto* box = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (box == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = box->GetWindowText();
    return;
  }
  // Starting at -1 searches from the first entry. The inexact search accepts a prefix, so the
  // value "Ar" can select "Arial", while the exact one needs the full text.
  const int found = exact ? box->FindStringExact(-1, value) : box->FindString(-1, value);
  if (found != static_cast<int>(CB_ERR)) {
    (void)box->SetCurSel(found);
  } else {
    (void)box->SetCurSel(-1);
    // The selection is cleared first and the text written after it, so that the text is what the
    // call leaves in the box.
    box->SetWindowText(value);
  }
}

void exchangeListText(CDataExchange* pDX, int nIDC, std::string& value, bool exact) {
  auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
  if (list == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    const int selected = list->GetCurSel();
    // No selection reads back as an empty string, so the caller cannot tell it from a selected
    // empty entry.
    value = selected != static_cast<int>(LB_ERR) ? list->GetText(selected) : std::string();
    return;
  }
  (void)list->SetCurSel(exact ? list->FindStringExact(-1, value) : list->FindString(-1, value));
}
}  // namespace

void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value) { exchangeComboText(pDX, nIDC, value, false); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, std::string& value) { exchangeComboText(pDX, nIDC, value, true); }

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  auto* list = dynamic_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
  if (list == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    index = list->GetCurSel();
  else
    (void)list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value) { exchangeListText(pDX, nIDC, value, false); }
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, std::string& value) { exchangeListText(pDX, nIDC, value, true); }

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  auto* slider = dynamic_cast<CSliderCtrl*>(pDX->PrepareCtrl(nIDC));
  if (slider == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = slider->GetPos();
  else
    slider->SetPos(value);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  auto* bar = dynamic_cast<CScrollBar*>(pDX->PrepareCtrl(nIDC));
  if (bar == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = bar->GetScrollPos();
  else
    (void)bar->SetScrollPos(value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // DoDataExchange runs for loading and saving alike, so this is reached many times. Once the
  // member has a window, later passes leave it alone.
  if (rControl.m_hWnd != nullptr || pDX->m_pDlgWnd == nullptr) return;
  (void)rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

// Checks only while saving. The member has already received the value from the DDX call before it,
// so a refused value stays in the member while the dialog remains open.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    failWith(pDX, AFX_IDP_PARSE_INT_RANGE, std::to_string(minVal), std::to_string(maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    failWith(pDX, AFX_IDP_PARSE_INT_RANGE, std::to_string(minVal), std::to_string(maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    failWith(pDX, AFX_IDP_PARSE_REAL_RANGE, realText(minVal, std::numeric_limits<double>::digits10),
             realText(maxVal, std::numeric_limits<double>::digits10));
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    failWith(pDX, AFX_IDP_PARSE_REAL_RANGE, realText(minVal, std::numeric_limits<float>::digits10),
             realText(maxVal, std::numeric_limits<float>::digits10));
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
  // The control comes from the id of the last exchange, so this must follow the DDX_Text call of
  // the same edit.
  CWnd* control = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr;
  if (!pDX->m_bSaveAndValidate) {
    if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetLimitText(static_cast<UINT>(nChars));
    return;
  }
  // Characters, not bytes: every byte that does not continue a UTF-8 sequence starts one.
  int characters = 0;
  // Continuation bytes have the form 10xxxxxx. In "é", the bytes C3 A9, C3 masks to C0 and counts,
  // while A9 masks to 80 and does not, so the text is one character long.
  for (const char c : value) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (characters > nChars) failWith(pDX, AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars));
}

}  // namespace pal
