#pragma once
// The value fields: single-line edits in which the user types a length, a
// number, an angle or a short text as any expression of the command
// language. The field has the expression evaluated by the engine of its
// view (or by the application's workspace), shows the result in the length
// format and tells its owner window about focus changes and committed
// values (WM_USER+101..105). A field may carry a keypad button that opens
// the calculator, or a sign toggle in its place.
//
// CDispKeypadEdit holds the button host, the view and the field kind;
// CTextEdit links the input pad; CValueEdit evaluates; CToolQNEdit hands its
// values to a tool; CValueTabEdit reports Tab and Enter to its owner.
#include <string>

#include "pal/qt_wnd/afx.h"
#include "ui/controls/trvx_buttons.h"

class CCadView;
class CDispKeypadEdit;

// Private messages of the value fields (wParam: the field's control id).
inline constexpr UINT kValueCommitted = WM_USER + 101;
inline constexpr UINT kValueFocusGained = WM_USER + 102;
inline constexpr UINT kValueFocusLosing = WM_USER + 103;
inline constexpr UINT kValueTab = WM_USER + 104;
inline constexpr UINT kValueEnter = WM_USER + 105;
inline constexpr UINT kValueFromKeypad = WM_USER + 110;

// Field kinds of CDispKeypadEdit::Create.
inline constexpr int kFieldAngle = 3;
inline constexpr int kFieldText = 4;
inline constexpr int kFieldInteger = 9;

inline constexpr UINT kKeypadButtonCommand = 2081;
inline constexpr UINT kToggleButtonCommand = 2254;
inline constexpr UINT kImageButtonCommand = 7273;
inline constexpr UINT kFirstSeparateHostId = 2783;
inline constexpr UINT kKeypadIcon = 13155;
inline constexpr UINT kToggleIconOff = 13156;
inline constexpr UINT kToggleIconOn = 13157;
inline constexpr UINT kKeypadTip = 26124;
inline constexpr UINT kToggleTip = 22244;
inline constexpr UINT kExpressionErrorCaption = 21466;

// The host window of a field's keypad or toggle button; it stands in for
// the field towards the dialog for its text and focus.
class CButtonWnd : public CWnd {
  DECLARE_DYNAMIC(CButtonWnd)
 public:
  CButtonWnd() = default;
  ~CButtonWnd() override;
  // Creates the host beside the edit with its button; false (the edit
  // untouched) when the host or its button cannot be made.
  virtual bool CreateBeside(CWnd* parent, UINT id, CDispKeypadEdit* edit, bool toggleMode, bool separateHost);
  virtual bool IsToggleMode() const { return toggleMode_; }
  virtual void SetToggleState(int state);
  virtual int GetToggleState() const { return toggleState_; }
  CTrvxButton& Button() { return button_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void showToggleIcon();
  CTrvxButton button_;
  CDispKeypadEdit* edit_ = nullptr;
  bool toggleMode_ = false;
  int toggleState_ = 0;
};

class CDispKeypadEdit : public CEdit {
  DECLARE_DYNAMIC(CDispKeypadEdit)
 public:
  CDispKeypadEdit() = default;
  ~CDispKeypadEdit() override;
  using CEdit::Create;
  // Kind 4 marks a text field and attaches nothing, kind 9 an integer
  // field; with attach set the buttons follow (a toggle for kind 3).
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, bool keypadEnabled, int kind,
                      bool attach);
  virtual bool AttachButtons(CWnd* parent, bool separateHost, bool toggle);
  virtual void SetView(CCadView* view) { view_ = view; }
  CCadView* GetView() const { return view_; }
  virtual void OnKeypadDisabled() {}
  // False without a host window; otherwise the calculator runs (or the
  // disabled handling) and true.
  virtual bool OpenKeypad();
  virtual bool HasToggle() const;
  virtual void SetToggle(int state);
  virtual int GetToggle() const;
  virtual void SetText(const std::string& text) { SetWindowText(text); }
  virtual void UpdatePad(const std::string& text) { (void)text; }
  // The host's parent when the host is a window, else the edit's parent.
  CWnd* GetOwnerWindow() const;
  void ShowWithButtons(int showCommand);
  void EnableWithButtons(bool enable);
  CButtonWnd& Host() { return host_; }
  const CButtonWnd& Host() const { return host_; }
  bool IsTextField() const { return textField_; }
  bool IsIntegerField() const { return integerField_; }
  bool KeypadEnabled() const { return keypadEnabled_; }

 protected:
  // A pane's request to open the calculator: non-zero when it changed the
  // field's text.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CCadView* view_ = nullptr;
  CButtonWnd host_;
  bool keypadEnabled_ = true;
  bool textField_ = false;
  bool integerField_ = false;
};

