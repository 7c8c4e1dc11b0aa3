/*
 * Builds the window controls that edit default values on a settings page and moves data between
 * the two. CreateControl picks the control by the value's runtime type, places it by the shared
 * page metrics, advances the page position and leaves the main window in the value's
 * editorControl. ExchangeControl then relies on that pointer and on the stored controls to fill
 * the screen or to save it back, so a value must go through CreateControl first. Presses on check
 * and option buttons and typed characters reach the parent as WM_DEFAULT_CHANGED, while the browse
 * button writes a picked path into its edit.
 */
#include "ui/viewcore/default_value_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "defaults/defaults_services.h"
#include "pal/qt_wnd/text_extent.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/ui_slacks.h"
#include "ui/viewcore/defaults_page_metrics.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/value_edit.h"

using defaults::CBooleanDefault;
using defaults::CCADDefault;
using defaults::CFileDefault;
using defaults::CFloatDefault;
using defaults::CInchAreaDefault;
using defaults::CIntegerDefault;
using defaults::CLengthDefault;
using defaults::CRadioButtonDefault;
using defaults::CStringArrayDefault;
using defaults::CTextDefault;

IMPLEMENT_DYNAMIC(CCADDefaultButton, CButton)
IMPLEMENT_DYNAMIC(CCADDefaultEdit, CEdit)
IMPLEMENT_DYNAMIC(CFileButton, CButton)

