/*
 * Builds dialogs from templates of the resource chain and runs them, modal or modeless, on top of
 * Qt widgets. createFromTemplate takes the font from the template, derives the dialog units from
 * it, creates the hidden window and then its controls. Create and DoModal follow with
 * OnInitDialog, which fills the controls, and only then is the window shown. EndDialog records the
 * result and stops the running loop; the window itself is destroyed by DoModal after the loop. The
 * default button's id, the base units and the ended state are shared by these steps.
 */
#include "pal/qt_wnd/dialog.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWindow>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/common_controls.h"
#include "pal/qt_wnd/control_defs.h"
#include "pal/qt_wnd/controls.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/resources/resource_chain.h"

namespace pal {

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

// Enter and Esc end up here as well as clicks, since PreTranslateMessage turns the keys into
// WM_COMMAND.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

// ---- styles ----

namespace {

// Window, extended, dialog and control styles share one table, because dialogStyleBits reads both
// the style and the extended style texts. A name missing here adds no bits and gives no error, so
// a new style used by a template has to be added.
const std::map<std::string, DWORD>& styleNames() {
  static const std::map<std::string, DWORD> names = {
      {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
      {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
      {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
      {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
      {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
      {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
      {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
      {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
      {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
      {"WS_EX_STATICEDGE", WS_EX_STATICEDGE}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
      {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_FIXEDSYS", DS_FIXEDSYS},
      {"DS_CENTER", DS_CENTER}, {"DS_SHELLFONT", DS_SHELLFONT}, {"DS_CONTROL", DS_CONTROL},
      {"DS_3DLOOK", 0x0004},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
      {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_ICON", BS_ICON},
      {"BS_BITMAP", BS_BITMAP}, {"BS_LEFT", BS_LEFT}, {"BS_RIGHT", BS_RIGHT}, {"BS_CENTER", BS_CENTER},
      {"BS_PUSHLIKE", BS_PUSHLIKE}, {"BS_MULTILINE", BS_MULTILINE}, {"BS_FLAT", BS_FLAT},
      {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
      {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
      {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
      {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_OWNERDRAW", SS_OWNERDRAW},
      {"SS_BITMAP", SS_BITMAP}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ}, {"SS_ETCHEDVERT", SS_ETCHEDVERT},
      {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_NOPREFIX", SS_NOPREFIX}, {"SS_NOTIFY", SS_NOTIFY},
      {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_SUNKEN", SS_SUNKEN}, {"SS_ENDELLIPSIS", SS_ENDELLIPSIS},
      {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
      {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
      {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
      {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
      {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
      {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
      {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL}, {"CBS_SORT", CBS_SORT}, {"CBS_HASSTRINGS", CBS_HASSTRINGS},
      {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
      {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_NOREDRAW", LBS_NOREDRAW},
      {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
      {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE}, {"LBS_HASSTRINGS", LBS_HASSTRINGS},
      {"LBS_USETABSTOPS", LBS_USETABSTOPS}, {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
      {"LBS_MULTICOLUMN", LBS_MULTICOLUMN}, {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
      {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL}, {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL}, {"LBS_NOSEL", LBS_NOSEL},
      {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT}, {"SBS_SIZEGRIP", SBS_SIZEGRIP},
      {"TBS_AUTOTICKS", TBS_AUTOTICKS}, {"TBS_VERT", TBS_VERT}, {"TBS_HORZ", TBS_HORZ},
      {"TBS_NOTICKS", TBS_NOTICKS}, {"TBS_BOTH", TBS_BOTH},
      {"UDS_WRAP", UDS_WRAP}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
      {"UDS_ALIGNLEFT", UDS_ALIGNLEFT}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS},
      {"UDS_HORZ", UDS_HORZ}, {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
      {"PBS_SMOOTH", PBS_SMOOTH}, {"PBS_VERTICAL", PBS_VERTICAL},
      {"LVS_ICON", LVS_ICON}, {"LVS_REPORT", LVS_REPORT}, {"LVS_SMALLICON", LVS_SMALLICON}, {"LVS_LIST", LVS_LIST},
      {"LVS_SINGLESEL", LVS_SINGLESEL}, {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
      {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
      {"LVS_SORTASCENDING", LVS_SORTASCENDING}, {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
      {"TVS_HASBUTTONS", TVS_HASBUTTONS}, {"TVS_HASLINES", TVS_HASLINES}, {"TVS_LINESATROOT", TVS_LINESATROOT},
      {"TVS_EDITLABELS", TVS_EDITLABELS}, {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
      {"TVS_CHECKBOXES", TVS_CHECKBOXES}, {"TVS_FULLROWSELECT", TVS_FULLROWSELECT},
      {"TCS_BOTTOM", TCS_BOTTOM}, {"TCS_MULTILINE", TCS_MULTILINE}};
  return names;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The faces of the window system's dialogs are drawn in the bundled
// metric-compatible sans face where it is installed.
QString dialogFace(const std::string& face) {
  static const char* shellFaces[] = {"MS SHELL DLG", "MS SHELL DLG 2", "MS SANS SERIF", "MICROSOFT SANS SERIF",
                                     "TAHOMA", "SEGOE UI", "ARIAL"};
  // Compared in upper case, so the spelling in the template does not matter. A face outside the
  // list is passed to Qt exactly as written.
  const std::string name = upper(face);
  for (const char* shell : shellFaces)
    if (name == shell) {
      // Chosen at the first use and kept. Font queries need a running GUI application, which is
      // why the callers run ensureGuiApplication before they ask for the template font.
      static const QString bundled =
          QFontDatabase::families().contains(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans")
                                                                                 : QApplication::font().family();
      return bundled;
    }
  return QString::fromStdString(face);
}

// Points become pixels at 96 dots an inch, with 36 added to round to the nearest: 8 points give
// (768 + 36) / 72 = 11 pixels, 9 points give 12. A size of 0 or less counts as 1 point.
QFont templateFont(const std::string& face, int points) {
  QFont font(dialogFace(face));
  // Points at 96 dots an inch, the screen the dialog units were laid out for.
  font.setPixelSize(std::max(1, (std::max(points, 1) * 96 + 36) / 72));
  return font;
}

// The average letter width and the line height of the font. The sample has 52 letters, so width /
// 26 is twice the average, and adding 1 before halving rounds it: a width of 338 gives 13, then 14
// / 2 = 7. Both units are at least 1, so mapped sizes do not collapse to nothing.
void baseUnitsOf(const QFont& font, int& baseX, int& baseY) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX = std::max(1, (width / 26 + 1) / 2);
  baseY = std::max(1, metrics.height());
}

// The product is formed in 64 bits so that it cannot overflow before the division. The negative
// branch rounds the magnitude: 5 * 6 / 4 is 7.5 and gives 8, and -5 * 6 / 4 gives -8. The
// denominator must be positive.
int mulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  // Rounded half away from zero, as MulDiv does.
  return static_cast<int>(product >= 0 ? (product + denominator / 2) / denominator
                                       : -((-product + denominator / 2) / denominator));
}

// The control object for a window class.
std::unique_ptr<CWnd> controlOfClass(const std::string& className) {
  // Window class names are compared without regard to case, as the window system does.
  const std::string name = upper(className);
  if (name == "BUTTON" || name == "MFCBUTTON") return std::make_unique<CButton>();
  if (name == "STATIC") return std::make_unique<CStatic>();
  if (name == "EDIT") return std::make_unique<CEdit>();
  if (name == "COMBOBOX") return std::make_unique<CComboBox>();
  if (name == "LISTBOX") return std::make_unique<CListBox>();
  if (name == "SCROLLBAR") return std::make_unique<CScrollBar>();
  if (name == "MSCTLS_TRACKBAR32") return std::make_unique<CSliderCtrl>();
  if (name == "MSCTLS_UPDOWN32") return std::make_unique<CSpinButtonCtrl>();
  if (name == "MSCTLS_PROGRESS32") return std::make_unique<CProgressCtrl>();
  if (name == "SYSLISTVIEW32") return std::make_unique<CListCtrl>();
  if (name == "SYSTREEVIEW32") return std::make_unique<CTreeCtrl>();
  if (name == "SYSTABCONTROL32") return std::make_unique<CTabCtrl>();
  // A prefix test, since the rich edit classes carry a version after the name, as in RichEdit20W.
  if (name.rfind("RICHEDIT", 0) == 0) return std::make_unique<CRichEditCtrl>();
  // A class of the program's own: an empty area the program fills.
  return std::make_unique<CWnd>();
}

}  // namespace

// Reads a style text word by word, starting from the default bits. The words must be separated by
// blanks, and a bar standing alone is skipped. With WS_VISIBLE among the defaults, "NOT WS_VISIBLE
// | WS_TABSTOP" clears the first bit and sets the second.
DWORD dialogStyleBits(const std::string& styleText, DWORD defaults) {
  DWORD style = defaults;
  std::istringstream words(styleText);
  std::string word;
  bool negate = false;
  while (words >> word) {
    if (word == "|") continue;
    if (word == "NOT") {
      negate = true;
      continue;
    }
    DWORD bits = 0;
    const auto it = styleNames().find(word);
    if (it != styleNames().end()) {
      bits = it->second;
    } else if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      // Base 0 lets the prefix decide, so "0x10" is 16, "16" is 16 and "010" is octal 8.
      bits = static_cast<DWORD>(std::strtoul(word.c_str(), nullptr, 0));
    }
    style = negate ? style & ~bits : style | bits;
    // NOT applies to a single word. An unknown word uses it up as well, so it does not carry over
    // to the style after it.
    negate = false;
  }
  return style;
}

// Turns a resource script's control statement into a window class and a full style. A kind in the
// table, such as EDITTEXT, brings its class and default bits; for another kind the given class
// name is kept and there are no kind defaults. The comparison is case-sensitive, so kinds are
// expected in upper case.
TemplateControlClass templateControlClass(const std::string& kind, const std::string& className,
                                          const std::string& styleText) {
  struct Kind {
    const char* name;
    const char* windowClass;
    DWORD style;
  };
  static const Kind kinds[] = {
      {"LTEXT", "STATIC", SS_LEFT | WS_GROUP},
      {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP},
      {"CTEXT", "STATIC", SS_CENTER | WS_GROUP},
      {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
      {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
      {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP},
      {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
      {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON},
      {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON},
      {"GROUPBOX", "BUTTON", BS_GROUPBOX},
      {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
      {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
      {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER},
      {"SCROLLBAR", "SCROLLBAR", SBS_HORZ},
  };
  TemplateControlClass result;
  result.className = className;
  DWORD defaults = 0;
  for (const Kind& k : kinds)
    if (kind == k.name) {
      result.className = k.windowClass;
      defaults = k.style;
    }
  // The visible and child bits are defaults that the text may clear with NOT, but WS_CHILD is
  // added again at the end: a control is a child window whatever its text says.
  result.style = dialogStyleBits(styleText, defaults | WS_CHILD | WS_VISIBLE) | WS_CHILD;
  return result;
}

// ---- dialog units ----

void CDialog::dialogBaseUnits(int& baseX, int& baseY) const {
  // Before createFromTemplate has stored the units they are computed anew from the font fields on
  // each call; this method is const and does not keep them.
  if (baseX_ > 0 && baseY_ > 0) {
    baseX = baseX_;
    baseY = baseY_;
    return;
  }
  ensureGuiApplication();
  baseUnitsOf(templateFont(fontFace_, fontPoints_), baseX, baseY);
}

void CDialog::MapDialogRect(RECT* lpRect) const {
  if (lpRect == nullptr) return;
  int baseX = 0, baseY = 0;
  dialogBaseUnits(baseX, baseY);
  // Horizontal units are quarters of the average letter width, vertical ones eighths of the line
  // height. With units of 6 and 13, a width of 50 becomes 75 pixels and a height of 14 becomes 23
  // (22.75 rounded).
  lpRect->left = mulDiv(lpRect->left, baseX, 4);
  lpRect->right = mulDiv(lpRect->right, baseX, 4);
  lpRect->top = mulDiv(lpRect->top, baseY, 8);
  lpRect->bottom = mulDiv(lpRect->bottom, baseY, 8);
}

// ---- the window and its controls ----

bool CDialog::createFromTemplate(CWnd* owner, bool modal) {
  const res::DialogTemplate* dialogTemplate = res::findDialog(m_nIDTemplate);
  // Reset for each run, so one dialog object can be shown again after an earlier EndDialog. The
  // result counts as a cancel until something else is recorded.
  ended_ = false;
  result_ = IDCANCEL;
  if (dialogTemplate != nullptr) {
    fontFace_ = dialogTemplate->fontFace;
    fontPoints_ = dialogTemplate->fontSize;
  }
  ensureGuiApplication();
  // The units must be stored before the first MapDialogRect below, and after the font fields are
  // filled, or the layout would be measured with another font.
  baseUnitsOf(templateFont(fontFace_, fontPoints_), baseX_, baseY_);
  if (dialogTemplate == nullptr) {
    // A dialog without a template is an empty window of the program's own.
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(), owner, 0)) return false;
    return m_hWnd != nullptr;
  }
  DWORD style = dialogStyleBits(dialogTemplate->style);
  // A modal dialog has to be a window of its own, so a child style in the template gives way to a
  // pop-up.
  if (modal) style = (style & ~WS_CHILD) | WS_POPUP;
  CRect rect(dialogTemplate->x, dialogTemplate->y, dialogTemplate->x + dialogTemplate->w,
             dialogTemplate->y + dialogTemplate->h);
  MapDialogRect(&rect);
  if (!(style & WS_CHILD) && owner != nullptr && IsWindow(owner->m_hWnd)) {
    // A pop-up's place is counted from its owner's client area.
    POINT origin{0, 0};
    owner->ClientToScreen(&origin);
    // With the owner's client area at 200,150 on the screen, a template position mapped to 10,20
    // opens at 210,170.
    rect.OffsetRect(origin.x, origin.y);
  }
  const DWORD exStyle = dialogStyleBits(dialogTemplate->exStyle);
  // Created without WS_VISIBLE whatever the template says, so the controls are built and filled
  // before anything shows. Create and the modal loop show the window later.
  if (!CreateEx(exStyle, "#32770", dialogTemplate->caption.c_str(), style & ~WS_VISIBLE, rect, owner, 0)) return false;
  if (m_hWnd == nullptr) return false;
  // The template's font is the dialog's (GetFont).
  const QFont font = templateFont(fontFace_, fontPoints_);
  LOGFONTW logFont;
  // A negative height means the height of the characters rather than of the whole line cell, which
  // matches a pixel size.
  logFont.lfHeight = -font.pixelSize();
  logFont.lfWeight = FW_NORMAL;
  const std::u16string face = font.family().toStdU16String();
  std::copy_n(face.begin(), std::min(face.size(), logFont.lfFaceName.size() - 1), logFont.lfFaceName.begin());
  m_impl->font = CreateFontIndirectW(&logFont);
  buildControls(*dialogTemplate);
  onTemplateBuilt();
  return m_hWnd != nullptr;
}

// Creates the controls in template order, which also decides the buddy of a spin button. Each
// object is owned by the dialog's ownedChildren list; the raw pointers used afterwards stay valid
// because only the owning pointer is moved.
void CDialog::buildControls(const res::DialogTemplate& dialogTemplate) {
  // Enter falls back to IDOK when the template marks no default button. Otherwise the first
  // BS_DEFPUSHBUTTON in template order wins.
  defId_ = IDOK;
  bool defaultSeen = false;
  CWnd* previous = nullptr;
  for (const res::DialogControl& control : dialogTemplate.controls) {
    const TemplateControlClass kind = templateControlClass(control.kind, control.className, control.style);
    CRect rect(control.x, control.y, control.x + control.w, control.y + control.h);
    MapDialogRect(&rect);
    std::unique_ptr<CWnd> window = controlOfClass(kind.className);
    // Control ids are 16 bits wide, so an id of -1, common for static texts, becomes 65535.
    const UINT id = control.id & 0xFFFF;
    // A control whose window cannot be created is dropped and the rest are still built; previous
    // then keeps pointing at the last one that succeeded. WS_DISABLED is held back here and
    // applied through EnableWindow once the window exists.
    if (!window->CreateEx(dialogStyleBits(control.exStyle), kind.className.c_str(), control.text.c_str(),
                          kind.style & ~WS_DISABLED, rect, this, id))
      continue;
    CWnd* made = window.get();
    m_impl->ownedChildren.push_back(std::move(window));
    if (kind.style & WS_DISABLED) made->EnableWindow(FALSE);
    if (QWidget* w = made->impl() ? made->impl()->widget.data() : nullptr) {
      // Tab reaches only the controls with WS_TABSTOP.
      if (!(kind.style & WS_TABSTOP) && (w->focusPolicy() & Qt::TabFocus)) w->setFocusPolicy(Qt::ClickFocus);
      if (!(kind.style & WS_VISIBLE)) w->hide();
    }
    if (auto* button = dynamic_cast<CButton*>(made);
        button != nullptr && button->GetButtonStyle() == BS_DEFPUSHBUTTON && !defaultSeen) {
      defId_ = id;
      defaultSeen = true;
    }
    // An auto-buddy spin button attaches to the control created just before it, so the edit has to
    // come directly ahead of it in the template.
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(made); spin != nullptr && (kind.style & UDS_AUTOBUDDY) && previous)
      (void)spin->SetBuddy(previous);
    previous = made;
  }
}

// Fills combo and list boxes with the strings stored beside the template, in record order. Other
// record kinds, and records for a control that is missing or of another type, are passed over.
void CDialog::runDialogInit() {
  const std::vector<res::DlgInitRecord>* records = res::findDlgInit(m_nIDTemplate);
  if (records == nullptr) return;
  for (const res::DlgInitRecord& record : *records) {
    if (record.message != res::DLGINIT_ADDSTRING) continue;
    CWnd* control = GetDlgItem(record.control);
    if (auto* box = dynamic_cast<CComboBox*>(control)) (void)box->AddString(record.data);
    if (auto* list = dynamic_cast<CListBox*>(control)) (void)list->AddString(record.data);
  }
}

BOOL CDialog::OnInitDialog() {
  // The strings have to be in the boxes before UpdateData(FALSE): exchanges such as DDX_CBString
  // and DDX_CBIndex select among entries that must already exist.
  runDialogInit();
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  // TRUE asks the caller to focus the first control. An override that has set the focus itself
  // returns FALSE to keep it.
  return TRUE;
}

void CDialog::OnOK() {
  // On a failed check the message has been shown and the focus set by the exchange, so the dialog
  // simply stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::focusFirstControl() {
  if (CWnd* first = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
}

// Moves the default look from the old button to the new one. The old one is changed only if it
// still has the default style, and the new one only if it is a push button, so a check box keeps
// its type. The id is stored in either case and is what Enter uses.
void CDialog::SetDefID(UINT nID) {
  if (auto* old = dynamic_cast<CButton*>(GetDlgItem(defId_)); old != nullptr && old->GetButtonStyle() == BS_DEFPUSHBUTTON)
    old->SetButtonStyle(BS_PUSHBUTTON);
  defId_ = nID;
  if (auto* now = dynamic_cast<CButton*>(GetDlgItem(nID)); now != nullptr && now->IsPushButton())
    now->SetButtonStyle(BS_DEFPUSHBUTTON);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl == nullptr || pWndCtrl->m_hWnd == nullptr) return;
  pWndCtrl->SetFocus();
  // Entering an edit selects its whole text, so typing replaces it.
  if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl)) edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), FALSE)); }
void CDialog::PrevDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), TRUE)); }

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  const res::DialogTemplate* dialogTemplate = res::findDialog(nIDTemplate);
  // Refused while the window already exists, so a second Create cannot replace a live dialog. The
  // checks come before the fields are changed.
  if (dialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  const DWORD style = dialogStyleBits(dialogTemplate->style);
  CWnd* parent = pParentWnd;
  // A child dialog cannot exist without a parent, whereas a pop-up without one is owned by the
  // main window.
  if (style & WS_CHILD) {
    if (parent == nullptr) return FALSE;
  } else if (parent == nullptr) {
    parent = AfxGetMainWnd();
  }
  if (!createFromTemplate(parent, false)) return FALSE;
  const BOOL focus = OnInitDialog();
  // OnInitDialog is the program's code and may destroy the window, so the handle is checked again
  // before showing it.
  if (m_hWnd == nullptr) return FALSE;
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  if (focus && (style & WS_VISIBLE)) focusFirstControl();
  return TRUE;
}

void CDialog::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  const QFont font = templateFont(fontFace_, fontPoints_);
  // A child dialog is a plain child window of its parent.
  if (static_cast<DWORD>(cs.style) & WS_CHILD) {
    CWnd::createNativeWindow(cs, parent);
    m_impl->widget->setFont(font);
    m_impl->widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_impl->widget->setAutoFillBackground(true);
    return;
  }
  QWidget* owner = parent && parent->impl() ? parent->impl()->widget.data() : nullptr;
  // Not a Qt child of its owner, which a modal loop disables while the
  // dialog runs (Qt would disable the dialog with it); it stays above the
  // owner's window.
  auto* w = new Forwarding<QDialog>(this, nullptr);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setFont(font);
  // CustomizeWindowHint switches off Qt's default title bar set, so only the parts whose style
  // bits are present below are asked for.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (static_cast<DWORD>(cs.style) & WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (static_cast<DWORD>(cs.style) & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (static_cast<DWORD>(cs.style) & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (static_cast<DWORD>(cs.style) & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  if (cs.dwExStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  w->setWindowFlags(flags);
  w->setSizeGripEnabled(false);
  m_impl->widget = w;
  m_impl->client = w;
  // Without a sizing border the user must not be able to resize the dialog, so the size is fixed.
  if (cs.cx > 0 && cs.cy > 0 && !(static_cast<DWORD>(cs.style) & WS_THICKFRAME)) w->setFixedSize(cs.cx, cs.cy);
  // The link between the two windows needs their native handles, and windowHandle() can be null
  // until winId() has forced them into being.
  if (owner != nullptr) {
    (void)owner->window()->winId();
    (void)w->winId();
    if (w->windowHandle() != nullptr) w->windowHandle()->setTransientParent(owner->window()->windowHandle());
  }
}

// Closing a dialog cancels it.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close request goes no further than OnCancel, so the default handling does not destroy
      // the window behind the dialog's back and an override may keep it open.
      OnCancel();
      return 0;
    case DM_GETDEFID:
      // The low word carries the id and the high word DC_HASDEFID, which tells the asker that the
      // id is valid.
      return MAKELPARAM(static_cast<WORD>(defId_), DC_HASDEFID);
    case DM_SETDEFID:
      SetDefID(static_cast<UINT>(wParam));
      return TRUE;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// Runs the dialog and returns the value given to EndDialog, or -1 when the window cannot be
// created or is gone after OnInitDialog. The window exists only during this call, so results must
// be taken from members and not from the controls afterwards.
INT_PTR CDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (!createFromTemplate(parent, true)) return -1;
  // A dialog laid out at its owner's corner opens over the middle of it,
  // unless its initialisation places it itself.
  const res::DialogTemplate* dialogTemplate = res::findDialog(m_nIDTemplate);
  const bool centre = dialogTemplate == nullptr || (dialogTemplate->x == 0 && dialogTemplate->y == 0) ||
                      (dialogStyleBits(dialogTemplate->style) & DS_CENTER);
  if (centre) CenterWindow(parent);
  CRect before;
  GetWindowRect(&before);
  const BOOL focus = OnInitDialog();
  if (m_hWnd == nullptr) return -1;
  CRect after;
  GetWindowRect(&after);
  // Centred again only if initialisation changed the size but left the corner alone: growing from
  // 300x200 to 300x260 at the same corner recentres, while a dialog that moved itself stays where
  // it is.
  if (centre && after.TopLeft() == before.TopLeft() && after.Size() != before.Size()) CenterWindow(parent);
  applySizeLimits();
  if (focus) focusFirstControl();
  // The owner is disabled only if it was enabled, and only then enabled again. An owner already
  // disabled by an outer dialog therefore stays so when this one closes.
  bool disableParent = parent != nullptr && IsWindow(parent->m_hWnd) && parent->IsWindowEnabled();
  if (disableParent) parent->EnableWindow(FALSE);
  ModalRequest request;
  request.kind = ModalKind::Dialog;
  request.templateId = m_nIDTemplate;
  request.className = GetRuntimeClass()->m_lpszClassName;
  request.dialog = this;
  // EndDialog may have been called during OnInitDialog; the loop is then skipped, as nothing would
  // be left to stop it.
  INT_PTR answer = ended_ ? result_ : runModal(request);
  // A result recorded by EndDialog outranks what runModal returns; that answer counts only when
  // EndDialog was not called.
  INT_PTR result = ended_ ? result_ : answer;
  // Enabled before the dialog's window is destroyed, so that the owner can take the focus when it
  // goes. The handle is tested again because the owner may have been closed meanwhile.
  if (disableParent && IsWindow(parent->m_hWnd)) parent->EnableWindow(TRUE);
  if (IsWindow(m_hWnd)) DestroyWindow();
  return result;
}

// Only records the result and asks the loop to stop; the code after the call still runs with the
// window in place. Without a running loop the ended flag alone does the work, and DoModal tests it
// before starting one.
void CDialog::EndDialog(int nResult) {
  ended_ = true;
  result_ = nResult;
  if (m_impl && m_impl->modalLoop) m_impl->modalLoop->quit();
}

// Enter clicks the default push button (the focused push button when the
// focus is on one), Esc sends IDCANCEL, unless the focus window wants every
// key itself (WM_GETDLGCODE); a disabled target button takes nothing.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) return FALSE;
  CWnd* focus = CWnd::FromHandle(pMsg->hwnd);
  // The focus window is asked first, so a control that needs Enter or Esc for itself receives the
  // key and the dialog does not act on it.
  if (focus != nullptr && focus != this &&
      (focus->SendMessage(WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) & DLGC_WANTALLKEYS)) {
    return FALSE;
  }
  UINT id = IDCANCEL;
  if (pMsg->wParam == VK_RETURN) {
    auto* focusButton = dynamic_cast<CButton*>(focus);
    // The focused button counts only when it is a direct child of this dialog; one inside a nested
    // child dialog leaves Enter to the default button.
    id = focusButton != nullptr && focusButton->IsPushButton() && focusButton->GetParent() == this
             ? focusButton->GetDlgCtrlID()
             : defId_;
  }
  CWnd* button = GetDlgItem(id);
  // TRUE swallows the key, so it does not reach the focused control. If there is no control with
  // that id the command is still sent, with a zero handle, and Esc works in a dialog without a
  // Cancel button.
  if (button != nullptr && !button->IsWindowEnabled()) return TRUE;
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              button != nullptr ? reinterpret_cast<LPARAM>(button->m_hWnd) : 0);
  return TRUE;
}

// The platform's modal loop for a dialog: its window shows until EndDialog.
INT_PTR runPlatformDialogLoop(CDialog* dialog) {
  // An ended dialog must not enter the loop: its quit has already been asked for, and exec would
  // wait for another.
  if (dialog == nullptr || dialog->impl() == nullptr || dialog->ended()) return dialog ? dialog->result() : IDCANCEL;
  QEventLoop loop;
  // EndDialog finds the loop through this pointer, so it is set before the window shows and events
  // can arrive.
  dialog->impl()->modalLoop = &loop;
  // Set before showing, because Qt applies a change of modality only when the window is next
  // shown.
  if (QWidget* w = dialog->impl()->widget) w->setWindowModality(Qt::ApplicationModal);
  dialog->ShowWindow(SW_SHOW);
  // The focus may have been chosen while the window was still hidden, as DoModal does, so it is
  // handed to the Qt widget once more now that the window shows.
  if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && focus->impl() && focus->impl()->widget)
    focus->impl()->widget->setFocus(Qt::OtherFocusReason);
  loop.exec();
  // The loop lives on this function's stack, so the pointer is cleared before it goes. The window
  // data may already be gone by then, hence the test.
  if (dialog->impl() != nullptr) dialog->impl()->modalLoop = nullptr;
  return dialog->result();
}

}  // namespace pal