class CTextEdit : public CDispKeypadEdit {
  DECLARE_DYNAMIC(CTextEdit)
 public:
  virtual void SetPadLink(bool on) { padLink_ = on; }
  virtual bool GetPadLink() const { return padLink_; }
  // The application reports no input pad in this edition: nothing to show.
  void UpdatePad(const std::string& text) override { (void)text; }

 protected:
  bool padLink_ = true;
};

// The one field that shows an evaluation error at a time; while it is set
// no other field reacts to gaining the focus.
struct ValueEditErrorGuard {
  bool active = false;
  const CWnd* field = nullptr;
};
ValueEditErrorGuard& valueEditErrorGuard();

class CValueEdit : public CTextEdit {
  DECLARE_DYNCREATE(CValueEdit)
 public:
  explicit CValueEdit(float scale = 1.0f);
  ~CValueEdit() override = default;

  virtual float GetValue(int* error);
  virtual std::string GetExpressionText(int* error);
  virtual void SetValue(float value);
  virtual void SetNumberFormat(int16_t code, int decimals);
  virtual std::string GetText() const { return currentText_; }
  virtual std::string FormatValue(float value) const;
  // Evaluates a changed text and notifies the owner; false only when the
  // owner answered 2.
  virtual bool CommitValue();
  virtual std::string EvaluateText(int* error);
  virtual bool IsChanged() const { return changed_; }
  virtual void SetChanged(bool changed) { changed_ = changed; }
  virtual bool GetCommitOnKillFocus() const { return commitOnFocusLoss_; }
  virtual void SetCommitOnKillFocus(bool on) { commitOnFocusLoss_ = on; }
  virtual void SetScale(float scale) { scale_ = scale; }
  virtual void DisableKillFocusCommit() { focusCommitDisabled_ = true; }
  virtual void SetQuiet(bool quiet) { quiet_ = quiet; }
  virtual void SetNotifyOnError() { notifyOnError_ = true; }
  virtual void SetTabMode(bool on) { tabMode_ = on; }
  virtual void CheckCancelTarget(CWnd* gaining);
  virtual void Reset();
  virtual void SetCancelPending() { cancelPending_ = true; }
  void SetText(const std::string& text) override;

  float StoredValue() const { return value_; }
  float Scale() const { return scale_; }
  bool CancelPending() const { return cancelPending_; }
  const std::string& LastGoodText() const { return lastGoodText_; }

 protected:
  // Evaluates the text as a number: the view's engine, else the
  // application's workspace; false with the message on failure.
  bool evaluateNumber(const std::string& text, float* value, std::string* message);
  // The error report of a failed evaluation (step shared by the number and
  // text paths): guard, message, focus and selection.
  void reportError(const std::string& message, bool throughOwner, int selectionEnd);
  // The stored value, evaluating a changed text first (no toggle step).
  float evaluateChanged(int* error);
  bool notifyOwner();

  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* gaining);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void escape();
  DECLARE_MESSAGE_MAP()

  float value_ = 0.0f;
  float scale_ = 1.0f;
  bool changed_ = false;
  bool lengthFormat_ = true;
  int16_t formatCode_ = 0;
  int decimals_ = 0;
  std::string currentText_;
  std::string lastGoodText_;
  bool commitOnFocusLoss_ = true;
  bool focusCommitDisabled_ = false;
  bool cancelPending_ = false;
  bool quiet_ = false;
  bool notifyOnError_ = false;
  bool tabMode_ = true;
};

// The interface of the tools that take the values of their pane's fields.
class CEditQNTool;

class CToolQNEdit : public CValueEdit {
 public:
  CToolQNEdit() : CValueEdit(1.0f) {}
  const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CValueEdit); }
  void SetValueCallback(CEditQNTool* tool, bool selectAll, bool tabToOwner) {
    tool_ = tool;
    selectAllAfterCommit_ = selectAll;
    tabToOwner_ = tabToOwner;
  }
  float GetValue(int* error) override;
  bool CommitValue() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // The names of the expression the workspace does not define: a reserved
  // word among them refuses the expression (false), others are offered for
  // definition.
  bool checkUndefinedNames(const std::string& text);
  void OnKillFocus(CWnd* gaining);
  DECLARE_MESSAGE_MAP()

  CEditQNTool* tool_ = nullptr;
  bool selectAllAfterCommit_ = false;
  bool tabToOwner_ = false;
  bool outsideFocusLoss_ = true;
};

class CValueTabEdit : public CValueEdit {
 public:
  explicit CValueTabEdit(float scale = 1.0f) : CValueEdit(scale) {}
  const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CValueEdit); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