BEGIN_MESSAGE_MAP(CCADDefaultButton, CButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCADDefaultEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFileButton, CButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Resource string ids of the extensions. FileDefaultExtensionId chooses one, and PrepareDialog
// loads its text and also compares the id to choose the file filter.
constexpr UINT kExtensionAdf = 26815;
constexpr UINT kExtensionWorkspace = 26757;
constexpr UINT kExtensionZip = 20508;
constexpr UINT kExtensionOther = 22298;
constexpr UINT kBrowseTitle = 18145;
constexpr UINT kMeasureEditId = 2436;
constexpr int kSpinWidth = 12;
// Shared by the text edits, the value edits and the measuring edit of InitControlLayout; the
// measured frame fits the real edits only while their border styles agree.
constexpr DWORD kTextEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The message is sent, not posted, so the parent has handled it before the control's own handler
// returns. The control id tells the parent which control it was.
void notifyParent(CWnd& control) {
  if (CWnd* parent = control.GetParent())
    (void)parent->SendMessage(WM_DEFAULT_CHANGED, control.GetDlgCtrlID(), 0);
}

double pageScale() { return GenericDefaultsPageScale(); }

// Works on a copy, so the shared metrics rectangles passed in stay as they are.
RECT moved(RECT r, const CPoint& by) {
  r.left += by.x;
  r.right += by.x;
  r.top += by.y;
  r.bottom += by.y;
  return r;
}

std::string utf8(const defaults::WText& text) { return platform::wstringToUtf8(text); }

std::string displayName(CCADDefault& value) { return utf8(defaults::GetDisplayText(value)); }

void takeFont(CWnd& control, CWnd* parent) {
  if (parent != nullptr) control.SetFont(parent->GetFont());
}

bool windowAlive(const CWnd* control) { return control != nullptr && control->GetSafeHwnd() != nullptr; }

// The lower-cased extension of a text from its last ".", or empty.
std::string lowerExtension(const defaults::WText& text) {
  // The dot stays in the result: "Plan.v2.ZIP" gives ".zip", which is the form
  // FileDefaultExtensionId compares with.
  const std::size_t dot = text.rfind(u'.');
  if (dot == defaults::WText::npos) return {};
  defaults::WText extension = text.substr(dot);
  platform::lowerWStringInPlace(extension);
  return utf8(extension);
}

bool makeLabel(CDefaultValueControls::Controls& controls, CCADDefault& value, const CPoint& at, CWnd* parent,
               UINT& nextId) {
  // The id is used up even when the window cannot be made, and the label object then stays in the
  // controls without a window.
  controls.label = std::make_unique<CStatic>();
  if (!controls.label->Create(displayName(value) + ":", WS_CHILD | WS_VISIBLE | SS_RIGHT,
                              moved(GetLabelRect(value), at), parent, nextId++))
    return false;
  takeFont(*controls.label, parent);
  return true;
}

bool makeTextEdit(std::unique_ptr<CEdit>& edit, const RECT& rect, CWnd* parent, UINT& nextId) {
  // The caller's pointer is set only once the window exists, so after a failure it still holds
  // what it held before.
  auto made = std::make_unique<CCADDefaultEdit>();
  if (!made->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", kTextEditStyle, rect, parent, nextId++)) return false;
  takeFont(*made, parent);
  edit = std::move(made);
  return true;
}

// The expression edit of a number, with its keypad unless told otherwise.
bool makeValueEdit(std::unique_ptr<CEdit>& edit, const RECT& rect, CWnd* parent, UINT& nextId, bool keypad) {
  auto made = std::make_unique<CValueEdit>(1.0f);
  if (!made->Create(kTextEditStyle, rect, parent, nextId++, keypad, 0, keypad)) return false;
  takeFont(*made, parent);
  edit = std::move(made);
  return true;
}

// The application's length format for an edit: its letter, and 3 decimals
// unless it asks for 4 or more; 'D' and 3 without an application.
void applyLengthFormat(CValueEdit& edit) {
  // The defaults also stand when the application has no format to give. A format with 2 decimals
  // is raised to 3, one with 5 keeps 5.
  char letter = 'D';
  int decimals = 3;
  if (CCadApp* app = GetCadApp()) {
    if (const NumberFormat* format = app->GetNumberFormat(-1)) {
      letter = format->format;
      if (format->decimals >= 4) decimals = format->decimals;
    }
  }
  edit.SetNumberFormat(static_cast<int16_t>(letter), decimals);
}

}  // namespace

// ---- notices ------------------------------------------------------------------------

void CCADDefaultButton::OnLButtonDown(UINT, CPoint) {
  // The button's own handling comes first, so the parent is told only after the button has
  // processed the press.
  Default();
  notifyParent(*this);
}

void CCADDefaultEdit::OnChar(UINT ch, UINT, UINT) {
  Default();
  // Tab, Return and Escape move or close rather than edit here, so they are not reported as a
  // change.
  if (ch != VK_TAB && ch != VK_RETURN && ch != VK_ESCAPE) notifyParent(*this);
}

void CFileButton::PrepareDialog(CFileDialog& dialog) const {
  dialog.defaultExtension = LoadResourceString(extensionId_);
  const std::string current = edit_ != nullptr ? edit_->GetWindowText() : std::string();
  dialog.fileName = utf8(defaults::nameAfterSeparator(platform::utf8StringToWide(current)));
  // The file kind of native designs, or of zip files for packages; then
  // every file.
  std::string filter = extensionId_ == kExtensionZip ? std::string("Zip files (*.zip)\0*.zip\0", 24)
                                                     : std::string("Designs (*.XRQ)\0*.XRQ\0", 23);
  // The length is given because the text holds NUL characters, at which a plain conversion would
  // stop: 15 characters, a NUL, 3 for the pattern and a NUL make 20.
  filter += std::string("All files (*.*)\0*.*\0", 20);
  dialog.filter = filter;
  // Filter entries count from 1, so the specific file kind is preselected.
  dialog.filterIndex = 1;
  dialog.title = LoadResourceString(kBrowseTitle);
  dialog.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
}

void CFileButton::OnLButtonDown(UINT, CPoint) {
  Default();
  CFileDialog dialog(TRUE, std::string(), std::string(), 0, std::string(), GetParent());
  PrepareDialog(dialog);
  // Cancelling leaves the edit's text alone. Only the edit is written here; the default value
  // object is not touched.
  if (dialog.DoModal() == IDOK && edit_ != nullptr && !dialog.GetPathName().empty())
    edit_->SetWindowText(dialog.GetPathName());
}

UINT FileDefaultExtensionId(const CFileDefault& value) {
  // The default text decides, not the current one, so the browse kind stays the same whatever file
  // the user has entered.
  const std::string extension = lowerExtension(value.defaultText);
  if (extension == ".adf") return kExtensionAdf;
  if (extension == ".ws") return kExtensionWorkspace;
  if (extension == ".zip") return kExtensionZip;
  return kExtensionOther;
}

// ---- places -------------------------------------------------------------------------

RECT GetControlRect(const CCADDefault& value) {
  // The result is in the metrics' own coordinates, and CreateControl shifts it to the page
  // position. The file test stands before the text test, so a value that is both gets the file
  // frame. The option frame depends on the number of choices.
  const DefaultsPageMetrics& m = GenericDefaultsPageMetrics();
  if (dynamic_cast<const CBooleanDefault*>(&value) != nullptr) return m.checkBox;
  if (const auto* radio = dynamic_cast<const CRadioButtonDefault*>(&value))
    return OptionFrameRect(m, pageScale(), static_cast<int>(radio->choices.size()));
  if (dynamic_cast<const CFileDefault*>(&value) != nullptr) return m.fileFrame;
  if (dynamic_cast<const CTextDefault*>(&value) != nullptr) return m.textEditor;
  return m.numberEditor;
}

RECT GetLabelRect(const CCADDefault& value) {
  const DefaultsPageMetrics& m = GenericDefaultsPageMetrics();
  return dynamic_cast<const CTextDefault*>(&value) != nullptr ? m.textLabel : m.numberLabel;
}

// ---- making the controls ------------------------------------------------------------------

CDefaultValueControls::~CDefaultValueControls() {
  // The windows are destroyed with the members after this body, so the values must not keep
  // pointers to them. The values themselves must therefore still exist at this point.
  for (CCADDefault* value : values_) value->editorControl = nullptr;
}

const CDefaultValueControls::Controls* CDefaultValueControls::ControlsOf(const CCADDefault& value) const {
  // An entry is also found for a value whose window could not be made, because CreateControl adds
  // the entry before it tries.
  auto it = controls_.find(&value);
  return it == controls_.end() ? nullptr : &it->second;
}

void CDefaultValueControls::InitControlLayout(CFileDefault& value, CWnd* parent) {
  // The mark is set only after a complete measurement, so a call without a parent or with a failed
  // edit is tried again next time.
  if (value.layoutDone) return;
  MeasureFileControlMetrics(0);
  if (parent == nullptr) return;
  const DefaultsPageMetrics& m = GenericDefaultsPageMetrics();
  const int lineHeight = pal::windowTextExtent(parent, "ABDGQJUK").cy;
  // A temporary edit of the text edit's styles turns the line height into
  // the outer height of an edit.
  CEdit measure;
  if (!measure.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", kTextEditStyle & ~WS_VISIBLE, m.filePathEditor, parent,
                        kMeasureEditId))
    return;
  takeFont(measure, parent);
  CRect window, client;
  measure.GetWindowRect(&window);
  measure.GetClientRect(&client);
  // The difference is what the borders take. With a line height of 16, a window height of 24 and a
  // client height of 20, the frame is 4 and the height passed on is 20 plus the scaled margin.
  const int frame = std::max(0, static_cast<int>(window.Height() - client.Height()));
  measure.DestroyWindow();
  MeasureFileControlMetrics(lineHeight + frame + ScaleByDpi(pageScale(), 2));
  value.layoutDone = true;
}

