#pragma once
// The editor controls of typed default values on the generic defaults page:
// for every value of a group, in child order, the controls it makes (a check
// box, a labelled edit, an expression edit with its keypad or spin, a file
// path with its browse button, a group of option buttons), their places,
// styles and ids, and the exchange of the value with them (lengths and areas
// through the page's unit scale). The controls tell the page of edits with
// WM_DEFAULT_CHANGED.
//
// CDefaultValueControls owns the controls it makes for one page and sets
// each value's editorControl to the value's main control; destroying it
// destroys the controls and clears those pointers.
#include <map>
#include <memory>
#include <vector>

#include "defaults/defaults_tree.h"
#include "pal/qt_wnd/afx.h"

// Sent to a control's parent when the user edits a value: the control's id
// as first parameter, 0 as second.
inline constexpr UINT WM_DEFAULT_CHANGED = WM_USER + 101;

// A check box or option button that tells its parent when pressed.
class CCADDefaultButton : public CButton {
  DECLARE_DYNAMIC(CCADDefaultButton)
 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// An edit that tells its parent of every typed character but tab, carriage
// return and Esc.
class CCADDefaultEdit : public CEdit {
  DECLARE_DYNAMIC(CCADDefaultEdit)
 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

// The "..." button of a file setting: picks an existing file into its edit.
class CFileButton : public CButton {
  DECLARE_DYNAMIC(CFileButton)
 public:
  CFileButton(CEdit* edit, UINT extensionId) : edit_(edit), extensionId_(extensionId) {}
  UINT ExtensionId() const { return extensionId_; }
  // The file dialog as the press opens it: default extension, proposed name
  // (the name part of the edit's text) and filter.
  void PrepareDialog(CFileDialog& dialog) const;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CEdit* edit_;
  UINT extensionId_;
};

// The string id of a file setting's default extension, from the extension
// of its default text: 26815 for ".ADF", 26757 for ".ws", 20508 for ".ZIP",
// else 22298 (any case).
UINT FileDefaultExtensionId(const defaults::CFileDefault& value);

// The control and label rectangles of a value on the generic page at 96 DPI
// scaled for the desktop (radio values: their frame, one option high more
// than their choices plus ScaleByDpi(2)).
RECT GetControlRect(const defaults::CCADDefault& value);
RECT GetLabelRect(const defaults::CCADDefault& value);

class CDefaultValueControls {
 public:
  CDefaultValueControls() = default;
  ~CDefaultValueControls();
  CDefaultValueControls(const CDefaultValueControls&) = delete;
  CDefaultValueControls& operator=(const CDefaultValueControls&) = delete;

  // Makes the value's controls with their top-left area at position and ids
  // from nextId on (incremented for each control made); position moves down
  // by the control rectangle's height and ScaleByDpi(7). False when the
  // main control could not be made (string lists make none).
  bool CreateControl(defaults::CCADDefault& value, CPoint& position, CWnd* parent, UINT& nextId);
  // Loads the value into its controls (save false) or takes it back (save
  // true; the answer says whether the value changed). Lengths and areas go
  // through the unit scale. Without controls (or with their window gone)
  // nothing happens and the answer is false.
  bool ExchangeControl(defaults::CCADDefault& value, bool save, float unitScale = 1.0f);

  // The controls of a value (null when it has none).
  struct Controls {
    std::unique_ptr<CStatic> label;
    std::unique_ptr<CEdit> edit;  // text, number, path edit
    std::unique_ptr<CSpinButtonCtrl> spin;
    std::unique_ptr<CButton> frame;  // group box of files and radios
    std::vector<std::unique_ptr<CButton>> buttons;  // check box or options
    std::unique_ptr<CFileButton> browse;
    CWnd* parent = nullptr;
  };
  const Controls* ControlsOf(const defaults::CCADDefault& value) const;

 private:
  // The file setting's rectangles fitted to the parent's font, once.
  void InitControlLayout(defaults::CFileDefault& value, CWnd* parent);

  std::map<const defaults::CCADDefault*, Controls> controls_;
  std::vector<defaults::CCADDefault*> values_;
};
