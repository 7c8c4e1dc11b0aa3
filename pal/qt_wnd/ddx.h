#pragma once
// Dialog data exchange: a dialog's DoDataExchange lists its members beside
// the controls that show them (DDX_...) and the checks a value must pass
// (DDV_...). UpdateData(FALSE) fills the controls from the members (the
// dialog's initialisation does it), UpdateData(TRUE) reads them back and
// checks them (OK does it). A value that cannot be read or fails its check
// is told in a message box with the framework's text, the control gets the
// focus, and UpdateData answers FALSE (OK then leaves the dialog open).
#include <cstdint>
#include <string>

#include "pal/qt_wnd/wnd.h"

namespace pal {

// The framework's prompts of a failed exchange.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF115;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls to members and checks
  CWnd* m_pDlgWnd;
  // The control of the exchange now running; null when the dialog has none
  // with that id (the exchange then does nothing).
  CWnd* PrepareCtrl(int nIDC);
  CWnd* PrepareEditCtrl(int nIDC);
  // The last control gets the focus and the exchange stops (UpdateData
  // answers FALSE).
  [[noreturn]] void Fail();
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// Thrown by CDataExchange::Fail and caught by UpdateData.
struct DataExchangeFailure {};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group that starts at the control: the index of its checked
// button (-1 for none); the group runs up to the next control with WS_GROUP.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// The combo box's text: loading selects the first entry that begins with
// it (an editable box that has none shows the text itself).
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
// The member object takes over the dialog's control (SubclassDlgItem) the
// first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
// Loading limits the edit to nChars; saving refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);

// The framework's text of a prompt with "%1" and "%2" replaced.
std::string frameworkPrompt(UINT id, const std::string& first = {}, const std::string& second = {});

}  // namespace pal