bool CDefaultValueControls::CreateControl(CCADDefault& value, CPoint& position, CWnd* parent, UINT& nextId) {
  if (dynamic_cast<CStringArrayDefault*>(&value) != nullptr || parent == nullptr) return false;
  // This must come before GetControlRect, which reads the file frame from the metrics measured
  // here.
  if (auto* file = dynamic_cast<CFileDefault*>(&value)) InitControlLayout(*file, parent);
  const RECT controlRect = GetControlRect(value);
  // Keeps the old position for this value's label and control, since the next line already moves
  // the caller's position to the following row. The row is taken even if creation fails: a control
  // 20 high with a scaled gap of 7 moves y from 100 to 127.
  const CPoint at = position;
  position.y += (controlRect.bottom - controlRect.top) + ScaleByDpi(pageScale(), 7);
  Controls& controls = controls_[&value];
  // Creating a value's control a second time drops the controls it had before.
  controls = Controls{};
  controls.parent = parent;
  values_.push_back(&value);
  CWnd* main = nullptr;
  const RECT placed = moved(controlRect, at);

  if (dynamic_cast<CBooleanDefault*>(&value) != nullptr) {
    auto box = std::make_unique<CCADDefaultButton>();
    if (box->Create(displayName(value), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, placed, parent,
                    nextId++)) {
      takeFont(*box, parent);
      main = box.get();
      controls.buttons.push_back(std::move(box));
    }
  } else if (auto* radio = dynamic_cast<CRadioButtonDefault*>(&value)) {
    controls.frame = std::make_unique<CButton>();
    if (controls.frame->Create(displayName(value), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, placed, parent, nextId++)) {
      takeFont(*controls.frame, parent);
      const DefaultsPageMetrics& m = GenericDefaultsPageMetrics();
      // The inner rectangles share the frame's coordinates, so the frame's shift applies to them
      // too: a frame moved from 10 to 40 puts a button from 20 to 50.
      const CPoint offset(placed.left - m.optionFrame.left, placed.top - m.optionFrame.top);
      RECT option = moved(m.optionButton, offset);
      const int height = m.optionButton.bottom - m.optionButton.top;
      for (std::size_t i = 0; i < radio->choices.size(); ++i) {
        auto button = std::make_unique<CCADDefaultButton>();
        // Only the first button opens a group, which makes the following ones exclude each other.
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
        if (!button->Create(LoadResourceString(static_cast<UINT>(radio->choices[i])), style, option, parent,
                            nextId++))
          break;
        // A failed button ends the loop instead of being skipped, so button i belongs to choice i,
        // as ExchangeControl assumes.
        takeFont(*button, parent);
        if (i == 0) main = button.get();
        controls.buttons.push_back(std::move(button));
        option.top += height;
        option.bottom += height;
      }
    }
  } else if (auto* file = dynamic_cast<CFileDefault*>(&value)) {
    controls.frame = std::make_unique<CButton>();
    if (controls.frame->Create(displayName(value), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, placed, parent, nextId++)) {
      takeFont(*controls.frame, parent);
      const DefaultsPageMetrics& m = GenericDefaultsPageMetrics();
      const CPoint offset(placed.left - m.fileFrame.left, placed.top - m.fileFrame.top);
      if (makeTextEdit(controls.edit, moved(m.filePathEditor, offset), parent, nextId)) {
        main = controls.edit.get();
        // The browse button borrows the edit, so it is made only when the edit exists and must not
        // be used after it. Without the browse button the path can still be typed.
        controls.browse = std::make_unique<CFileButton>(controls.edit.get(), FileDefaultExtensionId(*file));
        if (controls.browse->Create("...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, moved(m.fileBrowseButton, offset),
                                    parent, nextId++))
          takeFont(*controls.browse, parent);
      }
    }
  } else if (dynamic_cast<CTextDefault*>(&value) != nullptr) {
    // A failed label stops the edit from being made, and the value then counts as having no
    // control.
    if (makeLabel(controls, value, at, parent, nextId) && makeTextEdit(controls.edit, placed, parent, nextId))
      main = controls.edit.get();
  } else if (dynamic_cast<CIntegerDefault*>(&value) != nullptr) {
    if (makeLabel(controls, value, at, parent, nextId) &&
        makeValueEdit(controls.edit, placed, parent, nextId, false)) {
      main = controls.edit.get();
      controls.spin = std::make_unique<CSpinButtonCtrl>();
      // The spin covers the right end of the edit: an edit ending at 200 gives a spin from 188 to
      // 200.
      const RECT spinRect{placed.right - kSpinWidth, placed.top, placed.right, placed.bottom};
      if (controls.spin->Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, spinRect,
                                parent, nextId++))
        (void)controls.spin->SetBuddy(controls.edit.get());
    }
  } else if (auto* number = dynamic_cast<CFloatDefault*>(&value)) {
    if (makeLabel(controls, value, at, parent, nextId) && makeValueEdit(controls.edit, placed, parent, nextId, true)) {
      main = controls.edit.get();
      auto* length = dynamic_cast<CLengthDefault*>(number);
      if (length != nullptr && !length->usesEditorFormat) applyLengthFormat(static_cast<CValueEdit&>(*controls.edit));
    }
  }
  // Stays null after a failure, which makes ExchangeControl pass over the value.
  value.editorControl = main;
  return main != nullptr;
}

// ---- exchange ----------------------------------------------------------------------------

bool CDefaultValueControls::ExchangeControl(CCADDefault& value, bool save, float unitScale) {
  // Loading returns false in every case; saving returns true only when the stored value was
  // changed. A value without a live main window is left untouched.
  auto it = controls_.find(&value);
  if (it == controls_.end() || !windowAlive(static_cast<CWnd*>(value.editorControl))) return false;
  Controls& controls = it->second;

  if (auto* flag = dynamic_cast<CBooleanDefault*>(&value)) {
    // The list cannot be empty here, because editorControl is set only after the box was made.
    CButton& box = *controls.buttons.front();
    if (!save) {
      box.SetCheck(flag->valueWord == 1 ? BST_CHECKED : BST_UNCHECKED);
      return false;
    }
    // Every state other than unchecked is saved as 1.
    const std::uint32_t now = box.GetCheck() == BST_UNCHECKED ? 0u : 1u;
    const bool changed = now != flag->valueWord;
    flag->valueWord = now;
    return changed;
  }
  if (auto* radio = dynamic_cast<CRadioButtonDefault*>(&value)) {
    if (!save) {
      // Stored choices count from 1, so value 3 checks the third button, and 0 or a number beyond
      // the last button checks none.
      for (std::size_t i = 0; i < controls.buttons.size(); ++i)
        controls.buttons[i]->SetCheck(static_cast<std::uint32_t>(i + 1) == radio->valueWord ? BST_CHECKED
                                                                                            : BST_UNCHECKED);
      return false;
    }
    for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
      if (controls.buttons[i]->GetCheck() == BST_CHECKED) {
        const auto chosen = static_cast<std::uint32_t>(i + 1);
        const bool changed = chosen != radio->valueWord;
        radio->valueWord = chosen;
        return changed;
      }
    }
    // With no button checked the stored choice is kept and no change is reported.
    return false;
  }
  if (auto* text = dynamic_cast<CTextDefault*>(&value)) {
    CEdit& edit = *controls.edit;
    if (!save) {
      edit.SetWindowText(utf8(text->valueText));
      return false;
    }
    const defaults::WText shown = platform::utf8StringToWide(edit.GetWindowText());
    if (shown == text->valueText) return false;
    text->valueText = shown;
    return true;
  }
  if (auto* integer = dynamic_cast<CIntegerDefault*>(&value)) {
    CSpinButtonCtrl* spin = controls.spin.get();
    if (!save) {
      // Only the low 16 bits are taken, so 70000 becomes 4464.
      const int position = static_cast<int>(integer->valueWord & 0xFFFFu);
      if (spin != nullptr && windowAlive(spin)) {
        // The range is set before the position, because a spin control holds its position within
        // its range.
        spin->SetRange(0, 32767);
        (void)spin->SetPos(position);
      }
      char digits[16];
      // Shows the position read back from the spin, so the edit agrees with what the spin
      // accepted.
      std::snprintf(digits, sizeof digits, "%d", spin != nullptr && windowAlive(spin) ? spin->GetPos() : position);
      controls.edit->SetWindowText(digits);
      return false;
    }
    // Saving reads the number through the spin, so without one the stored value stays.
    if (spin == nullptr || !windowAlive(spin)) return false;
    const auto now = static_cast<std::uint32_t>(spin->GetPos());
    const bool changed = now != integer->valueWord;
    integer->valueWord = now;
    return changed;
  }
  if (auto* number = dynamic_cast<CFloatDefault*>(&value)) {
    // The cast holds because CreateControl makes a CValueEdit for every value that reaches this
    // branch.
    auto& edit = static_cast<CValueEdit&>(*controls.edit);
    // The edit shows the stored number divided by this factor, and saving multiplies it back. With
    // a unit scale of 25.4 a stored length of 50.8 shows as 2, while an inch area uses 645.16. A
    // zero factor becomes 1 to avoid dividing by zero.
    float factor = 1.0f;
    if (dynamic_cast<CInchAreaDefault*>(number) != nullptr)
      factor = unitScale * unitScale;
    else if (dynamic_cast<CLengthDefault*>(number) != nullptr)
      factor = unitScale;
    if (factor == 0.0f) factor = 1.0f;
    if (!save) {
      edit.SetValue(number->GetFloat() / factor);
      return false;
    }
    int error = 0;
    const float x = edit.GetValue(&error) * factor;
    // Converting to the shown unit and back can shift the number slightly, so a difference within
    // the slack is no change and the stored value keeps its exact digits.
    if (std::fabs(x - number->GetFloat()) <= kSettingChangeSlack) return false;
    number->SetFloat(x);
    return true;
  }
  return false;
}
